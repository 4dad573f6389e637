// The operating system's random source, for secrets such as a login token.
#pragma once

#include <cstddef>

// Fills n bytes from the kernel's random source; false when it cannot (nothing is then trusted).
bool Host_RandomBytes(void* out, size_t n);
