// The demonstration game the program carries until the game's own data exists: the code indices its
// data file names (the demonstration-data generator writes them) and their compiled functions.
#pragma once

#include "engine/Code/Code_Link.h"

#include <cstdint>

enum DemoCode : int32_t { kDemoBallCreate, kDemoBallStep, kDemoCaptionDraw, kDemoCodeCount };

// The room: its size, the ball's size and speed, and where the caption is written.
constexpr int32_t kDemoRoomWidth = 960;
constexpr int32_t kDemoRoomHeight = 540;
constexpr int32_t kDemoBallSize = 24;
constexpr float kDemoBallSpeedX = 4.0f;
constexpr float kDemoBallSpeedY = 3.0f;
constexpr const char* kDemoCaption = "Orrery: a room drawn by the engine";

// The compiled functions by code index (kDemoCodeCount entries, then a null one).
CodeTableEntry* Shell_DemoCodeTable();
