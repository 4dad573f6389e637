// Fatal errors of game code, engine helpers and running bytecode.
#pragma once

#include <string>

// While set, errors are probed rather than reported.
extern bool g_ErrorProbe;
// Set when an error is raised while probing, and by every bytecode error.
extern bool g_ErrorOccurred;
// Set while running a game that another game started: a fatal error ends the game, not the process.
extern bool ChainedGameFlag;

[[gnu::format(printf, 1, 2)]] void Error_Fatal(const char* format, ...);

struct VMExecFrame;
[[gnu::format(printf, 2, 3)]] void VM_Error(VMExecFrame* frame, const char* format, ...);

// Where a fatal error ends up in place of ending the process. Tests install one that records the
// text and may throw; with none installed the process exits as the engine would.
typedef void (*ErrorSink)(const char* text, int exitStatus);
void Error_SetSink(ErrorSink sink);
ErrorSink Error_GetSink();

// Shows a runtime error report (the full report with event and call stack comes with the code module).
void Error_ShowRuntime(const char* message, bool fatal);
