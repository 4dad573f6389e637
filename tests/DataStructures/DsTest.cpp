// The data-structure test fixture.
#include "tests/DataStructures/DsTest.h"

#include <algorithm>

std::vector<std::string>& DsTest_Console()
{
    static std::vector<std::string> lines;
    return lines;
}

namespace {

void Capture(const char* text)
{
    DsTest_Console().emplace_back(text);
}

} // namespace

void DsTest::SetUp()
{
    Ds_Free();
    Ds_Init();
    Test_ClearErrors();
    DsTest_Console().clear();
    Console_SetCaptureHook(Capture);
}

void DsTest::TearDown()
{
    Console_SetCaptureHook(nullptr);
    Ds_Free();
}

bool DsTest::Printed(const std::string& line) const
{
    return CountPrinted(line) > 0;
}

int DsTest::CountPrinted(const std::string& line) const
{
    const auto& lines = DsTest_Console();
    return int(std::count(lines.begin(), lines.end(), line));
}
