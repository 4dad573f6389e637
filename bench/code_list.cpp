// Making 20,000 code objects and deleting them oldest first, as a game's end deletes its code table
// and its events' code, against plain allocations of the same size made and freed in the same order.
#include "bench/Bench_Ratio.h"
#include "engine/Code/Code_CodeObject.h"
#include "engine/Code/Code_Function.h"
#include "engine/Platform/Platform_MemoryManager.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int32_t kCodes = 20000;

void BM_CodeObjectsOldestFirst(benchmark::State& state)
{
    std::vector<CCode*> codes(kCodes);
    for (auto _ : state) {
        for (int32_t i = 0; i < kCodes; ++i) {
            codes[size_t(i)] = new CCode;
            codes[size_t(i)]->Init(i, false);
        }
        for (CCode* code : codes)
            delete code;
        benchmark::DoNotOptimize(Code_ListHead());
    }
    state.SetItemsProcessed(state.iterations() * kCodes);
}

struct PlainCode {
    char bytes[sizeof(CCode)];
};

void BM_PlainAllocations(benchmark::State& state)
{
    std::vector<PlainCode*> codes(kCodes);
    for (auto _ : state) {
        for (int32_t i = 0; i < kCodes; ++i) {
            codes[size_t(i)] = new PlainCode;
            codes[size_t(i)]->bytes[0] = char(i);
        }
        for (PlainCode* code : codes)
            delete code;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCodes);
}

BENCHMARK(BM_CodeObjectsOldestFirst);
BENCHMARK(BM_PlainAllocations);

} // namespace

int main(int argc, char** argv)
{
    MemoryManager_Init();
    // Without compiled code a code object binds nothing: only the list is at work.
    Code_CompiledMode = false;
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("20,000 code objects made and deleted oldest first / plain allocations",
                        "BM_CodeObjectsOldestFirst", "BM_PlainAllocations");
    benchmark::Shutdown();
    return 0;
}
