// Mixing 128 voices through the engine's mixer against a plain loop doing the same resampling and
// multiply-adds; prints the ratio and how much of a block's playing time its mixing takes.
#include "bench/Bench_Ratio.h"
#include "engine/Sound/Sound_Device.h"
#include "engine/Sound/Sound_MixLoop.h"
#include "engine/Sound/Sound_Mixer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

using namespace VIZedeVU;

namespace {

constexpr int kVoices = 128;
constexpr int kFrames = 1024;
constexpr int kDeviceRate = 48000;
constexpr int kSourceRate = 44100;
constexpr int kSourceFrames = kSourceRate;   // one second each, looped

std::vector<int16_t> Noise(int seed)
{
    std::vector<int16_t> samples(kSourceFrames);
    uint32_t state = 0x9E3779B9u * (seed + 1);
    for (int16_t& s : samples) {
        state = state * 1664525u + 1013904223u;
        s = static_cast<int16_t>(state >> 16);
    }
    return samples;
}

void EngineMix(benchmark::State& state)
{
    CAudioBackend device;
    device.format = AL_FORMAT_STEREO_FLOAT32;
    device.frequency = kDeviceRate;
    Mixer_InitPanning(&device);
    Mixer_ReserveBuffers(kFrames, device.outputChannels);
    ALCcontext* context = alcCreateContext(&device, nullptr);
    alcMakeContextCurrent(context);

    std::vector<std::vector<int16_t>> data;
    for (int v = 0; v < kVoices; v++)
        data.push_back(Noise(v));
    for (int v = 0; v < kVoices; v++) {
        ALuint buffer = 0, source = 0;
        alGenBuffers(1, &buffer);
        alBufferData(buffer, AL_FORMAT_MONO16, data[v].data(), kSourceFrames * 2, kSourceRate);
        alGenSources(1, &source);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(source, AL_LOOPING, 1);
        const float angle = static_cast<float>(v) * 0.049f;
        alSource3f(source, AL_POSITION, std::sin(angle) * 3, 0, -std::cos(angle) * 3);
        alSourcePlay(source);
    }

    std::vector<float> out(kFrames * 2);
    for (auto _ : state) {
        Mixer_MixBlock(&device, out.data(), kFrames);
        Mixer_AdvanceSources(&device, kFrames);
        benchmark::DoNotOptimize(out.data());
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    Mixer_FreeBuffers();
}

// The same work written plainly: a fixed-point linear resampler per voice and a multiply-add into each
// side with that voice's gains.
void PlainMix(benchmark::State& state)
{
    struct Voice {
        std::vector<int16_t> data;
        uint32_t position = 0, fraction = 0;
        float left = 0, right = 0;
    };
    std::vector<Voice> voices(kVoices);
    for (int v = 0; v < kVoices; v++) {
        voices[v].data = Noise(v);
        const float angle = static_cast<float>(v) * 0.049f;
        voices[v].left = 0.3f * std::cos(angle);
        voices[v].right = 0.3f * std::sin(angle);
    }
    const uint32_t step = static_cast<uint32_t>(static_cast<float>(kSourceRate) / kDeviceRate * 16384.0f);
    std::vector<float> out(kFrames * 2);
    for (auto _ : state) {
        std::fill(out.begin(), out.end(), 0.0f);
        for (Voice& voice : voices) {
            uint32_t position = voice.position, fraction = voice.fraction;
            const int16_t* data = voice.data.data();
            for (int i = 0; i < kFrames; i++) {
                const uint32_t next = position + 1 < kSourceFrames ? position + 1 : 0;
                const float f = static_cast<float>(fraction) * (1.0f / 16384.0f);
                const float s0 = data[position], s1 = data[next];
                const float sample = (s0 - f * s0 + f * s1) * (1.0f / 32768.0f);
                out[i * 2] += sample * voice.left;
                out[i * 2 + 1] += sample * voice.right;
                const uint32_t total = fraction + step;
                position += total >> 14;
                fraction = total & 0x3FFF;
                if (position >= kSourceFrames)
                    position -= kSourceFrames;
            }
            voice.position = position;
            voice.fraction = fraction;
        }
        benchmark::DoNotOptimize(out.data());
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("Mixer/engine_128_voices", EngineMix)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Mixer/plain_128_voices", PlainMix)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double engine = reporter.Seconds("Mixer/engine_128_voices");
    const double plain = reporter.Seconds("Mixer/plain_128_voices");
    if (engine > 0 && plain > 0) {
        const double blockSeconds = static_cast<double>(kFrames) / kDeviceRate;
        std::printf("mixer: engine / plain = %.2f (target 2.00 or less)\n", engine / plain);
        std::printf("mixer: a %d-frame block of %d voices mixes in %.1f%% of its playing time (target under 10%%)\n",
                    kFrames, kVoices, 100.0 * engine / blockSeconds);
    }
    benchmark::Shutdown();
    return 0;
}
