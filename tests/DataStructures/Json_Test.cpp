// JSON text to and from maps: nested maps and lists with their marks, value kinds, keys that are
// not strings, and structures that hold themselves.
#include "engine/Function/Function_Data_Structures/Ds_Common.h"
#include "engine/Function/Function_Data_Structures/Ds_List.h"
#include "engine/Function/Function_Data_Structures/Ds_Map.h"
#include "engine/Function/Function_Json.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "tests/DataStructures/DsTest.h"

#include <json-c/json.h>

using Json = DsTest;

namespace {

std::string Encoded(int32_t handle)
{
    char* text = nullptr;
    Json_EncodeMap(handle, &text);
    std::string s = text ? text : "<none>";
    MEM_FREE(text);
    return s;
}

// Whether two JSON texts hold the same values (members in any order, any spacing).
bool SameJson(const std::string& a, const std::string& b)
{
    json_object* x = json_tokener_parse(a.c_str());
    json_object* y = json_tokener_parse(b.c_str());
    bool same = x && y && json_object_equal(x, y);
    json_object_put(x);
    json_object_put(y);
    return same;
}

DynValue Marked(int32_t handle, uint32_t mark)
{
    DynValue v = DynValue_Real(handle);
    v.kind |= mark;
    return v;
}

} // namespace

TEST_F(Json, DecodedTreesCarryMarksAndEncodeBack)
{
    const char* text = R"({"name":"orrery","level":3,"flags":[true,false,null,{"deep":1.5}],"empty":null,"sub":{"a":[]}})";
    int32_t handle = Json_DecodeToMap(text, -1);
    ASSERT_EQ(handle, 0);
    CDsMap* map = g_DsMapTable.Get(handle);
    EXPECT_EQ(map->Size(), 4) << "a null member is left out";
    EXPECT_EQ(TextOf(map->Find(Value("name"))->value), "orrery");
    EXPECT_EQ(map->Find(Value("level"))->value.real, 3.0);

    const DynValue& flags = map->Find(Value("flags"))->value;
    ASSERT_EQ(flags.kind & DS_MARKS, DS_MARK_LIST);
    CDsList* list = g_DsListTable.Get(DynValue_ToInt32(flags));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Size(), 4);
    EXPECT_EQ(list->m_elements[0].real, 1.0);
    EXPECT_EQ(list->m_elements[1].real, 0.0);
    EXPECT_EQ(list->m_elements[2].kind, uint32_t(KIND_UNDEFINED));
    EXPECT_EQ(list->m_elements[3].kind & DS_MARKS, DS_MARK_MAP);

    EXPECT_TRUE(SameJson(Encoded(handle), R"({"name":"orrery","level":3.0,"flags":[1.0,0.0,null,{"deep":1.5}],"sub":{"a":[]}})"))
        << Encoded(handle);

    // Destroying the top map frees the whole tree.
    DsMap_DestroyNested(handle);
    EXPECT_EQ(DsMap_CountDefined(), 0);
    EXPECT_EQ(DsList_CountDefined(), 0);
}

TEST_F(Json, NamesRepeatedAcrossObjectsKeepEachMapsOwnValues)
{
    // Names repeat across sibling objects, across depths and in the outer object; a top-level
    // array's objects share theirs too.
    int32_t handle = Json_DecodeText(R"({"k":"top","a":{"k":1,"b":{"k":"deep"}},"list":[{"k":2},{"k":3,"a":{"k":4}}]})");
    EXPECT_TRUE(SameJson(Encoded(handle),
                         R"({"k":"top","a":{"k":1.0,"b":{"k":"deep"}},"list":[{"k":2.0},{"k":3.0,"a":{"k":4.0}}]})"))
        << Encoded(handle);
    DsMap_DestroyNested(handle);
    int32_t wrapped = Json_DecodeText(R"([{"k":1,"n":"x"},{"n":"y","k":2}])");
    EXPECT_TRUE(SameJson(Encoded(wrapped), R"({"default":[{"k":1.0,"n":"x"},{"k":2.0,"n":"y"}]})")) << Encoded(wrapped);
    DsMap_DestroyNested(wrapped);
    EXPECT_EQ(DsMap_CountDefined(), 0);
    EXPECT_EQ(DsList_CountDefined(), 0);
}

TEST_F(Json, ValueKindsAndKeys)
{
    CDsMap* map = new CDsMap;
    int32_t handle = g_DsMapTable.Insert(map);
    map->Add(Value(1), Value("one"));
    map->Add(Value(2.5), DynValue_Int64(0x100000002));
    map->Add(Value("bool"), DynValue_Bool(true));
    map->Add(Value("plain"), Value(double(handle)));   // a map's handle without the mark is a number
    Value array;
    DynValue::SetIndexed(array.v, Value(1), 0);
    DynValue::SetIndexed(array.v, Value(2), ARRAY_ROW_STRIDE);
    map->Add(Value("array"), array);
    map->Add(Value("gone"), Marked(9, DS_MARK_LIST));
    std::string text = Encoded(handle);
    json_object* object = json_tokener_parse(text.c_str());
    ASSERT_NE(object, nullptr) << text;
    json_object* member = nullptr;
    ASSERT_TRUE(json_object_object_get_ex(object, "1", &member));
    EXPECT_STREQ(json_object_get_string(member), "one");
    ASSERT_TRUE(json_object_object_get_ex(object, "2.50", &member));
    EXPECT_EQ(json_object_get_int64(member), 0x100000002) << "an int64 is written whole";
    ASSERT_TRUE(json_object_object_get_ex(object, "bool", &member));
    EXPECT_TRUE(json_object_is_type(member, json_type_boolean));
    ASSERT_TRUE(json_object_object_get_ex(object, "plain", &member));
    EXPECT_TRUE(json_object_is_type(member, json_type_double));
    ASSERT_TRUE(json_object_object_get_ex(object, "array", &member));
    EXPECT_EQ(json_object_array_length(member), 2u) << "rows are flattened";
    ASSERT_TRUE(json_object_object_get_ex(object, "gone", &member));
    EXPECT_EQ(member, nullptr) << "a missing nested list is null";
    json_object_put(object);
    map->Find(Value("gone"))->value.kind &= KIND_MASK;

    char* untouched = nullptr;
    Json_EncodeMap(-1, &untouched);
    Json_EncodeMap(handle + 1, &untouched);
    EXPECT_EQ(untouched, nullptr);
}

TEST_F(Json, SelfOwningStructuresEncodeWithoutLooping)
{
    CDsMap* map = new CDsMap;
    int32_t handle = g_DsMapTable.Insert(map);
    map->Add(Value("me"), Marked(handle, DS_MARK_MAP));
    CDsList* list = new CDsList;
    int32_t listHandle = g_DsListTable.Insert(list);
    list->Add(Marked(listHandle, DS_MARK_LIST));
    map->Add(Value("list"), Marked(listHandle, DS_MARK_LIST));
    EXPECT_TRUE(SameJson(Encoded(handle), R"({"me":null,"list":[null]})")) << Encoded(handle);
    DsMap_DestroyNested(handle);
    EXPECT_EQ(DsList_CountDefined(), 0);
}

TEST_F(Json, DecodingIntoMapsAndRefusals)
{
    for (const char* bad : {"", "not json", "[1,2]", "3", "{\"a\":", static_cast<const char*>(nullptr)})
        EXPECT_EQ(Json_DecodeToMap(bad, -1), -1) << (bad ? bad : "null");
    EXPECT_EQ(DsMap_CountDefined(), 0);

    // Decoding into an existing map keeps the keys it has; a nested value for such a key is not
    // left behind as an orphan.
    CDsMap* map = new CDsMap;
    int32_t handle = g_DsMapTable.Insert(map);
    map->Add(Value("keep"), Value(1));
    EXPECT_EQ(Json_DecodeToMap(R"({"keep":{"x":1},"new":"n"})", handle), -1);
    EXPECT_EQ(map->Find(Value("keep"))->value.real, 1.0);
    EXPECT_EQ(TextOf(map->Find(Value("new"))->value), "n");
    EXPECT_EQ(DsMap_CountDefined(), 1);

    // Nesting deeper than the library's limit is refused, not followed.
    std::string deep(200, '[');
    deep = "{\"a\":" + deep + std::string(200, ']') + "}";
    EXPECT_EQ(Json_DecodeToMap(deep.c_str(), -1), -1);
}
