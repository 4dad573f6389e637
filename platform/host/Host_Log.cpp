// The system log of the Linux host.
#include "platform/host/Host_Log.h"

#include <cstdio>

void Host_Log(const char* line)
{
    // One fputs per line keeps lines from different threads whole (stdio locks the stream).
    std::fprintf(stderr, "%s\n", line ? line : "");
}
