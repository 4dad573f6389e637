// Buffer sounds, play queues and recording, over the table of buffers and the asynchronous event queue.
#include "tests/Sound/Audio_Fixture.h"

#include "engine/Sound/Sound_Recording.h"

namespace {

class AudioBuffers : public AudioTest {
protected:
    // A binary buffer of the table whose bytes are all in use.
    static int32_t Bytes(int32_t size)
    {
        const int32_t index = Buffer_Create(size, buffer_fixed, 1);
        Buffer_Get(index)->usedSize = size;
        return index;
    }

    // A binary buffer holding 16-bit samples.
    static int32_t Samples(const std::vector<int16_t>& samples)
    {
        const int32_t index = Bytes(int32_t(samples.size() * 2));
        std::memcpy(Buffer_Get(index)->data, samples.data(), samples.size() * 2);
        return index;
    }

    static IBuffer& Binary(int32_t index) { return *Buffer_Get(index); }

    ALint SoundBufferInt(int32_t soundId, ALenum parameter)
    {
        return BufferInt(ALuint(Audio_GetSound(soundId)->mixerBuffer), parameter);
    }
};

TEST_F(AudioBuffers, BufferSoundsTakeTheirRangeRateAndLength)
{
    const int32_t b44100 = Bytes(44100);
    const int32_t b1000 = Bytes(1000);
    struct Case {
        int32_t buffer, type, rate, offset, length, channels;
        int32_t size, frequency;
        float seconds;
    } cases[] = {
        {b44100, 4, 44100, 0, 0, 0, 44100, 44100, 0.5f},   // 16-bit mono
        {b44100, 4, 44100, 0, 0, 1, 44100, 44100, 0.25f},  // 16-bit stereo: four bytes a frame
        {b44100, 1, 44100, 0, 0, 2, 44100, 44100, 1.0f},   // 8-bit, 3-D counts as mono
        {b1000, 1, 8000, -10, 0, 0, 1000, 8000, 0.125f},
        {b1000, 1, 8000, 100, 0, 0, 900, 8000, 0.1125f},
        {b1000, 1, 0, 0, 500, 0, 500, 1000, 0.5f},
        {b1000, 1, 96000, 0, 960, 0, 960, 48000, 0.02f},
    };
    for (const Case& c : cases) {
        const int32_t id = Audio_CreateBufferSound(c.buffer, c.type, c.rate, c.offset, c.length, c.channels);
        ASSERT_GE(id, 100000);
        EXPECT_EQ(SoundBufferInt(id, AL_SIZE), c.size);
        EXPECT_EQ(SoundBufferInt(id, AL_FREQUENCY), c.frequency);
        EXPECT_FLOAT_EQ(Audio_SoundLength(id), c.seconds);
        EXPECT_TRUE(Audio_SoundExists(id));
    }
    EXPECT_EQ(Binary(b1000).useCount, 4);
}

TEST_F(AudioBuffers, BufferSoundRefusals)
{
    const int32_t full = Bytes(1000);
    const int32_t empty = Bytes(0);
    struct Case {
        int32_t buffer, type, offset, length, channels;
        const char* text;
    } cases[] = {
        {full, 2, 0, 0, 0, "ERROR!!! :: audio_create_buffer_sound: unsupported format (use buffer_u8,buffer_s16)\n"},
        {7, 1, 0, 0, 0, "audio_create_buffer_sound: Invalid buffer id: 7\n"},
        {empty, 1, 0, 0, 0, "audio_create_buffer_sound: not queueing data, buffer 1 is empty\n"},
        {full, 1, 0, 0, 3, "ERROR!!! :: audio_create_buffer_sound: channels should be audio_mono, audio_stereo, or audio_3d\n"},
        {full, 1, 900, 200, 0, "audio_create_buffer_sound: not enough data in buffer to create sound with offset 900 length 200"},
        {full, 1, 0, -5, 0, "audio_create_buffer_sound: not enough data in buffer to create sound with offset 0 length -5"},
        {full, 4, 1, 0, 0, "audio_create_buffer_sound: can't create buffer from this data - please check the parameters"},
    };
    for (const Case& c : cases) {
        s_Log.clear();
        EXPECT_EQ(Audio_CreateBufferSound(c.buffer, c.type, 44100, c.offset, c.length, c.channels), -1) << c.text;
        EXPECT_TRUE(Logged(c.text)) << s_Log;
    }
    EXPECT_EQ(Binary(full).useCount, 0);
    EXPECT_EQ(g_Audio.bufferSounds.At(0), nullptr);
}

TEST_F(AudioBuffers, BufferSoundsHoldTheirBufferAndPlayACopy)
{
    UseDevice(AL_FORMAT_STEREO_FLOAT32, 8000);
    const int32_t buffer = Samples(std::vector<int16_t>(8000, 16384));
    const int32_t id = Audio_CreateBufferSound(buffer, 4, 8000, 0, 0, 0);
    EXPECT_EQ(Binary(buffer).useCount, 1);
    std::memset(Binary(buffer).data, 0, 16000);   // the sound plays what it copied
    const int32_t voice = Audio_PlaySoundSimple(id, 0, 1.0f);
    Tick();
    EXPECT_NEAR(Mix(16)[0], 0.5f * 0.70710677f, 1e-6f);

    EXPECT_EQ(Audio_FreeBufferSound(id), 1);
    EXPECT_FALSE(Voice(voice)->active);
    EXPECT_EQ(Binary(buffer).useCount, 0);
    EXPECT_EQ(Audio_FreeBufferSound(id), 0);
    EXPECT_EQ(Audio_FreeBufferSound(5), 0);

    const int32_t again = Audio_CreateBufferSound(buffer, 4, 8000, 0, 0, 0);
    Binary(buffer).useCount = 0;
    s_Log.clear();
    EXPECT_EQ(Audio_FreeBufferSound(again), 1);
    EXPECT_EQ(s_Log, "Decrementing buffer ref count to less than zero\n");
    EXPECT_EQ(Binary(buffer).useCount, -1);

    // A buffer released while a sound holds it goes once the sound lets it go; a newer buffer in
    // the slot is never touched by the old sound.
    Binary(buffer).useCount = 0;
    const int32_t held = Audio_CreateBufferSound(buffer, 4, 8000, 0, 0, 0);
    Buffer_Release(buffer);
    EXPECT_EQ(Buffer_Get(buffer), nullptr);
    EXPECT_EQ(Audio_FreeBufferSound(held), 1);
    const int32_t newer = Bytes(10);
    EXPECT_EQ(newer, buffer);
    EXPECT_EQ(Binary(newer).useCount, 0);
}

TEST_F(AudioBuffers, PlayQueueRefusalsAndRates)
{
    s_Log.clear();
    EXPECT_EQ(Audio_CreatePlayQueue(2, 44100, 3), -1);
    EXPECT_EQ(s_Log, "ERROR!!! :: audio_create_play_queue: channels should be audio_mono, audio_stereo, or audio_3d\n");
    s_Log.clear();
    EXPECT_EQ(Audio_CreatePlayQueue(2, 44100, 0), -1);
    EXPECT_EQ(s_Log, "ERROR!!! :: audio_create_play_queue: unsupported format (use buffer_u8,buffer_s16)\n");
    s_Log.clear();
    const int32_t low = Audio_CreatePlayQueue(1, 500, 0);
    EXPECT_EQ(low, 200000);
    EXPECT_EQ(s_Log, "create queue 200000\n");
    EXPECT_EQ(g_Audio.queues.At(0)->sampleRate, 1000);
    EXPECT_EQ(g_Audio.queues.At(Audio_CreatePlayQueue(4, 96000, 1) - 200000)->sampleRate, 48000);

    s_Log.clear();
    EXPECT_EQ(Audio_QueueSound(low, Bytes(0), 0, 0), -1);
    EXPECT_EQ(s_Log, "audio_create_buffer_sound: not queueing data, buffer 0 is empty\n"
                     "audio_queue_buffer_sound : Invalid buffer sound id: -1\n");
    s_Log.clear();
    EXPECT_EQ(Audio_QueueSound(200005, Bytes(4), 0, 0), -1);
    EXPECT_EQ(s_Log, "audio_queue_buffer_sound : Invalid queue id: 200005\n");
    Audio_SetTrackPos(low, 1.0f);
    EXPECT_TRUE(Logged("Error: audio_sound_set_track_position not supported on sound queues.\n"));
}

TEST_F(AudioBuffers, QueuedBlocksPlayWithoutGapsAndEachIsReportedOnce)
{
    UseDevice(AL_FORMAT_STEREO_FLOAT32, 8000);
    const int32_t queue = Audio_CreatePlayQueue(4, 8000, 0);
    std::vector<int16_t> ramp(3 * 500);
    for (size_t i = 0; i < ramp.size(); i++)
        ramp[i] = int16_t(i * 16);
    int32_t voice = -1;
    for (int block = 0; block < 3; block++) {
        const int32_t buffer = Samples(std::vector<int16_t>(ramp.begin() + block * 500, ramp.begin() + (block + 1) * 500));
        const int32_t id = Audio_QueueSound(queue, buffer, 0, 0);
        EXPECT_TRUE(voice == -1 || id == voice);
        voice = id;
    }
    EXPECT_EQ(SourceInt(g_Audio.sources[Voice(voice)->sourceIndex], AL_SOURCE_STATE), AL_INITIAL);
    const int32_t played = Audio_PlaySoundSimple(queue, 1, 1.0f);
    ASSERT_GT(played, 0);
    EXPECT_EQ(Audio_PlaySoundSimple(queue, 0, 1.0f), -1);
    Tick();

    std::vector<float> out;
    std::vector<int> eventsAfter;
    for (int step = 0; step < 8; step++) {
        std::vector<float> block = Mix(200);
        out.insert(out.end(), block.begin(), block.end());
        Tick();
        eventsAfter.push_back(int(Events().size()));
    }
    // Blocks end after 500, 1000 and 1500 frames: each is reported by the tick after the block that
    // reached its end.
    EXPECT_EQ(eventsAfter, (std::vector<int>{0, 0, 1, 1, 2, 2, 2, 3}));
    for (size_t i = 0; i < s_Events.size(); i++) {
        EXPECT_EQ(s_Events[i].event, 74);
        EXPECT_EQ(s_Events[i].reals["queue_id"], double(queue));
        EXPECT_EQ(s_Events[i].reals["buffer_id"], double(i));
        EXPECT_EQ(s_Events[i].reals["queue_shutdown"], 0.0);
    }
    // Every frame but the very last, which the mixer never plays.
    for (size_t i = 0; i + 1 < ramp.size(); i++)
        ASSERT_NEAR(out[2 * i], float(ramp[i]) / 32768.0f * 0.70710677f, 1e-6f) << i;
    for (int32_t b = 0; b < 3; b++)
        EXPECT_EQ(Binary(b).useCount, 0);
    EXPECT_EQ(g_Audio.bufferSounds.At(0), nullptr);
}

TEST_F(AudioBuffers, FreeingAQueueReportsItsBlocksAsShutDown)
{
    const int32_t queue = Audio_CreatePlayQueue(1, 8000, 0);
    Audio_QueueSound(queue, Bytes(100), 0, 0);
    Audio_QueueSound(queue, Bytes(100), 0, 0);
    EXPECT_TRUE(Audio_FreePlayQueue(queue));
    ASSERT_EQ(Events().size(), 2u);
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(s_Events[size_t(i)].reals["queue_id"], double(queue));
        EXPECT_EQ(s_Events[size_t(i)].reals["buffer_id"], double(i));
        EXPECT_EQ(s_Events[size_t(i)].reals["queue_shutdown"], 1.0);
    }
    EXPECT_FALSE(Audio_FreePlayQueue(queue));
    EXPECT_EQ(Audio_CreatePlayQueue(1, 8000, 0), queue);
}

TEST_F(AudioBuffers, AQueueWhoseVoiceWentToAnotherSoundGetsAVoiceOfItsOwn)
{
    LoadSounds({SoundEntry("other", 101, 0)}, {WaveImage(std::vector<int16_t>(100, 5), 8000)});
    Audio_SetChannelCount(4);
    const int32_t queue = Audio_CreatePlayQueue(1, 8000, 0);
    Audio_QueueSound(queue, Bytes(10), 0, 0);
    Audio_PlaySoundSimple(queue, 0, 1.0f);
    Mix(64);
    Tick();
    ASSERT_EQ(Events().size(), 1u);
    const int32_t queueSlot = g_Audio.queues.At(0)->queueVoice->sourceIndex;
    // The drained queue voice is idle and goes to the next play.
    const int32_t other = Audio_PlaySoundSimple(0, 1, 1.0f);
    ASSERT_EQ(Voice(other)->sourceIndex, queueSlot);
    const int32_t next = Audio_QueueSound(queue, Bytes(10), 0, 0);
    EXPECT_NE(Voice(next)->sourceIndex, queueSlot);
    EXPECT_EQ(SourceInt(g_Audio.sources[queueSlot], AL_BUFFERS_QUEUED), 0);
    EXPECT_TRUE(Audio_IsPlaying(other));
}

TEST_F(AudioBuffers, RecordersDeliverBlocksOfCapturedSamples)
{
    EXPECT_EQ(Audio_GetRecorderCount(), 1);
    EXPECT_STREQ(Audio_GetRecorderName(0), "default");
    s_Log.clear();
    EXPECT_EQ(Audio_StartRecording(2), -1);
    EXPECT_EQ(Audio_StartRecording(1), -1);
    EXPECT_EQ(s_Log, "audio_start_recording: device 2 out of range\naudio_start_recording: device 1 not available\n");
    const int32_t channel = Audio_StartRecording(0);
    ASSERT_EQ(channel, 0);
    s_Log.clear();
    EXPECT_EQ(Audio_StartRecording(0), -1);
    EXPECT_EQ(s_Log, "audio_start_recording: device 0 already recording\n");

    // The microphone's samples, at the rate asked for.
    ALCdevice_host_capture* device = static_cast<ALCdevice_host_capture*>(alcCaptureOpenDevice("default", 16000, AL_FORMAT_MONO16, 32000));
    ASSERT_TRUE(device->SetUpBuffers(16000, 16000, 32000));
    device->SetRecording(true);
    std::vector<int16_t> captured(1600, 77);
    device->Receive(captured.data(), int(captured.size() * 2));
    Tick();
    EXPECT_TRUE(Events().empty());   // 0.1 s is not yet more than a tenth of a second
    device->Receive(captured.data(), 2);
    Tick();
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(s_Events[0].event, 73);
    EXPECT_EQ(s_Events[0].reals["channel_index"], 0.0);
    EXPECT_EQ(s_Events[0].reals["data_len"], 3202.0);
    EXPECT_EQ(s_Events[0].bufferUsed, 3202);
    EXPECT_EQ(s_Events[0].bufferFirstByte, 77);
    EXPECT_EQ(Buffer_Get(int32_t(s_Events[0].reals["buffer_id"])), nullptr);   // released after the event

    EXPECT_EQ(Audio_StopRecording(channel), 0);
    s_Log.clear();
    EXPECT_EQ(Audio_StopRecording(channel), -1);
    EXPECT_EQ(s_Log, "audio_stop_recording : recorder 0 is not currently recording\n");
    EXPECT_EQ(Audio_StartRecording(0), 0);
    Audio_QuitRecorders();
    Mixer_FreeCaptureDevice();
}

} // namespace
