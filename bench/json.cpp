// json_decode of a 1 MB nested map (parse and build the maps and lists, then free them) against
// json-c's parse alone of the same text.
#include "bench/Bench_Ratio.h"
#include "engine/Function/Function_Data_Structures/Ds_Builtins.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/Function/Function_Json.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Digest.h"

#include <benchmark/benchmark.h>
#include <json-c/json.h>

#include <string>

namespace {

// Records of a save-like shape, nested three deep, until the text passes 1 MB.
std::string NestedText()
{
    std::string text = "{";
    for (int i = 0; text.size() < (1u << 20); ++i) {
        if (i)
            text += ",";
        std::string n = std::to_string(i);
        text += "\"room" + n + "\":{\"id\":" + n + ",\"name\":\"item " + n + "\",\"visited\":true,"
                "\"pos\":{\"x\":1.5,\"y\":-2.25},\"flags\":[1,2,\"three\",{\"deep\":null}]}";
    }
    return text + "}";
}

const std::string& Text()
{
    static const std::string text = NestedText();
    return text;
}

void BM_JsonDecode(benchmark::State& state)
{
    for (auto _ : state) {
        int32_t map = Json_DecodeText(Text().c_str());
        benchmark::DoNotOptimize(map);
        DsMap_DestroyNested(map);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Text().size()));
}

void BM_JsonTokenerParse(benchmark::State& state)
{
    for (auto _ : state) {
        json_object* object = json_tokener_parse(Text().c_str());
        benchmark::DoNotOptimize(object);
        json_object_put(object);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Text().size()));
}

BENCHMARK(BM_JsonDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonTokenerParse)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    MemoryManager_Init();
    CRC32_InitTable();
    Ds_RegisterBuiltins();
    Bench_Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("json_decode of a 1 MB nested map / json_tokener_parse", "BM_JsonDecode", "BM_JsonTokenerParse",
                        2.0);
    Ds_Free();
    benchmark::Shutdown();
    return 0;
}
