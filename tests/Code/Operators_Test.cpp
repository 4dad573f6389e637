// Value operators of compiled code: one table of operand pairs and their results or errors.
#include "engine/Code/Code_Operators.h"
#include "tests/support/Test_Support.h"

#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <vector>

namespace {

// Errors are recorded and the operation goes on, as when errors are suppressed.
class Operators : public testing::Test {
protected:
    void SetUp() override
    {
        Test_ClearErrors();
        Test_SetThrowOnFatal(false);
    }
    void TearDown() override
    {
        Test_SetThrowOnFatal(true);
        for (DynValue& v : held)
            v.Destroy();
    }

    // Values made here are freed after the test.
    const DynValue& S(const char* text)
    {
        held.push_back(DynValue_Undefined());
        Value_MakeString(held.back(), text);
        return held.back();
    }
    const DynValue& Array12()
    {
        held.push_back(DynValue_Real(0));
        DynValue::SetIndexed(held.back(), DynValue_Real(1), 0);
        DynValue::SetIndexed(held.back(), DynValue_Real(2), 1);
        return held.back();
    }

    std::deque<DynValue> held;  // stable addresses: arrays keep owner links to them
};

// "kind:value", the shortest exact form.
std::string Describe(const DynValue& v)
{
    char text[64];
    switch (v.Kind()) {
    case KIND_REAL:
    case KIND_BOOL:
        if (std::isnan(v.real))
            snprintf(text, sizeof text, "nan");
        else
            snprintf(text, sizeof text, "%.17g", v.real);
        break;
    case KIND_INT32: snprintf(text, sizeof text, "%d", v.i32); break;
    case KIND_INT64: snprintf(text, sizeof text, "%lld", (long long)v.i64); break;
    case KIND_STRING: snprintf(text, sizeof text, "%s", v.str && v.str->text ? v.str->text : "<null>"); break;
    default: snprintf(text, sizeof text, "?"); break;
    }
    return std::string(DynValue_KindName(v)) + ":" + text;
}

struct Case {
    const char* what;
    std::function<DynValue()> run;
    const char* result;
    const char* error;  // first error raised, or null
};

void RunCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        Test_ClearErrors();
        DynValue result = c.run();
        EXPECT_EQ(Describe(result), c.result) << c.what;
        if (c.error) {
            ASSERT_FALSE(Test_Errors().empty()) << c.what;
            EXPECT_EQ(Test_Errors()[0], c.error) << c.what;
        } else {
            EXPECT_TRUE(Test_Errors().empty()) << c.what << ": " << Test_Errors()[0];
        }
        result.Destroy();
    }
}

DynValue I32(int32_t x) { return DynValue_Int32(x); }
DynValue I64(int64_t x) { return DynValue_Int64(x); }
DynValue R(double x) { return DynValue_Real(x); }
DynValue B(bool x) { return DynValue_Bool(x); }
DynValue Ptr()
{
    DynValue v = DynValue_Int64(16);
    v.kind = KIND_PTR;
    return v;
}

} // namespace

TEST_F(Operators, Arithmetic)
{
    const int32_t min32 = std::numeric_limits<int32_t>::min();
    const int64_t min64 = std::numeric_limits<int64_t>::min();
    RunCases({
        {"int32 7 / 2", [] { return DynValue_Div(I32(7), I32(2)); }, "int32:3", nullptr},
        {"int32 -7 / 2", [] { return DynValue_Div(I32(-7), I32(2)); }, "int32:-3", nullptr},
        {"int32 7 / 0", [] { return DynValue_Div(I32(7), I32(0)); }, "int32:0", nullptr},
        {"int32 min / -1", [=] { return DynValue_Div(I32(min32), I32(-1)); }, "int32:-2147483648", nullptr},
        {"int64 min / int32 -1", [=] { return DynValue_Div(I64(min64), I32(-1)); }, "int64:-9223372036854775808", nullptr},
        {"int32 7 / int64 2", [] { return DynValue_Div(I32(7), I64(2)); }, "int64:3", nullptr},
        {"int32 7 % 0", [] { return DynValue_Mod(I32(7), I32(0)); }, "int32:7", nullptr},
        {"int32 -7 % 2", [] { return DynValue_Mod(I32(-7), I32(2)); }, "int32:-1", nullptr},
        {"int32 min % -1", [=] { return DynValue_Mod(I32(min32), I32(-1)); }, "int32:0", nullptr},
        {"int32 7 % int64 0", [] { return DynValue_Mod(I32(7), I64(0)); }, "int64:7", nullptr},
        {"int32 7 / real 2", [] { return DynValue_Div(I32(7), R(2)); }, "number:3.5", nullptr},
        {"real 1 / 0", [] { return DynValue_Div(R(1), R(0)); }, "number:inf", nullptr},
        {"int64 7 + real 0.5", [] { return DynValue_Add(I64(7), R(0.5)); }, "number:7.5", nullptr},
        {"int32 5 += 0.5", [] { return DynValue_AddReal(I32(5), 0.5); }, "number:5.5", nullptr},
        {"int32 max + 1", [] { return DynValue_AddInt(I32(2147483647), 1); }, "int32:-2147483648", nullptr},
        {"int32 2 + int64 2^32", [] { return DynValue_Add(I32(2), I64(1LL << 32)); }, "int32:2", nullptr},
        {"int64 wraps in *", [] { return DynValue_Mul(I64(1LL << 62), I32(4)); }, "int64:0", nullptr},
        {"int32 * int64", [] { return DynValue_Mul(I32(-3), I64(5)); }, "int64:-15", nullptr},
        {"int32 * real", [] { return DynValue_MulReal(I32(3), 0.5); }, "number:1.5", nullptr},
        {"bool true + 1", [] { return DynValue_AddInt(B(true), 1); }, "bool:2", nullptr},
        {"bool true * 3", [] { return DynValue_Mul(B(true), R(3)); }, "bool:3", nullptr},
        {"real 5 % 0", [] { return DynValue_ModInt(R(5), 0); }, "number:nan", "unable to mod by 0"},
        {"real -7 % 2", [] { return DynValue_Mod(R(-7), R(2)); }, "number:-1", nullptr},
        {"int32 7 % real 0", [] { return DynValue_Mod(I32(7), R(0)); }, "number:nan", "unable to mod by 0"},
        {"10 - int32 3", [] { return DynValue_IntSub(10, I32(3)); }, "number:7", nullptr},
        {"int64 5 + real", [] { return DynValue_Int64Add(5, R(0.5)); }, "number:5.5", nullptr},
        {"float + value", [] { return DynValue_FloatAdd(0.1f, R(0)); }, "number:0.10000000149011612", nullptr},
    });
}

TEST_F(Operators, StringsAndTypeErrors)
{
    RunCases({
        {"real 3 * ab", [&] { return DynValue_Mul(R(3), S("ab")); }, "string:ababab", nullptr},
        {"real 0 * ab", [&] { return DynValue_Mul(R(0), S("ab")); }, "string:", nullptr},
        {"int32 -1 * ab", [&] { return DynValue_Mul(I32(-1), S("ab")); }, "string:", nullptr},
        {"int64 2 * ab", [&] { return DynValue_Mul(I64(2), S("ab")); }, "string:abab", nullptr},
        {"2.9 * x", [&] { return DynValue_Mul(R(2.9), S("x")); }, "string:xx", nullptr},
        {"\"3\" - 1", [&] { return DynValue_SubInt(S("3"), 1); }, "number:2", nullptr},
        {"\"a\" - 1", [&] { return DynValue_SubInt(S("a"), 1); }, "number:-1",
         "unable to convert string \"a\" to number"},
        {"\"a\" + 1", [&] { return DynValue_AddInt(S("a"), 1); }, "string:a", "unable to add a number to string"},
        {"\"a\" + real", [&] { return DynValue_Add(S("a"), R(1)); }, "string:a", "unable to add a number to string"},
        {"\"a\" + \"b\"", [&] { return DynValue_Add(S("a"), S("b")); }, "string:ab", nullptr},
        {"\"8\" / 2", [&] { return DynValue_Div(S("8"), R(2)); }, "number:4", nullptr},
        {"\"a\" * 2", [&] { return DynValue_Mul(S("a"), R(2)); }, "string:a",
         "invalid type for *= lhs=a (type=1), rhs=2 (type=0)"},
        {"array += 1", [&] { return DynValue_AddInt(Array12(), 1); }, "array:?",
         "invalid type for += lhs={ { 1,2 },  } (type=2), rhs=1 (type=0)"},
        {"real / ptr", [&] { return DynValue_Div(R(1), Ptr()); }, "number:1",
         "invalid type for /= lhs=1 (type=0), rhs=0x10 (type=3)"},
        {"undefined - 1", [&] { return DynValue_SubInt(DynValue_Undefined(), 1); }, "undefined:?",
         "unable to add undefined to a string"},
        {"1 += \"2\"", [&] {
             DynValue v = R(1);
             v.AddAssignCString("2");
             return v;
         },
         "number:3", nullptr},
        {"x += \"y\"", [&] {
             DynValue v = DynValue_Undefined();
             v.InitCopy(S("x"));
             v.AddAssignCString("y");
             return v;
         },
         "string:xy", nullptr},
        {"int32 += \"q\"", [&] {
             DynValue v = I32(1);
             v.AddAssignCString("q");
             return v;
         },
         "int32:1", "unable to convert string \"q\" to integer"},
    });
    // The type error of an undefined operand goes on with an empty operand text.
    Test_ClearErrors();
    DynValue v = DynValue_Undefined();
    v.SubAssign(R(1));
    ASSERT_EQ(Test_Errors().size(), 2u);
    EXPECT_EQ(Test_Errors()[1], "invalid type for -= lhs= (type=5), rhs=1 (type=0)");
}

TEST_F(Operators, IncrementAndDecrement)
{
    RunCases({
        {"++\"4\"", [&] {
             DynValue v = DynValue_Undefined();
             v.InitCopy(S("4"));
             v.Increment();
             return v;
         },
         "number:5", nullptr},
        {"--int32 min", [] {
             DynValue v = I32(std::numeric_limits<int32_t>::min());
             v.Decrement();
             return v;
         },
         "int32:2147483647", nullptr},
        {"++bool", [] {
             DynValue v = B(false);
             v.Increment();
             return v;
         },
         "bool:1", nullptr},
        {"++array", [&] {
             DynValue v = DynValue_Undefined();
             v.InitCopy(Array12());
             v.Increment();
             return v;
         },
         "array:?", "invalid type for ++ lhs={ { 1,2 },  } (type=2), rhs={ { 1,2 },  } (type=2)"},
        {"post++", [] {
             DynValue v = I64(9);
             DynValue old = v.PostIncrement();
             EXPECT_EQ(v.i64, 10);
             return old;
         },
         "int64:9", nullptr},
    });
}

TEST_F(Operators, UnaryBitwiseAndIntegerDivision)
{
    RunCases({
        {"-0", [] { return DynValue_Negate(R(0)); }, "number:-0", nullptr},
        {"-bool", [] { return DynValue_Negate(B(true)); }, "bool:-1", nullptr},
        {"-int32 min", [] { return DynValue_Negate(I32(std::numeric_limits<int32_t>::min())); }, "int32:-2147483648",
         nullptr},
        {"-\"2.5\"", [&] { return DynValue_Negate(S("2.5")); }, "number:-2.5", nullptr},
        {"-\"x\"", [&] { return DynValue_Negate(S("x")); }, "number:-0", "unable to convert string \"x\" to float"},
        {"-array", [&] { return DynValue_Negate(Array12()); }, "array:?",
         "invalid type for - lhs={ { 1,2 },  } (type=2), rhs={ { 1,2 },  } (type=2)"},
        {"~5.7", [] { return DynValue_BitNot(R(5.7)); }, "number:-6", nullptr},
        {"~int32 0", [] { return DynValue_BitNot(I32(0)); }, "int32:-1", nullptr},
        {"~\"1\"", [&] { return DynValue_BitNot(S("1")); }, "number:-2", nullptr},
        {"6.9 & int32 3", [] { return DynValue_And(R(6.9), I32(3)); }, "number:2", nullptr},
        {"int32 6 & 3", [] { return DynValue_And(I32(6), I32(3)); }, "int32:2", nullptr},
        {"int32 | int64", [] { return DynValue_Or(I32(1), I64(1LL << 40)); }, "int64:1099511627777", nullptr},
        {"bool | 2", [] { return DynValue_Or(B(true), I32(2)); }, "number:3", nullptr},
        {"int32 ^ int32", [] { return DynValue_Xor(I32(-1), I32(5)); }, "int32:-6", nullptr},
        {"int32 1 << 31", [] { return DynValue_Shl(I32(1), I32(31)); }, "int32:-2147483648", nullptr},
        {"int32 1 << 33.0", [] { return DynValue_Shl(I32(1), R(33)); }, "number:2", nullptr},
        {"1.0 << 40", [] { return DynValue_Shl(R(1), I32(40)); }, "number:1099511627776", nullptr},
        {"int64 1 << 64", [] { return DynValue_Shl(I64(1), I32(64)); }, "int64:1", nullptr},
        {"int32 1 << int64 40", [] { return DynValue_Shl(I32(1), I64(40)); }, "int64:1099511627776", nullptr},
        {"-8.0 >> 1", [] { return DynValue_Shr(R(-8), I32(1)); }, "number:1.8446744073709552e+19", nullptr},
        {"int32 -8 >> 1", [] { return DynValue_Shr(I32(-8), I32(1)); }, "int32:-4", nullptr},
        {"int32 -8 >> 1.0", [] { return DynValue_Shr(I32(-8), R(1)); }, "number:4294967292", nullptr},
        {"array & 1", [&] { return DynValue_And(Array12(), R(1)); }, "array:?",
         "invalid type for & lhs={ { 1,2 },  } (type=2), rhs=1 (type=0)"},
        {"7.5 div 2", [] { return DynValue_IntDiv(R(7.5), R(2)); }, "number:3", nullptr},
        {"int64 7 div int32 2", [] { return DynValue_IntDiv(I64(7), I32(2)); }, "int64:3", nullptr},
        {"int32 7 div 0", [] { return DynValue_IntDiv(I32(7), I32(0)); }, "int32:0", nullptr},
        {"7.0 div 0.5", [] { return DynValue_IntDiv(R(7), R(0.5)); }, "number:0", nullptr},
        {"int32 -7 div 2.0", [] { return DynValue_IntDiv(I32(-7), R(2)); }, "number:-3", nullptr},
        {"real div int64", [] { return DynValue_IntDiv(R(9), I64(2)); }, "int64:4", nullptr},
        {"\"9\" div 2", [&] { return DynValue_IntDiv(S("9"), I32(2)); }, "number:4", nullptr},
        {"int32 min div -1", [] { return DynValue_IntDiv(I32(std::numeric_limits<int32_t>::min()), I32(-1)); },
         "int32:-2147483648", nullptr},
    });
    EXPECT_TRUE(DynValue_Not(DynValue_Undefined()));
    EXPECT_FALSE(DynValue_Not(R(0.6)));
    EXPECT_TRUE(DynValue_Not(S("false")));
    EXPECT_TRUE(Test_Errors().empty());
}

TEST_F(Operators, ComparisonsAgainstNativeOperands)
{
    EXPECT_TRUE(DynValue_EqualReal(R(0.1 + 0.2), 0.3));
    EXPECT_TRUE(DynValue_EqualInt(S("5"), 5));
    EXPECT_FALSE(DynValue_EqualInt(S("five"), 5));
    EXPECT_TRUE(Test_Errors().empty());  // equality never raises
    EXPECT_TRUE(DynValue_EqualInt64(I32(7), 7));
    EXPECT_TRUE(DynValue_IntEqual(3, R(3.000001)));
    EXPECT_TRUE(DynValue_GreaterInt(R(2), 1));
    EXPECT_FALSE(DynValue_GreaterReal(R(1.000001), 1.0));
    EXPECT_TRUE(DynValue_GreaterEqualInt(I32(1), 1));
    EXPECT_TRUE(DynValue_GreaterEqualReal(R(0.999999), 1.0));
    EXPECT_TRUE(DynValue_GreaterEqualInt64(I64(-1), -1));
    EXPECT_TRUE(DynValue_LessInt(R(-1), 0));
    EXPECT_TRUE(DynValue_LessReal(I32(1), 1.5));
    EXPECT_TRUE(DynValue_LessInt64(I64(-5), -4));
    EXPECT_TRUE(DynValue_IntLess(1, R(2)));
    EXPECT_TRUE(DynValue_LessEqualInt(R(1), 1));
    EXPECT_TRUE(DynValue_LessEqualReal(B(true), 1.0));
    EXPECT_TRUE(DynValue_LessEqualInt64(I64(3), 3));
    EXPECT_FALSE(DynValue_LessInt(S("abc"), 1));  // cannot be ordered: 1
    ASSERT_EQ(Test_Errors().size(), 1u);
    EXPECT_EQ(Test_Errors()[0], "unable to convert string \"abc\" to float");
}

TEST_F(Operators, TextBuilderGrowth)
{
    TextBuilder b;
    b.Reserve(10);
    EXPECT_EQ(b.capacity, 15);  // (0 -> n) * 3 / 2
    b.Append("0123456789", 10);
    b.Reserve(10);
    EXPECT_EQ(b.capacity, 22);  // 15 * 3 / 2
    b.AppendValue(R(2.5));
    b.AppendValue(I32(-4));
    EXPECT_STREQ(b.text, "01234567892.50-4");
    b.AppendValue(DynValue_Undefined());
    EXPECT_EQ(Test_Errors().at(0), "unable to add undefined to a string");
    EXPECT_EQ(b.length, 16);
    b.Destroy();
    EXPECT_EQ(b.text, nullptr);
}
