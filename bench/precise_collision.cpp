// Per-pixel collision of two 64 x 64 masked frames, axis-aligned, whose solid halves do not meet
// (the whole overlap is walked): the engine's test against a plain byte-AND over the same overlap.
#include "bench/Bench_Ratio.h"
#include "engine/Sprite/Sprite_Main.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int32_t kSide = 64;

// A 64 x 64 sprite whose left (or right) half is solid.
std::unique_ptr<CSprite> HalfSprite(bool left)
{
    std::vector<uint32_t> pixels(size_t(kSide) * kSide, 0);
    for (int32_t y = 0; y < kSide; y++)
        for (int32_t x = 0; x < kSide; x++)
            if ((x < kSide / 2) == left)
                pixels[size_t(y) * kSide + x] = 0xFFFFFFFFu;
    auto sprite = std::make_unique<CSprite>();
    sprite->LoadFromPixels(reinterpret_cast<const uint8_t*>(pixels.data()), kSide, kSide, 1, true, true, false, 0, 0,
                           true);
    return sprite;
}

void BM_Engine(benchmark::State& state)
{
    auto a = HalfSprite(true), b = HalfSprite(false);
    const SpriteBox box{100, 100, 100 + kSide - 1, 100 + kSide - 1};
    for (auto _ : state) {
        bool hit = PreciseCollision(a.get(), 0, box, 100, 100, b.get(), 0, box, 1, 1, 0, 1, 1, 0, 100, 100);
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

void BM_PlainByteAnd(benchmark::State& state)
{
    auto a = HalfSprite(true), b = HalfSprite(false);
    const uint8_t* ma = a->MaskFor(0);
    const uint8_t* mb = b->MaskFor(0);
    for (auto _ : state) {
        bool hit = false;
        for (int32_t x = 0; x < kSide && !hit; x++)
            for (int32_t y = 0; y < kSide; y++)
                if (ma[y * kSide + x] & mb[y * kSide + x]) {
                    hit = true;
                    break;
                }
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

BENCHMARK(BM_Engine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainByteAnd)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("precise collision of 64x64 masks / plain byte-AND", "BM_Engine", "BM_PlainByteAnd");
    benchmark::Shutdown();
    return 0;
}
