// Function objects of scripts: made by a script reference, called with padded arguments and their
// this (or their bound this and arguments), as getters and setters, constructed with; their
// locals objects and the arguments object of a call.
#include "tests/Javascript/ScriptCode.h"

#include "engine/Javascript/Javascript_Call.h"
#include "engine/Javascript/Javascript_Helpers.h"
#include "engine/Javascript/Javascript_ObjectMethods.h"
#include "engine/Javascript/Javascript_Operators.h"

using namespace vmasm;

namespace {

// What the running script call looked like from a built-in it called.
struct Seen {
    CScriptObject* self = nullptr;
    CScriptObject* locals = nullptr;
    CScriptObject* scope = nullptr;   // of the locals object
    std::vector<std::string> arguments;
};
std::vector<Seen> g_Seen;

void F_Capture(DynValue*, CGameInstance* self, CGameInstance*, int32_t, DynValue*)
{
    Seen seen;
    seen.self = JS_AsObject(self);
    seen.locals = VM_CurrentFrame ? VM_CurrentFrame->locals : nullptr;
    seen.scope = seen.locals ? seen.locals->scope : nullptr;
    for (int32_t i = 0; i < Script_CurrentArgumentCount; ++i)
        seen.arguments.push_back(JSTest_Describe(Script_CurrentArguments[i]));
    g_Seen.push_back(seen);
}

enum Script : int32_t { kThree, kPlain, kKeeps, kReadsArguments, kMakesClosure, kGetter, kSetter, kScriptCount };

class FunctionsTest : public ScriptCodeTest {
protected:
    void SetUp() override
    {
        InterpreterWorld::SetUp();
        Start({{"capture", F_Capture}}, {"scr_three", "scr_plain", "scr_keeps", "scr_reads_arguments",
                                         "scr_makes_closure", "scr_getter", "scr_setter"});
        g_Seen.clear();
        const int32_t capture = Builtin("capture");
        // capture(); return argument0
        Give(kThree, Asm().Call(capture, 0).PopNull(V).PushVar(-13, 0).Op(VM_OP_RETURN, V), 3);
        Give(kPlain, Asm().Call(capture, 0).PopNull(V));
        Give(kKeeps, Asm().Call(capture, 0).PopNull(V), 0, 2);
        Give(kReadsArguments, Asm().Call(capture, 0).PopNull(V), 0, 1);
        // return a function of scr_plain made here
        Give(kMakesClosure, Asm().Call(capture, 0).PopNull(V).Int(100000 + kPlain).Conv(I, V)
                                .Call(Builtin("@@script_ref@@"), 1).Op(VM_OP_RETURN, V));
        Give(kGetter, Asm().Real(42).Conv(R, V).Op(VM_OP_RETURN, V));
        Give(kSetter, Asm().Call(capture, 0).PopNull(V), 1);
    }

    // The function object of a script, made outside any running code.
    static CScriptFunctionObject* ScriptFunction(int32_t script)
    {
        DynValue reference = DynValue_Int32(100000 + script), f = DynValue_Undefined();
        JS_NewScriptFunction(&f, nullptr, nullptr, 1, &reference);
        EXPECT_EQ(f.Kind(), KIND_OBJECT);
        return static_cast<CScriptFunctionObject*>(f.obj);
    }
    static CScriptObject* NewObject() { return JS_NewOrdinaryObject("Object", JS_ObjectPrototype); }
    static bool Disposed(const CScriptObject* o) { return o->tableIndex < 0; }
};

TEST_F(FunctionsTest, AScriptReferenceMakesAFunctionWithItsPrototypeObject)
{
    CScriptFunctionObject* f = ScriptFunction(kThree);
    EXPECT_STREQ(f->className, "Function");
    EXPECT_EQ(f->prototype, JS_FunctionPrototype);
    EXPECT_EQ(f->script, Script_GetScript(kThree));
    EXPECT_EQ(f->FindProperty("length")->real, 3);
    EXPECT_EQ(f->FindProperty("length")->flags, 0u);
    DynValue* slot = f->FindSlot(JS_SLOT_PROTOTYPE);
    ASSERT_EQ(slot->Kind(), KIND_OBJECT);
    EXPECT_STREQ(slot->obj->className, "FunctionPrototype");
    EXPECT_EQ(slot->obj->prototype, JS_ObjectPrototype);
    EXPECT_EQ(slot->obj->FindProperty("constructor")->obj, f);
    EXPECT_TRUE(JS_IsCallable(JS_ObjectValue(f)));

    // A number that names no script leaves the result as it was.
    DynValue reference = DynValue_Int32(100000 + kScriptCount), result = DynValue_Real(7);
    JS_NewScriptFunction(&result, nullptr, nullptr, 1, &reference);
    EXPECT_EQ(result.real, 7);
}

TEST_F(FunctionsTest, ACallPadsTheArgumentsToTheDeclaredCountAndRunsWithThis)
{
    CScriptFunctionObject* f = ScriptFunction(kThree);
    CScriptObject* self = NewObject();
    DynValue args[] = {DynValue_Real(5)};
    DynValue result = DynValue_Undefined();
    EXPECT_EQ(JS_CallFunction(self, &result, f, 1, args), 0);
    ASSERT_EQ(g_Seen.size(), 1u);
    EXPECT_EQ(g_Seen[0].self, self);
    EXPECT_EQ(g_Seen[0].arguments, (std::vector<std::string>{"5", "undefined", "undefined"}));
    EXPECT_EQ(result.real, 5);
    EXPECT_EQ(JS_Call(self, &result, &args[0], 0, nullptr), 1) << "a number is no function";

    // Bound: the bound this wins over the caller's, the bound arguments come first.
    DynValue bindArgs[] = {JS_ObjectValue(NewObject()), DynValue_Real(1)};
    DynValue bound = DynValue_Undefined();
    JS_FunctionBind(&bound, JS_AsSelf(f), nullptr, 2, bindArgs);
    ASSERT_EQ(bound.Kind(), KIND_OBJECT);
    DynValue more[] = {DynValue_Real(2)};
    JS_CallFunction(self, &result, bound.obj, 1, more);
    ASSERT_EQ(g_Seen.size(), 2u);
    EXPECT_EQ(g_Seen[1].self, bindArgs[0].obj);
    EXPECT_EQ(g_Seen[1].arguments, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(result.real, 1);
}

TEST_F(FunctionsTest, TheLocalsObjectGoesUnlessTheCodeKeepsIt)
{
    const struct {
        Script script;
        bool asSetter;
        bool kept;
    } cases[] = {
        {kPlain, false, false},
        {kKeeps, false, true},
        {kReadsArguments, false, true},   // a call keeps what a closure over its arguments may need
        {kSetter, true, false},
    };
    for (const auto& c : cases) {
        g_Seen.clear();
        CScriptFunctionObject* f = ScriptFunction(c.script);
        DynValue value = DynValue_Real(9), result = DynValue_Undefined();
        if (c.asSetter) {
            CScriptObject* pair = JS_NewAccessorPair();
            DynValue* slot = pair->GetSlot(1);
            *slot = JS_ObjectValue(f);
            slot->kind = KIND_ACCESSOR;
            const DynValue accessor = JS_ObjectValue(pair);
            JS_CallSetter(NewObject(), &accessor, &value);
        } else {
            JS_CallFunction(NewObject(), &result, f, 0, nullptr);
        }
        ASSERT_EQ(g_Seen.size(), 1u) << c.script;
        EXPECT_EQ(Disposed(g_Seen[0].locals), !c.kept) << c.script;
        if (c.asSetter) {
            EXPECT_EQ(g_Seen[0].arguments, std::vector<std::string>{"9"});
        }
    }
}

TEST_F(FunctionsTest, AFunctionMadeInACallKeepsThatCallsLocalsAsItsScope)
{
    // scr_makes_closure() called from bytecode: its own call's locals outlive the call.
    DynValue made = Run(Asm().Call(CODE_SCRIPT_BASE + kMakesClosure, 0));
    ASSERT_EQ(made.Kind(), KIND_OBJECT);
    ASSERT_EQ(g_Seen.size(), 1u);
    CScriptObject* callLocals = g_Seen[0].locals;
    EXPECT_FALSE(Disposed(callLocals));
    auto* f = static_cast<CScriptFunctionObject*>(made.obj);
    EXPECT_EQ(f->script, Script_GetScript(kPlain));
    ASSERT_EQ(f->held[0].Kind(), KIND_OBJECT);
    EXPECT_EQ(f->held[0].obj, callLocals);

    // Calling it links its own locals to that scope.
    JS_CallFunction(NewObject(), &made, f, 0, nullptr);
    ASSERT_EQ(g_Seen.size(), 2u);
    EXPECT_EQ(g_Seen[1].scope, callLocals);
    EXPECT_EQ(VMStackPool_InUse(), 0);
}

TEST_F(FunctionsTest, GettersAndConstruction)
{
    // A script getter gives its value; a pair with no getter gives undefined, an entry without a
    // function nothing at all.
    CScriptObject* pair = JS_NewAccessorPair();
    DynValue* slot = pair->GetSlot(0);
    *slot = JS_ObjectValue(ScriptFunction(kGetter));
    slot->kind = KIND_ACCESSOR;
    const DynValue accessor = JS_ObjectValue(pair);
    DynValue result = DynValue_Real(1);
    JS_CallGetter(NewObject(), &result, &accessor);
    EXPECT_EQ(result.real, 42);
    slot->obj = nullptr;
    result = DynValue_Real(1);
    JS_CallGetter(NewObject(), &result, &accessor);
    EXPECT_EQ(result.real, 1);
    result = DynValue_Real(1);
    const DynValue empty = JS_ObjectValue(JS_NewAccessorPair());
    JS_CallGetter(NewObject(), &result, &empty);
    EXPECT_EQ(result.Kind(), KIND_UNDEFINED);

    // new: the script runs on the new object, whose prototype is the function's prototype object
    // (none when that property holds no object); the object is the result, not what the body gave.
    CScriptFunctionObject* f = ScriptFunction(kThree);
    CScriptObject* prototype = f->FindSlot(JS_SLOT_PROTOTYPE)->obj;
    DynValue args[] = {JS_ObjectValue(f), DynValue_Real(4)};
    DynValue made = DynValue_Undefined();
    JS_OperatorNew(&made, nullptr, nullptr, 2, args);
    ASSERT_EQ(made.Kind(), KIND_OBJECT);
    EXPECT_EQ(made.obj->prototype, prototype);
    ASSERT_EQ(g_Seen.size(), 1u);
    EXPECT_EQ(g_Seen[0].self, made.obj);
    EXPECT_EQ(JS_FunctionHasInstance(f, &made), 1);
    *f->FindSlot(JS_SLOT_PROTOTYPE) = DynValue_Real(3);
    JS_OperatorNew(&made, nullptr, nullptr, 2, args);
    EXPECT_EQ(made.obj->prototype, nullptr);
    EXPECT_EQ(JS_FunctionHasInstance(f, &made), 2);
    EXPECT_EQ(Test_Errors(), std::vector<std::string>{});
}

TEST_F(FunctionsTest, TheArgumentsObjectHoldsTheArgumentsAndTheDeclaredCount)
{
    CScriptFunctionObject* f = ScriptFunction(kThree);
    DynValue text = DynValue_Undefined();
    Value_MakeString(text, "a");
    DynValue args[] = {text};
    DynValue arguments = DynValue_Undefined();
    JS_NewArgumentsObject(&arguments, f, 1, args, false);
    EXPECT_EQ(text.str->refCount, 2) << "the element holds its own reference";
    text.Destroy();
    CScriptObject* a = arguments.obj;
    EXPECT_STREQ(a->className, "Arguments");
    EXPECT_EQ(a->prototype, JS_ObjectPrototype);
    DynValue v;
    JS_GetProperty(a, &v, "length");
    EXPECT_EQ(v.real, 1);
    EXPECT_EQ(v.flags, uint32_t(PROP_CONFIGURABLE | PROP_WRITABLE));
    CScriptObject* store = JS_ElementStore(a);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->slotCount, 3);
    JS_GetProperty(a, &v, "0");
    EXPECT_EQ(TextOf(v), "a");
    EXPECT_EQ(v.flags, uint32_t(PROP_ALL));
    JS_GetProperty(a, &v, "2");
    EXPECT_EQ(v.Kind(), KIND_UNDEFINED);
    JS_GetProperty(a, &v, "callee");
    EXPECT_EQ(v.obj, f);

    DynValue bare = DynValue_Undefined();
    JS_NewArgumentsObject(&bare, f, 0, nullptr, true);
    JS_GetProperty(bare.obj, &v, "callee");
    EXPECT_EQ(v.Kind(), KIND_UNSET);
}

} // namespace
