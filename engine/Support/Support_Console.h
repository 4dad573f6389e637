// The two console objects engine code writes its log lines to, and integer text.
#pragma once

#include <cstdint>

class CConsole {
public:
    virtual ~CConsole() = default;
    virtual bool IsActive() const { return true; }
    virtual void Output(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
};

// All engine log lines: to the system log, one trailing line break removed.
class CDebugConsole : public CConsole {
public:
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)));
};

// The output console: swallows everything unless "-debugoutput" made it print like the debug console.
class CReleaseConsole : public CConsole {
public:
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    void SetPrinting(bool on) { m_printing = on; }

private:
    bool m_printing = false;
};

extern CDebugConsole g_DebugConsole;
extern CReleaseConsole g_ReleaseConsole;

// Engine log line (printf-style) on the debug console.
#define DebugOutput(...) g_DebugConsole.Output(__VA_ARGS__)

// Hook the remote debugger sets while it captures console output (null when off).
typedef void (*ConsoleCaptureHook)(const char* text);
void Console_SetCaptureHook(ConsoleCaptureHook hook);

// Digits "0"-"9" then "a"-"z", a leading "-" for negative values; base outside 2..36 gives "".
// The buffer must hold kIntTextSize bytes.
constexpr int kIntTextSize = 72;
char* IntToString(int64_t value, char* buffer, int base);
