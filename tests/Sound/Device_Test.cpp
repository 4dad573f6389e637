// The output and capture devices: the null device's clock, the fallback, capture down-sampling and the
// host devices through SDL's file-backed driver.
#include "tests/Sound/Sound_Fixture.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace {

using Devices = MixerTest;

// Sets an environment variable for the scope of a test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        if (old)
            m_old = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had = false;
    std::string m_old;
};

// Waits for a condition the host's own audio thread brings about; false when it never comes.
template <typename Condition>
bool WaitFor(Condition condition)
{
    for (int i = 0; i < 2000; i++) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST_F(Devices, NullDeviceKeepsTimeAndDropsItsBacklogAfterAStall)
{
    ALCdevice_null null;
    Mixer_InitPanning(&null);
    ALuint s = FlatSource(Mono16(std::vector<int16_t>(48000, 100)));
    alSourcePlay(s);

    null.BeginTiming(1000);
    EXPECT_EQ(null.Pass(1000 + 33333), 0);   // 1599.98 frames due: not a whole block yet
    EXPECT_EQ(null.Pass(1000 + 33334), 1);
    EXPECT_EQ(SourceInt(s, AL_SAMPLE_OFFSET), 1600);
    // The next block is due a block's time (33333 us, rounded down) after the first.
    EXPECT_EQ(null.Pass(1000 + 66666), 0);
    EXPECT_EQ(null.Pass(1000 + 66667), 1);
    // Two blocks late: both are mixed.
    EXPECT_EQ(null.Pass(1000 + 66666 + 66668), 2);
    EXPECT_EQ(SourceInt(s, AL_SAMPLE_OFFSET), 6400);
    // Ten seconds late: one block, and the clock starts again from now.
    const int64_t late = 10000000;
    EXPECT_EQ(null.Pass(late), 1);
    EXPECT_EQ(SourceInt(s, AL_SAMPLE_OFFSET), 8000);
    EXPECT_EQ(null.Pass(late + 33333), 0);
    EXPECT_EQ(null.Pass(late + 33334), 1);
}

TEST_F(Devices, OpeningFallsBackToTheNullDevice)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    ALCdevice* opened = alcOpenDevice(nullptr);
    ASSERT_NE(opened, nullptr);
    EXPECT_NE(dynamic_cast<ALCdevice_null*>(opened), nullptr);
    EXPECT_EQ(s_Log, "Could not initialize audio output device.  Falling back to use dummy output.\n");
    EXPECT_EQ(opened->outputChannels, 2);
    EXPECT_EQ(alcCloseDevice(opened), 1);
}

TEST_F(Devices, CaptureDownSamplesByRunningMean)
{
    ALCdevice_host_capture capture;
    ASSERT_TRUE(capture.SetUpBuffers(48000, 16000, 32000));
    EXPECT_EQ(capture.RateRatio(), 3.0f);

    std::vector<int16_t> hardware(30);
    for (size_t i = 0; i < hardware.size(); i++)
        hardware[i] = static_cast<int16_t>(static_cast<int>(i) * 317 - 4000);
    capture.Receive(hardware.data(), 60);
    EXPECT_EQ(capture.availableSamples(), 0);   // not recording: dropped
    capture.SetRecording(true);
    capture.Receive(hardware.data(), 60);
    ALCint available = 0;
    alcGetIntegerv(&capture, ALC_CAPTURE_SAMPLES, 1, &available);
    EXPECT_EQ(available, 10);   // 60 bytes / (3 x 2)

    int16_t out[10] = {};
    alcCaptureSamples(&capture, out, 10);
    EXPECT_EQ(out[0], hardware[0]);
    for (int k = 1; k < 10; k++) {
        int mean = hardware[3 * k - 3];
        mean = (mean + hardware[3 * k - 2]) >> 1;
        mean = (mean + hardware[3 * k - 1]) >> 1;
        EXPECT_EQ(out[k], mean) << k;
    }
    EXPECT_EQ(capture.availableSamples(), 0);

    // More than a second at once goes through the one-second scratch block in parts.
    std::vector<int16_t> long_(48000 * 5 / 2, 1234);
    capture.Receive(long_.data(), static_cast<int>(long_.size() * 2));
    const int count = capture.availableSamples();
    EXPECT_EQ(count, 40000);
    std::vector<int16_t> read(static_cast<size_t>(count), 0);
    capture.captureSamples(read.data(), count);
    for (int16_t v : read)
        ASSERT_EQ(v, 1234);
    EXPECT_EQ(capture.availableSamples(), 0);
}

TEST(MixerSetUp, InitAndExitOnce)
{
    int count = 0;
    char* list[1] = {nullptr};
    EXPECT_FALSE(Mixer_Init(&count, nullptr));
    EXPECT_FALSE(Mixer_Init(nullptr, list));
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    ASSERT_TRUE(Mixer_Init(&count, list));
    EXPECT_FALSE(Mixer_Init(&count, list));
    EXPECT_NE(alcGetCurrentContext(), nullptr);
    EXPECT_TRUE(Mixer_Exit());
    EXPECT_FALSE(Mixer_Exit());
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
}

// SDL's disk driver writes what the device plays to a file: a played tone must arrive with its energy.
TEST(HostAudio, PlayedToneReachesTheOutput)
{
    const std::string path = testing::TempDir() + "mixer_output_" + std::to_string(getpid()) + ".raw";
    std::filesystem::remove(path);
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", path.c_str());
    ScopedEnv delay("SDL_DISKAUDIODELAY", "1");

    ASSERT_TRUE(Mixer_Init(nullptr, nullptr));
    ALCdevice* device = alcGetContextsDevice(alcGetCurrentContext());
    ASSERT_NE(dynamic_cast<ALCdevice_host*>(device), nullptr);
    EXPECT_EQ(device->format, AL_FORMAT_STEREO_FLOAT32);

    // One period of a sine of amplitude 1/2, 48 frames long, looped.
    std::vector<int16_t> tone(48);
    for (int i = 0; i < 48; i++)
        tone[i] = static_cast<int16_t>(std::lround(16384.0 * std::sin(2 * M_PI * i / 48)));
    ALuint buffer = 0, source = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, tone.data(), 96, static_cast<ALsizei>(device->frequency));
    alGenSources(1, &source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, 1);
    alSourcei(source, AL_SOURCE_FLAT, 1);
    alSourcePlay(source);
    ASSERT_EQ(alGetError(), AL_NO_ERROR);

    // Wait until well over 4800 frames have reached the file since the tone started.
    const auto written = [&] { return std::filesystem::exists(path) ? std::filesystem::file_size(path) : 0; };
    const uintmax_t atPlay = written();
    EXPECT_TRUE(WaitFor([&] { return written() > atPlay + 3 * 4800 * 2 * sizeof(float); }));
    EXPECT_TRUE(Mixer_Exit());

    std::ifstream in(path, std::ios::binary);
    std::vector<float> samples;
    float v;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v))
        samples.push_back(v);
    ASSERT_GE(samples.size(), 4800u * 2);
    // Both channels carry the tone: over whole periods the mean square is 0.5^2 / 2. A loaded
    // machine may starve the device for a moment (silence in the file), so take the loudest
    // stretch of ten periods rather than a fixed one.
    constexpr size_t kWindow = 480 * 2;
    double energy = 0, loudest = 0;
    for (size_t i = 0; i < samples.size(); i++) {
        energy += static_cast<double>(samples[i]) * samples[i];
        if (i >= kWindow)
            energy -= static_cast<double>(samples[i - kWindow]) * samples[i - kWindow];
        if (i + 1 >= kWindow)
            loudest = std::max(loudest, energy);
    }
    EXPECT_NEAR(loudest / kWindow, 0.125, 0.125 * 0.01);
    std::filesystem::remove(path);
}

} // namespace

namespace {

// The disk driver's microphone reads a file: its samples arrive down-sampled to 16000 Hz.
TEST(HostAudio, CaptureReadsTheMicrophone)
{
    const std::string path = testing::TempDir() + "mixer_input_" + std::to_string(getpid()) + ".raw";
    {
        std::vector<int16_t> samples(4800, 3000);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    }
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILEIN", path.c_str());
    ScopedEnv delay("SDL_DISKAUDIODELAY", "1");

    ALCdevice* capture = alcCaptureOpenDevice(nullptr, 16000, AL_FORMAT_MONO16, 32000);
    EXPECT_EQ(alcCaptureOpenDevice(nullptr, 8000, AL_FORMAT_MONO8, 10), capture);
    alcCaptureStart(capture);
    EXPECT_EQ(capture->frequency, 16000u);
    ALCint available = 0;
    EXPECT_TRUE(WaitFor([&] {
        alcGetIntegerv(capture, ALC_CAPTURE_SAMPLES, 1, &available);
        return available >= 1600;
    }));
    std::vector<int16_t> read(1600, 0);
    alcCaptureSamples(capture, read.data(), 1600);
    for (int16_t v : read)
        ASSERT_EQ(v, 3000);
    alcCaptureStop(capture);
    EXPECT_EQ(alcCaptureCloseDevice(capture), 1);
    EXPECT_EQ(capture->availableSamples(), 0);
    Mixer_FreeCaptureDevice();
    std::filesystem::remove(path);
}

} // namespace

namespace {

// The host's capture thread writes into the ring buffer: new buffers pause it first, so no block
// lands in the freed ring, and none reaches the new one until recording starts again.
TEST(HostAudio, NewCaptureBuffersPauseTheHostFirst)
{
    const std::string path = testing::TempDir() + "mixer_input_pause_" + std::to_string(getpid()) + ".raw";
    {
        std::vector<int16_t> samples(48000, 1000);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    }
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILEIN", path.c_str());
    ScopedEnv delay("SDL_DISKAUDIODELAY", "1");

    ALCdevice_host_capture capture;
    capture.startRecording();
    ASSERT_TRUE(WaitFor([&] { return capture.availableSamples() > 0; }));
    ASSERT_TRUE(capture.SetUpBuffers(16000, 16000, 32000));
    EXPECT_EQ(capture.availableSamples(), 0);
    // Many of the host's block periods pass: nothing arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(capture.availableSamples(), 0);
    capture.startRecording();
    EXPECT_TRUE(WaitFor([&] { return capture.availableSamples() > 0; }));
    capture.closeRecording();
    std::filesystem::remove(path);
}

} // namespace
