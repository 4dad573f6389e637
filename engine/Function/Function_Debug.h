// The debug output built-ins: messages to the debug console, the overlay's frame-rate display,
// the runtime switches and resource counts of debug_event, and the compiled code's call stack.
#pragma once

#include "engine/Function/Function_Common.h"

// Switches set by debug_event. The interpreter reads the first two; the others have no reader.
extern bool g_VMIgnoreBadRefs;   // bad references read as undefined instead of failing
extern bool g_MultithreadedGC;   // script objects collected on a thread of their own
extern bool g_VMTrace;
extern bool g_OutputDebug;
extern bool g_BreakOnError;

// show_debug_message for compiled game code.
void Debug_ShowMessage(const DynValue& value);

// Prints "Resource Counts" and one line per kind of live resource to the debug console.
void Debug_PrintResourceCounts();

BUILTIN(F_ShowDebugMessage);
BUILTIN(F_ShowDebugOverlay);
BUILTIN(F_DebugEvent);
BUILTIN(F_DebugGetCallstack);
