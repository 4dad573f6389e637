// The room and game built-ins: room requests, the room order's neighbours, game end and restart,
// snapshots, the transition stubs and sleep. They register inside the game registrar's sequence.
#pragma once

#include "engine/Function/Function_Common.h"

// Registers room_goto ... sleep in their order (the game registrar calls it at their place).
void Builtins_RegisterRoomAndGame();
