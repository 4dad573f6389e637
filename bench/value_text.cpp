// The text form of reals: DynValue_ToText against snprintf of the same formats.
#include "engine/Code/Code_Value.h"
#include "engine/Platform/Platform_MemoryManager.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

namespace {

// Half integral, half with fractions, as printed scores and positions are.
constexpr int kCount = 64;
double g_Reals[kCount];

void MakeReals()
{
    for (int i = 0; i < kCount; ++i)
        g_Reals[i] = (i % 2) ? i * 37.25 - 500.0 : double(i * 1013);
}

void BM_ToText(benchmark::State& state)
{
    int32_t capacity = 4096;
    char* start = static_cast<char*>(MEM_ALLOC(size_t(capacity)));
    for (auto _ : state) {
        char* end = start;
        for (double x : g_Reals)
            DynValue_ToText(&end, &start, &capacity, DynValue_Real(x));
        benchmark::DoNotOptimize(start);
    }
    MEM_FREE(start);
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_Snprintf(benchmark::State& state)
{
    char text[4096];
    for (auto _ : state) {
        char* end = text;
        for (double x : g_Reals) {
            int n = x == std::trunc(x) ? snprintf(end, 64, "%lld", static_cast<long long>(x))
                                       : snprintf(end, 64, "%.2f", x);
            end += n;
        }
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

BENCHMARK(BM_ToText);
BENCHMARK(BM_Snprintf);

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
    MemoryManager_Init();
    MakeReals();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto engine = reporter.times.find("BM_ToText");
    auto plain = reporter.times.find("BM_Snprintf");
    if (engine != reporter.times.end() && plain != reporter.times.end() && plain->second > 0)
        std::printf("text form of reals: DynValue_ToText / snprintf = %.2f\n", engine->second / plain->second);
    benchmark::Shutdown();
    return 0;
}
