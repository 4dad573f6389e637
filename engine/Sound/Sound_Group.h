// Audio groups: sounds whose data lives in a group file of the bundle, loaded on a thread of its own.
#pragma once

#include "engine/Platform/Platform_Thread.h"
#include "engine/Sound/Sound_Audio.h"
#include "engine/Sound/Sound_ThreadLog.h"

#include <atomic>
#include <cstdint>

enum : int32_t { AUDIOGROUP_UNLOADED = 0, AUDIOGROUP_LOADING = 1, AUDIOGROUP_LOADED = 2, AUDIOGROUP_UNLOADING = 3 };

struct CAudioGroup {
    int32_t state = AUDIOGROUP_UNLOADED;
    int32_t id = 0;
    int32_t soundCount = 0;
    int32_t listedCount = 0;
    int32_t loadedCount = 0;                // under the loader thread's mutex
    int32_t progress = 0;                   // under the loader thread's mutex
    uint8_t* fileData = nullptr;            // the group file, owned
    uint32_t fileLength = 0;
    DataFileAudio* entries = nullptr;       // the group file's AUDO entries, owned
    uint32_t entryCount = 0;
    char* name = nullptr;
    CThread* loader = nullptr;              // made on the first load, with its mutex
    CAudioThreadLog* loaderLog = nullptr;   // and its log, printed by the tick
    bool loaderJoinable = false;            // started and not yet joined
    std::atomic<bool> loaderDone{false};    // the loader's last act: its body has finished
    CAudioSound** sounds = nullptr;         // soundCount entries once listed
};

extern CAudioGroup** g_AudioGroups;
extern int32_t g_AudioGroupCount;

bool AudioGroup_IsLoaded(int32_t id);
bool AudioGroup_LoadAsync(int32_t id);
bool AudioGroup_Unload(int32_t id);
double AudioGroup_Progress(int32_t id);
const char* AudioGroup_GetName(int32_t id);
void Audio_GroupStopAll(int32_t id);
void Audio_GroupSetGain(int32_t id, int32_t milliseconds, float gain);
bool AudioGroup_AllStopped(int32_t id);
// Sorts the sounds of the sound table into their groups (game preparation).
void AudioGroup_AssignSounds();
// The group step of the tick: finished loads and unloads.
void AudioGroup_Update();
void AudioGroup_FreeAll();
