// Emitters, the listener, listener masks, the falloff model and the positional plays.
#include "engine/Sound/Sound_Emitter.h"

#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Sound/Sound_Memory.h"
#include "engine/Support/Support_Console.h"

using namespace VIZedeVU;

CAudioTable<CAudioEmitter> g_AudioEmitters;

namespace {

void ResetEmitter(CAudioEmitter* e)
{
    MEM_FREE(e->voices);
    *e = CAudioEmitter{};
    e->listenerMask = g_Audio.defaultListenerMask;
}

// The source attributes every voice on an emitter shares with it.
void SetFalloff(ALuint source, const CAudioEmitter* e)
{
    alSourcef(source, AL_MAX_DISTANCE, e->falloffMaximum);
    alSourcef(source, AL_REFERENCE_DISTANCE, e->falloffReference);
    alSourcef(source, AL_ROLLOFF_FACTOR, e->falloffFactor);
}

// The source's own distance model: the engine's falloff model, written by every positional play.
void SetDistanceModel(ALuint source)
{
    const int32_t model = Audio_FalloffToMixer(g_Audio.falloffModel);
    if (model < 0)
        DebugOutput("Audio falloff is an unknown model\n");
    alSourcei(source, AL_DISTANCE_MODEL, model);
}

} // namespace

// ---- Emitter voice lists ----

void CAudioEmitter::AddVoice(CAudioVoice* voice)
{
    voice->emitter = this;
    voice->listenerMask = listenerMask;
    for (int32_t i = 0; i < voiceCount; i++) {
        if (!voices[i] || !voices[i]->active) {
            voices[i] = voice;
            return;
        }
    }
    MEM_GROW(voices, sizeof(CAudioVoice*) * static_cast<size_t>(voiceCount + 1));
    voices[voiceCount++] = voice;
}

void CAudioEmitter::RemoveVoice(CAudioVoice* voice)
{
    for (int32_t i = 0; i < voiceCount; i++)
        if (voices[i] == voice)
            voices[i] = nullptr;
    if (voice->emitter == this)
        voice->emitter = nullptr;
}

void CAudioEmitter::ClearVoices()
{
    for (int32_t i = 0; i < voiceCount; i++)
        if (voices[i] && voices[i]->emitter == this)
            voices[i]->emitter = nullptr;
    MEM_FREE(voices);
    voices = nullptr;
    voiceCount = 0;
}

void Audio_DetachVoice(CAudioVoice* voice)
{
    if (voice && voice->emitter)
        voice->emitter->RemoveVoice(voice);
}

void Audio_FreeEmitters()
{
    for (int32_t i = 0; i < g_AudioEmitters.count; i++) {
        CAudioEmitter* e = g_AudioEmitters.items[i];
        if (!e)
            continue;
        e->ClearVoices();
        Audio_FreeRecord(e);
    }
    g_AudioEmitters.Release();
}

// ---- Emitters ----

int32_t Audio_EmitterCreate()
{
    if (!Audio_InUse())
        return -1;
    int32_t slot = -1;
    for (int32_t i = 0; i < g_AudioEmitters.count && slot < 0; i++)
        if (!g_AudioEmitters.items[i] || !g_AudioEmitters.items[i]->active)
            slot = i;
    if (slot < 0)
        slot = g_AudioEmitters.Grow(8);
    CAudioEmitter*& e = g_AudioEmitters.items[slot];
    if (!e)
        e = Audio_NewRecord<CAudioEmitter>();
    else
        e->ClearVoices();
    ResetEmitter(e);
    e->active = 1;
    return slot;
}

CAudioEmitter* Audio_GetEmitter(int32_t emitter)
{
    return g_AudioEmitters.At(emitter);
}

CAudioEmitter* Audio_EmitterInUse(int32_t emitter)
{
    return Audio_InUse() ? Audio_GetEmitter(emitter) : nullptr;
}

void Audio_EmitterFree(int32_t emitter)
{
    CAudioEmitter* e = Audio_EmitterInUse(emitter);
    if (!e)
        return;
    for (int32_t i = 0; i < e->voiceCount; i++) {
        CAudioVoice* v = e->voices[i];
        if (v && v->active && v->stopCountdown == 0 && Audio_VoiceSource(v))
            Audio_StopSound(v->id);
    }
    e->active = 0;
}

bool Audio_EmitterExists(int32_t emitter)
{
    CAudioEmitter* e = Audio_EmitterInUse(emitter);
    return e && e->active;
}

void Audio_EmitterPosition(int32_t emitter, float x, float y, float z)
{
    if (CAudioEmitter* e = Audio_EmitterInUse(emitter)) {
        e->x = x;
        e->y = y;
        e->z = z;
    }
}

void Audio_EmitterVelocity(int32_t emitter, float x, float y, float z)
{
    if (CAudioEmitter* e = Audio_EmitterInUse(emitter)) {
        e->vx = x;
        e->vy = y;
        e->vz = z;
    }
}

void Audio_EmitterFalloff(int32_t emitter, float reference, float maximum, float factor)
{
    CAudioEmitter* e = Audio_EmitterInUse(emitter);
    if (!e)
        return;
    e->falloffReference = reference;
    e->falloffMaximum = maximum;
    e->falloffFactor = factor;
    for (int32_t i = 0; i < e->voiceCount; i++) {
        CAudioVoice* v = e->voices[i];
        if (v && Audio_VoiceIsPlaying(v)) {
            SetFalloff(Audio_VoiceSource(v), e);
            Audio_CheckErrorText("Error updating emitter\n");
        }
    }
}

void Audio_EmitterGain(int32_t emitter, float gain)
{
    if (!(gain >= 0.0f))
        return;
    if (CAudioEmitter* e = Audio_EmitterInUse(emitter))
        e->gain = gain;
}

void Audio_EmitterPitch(int32_t emitter, float pitch)
{
    if (!(pitch >= 0.0f))
        return;
    CAudioEmitter* e = Audio_EmitterInUse(emitter);
    if (!e)
        return;
    e->pitch = pitch;
    for (int32_t i = 0; i < e->voiceCount; i++) {
        CAudioVoice* v = e->voices[i];
        if (!v || !v->active || v->stopCountdown != 0 || !Audio_VoiceSource(v))
            continue;
        if (CAudioSound* s = Audio_GetSound(v->soundId))
            alSourcef(Audio_VoiceSource(v), AL_PITCH, pitch * s->pitch);
    }
}

void Audio_EmitterSetListenerMask(int32_t emitter, uint32_t mask)
{
    if (CAudioEmitter* e = Audio_EmitterInUse(emitter))
        e->listenerMask = mask;
}

uint32_t Audio_EmitterGetListenerMask(int32_t emitter)
{
    CAudioEmitter* e = Audio_EmitterInUse(emitter);
    return e ? e->listenerMask : 1;
}

int32_t Audio_CountEmitters()
{
    int32_t count = 0;
    for (int32_t i = 0; i < g_AudioEmitters.count; i++)
        if (g_AudioEmitters.items[i])
            count++;
    return count;
}

void Audio_UpdateEmitters()
{
    for (int32_t i = 0; i < g_AudioEmitters.count; i++) {
        CAudioEmitter* e = g_AudioEmitters.items[i];
        if (!e || !e->active)
            continue;
        for (int32_t j = 0; j < e->voiceCount; j++) {
            CAudioVoice* v = e->voices[j];
            if (!v)
                continue;
            if (Audio_VoiceIsPlaying(v)) {
                const ALuint source = Audio_VoiceSource(v);
                alSource3f(source, AL_POSITION, e->x, e->y, e->z);
                alSource3f(source, AL_VELOCITY, e->vx, e->vy, e->vz);
                Audio_CheckErrorText("Error updating emitter\n");
            } else {
                v->active = 0;
                v->stopCountdown = 0;
                v->ended = 0;
                v->emitter = nullptr;
                e->voices[j] = nullptr;
            }
        }
    }
}

// ---- Listener ----

CAudioListener* Audio_ListenerInUse()
{
    return Audio_InUse() ? g_Audio.listener : nullptr;
}

void Audio_ListenerPosition(float x, float y, float z)
{
    if (CAudioListener* l = Audio_ListenerInUse()) {
        l->x = x;
        l->y = y;
        l->z = z;
    }
}

void Audio_ListenerVelocity(float x, float y, float z)
{
    if (CAudioListener* l = Audio_ListenerInUse()) {
        l->vx = x;
        l->vy = y;
        l->vz = z;
    }
}

void Audio_ListenerOrientation(float atX, float atY, float atZ, float upX, float upY, float upZ)
{
    CAudioListener* l = Audio_ListenerInUse();
    if (!l)
        return;
    float* o = l->orientation;
    o[0] = atX;
    o[1] = atY;
    o[2] = atZ;
    o[3] = upX;
    o[4] = upY;
    o[5] = upZ;
}

void Audio_SetMasterGain(float gain)
{
    CAudioListener* l = Audio_ListenerInUse();
    if (!l)
        return;
    l->gain = gain >= 0.0f ? gain : 0.0f;
    alListenerf(AL_GAIN, l->gain);
}

float Audio_GetMasterGain()
{
    const CAudioListener* l = Audio_ListenerInUse();
    return l ? l->gain : 0.0f;
}

void Audio_PushListener()
{
    const CAudioListener* l = g_Audio.listener;
    if (!l || !alcGetCurrentContext())
        return;
    alListener3f(AL_POSITION, l->x, l->y, l->z);
    Audio_CheckErrorText("Error setting listener position %d\n");
    alListener3f(AL_VELOCITY, l->vx, l->vy, l->vz);
    Audio_CheckErrorText("Error setting listener velocity %d\n");
    alListenerfv(AL_ORIENTATION, l->orientation);
    Audio_CheckErrorText("Error setting listener orientation %d\n");
}

// ---- Listener masks ----

void Audio_SetListenerMask(uint32_t mask)
{
    if (Audio_InUse())
        g_Audio.defaultListenerMask = mask;
}

uint32_t Audio_GetListenerMask()
{
    return g_Audio.defaultListenerMask;
}

uint32_t Audio_SoundGetListenerMask(int32_t voiceId)
{
    CAudioVoice* v = Audio_InUse() && Audio_IsVoiceId(voiceId) ? Audio_FindVoice(voiceId) : nullptr;
    return v ? v->listenerMask : 1;
}

void Audio_SoundSetListenerMask(int32_t voiceId, uint32_t mask)
{
    CAudioVoice* v = Audio_InUse() && Audio_IsVoiceId(voiceId) ? Audio_FindVoice(voiceId) : nullptr;
    if (!v)
        return;
    v->listenerMask = mask;
    if (ALuint source = Audio_VoiceSource(v))
        alSourceListenerMask(source, mask);
}

// ---- Falloff ----

int32_t Audio_FalloffToMixer(int32_t model)
{
    static const int32_t kModels[] = {AL_NONE,
                                      AL_INVERSE_DISTANCE,
                                      AL_INVERSE_DISTANCE_CLAMPED,
                                      AL_LINEAR_DISTANCE,
                                      AL_LINEAR_DISTANCE_CLAMPED,
                                      AL_EXPONENT_DISTANCE,
                                      AL_EXPONENT_DISTANCE_CLAMPED};
    return model >= 0 && model <= 6 ? kModels[model] : -1;
}

void Audio_SetFalloffModel(int32_t model)
{
    if (!Audio_InUse())
        return;
    g_Audio.falloffModel = model;
    if (model >= 0 && model <= 6)
        alDistanceModel(Audio_FalloffToMixer(model));
    else
        DebugOutput("Attempting to set audio falloff to unknown model\n");
}

// ---- Positional plays ----

int32_t Audio_PlaySoundAt(int32_t id, int32_t loop, float x, float y, float z, float reference, float maximum,
                          float factor, float priority)
{
    if (!Audio_InUse())
        return -1;
    CAudioSound* sound = Audio_SoundToPlay(id);
    if (!sound || !Audio_GroupReady(id, sound))
        return 0;
    CAudioVoice* voice = Audio_AllocVoice(id, priority);
    if (!voice)
        return -1;
    Audio_SetUpVoice(voice, id, loop > 0, priority);
    Audio_CheckErrorText("Error prior to playing sample\n");
    const ALuint source = Audio_VoiceSource(voice);
    alSourcei(source, AL_SOURCE_RELATIVE, 0);
    alSourcef(source, AL_GAIN, sound->gain);
    alSourcef(source, AL_PITCH, sound->pitch);
    Audio_CheckErrorText("Error setting sample buffer\n");
    alSourcef(source, AL_MAX_DISTANCE, maximum);
    SetDistanceModel(source);
    Audio_CheckErrorText("Error playing sample\n");
    alSourcef(source, AL_REFERENCE_DISTANCE, reference);
    alSourcef(source, AL_ROLLOFF_FACTOR, factor);
    alSource3f(source, AL_POSITION, x, y, z);
    alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    Audio_CheckErrorText("Error updating sample position\n");
    Audio_StartVoice(sound, voice);
    return voice->id;
}

int32_t Audio_PlaySound(int32_t emitter, int32_t id, int32_t loop, float priority)
{
    if (!Audio_InUse())
        return -1;
    Audio_CheckErrorText("Error prior to playing sample 2 %d\n");
    if (emitter < 0 || emitter >= g_AudioEmitters.count)
        return -1;
    CAudioEmitter* e = g_AudioEmitters.items[emitter];
    if (!e || !e->active) {
        DebugOutput("Audio_PlaySound Attempting to play sound on inactive emitter %d\n", emitter);
        return -1;
    }
    CAudioSound* sound = Audio_SoundToPlay(id);
    if (!sound || !Audio_GroupReady(id, sound))
        return 0;
    CAudioVoice* voice = Audio_AllocVoice(id, priority);
    if (!voice)
        return -1;
    Audio_SetUpVoice(voice, id, loop > 0, priority);
    e->AddVoice(voice);
    Audio_CheckErrorText("Error prior to playing sample %d\n");
    const ALuint source = Audio_VoiceSource(voice);
    alSourcei(source, AL_SOURCE_RELATIVE, 0);
    alSourcef(source, AL_MAX_DISTANCE, e->falloffMaximum);
    SetDistanceModel(source);
    alSourcef(source, AL_GAIN, e->gain * sound->gain);
    alSourcef(source, AL_PITCH, e->pitch * sound->pitch);
    alSourcef(source, AL_REFERENCE_DISTANCE, e->falloffReference);
    alSourcef(source, AL_ROLLOFF_FACTOR, e->falloffFactor);
    alSource3f(source, AL_POSITION, e->x, e->y, e->z);
    alSource3f(source, AL_VELOCITY, e->vx, e->vy, e->vz);
    Audio_StartVoice(sound, voice);
    Audio_CheckErrorText("Error playing sample %d\n");
    return voice->id;
}
