// The mix loop, sample for sample: spatialisation, resampling, loops, queues, ramps and output.
#include "tests/Sound/Sound_Fixture.h"

#include <cmath>

namespace {

using MixLoop = MixerTest;

const float kHalfRoot2 = static_cast<float>(1.0 / std::sqrt(2.0));

// Spatial gains of a source at a place relative to the default listener.
struct Placed {
    float x, y, z;
    float reference;
    float left, right;
};

TEST_F(MixLoop, PanningByPlace)
{
    const Placed cases[] = {
        {0, 0, -1, 1, kHalfRoot2, kHalfRoot2},               // straight ahead: cos 45 on both sides
        {0, 0, -5, 1, kHalfRoot2 * 0.2f, kHalfRoot2 * 0.2f}, // and five times further: 1/5
        {1, 0, 0, 1, 0.0f, 1.0f},                            // to the right
        {-1, 0, 0, 1, 1.0f, 0.0f},                           // to the left
        {0, 0, 0, 1, kHalfRoot2, kHalfRoot2},                // on the listener: all ambient
        {0.5f, 0, 0, 1, 0.5f * kHalfRoot2, 0.5f + 0.5f * kHalfRoot2},   // inside the reference distance
        {0, 0, 1, 1, kHalfRoot2, kHalfRoot2},                // behind
    };
    for (const Placed& c : cases) {
        MixerSource source;
        source.position[0] = c.x;
        source.position[1] = c.y;
        source.position[2] = c.z;
        source.referenceDistance = c.reference;
        float gains[kMaxChannels + 1];
        Mixer_CalcSourceParams(&source, context, &device, gains, 1.0f);
        EXPECT_NEAR(gains[0], c.left, 1e-6) << c.x << "," << c.z;
        EXPECT_NEAR(gains[1], c.right, 1e-6) << c.x << "," << c.z;
        EXPECT_EQ(gains[2], 0.0f);
        EXPECT_EQ(gains[kMaxChannels], 1.0f);   // still: no doppler shift
    }
}

TEST_F(MixLoop, ConstantMonoStraightAheadGivesCos45TimesGain)
{
    ALuint s = 0;
    alGenSources(1, &s);
    alSourcei(s, AL_BUFFER, static_cast<ALint>(Mono16(std::vector<int16_t>(100, 16384))));
    alSource3f(s, AL_POSITION, 0, 0, -1);
    alSourcef(s, AL_GAIN, 0.8f);
    alSourcePlay(s);
    std::vector<float> out = Mix(32);
    for (float v : out)
        EXPECT_NEAR(v, 0.5f * 0.8f * kHalfRoot2, 1e-6);
    alSource3f(s, AL_POSITION, 1, 0, 0);
    out = Mix(32);
    // Ramped over the block from the old gains to the new, ending with the right channel alone.
    EXPECT_NEAR(out[62], 0.5f * 0.8f * kHalfRoot2 / 32, 1e-6);
    EXPECT_NEAR(out[63], 0.5f * 0.8f * (kHalfRoot2 + (1 - kHalfRoot2) * 31 / 32), 1e-6);
}

// Overall gain of a source at a distance under a distance model.
struct Distance {
    ALenum model;
    float reference, maximum, rolloff, distance;
    float gain;
};

TEST_F(MixLoop, DistanceModelsAtTheirEdges)
{
    const float big = 3.4028235e38f;
    const Distance cases[] = {
        {AL_INVERSE_DISTANCE_CLAMPED, 100, 100000, 1, 300, 100.0f / 300.0f},
        {AL_INVERSE_DISTANCE_CLAMPED, 100, 100000, 1, 50, 1.0f},      // clamped up to the reference
        {AL_INVERSE_DISTANCE_CLAMPED, 10, 5, 1, 300, 1.0f},           // reference beyond the maximum
        {AL_INVERSE_DISTANCE, 1, big, 1, 4, 0.25f},
        {AL_LINEAR_DISTANCE, 1, 10, 2, 10, 0.0f},                     // -1, clamped by the minimum gain
        {AL_LINEAR_DISTANCE_CLAMPED, 1, 10, 1, 5.5f, 0.5f},
        {AL_LINEAR_DISTANCE_CLAMPED, 1, 10, 1, 50, 0.0f},
        {AL_LINEAR_DISTANCE, 5, 5, 1, 50, 1.0f},
        {AL_EXPONENT_DISTANCE, 1, big, 2, 2, 0.25f},
        {AL_EXPONENT_DISTANCE_CLAMPED, 1, big, 2, 0.5f, 1.0f},
        {AL_NONE, 1, big, 1, 1000, 1.0f},
        {0x1234, 1, big, 1, 1000, 1.0f},
    };
    for (const Distance& c : cases) {
        MixerSource source;
        source.distanceModel = static_cast<uint32_t>(c.model);
        source.referenceDistance = c.reference;
        source.maxDistance = c.maximum;
        source.rolloffFactor = c.rolloff;
        source.position[2] = -c.distance;
        float gains[kMaxChannels + 1];
        EXPECT_FLOAT_EQ(Mixer_CalcSourceParams(&source, context, &device, gains, 1.0f), c.gain)
            << std::hex << c.model << std::dec << " at " << c.distance;
    }
}

TEST_F(MixLoop, ConeAndDoppler)
{
    MixerSource source;
    float gains[kMaxChannels + 1];
    source.position[2] = -1;
    source.coneInnerAngle = 60;
    source.coneOuterAngle = 120;
    source.coneOuterGain = 0.25f;
    source.direction[0] = 1;   // side on to the listener: 90 degrees, half way through the cone edge
    EXPECT_NEAR(Mixer_CalcSourceParams(&source, context, &device, gains, 1.0f), 0.625f, 1e-5);
    source.direction[0] = 0;
    source.direction[2] = -1;   // away from the listener
    EXPECT_NEAR(Mixer_CalcSourceParams(&source, context, &device, gains, 1.0f), 0.25f, 1e-6);

    MixerSource moving;
    moving.position[2] = -10;
    moving.velocity[2] = 34.33f;   // towards the listener at a tenth of the speed of sound
    Mixer_CalcSourceParams(&moving, context, &device, gains, 1.0f);
    EXPECT_FLOAT_EQ(gains[kMaxChannels], 343.3f / (343.3f - 34.33f));
    moving.dopplerFactor = 0;
    Mixer_CalcSourceParams(&moving, context, &device, gains, 1.0f);
    EXPECT_EQ(gains[kMaxChannels], 1.0f);
    moving.dopplerFactor = 1;
    moving.flat = 1;
    Mixer_CalcSourceParams(&moving, context, &device, gains, 1.0f);
    EXPECT_EQ(gains[kMaxChannels], 1.0f);
    EXPECT_FLOAT_EQ(gains[0], 0.1f);   // a flat source still fades with distance
    EXPECT_FLOAT_EQ(gains[1], 0.1f);
}

// What the 16-bit mono resampler must give between two samples.
float Interpolated(int s0, int s1, uint32_t fraction)
{
    const float a = static_cast<float>(s0), b = static_cast<float>(s1);
    const float f = static_cast<float>(fraction) * (1.0f / 16384.0f);
    return (a - f * a + f * b) * (1.0f / 32768.0f);
}

TEST_F(MixLoop, Resamples44100To48000Exactly)
{
    std::vector<int16_t> ramp(400);
    for (size_t i = 0; i < ramp.size(); i++)
        ramp[i] = static_cast<int16_t>(i * 80 - 16000);
    ALuint s = FlatSource(Mono16(ramp, 44100));
    alSourcePlay(s);
    const int frames = 256;
    std::vector<float> out = Mix(frames);
    const uint32_t step = 15052;   // trunc(44100 / 48000 * 16384)
    for (int i = 0; i < frames; i++) {
        const uint32_t at = i * step;
        const uint32_t frame = at >> 14;
        const float expected = Interpolated(ramp[frame], ramp[frame + 1], at & 0x3FFF);
        ASSERT_EQ(out[i * 2], expected) << i;
        ASSERT_EQ(out[i * 2 + 1], expected) << i;
    }
    EXPECT_EQ(SourceInt(s, AL_SAMPLE_OFFSET), static_cast<ALint>((frames * step) >> 14));
    EXPECT_EQ(Record(s)->fraction, (frames * step) & 0x3FFF);
}

TEST_F(MixLoop, LoopsWithoutAGap)
{
    const std::vector<int16_t> samples = {1000, 2000, 3000, 4000};
    ALuint s = FlatSource(Mono16(samples));
    alSourcei(s, AL_LOOPING, 1);
    alSourcePlay(s);
    std::vector<float> out = Mix(10);
    for (int i = 0; i < 10; i++)
        EXPECT_EQ(out[i * 2], samples[i % 4] / 32768.0f) << i;
    EXPECT_EQ(SourceInt(s, AL_SAMPLE_OFFSET), 2);

    // At half speed the last frame is interpolated towards the loop start.
    alSourceStop(s);
    alSourcef(s, AL_PITCH, 0.5f);
    alSourcePlay(s);
    out = Mix(10);
    EXPECT_EQ(out[6 * 2], Interpolated(4000, 4000, 0));
    EXPECT_EQ(out[7 * 2], Interpolated(4000, 1000, 8192));
    EXPECT_EQ(out[8 * 2], Interpolated(1000, 2000, 0));
    EXPECT_EQ(out[9 * 2], Interpolated(1000, 2000, 8192));
    EXPECT_EQ(SourceInt(s, AL_SAMPLE_OFFSET), 1);
    EXPECT_EQ(SourceInt(s, AL_SOURCE_STATE), AL_PLAYING);
}

TEST_F(MixLoop, QueuedBuffersFollowEachOtherWithoutAGap)
{
    const std::vector<int16_t> a = {100, 200, 300, 400}, b = {500, 600, 700, 800};
    ALuint buffers[2] = {Mono16(a), Mono16(b)};
    ALuint s = FlatSource(0);
    alSourceQueueBuffers(s, 2, buffers);
    alSourcePlay(s);
    std::vector<float> out = Mix(10);
    const float expected[10] = {100, 200, 300, 400, 500, 600, 700, 800, 0, 0};
    for (int i = 0; i < 10; i++)
        EXPECT_EQ(out[i * 2], expected[i] / 32768.0f) << i;   // the very last frame is played too
    EXPECT_EQ(SourceInt(s, AL_SOURCE_STATE), AL_STOPPED);
    EXPECT_EQ(SourceInt(s, AL_BUFFERS_PROCESSED), 2);
    EXPECT_EQ(SourceInt(s, AL_BUFFER), 0);

    // At half speed the last frame of the first buffer is held, not blended into the next buffer.
    ALuint t = FlatSource(0);
    ALuint more[2] = {Mono16(a), Mono16(b)};
    alSourceQueueBuffers(t, 2, more);
    alSourcef(t, AL_PITCH, 0.5f);
    alSourcePlay(t);
    out = Mix(10);
    EXPECT_EQ(out[7 * 2], Interpolated(400, 400, 8192));
    EXPECT_EQ(out[8 * 2], Interpolated(500, 600, 0));
    EXPECT_EQ(SourceInt(t, AL_BUFFERS_PROCESSED), 1);
    EXPECT_EQ(SourceInt(t, AL_SAMPLE_OFFSET), 1);
}

TEST_F(MixLoop, GainChangeRampsOverTheNextBlock)
{
    ALuint s = FlatSource(Mono16(std::vector<int16_t>(64, 16384)));
    alSourcePlay(s);
    std::vector<float> out = Mix(4);   // just started: no ramp from silence
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(out[i * 2], 0.5f);
    alSourcef(s, AL_GAIN, 0.5f);
    float gain = 0.0f;
    alGetSourcef(s, AL_GAIN, &gain);
    EXPECT_EQ(gain, 1.0f);   // the gain of the last block
    out = Mix(4);
    const float ramp[4] = {0.5f, 0.4375f, 0.375f, 0.3125f};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(out[i * 2], ramp[i]) << i;
        EXPECT_EQ(out[i * 2 + 1], ramp[i]) << i;
    }
    out = Mix(4);
    EXPECT_EQ(out[0], 0.25f);
    EXPECT_EQ(out[7], 0.25f);
}

TEST_F(MixLoop, SixteenBitOutputClamps)
{
    UseDevice(AL_FORMAT_STEREO16, 48000);
    const float samples[4] = {1.5f, -1.5f, 0.25f, 0.0f};
    ALuint s = FlatSource(Buffer(AL_FORMAT_MONO_FLOAT32, samples, sizeof samples));
    alSourcePlay(s);
    int16_t out[8] = {};
    Mixer_MixBlock(&device, out, 4);
    const int16_t expected[8] = {32767, 32767, -32768, -32768, 8192, 8192, 0, 0};
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(out[i], expected[i]) << i;
}

TEST_F(MixLoop, StereoSourcesKeepTheirSides)
{
    const int16_t frames[4] = {8192, -8192, 16384, -16384};
    ALuint s = FlatSource(Buffer(AL_FORMAT_STEREO16, frames, sizeof frames));
    alSourcei(s, AL_LOOPING, 1);
    alSourcePlay(s);
    std::vector<float> out = Mix(2);
    EXPECT_EQ(out, (std::vector<float>{0.25f, -0.25f, 0.5f, -0.5f}));

    alSourceStop(s);

    UseDevice(AL_FORMAT_51CHN32, 48000);
    const int16_t frame[4] = {16384, -8192, 16384, -8192};
    ALuint t = FlatSource(Buffer(AL_FORMAT_STEREO16, frame, sizeof frame));
    alSourcePlay(t);
    out = Mix(1);
    // Left to front and back left, right likewise, half of each to centre and LFE.
    EXPECT_EQ(out, (std::vector<float>{0.5f, -0.25f, 0.125f, 0.125f, 0.5f, -0.25f}));
}

TEST_F(MixLoop, SourcesStartedAfterTheLastBlockStartInsideTheNext)
{
    const std::vector<int16_t> ones(400, 16384);
    ALuint early = FlatSource(Mono16(ones));
    ALuint late = FlatSource(Mono16(ones));
    s_Now = 5000;
    Mix(16);   // the last block was mixed at 5000 us
    g_AudioTickTime = 4000;
    alSourcePlay(early);   // its tick came before that block: no delay
    g_AudioTickTime = 6000;
    alSourcePlay(late);    // a millisecond after it: 48 frames into the next block
    std::vector<float> out = Mix(100);
    for (int i = 0; i < 100; i++)
        ASSERT_EQ(out[i * 2], i < 48 ? 0.5f : 1.0f) << i;
    EXPECT_EQ(SourceInt(early, AL_SAMPLE_OFFSET), 100);
    EXPECT_EQ(SourceInt(late, AL_SAMPLE_OFFSET), 52);
}

TEST_F(MixLoop, SourcesStopAtTheirEndAndMaskedOnesMoveSilently)
{
    ALuint once = FlatSource(Mono16(std::vector<int16_t>(100, 16384)));
    ALuint masked = FlatSource(Mono16(std::vector<int16_t>(1000, 16384)));
    alSourcePlay(once);
    alSetPlayListenerMask(2);
    alSourcePlay(masked);
    std::vector<float> out = Mix(64);
    EXPECT_EQ(out[0], 0.5f);   // the masked source adds nothing
    Mix(64);
    EXPECT_EQ(SourceInt(once, AL_SOURCE_STATE), AL_STOPPED);
    EXPECT_EQ(Record(once)->offset, 0u);
    EXPECT_EQ(SourceInt(once, AL_BUFFER), 1);   // a source without a queue keeps its buffer
    EXPECT_EQ(SourceInt(masked, AL_SAMPLE_OFFSET), 128);
}

// A one-shot sound is heard to its last frame, a sound of one frame included, at any speed.
TEST_F(MixLoop, OneShotSoundsPlayTheirLastFrame)
{
    struct Case {
        std::vector<int16_t> samples;
        float pitch;
        std::vector<float> heard;
    };
    const Case cases[] = {
        {{1000}, 1.0f, {1000, 0, 0}},
        {{1000, 2000, 3000}, 1.0f, {1000, 2000, 3000, 0}},
        {{1000, 2000}, 0.5f, {1000, 1500, 2000, 2000, 0}},
        {{1000, 2000, 3000, 4000}, 2.0f, {1000, 3000, 0}},
    };
    for (const Case& c : cases) {
        ALuint s = FlatSource(Mono16(c.samples));
        alSourcef(s, AL_PITCH, c.pitch);
        alSourcePlay(s);
        const std::vector<float> out = Mix(int(c.heard.size()));
        for (size_t i = 0; i < c.heard.size(); i++)
            EXPECT_EQ(out[i * 2], c.heard[i] / 32768.0f) << c.samples.size() << " frames at pitch " << c.pitch << ", frame " << i;
        EXPECT_EQ(SourceInt(s, AL_SOURCE_STATE), AL_STOPPED);
        alSourceStop(s);
        alDeleteSources(1, &s);
    }
}

TEST_F(MixLoop, OffsetsPastTheEndAreNeverRead)
{
    ALuint plain = FlatSource(Mono16({1000, 2000, 3000, 4000}));
    ALuint looped = FlatSource(Mono16({1000, 2000, 3000, 4000}));
    alSourcei(looped, AL_LOOPING, 1);
    alSourcePlay(plain);
    alSourcePlay(looped);
    alSourcef(plain, AL_SAMPLE_OFFSET, 1000);
    alSourcef(looped, AL_SAMPLE_OFFSET, 1001);   // 1001 frames into a loop of 4 is frame 1
    std::vector<float> out = Mix(2);
    EXPECT_EQ(out[0], 2000 / 32768.0f);
    EXPECT_EQ(out[2], 3000 / 32768.0f);
    EXPECT_EQ(SourceInt(plain, AL_SOURCE_STATE), AL_STOPPED);
}

TEST_F(MixLoop, FormatsWithoutAResamplerAreSkippedButAdvance)
{
    const double samples[4] = {0.5, 0.5, 0.5, 0.5};
    ALuint s = FlatSource(Buffer(AL_FORMAT_MONO_DOUBLE_EXT, samples, sizeof samples));
    alSourcePlay(s);
    std::vector<float> out = Mix(2);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(s_Log, "no mixing function for 1 source channels 8 source bytes\n");
    Mix(2);
    EXPECT_EQ(SourceInt(s, AL_SOURCE_STATE), AL_STOPPED);
}

TEST_F(MixLoop, PanningTables)
{
    // Stereo, 45 degrees to the right: between the speakers at -90 and 90.
    EXPECT_NEAR(device.panning[64][kFrontLeft], std::cos(3 * M_PI / 8), 1e-6);
    EXPECT_NEAR(device.panning[64][kFrontRight], std::sin(3 * M_PI / 8), 1e-6);

    UseDevice(AL_FORMAT_51CHN32, 48000);
    EXPECT_EQ(device.outputChannels, 6);
    const int32_t order[6] = {kFrontLeft, kFrontRight, kFrontCentre, kLFE, kBackLeft, kBackRight};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(device.speakerMap[i], order[i]);
    EXPECT_EQ(device.panning[0][kFrontCentre], 1.0f);
    EXPECT_EQ(device.panning[0][kFrontRight], 0.0f);
    // Straight behind lies between back right (110) and back left (-110), across the back.
    EXPECT_NEAR(device.panning[256][kBackLeft], kHalfRoot2, 1e-6);
    EXPECT_NEAR(device.panning[256][kBackRight], kHalfRoot2, 1e-6);

    UseDevice(AL_FORMAT_MONO_FLOAT32, 48000);
    EXPECT_EQ(device.outputChannels, 1);
    for (int p : {0, 100, 300, 511})
        EXPECT_EQ(device.panning[p][kFrontCentre], 1.0f);
}

TEST_F(MixLoop, SpeakerLayoutText)
{
    const int32_t channels[2] = {kFrontLeft, kFrontRight};
    float angles[2] = {0, 0};
    Mixer_ApplySpeakerLayout("fl = -60,, front-right=60 , xx=10, fc=200, fr=oops", channels, angles, 2);
    EXPECT_FLOAT_EQ(angles[0], static_cast<float>(-M_PI / 3));
    EXPECT_FLOAT_EQ(angles[1], static_cast<float>(M_PI / 3));
    EXPECT_EQ(s_Log, "Unknown speaker for layout: \"xx\"\nInvalid angle for speaker \"fc\": 200\n");
}

} // namespace
