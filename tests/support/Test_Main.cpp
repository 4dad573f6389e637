// The main of every test program: engine-wide set-up, then GoogleTest.
#include "tests/support/Test_Support.h"

#include "engine/Code/Code_Error.h"

#include <cstdlib>

void Test_PinGlDriver();

namespace {

std::vector<std::string> g_Errors;
bool g_Throw = true;

void RecordingSink(const char* text, int exitStatus)
{
    g_Errors.emplace_back(text);
    if (g_Throw)
        throw FatalError(text, exitStatus);
}

// A fatal error aborts the game, and the sink stands in for the process ending there: each test
// starts like a fresh process, with no abort under way.
class FreshErrorState : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { Error_ClearAbort(); }
};

} // namespace

const std::vector<std::string>& Test_Errors()
{
    return g_Errors;
}

void Test_ClearErrors()
{
    g_Errors.clear();
}

void Test_SetThrowOnFatal(bool enabled)
{
    g_Throw = enabled;
}

int main(int argc, char** argv)
{
    // Tests never need a display or a sound card.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Test_PinGlDriver();
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshErrorState);
    Error_SetSink(RecordingSink);
    return RUN_ALL_TESTS();
}
