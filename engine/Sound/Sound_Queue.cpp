// Play queues (blocks of PCM queued on one voice, each reported once played) and the engine side of
// sync groups.
#include "engine/Sound/Sound_Queue.h"

#include "engine/Code/Code_Error.h"
#include "engine/Sound/Sound_BufferSound.h"
#include "engine/Sound/Sound_Group.h"
#include "engine/Sound/Sound_Ogg.h"
#include "engine/Support/Support_Console.h"

using namespace VIZedeVU;

namespace {

CAudioSound* GetQueue(int32_t id)
{
    return Audio_IsQueueId(id) ? g_Audio.queues.At(id - AUDIO_QUEUE_BASE) : nullptr;
}

// The queue's own voice; none once that voice went on to play another sound.
CAudioVoice* QueueVoice(CAudioSound* queue, int32_t id)
{
    return queue->queueVoice && queue->queueVoice->soundId == id ? queue->queueVoice : nullptr;
}

// Frees the buffer sound that holds a block; the binary buffer it came from, or -1 when none did.
int32_t FreeBlock(ALuint name)
{
    for (int32_t slot = 0; slot < g_Audio.bufferSounds.count; slot++) {
        CAudioSound* s = g_Audio.bufferSounds.items[slot];
        if (s && s->mixerBuffer > 0 && static_cast<ALuint>(s->mixerBuffer) == name) {
            const int32_t buffer = s->bufferIndex;
            Audio_FreeBufferSound(AUDIO_BUFFER_SOUND_BASE + slot);
            return buffer;
        }
    }
    return -1;
}

void PostPlayback(int32_t id, int32_t buffer, int32_t shutdown)
{
    const AudioEventValue values[] = {{"queue_id", double(id), nullptr},
                                      {"buffer_id", double(buffer), nullptr},
                                      {"queue_shutdown", double(shutdown), nullptr}};
    Audio_PostEvent(74, values, 3);
}

} // namespace

// ---- Play queues ----

int32_t Audio_CreatePlayQueue(int32_t dataType, int32_t sampleRate, int32_t channels)
{
    if (!Audio_InUse())
        return -1;
    if (channels > 2) {
        Error_Show("audio_create_play_queue: channels should be audio_mono, audio_stereo, or audio_3d", false);
        return -1;
    }
    if (dataType != 1 && dataType != 4) {
        Error_Show("audio_create_play_queue: unsupported format (use buffer_u8,buffer_s16)", false);
        return -1;
    }
    CAudioSound* queue = Audio_NewSound();
    queue->mixerBuffer = -1;
    queue->channels = 1;
    queue->length = 0.0f;
    queue->sampleRate = sampleRate <= 1000 ? 1000 : sampleRate > 48000 ? 48000 : sampleRate;
    queue->queueDataType = dataType;
    queue->queueChannels = channels;
    queue->singleVoice = 1;
    const int32_t slot = g_Audio.queues.FreeSlot(1);
    g_Audio.queues.items[slot] = queue;
    DebugOutput("create queue %d\n", AUDIO_QUEUE_BASE + slot);
    return AUDIO_QUEUE_BASE + slot;
}

int32_t Audio_QueueSound(int32_t queueId, int32_t buffer, int32_t offset, int32_t length)
{
    if (!Audio_InUse())
        return -1;
    CAudioSound* queue = GetQueue(queueId);
    if (!queue) {
        DebugOutput("audio_queue_buffer_sound : Invalid queue id: %d\n", queueId);
        return -1;
    }
    const int32_t block = Audio_CreateBufferSound(buffer, queue->queueDataType, queue->sampleRate, offset, length,
                                                  queue->queueChannels);
    CAudioSound* blockSound = Audio_GetSound(block);
    if (!blockSound) {
        DebugOutput("audio_queue_buffer_sound : Invalid buffer sound id: %d\n", block);
        return -1;
    }
    CAudioVoice* voice = QueueVoice(queue, queueId);
    if (!voice) {
        voice = Audio_AllocVoice(queueId, 10.0f);
        if (!voice) {
            // Every voice is busy at a higher priority: there is nothing to queue on.
            Audio_FreeBufferSound(block);
            return -1;
        }
        Audio_SetUpVoice(voice, queueId, false, 10.0f);
        Audio_PlaceAtListener(voice, queue);
        alSourcei(Audio_VoiceSource(voice), AL_DISTANCE_MODEL, 0);
        queue->queueVoice = voice;
    }
    const ALuint source = Audio_VoiceSource(voice);
    if (blockSound->mixerBuffer != 0) {
        const ALuint name = static_cast<ALuint>(blockSound->mixerBuffer);
        alSourceQueueBuffers(source, 1, &name);
        Audio_CheckErrorText("audio_queue_buffer_sound : OpenAL Error queueing buffer\n");
        alSourcei(source, AL_LOOPING, 0);
    }
    Audio_CheckErrorText("audio_queue_buffer_sound : OpenAL Error playing queued sound\n");
    return voice->id;
}

void Audio_QueueProcessed(CAudioVoice* voice, int32_t id, int32_t shutdown)
{
    const ALuint source = Audio_VoiceSource(voice);
    if (!source)
        return;
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed; i++) {
        ALuint name = 0;
        alSourceUnqueueBuffers(source, 1, &name);
        const int32_t buffer = FreeBlock(name);
        if (Audio_IsQueueId(id))
            PostPlayback(id, buffer, shutdown);
    }
}

bool Audio_FreePlayQueue(int32_t queueId)
{
    CAudioSound* queue = GetQueue(queueId);
    if (!queue)
        return false;
    if (CAudioVoice* voice = QueueVoice(queue, queueId)) {
        const ALuint source = Audio_VoiceSource(voice);
        alSourcePlay(source);
        alSourceStop(source);
        Audio_QueueProcessed(voice, queueId, 1);
        Audio_StopVoice(voice, true);
    }
    Audio_FreeSound(queue);
    g_Audio.queues.items[queueId - AUDIO_QUEUE_BASE] = nullptr;
    return true;
}

// ---- Sync groups ----

int32_t Audio_CreateSyncGroup(bool looping)
{
    if (!Audio_InUse())
        return -1;
    const int32_t group = g_OggAudio.CreateSyncGroup(looping);
    Audio_CheckError("Audio_CreateSyncGroup");
    return group;
}

int32_t Audio_PlayInSyncGroup(int32_t group, int32_t soundId)
{
    if (!Audio_InUse())
        return -1;
    CAudioSound* sound = Audio_SoundToPlay(soundId);
    if (!sound)
        return -1;
    if (!sound->IsStreamPlayed()) {
        DebugOutput("Error: cannot play uncompressed sounds in a sync group\n");
        return -1;
    }
    if (!Audio_GroupReady(soundId, sound))
        return -1;
    if (sound->streamed)
        Audio_ResolveStreamPath(sound);
    return g_OggAudio.PlaySound(-1, sound, false, 1, group, 0.0f);
}

void Audio_StartSyncGroup(int32_t group)
{
    if (Audio_InUse())
        g_OggAudio.PlaySyncGroup(group);
}

void Audio_StopSyncGroup(int32_t group)
{
    if (Audio_InUse())
        g_OggAudio.StopSyncGroup(group);
}

void Audio_PauseSyncGroup(int32_t group)
{
    if (Audio_InUse())
        g_OggAudio.PauseSyncGroup(group);
}

void Audio_ResumeSyncGroup(int32_t group)
{
    if (Audio_InUse())
        g_OggAudio.ResumeSyncGroup(group);
}

void Audio_DestroySyncGroup(int32_t group)
{
    if (Audio_InUse())
        g_OggAudio.DestroySyncGroup(group);
}

double Audio_SyncGroupGetTrackPos(int32_t group)
{
    return Audio_InUse() ? g_OggAudio.SyncGroupPosition(group) : -1.0;
}

bool Audio_SyncGroupIsPlaying(int32_t group)
{
    return Audio_InUse() && g_OggAudio.SyncGroupIsPlaying(group);
}
