// The draw batch on the CPU alone (a GL that does nothing): 50,000 sprite quads through the region
// drawing and the batch against a plain loop writing the same vertices into an array; and 10,000
// quads alternating two texture pages, where every quad cuts the batch, with the flushes counted.
#include "bench/Bench_NullGL.h"
#include "bench/Bench_Ratio.h"
#include "engine/Graphics/Graphics_TextureDraw.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int kSprites = 50000;
constexpr int kAlternating = 10000;

using bench_gl::g_PageA;
using bench_gl::g_PageB;
using bench_gl::StartRenderer;

long g_MeasuredFlushes = 0;

// A 16 x 16 frame on the page with a crop, as sprite frames are.
TexturePageRegion Region(int page)
{
    return TexturePageRegion{16, 16, 14, 15, 1, 1, 14, 15, 16, 16, int16_t(page)};
}

float X(int i)
{
    return float(i % 960);
}

float Y(int i)
{
    return float((i * 7) % 540);
}

void BM_BatchSprites(benchmark::State& state)
{
    StartRenderer();
    TexturePageRegion region = Region(g_PageA);
    for (auto _ : state) {
        for (int i = 0; i < kSprites; ++i)
            TexturePageRegion_DrawExt(&region, 0xFFFFFF, 8, 8, X(i), Y(i), 1, 1, 0, 1);
        Batch_Flush();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}

// The same six vertices per sprite (corners from the crop, origin and scale; texture
// coordinates of the frame) written into one array.
void BM_PlainVertices(benchmark::State& state)
{
    std::vector<Vertex24> vertices(size_t(kSprites) * 6);
    const TexturePageRegion region = Region(0);
    const float inv = 1.0f / 64;
    for (auto _ : state) {
        Vertex24* v = vertices.data();
        for (int i = 0; i < kSprites; ++i, v += 6) {
            const float x = X(i), y = Y(i);
            const float left = x - (8 - region.cropX), top = y - (8 - region.cropY);
            const float right = x + (region.cropX + region.targetWidth - 8);
            const float bottom = y + (region.cropY + region.targetHeight - 8);
            const float u0 = region.x * inv, v0 = region.y * inv;
            const float u1 = (region.x + region.width) * inv, v1 = (region.y + region.height) * inv;
            v[0] = Vertex24{left, top, 0, 0xFFFFFFFFu, u0, v0};
            v[1] = Vertex24{right, top, 0, 0xFFFFFFFFu, u1, v0};
            v[2] = Vertex24{right, bottom, 0, 0xFFFFFFFFu, u1, v1};
            v[3] = v[2];
            v[4] = Vertex24{left, bottom, 0, 0xFFFFFFFFu, u0, v1};
            v[5] = v[0];
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}

void BM_AlternatingPages(benchmark::State& state)
{
    StartRenderer();
    TexturePageRegion a = Region(g_PageA), b = Region(g_PageB);
    long flushes = 0;
    for (auto _ : state) {
        const int before = g_DrawBatch.flushCount;
        for (int i = 0; i < kAlternating; ++i)
            TexturePageRegion_DrawExt(i % 2 ? &b : &a, 0xFFFFFF, 8, 8, X(i), Y(i), 1, 1, 0, 1);
        Batch_Flush();
        flushes = g_DrawBatch.flushCount - before;
    }
    state.counters["flushes"] = double(flushes);
    g_MeasuredFlushes = flushes;
    state.SetItemsProcessed(state.iterations() * kAlternating);
}

BENCHMARK(BM_BatchSprites)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainVertices)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AlternatingPages)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("50000 sprite quads: region drawing + batch / plain vertex writes", "BM_BatchSprites",
                        "BM_PlainVertices");
    std::printf("%d quads on alternating pages: %ld flushes per run\n", kAlternating, g_MeasuredFlushes);
    benchmark::Shutdown();
    return 0;
}
