// Gains, pitches, lengths, track positions and the existence and state queries of sounds and voices.
#include "engine/Sound/Sound_Audio.h"
#include "engine/Sound/Sound_Emitter.h"
#include "engine/Sound/Sound_Ogg.h"
#include "engine/Support/Support_Console.h"

#include <cmath>

using namespace VIZedeVU;

namespace {

// The voice a voice id names, or the id's sound: exactly one of them is set, or neither.
struct Target {
    CAudioVoice* voice = nullptr;
    CAudioSound* sound = nullptr;
};

Target Find(int32_t id)
{
    Target t;
    if (Audio_IsVoiceId(id))
        t.voice = Audio_FindVoice(id);
    else
        t.sound = Audio_GetSound(id);
    return t;
}

// A new gain for a sound record or a voice (both carry a gain and a fade): with milliseconds a fade to
// it starts; without, it is set at once, cancelling a fade, when it differs or a fade runs. True when
// it was set at once.
template <typename Record>
bool ChangeGain(Record* r, float gain, int32_t milliseconds, int64_t now)
{
    if (milliseconds != 0) {
        r->fadeStartGain = r->gain;
        r->fadeTargetGain = gain;
        r->fadeStartTime = now;
        r->fadeEndTime = now + int64_t(milliseconds) * 1000;
        return false;
    }
    if (gain == r->gain && r->fadeEndTime == 0)
        return false;
    r->gain = gain;
    r->fadeEndTime = 0;
    return true;
}

float SoundGainOf(const CAudioVoice* voice)
{
    const CAudioSound* s = Audio_GetSound(voice->soundId);
    return s && !g_Audio.audioOff ? s->gain : 1.0f;
}

double StreamVoicePosition(CAudioVoice* v, CAudioSound* s)
{
    if (s->sampleRate < 1)
        g_OggAudio.ReadStreamInfo(s);
    const ALuint source = Audio_VoiceSource(v);
    ALint offset = 0, processed = 0;
    alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
    Audio_CheckError("Audio_GetTrackPos");
    SOggChannel* c = g_OggAudio.FindChannel(v->sourceIndex, v->syncGroup);
    if (!c || s->sampleRate <= 0)
        return 0.0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    const int64_t perBuffer = s->channels ? OGG_HALF_BYTES / (2 * s->channels) : 0;
    const int64_t frames = offset + perBuffer * (static_cast<int64_t>(c->finishedBuffers.load()) + processed);
    double position = static_cast<double>(frames) / s->sampleRate + c->startPosition.load() / 1000.0;
    const double length = s->length;
    if (length > 0.0 && position > length)
        position = v->loop ? std::fmod(position, length) : length;
    return position;
}

double VoicePosition(CAudioVoice* v)
{
    CAudioSound* s = Audio_GetSound(v->soundId);
    if (!s)
        return 0.0;
    if (v->streamPlayed)
        return v->ended ? 0.0 : StreamVoicePosition(v, s);
    ALfloat seconds = 0.0f;
    alGetSourcef(Audio_VoiceSource(v), AL_SEC_OFFSET, &seconds);
    return seconds;
}

} // namespace

bool Audio_SoundExists(int32_t id)
{
    if (!Audio_InUse())
        return false;
    if (Audio_IsVoiceId(id))
        return Audio_VoiceIsPlaying(Audio_FindVoice(id));
    // Every table is looked in: data-file sounds, buffer sounds, queues and live streams.
    return Audio_GetSound(id) != nullptr;
}

bool Audio_IsPlaying(int32_t id)
{
    if (!Audio_InUse())
        return false;
    if (Audio_IsVoiceId(id))
        return Audio_VoiceIsPlaying(Audio_FindVoice(id));
    for (int32_t i = 0; i < g_Audio.voiceCount; i++) {
        CAudioVoice* v = g_Audio.voices[i];
        if (v->soundId == id && v->stopCountdown == 0 && Audio_VoiceIsPlaying(v))
            return true;
    }
    return false;
}

bool Audio_IsPaused(int32_t id)
{
    if (!Audio_InUse())
        return false;
    if (Audio_IsVoiceId(id)) {
        CAudioVoice* v = Audio_FindVoice(id);
        return v && Audio_VoiceSourceState(v) == AL_PAUSED;
    }
    for (int32_t i = 0; i < g_Audio.voiceCount; i++) {
        CAudioVoice* v = g_Audio.voices[i];
        if (v->active && v->soundId == id && Audio_VoiceSourceState(v) == AL_PAUSED)
            return true;
    }
    return false;
}

int32_t Audio_GetType(int32_t id)
{
    if (!Audio_InUse() || Audio_IsVoiceId(id))
        return -1;
    CAudioSound* s = Audio_GetSound(id);
    return s ? (s->streamed ? 1 : 0) : -1;
}

const char* Audio_GetName(int32_t id)
{
    if (!g_Audio.newAudio)
        return "<undefined>";
    if (Audio_IsVoiceId(id)) {
        CAudioVoice* v = Audio_FindVoice(id);
        if (!v)
            return "<undefined>";
        id = v->soundId;
    }
    if (id >= 0 && id < g_Audio.soundCount && g_Audio.names[id])
        return g_Audio.names[id];
    return "<undefined>";
}

void Audio_SoundGain(int32_t id, float gain, int32_t milliseconds)
{
    if (!Audio_InUse())
        return;
    if (!(gain >= 0.0f))
        gain = 0.0f;
    const int64_t now = Audio_Now();
    Target t = Find(id);
    if (t.voice) {
        ChangeGain(t.voice, gain, milliseconds, now);
        Audio_UpdateVoiceGain(t.voice);
    } else if (t.sound && ChangeGain(t.sound, gain, milliseconds, now)) {
        Audio_UpdateSoundGain(id);
    }
}

float Audio_GetSoundGain(int32_t id)
{
    if (!Audio_InUse())
        return 0.0f;
    Target t = Find(id);
    return t.voice ? t.voice->gain : t.sound ? t.sound->gain : 0.0f;
}

void Audio_UpdateVoiceGain(CAudioVoice* voice)
{
    if (!voice || !voice->active || voice->stopCountdown != 0)
        return;
    const ALuint source = Audio_VoiceSource(voice);
    if (!source)
        return;
    const float emitterGain = voice->emitter ? voice->emitter->gain : 1.0f;
    alSourcef(source, AL_GAIN, voice->gain * SoundGainOf(voice) * emitterGain);
}

void Audio_UpdateSoundGain(int32_t soundId)
{
    for (int32_t i = 0; i < g_Audio.voiceCount; i++)
        if (g_Audio.voices[i]->soundId == soundId)
            Audio_UpdateVoiceGain(g_Audio.voices[i]);
}

void Audio_SoundPitch(int32_t id, float pitch)
{
    if (!Audio_InUse())
        return;
    if (!(pitch >= 0.0039f))
        pitch = 0.0039f;
    if (pitch > 256.0f)
        pitch = 256.0f;
    Target t = Find(id);
    if (t.voice) {
        t.voice->pitch = pitch;
        if (ALuint source = Audio_VoiceSource(t.voice))
            alSourcef(source, AL_PITCH, pitch);
    } else if (t.sound) {
        t.sound->pitch = pitch;
        for (int32_t i = 0; i < g_Audio.voiceCount; i++) {
            CAudioVoice* v = g_Audio.voices[i];
            if (v->active && v->stopCountdown == 0 && v->soundId == id)
                alSourcef(Audio_VoiceSource(v), AL_PITCH, pitch * (v->emitter ? v->emitter->pitch : 1.0f));
        }
    }
}

float Audio_GetSoundPitch(int32_t id)
{
    if (!Audio_InUse())
        return 1.0f;
    Target t = Find(id);
    return t.voice ? t.voice->pitch : t.sound ? t.sound->pitch : 1.0f;
}

float Audio_SoundLength(int32_t id)
{
    if (!Audio_InUse())
        return -1.0f;
    if (Audio_IsVoiceId(id)) {
        CAudioVoice* v = Audio_FindVoice(id);
        if (!v)
            return -1.0f;
        id = v->soundId;
    }
    CAudioSound* s = Audio_GetSound(id);
    if (!s)
        return -1.0f;
    if (s->length > 0.0f)
        return s->length;
    if (s->IsStreamPlayed()) {
        g_OggAudio.ReadStreamInfo(s);
        return s->length;
    }
    if (s->mixerBuffer <= 0)
        return -1.0f;
    const ALuint buffer = static_cast<ALuint>(s->mixerBuffer);
    ALint size = 0, bits = 0, channels = 0, frequency = 0;
    alGetBufferi(buffer, AL_SIZE, &size);
    alGetBufferi(buffer, AL_BITS, &bits);
    alGetBufferi(buffer, AL_CHANNELS, &channels);
    alGetBufferi(buffer, AL_FREQUENCY, &frequency);
    if (alGetError() != AL_NO_ERROR)
        return -1.0f;
    const int32_t bytes = bits / 8;
    const int32_t frames = channels == 0 || bytes == 0 ? 0 : size / channels / bytes;
    s->length = static_cast<float>(frames) / static_cast<float>(frequency);
    return s->length;
}

void Audio_SetTrackPos(int32_t id, float seconds)
{
    if (!Audio_InUse())
        return;
    if (!(seconds >= 0.0f))
        seconds = 0.0f;
    if (Audio_IsVoiceId(id)) {
        CAudioVoice* v = Audio_FindVoice(id);
        if (!v)
            return;
        if (v->streamPlayed) {
            g_OggAudio.SetTrackPosition(v->sourceIndex, seconds);
        } else if (Audio_VoiceIsPlaying(v)) {
            alSourcef(Audio_VoiceSource(v), AL_SEC_OFFSET, seconds);
            Audio_CheckError("Set track position failed");
        }
        return;
    }
    if (Audio_IsQueueId(id)) {
        DebugOutput("Error: audio_sound_set_track_position not supported on sound queues.\n");
        return;
    }
    CAudioSound* s = Audio_GetSound(id);
    if (s && seconds < Audio_SoundLength(id))
        s->trackStart = seconds;
}

float Audio_GetTrackPos(int32_t id)
{
    if (!Audio_InUse())
        return 0.0f;
    if (Audio_IsVoiceId(id)) {
        CAudioVoice* v = Audio_FindVoice(id);
        return v ? static_cast<float>(VoicePosition(v)) : 0.0f;
    }
    if (Audio_IsQueueId(id)) {
        for (int32_t i = 0; i < g_Audio.voiceCount; i++) {
            CAudioVoice* v = g_Audio.voices[i];
            if (v->stopCountdown == 0 && v->soundId == id)
                return static_cast<float>(VoicePosition(v));
        }
        return 0.0f;
    }
    CAudioSound* s = Audio_GetSound(id);
    return s ? s->trackStart : 0.0f;
}
