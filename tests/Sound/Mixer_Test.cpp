// The mixer's programming interface: buffers, sources, queues, errors and WAVE images.
#include "tests/Sound/Sound_Fixture.h"

#include <cmath>
#include <cstring>
#include <thread>

namespace {

using MixerApi = MixerTest;

TEST_F(MixerApi, BufferDataChecksSizeFormatAndRate)
{
    const uint8_t data[16] = {};
    struct Case {
        ALenum format;
        int size;
        int frequency;
        ALenum error;
    } cases[] = {
        {AL_FORMAT_STEREO16, 6, 48000, AL_INVALID_VALUE},   // not a whole frame
        {AL_FORMAT_STEREO16, 8, 48000, AL_NO_ERROR},
        {AL_FORMAT_MONO8, 0, 48000, AL_INVALID_VALUE},
        {AL_FORMAT_QUAD16, 8, 48000, AL_INVALID_ENUM},      // known, but not accepted
        {0x1234, 8, 48000, AL_INVALID_ENUM},
        {AL_FORMAT_MONO_DOUBLE_EXT, 16, 48000, AL_NO_ERROR},
        {AL_FORMAT_MONO16, 4, 0, AL_INVALID_VALUE},
    };
    for (const Case& c : cases) {
        ALuint name = 0;
        alGenBuffers(1, &name);
        alBufferData(name, c.format, data, c.size, c.frequency);
        EXPECT_EQ(alGetError(), c.error) << std::hex << c.format << " size " << std::dec << c.size;
    }

    ALuint name = 0;
    alGenBuffers(1, &name);
    alBufferData(name, AL_FORMAT_STEREO16, data, 8, 22050);
    EXPECT_EQ(BufferInt(name, AL_SIZE), 8);
    EXPECT_EQ(BufferInt(name, AL_BITS), 16);
    EXPECT_EQ(BufferInt(name, AL_CHANNELS), 2);
    EXPECT_EQ(BufferInt(name, AL_FREQUENCY), 22050);
    EXPECT_EQ(context->buffersLast->loopEnd, 2u);

    alBufferData(9999, AL_FORMAT_MONO8, data, 1, 48000);
    EXPECT_EQ(alGetError(), AL_INVALID_NAME);
    alGetBufferi(name, AL_SIZE, nullptr);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    BufferInt(name, AL_PITCH);
    EXPECT_EQ(alGetError(), AL_INVALID_ENUM);
}

TEST_F(MixerApi, BufferDataCopiesAndTheStaticFormRefers)
{
    std::vector<int16_t> copied(8, 8192);
    std::vector<int16_t> shared(8, 8192);
    ALuint a = Mono16(copied);
    ALuint b = 0;
    alGenBuffers(1, &b);
    alBufferDataStatic(b, AL_FORMAT_MONO16, shared.data(), 16, 48000);
    ALuint sa = FlatSource(a), sb = FlatSource(b);
    alSourcePlay(sa);
    alSourcePlay(sb);
    // The caller changes its memory after handing it over: only the static buffer follows.
    std::fill(copied.begin(), copied.end(), 0);
    std::fill(shared.begin(), shared.end(), 16384);
    std::vector<float> out = Mix(2);
    EXPECT_EQ(out[0], 0.25f + 0.5f);
}

TEST_F(MixerApi, SourcefRangesAndPitchFloor)
{
    ALuint s = FlatSource(0);
    struct Case {
        ALenum parameter;
        float value;
        ALenum error;
    } cases[] = {
        {AL_PITCH, -1.0f, AL_INVALID_VALUE},
        {AL_PITCH, 0.0f, AL_NO_ERROR},
        {AL_CONE_OUTER_GAIN, 1.5f, AL_INVALID_VALUE},
        {AL_GAIN, 1.5f, AL_NO_ERROR},
        {AL_GAIN, NAN, AL_INVALID_VALUE},
        {AL_CONE_INNER_ANGLE, 361.0f, AL_INVALID_VALUE},
        {AL_DOPPLER_FACTOR, 0.5f, AL_NO_ERROR},
        {AL_MAX_DISTANCE, INFINITY, AL_NO_ERROR},
        {AL_POSITION, 1.0f, AL_INVALID_ENUM},
    };
    for (const Case& c : cases) {
        alSourcef(s, c.parameter, c.value);
        EXPECT_EQ(alGetError(), c.error) << std::hex << c.parameter << " " << c.value;
    }
    float pitch = 0.0f;
    alGetSourcef(s, AL_PITCH, &pitch);
    EXPECT_EQ(pitch, 0.001f);   // -1 was refused, 0 became the floor

    // Unknown sources are passed over without an error by the setters, not by the queries.
    alSourcef(777, AL_GAIN, 0.5f);
    alSourcei(777, AL_LOOPING, 1);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    float gain = 0.0f;
    alGetSourcef(777, AL_GAIN, &gain);
    EXPECT_EQ(alGetError(), AL_INVALID_NAME);
    alGetSourcef(s, AL_GAIN, nullptr);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    alSourcei(s, AL_LOOPING, 2);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    alSourcePlay(777);
    EXPECT_EQ(alGetError(), AL_INVALID_NAME);
}

TEST_F(MixerApi, PlayPauseStopAndOffsets)
{
    ALuint s = FlatSource(Mono16(std::vector<int16_t>(1000, 0)));
    alSourcePlay(s);
    Mix(100);
    EXPECT_EQ(SourceInt(s, AL_SAMPLE_OFFSET), 100);
    alSourcePause(s);
    Mix(100);
    alSourcePlay(s);   // a paused source goes on where it was
    EXPECT_EQ(SourceInt(s, AL_SAMPLE_OFFSET), 100);
    Mix(50);
    alSourceStop(s);
    EXPECT_EQ(SourceInt(s, AL_SAMPLE_OFFSET), 0);   // kept, but not reported while stopped
    EXPECT_EQ(Record(s)->offset, 150u);
    alSourcePlay(s);   // a stopped one starts again
    EXPECT_EQ(SourceInt(s, AL_SAMPLE_OFFSET), 0);

    alSourcef(s, AL_SEC_OFFSET, 0.0078125f);
    EXPECT_EQ(SourceInt(s, AL_SAMPLE_OFFSET), 375);
    float seconds = 0.0f;
    alGetSourcef(s, AL_SEC_OFFSET, &seconds);
    EXPECT_EQ(seconds, 0.0078125f);

    alSourcei(s, AL_BUFFER, 0);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);   // not while playing
    EXPECT_EQ(SourceInt(s, AL_BUFFER), 1);
}

TEST_F(MixerApi, QueueUnqueueAndStop)
{
    std::vector<int16_t> samples(10, 0);
    ALuint buffers[2] = {Mono16(samples), Mono16(samples)};
    ALuint s = FlatSource(0);
    alSourceQueueBuffers(s, 2, buffers);
    alSourceQueueBuffers(s, 1, buffers);   // already queued: passed over
    EXPECT_EQ(SourceInt(s, AL_BUFFERS_QUEUED), 2);
    EXPECT_EQ(SourceInt(s, AL_BUFFER), 1);

    ALuint out[2] = {};
    alSourceUnqueueBuffers(s, 1, out);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);   // nothing processed yet
    alSourcePlay(s);
    Mix(12);
    EXPECT_EQ(SourceInt(s, AL_BUFFERS_PROCESSED), 1);
    alSourceStop(s);   // stopping counts every queued buffer as processed
    alSourceUnqueueBuffers(s, 2, out);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    EXPECT_EQ(out[0], buffers[0]);
    EXPECT_EQ(out[1], buffers[1]);
    EXPECT_EQ(SourceInt(s, AL_BUFFERS_QUEUED), 0);
    EXPECT_EQ(SourceInt(s, AL_BUFFER), 0);
    alDeleteBuffers(2, buffers);
    EXPECT_FALSE(alIsBuffer(buffers[0]));
}

TEST_F(MixerApi, HeldBuffersAreNotDeletedOrRefilled)
{
    int16_t samples[4] = {};
    ALuint held = Mono16({0, 0, 0, 0});
    ALuint s = FlatSource(held);
    alDeleteBuffers(1, &held);
    EXPECT_TRUE(alIsBuffer(held));   // the source plays from it
    alBufferData(held, AL_FORMAT_MONO16, samples, 8, 48000);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    alSourcei(s, AL_BUFFER, 0);
    alDeleteBuffers(1, &held);
    EXPECT_FALSE(alIsBuffer(held));
    EXPECT_FALSE(alIsBuffer(0));
}

TEST_F(MixerApi, DeletedSourceComesBackWithItsSettingsAndWithoutItsQueue)
{
    ALuint buffer = Mono16({1, 2, 3, 4});
    ALuint queued = Mono16({1, 2, 3, 4});
    ALuint a = 0, b = 0;
    alGenSources(1, &a);
    alGenSources(1, &b);
    alSourcef(a, AL_GAIN, 0.25f);
    alSourcef(a, AL_PITCH, 2.0f);
    alSourcei(a, AL_BUFFER, static_cast<ALint>(buffer));
    alSourceQueueBuffers(a, 1, &queued);
    alSourcePlay(a);
    alDeleteSources(1, &a);

    // The queued buffer is free again: it can be deleted.
    alDeleteBuffers(1, &queued);
    EXPECT_FALSE(alIsBuffer(queued));

    ALuint again = 0;
    alGenSources(1, &again);
    EXPECT_EQ(again, a);
    EXPECT_EQ(SourceInt(again, AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_EQ(SourceInt(again, AL_BUFFER), 1);
    EXPECT_EQ(SourceInt(again, AL_BUFFERS_QUEUED), 0);
    float pitch = 0.0f;
    alGetSourcef(again, AL_PITCH, &pitch);
    EXPECT_EQ(pitch, 2.0f);
    EXPECT_EQ(Record(again)->gain, 0.25f);
    ALuint next = 0;
    alGenSources(1, &next);
    EXPECT_EQ(next, b + 1);
}

TEST_F(MixerApi, ErrorsAreReadOnceAndPerThread)
{
    alSourcePlay(4242);
    EXPECT_EQ(alGetError(), AL_INVALID_NAME);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);

    alSourceStop(4242);
    ALenum seen = -1;
    std::thread other([&] { seen = alGetError(); });
    other.join();
    EXPECT_EQ(seen, AL_NO_ERROR);
    EXPECT_EQ(alGetError(), AL_INVALID_NAME);
    EXPECT_EQ(context->error, AL_INVALID_NAME);
}

TEST_F(MixerApi, OffsetOfARunningSourceWithoutBuffer)
{
    ALuint s = FlatSource(0);
    alSourcePlay(s);   // plays nothing until buffers are queued
    EXPECT_EQ(SourceInt(s, AL_SEC_OFFSET), 0);
    float seconds = -1.0f;
    alGetSourcef(s, AL_SEC_OFFSET, &seconds);
    EXPECT_EQ(seconds, 0.0f);
    Mix(64);
    EXPECT_EQ(SourceInt(s, AL_SOURCE_STATE), AL_PLAYING);
}

TEST_F(MixerApi, ListenerAndDistanceModel)
{
    alListenerf(AL_GAIN, -0.5f);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    alListenerf(AL_PITCH, 1.0f);
    EXPECT_EQ(alGetError(), AL_INVALID_ENUM);
    const float orientation[6] = {1, 0, 0, 0, 0, 1};
    alListenerfv(AL_ORIENTATION, orientation);
    EXPECT_EQ(context->listenerAt[0], 1.0f);
    EXPECT_EQ(context->listenerUp[2], 1.0f);
    const float gain = 0.5f;
    alListenerfv(AL_GAIN, &gain);
    EXPECT_EQ(context->listenerGain, 0.5f);
    alDistanceModel(AL_LINEAR_DISTANCE);
    EXPECT_EQ(context->distanceModel, AL_LINEAR_DISTANCE);
    alDistanceModel(0xD007);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
}

TEST_F(MixerApi, DeviceStrings)
{
    EXPECT_STREQ(alcGetString(&device, ALC_DEVICE_SPECIFIER), "VIZedeVU Device");
    EXPECT_EQ(alcGetString(nullptr, ALC_DEVICE_SPECIFIER), nullptr);
    EXPECT_STREQ(alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER), "default");
    EXPECT_EQ(alcGetString(&device, ALC_CAPTURE_DEVICE_SPECIFIER), nullptr);
    alcGetIntegerv(&device, 0x1234, 1, nullptr);
    EXPECT_EQ(s_Log,
              "VIZedeVu alcGetString currently does not support getting the name of a device\n"
              "VIZedeVu alcGetIntegerv currently does not support parameter 4660\n");
}

// ---- WAVE images ----

struct Chunk {
    const char* id;
    std::vector<uint8_t> body;
};

std::vector<uint8_t> Wave(const std::vector<Chunk>& chunks)
{
    std::vector<uint8_t> image = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const Chunk& c : chunks) {
        image.insert(image.end(), c.id, c.id + 4);
        uint32_t length = static_cast<uint32_t>(c.body.size());
        for (int i = 0; i < 4; i++)
            image.push_back(static_cast<uint8_t>(length >> (8 * i)));
        image.insert(image.end(), c.body.begin(), c.body.end());
        if (length & 1)
            image.push_back(0);
    }
    return image;
}

std::vector<uint8_t> Format(int tag, int channels, int rate, int bits)
{
    return {static_cast<uint8_t>(tag), 0, static_cast<uint8_t>(channels), 0, static_cast<uint8_t>(rate),
            static_cast<uint8_t>(rate >> 8), static_cast<uint8_t>(rate >> 16), 0, 0, 0, 0, 0, 0, 0,
            static_cast<uint8_t>(bits), 0};
}

TEST_F(MixerApi, WaveImages)
{
    // An odd-length chunk before the data: its pad byte is skipped.
    std::vector<uint8_t> good = Wave({{"fmt ", Format(1, 1, 22050, 16)}, {"LIST", {1, 2, 3}},
                                      {"data", {0x00, 0x40, 0x00, 0xC0}}});
    ALuint name = Mixer_BufferFromWaveImage(good.data(), static_cast<int>(good.size()));
    ASSERT_NE(name, 0u);
    EXPECT_EQ(BufferInt(name, AL_FREQUENCY), 22050);
    EXPECT_EQ(BufferInt(name, AL_SIZE), 4);
    EXPECT_EQ(BufferInt(name, AL_CHANNELS), 1);
    // The buffer plays from inside the image.
    EXPECT_EQ(context->buffersLast->data, good.data() + good.size() - 4);

    std::vector<uint8_t> stereo8 = Wave({{"fmt ", Format(1, 2, 8000, 8)}, {"data", {128, 128}}});
    EXPECT_NE(Mixer_BufferFromWaveImage(stereo8.data(), static_cast<int>(stereo8.size())), 0u);
    const MixerBuffer* last = context->buffersLast;

    std::vector<std::vector<uint8_t>> bad = {
        Wave({{"fmt ", Format(3, 1, 44100, 32)}, {"data", {0, 0, 0, 0}}}),   // float samples
        Wave({{"data", {0, 0}}, {"fmt ", Format(1, 1, 44100, 16)}}),         // data before its format
        Wave({{"fmt ", Format(1, 1, 44100, 24)}, {"data", {0, 0, 0}}}),      // 24-bit
        Wave({{"fmt ", {1, 0, 1, 0}}, {"data", {0, 0}}}),                    // short format chunk
        Wave({{"fmt ", Format(1, 1, 44100, 16)}, {"data", {0, 0, 0}}}),      // half a frame
        Wave({{"fmt ", Format(1, 1, 44100, 16)}}),                           // no data
    };
    for (size_t i = 0; i < bad.size(); i++)
        EXPECT_EQ(Mixer_BufferFromWaveImage(bad[i].data(), static_cast<int>(bad[i].size())), 0u) << i;

    // A chunk longer than the image.
    std::vector<uint8_t> cut = Wave({{"fmt ", Format(1, 1, 44100, 16)}, {"data", {0, 0, 0, 0}}});
    cut.resize(cut.size() - 2);
    EXPECT_EQ(Mixer_BufferFromWaveImage(cut.data(), static_cast<int>(cut.size())), 0u);
    EXPECT_EQ(Mixer_BufferFromWaveImage("RIFF", 4), 0u);
    alGetError();
    // A refused image leaves no buffer behind.
    EXPECT_EQ(context->buffersLast, last);
}

} // namespace
