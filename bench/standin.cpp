// The stand-in game data: generating it from the manifest, and loading it (both passes over every
// chunk) against reading the same bytes from the file.
#include "bench/Bench_Ratio.h"
#include "engine/Code/Code_CodeObject.h"
#include "engine/Code/Code_Link.h"
#include "engine/Object/Object_Event.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_Type.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Script/Script_Main.h"
#include "engine/Variable/Variable_Access.h"
#include "standin/Standin_Resources.h"
#include "standin/generator/Standin_Data.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// The plain read: the file's size, then its bytes in one call.
std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::vector<uint8_t> bytes(size_t(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    return bytes;
}

const std::vector<uint8_t>& File()
{
    static const std::vector<uint8_t> file = ReadBytes(ORRERY_STANDIN_DATA);
    return file;
}

int FakeTexture(const uint8_t*, uint32_t, uint32_t, uint32_t)
{
    return 1;
}

void BM_GenerateStandin(benchmark::State& state)
{
    std::vector<std::vector<uint8_t>> oggs;
    for (size_t i = 0; i < Standin_Tones().size(); i++)
        oggs.push_back(ReadBytes(std::string(ORRERY_STANDIN_DATA) + ".tones/tone" + std::to_string(i) + ".ogg"));
    for (auto _ : state) {
        StandinManifest manifest;
        std::string error;
        bool ok = Standin_ReadManifest(ORRERY_STANDIN_MANIFEST, manifest, error);
        std::vector<uint8_t> bytes = Standin_BuildDataFile(manifest, oggs);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(bytes.data());
    }
}

void BM_LoadStandin(benchmark::State& state)
{
    const std::vector<uint8_t>& file = File();
    DataFile_SetTextureCreator(FakeTexture);
    for (auto _ : state) {
        bool ok = Code_Load(file.data(), uint32_t(file.size())) && LoadGameData();
        benchmark::DoNotOptimize(ok);
        // Freeing is the game end's work, not the load's.
        state.PauseTiming();
        Object_FreeAll();
        Script_Free();
        Code_ClearTable();
        DataFile_Release();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}

void BM_ReadStandin(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<uint8_t> bytes = ReadBytes(ORRERY_STANDIN_DATA);
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(File().size()));
}

BENCHMARK(BM_GenerateStandin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadStandin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadStandin)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    MemoryManager_Init();
    Instance_StaticInit();
    Event_Init();
    Variable_InitGlobalFlags();
    // Every compiled function unwritten: each binds to the stub that logs its name.
    static std::vector<CodeTableEntry> table;
    for (const char* name : Standin::CodeNames)
        table.push_back({name, nullptr});
    table.push_back({nullptr, nullptr});
    static VariableRef* noVariables[] = {nullptr};
    static CodeLinkRecord record{};
    record.declaredVariableCount = record.instanceVariableCount = 3;
    record.codeCount = uint32_t(Standin::CodeCount);
    record.variableRefs = noVariables;
    record.codeTable = table.data();
    Code_Link_Set(&record);

    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("stand-in data file: %zu bytes\n", File().size());
    reporter.PrintRatio("stand-in data file: load / read (target 3)", "BM_LoadStandin", "BM_ReadStandin");
    benchmark::Shutdown();
    return 0;
}
