// The debug overlay's flags word, shared by the built-ins that switch its displays.
#include "engine/Debug/Debug_Overlay.h"

uint32_t g_DebugDisplayFlags = 0;
