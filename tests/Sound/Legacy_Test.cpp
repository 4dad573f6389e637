// The legacy sound layer: its sound table, round-robin sources, volume fades, the null music player,
// and the runner's sound steps that bring the mixer up and down for either system.
#include "tests/Sound/Audio_Fixture.h"

#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Sound/Sound_Legacy.h"
#include "tests/support/Test_FileAreas.h"

namespace {

class Legacy : public AudioTest {
protected:
    static double ThirtyFps() { return 30.0; }

    void SetUp() override
    {
        AudioTest::SetUp();
        g_Audio.newAudio = 0;
        // The hardware layer over the test's mixer: no device is opened.
        g_SoundHardware = new (MEM_ALLOC(sizeof(SoundHardware))) SoundHardware();
        Sound_SetFrameRateQuery(ThirtyFps);
        m_wave = WaveImage(std::vector<int16_t>(4800, 1000), 48000);
        DataFileSound click = SoundEntry("click", 0, 0);
        click.group = 1;   // the legacy layer reads this word as its preload flag
        DataFileSound music = SoundEntry("theme", 1, -1, 0, "theme.mid");
        std::vector<DataFileSound> entries = {click, music, SoundEntry("click", 0, 5)};
        const DataFileAudio audio[] = {{m_wave.data(), m_wave.data(), uint32_t(m_wave.size())}};
        Sound_Init(entries.data(), uint32_t(entries.size()));
        Wave_Init(audio, 1);
        Sound_PrepareAll();
    }

    void TearDown() override
    {
        Sound_Quit();
        Sound_FreeAll();
        Sound_SetFrameRateQuery(nullptr);
        AudioTest::TearDown();
    }

    std::vector<uint8_t> m_wave;
    TestFileAreas areas;
};

TEST_F(Legacy, TableAndPreload)
{
    EXPECT_EQ(Sound_Count(), 3);
    EXPECT_EQ(Sound_FindByName("click"), 0);
    EXPECT_EQ(Sound_GetName(7), std::string("<undefined>"));
    EXPECT_EQ(Sound_Get(0)->hardwareId, 0);        // preloaded
    EXPECT_EQ(Sound_Get(2)->wavData, nullptr);     // AUDO index beyond the list
    EXPECT_EQ(Sound_Get(2)->GetSoundId(), -1);
    EXPECT_EQ(Sound_Delete(0), 1);
    EXPECT_EQ(Sound_Delete(0), 0);
    EXPECT_EQ(Sound_FindByName("click"), 2);
}

TEST_F(Legacy, FivePlaysGoRoundFourSources)
{
    const int32_t slot = Sound_Get(0)->GetSoundId();
    HardwareSound* h = Sound_GetSlot(slot)->sound;
    ASSERT_NE(h, nullptr);
    Sound_Play("click.wav", slot, false);
    Mix(100);
    EXPECT_EQ(Record(h->sources[0])->offset, 100u);
    for (int i = 0; i < 4; i++)
        Sound_Play("click.wav", slot, false);
    EXPECT_EQ(h->nextSource, 1);
    EXPECT_EQ(Record(h->sources[0])->offset, 0u);   // the fifth play cut the first
    for (ALuint source : h->sources)
        EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_TRUE(Sound_IsPlaying("click.wav", slot));
    Sound_Stop("click.wav", slot);
    EXPECT_FALSE(Sound_IsPlaying("click.wav", slot));
}

TEST_F(Legacy, VolumeFadesStepOncePerFrame)
{
    const int32_t slot = Sound_Get(0)->GetSoundId();
    HardwareSound* h = Sound_GetSlot(slot)->sound;
    Sound_SetVolume(slot, 1000, 0.0f);   // 33 ms frames at 30 a second: 30 steps
    EXPECT_EQ(h->fadeCount, 30);
    Sound_Play("click.wav", slot, true);
    for (int i = 0; i < 15; i++)
        g_SoundHardware->Tick();
    EXPECT_NEAR(h->volume, 0.5f, 1e-5f);
    EXPECT_NEAR(Record(h->sources[0])->gain, 0.5f, 1e-5f);
    for (int i = 0; i < 20; i++)
        g_SoundHardware->Tick();
    EXPECT_EQ(h->volume, 0.0f);
    EXPECT_EQ(h->fadeCount, 0);
}

TEST_F(Legacy, MusicGoesToTheNullPlayerAsMp3)
{
    TestFileAreas::Write(areas.bundle + "games/theme.mp3", "music");
    Sound_Play("theme.mid", 1, true);
    EXPECT_STREQ(Sound_MusicName(), "theme.mp3");
    EXPECT_TRUE(Sound_IsPlaying("theme.mid", 1));
    EXPECT_EQ(g_MusicPlayer.loops, -1);
    EXPECT_EQ(std::string(g_MusicPlayer.url), areas.bundle + "games/theme.mp3");
    g_MusicPlayer.time = 12.0;
    Sound_Play("theme.mid", 1, false);    // again: from the start, with the new loop setting
    EXPECT_EQ(g_MusicPlayer.time, 0.0);
    EXPECT_EQ(g_MusicPlayer.loops, 0);

    s_Log.clear();
    Sound_Play("theme.midi", 1, false);
    EXPECT_STREQ(Sound_MusicName(), "theme.mmp3");
    EXPECT_EQ(s_Log, "The file could not be opened.\n");
    EXPECT_FALSE(Sound_IsPlaying("theme.midi", 1));

    Sound_Play("theme.mid", 1, false);
    Audio_LegacyPauseAll();   // without the layer's handle nothing is reached
    EXPECT_TRUE(Sound_IsPlaying("theme.mid", 1));
    g_Audio.legacy = g_SoundHardware;
    Audio_LegacyPauseAll();   // the old system: interruptions reach the music
    EXPECT_FALSE(Sound_IsPlaying("theme.mid", 1));
    Audio_LegacyResumeAll();
    EXPECT_TRUE(Sound_IsPlaying("theme.mid", 1));
    Sound_Stop("theme.mid", 1);
    EXPECT_FALSE(Sound_IsPlaying("theme.mid", 1));
    EXPECT_EQ(Sound_CurrentMusicFile(), nullptr);
}

// The runner's steps with the sound engine chosen: the mixer still comes up through the legacy layer.
TEST(LegacySteps, PrepareTickAndQuitRunTheSoundEngine)
{
    g_Audio.newAudio = 1;
    Sound_Prepare();
    EXPECT_NE(alcGetCurrentContext(), nullptr);
    EXPECT_EQ(g_Audio.channelCount, 128);
    EXPECT_EQ(g_Audio.legacy, g_SoundHardware);
    Sound_Play("x.wav", 0, false);            // the old system's wrappers find nothing to play
    SoundTick();
    EXPECT_NE(g_AudioTickTime.load(), 0);
    Sound_Quit();
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    EXPECT_EQ(g_Audio.channelCount, 0);
    Audio_Free();
}

} // namespace
