// Sanitizer set-up shared by the test programs and by the program itself in a sanitizer build (the
// program tests run it as a child).
#include <dlfcn.h>
#include <initializer_list>

// Mesa's GL driver is unloaded before the leak check runs, which leaves its own leaks without a
// name to suppress them by; keeping it mapped lets tests/support/lsan.supp name it.
void Test_PinGlDriver()
{
    for (const char* library : {"libEGL_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
}

namespace {

[[gnu::constructor]] void PinAtStart()
{
    Test_PinGlDriver();
}

} // namespace

// The sanitizer runtime of this compiler guesses the bounds of a dynamic TLS block from the 16
// bytes below it whenever the block starts 16 bytes into a page, which a heap block does now and
// then; the leak check at exit then walks a made-up range and crashes. Only libraries loaded at run
// time (Mesa, LLVM) have dynamic TLS, and their leaks are suppressed anyway, so it is not tracked.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
