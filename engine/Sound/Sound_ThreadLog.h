// The log text of an audio background thread: lines the thread writes, printed by the main thread.
#pragma once

#include "engine/Platform/Platform_Thread.h"
#include "engine/Support/Support_Console.h"

#include <cstdarg>
#include <cstdint>

// Background threads of the audio engine never print: their lines go into a log text under the lock
// that guards the thread's shared fields, and the main thread prints the text once per frame.
class CAudioThreadLog : public CConsole {
public:
    explicit CAudioThreadLog(CMutex& lock);
    CAudioThreadLog(const CAudioThreadLog&) = delete;
    CAudioThreadLog& operator=(const CAudioThreadLog&) = delete;

    // Appends a line of at most 255 characters; the text never holds more than 2047.
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    void OutputList(const char* format, va_list args);
    // Prints and empties the text with "(%d): " and the index in front; answers whether it printed.
    bool Flush(int32_t index);

private:
    CMutex& m_lock;
    char m_text[2048];
    int32_t m_length = 0;
    bool m_pending = false;
};
