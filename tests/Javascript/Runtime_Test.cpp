// The runtime's world: prototype links, constructors, global values and functions, and "qx".
#include "engine/Code/Code_Constant.h"
#include "engine/Code/Code_Function.h"
#include "engine/Javascript/Javascript_Array.h"
#include "engine/Javascript/Javascript_Call.h"
#include "engine/Javascript/Javascript_Convert.h"
#include "engine/Javascript/Javascript_Object.h"
#include "engine/Javascript/Javascript_OperatorHelpers.h"
#include "engine/Javascript/Javascript_Operators.h"
#include "engine/Javascript/Javascript_Runtime.h"
#include "engine/Javascript/Javascript_String.h"
#include "engine/Variable/Variable_Access.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/Variable/Variable_Names.h"
#include "tests/Javascript/ScriptWorld.h"
#include "tests/support/Test_Support.h"

#include <cmath>
#include <string>

namespace {

DynValue Object(CScriptObject* o)
{
    DynValue v = DynValue_Undefined();
    v.obj = o;
    v.kind = KIND_OBJECT;
    return v;
}

void Nothing(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
}

double g_Score = 0;
int32_t GetScore(CGameInstance*, int32_t, DynValue* out)
{
    *out = DynValue_Real(g_Score);
    return 1;
}
int32_t SetScore(CGameInstance*, int32_t, DynValue* value)
{
    g_Score = value->real;
    return 1;
}

class RuntimeTest : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptObject_Init();
        Code_Variable_InitTables(0, 2);
        Code_Variable_SetName("fixedSlot0", VARIABLE_SCOPE_INSTANCE, 0);
        Code_Variable_SetName("fixedSlot1", VARIABLE_SCOPE_INSTANCE, 1);
        Code_Function_Clear();
        Code_Function_Add("any_count", Nothing, -1);
        Code_Function_Add("two_args", Nothing, 2);
        Variable_BuiltIn_Add("score", GetScore, SetScore);
        Variable_BuiltIn_Add("image_speed", GetScore, SetScore);
        Code_Constant_AddReal("c_red", 255);
        Code_Constant_AddReal("global", -5);
        Test_ClearErrors();
        Test_SetThrowOnFatal(false);
        JSTest_StartRuntime();
    }
    void TearDown() override
    {
        JSTest_StopRuntime();
        ScriptObject_FreeAll();
        Variable_BuiltIn_Free();
        Code_Constant_Clear();
        Code_Function_Clear();
        Code_Variable_Reset();
        Test_SetThrowOnFatal(true);
        Test_ClearErrors();
    }
    static DynValue Get(CScriptObject* o, const char* name)
    {
        DynValue v;
        JS_Get(o, &v, name);
        return v;
    }
};

TEST_F(RuntimeTest, PrototypeLinks)
{
    ASSERT_NE(JS_ObjectPrototype, nullptr);
    EXPECT_EQ(JS_ObjectPrototype->prototype, nullptr);
    EXPECT_EQ(JS_FunctionPrototype->prototype, JS_ObjectPrototype);
    EXPECT_EQ(Variable_GlobalObject->prototype, nullptr);
    EXPECT_STREQ(JS_TypeOfText(Object(JS_FunctionPrototype)), "function");
    DynValue result = DynValue_Real(5);
    result = DynValue_Undefined();
    EXPECT_EQ(JS_CallFunction(nullptr, &result, JS_FunctionPrototype, 0, nullptr), 0);
    EXPECT_EQ(result.Kind(), KIND_UNDEFINED);
    EXPECT_EQ(JS_ArrayPrototype->prototype, JS_ObjectPrototype);

    // Constructors: slot 0 the prototype, whose "constructor" leads back.
    const DynValue array = Get(Variable_GlobalObject, "Array");
    ASSERT_TRUE(JS_IsCallable(array));
    EXPECT_EQ(array.obj->FindSlot(JS_SLOT_PROTOTYPE)->obj, JS_ArrayPrototype);
    EXPECT_EQ(Get(JS_ArrayPrototype, "constructor").obj, array.obj);
    EXPECT_EQ(Get(Variable_GlobalObject, "Number").obj->prototype, JS_ObjectPrototype);
    EXPECT_TRUE(std::isnan(Get(Variable_GlobalObject, "NaN").real));
    EXPECT_EQ(Get(Get(Variable_GlobalObject, "Number").obj, "MIN_VALUE").real, 5e-324);
}

TEST_F(RuntimeTest, QxHoldsTheEngineBuiltins)
{
    CScriptObject* qx = Get(Variable_GlobalObject, "qx").obj;
    ASSERT_EQ(qx, JS_QxObject);
    EXPECT_EQ(Get(Get(qx, "any_count").obj, "length").real, -1.0);
    EXPECT_EQ(Get(Get(qx, "two_args").obj, "length").real, 2.0);
    // A game-wide engine variable is an accessor of qx; an instance one is not there.
    g_Score = 12;
    EXPECT_EQ(Get(qx, "score").real, 12.0);
    const DynValue seven = DynValue_Real(7);
    JS_Put(qx, &seven, "score", true);
    EXPECT_EQ(g_Score, 7.0);
    EXPECT_EQ(Get(qx, "image_speed").Kind(), KIND_UNSET);
    EXPECT_EQ(Get(Variable_GlobalObject, "global").obj, Variable_GlobalObject);
    // The engine's constants, but for "global" (the global object's own name).
    const DynValue red = Get(qx, "c_red");
    EXPECT_EQ(red.real, 255.0);
    EXPECT_EQ(red.flags, uint32_t(PROP_ENUMERABLE));
    EXPECT_EQ(Get(qx, "global").Kind(), KIND_UNSET);
    // Names the global object lacks are looked up in "qx" at the end of the scope chain.
    EXPECT_EQ(Variable_GlobalObject->scope, qx);
    EXPECT_EQ(qx->scope, nullptr);
    EXPECT_TRUE(Test_Errors().empty());
}

TEST_F(RuntimeTest, StringsAndArraysReachTheirMethods)
{
    // new String("hey").charAt(1), through the constructor and the prototype chain.
    DynValue args[] = {Get(Variable_GlobalObject, "String"), DynValue_Undefined()};
    Value_MakeString(args[1], "hey");
    DynValue text = DynValue_Undefined();
    JS_OperatorNew(&text, nullptr, nullptr, 2, args);
    args[1].Destroy();
    ASSERT_EQ(text.Kind(), KIND_OBJECT);
    EXPECT_EQ(text.obj->prototype, JS_StringPrototype);
    const DynValue charAt = Get(text.obj, "charAt");
    DynValue index = DynValue_Real(1), result = DynValue_Undefined();
    ASSERT_EQ(JS_Call(text.obj, &result, &charAt, 1, &index), 0);
    EXPECT_STREQ(result.str->text, "e");
    result.Destroy();
    // Its text through toString, as every conversion sees it.
    DynValue asText = DynValue_Undefined();
    JS_ToString(&asText, &text);
    EXPECT_STREQ(asText.str->text, "hey");
    asText.Destroy();

    // An array literal sorts through Array.prototype.
    DynValue values[] = {DynValue_Real(3), DynValue_Real(1), DynValue_Real(2)};
    DynValue array = DynValue_Undefined();
    Builtin_NewArray(&array, nullptr, nullptr, 3, values);
    EXPECT_EQ(array.obj->prototype, JS_ArrayPrototype);
    const DynValue sort = Get(array.obj, "sort");
    ASSERT_EQ(JS_Call(array.obj, &result, &sort, 0, nullptr), 0);
    EXPECT_EQ(JS_ElementStore(array.obj)->slots[0].real, 1.0);
    EXPECT_EQ(Get(array.obj, "length").real, 3.0);

    // Methods this program lacks say so.
    const DynValue upper = Get(text.obj, "toLocaleUpperCase");
    ASSERT_TRUE(JS_IsCallable(upper));
    JS_Call(text.obj, &result, &upper, 0, nullptr);
    ASSERT_EQ(Test_Errors().size(), 1u);
    EXPECT_EQ(Test_Errors()[0], "Unable to find a handler for exception ReferenceError: unimplemented function\n\n");
}

} // namespace
