// The game frame timer: the process-wide pace of games with room layers.
#pragma once

#include "engine/Platform/Platform_Timing.h"

// Games with room layers run at this timer's target rate instead of the room speed; a target of 0
// or less leaves frames unpaced. game_set_speed resets it; the frame driver ticks it.
extern CFrameTimer Run_GameFrameTimer;
