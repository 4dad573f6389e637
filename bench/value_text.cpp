// The text form of reals: DynValue_ToText against snprintf of the same formats.
#include "bench/Bench_Ratio.h"
#include "engine/Code/Code_Value.h"
#include "engine/Platform/Platform_MemoryManager.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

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

} // namespace

int main(int argc, char** argv)
{
    MemoryManager_Init();
    MakeReals();
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("text form of reals: DynValue_ToText / snprintf", "BM_ToText", "BM_Snprintf");
    benchmark::Shutdown();
    return 0;
}
