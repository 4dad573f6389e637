// 1,000 instances moving every step, each then tested against a rectangle: the engine's lazy box
// recompute (mask sprite, scale, rounding) and rectangle test against a plain float box loop doing
// the same arithmetic.
#include "bench/Bench_Ratio.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Sprite/Sprite_Main.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kInstances = 1000;
constexpr float kSize = 16;
// The rectangle every instance is tested against: a quarter of the field they move in.
constexpr double kRectLeft = 100, kRectTop = 100, kRectRight = 300, kRectBottom = 300;

float StartX(int i)
{
    return float((i * 37) % 400);
}
float StartY(int i)
{
    return float((i * 91) % 400);
}
float Step(int i)
{
    return 0.25f + float(i % 7) * 0.5f;
}

std::vector<CGameInstance*> g_Instances;

void BuildWorld()
{
    Instance_StaticInit();
    Sprite_Init();
    auto* sprite = new CSprite;
    sprite->width = sprite->height = int32_t(kSize);
    sprite->bboxRight = sprite->bboxBottom = int32_t(kSize) - 1;
    sprite->frameCount = 1;
    int32_t index = Sprite_Register(sprite);
    int32_t id = 100000;
    for (int i = 0; i < kInstances; ++i) {
        auto* instance = new CGameInstance(++id, -100, false, StartX(i), StartY(i));
        instance->SetSpriteIndex(index);
        g_Instances.push_back(instance);
    }
}

void FreeWorld()
{
    for (CGameInstance* i : g_Instances)
        delete i;
    g_Instances.clear();
    Sprite_FreeNames();
    ScriptObject_FreeAll();
}

void BM_Engine(benchmark::State& state)
{
    BuildWorld();
    for (auto _ : state) {
        int hits = 0;
        for (int n = 0; n < kInstances; ++n) {
            CGameInstance* i = g_Instances[n];
            float x = i->x + Step(n);
            i->SetPosition(x >= 400 ? x - 400 : x, i->y);
            hits += i->CollidesWithRectangle(false, kRectLeft, kRectTop, kRectRight, kRectBottom);
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
    FreeWorld();
}

struct PlainBox {
    float x, y;
    int32_t left, top, right, bottom;
};

void BM_PlainFloat(benchmark::State& state)
{
    std::vector<PlainBox> boxes(kInstances);
    for (int n = 0; n < kInstances; ++n)
        boxes[n] = {StartX(n), StartY(n), 0, 0, 0, 0};
    for (auto _ : state) {
        int hits = 0;
        for (int n = 0; n < kInstances; ++n) {
            PlainBox& b = boxes[n];
            float x = b.x + Step(n);
            b.x = x >= 400 ? x - 400 : x;
            b.left = int32_t(std::nearbyint(b.x));
            b.top = int32_t(std::nearbyint(b.y));
            b.right = int32_t(std::nearbyint(float(b.left) + kSize)) - 1;
            b.bottom = int32_t(std::nearbyint(float(b.top) + kSize)) - 1;
            hits += !(kRectLeft >= b.right + 1 || kRectRight < b.left || kRectTop >= b.bottom + 1 ||
                      kRectBottom < b.top);
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
}

BENCHMARK(BM_Engine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainFloat)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("1000 moving instances: box recompute + rectangle test / plain float boxes", "BM_Engine",
                        "BM_PlainFloat");
    benchmark::Shutdown();
    return 0;
}
