// The data file of the game test world (the game's objects at their indices with every registered
// event, the test objects, every registered script) and the engine set-up that loads it; shared by
// the game tests (Game_World.h) and the game benchmarks.
#pragma once

#include <cstdint>
#include <vector>

// The test objects beside the game's own:
//   Mover (440) <- MasterClass       a plain root child
//   Walker (441) <- enemy            an enemy that walks
//   Bouncer (442) <- MasterClass     records its user events 0 and 1 (Game_Motion_Test)
//   Watcher (443) <- MasterClass     counts its user event 10 (Game_Case_Test); its room start
//                                    creates a block as a level file would (Game_Rooms_Test)
// Each room with creation code places a block and a Watcher.

namespace gworld {

constexpr int32_t Mover = 440;
constexpr int32_t Walker = 441;
constexpr int32_t Bouncer = 442;
constexpr int32_t Watcher = 443;

} // namespace gworld

// The file: the game's objects and the test objects, code indices in registration order.
std::vector<uint8_t> GameWorld_WriteFile();
// The modules, built-ins and stand-in built-ins the game code needs, from a clean state.
void GameWorld_StartModules();
// Binds the game's functions and loads the file through both loader passes; false on a failure.
bool GameWorld_Load(const std::vector<uint8_t>& bytes);
// What the game controller and the set-up scripts give every room.
void GameWorld_SetRoomGlobals();
