// Operators of compiled script-object code on objects: new, instanceof, object and accessor
// literals, for-in loops, and the wrapper objects of ToObject.
#include "engine/Javascript/Javascript_Array.h"
#include "engine/Javascript/Javascript_Convert.h"
#include "engine/Javascript/Javascript_Object.h"
#include "engine/Javascript/Javascript_OperatorHelpers.h"
#include "engine/Javascript/Javascript_Operators.h"
#include "engine/Variable/Variable_Names.h"
#include "tests/Javascript/ScriptWorld.h"
#include "tests/support/Test_Support.h"

#include <set>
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

// A constructor that makes a plain object whose prototype is the function's slot 0 object and
// records how many arguments it got.
void Construct(DynValue* result, CGameInstance* function, CGameInstance*, int32_t argc, DynValue*)
{
    auto* f = reinterpret_cast<CScriptObject*>(function);
    JS_NewPlainObject(result);
    result->obj->prototype = f->FindSlot(JS_SLOT_PROTOTYPE)->obj;
    result->obj->AddPropertyReal("argc", argc, PROP_ALL);
}

class OperatorsTest : public testing::Test {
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
    }
    void TearDown() override
    {
        JSTest_StopRuntime();
        ScriptObject_FreeAll();
        Code_Variable_Reset();
        Test_SetThrowOnFatal(true);
        Test_ClearErrors();
    }
    // A function object with a construct callback, its slot 0 a fresh prototype object.
    CScriptFunctionObject* NewConstructor()
    {
        CScriptFunctionObject* f = CScriptFunctionObject::Construct(0, KIND_UNSET);
        f->constructHook = Construct;
        JS_SetHasInstance(f, JS_FunctionHasInstance);
        *f->GetSlot(JS_SLOT_PROTOTYPE) = Object(JS_NewOrdinaryObject("FunctionPrototype", nullptr));
        return f;
    }
    static std::string TakeError()
    {
        const std::string e = Test_Errors().empty() ? "" : Test_Errors().back();
        Test_ClearErrors();
        return e;
    }
};

TEST_F(OperatorsTest, NewAndInstanceOf)
{
    CScriptFunctionObject* f = NewConstructor();
    DynValue args[] = {Object(f), DynValue_Real(1), DynValue_Real(2)};
    DynValue made = DynValue_Undefined();
    JS_OperatorNew(&made, nullptr, nullptr, 3, args);
    ASSERT_EQ(made.Kind(), KIND_OBJECT);
    DynValue argc;
    JS_GetOwnProperty(made.obj, &argc, "argc");
    EXPECT_EQ(argc.real, 2.0);

    DynValue result = DynValue_Undefined();
    DynValue pair[] = {Object(f), made};
    JS_OperatorInstanceOf(&result, nullptr, nullptr, 2, pair);
    EXPECT_EQ(result.Kind(), KIND_BOOL);
    EXPECT_EQ(result.real, 1.0);
    DynValue other[] = {Object(NewConstructor()), made};
    JS_OperatorInstanceOf(&result, nullptr, nullptr, 2, other);
    EXPECT_EQ(result.real, 0.0);
    DynValue primitive[] = {Object(f), DynValue_Real(3)};
    JS_OperatorInstanceOf(&result, nullptr, nullptr, 2, primitive);
    EXPECT_EQ(result.real, 0.0);
    EXPECT_TRUE(Test_Errors().empty());

    // The errors, in the order the checks are made.
    CScriptObject* plain = JS_NewOrdinaryObject("Object", nullptr);
    CScriptFunctionObject* bare = CScriptFunctionObject::Construct(0, KIND_UNSET);
    DynValue notFunction[] = {Object(plain)};
    JS_OperatorNew(&result, nullptr, nullptr, 1, notFunction);
    EXPECT_EQ(TakeError(), "Unable to find a handler for exception TypeError: Trying to construct something that "
                           "isn't a function\n\n");
    DynValue noConstructor[] = {Object(bare)};
    JS_OperatorNew(&result, nullptr, nullptr, 1, noConstructor);
    EXPECT_EQ(TakeError(), "Unable to find a handler for exception TypeError: Trying to construct something that "
                           "does not have a constructor\n\n");
    DynValue plainRight[] = {Object(plain), made};
    JS_OperatorInstanceOf(&result, nullptr, nullptr, 2, plainRight);
    EXPECT_EQ(TakeError(), "Unable to find a handler for exception TypeError: Trying to find instances of something "
                           "which isn't a function (2)\n\n");
    DynValue bareRight[] = {Object(bare), made};
    JS_OperatorInstanceOf(&result, nullptr, nullptr, 2, bareRight);
    EXPECT_EQ(TakeError(), "Unable to find a handler for exception TypeError: Trying to find instances of something "
                           "which isn't a function (1)\n\n");
    DynValue numberRight[] = {DynValue_Real(1), made};
    JS_OperatorInstanceOf(&result, nullptr, nullptr, 2, numberRight);
    EXPECT_EQ(TakeError(), "Unable to find a handler for exception TypeError: Trying to look for instances of "
                           "something which isn't an object\n\n");
    DynValue unset = DynValue_Undefined();
    unset.kind = KIND_UNSET;
    DynValue noLeft[] = {Object(f), unset};
    JS_OperatorInstanceOf(&result, nullptr, nullptr, 2, noLeft);
    EXPECT_EQ(TakeError(), "Unable to find a handler for exception ReferenceError: lhs of instanceof does not exist\n\n");
    // A function whose slot 0 holds no object.
    f->GetSlot(JS_SLOT_PROTOTYPE)->kind = KIND_UNDEFINED;
    JS_OperatorInstanceOf(&result, nullptr, nullptr, 2, pair);
    EXPECT_EQ(TakeError(), "Unable to find a handler for exception TypeError: Left-hand side of instanceof is not "
                           "an object\n\n");
}

TEST_F(OperatorsTest, ObjectAndAccessorLiterals)
{
    DynValue a = Text("a"), b = Text("b"), held = Text("held");
    DynValue args[] = {a, DynValue_Real(1), b, held};
    DynValue object = DynValue_Undefined();
    JS_NewObjectLiteral(&object, nullptr, nullptr, 4, args);
    ASSERT_EQ(object.Kind(), KIND_OBJECT);
    EXPECT_STREQ(object.obj->className, "Object");
    DynValue v;
    JS_GetOwnProperty(object.obj, &v, "a");
    EXPECT_EQ(v.real, 1.0);
    EXPECT_EQ(v.flags, PROP_ALL);
    JS_GetOwnProperty(object.obj, &v, "b");
    EXPECT_EQ(v.str, held.str);
    EXPECT_EQ(held.str->refCount, 2);

    CScriptFunctionObject* getter = CScriptFunctionObject::Construct(0, KIND_UNSET);
    CScriptFunctionObject* setter = CScriptFunctionObject::Construct(0, KIND_UNSET);
    DynValue functions[] = {Object(setter), Object(getter)};
    DynValue pair = DynValue_Undefined();
    JS_NewPropertyLiteral(&pair, nullptr, nullptr, 2, functions);
    ASSERT_TRUE(JS_IsAccessorProperty(pair));
    EXPECT_EQ(pair.obj->GetSlot(0)->Kind(), KIND_ACCESSOR);
    EXPECT_EQ(pair.obj->GetSlot(0)->obj, getter);
    EXPECT_EQ(pair.obj->GetSlot(1)->obj, setter);
    for (DynValue* t : {&a, &b, &held})
        t->Destroy();
}

TEST_F(OperatorsTest, ForInVisitsEnumerableNamesOwnAndInherited)
{
    CScriptObject* base = JS_NewOrdinaryObject("Object", nullptr);
    CScriptObject* o = JS_NewOrdinaryObject("Object", base);
    DynValue v = DynValue_Real(1);
    v.flags = PROP_ALL;
    JS_ObjectDefineOwnProperty(o, "x", &v, false);
    JS_ObjectDefineOwnProperty(base, "y", &v, false);
    v.flags = PROP_WRITABLE;
    JS_ObjectDefineOwnProperty(o, "quiet", &v, false);

    DynValue subject = Object(o), iterator = DynValue_Undefined();
    JS_ForInIterator(&iterator, nullptr, nullptr, 1, &subject);
    ASSERT_EQ(iterator.Kind(), KIND_ITERATOR);
    std::set<std::string> names;
    DynValue name = DynValue_Undefined();
    while (true) {
        JS_ForInIteratorGetNext(&name, nullptr, nullptr, 1, &iterator);
        if (name.Kind() != KIND_STRING)
            break;
        names.insert(name.str->text);
        name.Destroy();
    }
    EXPECT_EQ(names, (std::set<std::string>{"x", "y"}));
    JS_ForInIteratorDelete(nullptr, nullptr, nullptr, 1, &iterator);

    // Nothing to iterate: undefined, and the loop ends at once.
    for (uint32_t kind : {uint32_t(KIND_NULL), uint32_t(KIND_UNDEFINED)}) {
        DynValue none = DynValue_Undefined();
        none.kind = kind;
        JS_ForInIterator(&iterator, nullptr, nullptr, 1, &none);
        EXPECT_EQ(iterator.Kind(), KIND_UNDEFINED);
        JS_ForInIteratorDelete(nullptr, nullptr, nullptr, 1, &iterator);
    }
    // A text iterates its unit indices.
    DynValue text = Text("ab");
    JS_ForInIterator(&iterator, nullptr, nullptr, 1, &text);
    ASSERT_EQ(iterator.Kind(), KIND_ITERATOR);
    int count = 0;
    for (JS_ForInIteratorGetNext(&name, nullptr, nullptr, 1, &iterator); name.Kind() == KIND_STRING;
         JS_ForInIteratorGetNext(&name, nullptr, nullptr, 1, &iterator)) {
        ++count;
        name.Destroy();
    }
    EXPECT_EQ(count, 2);
    JS_ForInIteratorDelete(nullptr, nullptr, nullptr, 1, &iterator);
    text.Destroy();
    EXPECT_TRUE(Test_Errors().empty());

    DynValue number = DynValue_Real(3);
    JS_ForInIteratorGetNext(&name, nullptr, nullptr, 1, &number);
    EXPECT_EQ(TakeError(), "For-in loop stack inbalance - expecting the iterator to be on top of the stack at this point");
    JS_ForInIteratorDelete(nullptr, nullptr, nullptr, 1, &number);
    EXPECT_EQ(TakeError(), "For-in loop stack inbalance - expecting the iterator to be on top of the stack at this point");
}

TEST_F(OperatorsTest, WrapperObjects)
{
    DynValue out = DynValue_Undefined();
    const DynValue five = DynValue_Real(5);
    ASSERT_EQ(F_JS_ToObject(&out, &five), JS_OK);
    EXPECT_STREQ(out.obj->className, "Number");
    DynValue primitive;
    JS_GetOwnProperty(out.obj, &primitive, "[[PrimitiveValue]]");
    EXPECT_EQ(primitive.real, 5.0);

    const DynValue yes = DynValue_Bool(true);
    ASSERT_EQ(F_JS_ToObject(&out, &yes), JS_OK);
    EXPECT_STREQ(out.obj->className, "Boolean");
    EXPECT_STREQ(JS_TypeOfText(out), "object");
    JS_GetOwnProperty(out.obj, &primitive, "[[PrimitiveValue]]");
    EXPECT_EQ(primitive.Kind(), KIND_BOOL);
    DynValue holder = *out.obj->FindSlot(JS_SLOT_PROTOTYPE);
    DynValue constructor;
    JS_GetOwnProperty(holder.obj, &constructor, "constructor");
    EXPECT_EQ(constructor.obj, out.obj);

    DynValue undefined = DynValue_Undefined();
    EXPECT_EQ(F_JS_ToObject(&out, &undefined), JS_FAILED);
    DynValue null = DynValue_Undefined();
    null.kind = KIND_NULL;
    EXPECT_EQ(JS_ToObjectChecked(&out, nullptr, nullptr, 1, &null), JS_FAILED);
    EXPECT_TRUE(Test_Errors().empty());
    const DynValue int64 = DynValue_Int64(1);
    JS_ToObjectChecked(&out, nullptr, nullptr, 1, &int64);
    EXPECT_EQ(TakeError(), "Calling ToObject on an unhandled type 10");
    DynValue pointer = DynValue_Undefined();
    pointer.kind = KIND_PTR;
    F_JS_ToObject(&out, &pointer);
    EXPECT_EQ(TakeError(), "unhandled type (3) for F_JS_ToObject");
}

} // namespace
