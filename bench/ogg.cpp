// Ogg Vorbis decoding through the streaming path (a stream channel's passes, buffer fills and queue
// turns on a thread-less device) against a plain ov_read loop over the same file; prints the ratio.
#include "bench/Bench_Ratio.h"
#include "engine/Sound/Sound_Audio.h"
#include "engine/Sound/Sound_Device.h"
#include "engine/Sound/Sound_MixLoop.h"
#include "engine/Sound/Sound_Ogg.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace VIZedeVU;

namespace {

constexpr int kRate = 44100;
constexpr int kFrames = 5 * kRate;   // five seconds of stereo

// The fixture: a generated tone written by the tone tool.
std::vector<uint8_t> MakeOgg()
{
    char path[] = "/tmp/orrery_bench_ogg_XXXXXX";
    close(mkstemp(path));
    std::vector<std::string> args = {ORRERY_OGGTONE, path, "2", std::to_string(kRate), std::to_string(kFrames)};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, ORRERY_OGGTONE, nullptr, nullptr, argv.data(), environ) == 0)
        waitpid(pid, &status, 0);
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path);
    return bytes;
}

const std::vector<uint8_t>& Ogg()
{
    static const std::vector<uint8_t> bytes = MakeOgg();
    return bytes;
}

void EngineStream(benchmark::State& state)
{
    CAudioBackend device;
    device.format = AL_FORMAT_STEREO_FLOAT32;
    device.frequency = kRate;
    Mixer_InitPanning(&device);
    ALCcontext* context = alcCreateContext(&device, nullptr);
    alcMakeContextCurrent(context);
    g_OggManualPasses = true;
    g_Audio.newAudio = 1;
    Audio_Init(nullptr);

    CAudioSound* sound = Audio_NewSound();
    sound->compressed = 1;
    sound->compressedData = Ogg().data();
    sound->compressedLength = static_cast<int32_t>(Ogg().size());
    for (auto _ : state) {
        g_OggAudio.PlaySound(0, sound, false, 1, -1, 0.0f);
        COggThread& thread = g_OggAudio.threads[0];
        SOggChannel& channel = thread.channels[0];
        // Each pass refills what the device played: one buffer's frames moved on per pass.
        do {
            thread.Pass();
            Mixer_AdvanceSources(&device, OGG_HALF_BYTES / 4);
        } while (channel.state != OGG_IDLE);
    }
    Audio_FreeSound(sound);
    Audio_Free();
    g_OggManualPasses = false;
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
}

// The same decode written plainly: the whole stream through ov_read into one 16 KB block at a time.
void PlainDecode(benchmark::State& state)
{
    std::vector<char> block(OGG_HALF_BYTES);
    for (auto _ : state) {
        OggMemory memory{Ogg().data(), static_cast<uint32_t>(Ogg().size()), 0};
        OggVorbis_File file;
        ov_open_callbacks(&memory, &file, nullptr, 0, g_OggMemoryCallbacks);
        long total = 0;
        for (;;) {
            int link = 0;
            long n = ov_read(&file, block.data(), OGG_HALF_BYTES, &link);
            if (n <= 0)
                break;
            total += n;
        }
        benchmark::DoNotOptimize(total);
        ov_clear(&file);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (Ogg().empty()) {
        std::fprintf(stderr, "ogg: the tone tool wrote nothing\n");
        return 1;
    }
    benchmark::RegisterBenchmark("Ogg/engine_stream_5s", EngineStream)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Ogg/plain_ov_read_5s", PlainDecode)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double engine = reporter.Seconds("Ogg/engine_stream_5s");
    const double plain = reporter.Seconds("Ogg/plain_ov_read_5s");
    if (engine > 0 && plain > 0)
        std::printf("ogg: streaming path / plain ov_read = %.2f\n", engine / plain);
    benchmark::Shutdown();
    return 0;
}
