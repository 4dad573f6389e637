// Generic Array methods over an Array's properties: join with holes, pop, push, reverse, shift,
// slice, splice and concat.
#include "engine/Code/Code_Function.h"
#include "engine/Javascript/Javascript_Array.h"
#include "engine/Javascript/Javascript_ArrayGeneric.h"
#include "engine/Javascript/Javascript_Convert.h"
#include "engine/Javascript/Javascript_MathNumber.h"
#include "engine/Javascript/Javascript_Object.h"
#include "engine/Javascript/Javascript_Runtime.h"
#include "engine/Javascript/Javascript_String.h"
#include "engine/Variable/Variable_Access.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/Variable/Variable_Names.h"
#include "tests/Javascript/ScriptWorld.h"
#include "tests/support/Test_Support.h"

#include <string>
#include <vector>

namespace {

class ArrayGenericTest : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptObject_Init();
        Code_Variable_InitTables(0, 2);
        Code_Variable_SetName("fixedSlot0", VARIABLE_SCOPE_INSTANCE, 0);
        Code_Variable_SetName("fixedSlot1", VARIABLE_SCOPE_INSTANCE, 1);
        Code_Function_Clear();
        Test_ClearErrors();
        Test_SetThrowOnFatal(false);
        JSTest_StartRuntime();
    }
    void TearDown() override
    {
        for (DynValue& v : held)
            v.Destroy();
        JSTest_StopRuntime();
        ScriptObject_FreeAll();
        Variable_BuiltIn_Free();
        Code_Variable_Reset();
        Test_SetThrowOnFatal(true);
        Test_ClearErrors();
    }
    // An array of the given texts ("" leaves a hole).
    CScriptObject* Array(std::vector<const char*> texts)
    {
        DynValue v = DynValue_Undefined();
        JS_ArrayCreate(&v, 0);
        CScriptObject* store = JS_ElementStore(v.obj);
        for (size_t i = 0; i < texts.size(); ++i) {
            DynValue t = DynValue_Undefined();
            Value_MakeString(t, texts[i]);
            JS_ArraySetElement(store, uint32_t(i), &t);
            t.Destroy();
            if (!*texts[i])
                store->slots[i].Destroy(), store->slots[i].kind = KIND_UNSET;
        }
        return v.obj;
    }
    DynValue Text(const char* text)
    {
        DynValue v = DynValue_Undefined();
        Value_MakeString(v, text);
        held.push_back(v);
        return v;
    }
    std::string Joined(CScriptObject* array)
    {
        DynValue r = DynValue_Undefined();
        JS_ArrayJoin(&r, reinterpret_cast<CGameInstance*>(array), nullptr, 0, nullptr);
        std::string text = r.Kind() == KIND_STRING ? r.str->text : "<not text>";
        r.Destroy();
        return text;
    }
    DynValue Run(BuiltinFunction body, CScriptObject* array, std::vector<DynValue> args = {})
    {
        DynValue r = DynValue_Undefined();
        body(&r, reinterpret_cast<CGameInstance*>(array), nullptr, int32_t(args.size()), args.data());
        held.push_back(r);
        return r;
    }
    std::vector<DynValue> held;
};

TEST_F(ArrayGenericTest, JoinPopPushReverseShift)
{
    CScriptObject* a = Array({"a", "", "c"});
    EXPECT_EQ(Joined(a), "a,c") << "an absent element suppresses the separator after it";
    EXPECT_STREQ(Run(JS_ArrayJoin, a, {Text("-")}).str->text, "a-c");
    EXPECT_STREQ(Run(JS_ArrayToString, a).str->text, "a,c");

    CScriptObject* b = Array({"x", "y", "z"});
    EXPECT_STREQ(Run(JS_ArrayPop, b).str->text, "z");
    EXPECT_EQ(Joined(b), "x,y");
    EXPECT_EQ(Run(JS_ArrayPush, b, {Text("p")}).real, 3.0);
    EXPECT_EQ(Run(JS_ArrayPush, b, {Text("q"), Text("r")}).real, 5.0);
    EXPECT_EQ(Joined(b), "x,y,p,q,r");
    Run(JS_ArrayReverse, b);
    EXPECT_EQ(Joined(b), "r,q,p,y,x");
    EXPECT_STREQ(Run(JS_ArrayShift, b).str->text, "r");
    EXPECT_EQ(Joined(b), "q,p,y,x");
    CScriptObject* empty = Array({});
    EXPECT_EQ(Run(JS_ArrayPop, empty).Kind(), KIND_UNDEFINED);
    EXPECT_EQ(Run(JS_ArrayShift, empty).Kind(), KIND_UNDEFINED);
    EXPECT_TRUE(Test_Errors().empty());
}

void LocaleText(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    Value_SetString(*result, "L");
}

TEST_F(ArrayGenericTest, ToLocaleStringAsksEachElement)
{
    // Own toLocaleString methods: a function's text, anything else nothing.
    CScriptObject* own = JS_NewOrdinaryObject("Object", JS_ObjectPrototype);
    DynValue method = DynValue_Undefined();
    method.obj = JS_NewBuiltinFunction(LocaleText, 0);
    method.kind = KIND_OBJECT;
    method.flags = PROP_ALL;
    JS_ObjectDefineOwnProperty(own, "toLocaleString", &method, false);
    CScriptObject* plain = JS_NewOrdinaryObject("Object", JS_ObjectPrototype);
    DynValue notCallable = DynValue_Real(1);
    notCallable.flags = PROP_ALL;
    JS_ObjectDefineOwnProperty(plain, "toLocaleString", &notCallable, false);

    CScriptObject* a = Array({"a", "", "", "", "", ""});
    CScriptObject* store = JS_ElementStore(a);
    DynValue values[] = {DynValue_Undefined(), DynValue_Undefined(), DynValue_Undefined(), DynValue_Undefined()};
    values[0].kind = KIND_NULL;
    values[1].obj = own;
    values[1].kind = KIND_OBJECT;
    values[2].obj = plain;
    values[2].kind = KIND_OBJECT;
    values[3] = DynValue_Real(2.5);
    for (uint32_t i = 0; i < 4; ++i)
        JS_ArraySetElement(store, i + 2, &values[i]);
    // a, hole, null, L, (nothing), 2.5
    EXPECT_STREQ(Run(JS_ArrayToLocaleString, a).str->text, "a,,L,,2.5");
    EXPECT_TRUE(Test_Errors().empty());
}

TEST_F(ArrayGenericTest, SliceSpliceConcat)
{
    CScriptObject* a = Array({"a", "b", "c", "d", "e"});
    EXPECT_EQ(Joined(Run(JS_ArraySlice, a, {DynValue_Real(1), DynValue_Real(-1)}).obj), "b,c,d");
    EXPECT_EQ(Joined(Run(JS_ArraySlice, a, {DynValue_Real(-2)}).obj), "d,e");
    // Remove two, insert three.
    const DynValue removed = Run(JS_ArraySplice, a, {DynValue_Real(1), DynValue_Real(2), Text("X"), Text("Y"), Text("Z")});
    EXPECT_EQ(Joined(removed.obj), "b,c");
    EXPECT_EQ(Joined(a), "a,X,Y,Z,d,e");
    // Remove three, insert one.
    Run(JS_ArraySplice, a, {DynValue_Real(1), DynValue_Real(3), Text("W")});
    EXPECT_EQ(Joined(a), "a,W,d,e");
    DynValue length;
    JS_Get(a, &length, "length");
    EXPECT_EQ(length.real, 4.0);

    CScriptObject* b = Array({"1", "", "2"});
    const DynValue joined = Run(JS_ArrayConcat, b, {DynValue_Real(3), DynValue_Undefined()});
    EXPECT_EQ(Joined(joined.obj), "1,2,3,undefined") << "holes packed, other values as texts";
    EXPECT_TRUE(Test_Errors().empty());
}

} // namespace
