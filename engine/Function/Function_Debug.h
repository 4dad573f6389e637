// The debug output built-ins: messages to the debug console and the runtime switches that
// debug_event sets.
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

BUILTIN(F_ShowDebugMessage);
BUILTIN(F_DebugEvent);
