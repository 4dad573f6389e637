// Play queues (PCM blocks played one after another on one voice) and the engine side of sync groups.
#pragma once

#include "engine/Sound/Sound_Audio.h"

#include <cstdint>

int32_t Audio_CreatePlayQueue(int32_t dataType, int32_t sampleRate, int32_t channels);
int32_t Audio_QueueSound(int32_t queueId, int32_t buffer, int32_t offset, int32_t length);
// Takes the voice's played blocks off its source and frees them, posting one event 74 per block.
void Audio_QueueProcessed(CAudioVoice* voice, int32_t id, int32_t shutdown);
bool Audio_FreePlayQueue(int32_t queueId);

int32_t Audio_CreateSyncGroup(bool looping);
int32_t Audio_PlayInSyncGroup(int32_t group, int32_t soundId);
void Audio_StartSyncGroup(int32_t group);
void Audio_StopSyncGroup(int32_t group);
void Audio_PauseSyncGroup(int32_t group);
void Audio_ResumeSyncGroup(int32_t group);
void Audio_DestroySyncGroup(int32_t group);
double Audio_SyncGroupGetTrackPos(int32_t group);
bool Audio_SyncGroupIsPlaying(int32_t group);
