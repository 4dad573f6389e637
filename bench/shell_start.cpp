// Start to first frame, headless: the window opened, the engine started on the built-in data file,
// one engine frame, the engine ended and the window closed; against opening and closing the bare
// window alone.
#include "bench/Bench_Ratio.h"
#include "engine/Code/Code_Link.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Runner/Runner_Main.h"
#include "engine/Runner/Runner_Start.h"
#include "platform/Shell_EmbeddedGame.h"
#include "platform/host/Host_Paths.h"
#include "platform/host/Host_Window.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

HostWindowConfig Config()
{
    HostWindowConfig config;
    config.title = "bench";
    config.width = 960;
    config.height = 540;
    config.headless = true;
    return config;
}

void BM_WindowOpenClose(benchmark::State& state)
{
    for (auto _ : state) {
        CHostWindow window;
        if (!window.Open(Config()))
            state.SkipWithError("no window");
        window.SwapBuffers();
        window.Close();
    }
}

void BM_StartToFirstFrame(benchmark::State& state)
{
    CodeLinkRecord record{};
    record.dataFile = Shell_EmbeddedGame(&record.dataSize);
    Code_Link_Set(&record);
    for (auto _ : state) {
        CHostWindow window;
        if (!window.Open(Config()))
            state.SkipWithError("no window");
        Runner_FirstLaunch = true;
        Runner_Main();
        Runner_Frame();
        window.SwapBuffers();
        Runner_EndAndRelaunch();
        Runner_FreeStart();
        window.Close();
    }
    Code_Link_Set(nullptr);
}

BENCHMARK(BM_WindowOpenClose)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    MemoryManager_Init();
    Host_InitPaths(nullptr);
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("start to first frame / bare window open and close", "BM_StartToFirstFrame",
                        "BM_WindowOpenClose");
    benchmark::Shutdown();
    return 0;
}
