// The display refresh that drives the engine: values the shell's renderer and the engine share.
#pragma once

#include <cstdint>

// Frames per second of the display, measured at start; 60 until then.
extern double Platform_DisplayRate;
// A finished frame waits to be presented: the frame end sets it, the frame start clears it.
extern bool Platform_PresentPending;
// Set by display_set_timing_method 0: refreshes come from a timer instead of the display.
extern bool Platform_TimerModeRequest;
// Refreshes per frame, written by the frame driver when the room speed divides the display rate.
extern int32_t Platform_SwapInterval;

// Back to the values at program start.
void Platform_ResetRefresh();
