// One thread builds event maps while the main thread reads and destroys them through the map
// built-ins. Built with ThreadSanitizer by scripts/tsan.sh; an ordinary test otherwise.
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Data_Structures/Ds_AsyncMap.h"
#include "engine/Function/Function_Data_Structures/Ds_Builtins.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/Support/Support_Digest.h"
#include "tests/support/Test_Support.h"

#include <atomic>
#include <string>
#include <thread>

namespace {

constexpr int kMaps = 300;

// Runs a registered built-in by name.
DynValue Call(const char* name, std::initializer_list<DynValue> arguments)
{
    int32_t index = -1;
    Code_Function_Find(name, &index);
    BuiltinFunction builtin = Code_Function_Entry(index)->function;
    DynValue args[3];
    int32_t n = 0;
    for (const DynValue& a : arguments)
        args[n++] = a;
    DynValue result = DynValue_Undefined();
    builtin(&result, nullptr, nullptr, n, args);
    return result;
}

} // namespace

TEST(AsyncMapThreads, BuilderThreadAndMainThreadShareTheMapTable)
{
    CRC32_InitTable();   // engine start-up does this before any thread runs
    Ds_Free();
    Code_Function_Clear();
    Ds_RegisterBuiltins();
    std::atomic<int> published{0};
    std::atomic<int32_t> handles[kMaps];
    std::thread builder([&] {
        for (int i = 0; i < kMaps; ++i) {
            std::string name = "source " + std::to_string(i);
            DsMapTriple triples[] = {{"id", double(i), nullptr}, {"name", 0, name.c_str()}};
            int32_t handle = DsMap_CreateWithValues(2, triples);
            DsMap_AddRealUnchecked(handle, "status", 1);
            DsMap_AddStringUnchecked(handle, "result", "ok");
            handles[i].store(handle);
            published.store(i + 1);
        }
    });

    int read = 0;
    int seen = 0;
    while (read < kMaps) {
        int ready = published.load();
        for (; read < ready; ++read) {
            int32_t handle = handles[read].load();
            DynValue key = DynValue_Undefined();
            Value_MakeString(key, "id");
            DynValue id = Call("ds_map_find_value", {DynValue_Real(handle), key});
            key.Destroy();
            seen += id.real == read;
            DynValue size = Call("ds_map_size", {DynValue_Real(handle)});
            EXPECT_EQ(size.real, 4.0);
            DsMap_Destroy(handle);
        }
        // Lookups that race with the builder's table growth.
        DynValue exists = Call("ds_exists", {DynValue_Real(read), DynValue_Real(1)});
        (void)exists;
    }
    builder.join();
    EXPECT_EQ(seen, kMaps);
    EXPECT_EQ(DsMap_CountDefined(), 0);
    Ds_Free();
    Code_Function_Clear();
}
