// The pending room change that the main loop acts on after the current event pass, and the room
// commands that set it.
#pragma once

#include <cstdint>

constexpr int32_t ROOM_REQUEST_NONE = -1;
constexpr int32_t ROOM_REQUEST_END_GAME = -100;
constexpr int32_t ROOM_REQUEST_RESTART = -200;
constexpr int32_t ROOM_REQUEST_ABORT = -400;   // end the engine: an error aborted, or another game starts

// ROOM_REQUEST_NONE, a room index, or one of the requests above.
extern int32_t Run_RoomRequest;

// Requests the room and resets the transition kind; a room that does not exist is a fatal runtime
// error and requests the abort instead.
void Command_RoomGoto(int32_t index);
