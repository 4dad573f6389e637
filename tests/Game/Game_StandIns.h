// Built-ins the game scripts call that the engine does not have yet (instance commands, collision
// queries, the room change): registered for the game tests only where the engine has no entry of
// that name, so that the engine's own take over as they arrive.
#pragma once

#include <cstdint>
#include <vector>

void GameStandIns_Register();
// The rooms room_goto was asked for, in order.
std::vector<int32_t>& GameStandIns_RoomRequests();
