// The bunnymark scene: N sprites that move and bounce each step and are drawn every frame, run by the
// engine, the game facade and the shell, with its own data file and game code.
#pragma once

#include <cstdint>
#include <vector>

// The scene's numbers: the room, the sprite, and where the sprites turn back.
constexpr int32_t kBunnyRoomWidth = 960, kBunnyRoomHeight = 540;
constexpr int32_t kBunnyWidth = 26, kBunnyHeight = 37;
constexpr double kBunnyMaxX = kBunnyRoomWidth - kBunnyWidth;    // 934
constexpr double kBunnyMaxY = kBunnyRoomHeight - kBunnyHeight;  // 503
// Frames run before the clock starts: start-up and first-use costs stay out of the figure.
constexpr int64_t kBunnyWarmUpFrames = 10;

// What the scene's code reads and the clock writes.
struct BunnymarkRun {
    int32_t count = 0;          // sprites the room creates
    int64_t frames = 0;         // frames timed after the warm-up
    int64_t steps = 0;          // steps the clock has seen
    double startSeconds = 0.0;  // the clock at the first timed step
    double endSeconds = 0.0;    // the clock after the last timed frame
};
extern BunnymarkRun g_Bunnymark;

// Seeds the start values; every sprite draws four in turn (x, y, horizontal and vertical speed).
void Bunnymark_Seed(uint64_t seed);
// The next start value, uniform in [0, 1).
double Bunnymark_Random();

// The data file: the room, the sprite and the two objects whose events Bunnymark_Scene.cpp defines.
std::vector<uint8_t> Bunnymark_WriteData();
