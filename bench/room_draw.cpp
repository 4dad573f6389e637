// Room drawing on the CPU alone (a GL that does nothing): 10,000 instances of a 16 x 16 sprite drawn
// by their default draw through the room's view drawing, against the batch alone fed the same quads.
#include "bench/Bench_NullGL.h"
#include "bench/Bench_Ratio.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Draw.h"
#include "engine/Run/Run_Room.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Support/Support_Helpers.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kInstances = 10000;
constexpr int kRoomWidth = 1024, kRoomHeight = 1024;

struct World {
    CGameRoom room;
    std::vector<CGameInstance*> instances;
    int32_t sprite = -1;
};

// Instances spread over the room (all visible through the view), plain-drawn like placed ones.
World& TheWorld()
{
    static World* world = nullptr;
    if (world)
        return *world;
    bench_gl::StartRenderer();
    Instance_StaticInit();
    Sprite_Init();
    world = new World;
    std::vector<uint8_t> pixels(16 * 16 * 4, 255);
    world->sprite = Sprite_AddFromBitmapData(pixels.data(), 16, 16, 1, false, false, 0, 0);
    world->room.width = kRoomWidth;
    world->room.height = kRoomHeight;
    world->room.showBackgroundColour = false;
    for (int i = 0; i < kInstances; ++i) {
        auto* instance = new CGameInstance(100001 + i, -1, false, float((i * 37) % (kRoomWidth - 16)),
                                           float((i * 53) % (kRoomHeight - 16)));
        instance->sprite_index = world->sprite;
        instance->flags |= INSTANCE_VISIBLE | INSTANCE_PLAIN_TRANSFORM;
        world->room.AppendActive(instance);
        world->instances.push_back(instance);
    }
    return *world;
}

void BM_RoomDefaultDraw(benchmark::State& state)
{
    World& w = TheWorld();
    Run_CurrentRoom = &w.room;
    LayerGameFlag = true;
    const CullRect view{0, 0, kRoomWidth, kRoomHeight};
    for (auto _ : state) {
        DrawTheRoom(view);
        Batch_Flush();
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
    Run_CurrentRoom = nullptr;
}

// The same quads written straight into the batch: position, white, the frame's texture rectangle.
void BM_PlainBatchQuads(benchmark::State& state)
{
    World& w = TheWorld();
    GLTexture* texture = Texture_GetGL(bench_gl::g_PageA);
    for (auto _ : state) {
        for (const CGameInstance* i : w.instances) {
            auto* v = static_cast<Vertex24*>(Batch_Alloc(PrimType_TriangleList, texture, 24, 6));
            const float l = i->x, t = i->y, r = l + 16.0f, b = t + 16.0f;
            v[0] = Vertex24{l, t, 0, 0xFFFFFFFFu, 0, 0};
            v[1] = Vertex24{r, t, 0, 0xFFFFFFFFu, 1, 0};
            v[2] = Vertex24{r, b, 0, 0xFFFFFFFFu, 1, 1};
            v[3] = v[2];
            v[4] = Vertex24{l, b, 0, 0xFFFFFFFFu, 0, 1};
            v[5] = v[0];
        }
        Batch_Flush();
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
}

BENCHMARK(BM_RoomDefaultDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainBatchQuads)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("10,000 instances of a 16 x 16 sprite: room drawing (default draw) / plain batch quads",
                        "BM_RoomDefaultDraw", "BM_PlainBatchQuads");
    benchmark::Shutdown();
    return 0;
}
