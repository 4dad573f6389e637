// The reserved built-ins every game registers: the array literal, typeof, the test hooks and the
// instance values.
#include "engine/Javascript/Javascript_OperatorHelpers.h"
#include "engine/Object/Object_ScriptObject.h"
#include "engine/Variable/Variable_Names.h"
#include "tests/Javascript/ScriptWorld.h"
#include "tests/support/Test_Builtins.h"

#include <string>

namespace {

class OperatorHelpers : public BuiltinCallTest {
protected:
    void SetUp() override
    {
        BuiltinCallTest::SetUp();
        ScriptObject_Init();
        Code_Variable_InitTables(0, 2);
        Code_Variable_SetName("fixedSlot0", VARIABLE_SCOPE_INSTANCE, 0);
        Code_Variable_SetName("fixedSlot1", VARIABLE_SCOPE_INSTANCE, 1);
        JSTest_StartRuntime();
        JS_RegisterOperatorHelpers();
    }
    void TearDown() override
    {
        JSTest_StopRuntime();
        ScriptObject_FreeAll();
        Code_Variable_Reset();
        BuiltinCallTest::TearDown();
    }
};

TEST_F(OperatorHelpers, RegisteredInOrderWithTheirCounts)
{
    const struct {
        const char* name;
        int32_t count;
    } rows[] = {
        {"$PRINT", 1}, {"$FAIL", 1}, {"$ERROR", 1}, {"ERROR", 1}, {"testFailed", 1}, {"@@typeof@@", 1},
        {"@@new@@", 1}, {"@@delete@@", 1}, {"@@try_hook@@", 2}, {"@@try_unhook@@", 0}, {"@@throw@@", 1},
        {"@@finish_catch@@", 0}, {"@@finish_finally@@", 0}, {"@@script_ref@@", 0}, {"@@instanceof@@", 2},
        {"@@This@@", 0}, {"@@Null@@", 0}, {"@@Other@@", 0}, {"@@GlobalScope@@", 0}, {"@@NewQXSArray@@", 0},
        {"@@NewArray@@", 0}, {"@@NewObject@@", 0}, {"@@NewProperty@@", 0}, {"@@ForInIterator@@", 0},
        {"@@ForInIteratorGetNext@@", 0}, {"@@ForInIteratorDelete@@", 0},
    };
    ASSERT_EQ(Code_Function_Count(), 26);
    for (int32_t i = 0; i < 26; ++i) {
        const BuiltinEntry* entry = Code_Function_Entry(i);
        EXPECT_STREQ(entry->name, rows[i].name);
        EXPECT_EQ(entry->argCount, rows[i].count) << rows[i].name;
    }
}

TEST_F(OperatorHelpers, ArrayLiteralHoldsItsArgumentsInRowZero)
{
    Value text("a");
    ASSERT_EQ(text.v.str->refCount, 1);
    Value first = Call("@@NewQXSArray@@", {3, text, 5.5});
    ASSERT_EQ(first.v.Kind(), KIND_ARRAY);
    ASSERT_NE(first.v.arr, nullptr);
    EXPECT_EQ(first.v.arr->refCount, 1);
    ASSERT_EQ(first.v.arr->rowCount, 1);
    ASSERT_EQ(first.length(), 3);
    EXPECT_EQ(first.at(0), 3);
    const DynValue& middle = first.v.arr->rows[0].elements[1];
    ASSERT_EQ(middle.Kind(), KIND_STRING);
    EXPECT_EQ(middle.str, text.v.str) << "the text is shared, not copied";
    EXPECT_EQ(first.at(2), 5.5);
    EXPECT_EQ(text.v.str->refCount, 2);

    // A second literal is a distinct array and takes its own reference to the text.
    Value second = Call("@@NewQXSArray@@", {3, text, 5.5});
    EXPECT_NE(second.v.arr, first.v.arr);
    EXPECT_EQ(text.v.str->refCount, 3);

    Value empty = Call("@@NewQXSArray@@");
    ASSERT_EQ(empty.v.Kind(), KIND_ARRAY);
    ASSERT_NE(empty.v.arr, nullptr);
    EXPECT_EQ(empty.v.arr->rowCount, 0);
    EXPECT_EQ(empty.v.arr->refCount, 1);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(OperatorHelpers, TypeOfTexts)
{
    CScriptObject* plain = CScriptObject::Create(0, KIND_UNSET, false);
    CScriptFunctionObject* function = CScriptFunctionObject::Construct(0, KIND_UNSET);
    DynValue unset = DynValue_Undefined();
    unset.kind = KIND_UNSET;
    DynValue null = DynValue_Undefined();
    null.kind = KIND_NULL;
    DynValue object = DynValue_Undefined();
    object.kind = KIND_OBJECT;
    object.obj = plain;
    DynValue method = object;
    method.obj = function;
    DynValue pointer = DynValue_Int64(8);
    pointer.kind = KIND_PTR;
    const struct {
        Value value;
        const char* text;
    } cases[] = {
        {Value(2.5), "number"},
        {Value(DynValue_Int32(4)), "number"},
        {Value(DynValue_Int64(4)), "number"},
        {Value("x"), "string"},
        {Value(), "undefined"},
        {Value(unset), "undefined"},
        {Value(null), "object"},
        {Value(object), "object"},
        {Value(method), "function"},
        {Value(DynValue_Bool(true)), "boolean"},
        {Value(pointer), "[[unknown]]"},
        {Value::Reals({1}), "[[unknown]]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text("@@typeof@@", {c.value}), c.text) << c.text;
}

TEST_F(OperatorHelpers, TestHooksPrintAndFailWithPlainText)
{
    Call("$PRINT", {"100% done %s %d"});
    ASSERT_FALSE(Console().empty());
    EXPECT_EQ(Console().back(), "100% done %s %d");
    Call("$PRINT", {12});
    EXPECT_EQ(Console().back(), "12");

    for (const char* hook : {"$FAIL", "$ERROR", "ERROR", "testFailed"}) {
        Call(hook, {"50% wrong %s"});
        const std::vector<std::string> errors = TakeErrors();
        ASSERT_EQ(errors.size(), 1u) << hook;
        EXPECT_EQ(errors[0], "50% wrong %s");
    }
}

TEST_F(OperatorHelpers, InstanceAndGlobalValues)
{
    Value null = Call("@@Null@@");
    EXPECT_EQ(null.v.Kind(), KIND_NULL);
    Value global = Call("@@GlobalScope@@");
    EXPECT_EQ(global.v.Kind(), KIND_OBJECT);
    EXPECT_EQ(global.v.obj, Variable_GlobalObject);
    Value deleted = Call("@@delete@@", {"text"});
    EXPECT_EQ(deleted.v.Kind(), KIND_UNDEFINED);

    // Without a running interpreter frame there is no level to hold a try record.
    Call("@@try_hook@@", {1, 2});
    Call("@@try_unhook@@");
    std::vector<std::string> errors = TakeErrors();
    EXPECT_TRUE(errors.empty());
    Call("@@new@@", {1});
    errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Unable to find a handler for exception TypeError: Trying to construct something which "
                         "isn't an object\n\n");
    Call("@@new@@");
    errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Unable to find a handler for exception ReferenceError: Trying to find a constructor "
                         "which does not exist\n\n");
    Call("@@throw@@", {"boom"});
    errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Unable to find a handler for exception boom\nNO CALLSTACK\n");
}

} // namespace
