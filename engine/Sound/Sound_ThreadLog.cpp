// The log text of an audio background thread, filled by the thread and printed by the main thread.
#include "engine/Sound/Sound_ThreadLog.h"

#include <cstdio>
#include <cstring>

CAudioThreadLog::CAudioThreadLog(CMutex& lock) : m_lock(lock)
{
    m_text[0] = '\0';
}

void CAudioThreadLog::Output(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    OutputList(format, args);
    va_end(args);
}

void CAudioThreadLog::OutputList(const char* format, va_list args)
{
    char line[256];
    std::vsnprintf(line, sizeof line, format, args);
    CMutexLock hold(m_lock);
    const int32_t room = static_cast<int32_t>(sizeof m_text) - 1 - m_length;
    const int32_t length = static_cast<int32_t>(std::strlen(line));
    const int32_t n = length < room ? length : room;
    std::memcpy(m_text + m_length, line, static_cast<size_t>(n));
    m_length += n;
    m_text[m_length] = '\0';
    m_pending = true;
}

bool CAudioThreadLog::Flush(int32_t index)
{
    CMutexLock hold(m_lock);
    if (!m_pending)
        return false;
    DebugOutput("(%d): %s", index, m_text);
    m_text[0] = '\0';
    m_length = 0;
    m_pending = false;
    return true;
}
