// The sound engine's voice pool, plays, stops, the tick, channel counts and interruptions.
#include "tests/Sound/Audio_Fixture.h"

#include <cmath>

namespace {

class AudioVoices : public AudioTest {
protected:
    // Two sounds of one second of a constant value at 48000 Hz, and an empty slot between them.
    void SetUp() override
    {
        AudioTest::SetUp();
        LoadSounds({SoundEntry("snd_a", 101, 0), DataFileSound{}, SoundEntry("snd_b", 101, 1, 0, nullptr, 0.5f)},
                   {WaveImage(std::vector<int16_t>(48000, 8192), 48000), WaveImage(std::vector<int16_t>(48000, 8192), 48000)});
    }
};

TEST_F(AudioVoices, PoolOf128VoicesStealsOnlyStrictlyLowerPriorities)
{
    std::vector<int32_t> ids;
    for (int i = 0; i < 128; i++)
        ids.push_back(Audio_PlaySoundSimple(0, 0, 1.0f));
    EXPECT_EQ(ids.front(), 400001);
    EXPECT_EQ(ids.back(), 400128);
    EXPECT_EQ(Audio_PlaySoundSimple(0, 0, 1.0f), -1);   // equal priority: nothing is stolen
    for (int32_t id : ids)
        ASSERT_TRUE(Audio_IsPlaying(id));

    // A soft-stopped voice goes first, whatever the new priority.
    Audio_StopSound(ids[49]);
    const int32_t low = Audio_PlaySoundSimple(2, 0, 0.0f);
    EXPECT_EQ(Voice(low)->sourceIndex, 49);

    // Higher priority: the first voice of the lowest priority (voice 49 now has priority 0).
    const int32_t high = Audio_PlaySoundSimple(0, 0, 2.0f);
    EXPECT_EQ(Voice(high)->sourceIndex, 49);
    EXPECT_FALSE(Audio_IsPlaying(low));
    const int32_t next = Audio_PlaySoundSimple(0, 0, 2.0f);
    EXPECT_EQ(Voice(next)->sourceIndex, 0);
    EXPECT_FALSE(Audio_IsPlaying(ids[0]));
}

TEST_F(AudioVoices, SoftStopSilencesAtOnceAndEndsOnTheSecondTick)
{
    const int32_t id = Audio_PlaySoundSimple(0, 1, 1.0f);
    Tick();
    Audio_StopSound(id);
    EXPECT_EQ(SourceOfVoice(id)->gain, 0.0f);
    EXPECT_FALSE(Audio_IsPlaying(id));   // stopping voices do not count as playing
    Tick();
    EXPECT_TRUE(Voice(id)->active);
    EXPECT_EQ(SourceInt(g_Audio.sources[Voice(id)->sourceIndex], AL_SOURCE_STATE), AL_PLAYING);
    Tick();
    EXPECT_FALSE(Voice(id)->active);
    EXPECT_EQ(SourceInt(g_Audio.sources[Voice(id)->sourceIndex], AL_SOURCE_STATE), AL_STOPPED);

    // The end of the game stops hard, in the same frame.
    const int32_t other = Audio_PlaySoundSimple(0, 1, 1.0f);
    Audio_StopAll(true);
    EXPECT_FALSE(Voice(other)->active);
}

TEST_F(AudioVoices, PlayAnswersForMissingSoundsAndIdGaps)
{
    struct Case {
        int32_t id;
        int32_t answer;
    } cases[] = {{1, 0}, {3, 0}, {4, 0}, {99999, 0}, {100000, 0}, {-5, 0}};
    for (const Case& c : cases) {
        s_Log.clear();
        EXPECT_EQ(Audio_PlaySoundSimple(c.id, 0, 1.0f), c.answer) << c.id;
        EXPECT_TRUE(Logged("Error: no sound exists for soundid " + std::to_string(c.id) + "\n")) << c.id;
    }
    EXPECT_EQ(Audio_GetName(2), std::string("snd_b"));
    EXPECT_EQ(Audio_GetName(1), std::string("<undefined>"));
}

TEST_F(AudioVoices, ConstantSoundStraightAheadMixesAtCos45TimesGains)
{
    // Voice gain 1 x sound gain 0.5 on the source, centred: each channel gets 0.25 x 0.70710677.
    const int32_t id = Audio_PlaySoundSimple(2, 0, 1.0f);
    ASSERT_GT(id, 0);
    Tick();
    std::vector<float> out = Mix(256);
    const float expected = 0.25f * 0.5f * 0.70710677f;
    for (int i = 0; i < 256 * 2; i++)
        ASSERT_NEAR(out[i], expected, 1e-6f) << i;
}

TEST_F(AudioVoices, FadesMoveAlongTheClockAndEndAtTheTarget)
{
    const int32_t id = Audio_PlaySoundSimple(0, 1, 1.0f);
    Tick(1000);
    Audio_SoundGain(0, 0.5f, 1000);
    EXPECT_EQ(Audio_GetSoundGain(0), 1.0f);   // the old gain until the next tick
    Tick(500000);
    EXPECT_FLOAT_EQ(Audio_GetSoundGain(0), 0.75f);
    EXPECT_FLOAT_EQ(SourceOfVoice(id)->gain, 0.75f);   // voice 1 x sound 0.75
    Tick(500001);
    EXPECT_EQ(Audio_GetSoundGain(0), 0.5f);
    EXPECT_EQ(g_Audio.sounds[0]->fadeEndTime, 0);

    // A voice fade, and a gain of 0 ms to the current value cancelling it there.
    Audio_SoundGain(id, 0.0f, 100);
    Tick(50000);
    EXPECT_FLOAT_EQ(Audio_GetSoundGain(id), 0.5f);
    Audio_SoundGain(id, 0.5f, 0);
    Tick(100000);
    EXPECT_FLOAT_EQ(Audio_GetSoundGain(id), 0.5f);
    EXPECT_FLOAT_EQ(SourceOfVoice(id)->gain, 0.25f);
}

TEST_F(AudioVoices, GainAndPitchAreClamped)
{
    const int32_t id = Audio_PlaySoundSimple(0, 1, 1.0f);
    Audio_SoundGain(0, -1.0f, 0);
    EXPECT_EQ(Audio_GetSoundGain(0), 0.0f);
    Audio_SoundGain(0, NAN, 0);
    EXPECT_EQ(Audio_GetSoundGain(0), 0.0f);
    Audio_SoundPitch(id, 0.0f);
    EXPECT_FLOAT_EQ(Audio_GetSoundPitch(id), 0.0039f);
    EXPECT_FLOAT_EQ(SourceOfVoice(id)->pitch, 0.0039f);
    Audio_SoundPitch(0, 1000.0f);
    EXPECT_EQ(Audio_GetSoundPitch(0), 256.0f);
    EXPECT_EQ(SourceOfVoice(id)->pitch, 256.0f);
    // A voice's own pitch stays with its slot for later plays.
    const int32_t slot = Voice(id)->sourceIndex;
    Audio_StopAll(true);
    const int32_t later = Audio_PlaySoundSimple(2, 0, 1.0f);
    ASSERT_GT(later, 0) << s_Log;
    EXPECT_EQ(Voice(later)->sourceIndex, slot);
    EXPECT_FLOAT_EQ(Audio_GetSoundPitch(later), 0.0039f);
}

TEST_F(AudioVoices, ExistenceStateTypeAndName)
{
    const int32_t playing = Audio_PlaySoundSimple(0, 1, 1.0f);
    const int32_t paused = Audio_PlaySoundSimple(2, 1, 1.0f);
    Audio_PauseSound(paused);
    const int32_t queue = Audio_CreatePlayQueue(4, 44100, 0);

    struct Case {
        int32_t id;
        bool exists, isPlaying, isPaused;
        int32_t type;
    } cases[] = {
        {0, true, true, false, 0},          {1, false, false, false, -1},   {2, true, true, true, 0},
        {playing, true, true, false, -1},   {paused, true, true, true, -1}, {queue, true, false, false, 0},
        {250000, false, false, false, -1},  {350000, false, false, false, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Audio_SoundExists(c.id), c.exists) << c.id;
        EXPECT_EQ(Audio_IsPlaying(c.id), c.isPlaying) << c.id;
        EXPECT_EQ(Audio_IsPaused(c.id), c.isPaused) << c.id;
        EXPECT_EQ(Audio_GetType(c.id), c.type) << c.id;
    }
    EXPECT_EQ(Audio_GetName(paused), std::string("snd_b"));

    // A finished voice no longer exists.
    const int32_t once = Audio_PlaySoundSimple(0, 0, 1.0f);
    Mix(48000);
    Mix(16);
    EXPECT_FALSE(Audio_SoundExists(once));
}

TEST_F(AudioVoices, TrackPositionOnlyWithinTheLengthAndEveryLaterPlayStartsThere)
{
    s_Log.clear();
    EXPECT_FLOAT_EQ(Audio_SoundLength(0), 1.0f);
    Audio_SetTrackPos(0, 3.0f);
    EXPECT_EQ(Audio_GetTrackPos(0), 0.0f);
    Audio_SetTrackPos(0, 0.5f);
    EXPECT_EQ(Audio_GetTrackPos(0), 0.5f);
    const int32_t id = Audio_PlaySoundSimple(0, 0, 1.0f);
    EXPECT_EQ(SourceOfVoice(id)->offset, 24000u);
    Mix(480);
    EXPECT_FLOAT_EQ(Audio_GetTrackPos(id), 0.51f);
    Audio_SetTrackPos(id, 0.25f);
    EXPECT_EQ(SourceOfVoice(id)->offset, 12000u);
    EXPECT_TRUE(s_Log.empty()) << s_Log;
}

TEST_F(AudioVoices, ChannelCountsAreWholeMultiplesOfFour)
{
    struct Case {
        int32_t asked, channels;
    } cases[] = {{3, 4}, {1, 4}, {5, 8}, {8, 8}, {-7, 4}, {128, 128}};
    for (const Case& c : cases) {
        Audio_SetChannelCount(c.asked);
        EXPECT_EQ(g_Audio.channelCount, c.channels) << c.asked;
        EXPECT_EQ(g_Audio.maxVoices, c.channels) << c.asked;
        EXPECT_EQ(g_OggAudio.channelCount, c.channels) << c.asked;
    }
    s_Log.clear();
    Audio_SetChannelCount(128);
    EXPECT_TRUE(s_Log.empty());

    // Voices on emitters and a queue's voice are forgotten with the pool.
    const int32_t emitter = Audio_EmitterCreate();
    ASSERT_GT(Audio_PlaySound(emitter, 0, 1, 1.0f), 0);
    Audio_SetChannelCount(4);
    EXPECT_EQ(g_Audio.voiceCount, 0);
    for (int32_t i = 0; i < Audio_GetEmitter(emitter)->voiceCount; i++)
        EXPECT_EQ(Audio_GetEmitter(emitter)->voices[i], nullptr);
    EXPECT_GT(Audio_PlaySoundSimple(0, 0, 1.0f), 0);
}

TEST_F(AudioVoices, InterruptionResumesOnlyWhatItPaused)
{
    const int32_t running = Audio_PlaySoundSimple(0, 1, 1.0f);
    const int32_t paused = Audio_PlaySoundSimple(2, 1, 1.0f);
    Audio_PauseSound(paused);
    Audio_InterruptionBegin();
    EXPECT_TRUE(g_Audio.suspended);
    EXPECT_TRUE(Audio_IsPaused(running));
    const MixerSource before = *SourceOfVoice(running);
    Tick(1000);   // suspended: nothing moves
    EXPECT_EQ(SourceOfVoice(running)->gain, before.gain);
    Audio_InterruptionEnd();
    EXPECT_FALSE(g_Audio.suspended);
    EXPECT_FALSE(Audio_IsPaused(running));
    EXPECT_TRUE(Audio_IsPaused(paused));

    // The game's own pause and resume of everything still reach every voice.
    Audio_PauseAll();
    EXPECT_TRUE(Audio_IsPaused(running));
    Audio_ResumeAll();
    EXPECT_FALSE(Audio_IsPaused(running));
    EXPECT_FALSE(Audio_IsPaused(paused));
}

TEST_F(AudioVoices, NothingHappensWithAudioOffOrTheOldSystem)
{
    g_Audio.audioOff = 1;
    EXPECT_EQ(Audio_PlaySoundSimple(0, 0, 1.0f), -1);
    EXPECT_FALSE(Audio_SoundExists(0));
    g_Audio.audioOff = 0;
    g_Audio.newAudio = 0;
    EXPECT_EQ(Audio_PlaySoundSimple(0, 0, 1.0f), -1);
    EXPECT_EQ(Audio_GetName(0), std::string("<undefined>"));
    EXPECT_EQ(Audio_GetSoundPitch(0), 1.0f);
    EXPECT_EQ(Audio_SoundLength(0), -1.0f);
    g_Audio.newAudio = 1;
    EXPECT_EQ(g_Audio.voiceCount, 0);
}

} // namespace
