// String objects and the String methods: UTF-16 unit positions over UTF-8 texts, index
// properties, fromCharCode's surrogate rules, split, replace and trim.
#include "engine/Javascript/Javascript_Array.h"
#include "engine/Javascript/Javascript_Object.h"
#include "engine/Javascript/Javascript_String.h"
#include "engine/Variable/Variable_Names.h"
#include "tests/support/Test_Support.h"

#include <string>
#include <vector>

namespace {

const char* const kSmile = "\xF0\x9F\x98\x80";  // U+1F600

DynValue Text(const std::string& text)
{
    DynValue v = DynValue_Undefined();
    Value_MakeString(v, text.c_str());
    return v;
}

void ReturnsY(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    Value_SetString(*result, "y");
}

class StringTest : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptObject_Init();
        Code_Variable_InitTables(0, 2);
        Code_Variable_SetName("fixedSlot0", VARIABLE_SCOPE_INSTANCE, 0);
        Code_Variable_SetName("fixedSlot1", VARIABLE_SCOPE_INSTANCE, 1);
        Test_ClearErrors();
        Test_SetThrowOnFatal(false);
        // A String.prototype with the toString that texts of String objects come from.
        JS_StringPrototype = JS_NewOrdinaryObject("String", nullptr);
        CScriptFunctionObject* f = CScriptFunctionObject::Construct(0, KIND_UNSET);
        f->callHook = JS_StringToString;
        DynValue method = DynValue_Undefined();
        method.obj = f;
        method.kind = KIND_OBJECT;
        method.flags = PROP_CONFIGURABLE | PROP_WRITABLE;
        JS_ObjectDefineOwnProperty(JS_StringPrototype, "toString", &method, false);
    }
    void TearDown() override
    {
        for (DynValue& v : held)
            v.Destroy();
        JS_StringPrototype = nullptr;
        for (int32_t i = 0; i < ObjectTable.capacity; ++i)
            if (CScriptObject* o = ObjectTable.entries[i])
                CScriptObject::Dispose(o, false);
        ScriptObject_FreeAll();
        Code_Variable_Reset();
        Test_SetThrowOnFatal(true);
        Test_ClearErrors();
    }
    CScriptObject* NewString(const std::string& text)
    {
        DynValue arg = Text(text), result = DynValue_Undefined();
        JS_NewStringObject(&result, nullptr, nullptr, 1, &arg);
        arg.Destroy();
        return result.obj;
    }
    // Calls a method body on a String object of the text; the result is kept until the end.
    const DynValue& Call(BuiltinFunction body, const std::string& text, std::vector<DynValue> args = {})
    {
        CScriptObject* self = NewString(text);
        held.push_back(DynValue_Undefined());
        body(&held.back(), reinterpret_cast<CGameInstance*>(self), nullptr, int32_t(args.size()), args.data());
        for (DynValue& a : args)
            a.Destroy();
        return held.back();
    }
    std::string CallText(BuiltinFunction body, const std::string& text, std::vector<DynValue> args = {})
    {
        const DynValue& r = Call(body, text, std::move(args));
        return r.Kind() == KIND_STRING && r.str && r.str->text ? r.str->text : "<not text>";
    }
    double CallNumber(BuiltinFunction body, const std::string& text, std::vector<DynValue> args = {})
    {
        const DynValue& r = Call(body, text, std::move(args));
        return r.Kind() == KIND_REAL ? r.real : -999;
    }
    std::vector<std::string> Split(const std::string& text, std::vector<DynValue> args)
    {
        const DynValue& r = Call(JS_StringSplit, text, std::move(args));
        std::vector<std::string> pieces;
        CScriptObject* store = JS_ElementStore(r.obj);
        for (int32_t i = 0; i < store->slotCount; ++i)
            pieces.push_back(store->slots[i].str->text);
        return pieces;
    }
    static std::string FromCharCode(std::vector<double> codes)
    {
        std::vector<DynValue> args;
        for (double c : codes)
            args.push_back(DynValue_Real(c));
        DynValue result = DynValue_Undefined();
        JS_StringFromCharCode(&result, nullptr, nullptr, int32_t(args.size()), args.data());
        std::string text = result.str->text;
        result.Destroy();
        return text;
    }

    std::vector<DynValue> held;
};

TEST_F(StringTest, PositionsCountUtf16Units)
{
    const std::string s = std::string("a") + kSmile + "b";
    CScriptObject* o = NewString(s);
    DynValue length;
    JS_GetProperty(o, &length, "length");
    EXPECT_EQ(length.real, 4.0);
    EXPECT_EQ(CallNumber(JS_StringCharCodeAt, s, {DynValue_Real(1)}), 0xD83D);
    EXPECT_EQ(CallNumber(JS_StringCharCodeAt, s, {DynValue_Real(2)}), 0xDE00);
    EXPECT_EQ(CallNumber(JS_StringCharCodeAt, s, {DynValue_Real(9)}), 0);
    EXPECT_EQ(CallNumber(JS_StringIndexOf, s, {Text("b")}), 3);
    EXPECT_EQ(CallText(JS_StringSlice, s, {DynValue_Real(1), DynValue_Real(3)}), kSmile);
    EXPECT_EQ(CallText(JS_StringSlice, s, {DynValue_Real(-1)}), "b");
    EXPECT_EQ(CallText(JS_StringSubstring, s, {DynValue_Real(4), DynValue_Real(3)}), "b");
    EXPECT_EQ(CallText(JS_StringCharAt, s, {DynValue_Real(9)}), "");
    EXPECT_EQ(CallText(JS_StringCharAt, s, {DynValue_Real(1)}), "\xED\xA0\xBD") << "a lone half on its own";
    EXPECT_EQ(CallText(JS_StringCharAt, s, {DynValue_Real(-1)}), "");
    // Two-byte characters are single units.
    const std::string hebrew = "\xD0\x96\xD7\x90z";  // U+0416 U+05D0 z
    EXPECT_EQ(CallNumber(JS_StringCharCodeAt, hebrew, {DynValue_Real(1)}), 0x5D0);
    EXPECT_EQ(CallText(JS_StringCharAt, hebrew, {DynValue_Real(2)}), "z");
    EXPECT_EQ(CallNumber(JS_StringIndexOf, "abxab", {Text("ab"), DynValue_Real(1)}), 3);
    EXPECT_EQ(CallNumber(JS_StringIndexOf, "abc", {Text(""), DynValue_Real(7)}), 3);
    EXPECT_EQ(CallNumber(JS_StringLastIndexOf, "abxab", {Text("ab")}), 3);
    EXPECT_EQ(CallNumber(JS_StringLastIndexOf, "ac", {Text("ab")}), -1);
    EXPECT_EQ(CallNumber(JS_StringLastIndexOf, "abxab", {Text("ab"), DynValue_Real(2)}), 0);
    EXPECT_LT(CallNumber(JS_StringLocaleCompare, "abc", {Text("abd")}), 0);
    EXPECT_EQ(CallText(JS_StringConcat, "a", {Text("b"), Text("c")}), "abc");
    EXPECT_TRUE(Test_Errors().empty());
}

TEST_F(StringTest, IndexPropertiesOfStringObjects)
{
    CScriptObject* o = NewString("hey");
    DynValue v;
    JS_GetOwnProperty(o, &v, "1");
    ASSERT_EQ(v.Kind(), KIND_STRING);
    EXPECT_STREQ(v.str->text, "e");
    EXPECT_EQ(v.flags, PROP_ENUMERABLE) << "read-only";
    for (const char* absent : {"01", "1.0", "x"}) {
        JS_GetOwnProperty(o, &v, absent);
        EXPECT_EQ(v.Kind(), KIND_UNSET) << absent;
    }
    JS_GetOwnProperty(o, &v, "3");
    EXPECT_EQ(v.Kind(), KIND_UNDEFINED);
    // The indices are listed names; the internal properties are not.
    PropertyIterator it;
    JS_PropertyIteratorInit(&it, o, 1);
    std::vector<std::string> names;
    DynValue name;
    while (JS_PropertyIteratorNext(&it, &name)) {
        names.push_back(name.str->text);
        name.Destroy();
    }
    EXPECT_EQ(names.size(), 3u);
    DynValue text = DynValue_Undefined();
    JS_StringToString(&text, reinterpret_cast<CGameInstance*>(o), nullptr, 0, nullptr);
    EXPECT_STREQ(text.str->text, "hey");
    text.Destroy();
}

TEST_F(StringTest, FromCharCodeAndTrim)
{
    EXPECT_EQ(FromCharCode({72, 105}), "Hi");
    EXPECT_EQ(FromCharCode({65, 0, 66}), "A");
    EXPECT_EQ(FromCharCode({0xD83D, 0xDE00}), kSmile);
    EXPECT_EQ(FromCharCode({127}), "\x7F");
    EXPECT_EQ(FromCharCode({0xE000}), "\xEE\x80\x80");
    EXPECT_EQ(FromCharCode({0xD83D, 65}), "A") << "a high surrogate before anything else is dropped";
    EXPECT_EQ(FromCharCode({66, 0xD83D}), "B\xED\xA0\xBD");
    EXPECT_EQ(FromCharCode({65 + 65536}), "A");

    // Simple case mappings, one character to one; characters without case stay.
    EXPECT_EQ(CallText(JS_StringToLowerCase, "\xD0\x96\xD7\x90" "Ab"), "\xD0\xB6\xD7\x90" "ab");
    EXPECT_EQ(CallText(JS_StringToUpperCase, "\xD0\xB6z\xC3\xA9"), "\xD0\x96Z\xC3\x89");
    EXPECT_EQ(CallText(JS_StringToUpperCase, "\xC3\x9F"), "\xC3\x9F") << "sharp s has no single-letter uppercase";
    EXPECT_EQ(CallText(JS_StringToLowerCase, std::string("A") + kSmile), std::string("a") + kSmile);

    EXPECT_EQ(CallText(JS_StringTrim, "\t a b \n"), "a b");
    EXPECT_EQ(CallText(JS_StringTrim, " \t\r\n"), "");
    EXPECT_EQ(CallText(JS_StringTrim, "\va\v"), "\va\v");
    EXPECT_EQ(CallText(JS_StringTrim, "\xC2\xA0x\xE2\x80\xA9"), "x");
}

TEST_F(StringTest, SplitAndReplace)
{
    EXPECT_EQ(Split("a,b,,c", {Text(",")}), (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_EQ(Split("a,b,,c", {Text(","), DynValue_Real(2)}), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Split("", {Text(",")}), (std::vector<std::string>{""}));
    EXPECT_EQ(Split("", {Text("")}), (std::vector<std::string>{}));
    EXPECT_EQ(Split("abc", {Text("")}), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Split("abc", {}), (std::vector<std::string>{"abc"}));
    EXPECT_EQ(Split("a,b", {Text(","), DynValue_Real(0)}), (std::vector<std::string>{}));

    EXPECT_EQ(CallText(JS_StringReplace, "aXbX", {Text("X"), Text("[$&]")}), "a[X]bX");
    EXPECT_EQ(CallText(JS_StringReplace, "aXb", {Text("X"), Text("$1$$$`$'$")}), "a$1$ab$b");
    EXPECT_EQ(CallText(JS_StringReplace, "abc", {Text("z"), Text("!")}), "abc");
    CScriptFunctionObject* f = CScriptFunctionObject::Construct(0, KIND_UNSET);
    f->callHook = ReturnsY;
    DynValue function = DynValue_Undefined();
    function.obj = f;
    function.kind = KIND_OBJECT;
    EXPECT_EQ(CallText(JS_StringReplace, "aXb", {Text("X"), function}), "ayb");
    EXPECT_EQ(CallText(JS_StringReplace, "aXb", {Text(""), function}), "yaXb");
    EXPECT_EQ(CallText(JS_StringReplace, "", {Text(""), function}), "");
    EXPECT_TRUE(Test_Errors().empty());
}

} // namespace
