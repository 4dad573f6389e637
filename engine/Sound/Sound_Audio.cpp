// The sound engine core: state, start-up and shut-down, the voice pool, plays, stops and the tick.
#include "engine/Sound/Sound_Audio.h"

#include "engine/Sound/Sound_BufferSound.h"
#include "engine/Function/Function_Data_Structures/Ds_AsyncMap.h"
#include "engine/IO/IO_Async.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Sound/Sound_Emitter.h"
#include "engine/Sound/Sound_Group.h"
#include "engine/Sound/Sound_Legacy.h"
#include "engine/Sound/Sound_Memory.h"
#include "engine/Sound/Sound_Ogg.h"
#include "engine/Sound/Sound_Queue.h"
#include "engine/Sound/Sound_Recording.h"
#include "engine/Support/Support_Console.h"

using namespace VIZedeVU;

CAudioEngine g_Audio;

namespace {

void FreeSoundTable(CAudioTable<CAudioSound>& table)
{
    for (int32_t i = 0; i < table.count; i++)
        Audio_FreeSound(table.items[i]);
    table.Release();
}

void ForgetEmitterVoices()
{
    for (int32_t i = 0; i < g_AudioEmitters.count; i++)
        if (CAudioEmitter* e = g_AudioEmitters.items[i])
            e->ClearVoices();
}

void StopEveryVoice()
{
    if (!g_Audio.audioOff)
        for (int32_t i = 0; i < g_Audio.voiceCount; i++)
            Audio_StopVoice(g_Audio.voices[i], true);
}

void DeleteVoices()
{
    for (int32_t i = 0; i < g_Audio.voiceCount; i++)
        Audio_FreeRecord(g_Audio.voices[i]);
    MEM_FREE(g_Audio.voices);
    g_Audio.voices = nullptr;
    g_Audio.voiceCount = 0;
    g_Audio.voiceCapacity = 0;
    // Nothing may keep pointing at the deleted voices: emitters and play queues forget theirs.
    ForgetEmitterVoices();
    for (int32_t i = 0; i < g_Audio.queues.count; i++)
        if (CAudioSound* q = g_Audio.queues.items[i])
            q->queueVoice = nullptr;
}

void DeleteSources()
{
    if (!g_Audio.sources)
        return;
    for (int32_t i = 0; i < g_Audio.channelCount; i++)
        alSourcei(g_Audio.sources[i], AL_BUFFER, 0);
    alDeleteSources(g_Audio.channelCount, g_Audio.sources);
    MEM_FREE(g_Audio.sources);
    g_Audio.sources = nullptr;
    g_Audio.channelCount = 0;
}

bool IsStoppedOrInitial(ALint state)
{
    return state == AL_INITIAL || state == AL_STOPPED;
}

// A voice that can be tested, paused or resumed: active, and its sound still there.
bool IsLiveVoice(const CAudioVoice* voice)
{
    return voice && voice->active && Audio_GetSound(voice->soundId);
}

// After a step on a voice's source: logs the mixer's error with the text, given the sound id and the code.
void CheckVoiceError(const char* text, const CAudioVoice* voice)
{
    ALenum error = alGetError();
    if (error != AL_NO_ERROR)
        g_DebugConsole.Output(text, voice->soundId, error);
}

} // namespace

// ---- Tables and records ----

template <typename T>
int32_t CAudioTable<T>::Grow(int32_t step)
{
    const int32_t first = count;
    MEM_GROW(items, sizeof(T*) * static_cast<size_t>(count + step));
    count += step;
    return first;
}

template <typename T>
int32_t CAudioTable<T>::FreeSlot(int32_t step)
{
    for (int32_t i = 0; i < count; i++)
        if (!items[i])
            return i;
    return Grow(step);
}

template <typename T>
void CAudioTable<T>::Release()
{
    MEM_FREE(items);
    items = nullptr;
    count = 0;
}

template struct CAudioTable<CAudioSound>;
template struct CAudioTable<CAudioEmitter>;

CAudioSound* Audio_NewSound()
{
    return Audio_NewRecord<CAudioSound>();
}

void Audio_FreeSound(CAudioSound* sound)
{
    if (!sound)
        return;
    MEM_FREE(sound->fileName);
    MEM_FREE(sound->streamPath);
    if (sound->mixerBuffer > 0) {
        ALuint name = static_cast<ALuint>(sound->mixerBuffer);
        if (alIsBuffer(name))
            alDeleteBuffers(1, &name);
    }
    Audio_FreeRecord(sound);
}

int64_t Audio_Now()
{
    return Mixer_Now();
}

bool Audio_InUse()
{
    return g_Audio.newAudio && !g_Audio.audioOff;
}

// ---- Errors and events ----

bool Audio_CheckError(const char* tag, CConsole& log)
{
    ALenum error = alGetError();
    if (error != AL_NO_ERROR)
        log.Output("OpenAL error: %d (%s)\n", error, tag);
    return error != AL_NO_ERROR;
}

bool Audio_CheckErrorText(const char* text)
{
    ALenum error = alGetError();
    if (error != AL_NO_ERROR)
        g_DebugConsole.Output(text, error);
    return error != AL_NO_ERROR;
}

void Audio_PostEvent(int32_t event, const AudioEventValue* values, int32_t count, int32_t buffer)
{
    DsMapTriple triples[8];
    if (count > 8)
        count = 8;
    for (int32_t i = 0; i < count; i++)
        triples[i] = DsMapTriple{values[i].key, values[i].real, values[i].text};
    const int32_t map = DsMap_CreateWithValues(count, triples);
    if (buffer >= 0)
        Async_PostMapBufferEvent(map, buffer, event);
    else
        Async_PostMapEvent(map, event);
}

void Audio_PostSystemStatus()
{
    const AudioEventValue values[] = {{"event_type", 0.0, "audio_system_status"}, {"status", 0.0, "available"}};
    Audio_PostEvent(75, values, 2);
}

// ---- Start-up, shut-down, channels ----

void Audio_SetNewAudioSystem(bool on)
{
    g_Audio.newAudio = on ? 1 : 0;
}

void Audio_Init(SoundHardware* legacy)
{
    g_Audio.legacy = legacy;
    if (g_Audio.audioOff) {
        g_Audio.newAudio = 0;
        return;
    }
    if (!g_Audio.newAudio)
        return;
    if (!g_Audio.listener)
        g_Audio.listener = Audio_NewRecord<CAudioListener>();
    Audio_CreateSources(g_Audio.maxVoices + 1);
    alDistanceModel(AL_INVERSE_DISTANCE);
    CAudioListener* l = g_Audio.listener;
    l->x = l->y = l->z = 0.0f;
    const float orientation[6] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f};
    for (int i = 0; i < 6; i++)
        l->orientation[i] = orientation[i];
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    alListenerfv(AL_ORIENTATION, orientation);
    Audio_CheckError("Audio_Init");
}

void Audio_CreateSources(int32_t count)
{
    g_Audio.channelCount = count;
    g_Audio.sources = static_cast<ALuint*>(MEM_ALLOC(sizeof(ALuint) * static_cast<size_t>(count)));
    alGenSources(count, g_Audio.sources);
    Audio_CheckErrorText("Error creating audio sources %d\n");
    g_OggAudio.Init(4, count);
    g_Audio.maxVoices = count;
    Audio_CheckError("Audio_CreateSources");
}

void Audio_SetChannelCount(int32_t count)
{
    if (!g_Audio.newAudio)
        return;
    // Whole multiples of 4, so that every source has a stream channel on one of the 4 stream threads.
    const int64_t wanted = count < 2 ? 2 : count;
    const int32_t channels = static_cast<int32_t>(wanted + 3 > INT32_MAX ? INT32_MAX & ~3 : (wanted + 3) & ~int64_t(3));
    if (channels == g_Audio.channelCount)
        return;
    DebugOutput("Audio setting channel count to %d\n", channels);
    StopEveryVoice();
    g_OggAudio.Quit();
    DeleteSources();
    DeleteVoices();
    Audio_CreateSources(channels);
}

namespace {

// Shut-down proper: everything the engine holds goes, and the rest returns to its program-start state.
void ReleaseEngine()
{
    Audio_QuitRecorders();
    StopEveryVoice();
    g_OggAudio.Quit();
    AudioGroup_FreeAll();
    ForgetEmitterVoices();
    DeleteSources();
    for (int32_t i = 0; i < g_Audio.soundCount; i++)
        Audio_FreeSound(g_Audio.sounds[i]);
    MEM_FREE(g_Audio.sounds);
    g_Audio.sounds = nullptr;
    DeleteVoices();
    for (int32_t i = 0; i < g_Audio.soundCount; i++)
        MEM_FREE(g_Audio.names[i]);
    MEM_FREE(g_Audio.names);
    g_Audio.names = nullptr;
    g_Audio.soundCount = 0;
    Audio_FreeBufferSounds();
    FreeSoundTable(g_Audio.bufferSounds);
    FreeSoundTable(g_Audio.queues);
    FreeSoundTable(g_Audio.streams);

    Audio_FreeEmitters();
    Audio_FreeRecord(g_Audio.listener);
    g_Audio.listener = nullptr;
    g_Audio.suspended = 0;
    g_Audio.maxVoices = 127;
    g_Audio.nextVoiceId = AUDIO_VOICE_BASE + 1;
    g_Audio.defaultListenerMask = 1;
    g_Audio.falloffModel = 0;
    g_AudioFirstTickTime = 0;
    g_AudioTickTime = 0;
}

} // namespace

void Audio_Quit()
{
    if (g_Audio.newAudio)
        ReleaseEngine();
}

void Audio_Free()
{
    // Whatever the flags say now: a sound table may have been read, or the engine run, before.
    ReleaseEngine();
    g_Audio = CAudioEngine{};
}

void Audio_Suspend()
{
    DebugOutput("Suspending Audio...\n");
    g_Audio.suspended = 1;
    g_OggAudio.Suspend();
    DebugOutput("Audio Suspended\n");
}

void Audio_Resume()
{
    if (!g_Audio.suspended)
        return;
    g_Audio.suspended = 0;
    g_OggAudio.Resume();
}

namespace {

void ForActiveVoices(void (*step)(CAudioVoice*))
{
    for (int32_t i = 0; i < g_Audio.voiceCount; i++)
        if (g_Audio.voices[i]->active)
            step(g_Audio.voices[i]);
}

} // namespace

void Audio_PauseAll()
{
    ForActiveVoices(Audio_PauseVoice);
}

void Audio_ResumeAll()
{
    ForActiveVoices(Audio_ResumeVoice);
}

void Audio_LegacyPauseAll()
{
    if (!g_Audio.newAudio && g_Audio.legacy)
        g_Audio.legacy->PauseMusic();
}

void Audio_LegacyResumeAll()
{
    if (!g_Audio.newAudio && g_Audio.legacy)
        g_Audio.legacy->ResumeMusic();
}

void Audio_InterruptionBegin()
{
    // Only what plays now is paused and marked: a voice the game paused itself stays paused after.
    for (int32_t i = 0; i < g_Audio.voiceCount; i++) {
        CAudioVoice* v = g_Audio.voices[i];
        if (!v->active || Audio_VoiceSourceState(v) == AL_PAUSED)
            continue;
        v->interrupted = 1;
        Audio_PauseVoice(v);
    }
    Audio_LegacyPauseAll();
    Audio_Suspend();
}

void Audio_InterruptionEnd()
{
    Audio_Resume();
    for (int32_t i = 0; i < g_Audio.voiceCount; i++) {
        CAudioVoice* v = g_Audio.voices[i];
        if (!v->interrupted)
            continue;
        v->interrupted = 0;
        if (v->active)
            Audio_ResumeVoice(v);
    }
    Audio_LegacyResumeAll();
}

// ---- Lookups ----

bool Audio_IsVoiceId(int32_t id)
{
    return id >= AUDIO_VOICE_BASE;
}

bool Audio_IsQueueId(int32_t id)
{
    return id >= AUDIO_QUEUE_BASE && id < AUDIO_STREAM_BASE;
}

CAudioSound* Audio_GetSound(int32_t id)
{
    if (id >= 0 && id < g_Audio.soundCount)
        return g_Audio.sounds[id];
    if (id >= AUDIO_BUFFER_SOUND_BASE && id < AUDIO_QUEUE_BASE)
        return g_Audio.bufferSounds.At(id - AUDIO_BUFFER_SOUND_BASE);
    if (id >= AUDIO_QUEUE_BASE && id < AUDIO_STREAM_BASE)
        return g_Audio.queues.At(id - AUDIO_QUEUE_BASE);
    if (id >= AUDIO_STREAM_BASE && id < AUDIO_VOICE_BASE) {
        CAudioSound* stream = g_Audio.streams.At(id - AUDIO_STREAM_BASE);
        return stream && !stream->freed ? stream : nullptr;
    }
    return nullptr;
}

CAudioVoice* Audio_FindVoice(int32_t id)
{
    for (int32_t i = 0; i < g_Audio.voiceCount; i++) {
        CAudioVoice* v = g_Audio.voices[i];
        if (v->active && v->stopCountdown == 0 && v->id == id)
            return v;
    }
    return nullptr;
}

ALuint Audio_VoiceSource(const CAudioVoice* voice)
{
    if (!voice || voice->sourceIndex < 0 || voice->sourceIndex >= g_Audio.channelCount || !g_Audio.sources)
        return 0;
    return g_Audio.sources[voice->sourceIndex];
}

ALint Audio_VoiceSourceState(const CAudioVoice* voice)
{
    ALuint source = Audio_VoiceSource(voice);
    ALint state = AL_INITIAL;
    if (source)
        alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

// ---- Voices ----

CAudioVoice* Audio_AllocVoice(int32_t soundId, float priority)
{
    if (g_Audio.audioOff)
        return nullptr;
    CAudioSound* sound = Audio_GetSound(soundId);
    const bool newStreamPlayed = sound && sound->IsStreamPlayed();

    if (sound && sound->singleVoice)
        for (int32_t i = 0; i < g_Audio.voiceCount; i++) {
            CAudioVoice* v = g_Audio.voices[i];
            if (v->stopCountdown == 0 && v->soundId == soundId)
                return v;
        }

    for (int32_t i = 0; i < g_Audio.voiceCount; i++) {
        CAudioVoice* v = g_Audio.voices[i];
        if (Audio_IsQueueId(v->soundId)) {
            ALint queued = 0;
            if (ALuint source = Audio_VoiceSource(v))
                alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
            if (queued > 0)
                continue;
        }
        if (!v->active)
            return v;
        if (v->streamPlayed) {
            if (newStreamPlayed && v->ended && v->stopCountdown == 0) {
                Audio_DetachVoice(v);
                return v;
            }
            continue;
        }
        if (IsStoppedOrInitial(Audio_VoiceSourceState(v))) {
            Audio_ResetVoice(v);
            return v;
        }
    }

    if (g_Audio.voiceCount < g_Audio.maxVoices) {
        if (g_Audio.voiceCount == g_Audio.voiceCapacity) {
            g_Audio.voiceCapacity = g_Audio.voiceCapacity ? g_Audio.voiceCapacity * 2 : 16;
            MEM_GROW(g_Audio.voices, sizeof(CAudioVoice*) * static_cast<size_t>(g_Audio.voiceCapacity));
        }
        CAudioVoice* v = Audio_NewRecord<CAudioVoice>();
        v->sourceIndex = g_Audio.voiceCount;
        v->listenerMask = g_Audio.defaultListenerMask;
        g_Audio.voices[g_Audio.voiceCount++] = v;
        return v;
    }

    CAudioVoice* victim = nullptr;
    for (int32_t i = 0; i < g_Audio.voiceCount; i++) {
        CAudioVoice* v = g_Audio.voices[i];
        if (!newStreamPlayed && v->streamPlayed)
            continue;
        if (v->priority < priority && (!victim || v->priority < victim->priority))
            victim = v;
    }
    if (victim)
        Audio_StopVoice(victim, true);
    return victim;
}

int32_t Audio_StartVoice(CAudioSound* sound, CAudioVoice* voice)
{
    if (g_Audio.audioOff || !sound || !voice)
        return 0;
    const ALuint source = Audio_VoiceSource(voice);
    if (sound->singleVoice) {
        alSourcePlay(source);
    } else if (!sound->streamed && !sound->compressed) {
        if (sound->mixerBuffer < 1) {
            Audio_DetachVoice(voice);
            return 0;
        }
        alSourcei(source, AL_BUFFER, sound->mixerBuffer);
        alBufferName(static_cast<ALuint>(sound->mixerBuffer), sound->fileName);
        Audio_CheckErrorText("Error setting sample buffer\n");
        alSourcei(source, AL_LOOPING, voice->loop ? 1 : 0);
        alSetPlayListenerMask(voice->listenerMask);
        alSourcePlay(source);
        // After the play: starting a stopped source rewinds it to the beginning.
        if (sound->trackStart > 0.0f) {
            alSourcef(source, AL_SEC_OFFSET, sound->trackStart);
            Audio_CheckError("set track position offset failed");
        }
    } else {
        if (sound->streamed)
            Audio_ResolveStreamPath(sound);
        if (g_OggAudio.PlaySound(voice->sourceIndex, sound, voice->loop != 0, voice->listenerMask, -1,
                                 sound->trackStart) == -1) {
            Audio_DetachVoice(voice);
            return 0;
        }
    }
    voice->ended = 0;
    voice->streamPlayed = sound->IsStreamPlayed() ? 1 : 0;
    voice->active = 1;
    return 1;
}

void Audio_StopVoice(CAudioVoice* voice, bool hard)
{
    if (g_Audio.audioOff || !voice)
        return;
    if (!voice->active && !Audio_IsQueueId(voice->soundId))
        return;
    const ALuint source = Audio_VoiceSource(voice);
    if (!hard) {
        if (voice->stopCountdown == 0) {
            voice->stopCountdown = 1;
            voice->gain = 0.0f;
            voice->priority = AUDIO_STOPPING_PRIORITY;
            alSourcef(source, AL_GAIN, 0.0f);
        }
        return;
    }
    voice->ended = 1;
    if (voice->streamPlayed) {
        g_OggAudio.StopSound(voice->sourceIndex);
        return;
    }
    alSourceStop(source);
    CheckVoiceError("Error stopping sound %d error code %d\n", voice);
    voice->active = 0;
    voice->stopCountdown = 0;
    voice->ended = 0;
    Audio_DetachVoice(voice);
    Audio_QueueProcessed(voice, voice->soundId, 1);
    alSourcei(source, AL_BUFFER, 0);
}

void Audio_ResetVoice(CAudioVoice* voice)
{
    if (!voice)
        return;
    voice->active = 0;
    voice->stopCountdown = 0;
    voice->ended = 0;
    Audio_DetachVoice(voice);
    Audio_QueueProcessed(voice, voice->soundId, 1);
    alSourcei(Audio_VoiceSource(voice), AL_BUFFER, 0);
}

bool Audio_VoiceIsPlaying(const CAudioVoice* voice)
{
    if (!IsLiveVoice(voice))
        return false;
    if (voice->streamPlayed)
        return true;
    ALint state = Audio_VoiceSourceState(voice);
    return state == AL_PLAYING || state == AL_PAUSED;
}

void Audio_PauseVoice(CAudioVoice* voice)
{
    if (!IsLiveVoice(voice))
        return;
    if (voice->streamPlayed) {
        g_OggAudio.PauseSound(voice->sourceIndex);
        return;
    }
    if (Audio_VoiceSourceState(voice) != AL_PLAYING)
        return;
    alSourcePause(Audio_VoiceSource(voice));
    CheckVoiceError("Error pausing sound %d error code %d\n", voice);
}

void Audio_ResumeVoice(CAudioVoice* voice)
{
    if (!IsLiveVoice(voice))
        return;
    if (voice->streamPlayed) {
        g_OggAudio.ResumeSound(voice->sourceIndex);
        return;
    }
    if (Audio_VoiceSourceState(voice) != AL_PAUSED)
        return;
    alSetPlayListenerMask(voice->listenerMask);
    alSourcePlay(Audio_VoiceSource(voice));
    CheckVoiceError("Error resuming sound %d error code %d\n", voice);
}

void Audio_SetUpVoice(CAudioVoice* voice, int32_t soundId, bool loop, float priority)
{
    voice->id = g_Audio.nextVoiceId++;
    voice->soundId = soundId;
    voice->gain = 1.0f;
    voice->fadeEndTime = 0;
    voice->loop = loop ? 1 : 0;
    voice->priority = priority;
}

bool Audio_GroupReady(int32_t soundId, const CAudioSound* sound)
{
    if (AudioGroup_IsLoaded(sound->group))
        return true;
    DebugOutput("%s: Audio Group %d is not loaded\n", Audio_GetName(soundId), sound->group);
    return false;
}

CAudioSound* Audio_SoundToPlay(int32_t id)
{
    CAudioSound* sound = Audio_GetSound(id);
    if (!sound)
        DebugOutput("Error: no sound exists for soundid %d\n", id);
    return sound;
}

void Audio_PlaceAtListener(CAudioVoice* voice, const CAudioSound* sound)
{
    voice->listenerMask = g_Audio.defaultListenerMask;
    const ALuint source = Audio_VoiceSource(voice);
    alSourcef(source, AL_MAX_DISTANCE, 100000.0f);
    alSourcef(source, AL_GAIN, sound->gain);
    alSourcef(source, AL_PITCH, sound->pitch);
    alSourcei(source, AL_SOURCE_RELATIVE, 1);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
}

// ---- Plays, stops, pauses by id ----

int32_t Audio_PlaySoundSimple(int32_t id, int32_t loop, float priority)
{
    if (!Audio_InUse())
        return -1;
    CAudioSound* sound = Audio_SoundToPlay(id);
    if (!sound)
        return 0;
    if (!Audio_GroupReady(id, sound))
        return -1;
    CAudioVoice* voice = Audio_AllocVoice(id, priority);
    if (!voice)
        return -1;
    if (Audio_IsQueueId(id) && Audio_VoiceSourceState(voice) == AL_PLAYING)
        return -1;
    Audio_CheckErrorText("Error before playing sample %d\n");
    Audio_SetUpVoice(voice, id, loop > 0, priority);
    Audio_PlaceAtListener(voice, sound);
    // A play that did not start answers -1: its voice id would name nothing.
    const int32_t started = Audio_StartVoice(sound, voice);
    Audio_CheckErrorText("Error playing simple sound %d\n");
    return started ? voice->id : -1;
}

void Audio_StopSound(int32_t id)
{
    if (!Audio_InUse())
        return;
    if (Audio_IsVoiceId(id)) {
        Audio_StopVoice(Audio_FindVoice(id), false);
        return;
    }
    for (int32_t i = 0; i < g_Audio.voiceCount; i++) {
        CAudioVoice* v = g_Audio.voices[i];
        if (v->soundId == id && !v->ended && (v->active || Audio_IsQueueId(id)) && v->stopCountdown == 0)
            Audio_StopVoice(v, false);
    }
}

void Audio_StopAll(bool hard)
{
    if (!Audio_InUse())
        return;
    for (int32_t i = 0; i < g_Audio.voiceCount; i++)
        Audio_StopVoice(g_Audio.voices[i], hard);
}

namespace {

// Runs a voice step on the voice an id names, or on every voice of the sound it names.
void ForVoicesOf(int32_t id, void (*step)(CAudioVoice*))
{
    if (!Audio_InUse())
        return;
    if (Audio_IsVoiceId(id)) {
        step(Audio_FindVoice(id));
        return;
    }
    for (int32_t i = 0; i < g_Audio.voiceCount; i++)
        if (g_Audio.voices[i]->soundId == id)
            step(g_Audio.voices[i]);
}

} // namespace

void Audio_PauseSound(int32_t id)
{
    ForVoicesOf(id, Audio_PauseVoice);
}

void Audio_ResumeSound(int32_t id)
{
    ForVoicesOf(id, Audio_ResumeVoice);
}

// ---- The tick ----

void Audio_AdvanceFade(float& gain, float startGain, float targetGain, int64_t startTime, int64_t& endTime, int64_t now)
{
    if (endTime <= 0)
        return;
    if (now > endTime) {
        gain = targetGain;
        endTime = 0;
        return;
    }
    const double done = static_cast<double>((now < endTime ? now : endTime) - startTime) /
                        static_cast<double>(endTime - startTime);
    gain = static_cast<float>(static_cast<double>(startGain) +
                              done * (static_cast<double>(targetGain) - static_cast<double>(startGain)));
}

namespace {

void FadeSounds(CAudioSound** sounds, int32_t count, int64_t now)
{
    for (int32_t i = 0; i < count; i++)
        if (CAudioSound* s = sounds[i])
            Audio_AdvanceFade(s->gain, s->fadeStartGain, s->fadeTargetGain, s->fadeStartTime, s->fadeEndTime, now);
}

} // namespace

void Audio_Tick()
{
    if (!g_Audio.newAudio || g_Audio.suspended)
        return;
    const int64_t now = Audio_Now();
    if (g_AudioFirstTickTime.load() == 0)
        g_AudioFirstTickTime = now;
    g_AudioTickTime = now;

    AudioGroup_Update();
    Audio_PushListener();
    Audio_CheckError("Audio_Tick Start");
    g_OggAudio.Tick(g_Audio.voices, g_Audio.voiceCount);

    FadeSounds(g_Audio.sounds, g_Audio.soundCount, now);
    FadeSounds(g_Audio.bufferSounds.items, g_Audio.bufferSounds.count, now);
    FadeSounds(g_Audio.queues.items, g_Audio.queues.count, now);

    for (int32_t i = 0; i < g_Audio.voiceCount; i++) {
        CAudioVoice* v = g_Audio.voices[i];
        if (!v->active)
            continue;
        if (v->stopCountdown > 0) {
            if (v->stopCountdown >= 3) {
                v->stopCountdown = 0;
            } else if (++v->stopCountdown == 3) {
                Audio_StopVoice(v, true);
            }
            continue;
        }
        Audio_AdvanceFade(v->gain, v->fadeStartGain, v->fadeTargetGain, v->fadeStartTime, v->fadeEndTime, now);
        Audio_UpdateVoiceGain(v);
    }

    Audio_UpdateEmitters();
    Audio_DeliverRecordings();

    for (int32_t slot = 0; slot < g_Audio.queues.count; slot++) {
        if (!g_Audio.queues.items[slot])
            continue;
        const int32_t id = AUDIO_QUEUE_BASE + slot;
        for (int32_t i = 0; i < g_Audio.voiceCount; i++) {
            CAudioVoice* v = g_Audio.voices[i];
            if (v->stopCountdown == 0 && v->soundId == id) {
                Audio_QueueProcessed(v, id, 0);
                break;
            }
        }
    }
    Audio_CheckError("Audio_Tick End");
}
