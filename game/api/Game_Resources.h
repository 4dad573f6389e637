// Resource indices the game logic names. A first small list of the objects the foundation scripts
// use, at the indices the stand-in data gives them; the header generated from the stand-in manifest
// replaces it, with the same names.
#pragma once

#include <cstdint>

namespace game {

constexpr int32_t MasterClass = 0;
constexpr int32_t doorsToVisit = 1;
constexpr int32_t PauseDelayObj = 2;
constexpr int32_t enemy = 17;
constexpr int32_t MovingBlock = 25;
constexpr int32_t PathFindObstacle = 29;
constexpr int32_t CrushBlock = 211;
constexpr int32_t MovingPlatform = 212;
constexpr int32_t Citizen = 349;
constexpr int32_t block = 408;
constexpr int32_t SafePlatform = 415;
constexpr int32_t ProtectionPlatform = 416;
// `char`, whose name is a keyword of the language the game is written in.
constexpr int32_t char_ = 427;

// Engine constants the scripts use.
constexpr int32_t noone = -4;
constexpr int32_t all = -3;

} // namespace game
