// The pending room change that the main loop acts on after the current event pass.
#pragma once

#include <cstdint>

constexpr int32_t ROOM_REQUEST_NONE = -1;
constexpr int32_t ROOM_REQUEST_END_GAME = -100;
constexpr int32_t ROOM_REQUEST_RESTART = -200;
constexpr int32_t ROOM_REQUEST_ABORT = -400;   // end the engine: an error aborted, or another game starts

// ROOM_REQUEST_NONE, a room index, or one of the requests above.
extern int32_t Run_RoomRequest;
