// Emitters, the listener, listener masks, the falloff model and the positional plays.
#include "tests/Sound/Audio_Fixture.h"

namespace {

class AudioEmitters : public AudioTest {
protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        LoadSounds({SoundEntry("tone", 101, 0)}, {WaveImage(std::vector<int16_t>(48000, 16384), 48000)});
    }
};

TEST_F(AudioEmitters, WithoutAFalloffModelDistanceChangesNothing)
{
    const int32_t e = Audio_EmitterCreate();
    Audio_EmitterPosition(e, 0.0f, 0.0f, -5000.0f);
    const int32_t id = Audio_PlaySound(e, 0, 1, 1.0f);
    ASSERT_GT(id, 0);
    EXPECT_EQ(SourceOfVoice(id)->distanceModel, uint32_t(AL_NONE));
    Tick();
    std::vector<float> out = Mix(64);
    // Straight ahead, 5000 units away: full gain, panned centre.
    EXPECT_NEAR(out[0], 0.5f * 0.70710677f, 1e-6f);
    EXPECT_NEAR(out[1], 0.5f * 0.70710677f, 1e-6f);

    // With a model, later plays take it and the distance counts.
    Audio_SetFalloffModel(2);
    EXPECT_EQ(context->distanceModel, AL_INVERSE_DISTANCE_CLAMPED);
    const int32_t far = Audio_PlaySoundAt(0, 1, 0.0f, 0.0f, -1000.0f, 100.0f, 100000.0f, 1.0f, 1.0f);
    EXPECT_EQ(SourceOfVoice(far)->distanceModel, uint32_t(AL_INVERSE_DISTANCE_CLAMPED));
    EXPECT_EQ(SourceOfVoice(far)->referenceDistance, 100.0f);
    EXPECT_EQ(SourceOfVoice(far)->relative, 0);

    s_Log.clear();
    Audio_SetFalloffModel(9);
    EXPECT_EQ(s_Log, "Attempting to set audio falloff to unknown model\n");
    EXPECT_EQ(context->distanceModel, AL_INVERSE_DISTANCE_CLAMPED);
    const int32_t unknown = Audio_PlaySoundAt(0, 0, 1.0f, 2.0f, 3.0f, 1.0f, 10.0f, 1.0f, 1.0f);
    EXPECT_TRUE(Logged("Audio falloff is an unknown model\n"));
    EXPECT_EQ(SourceOfVoice(unknown)->distanceModel, 0xFFFFFFFFu);
}

TEST_F(AudioEmitters, FreeSoftStopsAndCreateReusesTheSlotWithDefaults)
{
    const int32_t e = Audio_EmitterCreate();
    EXPECT_EQ(e, 0);
    EXPECT_EQ(g_AudioEmitters.count, 8);
    Audio_EmitterFalloff(e, 5.0f, 50.0f, 2.0f);
    Audio_EmitterGain(e, 0.5f);
    const int32_t id = Audio_PlaySound(e, 0, 1, 1.0f);
    EXPECT_EQ(SourceOfVoice(id)->referenceDistance, 5.0f);
    EXPECT_EQ(SourceOfVoice(id)->gain, 0.5f);
    Audio_EmitterFree(e);
    EXPECT_FALSE(Audio_EmitterExists(e));
    EXPECT_EQ(SourceOfVoice(id)->gain, 0.0f);
    Tick();
    EXPECT_TRUE(Voice(id)->active);
    Tick();
    EXPECT_FALSE(Voice(id)->active);

    EXPECT_EQ(Audio_EmitterCreate(), e);
    const CAudioEmitter* fresh = Audio_GetEmitter(e);
    EXPECT_EQ(fresh->falloffReference, 100.0f);
    EXPECT_EQ(fresh->falloffMaximum, 100000.0f);
    EXPECT_EQ(fresh->falloffFactor, 1.0f);
    EXPECT_EQ(fresh->gain, 1.0f);
    EXPECT_EQ(fresh->pitch, 1.0f);
    EXPECT_EQ(fresh->voiceCount, 0);
    EXPECT_EQ(Audio_CountEmitters(), 1);
}

TEST_F(AudioEmitters, GainPitchAndPositionReachTheVoices)
{
    Audio_SoundPitch(0, 0.5f);
    const int32_t e = Audio_EmitterCreate();
    const int32_t id = Audio_PlaySound(e, 0, 1, 1.0f);
    Audio_EmitterPitch(e, 2.0f);
    EXPECT_EQ(SourceOfVoice(id)->pitch, 1.0f);   // at once

    Audio_EmitterGain(e, -0.5f);
    EXPECT_EQ(Audio_GetEmitter(e)->gain, 1.0f);
    Audio_EmitterGain(e, 0.0f);
    EXPECT_EQ(SourceOfVoice(id)->gain, 1.0f);    // the next tick applies it
    Audio_EmitterPosition(e, 3.0f, 4.0f, 5.0f);
    Audio_EmitterVelocity(e, 1.0f, 0.0f, 0.0f);
    Tick();
    EXPECT_EQ(SourceOfVoice(id)->gain, 0.0f);
    EXPECT_EQ(SourceOfVoice(id)->position[2], 5.0f);
    EXPECT_EQ(SourceOfVoice(id)->velocity[0], 1.0f);

    // A voice that stopped playing leaves the emitter at the next tick.
    Audio_EmitterGain(e, 1.0f);
    Audio_EmitterVelocity(e, 0.0f, 0.0f, 0.0f);
    Tick();
    const int32_t once = Audio_PlaySound(e, 0, 0, 1.0f);
    Mix(48000);
    Mix(8);
    Tick();
    EXPECT_FALSE(Voice(once)->active);
    EXPECT_EQ(Voice(once)->emitter, nullptr);
    EXPECT_EQ(Voice(id)->emitter, Audio_GetEmitter(e));
}

TEST_F(AudioEmitters, PlaysOnMissingEmittersAndSoundsAnswerAsTheyShould)
{
    const int32_t e = Audio_EmitterCreate();
    Audio_EmitterFree(e);
    s_Log.clear();
    EXPECT_EQ(Audio_PlaySound(e, 0, 0, 1.0f), -1);
    EXPECT_EQ(s_Log, "Audio_PlaySound Attempting to play sound on inactive emitter 0\n");
    s_Log.clear();
    EXPECT_EQ(Audio_PlaySound(8, 0, 0, 1.0f), -1);
    EXPECT_EQ(Audio_PlaySound(-1, 0, 0, 1.0f), -1);
    EXPECT_TRUE(s_Log.empty());
    const int32_t live = Audio_EmitterCreate();
    EXPECT_EQ(Audio_PlaySound(live, 7, 0, 1.0f), 0);
    EXPECT_EQ(Audio_PlaySoundAt(7, 0, 0, 0, 0, 1, 1, 1, 1), 0);
    // Reads of missing emitters answer their neutral values.
    EXPECT_EQ(Audio_EmitterGetListenerMask(99), 1u);
    EXPECT_EQ(Audio_GetEmitter(99), nullptr);
}

TEST_F(AudioEmitters, ListenerAndMasks)
{
    Audio_ListenerPosition(1.0f, 2.0f, 3.0f);
    Audio_ListenerOrientation(0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(context->listenerPosition[0], 0.0f);   // pushed by the tick
    Tick();
    EXPECT_EQ(context->listenerPosition[2], 3.0f);
    EXPECT_EQ(context->listenerAt[2], -1.0f);
    Audio_SetMasterGain(-1.0f);
    EXPECT_EQ(Audio_GetMasterGain(), 0.0f);
    EXPECT_EQ(context->listenerGain, 0.0f);

    Audio_SetListenerMask(6);
    const int32_t plain = Audio_PlaySoundSimple(0, 1, 1.0f);
    EXPECT_EQ(Audio_SoundGetListenerMask(plain), 6u);
    EXPECT_EQ(SourceOfVoice(plain)->listenerMask, 6u);
    Audio_SoundSetListenerMask(plain, 3);
    EXPECT_EQ(SourceOfVoice(plain)->listenerMask, 3u);
    EXPECT_EQ(Audio_SoundGetListenerMask(0), 1u);

    const int32_t e = Audio_EmitterCreate();
    EXPECT_EQ(Audio_EmitterGetListenerMask(e), 6u);
    Audio_EmitterSetListenerMask(e, 8);
    const int32_t on = Audio_PlaySound(e, 0, 1, 1.0f);
    EXPECT_EQ(SourceOfVoice(on)->listenerMask, 8u);
}

} // namespace
