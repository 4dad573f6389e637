// Value arithmetic and comparison of compiled code against the same work on plain doubles.
#include "bench/Bench_Ratio.h"
#include "engine/Code/Code_Operators.h"
#include "engine/Platform/Platform_MemoryManager.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kCount = 1024;

std::vector<double> Reals()
{
    std::vector<double> reals(kCount);
    for (int i = 0; i < kCount; ++i)
        reals[i] = i * 0.37 - 100.0;
    return reals;
}

void BM_DynValue_AddReal(benchmark::State& state)
{
    const std::vector<double> reals = Reals();
    for (auto _ : state) {
        DynValue sum = DynValue_Real(0);
        for (double x : reals)
            sum = DynValue_AddReal(sum, x);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_Double_Add(benchmark::State& state)
{
    const std::vector<double> reals = Reals();
    for (auto _ : state) {
        double sum = 0;
        for (double x : reals) {
            sum += x;
            benchmark::DoNotOptimize(sum);  // one add per step, as the value path does
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

// Pairs of values: reals only, or mixed kinds (real/int32, int64/real, bool/real).
std::vector<DynValue> Operands(bool mixed)
{
    std::vector<DynValue> values(2 * kCount);
    for (int i = 0; i < kCount; ++i) {
        double x = i * 0.5, y = (i % 7) * 0.25;
        if (!mixed || i % 3 == 0) {
            values[2 * i] = DynValue_Real(x);
            values[2 * i + 1] = DynValue_Real(y);
        } else if (i % 3 == 1) {
            values[2 * i] = DynValue_Real(x);
            values[2 * i + 1] = DynValue_Int32(int32_t(y));
        } else {
            values[2 * i] = DynValue_Int64(int64_t(x));
            values[2 * i + 1] = DynValue_Bool(i & 1);
        }
    }
    return values;
}

void BM_DynValue_Compare(benchmark::State& state)
{
    const std::vector<DynValue> values = Operands(state.range(0) != 0);
    for (auto _ : state) {
        int32_t total = 0;
        for (int i = 0; i < kCount; ++i)
            total += DynValue_Compare(values[2 * i], values[2 * i + 1], false, MathEpsilon);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

// The same tolerance rule on plain doubles.
void BM_Double_Compare(benchmark::State& state)
{
    std::vector<double> values(2 * kCount);
    for (int i = 0; i < kCount; ++i) {
        values[2 * i] = i * 0.5;
        values[2 * i + 1] = (i % 7) * 0.25;
    }
    for (auto _ : state) {
        int32_t total = 0;
        for (int i = 0; i < kCount; ++i) {
            double d = values[2 * i] - values[2 * i + 1];
            total += std::fabs(d) <= MathEpsilon ? 0 : (d < 0 ? -1 : 1);
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

BENCHMARK(BM_DynValue_AddReal);
BENCHMARK(BM_Double_Add);
BENCHMARK(BM_DynValue_Compare)->Arg(0)->Arg(1);
BENCHMARK(BM_Double_Compare);

} // namespace

int main(int argc, char** argv)
{
    MemoryManager_Init();
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("DynValue_AddReal / double add", "BM_DynValue_AddReal", "BM_Double_Add");
    reporter.PrintRatio("DynValue_Compare reals / double compare", "BM_DynValue_Compare/0", "BM_Double_Compare");
    reporter.PrintRatio("DynValue_Compare mixed kinds / double compare", "BM_DynValue_Compare/1", "BM_Double_Compare");
    benchmark::Shutdown();
    return 0;
}
