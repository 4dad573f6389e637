// Array objects and property access along the prototype chain: element stores, holes, "length",
// the Array constructor, "@@NewArray@@", and writes that meet non-writable or accessor properties.
#include "engine/Javascript/Javascript_Array.h"
#include "engine/Javascript/Javascript_Object.h"
#include "engine/Variable/Variable_Names.h"
#include "tests/Javascript/ScriptWorld.h"
#include "tests/support/Test_Support.h"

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

DynValue Text(const char* text)
{
    DynValue v = DynValue_Undefined();
    Value_MakeString(v, text);
    return v;
}

CScriptObject* g_SetterThis = nullptr;
double g_SetterValue = 0;
void RecordingSetter(DynValue*, CGameInstance* self, CGameInstance*, int32_t argc, DynValue* args)
{
    g_SetterThis = reinterpret_cast<CScriptObject*>(self);
    g_SetterValue = argc > 0 ? args[0].real : -1;
}

class ArrayTest : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptObject_Init();
        Code_Variable_InitTables(0, 2);
        Code_Variable_SetName("fixedSlot0", VARIABLE_SCOPE_INSTANCE, 0);
        Code_Variable_SetName("fixedSlot1", VARIABLE_SCOPE_INSTANCE, 1);
        Test_ClearErrors();
        Test_SetThrowOnFatal(false);
        // Thrown errors are reported through their Error.prototype.toString.
        JSTest_StartRuntime();
        g_SetterThis = nullptr;
    }
    void TearDown() override
    {
        JSTest_StopRuntime();
        ScriptObject_FreeAll();
        Code_Variable_Reset();
        Test_SetThrowOnFatal(true);
        Test_ClearErrors();
    }
    CScriptObject* NewArray(int32_t capacity = 0)
    {
        DynValue v = DynValue_Undefined();
        JS_ArrayCreate(&v, capacity);
        return v.obj;
    }
    static void Set(CScriptObject* array, uint32_t i, double x)
    {
        const DynValue v = DynValue_Real(x);
        JS_ArraySetElement(JS_ElementStore(array), i, &v);
    }
    static double Length(CScriptObject* array)
    {
        DynValue length;
        JS_Get(array, &length, "length");
        return length.Kind() == KIND_REAL ? length.real : -1;
    }
    static void SetLength(CScriptObject* array, double n)
    {
        const DynValue v = DynValue_Real(n);
        JS_Put(array, &v, "length", true);
    }
    static std::vector<uint32_t> Kinds(CScriptObject* array)
    {
        std::vector<uint32_t> kinds;
        CScriptObject* store = JS_ElementStore(array);
        for (int32_t i = 0; i < store->slotCount; ++i)
            kinds.push_back(store->slots[i].Kind());
        return kinds;
    }
};

TEST_F(ArrayTest, StoringGrowsTheStoreAndFillsTheGap)
{
    CScriptObject* empty = NewArray();
    Set(empty, 10, 1.5);
    CScriptObject* store = JS_ElementStore(empty);
    EXPECT_EQ(store->slotCount, 11);
    EXPECT_EQ(store->slotCapacity, 11);
    for (int32_t i = 0; i < 10; ++i)
        EXPECT_EQ(store->slots[i].Kind(), KIND_UNDEFINED) << i;
    EXPECT_EQ(store->slots[10].real, 1.5);
    EXPECT_EQ(store->slots[10].flags, PROP_CONFIGURABLE | PROP_WRITABLE);
    EXPECT_EQ(Length(empty), 11.0);

    CScriptObject* roomy = NewArray(8);
    Set(roomy, 0, 1);
    Set(roomy, 3, 4);
    EXPECT_EQ(JS_ElementStore(roomy)->slotCapacity, 8);
    EXPECT_EQ(Kinds(roomy), (std::vector<uint32_t>{KIND_REAL, KIND_UNDEFINED, KIND_UNDEFINED, KIND_REAL}));
    EXPECT_EQ(Length(roomy), 4.0);
    // Growth by half: capacity 8 becomes 12 for index 8.
    Set(roomy, 8, 9);
    EXPECT_EQ(JS_ElementStore(roomy)->slotCapacity, 12);
    EXPECT_EQ(JS_ElementStore(roomy)->slots[11].Kind(), KIND_UNSET);
}

TEST_F(ArrayTest, ReadsOfHolesAndPastTheEnd)
{
    CScriptObject* prototype = JS_NewOrdinaryObject("Object", nullptr);
    CScriptObject* array = NewArray(8);
    array->prototype = prototype;
    Set(array, 0, 1);
    Set(array, 2, 3);
    SetLength(array, 3);
    // A hole below the length: asks the chain, absent when nothing there has the name.
    JS_ElementStore(array)->slots[1].kind = KIND_UNSET;
    DynValue v;
    JS_Get(array, &v, "1");
    EXPECT_EQ(v.Kind(), KIND_UNSET);
    DynValue inherited = DynValue_Real(7);
    inherited.flags = PROP_ALL;
    JS_ObjectDefineOwnProperty(prototype, "1", &inherited, false);
    JS_ObjectDefineOwnProperty(prototype, "5", &inherited, false);
    JS_Get(array, &v, "1");
    EXPECT_EQ(v.real, 7.0);
    // Past the length: undefined, the prototype not consulted.
    JS_Get(array, &v, "5");
    EXPECT_EQ(v.Kind(), KIND_UNDEFINED);
    JS_Get(array, &v, "2");
    EXPECT_EQ(v.real, 3.0);

    DynValue key = DynValue_Real(-1), out = DynValue_Undefined();
    const DynValue self = Object(array);
    EXPECT_EQ(JS_GetIndexed(&self, &key, &out), 1);
    EXPECT_EQ(out.Kind(), KIND_UNDEFINED);
    key = DynValue_Real(2.9);
    EXPECT_EQ(JS_GetIndexed(&self, &key, &out), 1);
    EXPECT_EQ(out.real, 3.0);
    key = DynValue_Int32(0);
    EXPECT_EQ(JS_GetIndexed(&self, &key, &out), 1);
    EXPECT_EQ(out.real, 1.0);
    const DynValue number = DynValue_Real(1);
    EXPECT_EQ(JS_GetIndexed(&number, &key, &out), 0);
    // Other objects are read by the key's text.
    DynValue text = Text("5");
    const DynValue plain = Object(prototype);
    EXPECT_EQ(JS_GetIndexed(&plain, &text, &out), 1);
    EXPECT_EQ(out.real, 7.0);
    key = DynValue_Real(6);
    EXPECT_EQ(JS_GetIndexed(&plain, &key, &out), 0);
    text.Destroy();
}

TEST_F(ArrayTest, LengthShrinksAndGrows)
{
    CScriptObject* array = NewArray(8);
    DynValue text = Text("held");
    for (uint32_t i = 0; i < 5; ++i)
        JS_ArraySetElement(JS_ElementStore(array), i, &text);
    EXPECT_EQ(text.str->refCount, 6);
    SetLength(array, 2);
    CScriptObject* store = JS_ElementStore(array);
    EXPECT_EQ(Length(array), 2.0);
    EXPECT_EQ(store->slotCapacity, 2);
    EXPECT_EQ(text.str->refCount, 3) << "elements 2 to 4 released";
    SetLength(array, 12);
    EXPECT_EQ(Length(array), 12.0);
    EXPECT_EQ(store->slotCapacity, 12);
    for (int32_t i = 2; i < 12; ++i)
        EXPECT_EQ(store->slots[i].Kind(), KIND_UNDEFINED) << i;
    EXPECT_STREQ(store->slots[1].str->text, "held");
    text.Destroy();
}

TEST_F(ArrayTest, ConstructorAndLiterals)
{
    struct Case {
        std::vector<DynValue> args;
        int32_t length;
        std::vector<uint32_t> kinds;
    };
    DynValue three = Text("3");
    const Case cases[] = {
        {{DynValue_Real(3)}, 3, {KIND_UNSET, KIND_UNSET, KIND_UNSET}},
        {{DynValue_Int32(2)}, 2, {KIND_UNSET, KIND_UNSET}},
        {{three}, 1, {KIND_STRING}},
        {{DynValue_Real(1), DynValue_Real(2)}, 2, {KIND_REAL, KIND_REAL}},
        {{}, 0, {}},
    };
    for (const Case& c : cases) {
        DynValue result = DynValue_Undefined();
        std::vector<DynValue> args = c.args;
        JS_ArrayConstructor(&result, nullptr, nullptr, int32_t(args.size()), args.data());
        ASSERT_EQ(result.Kind(), KIND_OBJECT);
        EXPECT_STREQ(result.obj->className, "Array");
        EXPECT_EQ(Length(result.obj), c.length);
        EXPECT_EQ(Kinds(result.obj), c.kinds);
    }
    EXPECT_EQ(three.str->refCount, 2);
    three.Destroy();
    EXPECT_TRUE(Test_Errors().empty());
    for (DynValue bad : {DynValue_Real(-1), DynValue_Real(1.5), DynValue_Real(4294967296.0), DynValue_Int32(-2)}) {
        DynValue result = DynValue_Undefined();
        JS_ArrayConstructor(&result, nullptr, nullptr, 1, &bad);
        EXPECT_EQ(result.Kind(), KIND_UNDEFINED);
    }
    ASSERT_EQ(Test_Errors().size(), 4u);
    EXPECT_EQ(Test_Errors()[0], "Unable to find a handler for exception RangeError: NoMessage\n\n");

    DynValue args[12];
    for (int32_t i = 0; i < 12; ++i)
        args[i] = DynValue_Real(i);
    DynValue literal = DynValue_Undefined();
    Builtin_NewArray(&literal, nullptr, nullptr, 3, args);
    EXPECT_EQ(JS_ElementStore(literal.obj)->slotCapacity, 8);
    EXPECT_EQ(JS_ElementStore(literal.obj)->slotCount, 3);
    EXPECT_EQ(JS_ElementStore(literal.obj)->slots[2].flags, PROP_ALL);
    literal = DynValue_Undefined();
    Builtin_NewArray(&literal, nullptr, nullptr, 12, args);
    EXPECT_EQ(JS_ElementStore(literal.obj)->slotCapacity, 12);
    EXPECT_EQ(Length(literal.obj), 12.0);
    // Slot 0 holds an object whose "constructor" is the array.
    DynValue holder = *literal.obj->FindSlot(JS_SLOT_PROTOTYPE);
    ASSERT_EQ(holder.Kind(), KIND_OBJECT);
    DynValue constructor;
    JS_GetOwnProperty(holder.obj, &constructor, "constructor");
    EXPECT_EQ(constructor.obj, literal.obj);
}

TEST_F(ArrayTest, WritesAlongThePrototypeChain)
{
    CScriptObject* prototype = JS_NewOrdinaryObject("Object", nullptr);
    CScriptObject* o = JS_NewOrdinaryObject("Object", prototype);
    DynValue fixed = DynValue_Real(1);
    fixed.flags = PROP_ENUMERABLE;
    JS_ObjectDefineOwnProperty(prototype, "fixed", &fixed, false);
    DynValue pair = Object(JS_NewMethodAccessor(nullptr, RecordingSetter));
    pair.flags = PROP_ALL;
    JS_ObjectDefineOwnProperty(prototype, "watched", &pair, false);

    const DynValue two = DynValue_Real(2);
    EXPECT_FALSE(JS_CanPut(o, "fixed"));
    JS_Put(o, &two, "fixed", false);
    DynValue v;
    JS_GetOwnProperty(o, &v, "fixed");
    EXPECT_EQ(v.Kind(), KIND_UNSET);
    EXPECT_TRUE(Test_Errors().empty());
    JS_Put(o, &two, "fixed", true);
    ASSERT_EQ(Test_Errors().size(), 1u);
    EXPECT_EQ(Test_Errors()[0], "Unable to find a handler for exception TypeError: NoMessage\n\n");

    // The setter runs with the written object as this; no own property appears.
    JS_Put(o, &two, "watched", true);
    EXPECT_EQ(g_SetterThis, o);
    EXPECT_EQ(g_SetterValue, 2.0);
    JS_GetOwnProperty(o, &v, "watched");
    EXPECT_EQ(v.Kind(), KIND_UNSET);
    JS_Get(o, &v, "watched");
    EXPECT_EQ(v.Kind(), KIND_UNDEFINED) << "no getter";

    // An own undefined value is no writable-bit answer: it leaves the decision to extensibility,
    // over a non-writable inherited property too.
    DynValue undefined = DynValue_Undefined();
    JS_ObjectDefineOwnProperty(o, "fixed", &undefined, false);
    EXPECT_TRUE(JS_CanPut(o, "fixed"));

    // New properties get all attributes; existing ones keep theirs; sealed objects refuse.
    JS_Put(o, &two, "fresh", false);
    JS_GetOwnProperty(o, &v, "fresh");
    EXPECT_EQ(v.flags, PROP_ALL);
    DynValue kept = DynValue_Real(0);
    kept.flags = PROP_WRITABLE;
    JS_ObjectDefineOwnProperty(o, "kept", &kept, false);
    JS_Put(o, &two, "kept", false);
    JS_GetOwnProperty(o, &v, "kept");
    EXPECT_EQ(v.real, 2.0);
    EXPECT_EQ(v.flags, PROP_WRITABLE);
    o->objectFlags &= ~SCRIPT_OBJECT_EXTENSIBLE;
    EXPECT_FALSE(JS_CanPut(o, "another"));
    EXPECT_FALSE(JS_CanPut(o, "fixed"));
    EXPECT_TRUE(JS_CanPut(o, "kept"));

    // An index written through Put on an Array becomes an element.
    CScriptObject* array = NewArray();
    JS_Put(array, &two, "4", false);
    EXPECT_EQ(Length(array), 5.0);
    JS_Put(array, &two, "name", false);
    JS_GetOwnProperty(array, &v, "name");
    EXPECT_EQ(v.real, 2.0);
}

} // namespace
