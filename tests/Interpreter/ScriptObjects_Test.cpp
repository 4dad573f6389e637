// The interpreter on script objects: property and keyed reads, stores and deletes on object values,
// the locals chain with its declarations, arguments of enclosing calls, calls of function values and
// the with over an object value.
#include "tests/Javascript/ScriptCode.h"

#include "engine/Function/Function_Debug.h"
#include "engine/Javascript/Javascript_Call.h"
#include "engine/Javascript/Javascript_Helpers.h"
#include "engine/Javascript/Javascript_ObjectMethods.h"
#include "engine/Object/Object_Collector.h"

#include <functional>

using namespace vmasm;

namespace {

constexpr int32_t kProperty = -9;
constexpr int32_t kElement = -10;
constexpr int32_t kLocalsChain = -12;
constexpr int32_t kArgument = -13;
constexpr int32_t kUnset = -14;
constexpr uint32_t kDelete = 8;

// Values the code fetches with value(k).
std::vector<DynValue> g_Values;

void F_Value(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    const size_t k = argc > 0 ? size_t(DynValue_ToInt32(args[0])) : g_Values.size();
    if (k < g_Values.size())
        result->InitCopy(g_Values[k]);
}

// What a call saw: its this object and its arguments.
struct Seen {
    CScriptObject* self = nullptr;
    CGameInstance* other = nullptr;
    CScriptObject* locals = nullptr;
    std::vector<std::string> arguments;
};
std::vector<Seen> g_Seen;

void F_Capture(DynValue*, CGameInstance* self, CGameInstance* other, int32_t, DynValue*)
{
    Seen seen;
    seen.self = JS_AsObject(self);
    seen.other = other;
    seen.locals = VM_CurrentFrame ? VM_CurrentFrame->locals : nullptr;
    for (int32_t i = 0; i < Script_CurrentArgumentCount; ++i)
        seen.arguments.push_back(JSTest_Describe(Script_CurrentArguments[i]));
    g_Seen.push_back(seen);
}

// A native function body: records its call, gives 10 times its argument count.
void F_Native(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args)
{
    Seen seen;
    seen.self = JS_AsObject(self);
    seen.other = other;
    for (int32_t i = 0; i < argc && i < 4; ++i)
        seen.arguments.push_back(JSTest_Describe(args[i]));
    g_Seen.push_back(seen);
    JS_SetReal(result, 10.0 * argc);
}

enum Script : int32_t { kThree, kGetter, kSetter, kMakesClosure, kReadsOuter, kWritesOuter, kKeeps, kNoLocals, kScriptCount };

class ScriptObjectsTest : public ScriptCodeTest {
protected:
    void SetUp() override
    {
        InterpreterWorld::SetUp();
        Start({{"value", F_Value}, {"capture", F_Capture}},
              {"scr_three", "scr_getter", "scr_setter", "scr_makes_closure", "scr_reads_outer", "scr_writes_outer",
               "scr_keeps", "scr_no_locals"});
        Code_Variable_ScriptObjectsOn = true;
        GC_Init();
        g_Values.clear();
        g_Seen.clear();
        alpha = VARIABLE_USER_BASE + Variable_GetOrAddForObject(nullptr, "alpha");
        const int32_t capture = Builtin("capture");
        // capture(); return argument0
        Give(kThree, Asm().Call(capture, 0).PopNull(V).PushVar(kArgument, 0).Op(VM_OP_RETURN, V), 3);
        Give(kGetter, Asm().Real(42).Conv(R, V).Op(VM_OP_RETURN, V));
        Give(kSetter, Asm().Call(capture, 0).PopNull(V), 1);
        // A function of scr_reads_outer (or scr_writes_outer) made in this call, over its locals.
        Give(kMakesClosure, Asm().PushVar(kArgument, 1).Call(Builtin("@@script_ref@@"), 1).Op(VM_OP_RETURN, V), 2, 1);
        // argument0 of the enclosing call + its own argument0.
        Give(kReadsOuter, Asm().PushVar(kArgument, 0x100).PushVar(kArgument, 0).Binary(VM_OP_ADD, V, V).Op(VM_OP_RETURN, V), 1);
        // The enclosing call's argument0 becomes its own argument0.
        Give(kWritesOuter, Asm().PushVar(kArgument, 0).PopVar(kArgument, 0x100), 1);
        Give(kKeeps, Asm().Call(capture, 0).PopNull(V), 0, 2);
        Give(kNoLocals, Asm().Call(capture, 0).PopNull(V), 0, 4);
        Test_ClearErrors();
    }
    void TearDown() override
    {
        for (DynValue& v : g_Values)
            v.Destroy();
        g_Values.clear();
        g_VMIgnoreBadRefs = false;
        ScriptCodeTest::TearDown();
        Code_Variable_ScriptObjectsOn = false;
        GC_Init();
    }

    // Pushes value(k) for a value the test holds (one reference) until its end.
    Asm& Fetch(Asm& a, const DynValue& v)
    {
        size_t k = 0;
        while (k < g_Values.size() && !(g_Values[k].Kind() == v.Kind() && g_Values[k].i64 == v.i64))
            ++k;
        if (k == g_Values.size())
            g_Values.push_back(v);
        return a.Real(double(k)).Conv(R, V).Call(Builtin("value"), 1);
    }
    static Asm& Callv(Asm& a, int32_t argc) { return a.Op(VM_OP_CALL, V, 0, uint32_t(argc)); }

    static CScriptObject* NewObject(CScriptObject* prototype = JS_ObjectPrototype)
    {
        return JS_NewOrdinaryObject("Object", prototype);
    }
    CScriptObject* WithAlpha(const DynValue& v, uint32_t flags)
    {
        CScriptObject* o = NewObject();
        o->AddPropertyValue("alpha", v, flags);
        return o;
    }
    // An accessor pair whose getter or setter is a script's function object.
    static DynValue Accessor(int32_t script, int32_t slot)
    {
        CScriptObject* pair = JS_NewAccessorPair();
        DynValue* entry = pair->GetSlot(slot);
        *entry = JS_ObjectValue(ScriptFunction(script));
        entry->kind = KIND_ACCESSOR;
        return JS_ObjectValue(pair, PROP_ALL);
    }
    static CScriptFunctionObject* ScriptFunction(int32_t script)
    {
        DynValue reference = DynValue_Int32(100000 + script), f = DynValue_Undefined();
        JS_NewScriptFunction(&f, nullptr, nullptr, 1, &reference);
        return static_cast<CScriptFunctionObject*>(f.obj);
    }
    static DynValue Text(const char* text)
    {
        DynValue v = DynValue_Undefined();
        Value_MakeString(v, text);
        return v;
    }
    static DynValue Unset() { return JS_UnsetValue(); }
    static DynValue Null()
    {
        DynValue v = DynValue_Undefined();
        v.kind = KIND_NULL;
        return v;
    }
    static DynValue Own(CScriptObject* o, const char* name)
    {
        DynValue v;
        JS_GetOwnProperty(o, &v, name);
        return v;
    }
    static std::string Thrown(const char* error, const std::string& message)
    {
        return std::string("Unable to find a handler for exception ") + error + ": " + message + "\n\n";
    }
    std::string Unresolved(const char* error, const char* form) const
    {
        char text[256];
        std::snprintf(text, sizeof text, form, alpha);
        return Thrown(error, text);
    }
    // The errors of the run since the last look.
    static std::vector<std::string> Errors()
    {
        std::vector<std::string> errors = Test_Errors();
        Test_ClearErrors();
        return errors;
    }

    int32_t alpha = 0;
};

using Texts = std::vector<std::string>;

const DynValue kZero = DynValue_Real(0);

TEST_F(ScriptObjectsTest, PropertyReadsFollowThePrototypeChainAndWrapPrimitives)
{
    CScriptObject* proto = WithAlpha(DynValue_Real(2), PROP_ALL);
    CScriptObject* withGetter = NewObject();
    withGetter->AddPropertyValue("alpha", Accessor(kGetter, 0), PROP_ALL);
    const std::string typeForm = "Variable <unknown_object>.alpha(%d, -2147483648) cannot be resolved.";
    struct Case {
        const char* what;
        DynValue container;
        double expected;   // NaN: undefined
        Texts errors;
        bool ignore = false;
    };
    const double undefined = std::nan("");
    const std::vector<Case> cases = {
        {"own", JS_ObjectValue(WithAlpha(DynValue_Real(1), PROP_ALL)), 1, {}},
        {"inherited", JS_ObjectValue(NewObject(proto)), 2, {}},
        {"absent", JS_ObjectValue(NewObject()), undefined, {}},
        {"getter", JS_ObjectValue(withGetter), 42, {}},
        {"number wrapped", DynValue_Real(5), undefined, {}},
        {"undefined", DynValue_Undefined(), undefined, {Unresolved("TypeError", typeForm.c_str())}},
        {"unset", Unset(), undefined, {Unresolved("ReferenceError", typeForm.c_str())}},
        {"null", Null(), undefined, {Thrown("TypeError", "unable to convert to object")}},
        {"undefined ignored", DynValue_Undefined(), undefined, {}, true},
        {"unset ignored", Unset(), undefined, {}, true},
    };
    for (const Case& c : cases) {
        g_VMIgnoreBadRefs = c.ignore;
        Asm a;
        DynValue result = Run(Fetch(a, c.container).PushVar(kProperty, alpha));
        EXPECT_EQ(Errors(), c.errors) << c.what;
        if (std::isnan(c.expected)) {
            EXPECT_EQ(result.Kind(), KIND_UNDEFINED) << c.what;
        } else {
            ASSERT_EQ(result.Kind(), KIND_REAL) << c.what;
            EXPECT_EQ(result.real, c.expected) << c.what;
        }
        EXPECT_EQ(VMStackPool_InUse(), 0) << c.what;
    }
}

TEST_F(ScriptObjectsTest, PropertyStoresRespectAttributesAndCallSetters)
{
    CScriptObject* fresh = NewObject();
    CScriptObject* writable = WithAlpha(DynValue_Real(1), PROP_ENUMERABLE | PROP_WRITABLE);
    CScriptObject* readOnly = WithAlpha(DynValue_Real(1), PROP_ALL & ~PROP_WRITABLE);
    CScriptObject* closed = NewObject();
    closed->objectFlags &= ~SCRIPT_OBJECT_EXTENSIBLE;
    CScriptObject* setterProto = NewObject();
    setterProto->AddPropertyValue("alpha", Accessor(kSetter, 1), PROP_ALL);
    CScriptObject* inheritsSetter = NewObject(setterProto);
    struct Case {
        const char* what;
        CScriptObject* object;
        double stored;      // NaN: no own property
        uint32_t flags;
    };
    const double none = std::nan("");
    const Case cases[] = {
        {"new", fresh, 7, PROP_ALL},
        {"writable keeps its flags", writable, 7, PROP_ENUMERABLE | PROP_WRITABLE},
        {"read-only", readOnly, 1, PROP_ALL & ~PROP_WRITABLE},
        {"not extensible gains nothing", closed, none, 0},
        {"inherited setter", inheritsSetter, none, 0},
    };
    for (const Case& c : cases) {
        g_Seen.clear();
        Asm a;
        a.Real(7).Conv(R, V);
        Run(Fetch(a, JS_ObjectValue(c.object)).PopVar(kProperty, alpha));
        EXPECT_EQ(Errors(), Texts{}) << c.what;
        const DynValue own = Own(c.object, "alpha");
        if (std::isnan(c.stored)) {
            EXPECT_EQ(own.Kind(), KIND_UNSET) << c.what;
        } else {
            ASSERT_EQ(own.Kind(), KIND_REAL) << c.what;
            EXPECT_EQ(own.real, c.stored) << c.what;
            EXPECT_EQ(own.flags, c.flags) << c.what;
        }
    }
    // The setter ran with the object as this and the value as its argument.
    ASSERT_EQ(g_Seen.size(), 1u);
    EXPECT_EQ(g_Seen[0].self, inheritsSetter);
    EXPECT_EQ(g_Seen[0].arguments, Texts{"7"});

    // A container that is no object.
    Asm a;
    a.Real(7).Conv(R, V);
    Run(Fetch(a, DynValue_Real(3)).PopVar(kProperty, alpha));
    EXPECT_EQ(Errors(), Texts{Unresolved("TypeError", "Variable <unknown_object>.alpha(%d, -2147483648) cannot be resolved.")});
    g_VMIgnoreBadRefs = true;
    Run(a);
    EXPECT_EQ(Errors(), Texts{});
    EXPECT_EQ(VMStackPool_InUse(), 0);
}

TEST_F(ScriptObjectsTest, KeyedAccessReachesArraysAndNamedProperties)
{
    // Reads: the container on top, the key beneath it.
    DynValue engineArray = DynValue_Undefined();
    DynValue::SetIndexed(engineArray, DynValue_Real(11), 1);
    DynValue jsArray = DynValue_Undefined();
    JS_ArrayCreate(&jsArray, 0);
    const DynValue v21 = DynValue_Real(21);
    JS_Put(jsArray.obj, &v21, "1", false);
    CScriptObject* named = WithAlpha(DynValue_Real(31), PROP_ALL);
    named->AddPropertyReal("3", 33, PROP_ALL);
    CScriptObject* withGetter = NewObject();
    withGetter->AddPropertyValue("alpha", Accessor(kGetter, 0), PROP_ALL);
    struct Read {
        const char* what;
        DynValue container;
        DynValue key;
        double expected;   // NaN: undefined
        Texts errors;
    };
    const double undefined = std::nan("");
    const std::string form = "Variable <unknown_object>.alpha(%d, -2147483648) cannot be resolved.";
    const std::vector<Read> reads = {
        {"engine array", engineArray, DynValue_Real(1.9), 11, {}},
        {"Array object", jsArray, DynValue_Real(1), 21, {}},
        {"Array object past its end", jsArray, DynValue_Real(5), undefined, {}},
        {"name", JS_ObjectValue(named), Text("alpha"), 31, {}},
        {"number as name", JS_ObjectValue(named), DynValue_Real(3), 33, {}},
        {"getter", JS_ObjectValue(withGetter), Text("alpha"), 42, {}},
        {"absent", JS_ObjectValue(named), Text("beta"), undefined, {}},
        {"undefined", DynValue_Undefined(), Text("alpha"), undefined, {Unresolved("TypeError", form.c_str())}},
        {"unset", Unset(), Text("alpha"), undefined, {Unresolved("ReferenceError", form.c_str())}},
    };
    for (const Read& c : reads) {
        Asm a;
        Fetch(a, c.key);
        DynValue result = Run(Fetch(a, c.container).PushVar(kElement, alpha));
        EXPECT_EQ(Errors(), c.errors) << c.what;
        if (std::isnan(c.expected)) {
            EXPECT_EQ(result.Kind(), KIND_UNDEFINED) << c.what;
        } else {
            ASSERT_EQ(result.Kind(), KIND_REAL) << c.what;
            EXPECT_EQ(result.real, c.expected) << c.what;
        }
        result.Destroy();
    }

    // Stores: the value, the key, the container, then the reference. An engine array takes the
    // element in place, so every holder of the array sees it.
    auto store = [&](const DynValue& container, const DynValue& key) {
        Asm a;
        a.Real(8).Conv(R, V);
        Fetch(a, key);
        Run(Fetch(a, container).PopVar(kElement, alpha));
    };
    store(engineArray, DynValue_Real(2));
    DynValue element = DynValue_Undefined();
    ASSERT_TRUE(DynValue::GetIndexed(element, engineArray, 2));
    EXPECT_EQ(element.real, 8);
    store(jsArray, DynValue_Real(0));
    JS_GetIndexed(&jsArray, &kZero, &element);
    EXPECT_EQ(element.real, 8);
    store(JS_ObjectValue(named), Text("beta"));
    EXPECT_EQ(Own(named, "beta").real, 8);
    EXPECT_EQ(Own(named, "beta").flags, uint32_t(PROP_ALL));
    EXPECT_EQ(Errors(), Texts{});

    CScriptObject* withSetter = NewObject();
    withSetter->AddPropertyValue("alpha", Accessor(kSetter, 1), PROP_ALL);
    g_Seen.clear();
    store(JS_ObjectValue(withSetter), Text("alpha"));
    ASSERT_EQ(g_Seen.size(), 1u);
    EXPECT_EQ(g_Seen[0].arguments, Texts{"8"});

    store(DynValue_Real(4), Text("alpha"));
    EXPECT_EQ(Errors(), Texts{Unresolved("TypeError", "Variable <unknown_object>[alpha](%d, -2147483648) cannot be resolved.")});
    EXPECT_EQ(VMStackPool_InUse(), 0);
}

TEST_F(ScriptObjectsTest, DeletesLeaveOneValueSayingWhetherTheVariableWent)
{
    CScriptObject* configurable = WithAlpha(DynValue_Real(1), PROP_ALL);
    CScriptObject* fixed = WithAlpha(DynValue_Real(1), PROP_ENUMERABLE | PROP_WRITABLE);
    DynValue jsArray = DynValue_Undefined();
    JS_ArrayCreate(&jsArray, 0);
    const DynValue v5 = DynValue_Real(5);
    JS_Put(jsArray.obj, &v5, "0", false);
    // The run's locals: slot 1 undefined, slot 2 a number; an outer object of the chain holds
    // slot 3 configurable.
    locals = VM_NewLocalsObject(kLocals);
    *locals->GetSlot(1) = DynValue_Undefined();
    *locals->GetSlot(2) = DynValue_Real(3);
    CScriptObject* outer = VM_NewLocalsObject(kLocals);
    *outer->GetSlot(3) = DynValue_Real(4);
    outer->GetSlot(3)->flags = PROP_CONFIGURABLE;
    *outer->GetSlot(2) = DynValue_Real(4);
    locals->scope = outer;

    struct Case {
        const char* what;
        int32_t scope;
        int32_t id;
        std::vector<DynValue> pushed;   // key (for -10), then container
        DynValue expected;
        Texts errors;
    };
    const std::vector<Case> cases = {
        {"configurable property", kProperty, alpha, {JS_ObjectValue(configurable)}, DynValue_Bool(true), {}},
        {"fixed property", kProperty, alpha, {JS_ObjectValue(fixed)}, DynValue_Bool(false), {}},
        {"by name", kElement, alpha, {Text("alpha"), JS_ObjectValue(WithAlpha(DynValue_Real(1), PROP_ALL))}, DynValue_Bool(true), {}},
        {"Array element", kElement, alpha, {DynValue_Real(0), jsArray}, DynValue_Bool(true), {}},
        {"unset container", kProperty, alpha, {Unset()}, DynValue_Real(0), {Thrown("ReferenceError", "Cannot find variable to delete")}},
        {"number container", kProperty, alpha, {DynValue_Real(2)}, DynValue_Real(0),
         {Unresolved("TypeError", "Variable <unknown_object>.alpha(%d, -2147483648) cannot be resolved.")}},
        {"local holding undefined", VARIABLE_SCOPE_LOCAL, VARIABLE_USER_BASE + 1, {}, DynValue_Bool(true), {}},
        {"local holding a number", VARIABLE_SCOPE_LOCAL, VARIABLE_USER_BASE + 2, {}, DynValue_Bool(false), {}},
        {"argument", kArgument, 0, {}, DynValue_Bool(false), {}},
        {"locals chain, not configurable", kLocalsChain, VARIABLE_USER_BASE + 2, {}, DynValue_Bool(false), {}},
        {"locals chain, configurable", kLocalsChain, VARIABLE_USER_BASE + 3, {}, DynValue_Bool(true), {}},
    };
    for (const Case& c : cases) {
        Asm a;
        for (const DynValue& v : c.pushed)
            Fetch(a, v);
        DynValue result = Run(a.With(Word(VM_OP_POP, V, kDelete, uint32_t(c.scope), true), uint32_t(c.id) | kScopeImmediate | kNoIndex));
        EXPECT_EQ(Errors(), c.errors) << c.what;
        EXPECT_EQ(result.Kind(), c.expected.Kind()) << c.what;
        EXPECT_EQ(result.real, c.expected.real) << c.what;
    }
    EXPECT_EQ(Own(configurable, "alpha").Kind(), KIND_UNSET);
    EXPECT_EQ(Own(fixed, "alpha").real, 1);
    DynValue element = DynValue_Undefined();
    JS_GetIndexed(&jsArray, &kZero, &element);
    EXPECT_EQ(element.Kind(), KIND_UNDEFINED);
    // The locals keep their values; the deleted chain variable became undefined where it was.
    EXPECT_EQ(locals->GetSlot(2)->real, 3);
    EXPECT_EQ(outer->GetSlot(3)->Kind(), KIND_UNDEFINED);
    EXPECT_EQ(outer->GetSlot(2)->real, 4);
}

TEST_F(ScriptObjectsTest, TheLocalsChainIsReadAndWrittenWhereTheVariableIsSet)
{
    locals = VM_NewLocalsObject(kLocals);
    CScriptObject* outer = VM_NewLocalsObject(kLocals);
    locals->scope = outer;
    const int32_t v2 = VARIABLE_USER_BASE + 2;
    const int32_t v3 = VARIABLE_USER_BASE + 3;
    *outer->GetSlot(2) = DynValue_Real(5);

    // Read through the chain, store where it was found.
    DynValue result = Run(Asm().PushVar(kLocalsChain, v2).Real(1).Conv(R, V).Binary(VM_OP_ADD, V, V).PopVar(kLocalsChain, v2)
                              .PushVar(kLocalsChain, v2));
    EXPECT_EQ(Errors(), Texts{});
    EXPECT_EQ(result.real, 6);
    EXPECT_EQ(outer->GetSlot(2)->real, 6);
    EXPECT_EQ(locals->FindSlot(2), nullptr);

    // A declaration makes the variable this call's own, undefined, shadowing the outer one.
    result = Run(Asm().With(Word(VM_OP_POP, V, U, uint32_t(kLocalsChain), true), uint32_t(v2) | kScopeImmediate | kNoIndex)
                     .PushVar(kLocalsChain, v2));
    EXPECT_EQ(result.Kind(), KIND_UNDEFINED);
    EXPECT_EQ(outer->GetSlot(2)->real, 6);

    // Nowhere set: a read gives an unset value silently, a store fails.
    result = Run(Asm().PushVar(kLocalsChain, v3));
    EXPECT_EQ(Errors(), Texts{});
    Run(Asm().Real(1).Conv(R, V).PopVar(kLocalsChain, v3));
    EXPECT_EQ(Errors(), Texts{"Pop :: Execution Error - Variable set failed <unknown variable> - read only variable?"});
}

TEST_F(ScriptObjectsTest, ArgumentsOfTheEnclosingCallAreReachedThroughTheLocalsChain)
{
    // f = scr_makes_closure(7, scr_reads_outer); f(1) reads its maker's 7 beside its own 1.
    auto closureOf = [&](int32_t script) {
        Asm a;
        a.Int(100000 + script).Conv(I, V).Real(7).Conv(R, V);
        Fetch(a, JS_ObjectValue(NewObject()));
        Fetch(a, JS_ObjectValue(ScriptFunction(kMakesClosure)));
        return Run(Callv(a, 2));
    };
    DynValue reads = closureOf(kReadsOuter);
    ASSERT_EQ(reads.Kind(), KIND_OBJECT);
    Asm call;
    call.Real(1).Conv(R, V);
    Fetch(call, JS_ObjectValue(NewObject()));
    Fetch(call, reads);
    DynValue result = Run(Callv(call, 1));
    EXPECT_EQ(Errors(), Texts{});
    EXPECT_EQ(result.real, 8);

    // A store goes into the maker's arguments object.
    DynValue writes = closureOf(kWritesOuter);
    Asm store;
    store.Real(99).Conv(R, V);
    Fetch(store, JS_ObjectValue(NewObject()));
    Run(Callv(Fetch(store, writes), 1));
    EXPECT_EQ(Errors(), Texts{});
    auto* f = static_cast<CScriptFunctionObject*>(writes.obj);
    CScriptObject* makerArguments = f->held[0].obj->FindSlot(0)->obj;
    DynValue element;
    JS_GetProperty(makerArguments, &element, "0");
    EXPECT_EQ(element.real, 99);

    // A run whose locals have no enclosing scope: the read fails, the store names the argument.
    Run(Asm().PushVar(kArgument, 0x100));
    Run(Asm().Real(1).Conv(R, V).PopVar(kArgument, 0x100));
    const Texts errors = Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Push :: Execution Error - Variable Get -13.<unknown built-in variable>(256, -2147483648)");
    EXPECT_EQ(errors[1], "Unable to find any instance for argument scope '0 / 1'");
    EXPECT_EQ(VMStackPool_InUse(), 0);
}

TEST_F(ScriptObjectsTest, CallvCallsFunctionValuesWithTheirThis)
{
    CScriptObject* self = NewObject();
    CScriptFunctionObject* three = ScriptFunction(kThree);
    CScriptFunctionObject* native = JS_NewBuiltinFunction(F_Native, 0);
    DynValue bindArgs[] = {JS_ObjectValue(NewObject()), DynValue_Real(1)};
    DynValue bound = DynValue_Undefined();
    JS_FunctionBind(&bound, JS_AsSelf(three), nullptr, 2, bindArgs);
    DynValue boundNative = DynValue_Undefined();
    JS_FunctionBind(&boundNative, JS_AsSelf(native), nullptr, 2, bindArgs);
    struct Case {
        const char* what;
        DynValue function;
        DynValue thisValue;
        double result;
        CScriptObject* seenSelf;   // null: a Number object
        Texts arguments;
    };
    const std::vector<Case> cases = {
        {"script, padded", JS_ObjectValue(three), JS_ObjectValue(self), 5, self, {"5", "undefined", "undefined"}},
        // Padded to the bound function's own length (one less than its target's).
        {"bound script", bound, JS_ObjectValue(self), 1, bindArgs[0].obj, {"1", "5"}},
        {"native", JS_ObjectValue(native), JS_ObjectValue(self), 10, self, {"5"}},
        {"bound native", boundNative, JS_ObjectValue(self), 20, bindArgs[0].obj, {"1", "5"}},
        {"number as this", JS_ObjectValue(native), DynValue_Real(2), 10, nullptr, {"5"}},
    };
    for (const Case& c : cases) {
        g_Seen.clear();
        // 100 + f(5): the call leaves one value where the function, this and argument were.
        Asm a;
        a.Real(100).Conv(R, V).Real(5).Conv(R, V);
        Fetch(a, c.thisValue);
        Fetch(a, c.function);
        DynValue result = Run(Callv(a, 1).Binary(VM_OP_ADD, V, V));
        EXPECT_EQ(Errors(), Texts{}) << c.what;
        EXPECT_EQ(result.real, 100 + c.result) << c.what;
        ASSERT_EQ(g_Seen.size(), 1u) << c.what;
        if (c.seenSelf) {
            EXPECT_EQ(g_Seen[0].self, c.seenSelf) << c.what;
        } else {
            EXPECT_STREQ(g_Seen[0].self->className, "Number") << c.what;
        }
        EXPECT_EQ(g_Seen[0].arguments, c.arguments) << c.what;
        EXPECT_EQ(VMStackPool_InUse(), 0) << c.what;
    }
}

TEST_F(ScriptObjectsTest, ACallvCallsLocalsLiveAsItsCodeSays)
{
    const struct {
        Script script;
        bool hasLocals;
        bool kept;
    } cases[] = {{kThree, true, false}, {kKeeps, true, true}, {kNoLocals, false, false}};
    for (const auto& c : cases) {
        g_Seen.clear();
        Asm a;
        Fetch(a, JS_ObjectValue(NewObject()));
        Run(Callv(Fetch(a, JS_ObjectValue(ScriptFunction(c.script))), 0));
        EXPECT_EQ(Errors(), Texts{}) << c.script;
        ASSERT_EQ(g_Seen.size(), 1u) << c.script;
        ASSERT_EQ(g_Seen[0].locals != nullptr, c.hasLocals) << c.script;
        if (c.hasLocals) {
            EXPECT_EQ(g_Seen[0].locals->tableIndex >= 0, c.kept) << c.script;
        }
    }
}

TEST_F(ScriptObjectsTest, CallvRefusesWhatIsNoFunction)
{
    CScriptFunctionObject* empty = JS_NewBuiltinFunction(nullptr, 0);
    empty->callHook = nullptr;
    CScriptFunctionObject* native = JS_NewBuiltinFunction(F_Native, 0);
    struct Case {
        const char* what;
        DynValue function;
        DynValue thisValue;
        Texts errors;
        bool ignore = false;
    };
    const std::vector<Case> cases = {
        {"unset", Unset(), DynValue_Undefined(), {Thrown("ReferenceError", "Invalid callv target")}},
        {"number", DynValue_Real(1), DynValue_Undefined(), {Thrown("TypeError", "Invalid callv target #2")}},
        {"number, ignored", DynValue_Real(1), DynValue_Undefined(), {}, true},
        {"no body", JS_ObjectValue(empty), JS_ObjectValue(NewObject()), {Thrown("TypeError", "Invalid callv target #1")}},
        {"undefined this", JS_ObjectValue(native), DynValue_Undefined(), {"could not convert rvalue of kind=5 to object"}},
    };
    for (const Case& c : cases) {
        g_VMIgnoreBadRefs = c.ignore;
        Asm a;
        a.Real(5).Conv(R, V);
        Fetch(a, c.thisValue);
        Fetch(a, c.function);
        DynValue result = Run(Callv(a, 1));
        EXPECT_EQ(Errors(), c.errors) << c.what;
        if (c.errors.empty()) {
            EXPECT_EQ(result.Kind(), KIND_UNDEFINED) << c.what;
        }
        EXPECT_EQ(VMStackPool_InUse(), 0) << c.what;
    }
}

TEST_F(ScriptObjectsTest, BoundArgumentsBeyondTheStackMoveItToABiggerBlock)
{
    CScriptFunctionObject* native = JS_NewBuiltinFunction(F_Native, 0);
    std::vector<DynValue> bindArgs(1201, DynValue_Real(3));
    bindArgs[0] = JS_ObjectValue(NewObject());
    DynValue bound = DynValue_Undefined();
    JS_FunctionBind(&bound, JS_AsSelf(native), nullptr, int32_t(bindArgs.size()), bindArgs.data());
    Asm a;
    a.Real(5).Conv(R, V);
    Fetch(a, JS_ObjectValue(NewObject()));
    Fetch(a, bound);
    DynValue result = Run(Callv(a, 1));
    EXPECT_EQ(Errors(), Texts{});
    EXPECT_EQ(result.real, 12010);
    EXPECT_EQ(VMStackPool_InUse(), 0);
}

TEST_F(ScriptObjectsTest, AWithOverAnObjectRunsItsBlockOnceWithTheObjectAsSelf)
{
    CScriptObject* object = NewObject();
    const int32_t capture = Builtin("capture");
    Asm a;
    Fetch(a, JS_ObjectValue(object));
    const int32_t begin = a.Jump(VM_OP_WITH_BEGIN, 0x80);
    const int32_t body = a.Here();
    a.Call(capture, 0).PopNull(V);
    a.JumpTo(VM_OP_WITH_NEXT, body);
    a.Land(begin, a.Here() - 4);
    a.Call(capture, 0).PopNull(V);
    CGameInstance* self = Make(world::A);
    CGameInstance* other = Make(world::A);
    Run(a, self, other);
    EXPECT_EQ(Errors(), Texts{});
    ASSERT_EQ(g_Seen.size(), 2u);
    EXPECT_EQ(g_Seen[0].self, object);
    EXPECT_EQ(g_Seen[0].other, self);
    EXPECT_EQ(g_Seen[1].self, self);
    EXPECT_EQ(g_Seen[1].other, other);

    Asm bad;
    bad.Real(1).Conv(R, V);
    const int32_t at = bad.Jump(VM_OP_WITH_BEGIN, 0x80);
    bad.Land(at, at);
    Run(bad);
    EXPECT_EQ(Errors(), Texts{"FOo"});
}

TEST_F(ScriptObjectsTest, ErrorsOfObjectAccessAndCallvAreCaughtByTheRunningCode)
{
    const int32_t message = VARIABLE_USER_BASE + Variable_GetOrAddForObject(nullptr, "message");
    struct Case {
        const char* what;
        std::function<void(Asm&)> body;
        std::string message;
    };
    char unresolved[160];
    std::snprintf(unresolved, sizeof unresolved, "Variable <unknown_object>.alpha(%d, -2147483648) cannot be resolved.", alpha);
    const std::vector<Case> cases = {
        {"read of undefined", [&](Asm& a) { Fetch(a, DynValue_Undefined()).PushVar(kProperty, alpha); }, unresolved},
        {"store into a number", [&](Asm& a) { Fetch(a.Real(1).Conv(R, V), DynValue_Real(2)).PopVar(kProperty, alpha); }, unresolved},
        {"callv of nothing", [&](Asm& a) { Callv(Fetch(Fetch(a.Real(1).Conv(R, V), DynValue_Undefined()), Unset()), 1); },
         "Invalid callv target"},
    };
    for (const Case& c : cases) {
        // try { body } catch (e) { e.message }
        Asm a;
        a.Int(-1).Conv(I, V).Int(0);
        const int32_t catchWord = a.Here() - 4;
        a.Conv(I, V).Call(Builtin("@@try_hook@@"), 2).PopNull(V);
        c.body(a);
        const int32_t skip = a.Jump(VM_OP_BRANCH);
        a.words[size_t(catchWord / 4)] = uint32_t(a.Here());
        a.PushVar(kProperty, message).Call(Builtin("@@finish_catch@@"), 0).PopNull(V);
        a.Land(skip);
        DynValue result = Run(a);
        EXPECT_EQ(Errors(), Texts{}) << c.what;
        EXPECT_EQ(TextOf(result), c.message) << c.what;
        result.Destroy();
        EXPECT_FALSE(JS_Exception.propagating) << c.what;
        EXPECT_EQ(VMStackPool_InUse(), 0) << c.what;
    }
}

TEST_F(ScriptObjectsTest, UnsetValuesAreRefusedWithReferenceErrors)
{
    Run(Asm().PushVar(kUnset, alpha).PopVar(VARIABLE_SCOPE_GLOBAL, alpha));
    Run(Asm().PushVar(kUnset, alpha).PopNull(V));
    EXPECT_EQ(Errors(), (Texts{Thrown("ReferenceError", "Attempting to set variable <unknown variable> to an invalid value"),
                               Thrown("ReferenceError", "DoPopNull : Could not find variable")}));
}

} // namespace
