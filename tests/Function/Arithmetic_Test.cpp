// Arithmetic, rounding, the comparison epsilon and trigonometry: exact results of both
// precisions, the snaps, the domain errors, and the typed entries' bits.
#include "tests/Function/Builtin_Harness.h"

#include <cmath>

using ArithmeticTest = BuiltinTest;

namespace {

const double kPi = 3.141592653589793;

} // namespace

TEST_F(ArithmeticTest, ExactResults)
{
    struct Case {
        const char* name;
        std::vector<double> args;
        double expected;
    } cases[] = {
        {"round", {2.5}, 2},
        {"round", {3.5}, 4},
        {"round", {-2.5}, -2},
        {"round", {-0.5}, 0},
        {"round", {1e300}, 1e300},
        {"abs", {-3.25}, 3.25},
        {"floor", {-1.5}, -2},
        {"ceil", {-1.5}, -1},
        {"sign", {-4}, -1},
        {"sign", {NAN}, -1},
        {"sign", {-0.0}, -0.0},
        {"frac", {-1.25}, -0.25},
        {"sqr", {1.5}, 2.25},
        {"sqrt", {2}, std::sqrt(2.0)},
        {"log2", {8}, std::log(8.0) * 1.4426950408889634},
        {"logn", {3, 81}, std::log(81.0) / std::log(3.0)},
        {"power", {2, 10}, 1024},
        {"ln", {0}, -INFINITY},
        {"sin", {kPi}, 0},
        {"cos", {kPi / 2}, 0},
        {"sin", {1e-6}, 0},
        {"sin", {1}, double(std::sin(1.0f))},
        {"dcos", {90}, 0},
        {"dsin", {30}, double(std::sin(30.0f * 0.017453294f))},
        {"darctan2", {1, 0}, 90},
        {"darcsin", {1}, 90},
        {"darctan", {1}, double(std::atan(1.0f) * 57.295776f)},
        {"arctan2", {1, 1}, double(std::atan2(1.0f, 1.0f))},
        {"degtorad", {180}, 180 * 0.017453293005625408},
        {"radtodeg", {1}, 57.29577791868204},
        {"median", {1, 2, 3, 4}, 3},
        {"median", {5, 1, 3}, 3},
        {"median", {}, 0},
        {"mean", {1, 2}, 1.5},
        {"mean", {}, 0},
        {"clamp", {5, 10, 0}, 0},
        {"clamp", {NAN, 1, 3}, 1},
        {"clamp", {2, 1, 3}, 2},
        {"lerp", {0.1, 0.7, 0.3}, std::fma(0.7 - 0.1, 0.3, 0.1)},
    };
    for (const Case& c : cases) {
        std::vector<Value> args(c.args.begin(), c.args.end());
        Value result;
        switch (args.size()) {
        case 0: result = Call(c.name, {}); break;
        case 1: result = Call(c.name, {args[0]}); break;
        case 2: result = Call(c.name, {args[0], args[1]}); break;
        case 3: result = Call(c.name, {args[0], args[1], args[2]}); break;
        default: result = Call(c.name, {args[0], args[1], args[2], args[3]}); break;
        }
        EXPECT_EQ(result.kind(), uint32_t(KIND_REAL)) << c.name;
        EXPECT_TRUE(SameBits(result.real(), c.expected)) << c.name << " gave " << result.real();
    }
    EXPECT_TRUE(Console().empty());
}

TEST_F(ArithmeticTest, DomainErrorsReportAndGiveZero)
{
    struct Case {
        const char* name;
        double x;
        const char* message;
    } cases[] = {
        {"sqrt", -4, "Cannot apply sqrt to negative number."},
        {"sqrt", NAN, "Cannot apply sqrt to negative number."},
        {"arcsin", 1.0000001, "Error in function arcsin()."},
        {"darcsin", 2, "Error in function arcsin()."},
        {"arccos", -1.5, "Error in function arccos()."},
        {"darccos", NAN, "Error in function arccos()."},
    };
    for (const Case& c : cases) {
        Console().clear();
        EXPECT_EQ(Real(c.name, {c.x}), 0.0) << c.name;
        EXPECT_TRUE(Logged(c.message)) << c.name;
    }
    EXPECT_TRUE(Errors().empty());  // none of them is fatal
}

TEST_F(ArithmeticTest, MinAndMaxReturnTheWinningArgument)
{
    Value one32;
    one32.v = DynValue_Int32(1);
    Value m = Call("min", {3.0, one32, 1.0});
    EXPECT_EQ(m.kind(), uint32_t(KIND_INT32));  // ties keep the earlier argument
    EXPECT_EQ(Text("min", {3.0, "0.5", 1.0}), "0.5");
    EXPECT_EQ(Real("max", {}), 0.0);
    EXPECT_EQ(Real("max", {2.0, 7.0, 7.0}), 7.0);
    EXPECT_EQ(Real("max3", {1.0, NAN, 0.5}), 1.0);  // NaN never wins a max
    EXPECT_EQ(Real("min3", {1.0, NAN, 0.5}), 0.5);  // NaN wins, then the next replaces it
    EXPECT_TRUE(std::isnan(Real("min", {1.0, NAN})));
}

TEST_F(ArithmeticTest, EpsilonDecidesEquality)
{
    double saved = MathEpsilon;
    EXPECT_EQ(Real("math_get_epsilon", {}), 1e-05);
    DynValue a = DynValue_Real(0.1 + 0.2), b = DynValue_Real(0.3);
    EXPECT_EQ(DynValue_Compare(a, b, false, MathEpsilon), 0);
    a = DynValue_Real(1.000001);
    b = DynValue_Real(1.0);
    EXPECT_EQ(DynValue_Compare(a, b, false, MathEpsilon), 0);

    Call("math_set_epsilon", {1.0});
    Call("math_set_epsilon", {-0.1});
    Call("math_set_epsilon", {NAN});
    EXPECT_EQ(Real("math_get_epsilon", {}), 1e-05);
    Call("math_set_epsilon", {0.0});
    EXPECT_EQ(Real("math_get_epsilon", {}), 1e-11);
    EXPECT_EQ(DynValue_Compare(a, b, false, MathEpsilon), 1);
    Call("math_set_epsilon", {0.25});
    EXPECT_EQ(MathEpsilon, 0.25);
    MathEpsilon = saved;
}

TEST_F(ArithmeticTest, TypedEntriesGiveTheBuiltInsBits)
{
    for (double x : {-2.5, -0.0, 0.0, 1e-300, 3.75, double(NAN), double(INFINITY)}) {
        EXPECT_TRUE(SameBits(Math_Abs(x), Real("abs", {x}))) << x;
        EXPECT_TRUE(SameBits(Math_Sign(x), Real("sign", {x}))) << x;
        EXPECT_TRUE(SameBits(Math_DegToRad(x), Real("degtorad", {x}))) << x;
    }
    EXPECT_EQ(Math_Cos(kPi / 2), 0.0);  // 6.1e-17 is below the snap
    EXPECT_EQ(Math_Cos(1.0), std::cos(1.0));  // double precision, unlike the built-in
    EXPECT_NE(Math_Cos(1.0), Real("cos", {1.0}));

    Value args[3] = {4.0, "2", 9.0};
    DynValue* pointers[3] = {&args[0].v, &args[1].v, &args[2].v};
    DynValue low = DynValue_Undefined(), high = DynValue_Undefined();
    Math_Min(&low, 3, pointers);
    Math_Max(&high, 3, pointers);
    Value lowHeld = Value::Take(low), highHeld = Value::Take(high);
    EXPECT_EQ(lowHeld.text(), Text("min", {args[0], args[1], args[2]}));
    EXPECT_EQ(highHeld.real(), Real("max", {args[0], args[1], args[2]}));
}
