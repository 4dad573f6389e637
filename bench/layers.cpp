// Instances made at a depth in a layer game: 10,000 instances put into a running room's active list
// and onto dynamic layers of their depths (as the room does when it creates them), at random depths
// and at increasing depths, against inserting the same depths into a std::multimap.
#include "bench/Bench_Ratio.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Layer.h"
#include "engine/Run/Run_Room.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Helpers.h"

#include <benchmark/benchmark.h>

#include <map>
#include <random>
#include <vector>

namespace {

constexpr int kInstances = 10000;

std::vector<int32_t> g_RandomDepths;
std::vector<int32_t> g_IncreasingDepths;
std::vector<CGameInstance*> g_Instances;
CGameRoom* g_Room = nullptr;

void BuildWorld()
{
    Instance_StaticInit();
    LayerGameFlag = true;
    g_Room = new CGameRoom;
    Run_CurrentRoom = g_Room;
    // The game's depths are spread over a wide range with many instances sharing one.
    std::mt19937 random(19);
    std::uniform_int_distribution<int32_t> depth(-1000, 1000);
    for (int i = 0; i < kInstances; ++i) {
        g_RandomDepths.push_back(depth(random));
        g_IncreasingDepths.push_back(i);
        g_Instances.push_back(new CGameInstance(100001 + i, -1, false, 0, 0));
    }
}

// What creation at a depth does in the room: the active list by depth, then a layer of the depth.
void Create(const std::vector<int32_t>& depths)
{
    for (int i = 0; i < kInstances; ++i) {
        CGameInstance* instance = g_Instances[size_t(i)];
        instance->depth = float(depths[size_t(i)]);
        instance->layer = -1;
        g_Room->InsertActiveByDepth(instance);
        Layer_PlaceInstance(g_Room, instance);
    }
}

// Takes every instance off its layer (emptied dynamic layers go) and out of the list.
void Clear()
{
    for (CGameInstance* instance : g_Instances) {
        Layer_RemoveInstance(g_Room, instance);
        g_Room->UnlinkActive(instance);
    }
}

void RunEngine(benchmark::State& state, const std::vector<int32_t>& depths)
{
    for (auto _ : state) {
        Create(depths);
        state.PauseTiming();
        if (g_Room->activeCount != kInstances)
            state.SkipWithError("instances were lost");
        Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
}

void RunPlain(benchmark::State& state, const std::vector<int32_t>& depths)
{
    std::multimap<int32_t, CGameInstance*> byDepth;
    for (auto _ : state) {
        for (int i = 0; i < kInstances; ++i)
            byDepth.emplace(depths[size_t(i)], g_Instances[size_t(i)]);
        benchmark::DoNotOptimize(byDepth.size());
        state.PauseTiming();
        byDepth.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
}

void BM_EngineRandomDepths(benchmark::State& state)
{
    RunEngine(state, g_RandomDepths);
}

void BM_MultimapRandomDepths(benchmark::State& state)
{
    RunPlain(state, g_RandomDepths);
}

void BM_EngineIncreasingDepths(benchmark::State& state)
{
    RunEngine(state, g_IncreasingDepths);
}

void BM_MultimapIncreasingDepths(benchmark::State& state)
{
    RunPlain(state, g_IncreasingDepths);
}

BENCHMARK(BM_EngineRandomDepths)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultimapRandomDepths)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineIncreasingDepths)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultimapIncreasingDepths)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    MemoryManager_Init();
    Console_SetCaptureHook([](const char*) {});
    BuildWorld();
    Bench_Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("10,000 creations at random depths / multimap insert", "BM_EngineRandomDepths",
                        "BM_MultimapRandomDepths");
    reporter.PrintRatio("10,000 creations at increasing depths / multimap insert", "BM_EngineIncreasingDepths",
                        "BM_MultimapIncreasingDepths");
    delete g_Room;
    Run_CurrentRoom = nullptr;
    for (CGameInstance* instance : g_Instances)
        delete instance;
    benchmark::Shutdown();
    return 0;
}
