// The main of every test program: engine-wide set-up, then GoogleTest.
#include "tests/support/Test_Support.h"

#include "engine/Code/Code_Error.h"

#include <dlfcn.h>
#include <cstdlib>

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

// Mesa's GL driver is unloaded before the leak check runs, which leaves its own leaks without a
// name to suppress them by; keeping it mapped lets tests/support/lsan.supp name it.
void PinGlDriver()
{
    for (const char* library : {"libEGL_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
}

// The sanitizer runtime of this compiler guesses the bounds of a dynamic TLS block from the 16
// bytes below it whenever the block starts 16 bytes into a page, which a heap block does now and
// then; the leak check at exit then walks a made-up range and crashes. Only libraries loaded at run
// time (Mesa, LLVM) have dynamic TLS, and their leaks are suppressed anyway, so it is not tracked.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}

int main(int argc, char** argv)
{
    // Tests never need a display or a sound card.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    PinGlDriver();
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshErrorState);
    Error_SetSink(RecordingSink);
    return RUN_ALL_TESTS();
}
