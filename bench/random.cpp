// Random draws: the random built-in's typed entry (one generator step and a multiply) against a
// raw xorshift generator producing the same kind of real.
#include "bench/Bench_Ratio.h"
#include "engine/Function/Function_Math.h"
#include "engine/Support/Support_Random.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kDraws = 10000000;

void BM_MathRandom(benchmark::State& state)
{
    Random_Seed(42);
    for (auto _ : state) {
        double sum = 0.0;
        for (int n = 0; n < kDraws; ++n)
            sum += Math_Random(100.0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
}

void BM_Xorshift(benchmark::State& state)
{
    uint32_t x = 42;
    for (auto _ : state) {
        double sum = 0.0;
        for (int n = 0; n < kDraws; ++n) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            sum += double(x) * (1.0 / 4294967296.0) * 100.0;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
}

BENCHMARK(BM_MathRandom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Xorshift)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("10^7 draws: random / raw xorshift", "BM_MathRandom", "BM_Xorshift");
    benchmark::Shutdown();
    return 0;
}
