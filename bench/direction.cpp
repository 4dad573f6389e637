// Directions and components over a million points: the typed entries of point_direction and
// lengthdir_x/_y (exact float constants and the snap) against the plain float formulas.
#include "bench/Bench_Ratio.h"
#include "engine/Function/Function_Math.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kPoints = 1000000;

struct Points {
    std::vector<float> x, y;
    Points() : x(kPoints), y(kPoints)
    {
        uint32_t s = 12345;
        for (int n = 0; n < kPoints; ++n) {
            s = s * 1664525u + 1013904223u;
            x[n] = float(s >> 8) / 65536.0f - 128.0f;
            s = s * 1664525u + 1013904223u;
            y[n] = float(s >> 8) / 65536.0f - 128.0f;
        }
    }
};

const Points& ThePoints()
{
    static Points points;
    return points;
}

void BM_Engine(benchmark::State& state)
{
    const Points& p = ThePoints();
    for (auto _ : state) {
        float sum = 0.0f;
        for (int n = 0; n < kPoints; ++n) {
            float d = Math_PointDirection(0.0f, 0.0f, p.x[n], p.y[n]);
            sum += Math_LengthdirX(4.0f, d) + Math_LengthdirY(4.0f, d);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_PlainFloat(benchmark::State& state)
{
    const Points& p = ThePoints();
    for (auto _ : state) {
        float sum = 0.0f;
        for (int n = 0; n < kPoints; ++n) {
            float d = std::atan2(-p.y[n], p.x[n]) * (180.0f / 3.14159265f);
            if (d < 0.0f)
                d += 360.0f;
            float r = d * (3.14159265f / 180.0f);
            sum += std::cos(r) * 4.0f - std::sin(r) * 4.0f;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

BENCHMARK(BM_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFloat)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("10^6 points: point_direction + lengthdir / plain float formulas", "BM_Engine", "BM_PlainFloat");
    benchmark::Shutdown();
    return 0;
}
