// Type tests, conversions and the array built-ins: kinds by their whole kind word, conversions,
// array growth through shared storage, and the array errors with their exact texts.
#include "tests/Function/Builtin_Harness.h"

#include <cmath>
#include <limits>

namespace {

Value Int32(int32_t x)
{
    Value v;
    v.v = DynValue_Int32(x);
    return v;
}

} // namespace

using TypesTest = BuiltinTest;

TEST_F(TypesTest, KindTestsCompareTheWholeKindWord)
{
    Value marked(5.0);
    marked.v.kind = KIND_REAL | 0x80000000u;  // a ds_map mark above the kind bits
    Value boolean;
    boolean.v = DynValue_Bool(true);
    struct Case {
        const char* name;
        Value value;
        double expected;
    } cases[] = {
        {"is_real", 5.0, 1},        {"is_real", Int32(5), 0},     {"is_real", marked, 0},
        {"is_string", 5.0, 0},      {"is_string", "5", 1},        {"is_int32", Int32(5), 1},
        {"is_bool", boolean, 1},    {"is_undefined", Value(), 1}, {"is_array", Value::Reals({1}), 1},
        {"is_nan", NAN, 1},         {"is_nan", "nope", 0},        {"is_nan", "12", 0},
        {"is_infinity", INFINITY, 1}, {"is_infinity", -INFINITY, 1}, {"is_infinity", 1e308, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Real(c.name, {c.value}), c.expected) << c.name;
    // A text that is no number reads quietly as 0 and leaves the error flag as it was.
    EXPECT_TRUE(Errors().empty());
    EXPECT_FALSE(g_ErrorOccurred);
}

TEST_F(TypesTest, TypeofAndConversions)
{
    EXPECT_EQ(Text("typeof", {5.0}), "number");
    EXPECT_EQ(Text("typeof", {Value()}), "undefined");
    EXPECT_EQ(Text("typeof", {Value::Reals({1})}), "array");

    EXPECT_EQ(Real("real", {"12abc"}), 12.0);
    Value b = Call("bool", {"TRUE"});
    EXPECT_EQ(b.kind(), uint32_t(KIND_BOOL));
    EXPECT_EQ(b.real(), 1.0);
    Value i = Call("int64", {2.9});
    EXPECT_EQ(i.kind(), uint32_t(KIND_INT64));
    EXPECT_EQ(i.v.i64, 2);
    Value p = Call("ptr", {"ff"});
    EXPECT_EQ(p.kind(), uint32_t(KIND_PTR));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p.v.ptr), 255u);
    EXPECT_TRUE(Errors().empty());

    Call("real", {Value::Reals({1})});
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], "REAL argument is array");
}

TEST_F(TypesTest, LengthsAndHeights)
{
    Value a = Value::Reals({1, 2, 3});
    EXPECT_EQ(Real("array_length_1d", {a}), 3);
    EXPECT_EQ(Real("array_length_1d", {4.0}), 0);
    EXPECT_EQ(Real("array_height_2d", {4.0}), 0);
    EXPECT_EQ(Real("array_height_2d", {a}), 1);
    EXPECT_EQ(Real("array_height_2d", {a, 0.0}), 0);  // any other argument count
    EXPECT_EQ(Real("array_length_2d", {a, 0.0}), 3);
    EXPECT_EQ(Real("array_length_2d", {a, 1.0}), 0);
    EXPECT_EQ(Real("array_length_2d", {a, -1.0}), 0);
}

TEST_F(TypesTest, CreateFillsFromTheTop)
{
    Value zeros = Call("array_create", {3.0});
    ASSERT_EQ(zeros.length(), 3);
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(zeros.v.arr->rows[0].elements[j].kind, uint32_t(KIND_REAL));
        EXPECT_EQ(zeros.at(j), 0.0);
    }
    Value shared = Call("array_create", {3.0, "a"});
    ASSERT_EQ(shared.length(), 3);
    SharedString* first = shared.v.arr->rows[0].elements[0].str;
    EXPECT_EQ(shared.v.arr->rows[0].elements[2].str, first);  // one string, shared
    EXPECT_STREQ(first->text, "a");

    Value empty = Call("array_create", {0.0});
    EXPECT_EQ(empty.kind(), uint32_t(KIND_ARRAY));
    EXPECT_EQ(Real("array_length_1d", {empty}), 0);
    Value none = Call("array_create", {});
    EXPECT_EQ(none.kind(), uint32_t(KIND_ARRAY));
    EXPECT_EQ(Real("array_length_1d", {none}), 0);

    Value spill = Call("array_create", {32001.0, 7.0});
    EXPECT_EQ(spill.v.arr->rowCount, 2);
    EXPECT_EQ(spill.v.arr->rows[0].length, 32000);
    EXPECT_EQ(spill.v.arr->rows[1].length, 1);
}

TEST_F(TypesTest, WritesReachEverySharerAndGrowTheRow)
{
    Value a = Value::Reals({1, 2, 3});
    Value sharer = a;  // a second variable holding the same storage
    Call("array_set", {a, 10.0, 9.0});
    ASSERT_EQ(sharer.length(), 11);
    for (int j = 3; j < 10; ++j)
        EXPECT_EQ(sharer.at(j), 0.0);
    EXPECT_EQ(sharer.at(10), 9.0);

    Call("array_set", {a, 32000.0, 1.0});
    EXPECT_EQ(a.v.arr->rowCount, 2);
    EXPECT_EQ(Real("array_length_1d", {a}), 11);

    EXPECT_EQ(Call("array_set", {a, 0.0, 5.0}).kind(), uint32_t(KIND_UNDEFINED));
    EXPECT_EQ(Real("array_set_pre", {a, 1.0, 6.0}), 6.0);
    EXPECT_EQ(Real("array_set_post", {a, 1.0, 7.0}), 6.0);
    EXPECT_EQ(Real("array_get", {a, 1.0}), 7.0);
    EXPECT_EQ(Real("array_set_2D_pre", {a, 1.0, 0.0, 8.0}), 8.0);
    EXPECT_EQ(Real("array_set_2D_post", {a, 1.0, 0.0, 9.0}), 8.0);
    Call("array_set_2D", {a, 2.0, 1.0, 4.0});
    EXPECT_EQ(Real("array_get_2D", {a, 1.0, 0.0}), 9.0);
    EXPECT_EQ(Real("array_get_2D", {a, 2.0, 1.0}), 4.0);

    Array_Set(a.v, 2, DynValue_Real(12.0));
    EXPECT_EQ(sharer.at(2), 12.0);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(TypesTest, ArrayErrorsNameTheBuiltInAndTheBounds)
{
    // Every case gets an array of its own: a suppressed error lets a write go on.
    auto a = [] { return Value::Reals({1, 2, 3}); };
    Value storageless;
    storageless.v.kind = KIND_ARRAY;
    storageless.v.arr = nullptr;
    struct Case {
        const char* name;
        std::vector<Value> args;
        const char* error;
    } cases[] = {
        {"array_get", {a(), 5.0}, "array_get :: Index [0,5] out of range [1,3]"},
        {"array_get", {a(), 64000.0}, "array_get :: Index [2,0] out of range [1,-1]"},
        {"array_get", {4.0, 0.0}, "array_get :: argument 0 is not an array"},
        {"array_get", {storageless, 0.0}, "array_get :: takes 2 arguments"},
        {"array_set", {a(), -1.0, 0.0}, "array_set :: variable Index [0,-1] out of range [1,3]"},
        {"array_set", {a(), 0.0}, "array_set :: takes 3 arguments"},
        {"array_set", {4.0, 0.0, 0.0}, "array_set :: argument 0 is not an array"},
        {"array_set_pre", {a(), -1.0, 0.0}, "array_set_pre :: variable Index [0,-1] out of range [1,3]"},
        {"array_set_post", {a(), 5.0, 0.0}, "array_set_post :: variable Index [0,5] out of range [1,3]"},
        {"array_set_post", {4.0, 0.0, 0.0}, "trying to index a variable which is not an array"},
        {"array_get_2D", {a(), 0.0, 7.0}, "array_get_2d :: variable Index [0,7] out of range [1,3]"},
        {"array_get_2D", {a(), 0.0}, "array_get_2D :: takes 3 arguments"},
        {"array_get_2D", {4.0, 0.0, 0.0}, "array_get_2D :: argument 0 is not an array"},
        {"array_set_2D", {a(), 0.0, -2.0, 1.0}, "array_set_2d :: variable Index [0,-2] out of range [1,3]"},
        {"array_set_2D_pre", {a(), 0.0, -2.0, 1.0}, "array_set_2d_pre :: variable Index [0,-2] out of range [1,3]"},
        {"array_set_2D_post", {a(), 0.0, 9.0, 1.0}, "array_set_2d_post :: variable Index [0,9] out of range [1,3]"},
        {"array_set_2D", {a(), 0.0, 1.0}, "array_set_2d :: takes 4 arguments"},
        {"array_set_2D_post", {4.0, 0.0, 0.0, 0.0}, "array_set_2d :: argument 0 is not an array"},
        {"array_equals", {a()}, "array_equals :: takes 2 arguments"},
        {"array_equals", {a(), 1.0}, "array_equals :: argument 1 is not an array"},
        {"array_copy", {a(), 0.0, a(), 0.0}, "array_copy :: takes 5 arguments"},
        {"array_copy", {a(), 0.0, 1.0, 0.0, 1.0}, "array_copy :: argument 2 is not an array"},
    };
    for (const Case& c : cases) {
        Test_ClearErrors();
        Call(c.name, c.args);
        ASSERT_EQ(Errors().size(), 1u) << c.name << " " << c.error;
        EXPECT_EQ(Errors()[0], c.error);
    }
}

TEST_F(TypesTest, EqualsUsesTheComparisonEpsilon)
{
    EXPECT_EQ(Real("array_equals", {Value::Reals({1, 2}), Value::Reals({1, 2.000001})}), 1.0);
    EXPECT_EQ(Call("array_equals", {Value::Reals({1, 2}), Value::Reals({1, 2})}).kind(), uint32_t(KIND_BOOL));
    EXPECT_EQ(Real("array_equals", {Value::Reals({1, 2}), Value::Reals({1, 2.1})}), 0.0);
    EXPECT_EQ(Real("array_equals", {Value::Reals({1, 2}), Value::Reals({1, 2, 3})}), 0.0);
    EXPECT_EQ(Real("array_equals", {Value::Reals({}), Value::Reals({})}), 1.0);
}

TEST_F(TypesTest, CopyWithinOneArrayShiftsUpCorrectly)
{
    Value a = Value::Reals({1, 2, 3});
    Call("array_copy", {a, 1.0, a, 0.0, 3.0});
    ASSERT_EQ(a.length(), 4);
    EXPECT_EQ(a.at(0), 1);
    EXPECT_EQ(a.at(1), 1);
    EXPECT_EQ(a.at(2), 2);
    EXPECT_EQ(a.at(3), 3);

    Value b = Value::Reals({5, 6});
    Call("array_copy", {b, 0.0, a, 0.0, 0.0});
    EXPECT_EQ(b.at(0), 5);
    // Missing source cells leave the destination as it was.
    Call("array_copy", {b, 0.0, a, 3.0, 2.0});
    EXPECT_EQ(b.at(0), 3);
    EXPECT_EQ(b.at(1), 6);
    EXPECT_TRUE(Errors().empty());
}
