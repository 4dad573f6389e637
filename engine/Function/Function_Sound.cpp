// The sound and audio built-ins: argument conversion and the audio-off test in front of the sound
// engine, and the legacy sound built-ins in front of the legacy layer.
#include "engine/Function/Function_Sound.h"

#include "engine/Code/Code_Error.h"
#include "engine/Debug/Debug_Overlay.h"
#include "engine/Function/Function_CDAudio.h"
#include "engine/Function/Function_Common.h"
#include "engine/Function/Function_Data_Structures/Ds_AsyncMap.h"
#include "engine/Sound/Sound_Audio.h"
#include "engine/Sound/Sound_BufferSound.h"
#include "engine/Sound/Sound_Emitter.h"
#include "engine/Sound/Sound_Group.h"
#include "engine/Sound/Sound_Legacy.h"
#include "engine/Sound/Sound_Ogg.h"
#include "engine/Sound/Sound_Queue.h"
#include "engine/Sound/Sound_Recording.h"
#include "engine/Support/Support_Console.h"

namespace {

// Every audio_* built-in but three returns at once with "-noaudio", leaving its result as it is.
#define AUDIO_ON()              \
    if (g_Audio.audioOff)       \
        return

void SetText(DynValue* result, const char* text)
{
    Value_SetString(*result, text);
}

CAudioEmitter* EmitterArg(const DynValue* args)
{
    return Audio_EmitterInUse(QVGI32(args, 0));
}

// ---- Plays, stops, state ----

BUILTIN(F_AudioPlaySound)
{
    AUDIO_ON();
    Result_SetReal(result, Audio_PlaySoundSimple(QVGI32(args, 0), QVGI32(args, 2) > 0 ? 1 : 0, QVGF(args, 1)));
}

BUILTIN(F_AudioPlaySoundAt)
{
    AUDIO_ON();
    Result_SetReal(result, Audio_PlaySoundAt(QVGI32(args, 0), QVGI32(args, 7) > 0 ? 1 : 0, QVGF(args, 1), QVGF(args, 2),
                                             QVGF(args, 3), QVGF(args, 4), QVGF(args, 5), QVGF(args, 6), QVGF(args, 8)));
}

BUILTIN(F_AudioPlaySoundOn)
{
    AUDIO_ON();
    Result_SetReal(result, Audio_PlaySound(QVGI32(args, 0), QVGI32(args, 1), QVGI32(args, 2) > 0 ? 1 : 0, QVGF(args, 3)));
}

BUILTIN(F_AudioStopSound)
{
    AUDIO_ON();
    Audio_StopSound(QVGI32(args, 0));
}

BUILTIN(F_AudioPauseSound)
{
    AUDIO_ON();
    Audio_PauseSound(QVGI32(args, 0));
}

BUILTIN(F_AudioResumeSound)
{
    AUDIO_ON();
    Audio_ResumeSound(QVGI32(args, 0));
}

BUILTIN(F_AudioPauseAll)
{
    AUDIO_ON();
    if (Audio_InUse())
        Audio_PauseAll();
}

BUILTIN(F_AudioResumeAll)
{
    AUDIO_ON();
    if (Audio_InUse())
        Audio_ResumeAll();
}

BUILTIN(F_AudioStopAll)
{
    AUDIO_ON();
    Audio_StopAll(false);
}

BUILTIN(F_AudioIsPlaying)
{
    AUDIO_ON();
    Result_SetReal(result, Audio_IsPlaying(QVGI32(args, 0)) ? 1 : 0);
}

BUILTIN(F_AudioIsPaused)
{
    AUDIO_ON();
    Result_SetReal(result, Audio_IsPaused(QVGI32(args, 0)) ? 1 : 0);
}

BUILTIN(F_AudioExists)
{
    AUDIO_ON();
    Result_SetReal(result, Audio_SoundExists(QVGI32(args, 0)) ? 1.0 : 0.0);
}

BUILTIN(F_AudioSoundIsPlayable)
{
    Result_SetReal(result, Audio_SoundExists(QVGI32(args, 0)) ? 1 : 0);
}

BUILTIN(F_AudioSystemIsAvailable)
{
    Result_SetReal(result, 1.0);
}

BUILTIN(F_AudioSystem)
{
    AUDIO_ON();
    Result_SetReal(result, g_Audio.newAudio ? 1 : 0);
}

BUILTIN(F_AudioGetType)
{
    AUDIO_ON();
    Result_SetReal(result, Audio_GetType(QVGI32(args, 0)));
}

BUILTIN(F_AudioGetName)
{
    AUDIO_ON();
    SetText(result, Audio_GetName(QVGI32(args, 0)));
}

// ---- Gain, pitch, position ----

BUILTIN(F_AudioSoundGain)
{
    AUDIO_ON();
    Audio_SoundGain(QVGI32(args, 0), QVGF(args, 1), QVGI32(args, 2));
}

BUILTIN(F_AudioSoundGetGain)
{
    AUDIO_ON();
    Result_SetReal(result, Audio_GetSoundGain(QVGI32(args, 0)));
}

BUILTIN(F_AudioSoundPitch)
{
    AUDIO_ON();
    Audio_SoundPitch(QVGI32(args, 0), QVGF(args, 1));
}

BUILTIN(F_AudioSoundGetPitch)
{
    AUDIO_ON();
    Result_SetReal(result, Audio_GetSoundPitch(QVGI32(args, 0)));
}

BUILTIN(F_AudioSoundLength)
{
    AUDIO_ON();
    Result_SetReal(result, Audio_SoundLength(QVGI32(args, 0)));
}

BUILTIN(F_AudioSoundSetTrackPosition)
{
    AUDIO_ON();
    Audio_SetTrackPos(QVGI32(args, 0), QVGF(args, 1));
}

BUILTIN(F_AudioSoundGetTrackPosition)
{
    AUDIO_ON();
    Result_SetReal(result, Audio_GetTrackPos(QVGI32(args, 0)));
}

BUILTIN(F_AudioChannelNum)
{
    AUDIO_ON();
    Audio_SetChannelCount(QVGI32(args, 0));
}

BUILTIN(F_AudioFalloffSetModel)
{
    AUDIO_ON();
    Audio_SetFalloffModel(QVGI32(args, 0));
}

// ---- Emitters ----

BUILTIN(F_AudioEmitterCreate)
{
    AUDIO_ON();
    Result_SetReal(result, Audio_EmitterCreate());
}

BUILTIN(F_AudioEmitterFree)
{
    AUDIO_ON();
    Audio_EmitterFree(QVGI32(args, 0));
}

BUILTIN(F_AudioEmitterExists)
{
    AUDIO_ON();
    Result_SetReal(result, Audio_EmitterExists(QVGI32(args, 0)) ? 1 : 0);
}

BUILTIN(F_AudioEmitterPosition)
{
    AUDIO_ON();
    Audio_EmitterPosition(QVGI32(args, 0), QVGF(args, 1), QVGF(args, 2), QVGF(args, 3));
}

BUILTIN(F_AudioEmitterVelocity)
{
    AUDIO_ON();
    Audio_EmitterVelocity(QVGI32(args, 0), QVGF(args, 1), QVGF(args, 2), QVGF(args, 3));
}

// The stored components, 0 for a bad index or an empty slot.
#define EMITTER_GETTER(name, field)                       \
    BUILTIN(name)                                         \
    {                                                     \
        AUDIO_ON();                                       \
        const CAudioEmitter* e = EmitterArg(args);        \
        Result_SetReal(result, e ? e->field : 0.0f);      \
    }
EMITTER_GETTER(F_AudioEmitterGetX, x)
EMITTER_GETTER(F_AudioEmitterGetY, y)
EMITTER_GETTER(F_AudioEmitterGetZ, z)
EMITTER_GETTER(F_AudioEmitterGetVX, vx)
EMITTER_GETTER(F_AudioEmitterGetVY, vy)
EMITTER_GETTER(F_AudioEmitterGetVZ, vz)
EMITTER_GETTER(F_AudioEmitterGetGain, gain)

BUILTIN(F_AudioEmitterGetPitch)
{
    AUDIO_ON();
    const CAudioEmitter* e = EmitterArg(args);
    Result_SetReal(result, e ? e->pitch : 1.0f);
}

BUILTIN(F_AudioEmitterFalloff)
{
    AUDIO_ON();
    Audio_EmitterFalloff(QVGI32(args, 0), QVGF(args, 1), QVGF(args, 2), QVGF(args, 3));
}

BUILTIN(F_AudioEmitterGain)
{
    AUDIO_ON();
    Audio_EmitterGain(QVGI32(args, 0), QVGF(args, 1));
}

BUILTIN(F_AudioEmitterPitch)
{
    AUDIO_ON();
    Audio_EmitterPitch(QVGI32(args, 0), QVGF(args, 1));
}

BUILTIN(F_AudioEmitterGetListenerMask)
{
    AUDIO_ON();
    Result_SetReal(result, Audio_EmitterGetListenerMask(QVGI32(args, 0)));
}

BUILTIN(F_AudioEmitterSetListenerMask)
{
    AUDIO_ON();
    Audio_EmitterSetListenerMask(QVGI32(args, 0), QVGU32(args, 1));
}

// ---- Listener ----

BUILTIN(F_AudioListenerPosition)
{
    AUDIO_ON();
    Audio_ListenerPosition(QVGF(args, 0), QVGF(args, 1), QVGF(args, 2));
}

BUILTIN(F_AudioListenerVelocity)
{
    AUDIO_ON();
    Audio_ListenerVelocity(QVGF(args, 0), QVGF(args, 1), QVGF(args, 2));
}

BUILTIN(F_AudioListenerOrientation)
{
    AUDIO_ON();
    Audio_ListenerOrientation(QVGF(args, 0), QVGF(args, 1), QVGF(args, 2), QVGF(args, 3), QVGF(args, 4), QVGF(args, 5));
}

BUILTIN(F_AudioListenerSetPosition)
{
    AUDIO_ON();
    if (QVGI32(args, 0) == 0)
        Audio_ListenerPosition(QVGF(args, 1), QVGF(args, 2), QVGF(args, 3));
}

BUILTIN(F_AudioListenerSetVelocity)
{
    AUDIO_ON();
    if (QVGI32(args, 0) == 0)
        Audio_ListenerVelocity(QVGF(args, 1), QVGF(args, 2), QVGF(args, 3));
}

BUILTIN(F_AudioListenerSetOrientation)
{
    AUDIO_ON();
    if (QVGI32(args, 0) == 0)
        Audio_ListenerOrientation(QVGF(args, 1), QVGF(args, 2), QVGF(args, 3), QVGF(args, 4), QVGF(args, 5),
                                  QVGF(args, 6));
}

BUILTIN(F_AudioListenerGetData)
{
    AUDIO_ON();
    const CAudioListener* l = Audio_ListenerInUse();
    if (QVGI32(args, 0) != 0 || !l) {
        Result_SetReal(result, -1);
        return;
    }
    const DsMapTriple values[] = {
        {"x", l->x, nullptr},   {"y", l->y, nullptr},   {"z", l->z, nullptr},
        {"vx", l->vx, nullptr}, {"vy", l->vy, nullptr}, {"vz", l->vz, nullptr},
        {"lookat_x", l->orientation[0], nullptr}, {"lookat_y", l->orientation[1], nullptr},
        {"lookat_z", l->orientation[2], nullptr}, {"up_x", l->orientation[3], nullptr},
        {"up_y", l->orientation[4], nullptr},     {"up_z", l->orientation[5], nullptr},
    };
    Result_SetReal(result, DsMap_CreateWithValues(12, values));
}

BUILTIN(F_AudioMasterGain)
{
    AUDIO_ON();
    Audio_SetMasterGain(QVGF(args, 0));
}

BUILTIN(F_AudioSetMasterGain)
{
    AUDIO_ON();
    if (QVGI32(args, 0) == 0)
        Audio_SetMasterGain(QVGF(args, 1));
}

BUILTIN(F_AudioGetMasterGain)
{
    AUDIO_ON();
    Result_SetReal(result, QVGI32(args, 0) == 0 ? Audio_GetMasterGain() : 0.0f);
}

BUILTIN(F_AudioGetListenerMask)
{
    AUDIO_ON();
    Result_SetReal(result, Audio_GetListenerMask());
}

BUILTIN(F_AudioSetListenerMask)
{
    AUDIO_ON();
    Audio_SetListenerMask(QVGU32(args, 0));
}

BUILTIN(F_AudioSoundGetListenerMask)
{
    AUDIO_ON();
    Result_SetReal(result, Audio_SoundGetListenerMask(QVGI32(args, 0)));
}

BUILTIN(F_AudioSoundSetListenerMask)
{
    AUDIO_ON();
    Audio_SoundSetListenerMask(QVGI32(args, 0), QVGU32(args, 1));
}

BUILTIN(F_AudioGetListenerCount)
{
    AUDIO_ON();
    Result_SetReal(result, 1);
}

BUILTIN(F_AudioGetListenerInfo)
{
    AUDIO_ON();
    if (QVGI32(args, 0) != 0) {
        Result_SetReal(result, -1);
        return;
    }
    const DsMapTriple values[] = {{"name", 0.0, "default"}, {"mask", 1.0, nullptr}, {"index", 0.0, nullptr}};
    Result_SetReal(result, DsMap_CreateWithValues(3, values));
}

// ---- Groups ----

BUILTIN(F_AudioGroupLoad)
{
    AUDIO_ON();
    Result_SetReal(result, Audio_InUse() && AudioGroup_LoadAsync(QVGI32(args, 0)) ? 1 : 0);
}

BUILTIN(F_AudioGroupUnload)
{
    AUDIO_ON();
    Result_SetReal(result, Audio_InUse() && AudioGroup_Unload(QVGI32(args, 0)) ? 1 : 0);
}

BUILTIN(F_AudioGroupIsLoaded)
{
    AUDIO_ON();
    Result_SetReal(result, AudioGroup_IsLoaded(QVGI32(args, 0)) ? 1 : 0);
}

BUILTIN(F_AudioGroupLoadProgress)
{
    AUDIO_ON();
    Result_SetReal(result, AudioGroup_Progress(QVGI32(args, 0)));
}

BUILTIN(F_AudioGroupName)
{
    AUDIO_ON();
    SetText(result, AudioGroup_GetName(QVGI32(args, 0)));
}

BUILTIN(F_AudioGroupStopAll)
{
    AUDIO_ON();
    if (Audio_InUse())
        Audio_GroupStopAll(QVGI32(args, 0));
}

BUILTIN(F_AudioGroupSetGain)
{
    AUDIO_ON();
    if (Audio_InUse())
        Audio_GroupSetGain(QVGI32(args, 0), QVGI32(args, 2), QVGF(args, 1));
}

// ---- Buffer sounds, queues, recording, streams ----

BUILTIN(F_AudioCreateBufferSound)
{
    AUDIO_ON();
    Result_SetReal(result, Audio_CreateBufferSound(QVGI32(args, 0), QVGI32(args, 1), QVGI32(args, 2), QVGI32(args, 3),
                                                   QVGI32(args, 4), QVGI32(args, 5)));
}

BUILTIN(F_AudioFreeBufferSound)
{
    AUDIO_ON();
    Result_SetReal(result, Audio_FreeBufferSound(QVGI32(args, 0)));
}

BUILTIN(F_AudioCreatePlayQueue)
{
    AUDIO_ON();
    Result_SetReal(result, Audio_CreatePlayQueue(QVGI32(args, 0), QVGI32(args, 1), QVGI32(args, 2)));
}

BUILTIN(F_AudioQueueSound)
{
    AUDIO_ON();
    Result_SetReal(result, Audio_QueueSound(QVGI32(args, 0), QVGI32(args, 1), QVGI32(args, 2), QVGI32(args, 3)));
}

// Registered with no arguments, yet reads the queue.
BUILTIN(F_AudioFreePlayQueue)
{
    AUDIO_ON();
    Result_SetReal(result, Audio_InUse() && Audio_FreePlayQueue(QVGI32(args, 0)) ? 1 : 0);
}

BUILTIN(F_AudioStartRecording)
{
    AUDIO_ON();
    Result_SetReal(result, Audio_StartRecording(QVGI32(args, 0)));
}

BUILTIN(F_AudioStopRecording)
{
    Result_SetReal(result, Audio_StopRecording(QVGI32(args, 0)));
}

BUILTIN(F_AudioGetRecorderCount)
{
    AUDIO_ON();
    Result_SetReal(result, Audio_GetRecorderCount());
}

BUILTIN(F_AudioGetRecorderInfo)
{
    AUDIO_ON();
    const int32_t device = QVGI32(args, 0);
    const int32_t count = Audio_GetRecorderNameCount();
    const char* name = Audio_GetRecorderName(device);
    if (device < 0 || device > count) {
        DebugOutput("audio_get_recorder_info: device %d not available\n", device);
        Result_SetReal(result, -1);
        return;
    }
    if (!name) {
        DebugOutput("audio_get_recorder_info: device %d no longer attached\n", device);
        Result_SetReal(result, -1);
        return;
    }
    const DsMapTriple values[] = {{"name", 0.0, name},
                                  {"index", double(device), nullptr},
                                  {"data_format", 4.0, nullptr},
                                  {"sample_rate", 16000.0, nullptr},
                                  {"channels", 0.0, nullptr}};
    Result_SetReal(result, DsMap_CreateWithValues(5, values));
}

BUILTIN(F_AudioCreateStream)
{
    AUDIO_ON();
    Result_SetReal(result, Audio_CreateStream(QVGS(args, 0)));
}

BUILTIN(F_AudioDestroyStream)
{
    AUDIO_ON();
    Result_SetReal(result, Audio_DestroyStream(QVGI32(args, 0)));
}

// ---- Sync groups ----

BUILTIN(F_AudioCreateSyncGroup)
{
    AUDIO_ON();
    Result_SetReal(result, Audio_CreateSyncGroup(QVGR(args, 0) > 0.0));
}

BUILTIN(F_AudioPlayInSyncGroup)
{
    AUDIO_ON();
    Result_SetReal(result, Audio_PlayInSyncGroup(QVGI32(args, 0), QVGI32(args, 1)));
}

BUILTIN(F_AudioStartSyncGroup)
{
    AUDIO_ON();
    Audio_StartSyncGroup(QVGI32(args, 0));
}

BUILTIN(F_AudioStopSyncGroup)
{
    AUDIO_ON();
    Audio_StopSyncGroup(QVGI32(args, 0));
}

BUILTIN(F_AudioPauseSyncGroup)
{
    AUDIO_ON();
    Audio_PauseSyncGroup(QVGI32(args, 0));
}

BUILTIN(F_AudioResumeSyncGroup)
{
    AUDIO_ON();
    Audio_ResumeSyncGroup(QVGI32(args, 0));
}

BUILTIN(F_AudioDestroySyncGroup)
{
    AUDIO_ON();
    Audio_DestroySyncGroup(QVGI32(args, 0));
}

BUILTIN(F_AudioSyncGroupGetTrackPos)
{
    AUDIO_ON();
    Result_SetReal(result, Audio_SyncGroupGetTrackPos(QVGI32(args, 0)));
}

BUILTIN(F_AudioSyncGroupIsPlaying)
{
    AUDIO_ON();
    Result_SetReal(result, Audio_SyncGroupIsPlaying(QVGI32(args, 0)) ? 1 : 0);
}

BUILTIN(F_AudioSyncGroupDebug)
{
    AUDIO_ON();
    const int32_t group = QVGI32(args, 0);
    g_DebugDisplayFlags = group == -1 ? 0 : 32;
    g_OggAudio.SetDebugGroup(group);
}

BUILTIN(F_AudioDebug)
{
    AUDIO_ON();
    g_DebugDisplayFlags = QVGR(args, 0) > 0.0 ? 16 : 0;
}

// ---- Music built-ins of an older release ----

#define DEPRECATED(name, text)                              \
    BUILTIN(name)                                           \
    {                                                       \
        AUDIO_ON();                                         \
        DebugOutput("%s :: deprecated function\n", text);   \
    }
DEPRECATED(F_AudioPlayMusic, "audio_play_music")
DEPRECATED(F_AudioStopMusic, "audio_stop_music")
DEPRECATED(F_AudioPauseMusic, "audio_pause_music")
DEPRECATED(F_AudioResumeMusic, "audio_resume_music")
DEPRECATED(F_AudioMusicGain, "audio_music_gain")

BUILTIN(F_AudioMusicIsPlaying)
{
    AUDIO_ON();
    DebugOutput("audio_music_is_playing :: deprecated function\n");
    Result_SetReal(result, 0);
}

// ---- Legacy sound built-ins ----

// Whether the legacy layer is the one in use: the new audio system is off, and audio is on.
bool LegacyInUse()
{
    return !g_Audio.newAudio && !g_Audio.audioOff;
}

// The legacy sound an index names, while the legacy layer is the one in use; reports a missing one.
CSound* LegacySound(const DynValue* args, bool* active)
{
    *active = LegacyInUse();
    if (!*active)
        return nullptr;
    CSound* sound = Sound_Get(QVGI32(args, 0));
    if (!sound)
        Error_ShowRuntime("Sound does not exist.", false);
    return sound;
}

void LegacyPlay(const DynValue* args, bool loop)
{
    bool active;
    CSound* sound = LegacySound(args, &active);
    if (!sound)
        return;
    const int32_t slot = sound->GetSoundId();
    Sound_Play(sound->fileName, slot, loop);
    Sound_SetVolume(slot, 1, static_cast<float>(sound->volume));
}

BUILTIN(F_SoundPlay)
{
    LegacyPlay(args, false);
}

BUILTIN(F_SoundLoop)
{
    LegacyPlay(args, true);
}

BUILTIN(F_SoundStop)
{
    bool active;
    if (CSound* sound = LegacySound(args, &active))
        Sound_Stop(sound->fileName, sound->GetSoundId());
}

BUILTIN(F_SoundStopAll)
{
    if (LegacyInUse())
        Sound_StopAll();
}

BUILTIN(F_SoundIsPlaying)
{
    bool active;
    CSound* sound = LegacySound(args, &active);
    if (active)
        Result_SetReal(result, sound && Sound_IsPlaying(sound->fileName, sound->GetSoundId()) ? 1 : 0);
}

BUILTIN(F_SoundVolume)
{
    bool active;
    if (CSound* sound = LegacySound(args, &active)) {
        sound->volume = QVGR(args, 1);
        Sound_SetVolume(sound->GetSoundId(), 0, static_cast<float>(sound->volume));
    }
}

BUILTIN(F_SoundFade)
{
    bool active;
    if (CSound* sound = LegacySound(args, &active))
        Sound_SetVolume(sound->GetSoundId(), QVGI32(args, 2), QVGF(args, 1));
}

BUILTIN(F_SoundGlobalVolume)
{
    if (LegacyInUse() && g_SoundHardware)
        g_SoundHardware->SetMasterVolume(QVGF(args, 0));
}

// Pan, tempo, search folders, effects and 3-D settings do nothing on this platform.
BUILTIN(F_SoundNothing) {}

BUILTIN(F_MCICommand)
{
    SetText(result, "");
}

} // namespace

void Builtins_RegisterSound()
{
    Code_Function_Add("audio_play_sound", F_AudioPlaySound, 3);
    Code_Function_Add("audio_play_sound_at", F_AudioPlaySoundAt, 9);
    Code_Function_Add("audio_play_sound_on", F_AudioPlaySoundOn, 4);
    Code_Function_Add("audio_stop_sound", F_AudioStopSound, 1);
    Code_Function_Add("audio_pause_sound", F_AudioPauseSound, 1);
    Code_Function_Add("audio_resume_sound", F_AudioResumeSound, 1);
    Code_Function_Add("audio_pause_all", F_AudioPauseAll, 0);
    Code_Function_Add("audio_resume_all", F_AudioResumeAll, 0);
    Code_Function_Add("audio_stop_all", F_AudioStopAll, 0);
    Code_Function_Add("audio_is_playing", F_AudioIsPlaying, 1);
    Code_Function_Add("audio_is_paused", F_AudioIsPaused, 1);
    Code_Function_Add("audio_exists", F_AudioExists, 1);
    Code_Function_Add("audio_sound_is_playable", F_AudioSoundIsPlayable, 1);
    Code_Function_Add("audio_system_is_available", F_AudioSystemIsAvailable, 0);
    Code_Function_Add("audio_system", F_AudioSystem, 0);
    Code_Function_Add("audio_get_type", F_AudioGetType, 1);
    Code_Function_Add("audio_get_name", F_AudioGetName, 1);
    Code_Function_Add("audio_sound_gain", F_AudioSoundGain, 3);
    Code_Function_Add("audio_sound_get_gain", F_AudioSoundGetGain, 1);
    Code_Function_Add("audio_sound_pitch", F_AudioSoundPitch, 2);
    Code_Function_Add("audio_sound_get_pitch", F_AudioSoundGetPitch, 1);
    Code_Function_Add("audio_sound_length", F_AudioSoundLength, 1);
    Code_Function_Add("audio_sound_set_track_position", F_AudioSoundSetTrackPosition, 2);
    Code_Function_Add("audio_sound_get_track_position", F_AudioSoundGetTrackPosition, 1);
    Code_Function_Add("audio_channel_num", F_AudioChannelNum, 1);
    Code_Function_Add("audio_falloff_set_model", F_AudioFalloffSetModel, 1);
    Code_Function_Add("audio_emitter_create", F_AudioEmitterCreate, 0);
    Code_Function_Add("audio_emitter_free", F_AudioEmitterFree, 1);
    Code_Function_Add("audio_emitter_exists", F_AudioEmitterExists, 1);
    Code_Function_Add("audio_emitter_position", F_AudioEmitterPosition, 4);
    Code_Function_Add("audio_emitter_velocity", F_AudioEmitterVelocity, 4);
    Code_Function_Add("audio_emitter_get_x", F_AudioEmitterGetX, 1);
    Code_Function_Add("audio_emitter_get_y", F_AudioEmitterGetY, 1);
    Code_Function_Add("audio_emitter_get_z", F_AudioEmitterGetZ, 1);
    Code_Function_Add("audio_emitter_get_vx", F_AudioEmitterGetVX, 1);
    Code_Function_Add("audio_emitter_get_vy", F_AudioEmitterGetVY, 1);
    Code_Function_Add("audio_emitter_get_vz", F_AudioEmitterGetVZ, 1);
    Code_Function_Add("audio_emitter_falloff", F_AudioEmitterFalloff, 4);
    Code_Function_Add("audio_emitter_gain", F_AudioEmitterGain, 2);
    Code_Function_Add("audio_emitter_pitch", F_AudioEmitterPitch, 2);
    Code_Function_Add("audio_emitter_get_gain", F_AudioEmitterGetGain, 1);
    Code_Function_Add("audio_emitter_get_pitch", F_AudioEmitterGetPitch, 1);
    Code_Function_Add("audio_emitter_get_listener_mask", F_AudioEmitterGetListenerMask, 1);
    Code_Function_Add("audio_emitter_set_listener_mask", F_AudioEmitterSetListenerMask, 2);
    Code_Function_Add("audio_listener_position", F_AudioListenerPosition, 3);
    Code_Function_Add("audio_listener_velocity", F_AudioListenerVelocity, 3);
    Code_Function_Add("audio_listener_orientation", F_AudioListenerOrientation, 6);
    Code_Function_Add("audio_listener_set_position", F_AudioListenerSetPosition, 4);
    Code_Function_Add("audio_listener_set_velocity", F_AudioListenerSetVelocity, 4);
    Code_Function_Add("audio_listener_set_orientation", F_AudioListenerSetOrientation, 7);
    Code_Function_Add("audio_listener_get_data", F_AudioListenerGetData, 1);
    Code_Function_Add("audio_master_gain", F_AudioMasterGain, 1);
    Code_Function_Add("audio_set_master_gain", F_AudioSetMasterGain, 2);
    Code_Function_Add("audio_get_master_gain", F_AudioGetMasterGain, 1);
    Code_Function_Add("audio_get_listener_mask", F_AudioGetListenerMask, 0);
    Code_Function_Add("audio_set_listener_mask", F_AudioSetListenerMask, 1);
    Code_Function_Add("audio_sound_get_listener_mask", F_AudioSoundGetListenerMask, 1);
    Code_Function_Add("audio_sound_set_listener_mask", F_AudioSoundSetListenerMask, 2);
    Code_Function_Add("audio_get_listener_count", F_AudioGetListenerCount, 0);
    Code_Function_Add("audio_get_listener_info", F_AudioGetListenerInfo, 0);
    Code_Function_Add("audio_group_load", F_AudioGroupLoad, 1);
    Code_Function_Add("audio_group_unload", F_AudioGroupUnload, 1);
    Code_Function_Add("audio_group_is_loaded", F_AudioGroupIsLoaded, 1);
    Code_Function_Add("audio_group_load_progress", F_AudioGroupLoadProgress, 1);
    Code_Function_Add("audio_group_name", F_AudioGroupName, 1);
    Code_Function_Add("audio_group_stop_all", F_AudioGroupStopAll, 1);
    Code_Function_Add("audio_group_set_gain", F_AudioGroupSetGain, 3);
    Code_Function_Add("audio_create_buffer_sound", F_AudioCreateBufferSound, 6);
    Code_Function_Add("audio_free_buffer_sound", F_AudioFreeBufferSound, 1);
    Code_Function_Add("audio_create_play_queue", F_AudioCreatePlayQueue, 3);
    Code_Function_Add("audio_queue_sound", F_AudioQueueSound, 4);
    Code_Function_Add("audio_free_play_queue", F_AudioFreePlayQueue, 0);
    Code_Function_Add("audio_start_recording", F_AudioStartRecording, 1);
    Code_Function_Add("audio_stop_recording", F_AudioStopRecording, 1);
    Code_Function_Add("audio_get_recorder_count", F_AudioGetRecorderCount, 0);
    Code_Function_Add("audio_get_recorder_info", F_AudioGetRecorderInfo, 1);
    Code_Function_Add("audio_create_stream", F_AudioCreateStream, 1);
    Code_Function_Add("audio_destroy_stream", F_AudioDestroyStream, 1);
    Code_Function_Add("audio_create_sync_group", F_AudioCreateSyncGroup, 1);
    Code_Function_Add("audio_play_in_sync_group", F_AudioPlayInSyncGroup, 4);
    Code_Function_Add("audio_start_sync_group", F_AudioStartSyncGroup, 1);
    Code_Function_Add("audio_stop_sync_group", F_AudioStopSyncGroup, 1);
    Code_Function_Add("audio_pause_sync_group", F_AudioPauseSyncGroup, 1);
    Code_Function_Add("audio_resume_sync_group", F_AudioResumeSyncGroup, 1);
    Code_Function_Add("audio_destroy_sync_group", F_AudioDestroySyncGroup, 1);
    Code_Function_Add("audio_sync_group_get_track_pos", F_AudioSyncGroupGetTrackPos, 1);
    Code_Function_Add("audio_sync_group_is_playing", F_AudioSyncGroupIsPlaying, 1);
    Code_Function_Add("audio_sync_group_debug", F_AudioSyncGroupDebug, 1);
    Code_Function_Add("audio_debug", F_AudioDebug, 1);
    Code_Function_Add("audio_play_music", F_AudioPlayMusic, 2);
    Code_Function_Add("audio_stop_music", F_AudioStopMusic, 0);
    Code_Function_Add("audio_pause_music", F_AudioPauseMusic, 0);
    Code_Function_Add("audio_resume_music", F_AudioResumeMusic, 0);
    Code_Function_Add("audio_music_gain", F_AudioMusicGain, 2);
    Code_Function_Add("audio_music_is_playing", F_AudioMusicIsPlaying, 0);

    Code_Function_Add("sound_play", F_SoundPlay, 1);
    Code_Function_Add("sound_loop", F_SoundLoop, 1);
    Code_Function_Add("sound_stop", F_SoundStop, 1);
    Code_Function_Add("sound_stop_all", F_SoundStopAll, 0);
    Code_Function_Add("sound_isplaying", F_SoundIsPlaying, 1);
    Code_Function_Add("sound_volume", F_SoundVolume, 2);
    Code_Function_Add("sound_fade", F_SoundFade, 3);
    Code_Function_Add("sound_pan", F_SoundNothing, 2);
    Code_Function_Add("sound_background_tempo", F_SoundNothing, 1);
    Code_Function_Add("sound_global_volume", F_SoundGlobalVolume, 1);
    Code_Function_Add("sound_set_search_directory", F_SoundNothing, 1);
    Code_Function_Add("sound_effect_set", F_SoundNothing, 2);
    Code_Function_Add("sound_effect_chorus", F_SoundNothing, 8);
    Code_Function_Add("sound_effect_compressor", F_SoundNothing, 7);
    Code_Function_Add("sound_effect_echo", F_SoundNothing, 6);
    Code_Function_Add("sound_effect_flanger", F_SoundNothing, 8);
    Code_Function_Add("sound_effect_gargle", F_SoundNothing, 3);
    Code_Function_Add("sound_effect_equalizer", F_SoundNothing, 4);
    Code_Function_Add("sound_effect_reverb", F_SoundNothing, 5);
    Code_Function_Add("sound_3d_set_sound_position", F_SoundNothing, 4);
    Code_Function_Add("sound_3d_set_sound_velocity", F_SoundNothing, 4);
    Code_Function_Add("sound_3d_set_sound_distance", F_SoundNothing, 3);
    Code_Function_Add("sound_3d_set_sound_cone", F_SoundNothing, 7);
    Builtins_RegisterCDAudio();
    Code_Function_Add("MCI_command", F_MCICommand, 1);
}
