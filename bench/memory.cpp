// Small-block allocation and free: the memory manager's pools against malloc/free.
#include "engine/Platform/Platform_MemoryManager.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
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

// Prints as usual and keeps each run's time per iteration for the ratios.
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
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* size : {"16", "32", "64"}) {
        auto engine = reporter.times.find(std::string("BM_MemoryManager/") + size);
        auto plain = reporter.times.find(std::string("BM_Malloc/") + size);
        if (engine != reporter.times.end() && plain != reporter.times.end() && plain->second > 0)
            std::printf("%s-byte blocks: memory manager / malloc = %.2f\n", size, engine->second / plain->second);
    }
    benchmark::Shutdown();
    return 0;
}
