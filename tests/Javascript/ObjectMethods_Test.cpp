// Function.prototype's apply, call and bind, Object's static functions and Object.prototype.
#include "engine/Code/Code_Function.h"
#include "engine/Javascript/Javascript_Array.h"
#include "engine/Javascript/Javascript_Call.h"
#include "engine/Javascript/Javascript_Object.h"
#include "engine/Javascript/Javascript_ObjectMethods.h"
#include "engine/Javascript/Javascript_Runtime.h"
#include "engine/Javascript/Javascript_String.h"
#include "engine/Javascript/Javascript_Convert.h"
#include "engine/Support/Support_Console.h"
#include "engine/Variable/Variable_Access.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/Variable/Variable_Names.h"
#include "tests/Javascript/ScriptWorld.h"
#include "tests/support/Test_Support.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

DynValue Object(CScriptObject* o)
{
    DynValue v = DynValue_Undefined();
    v.obj = o;
    v.kind = KIND_OBJECT;
    return v;
}

// Texts made here are freed when the test ends.
std::vector<DynValue> g_Texts;
DynValue Text(const char* text)
{
    DynValue v = DynValue_Undefined();
    Value_MakeString(v, text);
    g_Texts.push_back(v);
    return v;
}

// Records this and the arguments of its calls.
CScriptObject* g_This = nullptr;
std::vector<std::string> g_Args;
void Recorder(DynValue* result, CGameInstance* self, CGameInstance*, int32_t argc, DynValue* args)
{
    g_This = reinterpret_cast<CScriptObject*>(self);
    g_Args.clear();
    for (int32_t i = 0; i < argc; ++i)
        g_Args.push_back(args[i].Kind() == KIND_STRING ? args[i].str->text : std::to_string(args[i].real));
    *result = DynValue_Real(argc);
}

class ObjectMethodsTest : public testing::Test {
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
        g_This = nullptr;
        g_Args.clear();
        s_Console.clear();
        Console_SetCaptureHook([](const char* text) { s_Console.emplace_back(text); });
    }
    void TearDown() override
    {
        for (DynValue& v : g_Texts)
            v.Destroy();
        g_Texts.clear();
        Console_SetCaptureHook(nullptr);
        JSTest_StopRuntime();
        ScriptObject_FreeAll();
        Variable_BuiltIn_Free();
        Code_Variable_Reset();
        Test_SetThrowOnFatal(true);
        Test_ClearErrors();
    }
    static CScriptFunctionObject* NewRecorder(int32_t length)
    {
        return JS_NewBuiltinFunction(Recorder, length);
    }
    static DynValue Run(BuiltinFunction body, CScriptObject* self, std::vector<DynValue> args)
    {
        DynValue result = DynValue_Undefined();
        body(&result, reinterpret_cast<CGameInstance*>(self), nullptr, int32_t(args.size()), args.data());
        return result;
    }
    static CScriptObject* Plain()
    {
        DynValue v = DynValue_Undefined();
        JS_NewPlainObject(&v);
        return v.obj;
    }
    static void Set(CScriptObject* o, const char* name, const DynValue& value)
    {
        JS_Put(o, &value, name, false);
    }
    static std::string TakeError()
    {
        const std::string e = Test_Errors().empty() ? "" : Test_Errors().back();
        Test_ClearErrors();
        return e;
    }
    static inline std::vector<std::string> s_Console;
};

TEST_F(ObjectMethodsTest, ApplyCallAndBind)
{
    CScriptFunctionObject* f = NewRecorder(3);
    DynValue result = Run(JS_FunctionApply, f, {DynValue_Undefined(), DynValue_Undefined()});
    EXPECT_EQ(result.real, 0.0);
    EXPECT_EQ(g_This, Variable_GlobalObject);
    CScriptObject* list = Plain();
    DynValue a = Text("a"), b = Text("b");
    Set(list, "length", DynValue_Real(2));
    Set(list, "0", a);
    Set(list, "1", b);
    Run(JS_FunctionApply, f, {DynValue_Undefined(), Object(list)});
    EXPECT_EQ(g_Args, (std::vector<std::string>{"a", "b"}));
    Run(JS_FunctionApply, f, {DynValue_Undefined(), DynValue_Real(5)});
    EXPECT_EQ(TakeError(), "Unable to find a handler for exception TypeError: Second argument to "
                           "Function.prototype.apply is not an object\n\n");

    DynValue null = DynValue_Undefined();
    null.kind = KIND_NULL;
    Run(JS_FunctionCall, f, {null, DynValue_Real(1)});
    EXPECT_EQ(g_This, Variable_GlobalObject);
    EXPECT_EQ(g_Args.size(), 1u);
    Run(JS_FunctionCall, f, {a});
    ASSERT_NE(g_This, nullptr);
    EXPECT_STREQ(g_This->className, "String");
    Run(JS_FunctionCall, Plain(), {});
    EXPECT_EQ(TakeError(), "Unable to find a handler for exception TypeError: Using Function.prototype.call on a "
                           "non-callable object\n\n");

    CScriptObject* o = Plain();
    DynValue bound = Run(JS_FunctionBind, f, {Object(o), DynValue_Real(1), DynValue_Real(2)});
    ASSERT_TRUE(JS_IsCallable(bound));
    DynValue length;
    JS_Get(bound.obj, &length, "length");
    EXPECT_EQ(length.real, 1.0);
    DynValue* boundArgs = bound.obj->FindProperty("[[BoundArgs]]");
    ASSERT_NE(boundArgs, nullptr);
    CScriptObject* store = JS_ElementStore(boundArgs->obj);
    ASSERT_EQ(store->slotCount, 2);
    EXPECT_EQ(store->slots[1].real, 2.0);
    // The bound this replaces the caller's.
    DynValue r = DynValue_Undefined();
    JS_CallFunction(Plain(), &r, bound.obj, 0, nullptr);
    EXPECT_EQ(g_This, o);
    EXPECT_TRUE(Test_Errors().empty());
    DynValue caller;
    JS_Get(bound.obj, &caller, "caller");
    EXPECT_EQ(TakeError(), "Unable to find a handler for exception TypeError: NoMessage\n\n");
}

TEST_F(ObjectMethodsTest, ObjectFunctions)
{
    CScriptObject* o = Plain();
    Set(o, "a", DynValue_Real(1));
    Set(o, "b", DynValue_Real(2));
    DynValue keys = Run(JS_Object_keys, nullptr, {Object(o)});
    CScriptObject* store = JS_ElementStore(keys.obj);
    ASSERT_EQ(store->slotCount, 2);
    std::vector<std::string> names = {store->slots[0].str->text, store->slots[1].str->text};
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));

    DynValue null = DynValue_Undefined();
    null.kind = KIND_NULL;
    DynValue bare = Run(JS_Object_create, nullptr, {null});
    EXPECT_EQ(bare.obj->prototype, nullptr);
    CScriptObject* p = Plain();
    CScriptObject* definitions = Plain();
    CScriptObject* x = Plain();
    Set(x, "value", DynValue_Real(1));
    Set(definitions, "x", Object(x));
    DynValue made = Run(JS_Object_create, nullptr, {Object(p), Object(definitions)});
    EXPECT_EQ(made.obj->prototype, p);
    DynValue own;
    JS_GetOwnProperty(made.obj, &own, "x");
    EXPECT_EQ(own.real, 1.0);
    EXPECT_EQ(own.flags, 0u) << "attributes a descriptor leaves out are off";
    JS_GetOwnProperty(p, &own, "x");
    EXPECT_EQ(own.Kind(), KIND_UNSET);
    EXPECT_EQ(Run(JS_Object_getPrototypeOf, nullptr, {made}).obj, p);

    EXPECT_EQ(Run(JS_Object_isSealed, nullptr, {Object(Plain())}).real, 0.0);
    Run(JS_Object_freeze, nullptr, {Object(o)});
    EXPECT_EQ(Run(JS_Object_isFrozen, nullptr, {Object(o)}).real, 1.0);
    EXPECT_EQ(Run(JS_Object_isSealed, nullptr, {Object(o)}).real, 1.0);
    EXPECT_EQ(Run(JS_Object_isExtensible, nullptr, {Object(o)}).real, 0.0);
    Set(o, "a", DynValue_Real(9));
    JS_GetOwnProperty(o, &own, "a");
    EXPECT_EQ(own.real, 1.0) << "frozen";
    DynValue described = Run(JS_Object_getOwnPropertyDescriptor, nullptr, {Object(o), Text("a")});
    DynValue writable;
    JS_GetOwnProperty(described.obj, &writable, "writable");
    EXPECT_EQ(writable.real, 0.0);
    EXPECT_TRUE(Test_Errors().empty());

    Run(JS_Object_defineProperties, nullptr, {Object(Plain()), DynValue_Real(5)});
    EXPECT_EQ(TakeError(), "Unable to find a handler for exception TypeError: NoMessage\n\n");
    EXPECT_NE(std::find(s_Console.begin(), s_Console.end(),
                        "should be converting this to a Boolean or Number but they don't exist yet"),
              s_Console.end());
    Run(JS_Object_keys, nullptr, {DynValue_Real(1)});
    EXPECT_EQ(TakeError(), "Unable to find a handler for exception TypeError: NoMessage\n\n");
}

TEST_F(ObjectMethodsTest, ObjectPrototypeMethods)
{
    CScriptObject* o = Plain();
    Set(o, "shown", DynValue_Real(1));
    DynValue hidden = DynValue_Real(2);
    hidden.flags = PROP_WRITABLE;
    JS_ObjectDefineOwnProperty(o, "hidden", &hidden, false);
    DynValue r = Run(JS_ObjectProto_propertyIsEnumerable, o, {Text("shown")});
    EXPECT_EQ(r.Kind(), KIND_REAL);
    EXPECT_EQ(r.real, 1.0);
    EXPECT_EQ(Run(JS_ObjectProto_propertyIsEnumerable, o, {Text("hidden")}).real, 0.0);
    r = Run(JS_ObjectProto_hasOwnProperty, o, {Text("hidden")});
    EXPECT_EQ(r.Kind(), KIND_BOOL);
    EXPECT_EQ(r.real, 1.0);
    EXPECT_EQ(Run(JS_ObjectProto_hasOwnProperty, o, {Text("toString")}).real, 0.0);
    r = Run(JS_ObjectProto_isPrototypeOf, JS_ObjectPrototype, {DynValue_Real(3)});
    EXPECT_EQ(r.Kind(), KIND_REAL);
    EXPECT_EQ(r.real, 0.0);
    EXPECT_EQ(Run(JS_ObjectProto_isPrototypeOf, JS_ObjectPrototype, {Object(o)}).real, 1.0);
    EXPECT_EQ(Run(JS_ObjectProto_isPrototypeOf, o, {Object(o)}).real, 0.0);
    DynValue text = Run(JS_ObjectProto_toString, o, {});
    EXPECT_STREQ(text.str->text, "[object Object]");
    text.Destroy();
    text = Run(JS_ObjectProto_toString, JS_ObjectPrototype, {});
    EXPECT_STREQ(text.str->text, "[object [[Object]]]");
    text.Destroy();
    // A plain object's text, as every conversion sees it, comes from Object.prototype.toString.
    DynValue asText = DynValue_Undefined();
    const DynValue value = Object(o);
    JS_ToString(&asText, &value);
    EXPECT_STREQ(asText.str->text, "[object Object]");
    asText.Destroy();
    text = Run(JS_ObjectProto_toLocaleString, o, {});
    EXPECT_STREQ(text.str->text, "[object Object]");
    text.Destroy();
    EXPECT_EQ(Run(JS_ObjectProto_valueOf, o, {}).obj, o);
    EXPECT_TRUE(Test_Errors().empty());
}

} // namespace
