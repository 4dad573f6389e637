// Ogg streaming: stream threads run a pass at a time against the thread-less device; streamed output
// against a plain full decode, loops, seeks, commands, failures and the stream table.
#include "tests/Sound/Audio_Fixture.h"

#include "tests/support/Test_FileAreas.h"

#include <chrono>
#include <thread>

namespace {

class AudioStreams : public AudioTest {
protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        UseDevice(AL_FORMAT_STEREO_FLOAT32, 44100);
    }

    void WriteBundle(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        TestFileAreas::Write(areas.bundle + name, std::string(bytes.begin(), bytes.end()));
    }

    // Blocks of the device with a stream pass after each, as the threads would keep up.
    std::vector<float> Play(int blocks, int frames = 1024)
    {
        std::vector<float> out;
        for (int i = 0; i < blocks; i++) {
            for (int t = 0; t < g_OggAudio.threadCount; t++)
                if (g_OggAudio.threads[t].started)
                    g_OggAudio.threads[t].Pass();
            std::vector<float> block = Mix(frames);
            out.insert(out.end(), block.begin(), block.end());
        }
        return out;
    }

    SOggChannel& Channel(int32_t voiceId) { return *g_OggAudio.FindChannel(Voice(voiceId)->sourceIndex, -1); }

    const int16_t* BufferSamples(ALuint name) { return reinterpret_cast<const int16_t*>(BufferRecord(name)->data); }

    TestFileAreas areas;
};

TEST_F(AudioStreams, StreamedOutputEqualsAFullDecodeOfTheFile)
{
    const std::vector<uint8_t>& ogg = OggTone(1, 44100, 20000);
    const std::vector<int16_t> decoded = DecodeAll(ogg);
    ASSERT_EQ(decoded.size(), 20000u);
    WriteBundle("music.ogg", ogg);
    LoadSounds({SoundEntry("music", 100, -1, 0, "music.ogg"), SoundEntry("reference", 101, 0)},
               {WaveImage(decoded, 44100)});
    EXPECT_FLOAT_EQ(Audio_SoundLength(0), 20000.0f / 44100.0f);

    const int32_t streamed = Audio_PlaySoundSimple(0, 0, 1.0f);
    ASSERT_GT(streamed, 0);
    EXPECT_TRUE(Audio_IsPlaying(streamed));
    const std::vector<float> fromStream = Play(24);
    Tick();
    EXPECT_FALSE(Audio_IsPlaying(streamed));
    EXPECT_FALSE(Voice(streamed)->active);
    EXPECT_EQ(Channel(streamed).state, OGG_IDLE);

    const int32_t plain = Audio_PlaySoundSimple(1, 0, 1.0f);
    ASSERT_GT(plain, 0);
    const std::vector<float> fromMemory = Play(24);
    ASSERT_EQ(fromStream.size(), fromMemory.size());
    for (size_t i = 0; i < fromStream.size(); i++)
        ASSERT_EQ(fromStream[i], fromMemory[i]) << i;
    EXPECT_NE(fromStream[2 * 10000], 0.0f);
    EXPECT_TRUE(s_Log.find("error") == std::string::npos) << s_Log;
}

TEST_F(AudioStreams, ALoopingStreamShorterThanAFillWrapsInsideIt)
{
    const std::vector<uint8_t>& ogg = OggTone(1, 22050, 2205, 300.0);
    const std::vector<int16_t> decoded = DecodeAll(ogg);
    ASSERT_EQ(decoded.size(), 2205u);
    WriteBundle("loop.ogg", ogg);
    LoadSounds({SoundEntry("loop", 100, -1, 0, "loop.ogg")}, {});
    const int32_t id = Audio_PlaySoundSimple(0, 1, 1.0f);
    StreamPass(Voice(id)->sourceIndex);
    SOggChannel& c = Channel(id);
    EXPECT_EQ(c.state, OGG_LOOPING);
    for (ALuint buffer : c.buffers)
        EXPECT_EQ(BufferInt(buffer, AL_SIZE), OGG_HALF_BYTES);
    const int16_t* first = BufferSamples(c.buffers[0]);
    const int16_t* second = BufferSamples(c.buffers[1]);
    for (int i = 0; i < 8192; i++) {
        ASSERT_EQ(first[i], decoded[size_t(i) % 2205]) << i;
        ASSERT_EQ(second[i], decoded[size_t(8192 + i) % 2205]) << i;
    }
}

TEST_F(AudioStreams, StartsAndSeeksLandOnTheirSample)
{
    const std::vector<uint8_t>& ogg = OggTone(2, 44100, 44100);
    const std::vector<int16_t> decoded = DecodeAll(ogg);
    WriteBundle("song.ogg", ogg);
    LoadSounds({SoundEntry("song", 100, -1, 0, "song.ogg")}, {});

    // A play that starts inside the stream seeks before the first fill.
    Audio_SetTrackPos(0, 0.5f);
    const int32_t id = Audio_PlaySoundSimple(0, 0, 1.0f);
    StreamPass(Voice(id)->sourceIndex);
    SOggChannel& c = Channel(id);
    EXPECT_EQ(c.startPosition.load(), 500);
    EXPECT_EQ(std::memcmp(BufferSamples(c.buffers[0]), &decoded[2 * 22050], OGG_HALF_BYTES), 0);

    // A seek of a paused stream primes the buffers again there and leaves it paused.
    Play(2);
    Audio_PauseSound(id);
    EXPECT_TRUE(Audio_IsPaused(id));
    Audio_SetTrackPos(id, 0.25f);
    StreamPass(Voice(id)->sourceIndex);
    EXPECT_TRUE(Audio_IsPaused(id));
    EXPECT_EQ(c.finishedBuffers.load(), 0);
    EXPECT_EQ(SourceInt(g_Audio.sources[Voice(id)->sourceIndex], AL_BUFFERS_QUEUED), 2);
    EXPECT_EQ(std::memcmp(BufferSamples(c.buffers[0]), &decoded[2 * 11025], OGG_HALF_BYTES), 0);
    Audio_ResumeSound(id);
    Mix(1000);
    EXPECT_FLOAT_EQ(Audio_GetTrackPos(id), 0.25f + 1000.0f / 44100.0f);
    Play(4);   // past the first buffer: finished buffers count in
    EXPECT_FLOAT_EQ(Audio_GetTrackPos(id), 0.25f + 5096.0f / 44100.0f);
}

TEST_F(AudioStreams, CommandsOfOnePassTheLaterWins)
{
    const std::vector<uint8_t>& ogg = OggTone(1, 44100, 44100);
    WriteBundle("a.ogg", ogg);
    LoadSounds({SoundEntry("a", 100, -1, 0, "a.ogg")}, {});
    Audio_ResolveStreamPath(g_Audio.sounds[0]);

    // Source 5 of 4 threads: thread 1, channel 1.
    ASSERT_EQ(g_OggAudio.PlaySound(5, g_Audio.sounds[0], false, 1, -1, 0.0f), 1);
    COggThread& thread = g_OggAudio.threads[1];
    EXPECT_EQ(thread.channels[1].sourceIndex, 5);
    g_OggAudio.StopSound(5);
    g_OggAudio.PlaySound(5, g_Audio.sounds[0], true, 1, -1, 0.0f);
    thread.Pass();
    EXPECT_EQ(thread.channels[1].state, OGG_LOOPING);
    g_OggAudio.PlaySound(5, g_Audio.sounds[0], false, 1, -1, 0.0f);
    g_OggAudio.StopSound(5);
    thread.Pass();
    EXPECT_EQ(thread.channels[1].state, OGG_IDLE);
    EXPECT_EQ(thread.channels[1].busy, 0);
    EXPECT_EQ(SourceInt(g_Audio.sources[5], AL_SOURCE_STATE), AL_STOPPED);
}

TEST_F(AudioStreams, AStreamThatCannotOpenGivesItsVoiceBack)
{
    WriteBundle("noise.ogg", std::vector<uint8_t>(4096, 0x5A));
    LoadSounds({SoundEntry("noise", 100, -1, 0, "noise.ogg"), SoundEntry("gone", 100, -1, 0, "gone.ogg")}, {});
    const int32_t id = Audio_PlaySoundSimple(0, 0, 1.0f);
    ASSERT_GT(id, 0);
    StreamPass(Voice(id)->sourceIndex);
    Tick();
    EXPECT_FALSE(Voice(id)->active);
    EXPECT_TRUE(Logged("(0): ov_open error -132\n"));

    // Not in the bundle at all: the play fails at once.
    s_Log.clear();
    EXPECT_EQ(Audio_PlaySoundSimple(1, 0, 1.0f), -1);
    EXPECT_EQ(s_Log, "COggAudio::PlaySound- could not find audio file for sound gone.ogg\n");
}

TEST_F(AudioStreams, StreamTableCreateDestroyAndDeletion)
{
    const std::vector<uint8_t>& ogg = OggTone(1, 44100, 44100);
    WriteBundle("both.ogg", ogg);
    TestFileAreas::Write(areas.save + "both.ogg", std::string(ogg.begin(), ogg.end()));
    s_Log.clear();
    EXPECT_EQ(Audio_CreateStream("nothing.ogg"), -1);
    EXPECT_EQ(s_Log, "audio_create_stream : could not file file 'nothing.ogg'\n");
    s_Log.clear();
    const int32_t stream = Audio_CreateStream("both.ogg");
    EXPECT_EQ(stream, 300000);
    EXPECT_EQ(s_Log, "create stream 300000\n");
    EXPECT_EQ(std::string(g_Audio.streams.At(0)->streamPath), areas.save + "both.ogg");
    EXPECT_FLOAT_EQ(Audio_SoundLength(stream), 1.0f);

    s_Log.clear();
    EXPECT_EQ(Audio_DestroyStream(200000), -1);
    EXPECT_EQ(s_Log, "audio_destroy_stream : Invalid stream id: 200000\n");
    EXPECT_EQ(Audio_DestroyStream(300005), -1);

    const int32_t voice = Audio_PlaySoundSimple(stream, 1, 1.0f);
    Play(2);
    EXPECT_EQ(Audio_DestroyStream(stream), 1);
    EXPECT_FALSE(Audio_SoundExists(stream));
    s_Log.clear();
    EXPECT_EQ(Audio_PlaySoundSimple(stream, 0, 1.0f), 0);
    EXPECT_EQ(s_Log, "Error: no sound exists for soundid 300000\n");
    Tick();   // its channel still plays it: the record stays
    EXPECT_NE(g_Audio.streams.At(0), nullptr);
    Play(1);
    Tick();
    EXPECT_EQ(g_Audio.streams.At(0), nullptr);
    EXPECT_FALSE(Voice(voice)->active);
    EXPECT_EQ(Audio_CreateStream("both.ogg"), 300000);
}

TEST_F(AudioStreams, SuspendedThreadsDoNothingButStillQuit)
{
    const std::vector<uint8_t>& ogg = OggTone(1, 44100, 44100);
    WriteBundle("a.ogg", ogg);
    LoadSounds({SoundEntry("a", 100, -1, 0, "a.ogg")}, {});
    const int32_t id = Audio_PlaySoundSimple(0, 0, 1.0f);
    Audio_Suspend();
    EXPECT_TRUE(Logged("Ogg thread 0 suspended\n"));
    StreamPass(Voice(id)->sourceIndex);
    EXPECT_EQ(Channel(id).state, OGG_IDLE);
    EXPECT_TRUE(g_OggAudio.threads[0].suspended.load());
    g_OggAudio.Quit();   // must not wait for a resume
    EXPECT_EQ(g_OggAudio.threads, nullptr);
    Audio_Resume();
}

// The threads themselves: a stream plays out on its own thread while the device mixes, and the
// shut-down joins it.
TEST_F(AudioStreams, StreamThreadsRunOnTheirOwn)
{
    g_OggManualPasses = false;
    const std::vector<uint8_t>& ogg = OggTone(1, 44100, 4410);
    WriteBundle("short.ogg", ogg);
    LoadSounds({SoundEntry("short", 100, -1, 0, "short.ogg")}, {});
    const int32_t id = Audio_PlaySoundSimple(0, 0, 1.0f);
    ASSERT_GT(id, 0);
    EXPECT_TRUE(g_OggAudio.threads[0].ThreadRunning());
    // Mixes until the stream has played out and its channel let the voice go (no time limit is
    // asserted: the loop only waits for the thread).
    for (int i = 0; i < 100000 && Voice(id)->active; i++) {
        Mix(441);
        Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(Voice(id)->active);
    Audio_Suspend();
    Audio_Resume();
    g_OggAudio.Quit();
    EXPECT_EQ(g_OggAudio.threads, nullptr);
}

TEST_F(AudioStreams, MemoryStreamCallbacks)
{
    const uint8_t bytes[100] = {};
    OggMemory m{bytes, 100, 50};
    struct Case {
        ogg_int64_t offset;
        int whence, answer;
        uint32_t position;
    } cases[] = {
        {-10, SEEK_END, 0, 90}, {5, SEEK_CUR, 0, 95}, {10, SEEK_END, -1, 100}, {-1, SEEK_SET, -1, 100},
        {0, 7, -1, 100},        {20, SEEK_SET, 0, 20}, {200, SEEK_CUR, -1, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(g_OggMemoryCallbacks.seek_func(&m, c.offset, c.whence), c.answer) << c.offset << " " << c.whence;
        EXPECT_EQ(m.position, c.position) << c.offset << " " << c.whence;
    }
    uint8_t out[8];
    EXPECT_EQ(g_OggMemoryCallbacks.read_func(out, 1, 8, &m), 0u);
    m.position = 96;
    EXPECT_EQ(g_OggMemoryCallbacks.read_func(out, 4, 2, &m), 4u);
    EXPECT_EQ(g_OggMemoryCallbacks.tell_func(&m), 100);
}

} // namespace
