// The interpreter's operators, conversions and comparison run as assembled code: results, the kinds
// of their results and the error texts.
#include "tests/Interpreter/Interpreter_Assembler.h"

#include "engine/Code/Code_Error.h"

#include <cmath>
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

const char* const kStrings[] = {"2.9", "2", "a", "b", "x", "ab", "abc", "abd", "10", "9", "TRUE", "maybe", "12abc", "2.5"};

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

TEST_F(OperatorsTest, ScriptDialectWordsNeedTheScriptRuntime)
{
    Asm a;
    a.Real(1).String(StringIndex("2")).Binary(VM_OP_ADD, R, S, 0x100);
    Check(a, V, Fails({"DoAdd :: Execution Error"}), "add, dialect 1");
}

} // namespace
