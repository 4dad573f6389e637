// Destroying the instances of a room through the room's deletion (id table, active list, instance
// lists of the object and its parent), oldest first, newest first and shuffled: newest first takes
// about as long as oldest first, every list removal being O(1). Shuffled, the cache misses of the
// random order come on top, and the id table's fixed 512 buckets make its chains grow with the
// count: the last figure shows what that costs per instance at twice the count.
#include "bench/Bench_Ratio.h"
#include "engine/Code/Code_Link.h"
#include "engine/Object/Object_Event.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_Type.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Room/Room_Class.h"
#include "engine/Run/Run_Room.h"
#include "engine/Runner/Runner_FormRecords.h"
#include "engine/Support/Support_Console.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

constexpr int kInstances = 10000;

// Object 1 is a child of object 0: its instances stand in three instance lists.
enum : int32_t { kParent, kChild };

CGameRoom* g_Room = nullptr;

void BuildWorld()
{
    Instance_StaticInit();
    DataFileObject objects[2] = {};
    objects[kParent].present = objects[kChild].present = true;
    objects[kParent].name = "parent";
    objects[kChild].name = "child";
    objects[kParent].parent = -100;
    objects[kChild].parent = kParent;
    objects[kParent].sprite = objects[kChild].sprite = -1;
    objects[kParent].mask = objects[kChild].mask = -1;
    Object_Load(objects, 2);
    Event_Init();
    g_Room = new CGameRoom;
    Run_CurrentRoom = g_Room;
}

std::vector<CGameInstance*> MakeInstances(int count)
{
    std::vector<CGameInstance*> made;
    made.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        made.push_back(g_Room->CreateInstance(kChild, float(i % 100), float(i / 100)));
    return made;
}

// Arguments: the count, and the order (0 oldest first, 1 newest first, 2 shuffled).
void BM_Destroy(benchmark::State& state)
{
    std::mt19937 random(5);
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<CGameInstance*> made = MakeInstances(count);
        if (state.range(1) == 1)
            std::reverse(made.begin(), made.end());
        else if (state.range(1) == 2)
            std::shuffle(made.begin(), made.end(), random);
        state.ResumeTiming();
        for (CGameInstance* instance : made)
            g_Room->DeleteInstance(instance);
        benchmark::DoNotOptimize(g_Room->activeCount);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_Destroy)
    ->Args({kInstances, 0})
    ->Args({kInstances, 1})
    ->Args({kInstances, 2})
    ->Args({2 * kInstances, 2})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    MemoryManager_Init();
    Console_SetCaptureHook([](const char*) {});
    BuildWorld();
    Bench_Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("destroying 10,000 instances newest first / oldest first", "BM_Destroy/10000/1",
                        "BM_Destroy/10000/0", 1.5);
    const double shuffled = reporter.Seconds("BM_Destroy/10000/2"), twice = reporter.Seconds("BM_Destroy/20000/2");
    if (shuffled > 0 && twice > 0)
        BenchRatioReporter::PrintValue("destroying 20,000 instances shuffled / twice 10,000 shuffled",
                                       twice / (2 * shuffled));
    delete g_Room;
    Run_CurrentRoom = nullptr;
    Object_FreeAll();
    ScriptObject_FreeAll();
    benchmark::Shutdown();
    return 0;
}
