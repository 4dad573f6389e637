// The data-structure built-ins called through the registry: registration, handles, the missing-
// structure report and each family's results.
#include "engine/Code/Code_Constant.h"
#include "engine/Function/Function_Data_Structures/Ds_Common.h"
#include "engine/Function/Function_Data_Structures/Ds_Grid.h"
#include "engine/Function/Function_Data_Structures/Ds_List.h"
#include "engine/Function/Function_Data_Structures/Ds_Map.h"
#include "engine/IO/IO_Async.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Colour.h"
#include "engine/Support/Support_Stream.h"
#include "tests/DataStructures/DsCall.h"

using Builtins = DsBuiltinTest;

TEST_F(Builtins, RegistrationOrderAndCounts)
{
    struct Expected {
        const char* name;
        int32_t index, argCount;
    } expected[] = {{"ds_set_precision", 0, 1},    {"ds_exists", 1, 2},          {"ds_stack_create", 2, 0},
                    {"ds_stack_push", 8, -1},      {"ds_queue_create", 13, 0},   {"ds_list_create", 25, 0},
                    {"ds_list_set_post", 45, 3},   {"ds_map_create", 46, 0},     {"ds_map_read", 69, 2},
                    {"ds_map_secure_save", 70, 2}, {"ds_map_secure_load_buffer", 73, 1},
                    {"ds_priority_create", 74, 0}, {"ds_grid_set", 97, 4},       {"ds_grid_get", 111, 3},
                    {"ds_grid_sort", 129, 3}};
    for (const Expected& e : expected) {
        int32_t index = -1;
        ASSERT_TRUE(Code_Function_Find(e.name, &index)) << e.name;
        const char* name;
        BuiltinFunction function;
        int32_t argCount;
        Code_Function_GetInfo(index, &name, &function, &argCount);
        EXPECT_EQ(argCount, e.argCount) << e.name;
        EXPECT_EQ(index, e.index) << e.name;
    }
    EXPECT_EQ(Code_Function_Count(), 130);
    EXPECT_STREQ(Code_Function_Entry(Code_Function_Count() - 1)->name, "ds_grid_sort");

    Code_Constant_Clear();
    Ds_RegisterConstants();
    ASSERT_NE(Code_Constant_Find("ds_type_priority"), nullptr);
    EXPECT_EQ(Code_Constant_Find("ds_type_priority")->real, 6.0);
    Code_Constant_Clear();
}

TEST_F(Builtins, BadHandlesReportOnceAndLeaveDocumentedResults)
{
    Value stack = Call("ds_stack_create", {});
    Call("ds_stack_destroy", {stack});
    Value list = Call("ds_list_create", {});
    Value destroyedList = Call("ds_list_create", {});
    Call("ds_list_destroy", {destroyedList});
    Call("ds_grid_destroy", {Call("ds_grid_create", {1, 1})});
    ASSERT_EQ(Missing(), 0);

    struct Case {
        const char* name;
        std::vector<double> args;
        uint32_t kind;   // of the result
        double real;     // when it is a real
    } cases[] = {
        {"ds_stack_pop", {-1}, KIND_UNDEFINED, 0},
        {"ds_stack_size", {1}, KIND_UNDEFINED, 0},
        {"ds_stack_top", {0}, KIND_UNDEFINED, 0},   // destroyed
        {"ds_stack_push", {0}, KIND_UNDEFINED, 0},  // no value at all
        {"ds_stack_copy", {0, 0}, KIND_UNDEFINED, 0},
        {"ds_queue_dequeue", {0}, KIND_UNDEFINED, 0},
        {"ds_priority_delete_min", {3}, KIND_UNDEFINED, 0},
        {"ds_list_size", {1}, KIND_REAL, 0},
        {"ds_list_find_value", {7, 0}, KIND_UNDEFINED, 0},
        {"ds_list_mark_as_map", {1, 0}, KIND_REAL, -1},
        {"ds_list_destroy", {-1}, KIND_UNDEFINED, 0},
        {"ds_list_add", {0}, KIND_UNDEFINED, 0},     // a valid list, but no value
        {"ds_list_copy", {0, 1}, KIND_UNDEFINED, 0},
        {"ds_map_size", {0}, KIND_UNDEFINED, 0},
        {"ds_map_add", {0, 1, 2}, KIND_REAL, 0},
        {"ds_map_destroy", {5}, KIND_UNDEFINED, 0},
        {"ds_grid_width", {0}, KIND_REAL, 0},
        {"ds_grid_height", {-1}, KIND_REAL, 0},
        {"ds_grid_get", {0, 0, 0}, KIND_UNDEFINED, 0},
        {"ds_grid_set_grid_region", {0, 0, 0, 0, 0, 0, 0, 0}, KIND_UNDEFINED, 0},
    };
    for (const Case& c : cases) {
        DsTest_Console().clear();
        const std::vector<Value> args(c.args.begin(), c.args.end());
        int32_t index = -1;
        ASSERT_TRUE(Code_Function_Find(c.name, &index));
        Value result = Test_CallBuiltin(c.name, args.data(), args.size());
        EXPECT_EQ(Missing(), 1) << c.name;
        EXPECT_EQ(result.v.kind, c.kind) << c.name;
        if (c.kind == KIND_REAL) {
            EXPECT_EQ(result.v.real, c.real) << c.name;
        }
    }
    EXPECT_EQ(g_DsStackTable.count, 1) << "bad handles leave the table as it was";

    // A freed list or map inside the table is destroyed again without a word.
    DsTest_Console().clear();
    Call("ds_list_destroy", {destroyedList});
    Value map = Call("ds_map_create", {});
    Call("ds_map_destroy", {map});
    Call("ds_map_destroy", {map});
    Call("ds_queue_enqueue", {Call("ds_queue_create", {})});
    EXPECT_EQ(Missing(), 0);
    EXPECT_TRUE(Test_Errors().empty());
}

TEST_F(Builtins, HandlesAreReusedLowestFirst)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Real("ds_list_create", {}), i);
    Call("ds_list_destroy", {1});
    EXPECT_EQ(Real("ds_list_create", {}), 1.0);
    Call("ds_list_destroy", {2});
    Call("ds_list_destroy", {0});
    for (double expected : {0.0, 2.0, 3.0})
        EXPECT_EQ(Real("ds_list_create", {}), expected);
    EXPECT_EQ(Real("ds_map_create", {}), 0.0) << "each kind has its own handles";

    for (int i = 0; i < 16; ++i)
        Call("ds_stack_create", {});
    EXPECT_EQ(g_DsStackTable.capacity, 16);
    CDsStack* first = g_DsStackTable.slots[0];
    EXPECT_EQ(Real("ds_stack_create", {}), 16.0);
    EXPECT_EQ(g_DsStackTable.capacity, 32);
    EXPECT_EQ(g_DsStackTable.slots[0], first);

    EXPECT_EQ(Real("ds_exists", {0, 2}), 1.0);
    EXPECT_EQ(Real("ds_exists", {1, 1}), 0.0);
    EXPECT_EQ(Real("ds_exists", {0, 7}), 0.0);
    EXPECT_EQ(DsStack_CountDefined(), 17);

    g_AsyncLoad = int32_t(Real("ds_map_create", {}));
    Ds_DestroyAll();
    EXPECT_EQ(g_AsyncLoad, -1);
    EXPECT_EQ(DsStack_CountDefined(), 0);
    EXPECT_EQ(g_DsStackTable.count, 17);
    EXPECT_EQ(Real("ds_stack_create", {}), 0.0);
    EXPECT_EQ(DsStack_Create(), 1);

    Call("ds_set_precision", {-0.5});
    EXPECT_EQ(DsPrecision, 0.5);
    DS_SetPrecision(1e-8);
}

TEST_F(Builtins, StacksQueuesAndPriorityQueues)
{
    Value s = Call("ds_stack_create", {});
    Call("ds_stack_push", {s, 1, 2, 3});
    EXPECT_EQ(Real("ds_stack_pop", {s}), 3.0);
    EXPECT_EQ(Real("ds_stack_size", {s}), 2.0);
    Value empty = Call("ds_stack_create", {});
    EXPECT_EQ(Call("ds_stack_pop", {empty}).v.kind, uint32_t(KIND_UNDEFINED));
    Call("ds_stack_copy", {empty, s});
    EXPECT_EQ(Real("ds_stack_top", {empty}), 2.0);

    Value q = Call("ds_queue_create", {});
    Call("ds_queue_enqueue", {q, 1, 2, 3});
    EXPECT_EQ(Real("ds_queue_dequeue", {q}), 1.0);
    EXPECT_EQ(Real("ds_queue_tail", {q}), 3.0);
    EXPECT_EQ(Real("ds_queue_head", {q}), 2.0);
    EXPECT_EQ(DsQueue_Size(int32_t(q.v.real)), 2);
    EXPECT_EQ(DsQueue_Size(-1), 0);
    Value out;
    DsQueue_Dequeue(int32_t(q.v.real), &out.v);
    EXPECT_EQ(out.v.real, 2.0);

    Value p = Call("ds_priority_create", {});
    EXPECT_EQ(Real("ds_priority_delete_min", {p}), 0.0);
    EXPECT_EQ(Call("ds_priority_find_min", {p}).v.kind, uint32_t(KIND_UNDEFINED));
    Call("ds_priority_add", {p, "a", 5});
    Call("ds_priority_add", {p, "b", 2});
    EXPECT_EQ(TextOf(Call("ds_priority_find_min", {p})), "b");
    EXPECT_EQ(Real("ds_priority_find_priority", {p, "a"}), 5.0);
    EXPECT_EQ(TextOf(Call("ds_priority_delete_max", {p})), "a");

    // The legacy flag: the priority queue reads it as a boolean (0.7 is true), the queue as an
    // integer (0.7 is 0). The same legacy records read either way.
    auto legacyText = [](int32_t marker) {
        CStream stream;
        stream.WriteInteger(marker);
        if (marker == 202) {
            stream.WriteInteger(1);   // tail, head, slots
            stream.WriteInteger(0);
        }
        stream.WriteInteger(1);
        for (int i = 0; i < 2; ++i) {
            stream.WriteInteger(KIND_REAL);
            stream.WriteReal(0);
            stream.WriteString("v");
        }
        char* text = nullptr;
        stream.ToHexString(&text);
        Value value(text);
        MEM_FREE(text);
        return value;
    };
    Call("ds_priority_read", {p, legacyText(502), 0.7});
    EXPECT_EQ(TextOf(Call("ds_priority_find_min", {p})), "v");
    Call("ds_queue_read", {q, legacyText(202), 0.7});
    EXPECT_EQ(Call("ds_queue_head", {q}).v.Kind(), KIND_REAL);
    Call("ds_queue_read", {q, legacyText(202), 1});
    EXPECT_EQ(TextOf(Call("ds_queue_head", {q})), "v");
    EXPECT_EQ(Missing(), 0);
}

TEST_F(Builtins, ListsAndTheirMarks)
{
    Value l = Call("ds_list_create", {});
    Call("ds_list_add", {l, "x", "y", "z"});
    EXPECT_EQ(Real("ds_list_size", {l}), 3.0);
    EXPECT_EQ(Real("ds_list_find_index", {l, "y"}), 1.0);
    EXPECT_EQ(Call("ds_list_find_value", {l, 3}).v.kind, uint32_t(KIND_UNDEFINED));
    EXPECT_EQ(Real("ds_list_mark_as_list", {l, 9}), -1.0);
    EXPECT_EQ(Missing(), 0);

    Value empty = Call("ds_list_create", {});
    Call("ds_list_set", {empty, 5, 1});
    EXPECT_EQ(Real("ds_list_size", {empty}), 6.0);
    EXPECT_EQ(Real("ds_list_find_value", {empty, 4}), 0.0);
    Call("ds_list_set", {0, -1, 1});
    EXPECT_TRUE(Printed("LIST 0 index is negative (-1)\n"));
    EXPECT_THROW(Call("ds_list_set_pre", {empty, -1, 1}), FatalError);
    EXPECT_EQ(Test_Errors().back(), "DS_LIST index is negative (-1)\n");
    EXPECT_EQ(Real("ds_list_set_pre", {empty, 0, 9}), 9.0);

    // A map held through a map mark goes with the list.
    for (int i = 0; i < 5; ++i)
        Call("ds_map_create", {});
    Call("ds_list_replace", {l, 0, 4});
    Value marked = Call("ds_list_mark_as_map", {l, 0});
    EXPECT_EQ(marked.v.kind, uint32_t(KIND_REAL)) << "the copy has no marks";
    Value stored = Call("ds_list_set_post", {l, 0, 4});
    EXPECT_EQ(stored.v.kind, KIND_REAL | DS_MARK_MAP) << "set_post gives the element as stored";
    Call("ds_list_set", {l, 0, stored});   // stored again, the mark stays
    Call("ds_list_destroy", {l});
    EXPECT_EQ(Real("ds_exists", {4, 1}), 0.0);
    EXPECT_EQ(Real("ds_exists", {3, 1}), 1.0);

    Value sorted = Call("ds_list_create", {});
    Call("ds_list_add", {sorted, 3, 1, 2});
    Call("ds_list_sort", {sorted, 0.0});
    EXPECT_EQ(Real("ds_list_find_value", {sorted, 0}), 3.0);
    Value copy = Call("ds_list_create", {});
    Call("ds_list_read", {copy, Call("ds_list_write", {sorted})});
    EXPECT_EQ(Real("ds_list_find_value", {copy, 2}), 1.0);
}

TEST_F(Builtins, MapsAndTheirNestedStructures)
{
    Value m = Call("ds_map_create", {});
    EXPECT_EQ(g_DsMapTable.Get(0)->BucketCount(), 256);
    EXPECT_EQ(Call("ds_map_find_first", {m}).v.kind, uint32_t(KIND_UNDEFINED));
    EXPECT_EQ(Real("ds_map_add", {m, "k", 1}), 1.0);
    EXPECT_EQ(Real("ds_map_add", {m, "k", 2}), 0.0);
    EXPECT_EQ(Real("ds_map_find_value", {m, "k"}), 1.0);
    EXPECT_EQ(Real("ds_map_replace", {m, "r", 1}), 0.0);
    EXPECT_EQ(Real("ds_map_replace", {m, "r", 2}), 1.0);
    EXPECT_EQ(Call("ds_map_set_post", {m, "s", 1}).v.kind, uint32_t(KIND_UNDEFINED));
    EXPECT_EQ(Real("ds_map_set_post", {m, "s", 2}), 1.0);
    EXPECT_EQ(Real("ds_map_set_pre", {m, "s", 3}), 3.0);
    EXPECT_EQ(Real("ds_map_size", {m}), 3.0);
    EXPECT_EQ(Real("ds_map_exists", {m, "r"}), 1.0);

    Value sized = Call("ds_map_create", {3});
    EXPECT_EQ(g_DsMapTable.Get(int32_t(sized.v.real))->BucketCount(), 4);

    // Lists owned through marks: destroying the map frees them; deleting the entry does not.
    for (int i = 0; i < 4; ++i)
        Call("ds_list_create", {});
    EXPECT_EQ(Real("ds_map_add_list", {m, "owned", 3}), 1.0);
    EXPECT_EQ(Real("ds_map_find_value", {m, "owned"}), 3.0);
    EXPECT_EQ(Call("ds_map_find_value", {m, "owned"}).v.kind, uint32_t(KIND_REAL));
    EXPECT_EQ(Real("ds_map_add_list", {m, "kept", 2}), 1.0);
    Call("ds_map_delete", {m, "kept"});
    EXPECT_EQ(Real("ds_exists", {2, 2}), 1.0);

    EXPECT_EQ(Real("ds_map_add_list", {m, "bad", "3"}), 0.0);
    EXPECT_TRUE(Printed("ERROR!!! :: Invalid list index for value\n"));
    EXPECT_EQ(Real("ds_map_add_map", {m, "bad", 9}), 0.0);
    EXPECT_TRUE(Printed("ERROR!!! :: Invalid map index for value\n"));
    EXPECT_EQ(Real("ds_map_replace_map", {m, "self", m}), 0.0);
    EXPECT_TRUE(Printed("ERROR!!! :: Unable to use same map for replace\n"));
    EXPECT_EQ(Real("ds_map_replace_list", {m, "re", Value(DynValue_Int32(1))}), 0.0);
    EXPECT_EQ(g_DsMapTable.Get(0)->Find(Value("re"))->value.kind, KIND_INT32 | DS_MARK_LIST);

    Call("ds_map_destroy", {m});
    EXPECT_EQ(Real("ds_exists", {3, 2}), 0.0);
    EXPECT_EQ(Real("ds_exists", {1, 2}), 0.0);
    EXPECT_EQ(Real("ds_exists", {2, 2}), 1.0);
    EXPECT_EQ(Real("ds_exists", {0, 2}), 1.0);

    EXPECT_EQ(DsMap_Add(int32_t(sized.v.real), Value("a"), Value(1)), 1);
    EXPECT_THROW(DsMap_Add(-1, Value("a"), Value(1)), FatalError);
    EXPECT_EQ(Test_Errors().back(), "Data structure with index -1, does not exist");
}

TEST_F(Builtins, GridAccessorsAndReleaseMode)
{
    Value g = Call("ds_grid_create", {3, 2});
    Call("ds_grid_set", {g, 2, 1, 7});
    EXPECT_EQ(g_DsGridTable.Get(0)->m_cells[5].real, 7.0);
    Call("ds_grid_set", {g, 3, 0, 1});
    Call("ds_grid_set", {g, 0, -1, 1});
    EXPECT_TRUE(Printed("Grid 0, index out of bounds writing [3,0] - size is [3,2]\n"));
    EXPECT_TRUE(Printed("Grid 0, index out of bounds writing [0,-1] - size is [3,2]\n"));
    EXPECT_EQ(Call("ds_grid_get", {g, 3, 0}).v.kind, uint32_t(KIND_UNDEFINED));
    EXPECT_TRUE(Printed("Grid 0, index out of bounds reading [3,0] - size is [3,2]\n"));
    EXPECT_EQ(Real("ds_grid_set_post", {g, 2, 1, 8}), 7.0);
    EXPECT_EQ(Real("ds_grid_set_pre", {g, 2, 1, 9}), 9.0);

    // Release mode: no messages, but nothing outside the grid is touched either.
    Ds_SelectGridAccessors(false);
    DsTest_Console().clear();
    EXPECT_EQ(Call("ds_grid_get", {g, 3, 0}).v.kind, uint32_t(KIND_UNDEFINED));
    Call("ds_grid_set", {g, 99, 99, 1});
    Call("ds_grid_set", {5, 0, 0, 1});
    Value got;
    DsGrid_Get(&got.v, 7, 0, 0);
    DsGrid_Set(0, -5, 0, Value(1));
    EXPECT_TRUE(DsTest_Console().empty());
    EXPECT_EQ(got.v.kind, uint32_t(KIND_UNDEFINED));
    EXPECT_EQ(Real("ds_grid_get", {g, 2, 1}), 9.0);
    Ds_SelectGridAccessors(true);
    DsGrid_Get(&got.v, 7, 0, 0);
    EXPECT_EQ(Missing(), 1);

    Value destroyed = Call("ds_grid_create", {1, 1});
    Call("ds_grid_destroy", {destroyed});
    EXPECT_EQ(Real("ds_grid_width", {destroyed}), 0.0);
    EXPECT_EQ(Missing(), 2);

    Value column = Call("ds_grid_create", {1, 3});
    for (int y = 0; y < 3; ++y)
        DsGrid_Set(int32_t(column.v.real), 0, y, Value(double(y)));
    Call("ds_grid_sort", {column, 0, 0.0});
    EXPECT_EQ(Real("ds_grid_get", {column, 0, 0}), 2.0);
    EXPECT_EQ(Real("ds_grid_get_sum", {column, 0, 0, 0, 2}), 3.0);
    DsGrid_Set(int32_t(column.v.real), 0, 1, Value("not a number"));
    EXPECT_THROW(Call("ds_grid_get_sum", {column, 0, 0, 0, 2}), FatalError);
    EXPECT_EQ(Test_Errors().back(), "ds_grid_get_sum argument 1 incorrect type (string) expecting a Number (QVGR)");

    Value refused = Call("ds_grid_create", {-1, 5});
    EXPECT_EQ(Real("ds_grid_width", {refused}), 0.0);
    EXPECT_EQ(Real("ds_grid_height", {refused}), 0.0);
}

TEST_F(Builtins, CsvLinesFillAGrid)
{
    int32_t grid = DsGrid_Create(2, 3);
    char line0[] = "a,\"\"\"b\"\"\"";
    char line1[] = "c,d,e";
    char line2[] = "f";
    char* lines[] = {line0, line1, line2};
    ASSERT_TRUE(Csv_FillGrid(lines, 3, grid));
    CDsGrid* g = g_DsGridTable.Get(grid);
    EXPECT_EQ(TextOf(g->Cell(0, 0)), "a");
    EXPECT_EQ(TextOf(g->Cell(1, 0)), "\"b\"");
    EXPECT_EQ(TextOf(g->Cell(1, 1)), "d");
    EXPECT_EQ(TextOf(g->Cell(0, 2)), "f");
    EXPECT_EQ(g->Cell(1, 2).kind, uint32_t(KIND_REAL));
    EXPECT_FALSE(Csv_FillGrid(lines, 3, grid + 1));
}
