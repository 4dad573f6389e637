// The achievement queue: posted achievements and scores wait here, kept in a per-player cache file
// in the save area, and a pump reports one at a time, once per step, backing off after a failure.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t kAchievementScore = 1;
constexpr int32_t kAchievementPercent = 2;
constexpr int32_t kAchievementIncrement = 3;

// Pump states.
constexpr int32_t kAchievementIdle = 0;
constexpr int32_t kAchievementWaiting = 1;
constexpr int32_t kAchievementSucceeded = 2;
constexpr int32_t kAchievementFailed = 3;
constexpr int32_t kAchievementBackingOff = 4;

struct AchievementQueued {
    int32_t kind;
    std::string name;
    uint32_t value;   // an integer for scores, the bits of a float otherwise
};

// Registration: an empty queue, the flag of whether achievements are available, nothing read.
void AchievementCache_Init(bool available);
bool AchievementCache_Available();
// Appends an entry (after loading the player's file when the queue is empty) and saves.
void AchievementCache_Add(int32_t kind, const char* name, uint32_t value);
void AchievementCache_Load();
void AchievementCache_Save();
void AchievementCache_SetResult(int32_t state);
void AchievementCache_Pump();
// Drops every entry; entries posted before any sign-in go when another player signs in.
void AchievementCache_Clear();
// The queue in order, and the pump's state (tests and reports).
std::vector<AchievementQueued> AchievementCache_Entries();
int32_t AchievementCache_State();
// The cache file's records of the entries, and the entries of a file's bytes; reading stops at a
// record that is cut short.
std::string AchievementCache_Encode(const std::vector<AchievementQueued>& entries);
std::vector<AchievementQueued> AchievementCache_Decode(const uint8_t* bytes, size_t length);
