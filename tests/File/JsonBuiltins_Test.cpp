// json_encode and json_decode as scripts call them: the texts that become maps, the "default"
// wrapping, text that tries to smuggle keys in, whole 64-bit integers and maps that hold themselves.
#include "engine/Function/Function_Data_Structures/Ds_Common.h"
#include "engine/Function/Function_Data_Structures/Ds_List.h"
#include "tests/File/File_Harness.h"

#include <json-c/json.h>

using JsonBuiltins = FileHarness;

namespace {

const DynValue* Member(int32_t map, const char* key)
{
    CDsMap* m = DsMap_GetMap(map);
    const DsMapEntry* entry = m ? m->Find(Value(key)) : nullptr;
    return entry ? &entry->value : nullptr;
}

std::string TextOf(const DynValue* value)
{
    return value && value->Kind() == KIND_STRING && value->str ? value->str->text : "<not text>";
}

bool SameJson(const std::string& a, const char* b)
{
    json_object* x = json_tokener_parse(a.c_str());
    json_object* y = json_tokener_parse(b);
    bool same = x && y && json_object_equal(x, y);
    json_object_put(x);
    json_object_put(y);
    return same;
}

} // namespace

TEST_F(JsonBuiltins, TextsThatAreNotObjectsComeBackUnderDefault)
{
    struct Case {
        Value argument;
        const char* defaultText;   // null: the default member is a list
        size_t members;
    };
    const Case cases[] = {
        {Value("plain words"), "plain words", 1},
        {Value(""), "", 1},
        {Value(3), "3.00", 1},
        {Value("{unclosed"), "{unclosed", 1},
        {Value("[1, 2"), "[1, 2", 1},
        {Value("{\"a\": }"), "{\"a\": }", 1},
        {Value("  [1, \"two\", null]  "), nullptr, 1},
        {Value("\xEF\xBB\xBF{\"a\": 1, \"b\": null}"), "<no default>", 1},
    };
    for (const Case& c : cases) {
        int32_t map = int32_t(Real("json_decode", {c.argument}));
        ASSERT_GE(map, 0);
        EXPECT_EQ(DsMap_GetMap(map)->Size(), int32_t(c.members));
        const DynValue* value = Member(map, "default");
        if (c.defaultText && std::string(c.defaultText) == "<no default>") {
            ASSERT_NE(Member(map, "a"), nullptr);
            EXPECT_EQ(Member(map, "a")->real, 1.0);
        } else if (c.defaultText) {
            EXPECT_EQ(TextOf(value), c.defaultText);
        } else {
            ASSERT_NE(value, nullptr);
            ASSERT_EQ(value->kind & DS_MARKS, DS_MARK_LIST);
            CDsList* list = g_DsListTable.Get(DynValue_ToInt32(*value));
            ASSERT_EQ(list->Size(), 3);
            EXPECT_EQ(list->m_elements[0].real, 1.0);
            EXPECT_EQ(list->m_elements[2].Kind(), KIND_UNDEFINED);
        }
        Call("ds_map_destroy", {map});
    }
}

TEST_F(JsonBuiltins, TextCannotAddKeysThroughTheDefaultWrapping)
{
    // Spliced into JSON text, this would have closed the string and added a key of its own.
    const char* attack = "x\", \"admin\": \"1";
    int32_t map = int32_t(Real("json_decode", {attack}));
    ASSERT_GE(map, 0);
    EXPECT_EQ(DsMap_GetMap(map)->Size(), 1);
    EXPECT_EQ(Member(map, "admin"), nullptr);
    EXPECT_EQ(TextOf(Member(map, "default")), attack);
    EXPECT_EQ(TextOf(Member(map, "default")), attack);
    // Backslashes are kept as they are, not read as escapes.
    map = int32_t(Real("json_decode", {"a\\nb\\u0041"}));
    EXPECT_EQ(TextOf(Member(map, "default")), "a\\nb\\u0041");
}

TEST_F(JsonBuiltins, EncodeDecodeRoundTrip)
{
    const char* text = R"({"name":"orrery","n":3,"flag":true,"big":9007199254740993,"neg":-4294967296,)"
                       R"("list":[1,{"deep":[],"x":"z"}],"sub":{"x":"y"}})";
    int32_t map = int32_t(Real("json_decode", {text}));
    ASSERT_GE(map, 0);
    const DynValue* big = Member(map, "big");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->Kind(), KIND_INT64);
    EXPECT_EQ(big->i64, 9007199254740993) << "kept whole, not cut to 32 bits or rounded to a real";
    EXPECT_EQ(Member(map, "n")->Kind(), KIND_REAL);
    EXPECT_EQ(Member(map, "flag")->real, 1.0);
    std::string encoded = Text("json_encode", {map});
    EXPECT_TRUE(SameJson(encoded, R"({"name":"orrery","n":3.0,"flag":1.0,"big":9007199254740993,"neg":-4294967296,)"
                                  R"("list":[1.0,{"deep":[],"x":"z"}],"sub":{"x":"y"}})"))
        << encoded;
    Call("ds_map_destroy", {map});
    EXPECT_EQ(Text("json_encode", {map}), "");
    EXPECT_EQ(Text("json_encode", {-1}), "");
    EXPECT_EQ(Text("json_encode", {1000}), "");
}

TEST_F(JsonBuiltins, AMapThatHoldsItselfEndsItsText)
{
    int32_t map = int32_t(Real("ds_map_create"));
    Call("ds_map_add", {map, "name", "loop"});
    CDsMap* m = DsMap_GetMap(map);
    DynValue self = DynValue_Real(map);
    self.kind |= DS_MARK_MAP;
    m->Add(Value("self"), self);
    std::string encoded = Text("json_encode", {map});
    EXPECT_TRUE(SameJson(encoded, R"({"name":"loop","self":null})")) << encoded;
    // Unmark before destroying, so the map is not destroyed from inside itself.
    m->Find(Value("self"))->value.kind &= KIND_MASK;
    Call("ds_map_destroy", {map});
}
