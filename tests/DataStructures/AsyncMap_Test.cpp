// Event maps of asynchronous sources: built with values, added to by handle, destroyed by handle.
#include "engine/Function/Function_Data_Structures/Ds_AsyncMap.h"
#include "engine/Function/Function_Data_Structures/Ds_Map.h"
#include "tests/DataStructures/DsTest.h"

using AsyncMap = DsTest;

TEST_F(AsyncMap, CreateWithValues)
{
    DsMapTriple triples[] = {{"event_type", 0, "gamepad discovered"}, {"pad_index", 3, nullptr},
                             {"pad_index", 4, nullptr}};
    int32_t handle = DsMap_CreateWithValues(3, triples);
    CDsMap* map = DsMap_GetMap(handle);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->Size(), 2);
    EXPECT_EQ(TextOf(map->Find(Value("event_type"))->value), "gamepad discovered");
    EXPECT_EQ(map->Find(Value("pad_index"))->value.real, 3.0) << "a repeated key keeps its first value";

    int32_t empty = DsMap_CreateWithValues(0, nullptr);
    EXPECT_EQ(empty, handle + 1);
    EXPECT_TRUE(DsMap_GetMap(empty)->Empty());
    EXPECT_EQ(DsMap_NewEmpty(), empty + 1);
}

TEST_F(AsyncMap, AddingByHandle)
{
    int32_t handle = DsMap_NewEmpty();
    EXPECT_EQ(DsMap_AddReal(handle, "x", 1), 1);
    EXPECT_EQ(DsMap_AddReal(handle, "x", 2), 1) << "whether or not the key was new";
    EXPECT_EQ(DsMap_AddReal(handle, nullptr, 2), 0);
    EXPECT_EQ(DsMap_AddRealUnchecked(handle, "y", 5), 1);
    EXPECT_EQ(DsMap_AddRealUnchecked(handle, "y", 6), 0);
    EXPECT_EQ(DsMap_AddStringUnchecked(handle, "ip", "127.0.0.1"), 1);
    DsMap_AddRealByName(handle, "byName", 7);
    DsMap_AddStringByName(handle, "text", "t");
    CDsMap* map = DsMap_GetMap(handle);
    EXPECT_EQ(map->Size(), 5);
    EXPECT_EQ(map->Find(Value("x"))->value.real, 1.0);
    EXPECT_EQ(map->Find(Value("byName"))->value.real, 7.0);
    EXPECT_EQ(TextOf(map->Find(Value("ip"))->value), "127.0.0.1");

    DsMap_Destroy(handle);
    EXPECT_EQ(DsMap_GetMap(handle), nullptr);
    EXPECT_EQ(DsMap_GetMap(-1), nullptr);
    EXPECT_EQ(DsMap_GetMap(g_DsMapTable.count), nullptr);
    EXPECT_EQ(DsMap_AddReal(handle, "x", 1), 0);
    EXPECT_EQ(DsMap_AddRealUnchecked(handle, "x", 1), 0);
    EXPECT_EQ(CountPrinted(kMissing), 0);
    DsMap_AddRealByName(handle, "x", 1);
    EXPECT_EQ(CountPrinted(kMissing), 1);
    DsMap_Destroy(handle);
    EXPECT_EQ(CountPrinted(kMissing), 1) << "a freed map inside the table is destroyed quietly";
}
