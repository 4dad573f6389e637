// JSON.parse and JSON.stringify over json-c, round trips, and script objects met by the engine's
// JSON encoder.
#include "engine/Function/Function_Json.h"
#include "engine/Javascript/Javascript_Json.h"
#include "tests/Javascript/ScriptWorld.h"

#include <json-c/json.h>

#include <algorithm>

namespace {

class JsonTest : public ScriptWorldTest {
protected:
    DynValue Parse(const std::string& text) { return Call(JS_JsonParse, nullptr, {Text(text)}); }
    std::string Stringify(const DynValue& value) { return TextOf(Call(JS_JsonStringify, nullptr, {value})); }
    // A text of a tree with the keys of each object sorted, so that trees compare whatever the
    // order of their properties.
    static std::string Canonical(json_object* json)
    {
        if (!json)
            return "null";
        if (json_object_is_type(json, json_type_object)) {
            std::vector<std::pair<std::string, std::string>> members;
            json_object_object_foreach(json, key, member) members.emplace_back(key, Canonical(member));
            std::sort(members.begin(), members.end());
            std::string out = "{";
            for (const auto& [k, v] : members)
                out += (out.size() > 1 ? "," : "") + k + ":" + v;
            return out + "}";
        }
        return json_object_to_json_string(json);
    }
    std::string CanonicalOf(const DynValue& value)
    {
        json_object* json = Json_ValueToObject(value);
        std::string text = Canonical(json);
        json_object_put(json);
        return text;
    }
};

TEST_F(JsonTest, ParseBuildsScriptValues)
{
    const DynValue a = Parse(R"([1, "a", {"b": null}])");
    ASSERT_EQ(a.Kind(), KIND_OBJECT);
    EXPECT_EQ(a.obj->prototype, JS_ArrayPrototype);
    EXPECT_EQ(Property(a.obj, "length").real, 3.0);
    CScriptObject* store = JS_ElementStore(a.obj);
    EXPECT_EQ(store->slots[0].real, 1.0);
    EXPECT_EQ(store->slots[0].flags, uint32_t(PROP_CONFIGURABLE | PROP_WRITABLE));
    EXPECT_EQ(TextOf(store->slots[1]), "a");
    ASSERT_EQ(store->slots[2].Kind(), KIND_OBJECT);
    CScriptObject* inner = store->slots[2].obj;
    EXPECT_EQ(inner->prototype, JS_ObjectPrototype);
    EXPECT_STREQ(inner->className, "Object");
    DynValue b;
    JS_GetOwnProperty(inner, &b, "b");
    EXPECT_EQ(b.Kind(), KIND_UNDEFINED);
    EXPECT_EQ(b.flags, uint32_t(PROP_ALL));

    struct Case {
        const char* text;
        uint32_t kind;
        double real;
    };
    const Case plain[] = {{"true", KIND_REAL, 1}, {"false", KIND_REAL, 0}, {"null", KIND_UNDEFINED, 0},
                          {" 12.5 ", KIND_REAL, 12.5}, {"-3", KIND_REAL, -3}};
    for (const Case& c : plain) {
        const DynValue v = Parse(c.text);
        EXPECT_EQ(v.Kind(), c.kind) << c.text;
        if (c.kind == KIND_REAL) {
            EXPECT_EQ(v.real, c.real) << c.text;
        }
    }
    EXPECT_EQ(TextOf(Parse(R"("\u00e9")")), "\xC3\xA9");
    EXPECT_TRUE(Test_Errors().empty());
}

TEST_F(JsonTest, ParseErrors)
{
    const std::string unexpected = "JSON.parse - unexpected non-whitespace character at pos ";
    struct Case {
        const char* text;
        std::string message;
    };
    const Case cases[] = {
        {"1x", unexpected + "1 of input"},
        {"[1] 2", unexpected + "4 of input"},
        {"@", unexpected + "0 of input"},
        {"{", "JSON.parse - error parsing input data"},
        {"{\"a\": [1, 2", "JSON.parse - error parsing input data"},
        {"", "JSON.parse - error parsing input data"},
    };
    for (const Case& c : cases) {
        Test_ClearErrors();
        const DynValue v = Parse(c.text);
        EXPECT_EQ(v.Kind(), KIND_UNDEFINED) << c.text;
        ASSERT_EQ(Test_Errors().size(), 1u) << c.text;
        EXPECT_EQ(Test_Errors()[0], Thrown("SyntaxError", c.message)) << c.text;
    }
    // No argument: the text "undefined".
    Test_ClearErrors();
    Call(JS_JsonParse, nullptr);
    ASSERT_EQ(Test_Errors().size(), 1u);
    EXPECT_EQ(Test_Errors()[0], Thrown("SyntaxError", unexpected + "0 of input"));
}

TEST_F(JsonTest, StringifyWritesJsonCText)
{
    DynValue object = DynValue_Undefined();
    JS_NewPlainObject(&object);
    const DynValue one = DynValue_Real(1);
    JS_Put(object.obj, &one, "a", true);
    const DynValue x = Text("x");
    JS_Put(object.obj, &x, "b", true);
    const std::string text = Stringify(object);
    json_object* back = json_tokener_parse(text.c_str());
    EXPECT_EQ(Canonical(back), R"({a:1.0,b:"x"})");
    EXPECT_EQ(json_object_object_length(back), 2);
    json_object_put(back);

    // An Array: an object keyed by its indices; "length" and the internal slots are not listed.
    DynValue values[] = {DynValue_Real(1), DynValue_Real(2)};
    DynValue array = DynValue_Undefined();
    Builtin_NewArray(&array, nullptr, nullptr, 2, values);
    EXPECT_EQ(CanonicalOf(array), R"({0:1.0,1:2.0})");
    // Not enumerable, not listed; a missing argument is undefined.
    DynValue hidden = DynValue_Real(5);
    hidden.flags = PROP_WRITABLE;
    JS_ObjectDefineOwnProperty(object.obj, "c", &hidden, false);
    EXPECT_EQ(CanonicalOf(object), R"({a:1.0,b:"x"})");
    EXPECT_EQ(TextOf(Call(JS_JsonStringify, nullptr)), "null");
    EXPECT_EQ(Stringify(Text("q")), R"("q")");
}

TEST_F(JsonTest, RoundTrips)
{
    // Objects and plain values come back as they went (arrays become index-keyed objects).
    const char* texts[] = {
        R"({"a": 1.5, "b": "x", "c": {"d": {"e": "\u00e9\"\\"}}, "f": true})",
        R"({"": 0.25, "n": -1e+300, "s": ""})",
        R"({"list": [1, "two", {"three": 3}]})",
        R"("just text")",
        R"(7.0)",
    };
    for (const char* text : texts) {
        const DynValue once = Parse(text);
        const std::string written = Stringify(once);
        const DynValue twice = Parse(written);
        EXPECT_EQ(CanonicalOf(twice), CanonicalOf(once)) << text;
        EXPECT_EQ(Stringify(twice), written) << text;
    }
    EXPECT_EQ(CanonicalOf(Parse(R"({"list": [1, "two"]})")), R"({list:{0:1.0,1:"two"}})");
    EXPECT_TRUE(Test_Errors().empty());
}

TEST_F(JsonTest, EngineEncoderMeetsScriptObjects)
{
    // json_encode's converter reaches script objects; a cycle ends in null instead of recursing.
    const DynValue object = Parse(R"({"k": {"v": 1}})");
    const DynValue inner = Property(object.obj, "k");
    JS_Put(inner.obj, &object, "up", true);
    json_object* json = Json_ValueToObject(object);
    EXPECT_EQ(Canonical(json), R"({k:{up:null,v:1.0}})");
    json_object_put(json);
    EXPECT_EQ(CanonicalOf(inner), R"({up:{k:null},v:1.0})");
}

} // namespace
