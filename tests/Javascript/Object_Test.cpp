// Script objects of the object runtime: the ordinary property callbacks, prototype-chain reads,
// iteration, descriptors and the engine-variable names.
#include "engine/Javascript/Javascript_Array.h"
#include "engine/Javascript/Javascript_Object.h"
#include "engine/Object/Object_ScriptObject.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Variable/Variable_Names.h"
#include "tests/Javascript/ScriptWorld.h"
#include "tests/support/Test_Support.h"

#include <set>
#include <string>
#include <vector>

namespace {

class ObjectTest : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptObject_Init();
        // Ids 0 and 1 are the fixed slots of functions and arrays: ordinary names start above.
        Code_Variable_InitTables(0, 2);
        Code_Variable_SetName("fixedSlot0", VARIABLE_SCOPE_INSTANCE, 0);
        Code_Variable_SetName("fixedSlot1", VARIABLE_SCOPE_INSTANCE, 1);
        Test_ClearErrors();
        Test_SetThrowOnFatal(false);
        // Thrown errors are reported through their Error.prototype.toString.
        JSTest_StartRuntime();
    }
    void TearDown() override
    {
        for (DynValue& v : held)
            v.Destroy();
        JSTest_StopRuntime();
        ScriptObject_FreeAll();
        Code_Variable_Reset();
        Test_SetThrowOnFatal(true);
        Test_ClearErrors();
    }

    CScriptObject* NewObject(const char* className = "Object", CScriptObject* prototype = nullptr)
    {
        return JS_NewOrdinaryObject(className, prototype);
    }
    // Defines a data property through the object's callback.
    int Define(CScriptObject* o, const char* name, DynValue value, uint32_t attributes, bool throwOnReject = false)
    {
        value.flags = attributes;
        const int result = JS_FindDefineOwn(o)(o, name, &value, throwOnReject);
        value.Destroy();
        return result;
    }
    DynValue Own(CScriptObject* o, const char* name)
    {
        DynValue v;
        JS_GetOwnProperty(o, &v, name);
        return v;
    }
    DynValue Get(CScriptObject* o, const char* name)
    {
        DynValue v;
        JS_GetProperty(o, &v, name);
        return v;
    }
    static DynValue Text(const char* text)
    {
        DynValue v = DynValue_Undefined();
        Value_MakeString(v, text);
        return v;
    }
    // An Array object whose element store holds the given reals.
    CScriptObject* NewArray(std::initializer_list<double> elements)
    {
        DynValue array = DynValue_Undefined();
        JS_ArrayCreate(&array, 0);
        uint32_t i = 0;
        for (double x : elements) {
            const DynValue element = DynValue_Real(x);
            JS_ArraySetElement(JS_ElementStore(array.obj), i++, &element);
        }
        // Elements stored by index are not enumerable; literals' are.
        CScriptObject* store = JS_ElementStore(array.obj);
        for (int32_t k = 0; k < store->slotCount; ++k)
            store->slots[k].flags = PROP_ALL;
        return array.obj;
    }
    std::vector<std::string> Names(CScriptObject* o, int32_t mask, bool inherited)
    {
        PropertyIterator it;
        JS_PropertyIteratorInit(&it, o, mask);
        it.includeInherited = inherited;
        std::vector<std::string> names;
        DynValue name;
        while (JS_PropertyIteratorNext(&it, &name)) {
            names.push_back(name.str->text);
            name.Destroy();
        }
        JS_PropertyIteratorRelease(&it);
        return names;
    }

    std::vector<DynValue> held;
};

TEST_F(ObjectTest, DeletingPropertiesAndArrayElements)
{
    CScriptObject* array = NewArray({10, 20});
    Define(array, "x", DynValue_Real(1), 7);
    DynValue result;
    JS_ObjectDeleteProperty(array, &result, "2", false);
    EXPECT_EQ(result.Kind(), KIND_BOOL);
    EXPECT_EQ(result.real, 0.0) << "past the end: false, nothing changes";
    // Index names run up to the largest unsigned 32-bit index; a longer run of digits is an
    // ordinary name (here an absent one).
    JS_ObjectDeleteProperty(array, &result, "4294967295", false);
    EXPECT_EQ(result.real, 0.0);
    JS_ObjectDeleteProperty(array, &result, "4294967296", false);
    EXPECT_EQ(result.real, 1.0);
    JS_ObjectDeleteProperty(array, &result, "1", false);
    EXPECT_EQ(result.real, 1.0);
    CScriptObject* store = JS_ElementStore(array);
    EXPECT_EQ(store->slots[1].Kind(), KIND_UNDEFINED);
    EXPECT_EQ(store->slots[0].real, 10.0);
    EXPECT_EQ(store->slotCount, 2);
    JS_ObjectDeleteProperty(array, &result, "x", false);
    EXPECT_EQ(result.real, 1.0);
    EXPECT_EQ(Own(array, "x").Kind(), KIND_UNSET);

    CScriptObject* o = NewObject();
    JS_ObjectDeleteProperty(o, &result, "absent", false);
    EXPECT_EQ(result.real, 1.0);
    Define(o, "fixed", Text("kept"), PROP_WRITABLE | PROP_ENUMERABLE);
    JS_ObjectDeleteProperty(o, &result, "fixed", false);
    EXPECT_EQ(result.real, 0.0);
    EXPECT_EQ(Own(o, "fixed").Kind(), KIND_STRING);
    EXPECT_TRUE(Test_Errors().empty());
    JS_ObjectDeleteProperty(o, &result, "fixed", true);
    ASSERT_EQ(Test_Errors().size(), 1u);
    EXPECT_EQ(Test_Errors()[0], "Unable to find a handler for exception TypeError: Trying to delete a "
                                "non-configurable variable in a strict mode script.\n\n");
}

TEST_F(ObjectTest, CallabilityKnowsTheLanguagesKindsOnly)
{
    auto* function = CScriptFunctionObject::Construct(0, KIND_UNSET);
    DynValue f = DynValue_Undefined();
    f.obj = function;
    f.kind = KIND_OBJECT;
    DynValue plain = f;
    plain.obj = NewObject();
    DynValue unset = DynValue_Undefined();
    unset.kind = KIND_UNSET;
    EXPECT_TRUE(JS_IsCallable(f));
    for (const DynValue& v : {plain, unset, DynValue_Real(1), DynValue_Undefined(), DynValue_Bool(true)})
        EXPECT_FALSE(JS_IsCallable(v)) << v.Kind();
    EXPECT_TRUE(Test_Errors().empty());
    // An engine array, a pointer or an accessor entry is a fault of whoever made the value.
    for (uint32_t kind : {uint32_t(KIND_ARRAY), uint32_t(KIND_PTR), uint32_t(KIND_ACCESSOR), uint32_t(KIND_ITERATOR)}) {
        Test_ClearErrors();
        DynValue v = DynValue_Undefined();
        v.kind = kind;
        EXPECT_FALSE(JS_IsCallable(v));
        EXPECT_EQ(Test_Errors(), std::vector<std::string>{"unhandled type for JS_IsCallable " + std::to_string(kind)});
    }
}

TEST_F(ObjectTest, DefiningFollowsTheAttributeRules)
{
    CScriptObject* o = NewObject();
    // Over an undefined value the new property replaces it entirely, whatever its attributes.
    Define(o, "u", DynValue_Undefined(), 0);
    EXPECT_EQ(Define(o, "u", DynValue_Real(3), PROP_ENUMERABLE), JS_DEFINE_DONE);
    EXPECT_EQ(Own(o, "u").real, 3.0);
    EXPECT_EQ(Own(o, "u").flags, PROP_ENUMERABLE);

    // Non-configurable, non-writable: its own value again, nothing else.
    ASSERT_EQ(Define(o, "k", Text("same"), PROP_ENUMERABLE), JS_DEFINE_DONE);
    const struct {
        DynValue value;
        uint32_t attributes;
        bool throwOnReject;
        int result;
    } cases[] = {
        {Text("same"), PROP_ENUMERABLE, false, JS_DEFINE_DONE},
        {Text("other"), PROP_ENUMERABLE, false, JS_DEFINE_REJECTED},
        {Text("other"), PROP_ENUMERABLE, true, JS_DEFINE_THROW},
        {DynValue_Real(1), PROP_ENUMERABLE, false, JS_DEFINE_REJECTED},
        {Text("same"), PROP_ENUMERABLE | PROP_WRITABLE, false, JS_DEFINE_REJECTED},
        {Text("same"), PROP_ENUMERABLE | PROP_CONFIGURABLE, false, JS_DEFINE_REJECTED},
        {Text("same"), 0, false, JS_DEFINE_DONE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Define(o, "k", c.value, c.attributes, c.throwOnReject), c.result);
    EXPECT_STREQ(Own(o, "k").str->text, "same");
    EXPECT_EQ(Own(o, "k").flags, 0u) << "dropping enumerable is allowed";
    // Not enumerable and not configurable: becoming enumerable is refused.
    EXPECT_EQ(Define(o, "k", Text("same"), PROP_ENUMERABLE), JS_DEFINE_REJECTED);

    // A writable one takes new values and attributes; a configurable one may become an accessor.
    Define(o, "w", DynValue_Real(1), PROP_WRITABLE | PROP_CONFIGURABLE);
    EXPECT_EQ(Define(o, "w", DynValue_Real(2), PROP_WRITABLE), JS_DEFINE_DONE);
    EXPECT_EQ(Own(o, "w").real, 2.0);
    Define(o, "c", DynValue_Real(1), PROP_CONFIGURABLE);
    DynValue pair = DynValue_Undefined();
    pair.obj = JS_NewAccessorPair();
    pair.kind = KIND_OBJECT;
    EXPECT_EQ(Define(o, "c", pair, PROP_ALL), JS_DEFINE_DONE);
    EXPECT_TRUE(JS_IsAccessorProperty(Own(o, "c")));
    EXPECT_EQ(Own(o, "c").flags, PROP_CONFIGURABLE | PROP_WRITABLE) << "enumerable only where it was";
    Define(o, "n", DynValue_Real(1), PROP_WRITABLE);
    EXPECT_EQ(Define(o, "n", pair, PROP_ENUMERABLE), JS_DEFINE_REJECTED) << "not configurable";

    // A sealed object takes no new property.
    CScriptObject* sealed = NewObject();
    sealed->objectFlags &= ~SCRIPT_OBJECT_EXTENSIBLE;
    EXPECT_EQ(Define(sealed, "new", DynValue_Real(1), PROP_ALL, true), JS_DEFINE_THROW);
    EXPECT_EQ(Own(sealed, "new").Kind(), KIND_UNSET);
    EXPECT_TRUE(Test_Errors().empty());
}

TEST_F(ObjectTest, ReadsFollowThePrototypeChainWithTheNearestCallbacks)
{
    CScriptObject* base = NewObject();
    CScriptObject* derived = NewObject("Object", base);
    // A bare object borrows the callbacks of its prototype.
    CScriptObject* bare = CScriptObject::Create(2, KIND_UNSET, false);
    bare->prototype = derived;
    Define(base, "shared", DynValue_Real(1), PROP_ALL);
    Define(derived, "own", DynValue_Real(2), PROP_ALL);
    EXPECT_EQ(Get(derived, "shared").real, 1.0);
    EXPECT_EQ(Own(derived, "shared").Kind(), KIND_UNSET);
    EXPECT_EQ(Get(bare, "own").real, 2.0);
    EXPECT_EQ(JS_FindDefineOwn(bare), JS_FindDefineOwn(base));
    EXPECT_EQ(Get(derived, "missing").Kind(), KIND_UNSET);
    EXPECT_EQ(JS_FindGetOwn(CScriptObject::Create(0, KIND_UNSET, false)), nullptr);
}

TEST_F(ObjectTest, IterationReportsVisibleNames)
{
    CScriptObject* base = NewObject();
    CScriptObject* o = NewObject("Object", base);
    Define(o, "a", DynValue_Real(1), PROP_ALL);
    Define(o, "hidden", DynValue_Real(2), PROP_WRITABLE | PROP_CONFIGURABLE);
    Define(o, "[[PrimitiveValue]]", DynValue_Real(3), PROP_ALL);
    Define(base, "inherited", DynValue_Real(4), PROP_ALL);
    Define(base, "a", DynValue_Real(5), PROP_ALL);          // shadowed by a different value: once
    Define(o, "same", DynValue_Real(6), PROP_ALL);
    Define(base, "same", DynValue_Real(6), PROP_ALL);       // shadowed by the same value: twice

    const std::vector<std::string> enumerable = Names(o, 1, true);
    EXPECT_EQ(std::multiset<std::string>(enumerable.begin(), enumerable.end()),
              (std::multiset<std::string>{"a", "same", "inherited", "same"}));
    const std::vector<std::string> own = Names(o, 0, false);
    EXPECT_EQ(std::set<std::string>(own.begin(), own.end()), (std::set<std::string>{"a", "hidden", "same"}));

    // Deleted properties are not reported; an object without a slot map reports nothing.
    DynValue result;
    JS_ObjectDeleteProperty(o, &result, "hidden", false);
    EXPECT_EQ(Names(o, 0, false).size(), 2u);
    EXPECT_TRUE(Names(CScriptObject::Create(4, KIND_UNSET, false), 0, true).empty());

    // An Array reports its elements after its named properties.
    CScriptObject* array = NewArray({7, 8});
    Define(array, "tag", DynValue_Real(1), PROP_ALL);
    EXPECT_EQ(Names(array, 1, false), (std::vector<std::string>{"tag", "0", "1"}));
}

TEST_F(ObjectTest, DescriptorsConvertBothWays)
{
    // A data descriptor object to a descriptor value and back.
    CScriptObject* d = NewObject();
    Define(d, "value", Text("v"), PROP_ALL);
    Define(d, "writable", DynValue_Bool(true), PROP_ALL);
    Define(d, "enumerable", DynValue_Real(0), PROP_ALL);
    Define(d, "configurable", Text("yes"), PROP_ALL);
    DynValue object = DynValue_Undefined();
    object.obj = d;
    object.kind = KIND_OBJECT;
    DynValue descriptor = DynValue_Undefined();
    ASSERT_EQ(JS_ToPropertyDescriptor(&descriptor, &object), 0);
    EXPECT_EQ(descriptor.Kind(), KIND_STRING);
    EXPECT_EQ(descriptor.flags, PROP_WRITABLE | PROP_CONFIGURABLE);
    DynValue back;
    JS_FromPropertyDescriptor(&back, &descriptor);
    ASSERT_EQ(back.Kind(), KIND_OBJECT);
    EXPECT_STREQ(Own(back.obj, "value").str->text, "v");
    EXPECT_EQ(Own(back.obj, "writable").real, 1.0);
    EXPECT_EQ(Own(back.obj, "enumerable").real, 0.0);
    EXPECT_EQ(Own(back.obj, "configurable").real, 1.0);
    EXPECT_EQ(Own(back.obj, "configurable").Kind(), KIND_BOOL);
    descriptor.Destroy();

    // Accessor descriptors: a callable or undefined getter; never together with a value.
    CScriptFunctionObject* f = CScriptFunctionObject::Construct(0, KIND_UNSET);
    DynValue function = DynValue_Undefined();
    function.obj = f;
    function.kind = KIND_OBJECT;
    CScriptObject* a = NewObject();
    Define(a, "get", function, PROP_ALL);
    Define(a, "set", DynValue_Undefined(), PROP_ALL);
    Define(a, "enumerable", DynValue_Bool(true), PROP_ALL);
    object.obj = a;
    ASSERT_EQ(JS_ToPropertyDescriptor(&descriptor, &object), 0);
    ASSERT_TRUE(JS_IsAccessorProperty(descriptor));
    EXPECT_EQ(descriptor.flags, PROP_ENUMERABLE);
    EXPECT_EQ(descriptor.obj->GetSlot(0)->Kind(), KIND_ACCESSOR);
    EXPECT_EQ(descriptor.obj->GetSlot(0)->obj, f);
    EXPECT_EQ(descriptor.obj->GetSlot(1)->Kind(), KIND_ACCESSOR);
    JS_FromPropertyDescriptor(&back, &descriptor);
    EXPECT_EQ(Own(back.obj, "get").obj, f);
    EXPECT_EQ(Own(back.obj, "set").Kind(), KIND_UNDEFINED);
    EXPECT_EQ(Own(back.obj, "value").Kind(), KIND_UNSET);

    Define(a, "value", DynValue_Real(1), PROP_ALL);
    EXPECT_EQ(JS_ToPropertyDescriptor(&descriptor, &object), 1) << "a getter with a value";
    CScriptObject* bad = NewObject();
    Define(bad, "set", DynValue_Real(1), PROP_ALL);
    object.obj = bad;
    EXPECT_EQ(JS_ToPropertyDescriptor(&descriptor, &object), 1) << "a setter that cannot be called";

    DynValue none = DynValue_Undefined();
    none.kind = KIND_UNSET;
    JS_FromPropertyDescriptor(&back, &none);
    EXPECT_EQ(back.Kind(), KIND_UNDEFINED);
    EXPECT_TRUE(Test_Errors().empty());
}

TEST_F(ObjectTest, EngineVariableNamesAndTextBuilding)
{
    for (const char* name : {"application_surface", "argument9", "view_camera", "view_yview", "undefined", "score"})
        EXPECT_TRUE(JS_IsBuiltinVariableName(name)) << name;
    for (const char* name : {"x", "image_index", "View_yview", "", "argument16"})
        EXPECT_FALSE(JS_IsBuiltinVariableName(name)) << name;
    EXPECT_FALSE(JS_IsBuiltinVariableName(nullptr));

    StringBuilder b = {};
    StringBuilder_Append(&b, nullptr);
    EXPECT_EQ(b.text, nullptr);
    StringBuilder_Append(&b, "abc");
    EXPECT_EQ(b.capacity, 6);
    std::string expected = "abc";
    for (int i = 0; i < 50; ++i) {
        StringBuilder_Append(&b, "0123456789");
        expected += "0123456789";
    }
    EXPECT_EQ(std::string(b.text), expected);
    EXPECT_EQ(b.length, int32_t(expected.size()));
    EXPECT_GT(b.capacity, b.length);
    StringBuilder_Free(&b);
}

} // namespace
