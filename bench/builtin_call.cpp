// A built-in called by registry index with four real arguments, as compiled code calls it, against
// a direct C++ call doing the same sum.
#include "bench/Bench_Ratio.h"
#include "engine/Code/Code_Call.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Value.h"
#include "engine/Platform/Platform_MemoryManager.h"

#include <benchmark/benchmark.h>

namespace {

void F_Sum4(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    double sum = 0;
    for (int32_t i = 0; i < argc; ++i)
        sum += args[i].real;
    *result = DynValue_Real(sum);
}

// The baseline: the same body, reached by a plain call through a function pointer.
[[gnu::noinline]] double Sum4(double a, double b, double c, double d)
{
    return a + b + c + d;
}
double (*volatile g_Direct)(double, double, double, double) = Sum4;

int32_t g_Index = -1;

void BM_CallBuiltinByIndex(benchmark::State& state)
{
    DynValue a = DynValue_Real(1), b = DynValue_Real(2), c = DynValue_Real(3), d = DynValue_Real(4);
    DynValue* args[] = {&a, &b, &c, &d};
    DynValue result = DynValue_Real(0);
    for (auto _ : state) {
        VM_CallBuiltin(nullptr, nullptr, &result, 4, g_Index, args);
        benchmark::DoNotOptimize(result);
        a.real += 1;
    }
}

void BM_DirectCall(benchmark::State& state)
{
    double a = 1, b = 2, c = 3, d = 4, result = 0;
    for (auto _ : state) {
        result = g_Direct(a, b, c, d);
        benchmark::DoNotOptimize(result);
        a += 1;
    }
}

BENCHMARK(BM_CallBuiltinByIndex);
BENCHMARK(BM_DirectCall);

} // namespace

int main(int argc, char** argv)
{
    MemoryManager_Init();
    Code_Function_Add("sum4", F_Sum4, 4);
    Code_Function_Find("sum4", &g_Index);
    Bench_Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("built-in call by index / direct call", "BM_CallBuiltinByIndex", "BM_DirectCall", 3.0);
    benchmark::Shutdown();
    return 0;
}
