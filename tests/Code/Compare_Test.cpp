// Three-way comparison of values of every kind pair that has a rule.
#include "engine/Code/Code_Value.h"
#include "tests/support/Test_Support.h"

#include <cmath>
#include <limits>

namespace {

struct Text {
    DynValue v = DynValue_Undefined();
    explicit Text(const char* text) { Value_MakeString(v, text); }
    Text(const Text&) = delete;
    ~Text() { v.Destroy(); }
};

DynValue Kind(uint32_t kind, int64_t payload = 0)
{
    DynValue v;
    v.i64 = payload;
    v.flags = 0;
    v.kind = kind;
    return v;
}

} // namespace

TEST(Compare, NumbersOfEveryKind)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double eps = MathEpsilon;
    struct Case {
        DynValue a, b;
        double epsilon;
        int32_t expected;
    } cases[] = {
        {DynValue_Real(0.1 + 0.2), DynValue_Real(0.3), eps, 0},
        {DynValue_Real(1), DynValue_Real(1.000001), eps, 0},
        {DynValue_Real(1), DynValue_Real(1.000001), 1e-08, -1},
        {DynValue_Real(2), DynValue_Real(1), eps, 1},
        {DynValue_Real(inf), DynValue_Real(inf), eps, 0},
        {DynValue_Real(inf), DynValue_Real(-inf), eps, 1},
        {DynValue_Real(-inf), DynValue_Real(inf), eps, -1},
        {DynValue_Real(nan), DynValue_Real(1), eps, 0},
        {DynValue_Bool(true), DynValue_Real(1), eps, 0},
        {DynValue_Int32(16777217), DynValue_Real(16777216), eps, 0},  // single precision
        {DynValue_Real(16777216), DynValue_Int32(16777217), eps, 0},
        {DynValue_Real(0.5), DynValue_Int32(1), eps, -1},
        {DynValue_Bool(true), DynValue_Int32(1), eps, 0},
        {DynValue_Int32(0), DynValue_Bool(true), eps, -1},
        {DynValue_Real(2.9), DynValue_Int64(2), eps, 0},              // truncated to int64
        {DynValue_Int64(3), DynValue_Real(3.99), eps, 0},
        {DynValue_Int64(-5), DynValue_Int32(-4), eps, -1},
        {DynValue_Int32(INT32_MIN), DynValue_Int32(INT32_MAX), eps, -1},  // no wrap-around
        {DynValue_Int64(INT64_MAX), DynValue_Int64(INT64_MIN), eps, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DynValue_Compare(c.a, c.b, false, c.epsilon), c.expected)
            << c.a.kind << ":" << c.a.real << " vs " << c.b.kind << ":" << c.b.real;
}

TEST(Compare, TextAgainstNumbersAndText)
{
    Text five("5"), letters("abc"), a("a"), b("b"), t("TRUE"), twelve("12x"), fiveish("5.000001");
    Text missing(nullptr), empty("");
    EXPECT_EQ(DynValue_Compare(DynValue_Real(5), five.v, false, MathEpsilon), 0);
    EXPECT_EQ(DynValue_Compare(five.v, DynValue_Real(5), false, MathEpsilon), 0);
    EXPECT_EQ(DynValue_Compare(DynValue_Real(5), fiveish.v, false, MathEpsilon), -1);  // exact, no epsilon
    EXPECT_EQ(DynValue_Compare(DynValue_Real(5), letters.v, false, MathEpsilon), 1);
    EXPECT_EQ(DynValue_Compare(letters.v, DynValue_Real(5), false, MathEpsilon), 1);
    EXPECT_EQ(DynValue_Compare(DynValue_Int32(12), twelve.v, false, MathEpsilon), 0);
    EXPECT_EQ(DynValue_Compare(twelve.v, DynValue_Int64(13), false, MathEpsilon), -1);
    EXPECT_EQ(DynValue_Compare(t.v, DynValue_Bool(true), false, MathEpsilon), 0);
    EXPECT_EQ(DynValue_Compare(DynValue_Bool(false), t.v, false, MathEpsilon), -1);
    EXPECT_EQ(DynValue_Compare(a.v, b.v, false, MathEpsilon), -1);
    EXPECT_EQ(DynValue_Compare(b.v, a.v, false, MathEpsilon), 1);
    EXPECT_EQ(DynValue_Compare(a.v, a.v, false, MathEpsilon), 0);
    EXPECT_EQ(DynValue_Compare(missing.v, empty.v, false, MathEpsilon), 0);
    EXPECT_EQ(DynValue_Compare(missing.v, a.v, false, MathEpsilon), 1);
    EXPECT_EQ(DynValue_Compare(a.v, missing.v, false, MathEpsilon), 1);

    struct Raised {
        const DynValue& a;
        const DynValue& b;
        const char* text;
    } raised[] = {
        {DynValue_Real(5), letters.v, "unable to convert string \"abc\" to float"},
        {DynValue_Int32(5), letters.v, "unable to convert string \"abc\" to int64"},
        {letters.v, DynValue_Int64(5), "unable to convert string \"abc\" to int64"},
        {letters.v, DynValue_Bool(true), "unable to convert string \"abc\" to bool"},
    };
    for (const Raised& r : raised) {
        try {
            DynValue_Compare(r.a, r.b, true, MathEpsilon);
            ADD_FAILURE() << "no error for " << r.text;
        } catch (const FatalError& e) {
            EXPECT_STREQ(e.what(), r.text);
        }
    }
    Test_SetThrowOnFatal(false);
    EXPECT_EQ(DynValue_Compare(DynValue_Real(5), letters.v, true, MathEpsilon), 1);
    Test_SetThrowOnFatal(true);
}

TEST(Compare, ReferencesUndefinedAndMismatchedKinds)
{
    DynValue array = DynValue_Real(0);
    DynValue::SetIndexed(array, DynValue_Real(1), 0);
    DynValue same = DynValue_Undefined();
    same.InitCopy(array);
    DynValue other = DynValue_Real(0);
    DynValue::SetIndexed(other, DynValue_Real(1), 0);
    DynValue noRecord = Kind(KIND_ARRAY);
    EXPECT_EQ(DynValue_Compare(array, same, false, MathEpsilon), 0);
    EXPECT_EQ(DynValue_Compare(array, other, false, MathEpsilon), 1);  // contents never compared
    EXPECT_EQ(DynValue_Compare(noRecord, noRecord, false, MathEpsilon), 1);

    EXPECT_EQ(DynValue_Compare(Kind(KIND_PTR, 16), Kind(KIND_PTR, 16), false, MathEpsilon), 0);
    EXPECT_EQ(DynValue_Compare(Kind(KIND_PTR, 16), Kind(KIND_PTR, -1), false, MathEpsilon), -1);  // unsigned
    EXPECT_EQ(DynValue_Compare(DynValue_Undefined(), DynValue_Undefined(), false, MathEpsilon), 0);
    EXPECT_EQ(DynValue_Compare(DynValue_Undefined(), DynValue_Real(0), false, MathEpsilon), 1);
    EXPECT_EQ(DynValue_Compare(DynValue_Real(0), DynValue_Undefined(), false, MathEpsilon), -1);
    EXPECT_EQ(DynValue_Compare(DynValue_Bool(false), DynValue_Undefined(), false, MathEpsilon), 1);
    DynValue object = Kind(KIND_OBJECT, 64);
    EXPECT_EQ(DynValue_Compare(object, object, false, MathEpsilon), 1);
    EXPECT_EQ(DynValue_Compare(DynValue_Real(1), array, false, MathEpsilon), -1);
    array.Destroy();
    same.Destroy();
    other.Destroy();
}
