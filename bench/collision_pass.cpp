// The collision pass over 2,000 moving instances of an object with a collision event with itself:
// the spatial tree's lazy updates, candidate queries and pair events against a brute-force loop over
// every pair of the same boxes.
#include "bench/Bench_Ratio.h"
#include "engine/Code/Code_Link.h"
#include "engine/Object/Object_Event.h"
#include "engine/Object/Object_EventLists.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_Type.h"
#include "engine/Option/Option_Main.h"
#include "engine/Room/Room_Class.h"
#include "engine/Run/Run_CollisionTree.h"
#include "engine/Run/Run_Room.h"
#include "engine/Runner/Runner_FormRecords.h"
#include "engine/Sprite/Sprite_Main.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kInstances = 2000;
constexpr int kField = 2000;
constexpr int kSize = 16;

float StartX(int i)
{
    return float((i * 797) % kField);
}
float StartY(int i)
{
    return float((i * 1301) % kField);
}
float Step(int i)
{
    return 0.5f + float(i % 5);
}
float Wrap(float v)
{
    return v >= float(kField) ? v - float(kField) : v;
}

int g_Events = 0;

[[gnu::noinline]] DynValue* OnCollision(CGameInstance*, CGameInstance*, DynValue* result, int32_t, DynValue**)
{
    ++g_Events;
    return result;
}

CodeTableEntry g_Code[] = {{"qxs_Object_mover_Collision_0", OnCollision}, {nullptr, nullptr}};
CodeLinkRecord g_Record{};
CGameRoom* g_Room = nullptr;
std::vector<CGameInstance*> g_Movers;

void BuildWorld()
{
    g_Record.codeCount = 1;
    g_Record.codeTable = g_Code;
    Code_Link_Set(&g_Record);
    Instance_StaticInit();
    Sprite_Init();
    auto* sprite = new CSprite;
    sprite->width = sprite->height = kSize;
    sprite->bboxRight = sprite->bboxBottom = kSize - 1;
    sprite->frameCount = 1;
    const int32_t spriteIndex = Sprite_Register(sprite);
    DataFileEvent collision{4, 0, 0};
    DataFileObject mover = {};
    mover.present = true;
    mover.name = "mover";
    mover.parent = -100;
    mover.sprite = spriteIndex;
    mover.mask = -1;
    mover.eventCount = 1;
    mover.events = &collision;
    Object_Load(&mover, 1);
    Event_Init();
    g_Options.flags |= uint64_t(1) << 26;
    Object_BuildCollisionPairs();
    g_Room = new CGameRoom;
    Run_CurrentRoom = g_Room;
    int32_t id = 100000;
    for (int i = 0; i < kInstances; ++i) {
        auto* instance = new CGameInstance(++id, 0, true, StartX(i), StartY(i));
        InstanceIdTable->Insert(instance->id, instance);
        g_Room->InsertActiveByDepth(instance);
        Collision_OnCreate(instance);
        g_Movers.push_back(instance);
    }
}

void FreeWorld()
{
    Collision_Free();
    Run_CurrentRoom = nullptr;
    delete g_Room;
    g_Room = nullptr;
    Instance_FreeAll();
    g_Movers.clear();
    Object_FreeEventLists();
    Object_FreeAll();
    Sprite_FreeNames();
    ScriptObject_FreeAll();
    Code_Link_Set(nullptr);
}

void BM_TreePass(benchmark::State& state)
{
    BuildWorld();
    for (auto _ : state) {
        for (int n = 0; n < kInstances; ++n) {
            CGameInstance* i = g_Movers[n];
            i->SetPosition(Wrap(i->x + Step(n)), i->y);
        }
        HandleCollision();
        benchmark::DoNotOptimize(g_Events);
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
    FreeWorld();
}

struct Box {
    float x, y;
    int32_t left, top, right, bottom;
};

[[gnu::noinline]] void OnPair(Box*, Box*)
{
    ++g_Events;
}

void BM_BruteForcePairs(benchmark::State& state)
{
    std::vector<Box> boxes(kInstances);
    for (int n = 0; n < kInstances; ++n)
        boxes[n] = {StartX(n), StartY(n), 0, 0, 0, 0};
    for (auto _ : state) {
        for (int n = 0; n < kInstances; ++n) {
            Box& b = boxes[n];
            b.x = Wrap(b.x + Step(n));
            b.left = int32_t(b.x);
            b.top = int32_t(b.y);
            b.right = b.left + kSize - 1;
            b.bottom = b.top + kSize - 1;
        }
        for (int a = 0; a < kInstances; ++a) {
            const Box& p = boxes[a];
            for (int b = a + 1; b < kInstances; ++b) {
                const Box& q = boxes[b];
                if (p.right >= q.left && q.right >= p.left && p.bottom >= q.top && q.bottom >= p.top)
                    OnPair(&boxes[a], &boxes[b]);
            }
        }
        benchmark::DoNotOptimize(g_Events);
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
}

BENCHMARK(BM_TreePass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BruteForcePairs)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("2000 moving instances: collision pass over the tree / brute-force pair loop", "BM_TreePass",
                        "BM_BruteForcePairs");
    benchmark::Shutdown();
    return 0;
}
