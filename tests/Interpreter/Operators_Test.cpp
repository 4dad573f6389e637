// The interpreter's operators, conversions and comparison run as assembled code: results, the kinds
// of their results and the error texts.
#include "tests/Interpreter/Interpreter_Assembler.h"

#include "tests/Javascript/ScriptWorld.h"

#include "engine/Code/Code_Error.h"
#include "engine/Javascript/Javascript_Helpers.h"
#include "engine/Javascript/Javascript_OperatorHelpers.h"

#include <cmath>
#include <cstring>
#include <limits>

using namespace vmasm;

namespace {

// A stack item of a given type; strings are named by text.
struct Item {
    uint32_t type;
    double x = 0;
    const char* text = nullptr;
};
Item Real(double x) { return {R, x}; }
Item Int(double x) { return {I, x}; }
Item Long(double x) { return {L, x}; }
Item Flag(bool x) { return {B, x ? 1.0 : 0.0}; }
Item Flt(double x) { return {F, x}; }
Item Str(const char* text) { return {S, 0, text}; }
Item Undef() { return {U}; }

// What the run leaves: a value of a kind, or the errors raised.
struct Expect {
    uint32_t kind;
    double x = 0;
    const char* text = nullptr;
    std::vector<std::string> errors = {};
};
Expect Number(double x) { return {KIND_REAL, x}; }
Expect Int64(double x) { return {KIND_INT64, x}; }
Expect Truth(bool x) { return {KIND_BOOL, x ? 1.0 : 0.0}; }
Expect Text(const char* text) { return {KIND_STRING, 0, text}; }
Expect Fails(std::vector<std::string> errors) { return {KIND_UNDEFINED, 0, nullptr, std::move(errors)}; }

const char* const kStrings[] = {"2.9", "2", "a", "b", "x", "ab", "abc", "abd", "10",  "9", "TRUE", "maybe", "12abc",
                                "2.5", "",  "0", "0x10", "255", "1", "v", "w", "toString", "boom", "L", "R"};

void F_MakeArray(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    result->kind = KIND_ARRAY;
    result->flags = 0;
    result->arr = SharedArray_Create(result);
}

class OperatorsTest : public InterpreterWorld {
protected:
    void SetUp() override
    {
        InterpreterWorld::SetUp();
        LoadWith(std::vector<std::string>(std::begin(kStrings), std::end(kStrings)));
    }

    void Push(Asm& a, const Item& item)
    {
        switch (item.type) {
        case R: a.Real(item.x); break;
        case I: a.Int(int32_t(item.x)); break;
        case L: a.Int64(int64_t(item.x)); break;
        case B: a.Bool(item.x != 0); break;
        case F: a.Float(float(item.x)); break;
        case S: a.String(StringIndex(item.text)); break;
        }
    }

    // Runs code whose last item has type `out` (made a Variable) and checks it against the expectation.
    void Check(const Asm& body, uint32_t out, const Expect& e, const std::string& what)
    {
        Asm a = body;
        if (out != V)
            a.Conv(out, V);
        Test_ClearErrors();
        DynValue v = Run(a);
        EXPECT_EQ(Test_Errors(), e.errors) << what;
        if (e.errors.empty()) {
            ASSERT_EQ(v.Kind(), e.kind) << what;
            if (e.kind == KIND_STRING)
                EXPECT_STREQ(v.str && v.str->text ? v.str->text : "", e.text) << what;
            else if (e.kind == KIND_INT64)
                EXPECT_EQ(v.i64, int64_t(e.x)) << what;
            else if (std::isnan(e.x))
                EXPECT_TRUE(std::isnan(v.real)) << what;
            else
                EXPECT_EQ(v.real, e.x) << what;
        }
        v.Destroy();
    }
};

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST_F(OperatorsTest, BinaryOperators)
{
    struct Case {
        uint32_t op;
        Item left, right;
        uint32_t out;   // the result item's type
        Expect expect;
        uint32_t immediate = 0;
    };
    const Case cases[] = {
        {VM_OP_DIV, Int(7), Int(2), I, Number(3)},
        {VM_OP_DIV, Int(-7), Int(2), I, Number(-3)},
        {VM_OP_DIV, Int(7), Int(0), I, Fails({"DoDiv :: Divide by zero"})},
        {VM_OP_DIV, Long(7), Int(0), L, Fails({"DoDiv :: Divide by zero"})},
        {VM_OP_DIV, Int(INT32_MIN), Int(-1), I, Number(INT32_MIN)},
        {VM_OP_DIV, Real(1), Real(0), R, Number(kInf)},
        {VM_OP_DIV, Int(1), Real(4), R, Number(0.25)},
        {VM_OP_REM, Real(7.5), Real(2), R, Number(3)},
        {VM_OP_REM, Long(7), Int(2), L, Int64(3)},
        {VM_OP_REM, Real(7), Real(0.5), R, Fails({"DoRem :: Divide by zero"})},
        {VM_OP_REM, Int(-7), Real(2.9), R, Number(-3)},
        {VM_OP_MOD, Real(5.5), Real(0), R, Fails({"DoMod :: Divide by zero"})},
        {VM_OP_MOD, Real(-7), Real(2), R, Number(-1)},
        {VM_OP_MOD, Int(7), Int(0), I, Fails({"DoMod :: Divide by zero"})},
        {VM_OP_MOD, Int(-7), Int(3), I, Number(-1)},
        {VM_OP_MOD, Int(7), Int(-1), I, Number(0)},
        {VM_OP_ADD, Real(1), Str("2.9"), R, Number(3)},
        {VM_OP_ADD, Int(1), Str("2"), I, Number(3)},
        {VM_OP_ADD, Str("a"), Real(1), R, Fails({"DoAdd :: Execution Error"})},
        {VM_OP_ADD, Str("a"), Str("b"), S, Text("ab")},
        {VM_OP_ADD, Int(INT32_MAX), Int(1), I, Number(INT32_MIN)},
        {VM_OP_ADD, Long(2), Real(0.5), R, Number(2.5)},
        {VM_OP_ADD, Flt(1), Real(1), R, Fails({"DoAdd :: Execution Error"})},
        {VM_OP_MUL, Real(3), Str("ab"), S, Text("ababab")},
        {VM_OP_MUL, Real(-1), Str("ab"), S, Text("")},
        {VM_OP_MUL, Long(2), Str("ab"), S, Fails({"DoMul :: Execution Error"})},
        {VM_OP_SUB, Str("x"), Real(1), R,
         Fails({"unable to convert string \"x\" to float", "DoSub :: Execution Engine - Cannot operate on string type"})},
        {VM_OP_SUB, Str("10"), Int(4), R, Number(6)},
        {VM_OP_SUB, Flag(true), Real(1), R, Fails({"DoSub:: Execution Error"})},
        {VM_OP_SHR, Real(-8), Int(1), R, Number(18446744073709551612.0)},
        {VM_OP_SHR, Real(-8), Int(1), R, Number(9223372036854775804.0), 0x8000},
        {VM_OP_SHR, Int(-8), Int(1), I, Number(-4)},
        {VM_OP_SHL, Int(5), Int(2), I, Number(20)},
        {VM_OP_SHL, Long(1), Int(63), L, Int64(double(INT64_MIN))},
        {VM_OP_SHL, Int(1), Int(33), I, Number(2)},
        {VM_OP_AND, Real(7), Flag(true), R, Number(1)},
        {VM_OP_OR, Real(6), Flag(true), R, Number(7)},
        {VM_OP_XOR, Flag(true), Flag(true), B, Truth(false)},
        {VM_OP_AND, Flag(true), Flag(true), B, Truth(true)},
        {VM_OP_XOR, Real(6), Int(3), R, Number(5)},
        {VM_OP_OR, Int(4), Long(1), L, Int64(5)},
    };
    for (const Case& c : cases) {
        Asm a;
        Push(a, c.left);
        Push(a, c.right);
        a.Binary(c.op, c.left.type, c.right.type, c.immediate);
        Check(a, c.out, c.expect, "op " + std::to_string(c.op) + " at case " + std::to_string(&c - cases));
    }
}

TEST_F(OperatorsTest, VariableOperandsGiveVariablesAndNameTheirSide)
{
    // A Variable operand makes the result a Variable of the result's kind.
    Asm sum;
    sum.Int(2).Conv(I, V).Int(3).Binary(VM_OP_MUL, V, I);
    Check(sum, V, Number(6), "real variable times int");

    Asm text;
    text.String(StringIndex("a")).Conv(S, V).String(StringIndex("b")).Binary(VM_OP_ADD, V, S);
    Check(text, V, Text("ab"), "string variable plus string");

    Asm int64;
    int64.Int64(7).Conv(L, V).Int(2).Binary(VM_OP_REM, V, I);
    Check(int64, V, Int64(3), "int64 variable rem int");

    // Arrays are no operands.
    Code_Function_Add("make_array", F_MakeArray, 0);
    int32_t makeArray = -1;
    ASSERT_TRUE(Code_Function_Find("make_array", &makeArray));
    Asm arrayRight;
    arrayRight.Real(1).Call(makeArray, 0).Binary(VM_OP_ADD, R, V);
    Check(arrayRight, V, Fails({"DoAdd :1: illegal array use"}), "array right operand");
    Asm arrayLeft;
    arrayLeft.Call(makeArray, 0).Real(1).Binary(VM_OP_SHL, V, R);
    Check(arrayLeft, V, Fails({"DoShl :2: illegal array use"}), "array left operand");
    Asm arrayTimes;
    arrayTimes.Real(2).Call(makeArray, 0).Binary(VM_OP_MUL, R, V);
    Check(arrayTimes, V, Fails({"illegal array use"}), "array right operand of a product");
}

TEST_F(OperatorsTest, Comparisons)
{
    struct Case {
        int32_t k;
        Item left, right;
        Expect expect;
    };
    const Case cases[] = {
        {3, Real(0.1 + 0.2), Real(0.3), Truth(true)},
        {3, Real(1), Real(1.00002), Truth(false)},
        {1, Real(1), Real(1.00002), Truth(true)},
        {3, Real(1), Int(1), Truth(true)},
        {3, Real(0.5), Flag(false), Truth(true)},
        {1, Str("abc"), Str("abd"), Truth(true)},
        {1, Str("10"), Str("9"), Truth(true)},
        {6, Str("abd"), Str("abc"), Truth(true)},
        {3, Real(2), Str("abc"), Truth(false)},
        {4, Real(2), Str("abc"), Truth(true)},
        {1, Real(2), Str("abc"), {KIND_BOOL, 0, nullptr, {"unable to convert string \"abc\" to float"}}},
        {3, Str("12abc"), Int(12), Truth(true)},
        {5, Int(3), Long(3), Truth(true)},
        {6, Long(4), Real(3.5), Truth(true)},
        {3, Flag(true), Str("TRUE"), Truth(true)},
        {3, Flt(1), Real(1), Truth(false)},   // no case: only "not equal" holds
        {4, Flt(1), Real(1), Truth(true)},
        {3, Real(kInf), Real(kInf), Truth(true)},
    };
    for (const Case& c : cases) {
        Asm a;
        Push(a, c.left);
        Push(a, c.right);
        a.Cmp(c.k, c.left.type, c.right.type);
        Asm checked = a;
        checked.Conv(B, V);
        Test_ClearErrors();
        DynValue v = Run(checked);
        const std::string what = "case " + std::to_string(&c - cases);
        EXPECT_EQ(Test_Errors(), c.expect.errors) << what;
        ASSERT_EQ(v.Kind(), KIND_BOOL) << what;
        EXPECT_EQ(v.real, c.expect.x) << what;
    }
}

TEST_F(OperatorsTest, ConversionsAndUnaryOperators)
{
    struct Case {
        Item item;
        uint32_t op;      // VM_OP_CONV, VM_OP_NEG or VM_OP_NOT
        uint32_t to;      // Conv's destination; the result's type otherwise
        Expect expect;
    };
    const Case cases[] = {
        {Flt(2.75), VM_OP_CONV, R, Number(2.75)},
        {Real(2.75), VM_OP_CONV, I, Number(2)},
        {Real(-2.75), VM_OP_CONV, L, Int64(-2)},
        {Real(1e30), VM_OP_CONV, I, Number(INT32_MAX)},
        {Real(0.5), VM_OP_CONV, B, Truth(false)},
        {Real(0.51), VM_OP_CONV, B, Truth(true)},
        {Int(-1), VM_OP_CONV, B, Truth(false)},
        {Str("TRUE"), VM_OP_CONV, B, Truth(true)},
        {Str("maybe"), VM_OP_CONV, B, {KIND_BOOL, 0, nullptr, {"unable to convert string \"maybe\" to bool"}}},
        {Flag(true), VM_OP_CONV, S, Text("true")},
        {Real(2.5), VM_OP_CONV, S, Text("2.5")},
        {Long(-12), VM_OP_CONV, S, Text("-12")},
        {Str("10"), VM_OP_CONV, I, Number(10)},
        {Int(7), VM_OP_CONV, V, Number(7)},
        {Long(7), VM_OP_CONV, V, Int64(7)},
        {Int(INT32_MIN), VM_OP_NEG, I, Number(INT32_MIN)},
        {Real(0), VM_OP_NEG, R, Number(-0.0)},
        {Str("2.5"), VM_OP_NEG, V, Number(-2.5)},
        {Flag(false), VM_OP_NOT, B, Truth(true)},
        {Real(5.7), VM_OP_NOT, R, Number(-6)},
        {Int(0), VM_OP_NOT, I, Number(-1)},
    };
    for (const Case& c : cases) {
        Asm a;
        Push(a, c.item);
        if (c.op == VM_OP_CONV)
            a.Conv(c.item.type, c.to);
        else
            a.Op(c.op, c.item.type);
        Check(a, c.to, c.expect, "case " + std::to_string(&c - cases));
    }
    // -0 keeps its sign.
    Asm neg;
    neg.Real(0).Op(VM_OP_NEG, R).Conv(R, V);
    DynValue v = Run(neg);
    EXPECT_TRUE(std::signbit(v.real));

    // A Variable holding the boolean true converts as a real; undefined only to false.
    Asm boolText;
    boolText.Bool(true).Conv(B, V).Conv(V, S).Conv(S, V);
    Check(boolText, V, Text("1"), "bool variable to string");
}

TEST_F(OperatorsTest, ScriptDialectAddOfPrimitives)
{
    // Primitives need no object of the runtime: the text rule and the number rule.
    Asm text;
    text.Real(1).String(StringIndex("2")).Binary(VM_OP_ADD, R, S, 0x100);
    Check(text, V, Text("12"), "add, dialect 1");
    Asm sum;
    sum.Real(1).String(StringIndex("2")).Binary(VM_OP_ADD, R, S, 0x200);
    Check(sum, V, Number(3), "add, dialect 2");
}

// ---- the script-object dialect, with the object runtime started

// Native bodies the script-dialect tests call to make their operands.
DynValue* ThisProperty(CGameInstance* self, const char* name)
{
    DynValue* slot = JS_AsObject(self)->GetOrAddProperty(name);
    return slot;
}

// valueOf of a test object: its "v".
void F_ValueOfV(DynValue* result, CGameInstance* self, CGameInstance*, int32_t, DynValue*)
{
    DynValue copy = DynValue_Undefined();
    copy.InitCopy(*ThisProperty(self, "v"));
    JS_SetResult(result, copy);
}

// valueOf and toString of an object with no primitive: the object itself.
void F_Itself(DynValue* result, CGameInstance* self, CGameInstance*, int32_t, DynValue*)
{
    JS_SetResult(result, JS_ObjectValue(JS_AsObject(self)));
}

// valueOf that throws a TypeError with the object's "v".
void F_Throws(DynValue*, CGameInstance* self, CGameInstance*, int32_t, DynValue*)
{
    const DynValue* v = ThisProperty(self, "v");
    JS_ThrowTypeError(v->Kind() == KIND_STRING && v->str ? v->str->text : "?");
}

// A new plain object with "v" = args[0] and a valueOf of the given body.
void MakeObject(DynValue* result, int32_t argc, DynValue* args, BuiltinFunction valueOf)
{
    DynValue made = DynValue_Undefined();
    JS_NewPlainObject(&made);
    CScriptObject* o = made.obj;
    if (argc > 0)
        o->AddPropertyValue("v", args[0], PROP_ALL);
    o->AddPropertyObject("valueOf", JS_NewBuiltinFunction(valueOf, 0), PROP_ALL);
    if (valueOf == F_Itself)
        o->AddPropertyObject("toString", JS_NewBuiltinFunction(F_Itself, 0), PROP_ALL);
    JS_SetResult(result, made);
}

void F_ObjectOf(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    MakeObject(result, argc, args, F_ValueOfV);
}

void F_Opaque(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    MakeObject(result, argc, args, F_Itself);
}

void F_Throwing(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    MakeObject(result, argc, args, F_Throws);
}

// A value never assigned.
void F_Unset(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    JS_SetResult(result, JS_UnsetValue());
}

// One object for every call, so that two operands can be the same object.
CScriptObject* g_Same = nullptr;
void F_Same(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    if (!g_Same) {
        DynValue made = DynValue_Undefined();
        JS_NewPlainObject(&made);
        g_Same = made.obj;
    }
    JS_SetResult(result, JS_ObjectValue(g_Same));
}

// The report of an exception no handler takes, up to its call stack.
std::string Uncaught(const std::string& error)
{
    return "Unable to find a handler for exception " + error;
}

class ScriptOperatorsTest : public OperatorsTest {
protected:
    void SetUp() override
    {
        OperatorsTest::SetUp();
        JS_RegisterOperatorHelpers();
        const std::pair<const char*, BuiltinFunction> makers[] = {
            {"object_of", F_ObjectOf}, {"opaque", F_Opaque}, {"throwing", F_Throwing}, {"unset", F_Unset}, {"same", F_Same}};
        for (const auto& m : makers)
            Code_Function_Add(m.first, m.second, -1);
        g_Same = nullptr;
        JS_InitRuntime();
    }
    void TearDown() override
    {
        if (locals)
            CScriptObject::Dispose(locals, false);
        locals = nullptr;
        JSTest_StopRuntime(false);
        OperatorsTest::TearDown();
    }

    static int32_t Builtin(const char* name) { return JSTest_Builtin(name); }

    // Pushes an operand: the typed items, an Undefined item (no bytes), or a Variable made by a
    // maker with the item's number (or text) as its argument.
    void PushOperand(Asm& a, const Item& item)
    {
        if (item.type == U)
            return;
        if (item.type != V) {
            Push(a, item);
            return;
        }
        const bool withText = item.text && std::strchr(item.text, ':');
        if (withText)
            a.String(StringIndex(std::strchr(item.text, ':') + 1)).Conv(S, V);
        else
            a.Real(item.x).Conv(R, V);
        std::string maker = item.text ? item.text : "object_of";
        maker = maker.substr(0, maker.find(':'));
        a.Call(Builtin(maker.c_str()), 1);
    }

    // Runs the code and compares the first line of each error with the expectation.
    void CheckScript(const Asm& body, uint32_t out, const Expect& e, const std::string& what)
    {
        Asm a = body;
        if (out != V)
            a.Conv(out, V);
        Test_ClearErrors();
        DynValue v = Run(a);
        std::vector<std::string> firstLines;
        for (const std::string& error : Test_Errors())
            firstLines.push_back(error.substr(0, error.find('\n')));
        EXPECT_EQ(firstLines, e.errors) << what;
        EXPECT_FALSE(JS_Exception.propagating) << what;
        if (e.errors.empty()) {
            ASSERT_EQ(v.Kind(), e.kind) << what;
            if (e.kind == KIND_STRING)
                EXPECT_STREQ(v.str && v.str->text ? v.str->text : "", e.text) << what;
            else if (std::isnan(e.x))
                EXPECT_TRUE(std::isnan(v.real)) << what;
            else
                EXPECT_EQ(v.real, e.x) << what;
        }
        v.Destroy();
    }
};

Item Obj(double v) { return {V, v}; }
Item Opaque() { return {V, 0, "opaque"}; }
Item Throwing(const char* text) { return {V, 0, text}; }   // "throwing:<message>"
Item Unset() { return {V, 0, "unset"}; }
Item Same() { return {V, 0, "same"}; }
Expect Throws(const std::string& error) { return Fails({Uncaught(error)}); }

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST_F(ScriptOperatorsTest, BinaryOperatorsFollowTheRuntimesConversions)
{
    struct Case {
        uint32_t op;
        uint32_t dialect;   // bits 8-11 and bit 15 of the word
        Item left, right;
        Expect expect;
        uint32_t out = V;
    };
    const Case cases[] = {
        {VM_OP_ADD, 0x100, Obj(5), Real(1), Number(6)},
        {VM_OP_ADD, 0x100, Str("a"), Obj(5), Text("a5")},
        {VM_OP_ADD, 0x100, Flag(true), Int(1), Number(2)},
        {VM_OP_ADD, 0x100, Undef(), Real(1), Number(kNaN)},
        {VM_OP_ADD, 0x100, Long(1), Str("b"), Text("1b")},
        {VM_OP_ADD, 0x200, Str("2.5"), Flag(true), Number(3.5)},
        {VM_OP_ADD, 0x100, Opaque(), Real(1), Throws("TypeError: Could not convert left-hand-side of add operator to a primitive")},
        {VM_OP_ADD, 0x100, Real(1), Opaque(), Throws("TypeError: Could not convert right-hand-side of add operator to a primitive")},
        {VM_OP_ADD, 0x200, Opaque(), Real(1), Throws("TypeError: Could not convert left-hand-side of add operator to a number # 2")},
        {VM_OP_ADD, 0x100, Unset(), Real(1), Throws("ReferenceError: could not find variable before '+' operator")},
        {VM_OP_ADD, 0x200, Real(1), Unset(), Throws("ReferenceError: could not find variable after '+'")},
        {VM_OP_ADD, 0x300, Int(1), Int(2), Number(3), I},   // other values: the typed dialect
        {VM_OP_SUB, 0x100, Str("10"), Int(4), Number(6)},
        {VM_OP_SUB, 0x100, Str("x"), Real(1), Number(kNaN)},
        {VM_OP_SUB, 0x100, Real(1), Opaque(), Throws("TypeError: Could not convert right-hand-side of subtraction operator to a number")},
        {VM_OP_SUB, 0x100, Unset(), Real(1), Throws("ReferenceError: could not find variable before '-'")},
        {VM_OP_MUL, 0x100, Real(3), Str("ab"), Number(kNaN)},
        {VM_OP_MUL, 0x100, Real(1), Unset(), Throws("ReferenceError: could not find lhs variable on multiply")},
        {VM_OP_MUL, 0x100, Opaque(), Real(1), Throws("TypeError: Could not convert left-hand-side of '*' operator to a number")},
        {VM_OP_DIV, 0x100, Int(7), Int(2), Number(3.5)},
        {VM_OP_DIV, 0x100, Int(7), Int(0), Number(kInf)},
        {VM_OP_DIV, 0x100, Unset(), Int(0), Throws("ReferenceError: could not find lhs variable on div")},
        {VM_OP_MOD, 0x100, Real(-7), Real(2), Number(-1)},
        {VM_OP_MOD, 0x100, Real(5.5), Real(0), Number(kNaN)},
        {VM_OP_MOD, 0x100, Real(5), Real(kInf), Number(5)},
        {VM_OP_MOD, 0x100, Real(kInf), Real(2), Number(kNaN)},
        {VM_OP_MOD, 0x100, Real(1), Opaque(), Throws("TypeError: Could not convert right-hand-side of '%' operator to a number")},
        {VM_OP_REM, 0x100, Real(7.5), Real(2), Number(3), R},   // no script dialect
        {VM_OP_AND, 0x100, Real(-1), Str("255"), Number(255)},
        {VM_OP_OR, 0x400, Real(4294967297.0), Real(0), Number(1)},
        {VM_OP_OR, 0x100, Opaque(), Real(0), Throws("TypeError: DoOr - could not convert lhs expr to a number")},
        {VM_OP_XOR, 0x100, Real(6), Flag(true), Number(7)},
        {VM_OP_XOR, 0x100, Real(1), Opaque(), Throws("TypeError: DoXor - could not convert rhs expr to a number")},
        {VM_OP_XOR, 0x100, Real(1), Unset(), Throws("ReferenceError: could not find variable after '^'")},
        {VM_OP_SHL, 0x100, Real(1), Real(33), Number(2)},
        {VM_OP_SHL, 0x100, Real(1), Real(31), Number(INT32_MIN)},
        {VM_OP_SHL, 0x100, Unset(), Real(1), Throws("ReferenceError: could not find variable before '<<'")},
        {VM_OP_SHR, 0x100, Real(-1), Real(28), Number(-1)},
        {VM_OP_SHR, 0x8100, Real(-1), Real(28), Number(15)},
        {VM_OP_SHR, 0x100, Real(-16), Real(-30), Number(-4)},   // a count of -30 is 2
        {VM_OP_AND, 0x100, Real(1), Unset(), Throws("ReferenceError: could not find variable after '&'")},
        // An exception of the operand's own conversion travels alone.
        {VM_OP_SUB, 0x100, Throwing("throwing:boom"), Real(1), Throws("TypeError: boom")},
    };
    for (const Case& c : cases) {
        Asm a;
        PushOperand(a, c.left);
        PushOperand(a, c.right);
        a.Binary(c.op, c.left.type, c.right.type, c.dialect);
        CheckScript(a, c.out, c.expect, "op " + std::to_string(c.op) + " at case " + std::to_string(&c - cases));
    }
}

TEST_F(ScriptOperatorsTest, ConversionsAndUnaryOperatorsFollowTheRuntime)
{
    struct Case {
        uint32_t op;        // VM_OP_CONV, VM_OP_NEG or VM_OP_NOT
        uint32_t dialect;   // bits 8-11
        Item item;
        uint32_t out;       // the result's item type
        Expect expect;
    };
    const Case cases[] = {
        {VM_OP_CONV, 0x100, Str("a"), B, Truth(true)},
        {VM_OP_CONV, 0x100, Real(kNaN), B, Truth(false)},
        {VM_OP_CONV, 0x100, Undef(), B, Truth(false)},
        {VM_OP_CONV, 0x100, Obj(0), B, Truth(true)},
        {VM_OP_CONV, 0x300, Str("0"), B, Truth(true)},   // bit 8 wins
        {VM_OP_CONV, 0x200, Str("0x10"), V, Number(16)},
        {VM_OP_CONV, 0x200, Undef(), V, Number(kNaN)},
        {VM_OP_CONV, 0x200, Obj(4), V, Number(4)},
        {VM_OP_CONV, 0x200, Opaque(), V, Throws("TypeError: DoConv - could not convert expr to a number")},
        {VM_OP_CONV, 0x100, Unset(), B, Throws("ReferenceError: could not find lhs variable on conv")},
        {VM_OP_NEG, 0x100, Str("2"), V, Number(-2)},
        {VM_OP_NEG, 0x100, Obj(5), V, Number(-5)},
        {VM_OP_NEG, 0x100, Undef(), V, Number(kNaN)},
        {VM_OP_NEG, 0x100, Unset(), V, Throws("ReferenceError: could not find lhs variable in unary-")},
        {VM_OP_NEG, 0x200, Flag(true), V, Number(1)},
        {VM_OP_NEG, 0x200, Unset(), V, Throws("ReferenceError: could not find lhs variable in unary - #2")},
        {VM_OP_NEG, 0x200, Opaque(), V, Throws("TypeError: Unary - could not convert expr to a number")},
        {VM_OP_NEG, 0x300, Real(2), R, Number(-2)},   // other values: the typed dialect
        {VM_OP_NOT, 0x200, Real(5.7), V, Number(-6)},
        {VM_OP_NOT, 0x200, Real(4294967296.0), V, Number(-1)},
        {VM_OP_NOT, 0x200, Opaque(), V, Throws("TypeError: Unary ~ could not convert expr to a number")},
        {VM_OP_NOT, 0x200, Unset(), V, Throws("ReferenceError: could not find lhs variable in binary not")},
        {VM_OP_NOT, 0x100, Str(""), B, Truth(true)},
        {VM_OP_NOT, 0x100, Obj(0), B, Truth(false)},
        {VM_OP_NOT, 0x100, Unset(), B, Throws("ReferenceError: could not find lhs variable in logical not")},
    };
    for (const Case& c : cases) {
        Asm a;
        PushOperand(a, c.item);
        if (c.op == VM_OP_CONV)
            a.Op(VM_OP_CONV, c.item.type, c.out, c.dialect);
        else
            a.Op(c.op, c.item.type, 0, c.dialect);
        CheckScript(a, c.out, c.expect, "case " + std::to_string(&c - cases));
    }
    // -0 keeps its sign.
    Asm neg;
    neg.Real(0).Op(VM_OP_NEG, R, 0, 0x100);
    DynValue v = Run(neg);
    EXPECT_TRUE(std::signbit(v.real));
}

TEST_F(ScriptOperatorsTest, RuntimeComparisons)
{
    struct Case {
        int32_t k;
        Item left, right;
        Expect expect;
    };
    const Case cases[] = {
        {7, Real(1), Real(2), Truth(true)},
        {7, Str("10"), Str("9"), Truth(true)},     // texts compare as texts
        {7, Str("10"), Real(9), Truth(false)},     // else as numbers
        {7, Undef(), Real(1), Truth(false)},
        {8, Real(2), Real(1), Truth(true)},
        {8, Real(kNaN), Real(1), Truth(false)},
        {9, Real(1), Real(1), Truth(true)},
        {9, Real(kNaN), Real(1), Truth(false)},
        {10, Real(2), Real(3), Truth(false)},
        {10, Obj(3), Int(3), Truth(true)},
        {7, Unset(), Real(1), Throws("ReferenceError: could not find lhs variable on assignment")},
        {9, Real(1), Unset(), Throws("ReferenceError: could not find lhs variable on assignment")},
        // Every relation converts the left side first, also the two that compare the sides swapped
        // (with no handler the second conversion still runs, so both report, in that order).
        {7, Throwing("throwing:L"), Throwing("throwing:R"), Fails({Uncaught("TypeError: L"), Uncaught("TypeError: R")})},
        {8, Throwing("throwing:L"), Throwing("throwing:R"), Fails({Uncaught("TypeError: L"), Uncaught("TypeError: R")})},
        {9, Throwing("throwing:L"), Throwing("throwing:R"), Fails({Uncaught("TypeError: L"), Uncaught("TypeError: R")})},
        {10, Throwing("throwing:L"), Throwing("throwing:R"), Fails({Uncaught("TypeError: L"), Uncaught("TypeError: R")})},
        {11, Str("v"), Obj(1), Truth(true)},
        {11, Str("w"), Obj(1), Truth(false)},
        {11, Str("toString"), Obj(1), Truth(true)},   // found along the prototype chain
        {11, Real(1), Real(1), Throws("TypeError: right-hand side of in operator must be an object")},
        {11, Unset(), Obj(1), Throws("ReferenceError: could not find variable before 'in'")},
        {11, Str("v"), Unset(), Throws("ReferenceError: could not find variable after 'in'")},
        {11, Opaque(), Obj(1), Throws("TypeError: could not convert left-hand side of in operator to a string")},
        {12, Real(1), Str("1"), Truth(true)},
        {12, Obj(5), Real(5), Truth(true)},
        {12, Undef(), Real(0), Truth(false)},
        {13, Real(1), Str("1"), Truth(false)},
        {12, Unset(), Real(0), Throws("ReferenceError: could not find variable before comparison")},
        {13, Real(0), Unset(), Throws("ReferenceError: could not find variable after comparison")},
        {14, Real(1), Str("1"), Truth(false)},
        {14, Int(1), Real(1), Truth(true)},
        {14, Same(), Same(), Truth(true)},
        {14, Obj(1), Obj(1), Truth(false)},
        {15, Real(1), Str("1"), Truth(true)},
        {15, Same(), Same(), Truth(false)},
        {14, Unset(), Real(1), Throws("ReferenceError: could not find variable before '==='/'!=='")},
        {15, Real(1), Unset(), Throws("ReferenceError: could not find variable after '==='/'!=='")},
    };
    for (const Case& c : cases) {
        Asm a;
        PushOperand(a, c.left);
        PushOperand(a, c.right);
        a.Cmp(c.k, c.left.type, c.right.type);
        CheckScript(a, B, c.expect, "case " + std::to_string(&c - cases));
    }
}

TEST_F(ScriptOperatorsTest, AHandlerCatchesTheOperatorsException)
{
    // try { opaque - 1 } catch (e) { return e }: the catch block finds the TypeError on its stack.
    Asm a;
    a.Int(-1).Conv(I, V).Int(0);
    const int32_t catchWord = a.Here() - 4;
    a.Conv(I, V).Call(Builtin("@@try_hook@@"), 2).PopNull(V);
    PushOperand(a, Opaque());
    a.Real(1).Binary(VM_OP_SUB, V, R, 0x100).Op(VM_OP_RETURN, V);
    a.words[size_t(catchWord / 4)] = uint32_t(a.Here());
    a.Call(Builtin("@@finish_catch@@"), 0).PopNull(V).Op(VM_OP_RETURN, V);
    Test_ClearErrors();
    DynValue e = Run(a);
    EXPECT_TRUE(Test_Errors().empty());
    ASSERT_EQ(e.Kind(), KIND_OBJECT);
    DynValue message;
    JS_GetProperty(e.obj, &message, "message");
    ASSERT_EQ(message.Kind(), KIND_STRING);
    EXPECT_STREQ(message.str->text, "Could not convert left-hand-side of subtraction operator to a number");
    EXPECT_EQ(VMStackPool_InUse(), 0);
}

} // namespace
