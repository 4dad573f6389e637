// Map lookups by string key and list appends through the data-structure built-ins, against
// std::unordered_map and std::vector doing the same work.
#include "bench/Bench_Ratio.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Data_Structures/Ds_Builtins.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Digest.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kListAdds = 10000;

BuiltinFunction Builtin(const char* name)
{
    int32_t index = -1;
    Code_Function_Find(name, &index);
    return Code_Function_Entry(index)->function;
}

std::vector<std::string> Keys(int n)
{
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i)
        keys.push_back("player_item_" + std::to_string(i * 7919));
    return keys;
}

// String key values for the built-in calls, freed at the end.
struct KeyValues {
    std::vector<DynValue> values;
    explicit KeyValues(const std::vector<std::string>& keys)
    {
        for (const std::string& k : keys) {
            DynValue v = DynValue_Undefined();
            Value_MakeString(v, k.c_str());
            values.push_back(v);
        }
    }
    ~KeyValues()
    {
        for (DynValue& v : values)
            v.Destroy();
    }
};

void BM_DsMapFindValue(benchmark::State& state)
{
    const std::vector<std::string> keys = Keys(int(state.range(0)));
    KeyValues keyValues(keys);
    BuiltinFunction create = Builtin("ds_map_create");
    BuiltinFunction add = Builtin("ds_map_add");
    BuiltinFunction find = Builtin("ds_map_find_value");
    BuiltinFunction destroy = Builtin("ds_map_destroy");
    DynValue handle = DynValue_Undefined();
    create(&handle, nullptr, nullptr, 0, nullptr);
    for (size_t i = 0; i < keys.size(); ++i) {
        DynValue args[3] = {handle, keyValues.values[i], DynValue_Real(double(i))};
        DynValue result = DynValue_Undefined();
        add(&result, nullptr, nullptr, 3, args);
    }
    for (auto _ : state) {
        double total = 0;
        for (const DynValue& key : keyValues.values) {
            DynValue args[2] = {handle, key};
            DynValue result = DynValue_Undefined();
            find(&result, nullptr, nullptr, 2, args);
            total += result.real;
        }
        benchmark::DoNotOptimize(total);
    }
    destroy(&handle, nullptr, nullptr, 1, &handle);
    state.SetItemsProcessed(state.iterations() * int64_t(keys.size()));
}

void BM_UnorderedMapFind(benchmark::State& state)
{
    const std::vector<std::string> keys = Keys(int(state.range(0)));
    std::unordered_map<std::string, double> map;
    for (size_t i = 0; i < keys.size(); ++i)
        map.emplace(keys[i], double(i));
    for (auto _ : state) {
        double total = 0;
        for (const std::string& key : keys) {
            auto it = map.find(key);
            total += it != map.end() ? it->second : 0.0;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(keys.size()));
}

void BM_DsListAdd(benchmark::State& state)
{
    BuiltinFunction create = Builtin("ds_list_create");
    BuiltinFunction add = Builtin("ds_list_add");
    BuiltinFunction destroy = Builtin("ds_list_destroy");
    for (auto _ : state) {
        DynValue handle = DynValue_Undefined();
        create(&handle, nullptr, nullptr, 0, nullptr);
        for (int i = 0; i < kListAdds; ++i) {
            DynValue args[2] = {handle, DynValue_Real(i * 0.5)};
            DynValue result = DynValue_Undefined();
            add(&result, nullptr, nullptr, 2, args);
        }
        destroy(&handle, nullptr, nullptr, 1, &handle);
    }
    state.SetItemsProcessed(state.iterations() * kListAdds);
}

void BM_VectorPushBack(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<double> list;
        for (int i = 0; i < kListAdds; ++i)
            list.push_back(i * 0.5);
        benchmark::DoNotOptimize(list.data());
    }
    state.SetItemsProcessed(state.iterations() * kListAdds);
}

BENCHMARK(BM_DsMapFindValue)->Arg(16)->Arg(256)->Arg(4096);
BENCHMARK(BM_UnorderedMapFind)->Arg(16)->Arg(256)->Arg(4096);
BENCHMARK(BM_DsListAdd);
BENCHMARK(BM_VectorPushBack);

} // namespace

int main(int argc, char** argv)
{
    // Both sides grow blocks through the system heap: keep it from giving memory back to the
    // system and taking it again every iteration, which would time page faults, not the lists.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    MemoryManager_Init();
    CRC32_InitTable();
    Ds_RegisterBuiltins();
    Bench_Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* n : {"16", "256", "4096"}) {
        std::string label = std::string("ds_map_find_value, ") + n + " string keys / unordered_map find";
        reporter.PrintRatio(label, std::string("BM_DsMapFindValue/") + n, std::string("BM_UnorderedMapFind/") + n);
    }
    reporter.PrintRatio("ds_list_add of 10,000 reals / vector push_back", "BM_DsListAdd", "BM_VectorPushBack", 3.0);
    Ds_Free();
    benchmark::Shutdown();
    return 0;
}
