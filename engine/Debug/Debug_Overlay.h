// The debug overlay's flags word, shared by the built-ins that switch its displays.
#pragma once

#include <cstdint>

// 2 shows the frame rate (show_debug_overlay); 16 draws the mixer's overlay and 32 the selected
// sync group (the audio debug built-ins). The flags persist for the run.
extern uint32_t g_DebugDisplayFlags;
