// The two console objects and integer text.
#include "engine/Support/Support_Console.h"

#include "platform/host/Host_Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

CDebugConsole g_DebugConsole;
CReleaseConsole g_ReleaseConsole;

namespace {
ConsoleCaptureHook g_CaptureHook = nullptr;
}

void Console_SetCaptureHook(ConsoleCaptureHook hook)
{
    g_CaptureHook = hook;
}

void CDebugConsole::Output(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);

    if (g_CaptureHook)
        g_CaptureHook(text);
    // The system log adds its own line break.
    size_t length = std::strlen(text);
    if (length > 0 && text[length - 1] == '\n')
        text[length - 1] = '\0';
    Host_Log(text);
}

void CReleaseConsole::Output(const char* format, ...)
{
    if (!m_printing)
        return;
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    g_DebugConsole.Output("%s", text);
}

char* IntToString(int64_t value, char* buffer, int base)
{
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    if (base < 2 || base > 36) {
        buffer[0] = '\0';
        return buffer;
    }
    char* p = buffer;
    int64_t v = value;
    // Work on negative remainders so that INT64_MIN needs no negation.
    do {
        int64_t digit = v % base;
        *p++ = kDigits[digit < 0 ? -digit : digit];
        v /= base;
    } while (v != 0);
    if (value < 0)
        *p++ = '-';
    *p = '\0';
    std::reverse(buffer, p);
    return buffer;
}
