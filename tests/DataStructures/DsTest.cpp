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
    // A runtime error's console line is its whole report, with the message inside the header.
    const std::string errorPrefix = "ERROR!!! :: ";
    if (line.compare(0, errorPrefix.size(), errorPrefix) == 0 && !line.empty() && line.back() == '\n') {
        const std::string message = "\n\n\n" + line.substr(errorPrefix.size(), line.size() - errorPrefix.size() - 1) + "\n";
        return int(std::count_if(lines.begin(), lines.end(), [&](const std::string& printed) {
            return printed == line ||
                   (printed.compare(0, errorPrefix.size(), errorPrefix) == 0 && printed.find(message) != std::string::npos);
        }));
    }
    return int(std::count(lines.begin(), lines.end(), line));
}
