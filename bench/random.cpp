// Random draws: the random built-in's typed entry (one generator step and a multiply) against a
// raw xorshift generator producing the same kind of real.
#include "engine/Function/Function_Math.h"
#include "engine/Support/Support_Random.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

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

// Prints as usual and keeps each run's time per iteration for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto engine = reporter.times.find("BM_MathRandom");
    auto plain = reporter.times.find("BM_Xorshift");
    if (engine != reporter.times.end() && plain != reporter.times.end() && plain->second > 0)
        std::printf("10^7 draws: random / raw xorshift = %.2f\n", engine->second / plain->second);
    benchmark::Shutdown();
    return 0;
}
