// Buffer sounds (PCM copied out of a binary buffer into a mixer buffer) and streams (Ogg files played
// through the stream threads).
#include "engine/Sound/Sound_BufferSound.h"

#include "engine/Buffer/Buffer_Table.h"
#include "engine/Code/Code_Error.h"
#include "engine/Platform/Platform_LoadSave.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Sound/Sound_Audio.h"
#include "engine/Sound/Sound_Memory.h"
#include "engine/Support/Support_Console.h"

using namespace VIZedeVU;

namespace {

// The buffer sound lets its binary buffer go; a newer buffer in the same slot is never touched.
void ReleaseBuffer(const CAudioSound* sound)
{
    if (Buffer_RemoveUse(sound->bufferHandle) == BUFFER_USE_BELOW_ZERO)
        DebugOutput("Decrementing buffer ref count to less than zero\n");
}

void StopVoicesOf(int32_t id)
{
    for (int32_t i = 0; i < g_Audio.voiceCount; i++)
        if (g_Audio.voices[i]->soundId == id)
            Audio_StopVoice(g_Audio.voices[i], true);
}

} // namespace

int32_t Audio_CreateBufferSound(int32_t buffer, int32_t dataType, int32_t sampleRate, int32_t offset, int32_t length,
                                int32_t channels)
{
    if (!Audio_InUse())
        return -1;
    if (dataType != 1 && dataType != 4) {
        Error_Show("audio_create_buffer_sound: unsupported format (use buffer_u8,buffer_s16)", false);
        return -1;
    }
    IBuffer* binary = Buffer_Get(buffer);
    if (!binary) {
        DebugOutput("audio_create_buffer_sound: Invalid buffer id: %d\n", buffer);
        return -1;
    }
    if (binary->usedSize <= 0) {
        DebugOutput("audio_create_buffer_sound: not queueing data, buffer %d is empty\n", buffer);
        return -1;
    }
    if (channels > 2) {
        Error_Show("audio_create_buffer_sound: channels should be audio_mono, audio_stereo, or audio_3d", false);
        return -1;
    }
    if (offset < 0)
        offset = 0;
    // Checked in 64 bits, and a negative length is no range at all.
    if (length < 0 || int64_t(offset) + length > binary->usedSize) {
        DebugOutput("audio_create_buffer_sound: not enough data in buffer to create sound with offset %d length %d",
                    offset, length);
        return -1;
    }
    if (sampleRate < 1000)
        sampleRate = 1000;
    if (sampleRate > 48000)
        sampleRate = 48000;
    const int32_t bytes = length != 0 ? length : binary->usedSize - offset;
    const bool stereo = channels == 1;
    const int32_t sampleBytes = dataType == 1 ? 1 : 2;
    const ALenum format = stereo ? (sampleBytes == 1 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16)
                                 : (sampleBytes == 1 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16);

    const int32_t slot = g_Audio.bufferSounds.FreeSlot(16);
    CAudioSound* sound = Audio_NewSound();
    g_Audio.bufferSounds.items[slot] = sound;
    ALuint name = 0;
    alGenBuffers(1, &name);
    if (Audio_CheckError("Audio_CreateBufferSound(1)")) {
        Audio_FreeSound(sound);
        g_Audio.bufferSounds.items[slot] = nullptr;
        return -1;
    }
    sound->mixerBuffer = static_cast<int32_t>(name);
    // A copy: the binary buffer can be written, resized or freed while the mixer plays the sound.
    alBufferData(name, format, binary->data + offset, bytes, sampleRate);
    if (Audio_CheckError("Audio_CreateBufferSound(2)")) {
        Audio_FreeSound(sound);
        g_Audio.bufferSounds.items[slot] = nullptr;
        DebugOutput("audio_create_buffer_sound: can't create buffer from this data - please check the parameters");
        return -1;
    }
    sound->channels = stereo ? 2 : 1;
    sound->sampleRate = sampleRate;
    sound->length = static_cast<float>(static_cast<double>(bytes) / (static_cast<double>(sampleRate) * sound->channels * sampleBytes));
    sound->bufferIndex = buffer;
    sound->bufferHandle = Buffer_GetHandle(buffer);
    Buffer_AddUse(sound->bufferHandle);
    return AUDIO_BUFFER_SOUND_BASE + slot;
}

int32_t Audio_FreeBufferSound(int32_t id)
{
    if (id < AUDIO_BUFFER_SOUND_BASE || id >= AUDIO_QUEUE_BASE)
        return 0;
    const int32_t slot = id - AUDIO_BUFFER_SOUND_BASE;
    CAudioSound* sound = g_Audio.bufferSounds.At(slot);
    if (!sound)
        return 0;
    StopVoicesOf(id);
    ReleaseBuffer(sound);
    Audio_FreeSound(sound);
    g_Audio.bufferSounds.items[slot] = nullptr;
    return 1;
}

void Audio_FreeBufferSounds()
{
    for (int32_t slot = 0; slot < g_Audio.bufferSounds.count; slot++) {
        CAudioSound* sound = g_Audio.bufferSounds.items[slot];
        if (!sound)
            continue;
        ReleaseBuffer(sound);
        Audio_FreeSound(sound);
        g_Audio.bufferSounds.items[slot] = nullptr;
    }
}

int32_t Audio_CreateStream(const char* fileName)
{
    if (!Audio_InUse())
        return -1;
    char path[2048];
    const bool found = fileName && ((LoadSave_SaveFileExists(fileName) && LoadSave_SavePath(path, sizeof path, fileName) == 0) ||
                                    (LoadSave_BundleFileExists(fileName) && LoadSave_BundlePath(path, sizeof path, fileName) == 0));
    if (!found) {
        DebugOutput("audio_create_stream : could not file file '%s'\n", fileName ? fileName : "");
        return -1;
    }
    const int32_t slot = g_Audio.streams.FreeSlot(1);
    CAudioSound* sound = Audio_NewSound();
    sound->streamed = 1;
    sound->compressed = 1;
    sound->mixerBuffer = 0;
    sound->length = 0.0f;
    sound->channels = 1;
    sound->fileName = Audio_CopyText(path);
    sound->streamPath = Audio_CopyText(path);
    g_Audio.streams.items[slot] = sound;
    DebugOutput("create stream %d\n", AUDIO_STREAM_BASE + slot);
    return AUDIO_STREAM_BASE + slot;
}

int32_t Audio_DestroyStream(int32_t id)
{
    if (!Audio_InUse())
        return -1;
    if (id < AUDIO_STREAM_BASE || id >= AUDIO_VOICE_BASE) {
        DebugOutput("audio_destroy_stream : Invalid stream id: %d\n", id);
        return -1;
    }
    CAudioSound* sound = g_Audio.streams.At(id - AUDIO_STREAM_BASE);
    if (!sound)
        return -1;
    StopVoicesOf(id);
    sound->freed = 1;
    return 1;
}
