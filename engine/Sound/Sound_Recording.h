// Recording: capture devices, recorders and the delivery of captured samples to game code.
#pragma once

#include "engine/Sound/Sound_Mixer.h"

#include <cstdint>

struct CAudioRecorder {
    int32_t sampleRate = 16000;
    int32_t format = VIZedeVU::AL_FORMAT_MONO16;
    char* deviceName = nullptr;
    uint8_t recording = 0;
    VIZedeVU::ALCdevice* device = nullptr;
};

int32_t Audio_GetRecorderCount();
// The length of the device name list as the last count left it.
int32_t Audio_GetRecorderNameCount();
// The name of a listed capture device; null outside the list or for an empty slot.
const char* Audio_GetRecorderName(int32_t device);
int32_t Audio_StartRecording(int32_t device);
int32_t Audio_StopRecording(int32_t channel);
// Stops and frees every recorder (shut-down).
void Audio_QuitRecorders();
// The recorder step of the tick.
void Audio_DeliverRecordings();
