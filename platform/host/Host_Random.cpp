// The kernel's random source through getrandom.
#include "platform/host/Host_Random.h"

#include <cerrno>
#include <sys/random.h>

bool Host_RandomBytes(void* out, size_t n)
{
    auto* at = static_cast<unsigned char*>(out);
    while (n > 0) {
        const ssize_t got = getrandom(at, n, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        at += got;
        n -= size_t(got);
    }
    return true;
}
