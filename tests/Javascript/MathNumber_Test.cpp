// Math functions, Boolean and Number methods, and error objects.
#include "engine/Code/Code_Function.h"
#include "engine/Javascript/Javascript_Array.h"
#include "engine/Javascript/Javascript_Convert.h"
#include "engine/Javascript/Javascript_MathNumber.h"
#include "engine/Javascript/Javascript_Object.h"
#include "engine/Javascript/Javascript_Operators.h"
#include "engine/Javascript/Javascript_Runtime.h"
#include "engine/Javascript/Javascript_String.h"
#include "engine/Variable/Variable_Access.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/Variable/Variable_Names.h"
#include "tests/Javascript/ScriptWorld.h"
#include "tests/support/Test_Support.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

DynValue Text(const char* text)
{
    DynValue v = DynValue_Undefined();
    Value_MakeString(v, text);
    return v;
}

class MathNumberTest : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptObject_Init();
        Code_Variable_InitTables(0, 2);
        Code_Variable_SetName("fixedSlot0", VARIABLE_SCOPE_INSTANCE, 0);
        Code_Variable_SetName("fixedSlot1", VARIABLE_SCOPE_INSTANCE, 1);
        Code_Function_Clear();
        Test_ClearErrors();
        Test_SetThrowOnFatal(false);
        JSTest_StartRuntime();
    }
    void TearDown() override
    {
        JSTest_StopRuntime();
        ScriptObject_FreeAll();
        Variable_BuiltIn_Free();
        Code_Variable_Reset();
        Test_SetThrowOnFatal(true);
        Test_ClearErrors();
    }
    static double Math(BuiltinFunction f, std::vector<double> args)
    {
        std::vector<DynValue> values;
        for (double x : args)
            values.push_back(DynValue_Real(x));
        DynValue result = DynValue_Undefined();
        f(&result, nullptr, nullptr, int32_t(values.size()), values.data());
        return result.real;
    }
    static CScriptObject* NumberObject(double x)
    {
        DynValue v = DynValue_Real(x), out = DynValue_Undefined();
        F_JS_ToObject(&out, &v);
        return out.obj;
    }
    static std::string NumberText(BuiltinFunction f, double x, std::vector<DynValue> args = {})
    {
        DynValue result = DynValue_Undefined();
        f(&result, reinterpret_cast<CGameInstance*>(NumberObject(x)), nullptr, int32_t(args.size()), args.data());
        std::string text = result.Kind() == KIND_STRING ? result.str->text : "<not text>";
        result.Destroy();
        return text;
    }
    static std::string TakeError()
    {
        const std::string e = Test_Errors().empty() ? "" : Test_Errors().back();
        Test_ClearErrors();
        return e;
    }
};

TEST_F(MathNumberTest, MathFunctions)
{
    const double nan = std::nan("");
    EXPECT_EQ(Math(JS_Math_max, {}), -kInf);
    EXPECT_EQ(Math(JS_Math_min, {}), kInf);
    EXPECT_TRUE(std::isnan(Math(JS_Math_max, {1, nan, 3})));
    EXPECT_TRUE(std::isnan(Math(JS_Math_min, {nan, 1})));
    EXPECT_EQ(Math(JS_Math_max, {1, 5, 3}), 5.0);
    EXPECT_TRUE(std::isnan(Math(JS_Math_abs, {})));
    EXPECT_EQ(Math(JS_Math_abs, {-0.0}), 0.0);
    EXPECT_FALSE(std::signbit(Math(JS_Math_abs, {-0.0})));
    EXPECT_EQ(Math(JS_Math_round, {2.5}), 2.0);
    EXPECT_EQ(Math(JS_Math_round, {3.5}), 4.0);
    EXPECT_EQ(Math(JS_Math_round, {-2.5}), -2.0);
    EXPECT_TRUE(std::isnan(Math(JS_Math_round, {nan})));
    EXPECT_EQ(Math(JS_Math_round, {kInf}), kInf);
    EXPECT_EQ(Math(JS_Math_round, {1e300}), 1e300);
    EXPECT_EQ(Math(JS_Math_pow, {nan, 0}), 1.0);
    EXPECT_TRUE(std::isnan(Math(JS_Math_pow, {-8, 1.0 / 3})));
    EXPECT_EQ(Math(JS_Math_pow, {-0.0, -3}), -kInf);
    EXPECT_TRUE(std::isnan(Math(JS_Math_pow, {1, kInf})));
    EXPECT_EQ(Math(JS_Math_pow, {-kInf, 3}), -kInf);
    EXPECT_TRUE(std::signbit(Math(JS_Math_pow, {-kInf, -3})));
    EXPECT_EQ(Math(JS_Math_pow, {0.5, -kInf}), kInf);
    EXPECT_EQ(Math(JS_Math_pow, {2, 10}), 1024.0);
    EXPECT_TRUE(std::isnan(Math(JS_Math_atan2, {1})));
    for (int i = 0; i < 1000; ++i) {
        const double r = Math(JS_Math_random, {});
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
}

TEST_F(MathNumberTest, NumberFormatting)
{
    EXPECT_EQ(NumberText(JS_NumberToString, 255, {DynValue_Real(16)}), "ff");
    EXPECT_EQ(NumberText(JS_NumberToString, -255, {DynValue_Real(2)}), "-11111111");
    EXPECT_EQ(NumberText(JS_NumberToString, 0.5, {DynValue_Real(2)}), "0.1");
    EXPECT_EQ(NumberText(JS_NumberToString, 0.1, {DynValue_Real(10)}), "0.1");
    EXPECT_EQ(NumberText(JS_NumberToString, 1e21, {DynValue_Undefined()}), "1e+21");
    EXPECT_EQ(NumberText(JS_NumberToString, 0.1, {DynValue_Real(3)}).size(), 54u) << "bounded fraction digits";
    for (double radix : {37.0, 1.0}) {
        NumberText(JS_NumberToString, 5, {DynValue_Real(radix)});
        EXPECT_EQ(TakeError(), "Unable to find a handler for exception RangeError: Number.prototype.toString radix "
                               "must be between 2 and 36 inclusive.\n\n");
    }
    EXPECT_EQ(NumberText(JS_NumberToFixed, 1.005, {DynValue_Real(2)}), "1.00");
    EXPECT_EQ(NumberText(JS_NumberToFixed, 1e21, {DynValue_Real(2)}), "1e+21");
    EXPECT_EQ(NumberText(JS_NumberToFixed, 2.5, {DynValue_Real(0)}), "2");
    NumberText(JS_NumberToFixed, 1, {DynValue_Real(21)});
    EXPECT_EQ(TakeError(), "Unable to find a handler for exception RangeError: Number.prototype.toFixed fraction "
                           "digits should be >= 1 and <= 20\n\n");
    EXPECT_EQ(NumberText(JS_NumberToExponential, 123.456), "1.23456e+02");
    EXPECT_EQ(NumberText(JS_NumberToPrecision, 5, {DynValue_Real(3)}), "5.00");
    EXPECT_EQ(NumberText(JS_NumberToPrecision, 123456, {DynValue_Real(2)}), "1.2e+05");
    EXPECT_EQ(NumberText(JS_NumberToPrecision, 1.5), "1.5");
    NumberText(JS_NumberToPrecision, 1, {DynValue_Real(0)});
    EXPECT_EQ(TakeError(), "Unable to find a handler for exception RangeError: Number.prototype.toPrecision fraction "
                           "digits should be > 1 and <= 20\n\n");
    EXPECT_TRUE(Test_Errors().empty());
}

TEST_F(MathNumberTest, BooleansAndErrors)
{
    DynValue result = DynValue_Undefined();
    DynValue zero = Text("0");
    JS_BooleanCall(&result, nullptr, nullptr, 1, &zero);
    EXPECT_EQ(result.Kind(), KIND_BOOL);
    EXPECT_EQ(result.real, 1.0);
    zero.Destroy();
    JS_BooleanToString(&result, reinterpret_cast<CGameInstance*>(NumberObject(1)), nullptr, 0, nullptr);
    EXPECT_EQ(TakeError(), "Unable to find a handler for exception TypeError: Boolean.toString : object is not a "
                           "Boolean\n\n");
    DynValue yes = DynValue_Bool(true), wrapped = DynValue_Undefined();
    F_JS_ToObject(&wrapped, &yes);
    result = DynValue_Undefined();
    JS_BooleanToString(&result, reinterpret_cast<CGameInstance*>(wrapped.obj), nullptr, 0, nullptr);
    EXPECT_STREQ(result.str->text, "true");
    result.Destroy();

    // new Error("boom"), through the global constructor.
    DynValue error;
    JS_Get(Variable_GlobalObject, &error, "Error");
    DynValue args[] = {error, Text("boom")};
    DynValue made = DynValue_Undefined();
    JS_OperatorNew(&made, nullptr, nullptr, 2, args);
    args[1].Destroy();
    ASSERT_EQ(made.Kind(), KIND_OBJECT);
    DynValue message, name;
    JS_Get(made.obj, &message, "message");
    JS_Get(made.obj, &name, "name");
    EXPECT_STREQ(message.str->text, "boom");
    EXPECT_STREQ(name.str->text, "Error");
    DynValue text = DynValue_Undefined();
    text.kind = KIND_UNSET;
    JS_ToString(&text, &made);
    EXPECT_STREQ(text.str->text, "Error: boom");
    text.Destroy();
    // A TypeError's prototype chain runs through Error.prototype.
    DynValue typeError;
    JS_Get(Variable_GlobalObject, &typeError, "TypeError");
    DynValue noArgs[] = {typeError};
    JS_OperatorNew(&made, nullptr, nullptr, 1, noArgs);
    EXPECT_EQ(made.obj->prototype, JS_ErrorPrototypes[5]);
    EXPECT_EQ(made.obj->prototype->prototype, JS_ErrorPrototypes[0]);
    made.obj->AddPropertyString("name", "", 0);
    made.obj->AddPropertyString("message", "only the message", 0);
    text = DynValue_Undefined();
    text.kind = KIND_UNSET;
    JS_ToString(&text, &made);
    EXPECT_STREQ(text.str->text, "only the message");
    text.Destroy();
    EXPECT_TRUE(Test_Errors().empty());
}

} // namespace
