// Positional sound: emitters, the listener, listener masks, the falloff model and positional plays.
#pragma once

#include "engine/Sound/Sound_Audio.h"

#include <cstdint>

struct CAudioEmitter {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float vx = 0.0f, vy = 0.0f, vz = 0.0f;
    uint8_t active = 0;
    float falloffReference = 100.0f;
    float falloffMaximum = 100000.0f;
    float falloffFactor = 1.0f;
    float gain = 1.0f;
    float pitch = 1.0f;
    uint32_t listenerMask = 1;
    CAudioVoice** voices = nullptr;         // a slot is null or a voice; emptied slots are reused
    int32_t voiceCount = 0;

    void AddVoice(CAudioVoice* voice);
    void RemoveVoice(CAudioVoice* voice);
    void ClearVoices();
};

struct CAudioListener {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float vx = 0.0f, vy = 0.0f, vz = 0.0f;
    float orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 1.0f};   // look-at, then up
    float gain = 1.0f;
};

extern CAudioTable<CAudioEmitter> g_AudioEmitters;

// Takes a voice off its emitter's list, if it has one.
void Audio_DetachVoice(CAudioVoice* voice);
// Frees every emitter (end of the game).
void Audio_FreeEmitters();

int32_t Audio_EmitterCreate();
void Audio_EmitterFree(int32_t emitter);
bool Audio_EmitterExists(int32_t emitter);
// The emitter in a slot, active or not; null for a bad index or an empty slot.
CAudioEmitter* Audio_GetEmitter(int32_t emitter);
// The same for a script's call: null too while the sound engine is not in use.
CAudioEmitter* Audio_EmitterInUse(int32_t emitter);
void Audio_EmitterPosition(int32_t emitter, float x, float y, float z);
void Audio_EmitterVelocity(int32_t emitter, float x, float y, float z);
void Audio_EmitterFalloff(int32_t emitter, float reference, float maximum, float factor);
void Audio_EmitterGain(int32_t emitter, float gain);
void Audio_EmitterPitch(int32_t emitter, float pitch);
void Audio_EmitterSetListenerMask(int32_t emitter, uint32_t mask);
uint32_t Audio_EmitterGetListenerMask(int32_t emitter);
int32_t Audio_CountEmitters();

// The one listener (index 0); null while the sound engine is not in use.
CAudioListener* Audio_ListenerInUse();
void Audio_ListenerPosition(float x, float y, float z);
void Audio_ListenerVelocity(float x, float y, float z);
void Audio_ListenerOrientation(float atX, float atY, float atZ, float upX, float upY, float upZ);
void Audio_SetMasterGain(float gain);
float Audio_GetMasterGain();
// Pushes the listener to the mixer (each tick).
void Audio_PushListener();

void Audio_SetListenerMask(uint32_t mask);
uint32_t Audio_GetListenerMask();
uint32_t Audio_SoundGetListenerMask(int32_t voiceId);
void Audio_SoundSetListenerMask(int32_t voiceId, uint32_t mask);

void Audio_SetFalloffModel(int32_t model);
// The mixer's distance model of a falloff value; -1 for a value outside 0..6.
int32_t Audio_FalloffToMixer(int32_t model);

int32_t Audio_PlaySoundAt(int32_t id, int32_t loop, float x, float y, float z, float reference, float maximum,
                          float factor, float priority);
int32_t Audio_PlaySound(int32_t emitter, int32_t id, int32_t loop, float priority);
// The emitter step of the tick: positions to playing voices, finished voices released.
void Audio_UpdateEmitters();
