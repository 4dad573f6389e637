// Small-block allocation and free: the memory manager's pools against malloc/free.
#include "bench/Bench_Ratio.h"
#include "engine/Platform/Platform_MemoryManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

// Many blocks live at once, as strings and value arrays do, then all go back.
constexpr int kBatch = 256;

void BM_MemoryManager(benchmark::State& state)
{
    size_t size = size_t(state.range(0));
    void* blocks[kBatch];
    for (auto _ : state) {
        for (void*& block : blocks) {
            block = MEM_ALLOC_UNCLEARED(size);
            benchmark::DoNotOptimize(block);
        }
        for (void* block : blocks)
            MEM_FREE(block);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_Malloc(benchmark::State& state)
{
    size_t size = size_t(state.range(0));
    void* blocks[kBatch];
    for (auto _ : state) {
        for (void*& block : blocks) {
            block = std::malloc(size);
            benchmark::DoNotOptimize(block);
        }
        for (void* block : blocks)
            std::free(block);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

BENCHMARK(BM_MemoryManager)->Arg(16)->Arg(32)->Arg(64);
BENCHMARK(BM_Malloc)->Arg(16)->Arg(32)->Arg(64);

} // namespace

int main(int argc, char** argv)
{
    MemoryManager_Init();
    Bench_Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const std::string size : {"16", "32", "64"})
        reporter.PrintRatio(size + "-byte blocks: memory manager / malloc", "BM_MemoryManager/" + size, "BM_Malloc/" + size, 1.5);
    benchmark::Shutdown();
    return 0;
}
