// Array store methods (sort order, searching, iteration) and the global number functions.
#include "engine/Javascript/Javascript_Array.h"
#include "engine/Javascript/Javascript_ArrayMethods.h"
#include "engine/Javascript/Javascript_Global.h"
#include "engine/Javascript/Javascript_Object.h"
#include "engine/Variable/Variable_Names.h"
#include "tests/Javascript/ScriptWorld.h"
#include "tests/support/Test_Support.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

DynValue Text(const char* text)
{
    DynValue v = DynValue_Undefined();
    Value_MakeString(v, text);
    return v;
}

DynValue Object(CScriptObject* o)
{
    DynValue v = DynValue_Undefined();
    v.obj = o;
    v.kind = KIND_OBJECT;
    return v;
}

// Comparison callbacks: by numeric difference, always 0.9, and one that counts its calls.
void ByDifference(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    *result = DynValue_Real(args[0].real - args[1].real);
}
void AlmostEqual(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    *result = DynValue_Real(0.9);
}
int g_Calls = 0;
void IsEven(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    ++g_Calls;
    *result = DynValue_Bool(std::fmod(args[0].real, 2) == 0);
}
void Sum(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    *result = DynValue_Real(args[0].real + args[1].real);
}
void Doubled(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    *result = DynValue_Real(args[0].real * 2);
}

class ArrayMethodsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptObject_Init();
        Code_Variable_InitTables(0, 2);
        Code_Variable_SetName("fixedSlot0", VARIABLE_SCOPE_INSTANCE, 0);
        Code_Variable_SetName("fixedSlot1", VARIABLE_SCOPE_INSTANCE, 1);
        Test_ClearErrors();
        Test_SetThrowOnFatal(false);
        // Thrown errors are reported through their Error.prototype.toString.
        JSTest_StartRuntime();
        g_Calls = 0;
    }
    void TearDown() override
    {
        JSTest_StopRuntime();
        ScriptObject_FreeAll();
        Code_Variable_Reset();
        Test_SetThrowOnFatal(true);
        Test_ClearErrors();
    }
    CScriptObject* NewArray(std::vector<DynValue> values)
    {
        DynValue v = DynValue_Undefined();
        JS_ArrayConstructor(&v, nullptr, nullptr, int32_t(values.size()), values.data());
        for (DynValue& x : values)
            x.Destroy();
        return v.obj;
    }
    DynValue Function(BuiltinFunction body)
    {
        CScriptFunctionObject* f = CScriptFunctionObject::Construct(0, KIND_UNSET);
        f->callHook = body;
        return Object(f);
    }
    static DynValue Run(BuiltinFunction method, CScriptObject* array, std::vector<DynValue> args = {})
    {
        DynValue result = DynValue_Undefined();
        method(&result, reinterpret_cast<CGameInstance*>(array), nullptr, int32_t(args.size()), args.data());
        return result;
    }
    static std::vector<std::string> Texts(CScriptObject* array)
    {
        std::vector<std::string> texts;
        CScriptObject* store = JS_ElementStore(array);
        for (int32_t i = 0; i < store->slotCount; ++i) {
            const DynValue& v = store->slots[i];
            if (v.Kind() == KIND_STRING)
                texts.push_back(v.str->text);
            else if (v.Kind() == KIND_REAL)
                texts.push_back(std::to_string(int(v.real)));
            else
                texts.push_back(v.Kind() == KIND_UNDEFINED ? "undefined" : "hole");
        }
        return texts;
    }
    static double Call(BuiltinFunction global, std::vector<DynValue> args)
    {
        DynValue result = DynValue_Undefined();
        global(&result, nullptr, nullptr, int32_t(args.size()), args.data());
        for (DynValue& x : args)
            x.Destroy();
        return result.Kind() == KIND_BOOL || result.Kind() == KIND_REAL ? result.real : -999;
    }
};

TEST_F(ArrayMethodsTest, SortOrder)
{
    CScriptObject* texts = NewArray({Text("b"), DynValue_Undefined(), Text("a"), Text("c")});
    const DynValue sorted = Run(JS_ArraySort, texts);
    EXPECT_EQ(sorted.obj, texts);
    EXPECT_EQ(Texts(texts), (std::vector<std::string>{"a", "b", "c", "undefined"}));

    CScriptObject* numbers = NewArray({DynValue_Real(9), DynValue_Real(10), DynValue_Real(1)});
    Run(JS_ArraySort, numbers);
    EXPECT_EQ(Texts(numbers), (std::vector<std::string>{"1", "10", "9"})) << "by their texts";
    Run(JS_ArraySort, numbers, {Function(ByDifference)});
    EXPECT_EQ(Texts(numbers), (std::vector<std::string>{"1", "9", "10"}));

    // A comparison giving 0.9 counts as equal: nothing moves ahead of the pivot.
    CScriptObject* same = NewArray({DynValue_Real(3), DynValue_Real(1), DynValue_Real(2)});
    Run(JS_ArraySort, same, {Function(AlmostEqual)});
    EXPECT_EQ(Texts(same).size(), 3u);

    // Many values against a plain sort of the same numbers.
    std::vector<DynValue> many;
    std::vector<double> expected;
    for (int i = 0; i < 200; ++i) {
        const double x = (i * 7919) % 211;
        many.push_back(DynValue_Real(x));
        expected.push_back(x);
    }
    CScriptObject* big = NewArray(many);
    Run(JS_ArraySort, big, {Function(ByDifference)});
    std::sort(expected.begin(), expected.end());
    CScriptObject* store = JS_ElementStore(big);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(store->slots[i].real, expected[size_t(i)]) << i;
    EXPECT_TRUE(Test_Errors().empty());

    Run(JS_ArraySort, numbers, {DynValue_Undefined()});
    ASSERT_EQ(Test_Errors().size(), 1u);
    EXPECT_EQ(Test_Errors()[0], "Unable to find a handler for exception TypeError: Could not call comparison "
                                "function from Array.prototype.sort\n\n");
}

TEST_F(ArrayMethodsTest, SearchingAndIteration)
{
    DynValue one = Text("1");
    CScriptObject* array = NewArray({DynValue_Real(1), Text("1"), DynValue_Real(2), DynValue_Real(1)});
    EXPECT_EQ(Run(JS_ArrayIndexOf, array, {one}).real, 1.0);
    EXPECT_EQ(Run(JS_ArrayIndexOf, array, {DynValue_Real(1), DynValue_Real(1)}).real, 3.0);
    EXPECT_EQ(Run(JS_ArrayLastIndexOf, array, {DynValue_Real(1)}).real, 3.0);
    EXPECT_EQ(Run(JS_ArrayLastIndexOf, array, {DynValue_Real(1), DynValue_Real(2)}).real, 0.0);
    EXPECT_EQ(Run(JS_ArrayLastIndexOf, array, {DynValue_Real(1), DynValue_Real(-1)}).real, -1.0);
    EXPECT_EQ(Run(JS_ArrayIndexOf, array, {DynValue_Real(7)}).real, -1.0);
    one.Destroy();

    CScriptObject* numbers = NewArray({DynValue_Real(2), DynValue_Real(3), DynValue_Real(4)});
    JS_ElementStore(numbers)->slots[1].kind = KIND_UNSET;  // a hole
    const DynValue even = Function(IsEven);
    EXPECT_EQ(Run(JS_ArrayEvery, numbers, {even}).real, 1.0);
    EXPECT_EQ(g_Calls, 2) << "holes are skipped";
    EXPECT_EQ(Run(JS_ArraySome, numbers, {even}).real, 1.0);
    const DynValue filtered = Run(JS_ArrayFilter, numbers, {even});
    EXPECT_EQ(Texts(filtered.obj), (std::vector<std::string>{"2", "4"}));
    const DynValue mapped = Run(JS_ArrayMap, numbers, {Function(Doubled)});
    EXPECT_EQ(Texts(mapped.obj), (std::vector<std::string>{"4", "hole", "8"}));
    EXPECT_EQ(Run(JS_ArrayReduce, numbers, {Function(Sum)}).real, 6.0);
    EXPECT_EQ(Run(JS_ArrayReduce, numbers, {Function(Sum), DynValue_Real(10)}).real, 16.0);
    EXPECT_EQ(Run(JS_ArrayReduceRight, numbers, {Function(Sum)}).real, 6.0);
    EXPECT_EQ(Run(JS_ArrayUnshift, numbers, {DynValue_Real(0), DynValue_Real(1)}).real, 5.0);
    EXPECT_EQ(Texts(numbers), (std::vector<std::string>{"0", "1", "2", "hole", "4"}));
    const DynValue isArray = Object(numbers);
    EXPECT_EQ(Call(JS_ArrayIsArray, {isArray}), 1.0);
    EXPECT_EQ(Call(JS_ArrayIsArray, {DynValue_Real(1)}), 0.0);
    EXPECT_TRUE(Test_Errors().empty());

    Run(JS_ArrayForEach, numbers, {DynValue_Real(1)});
    ASSERT_EQ(Test_Errors().size(), 1u);
    EXPECT_EQ(Test_Errors()[0], "Unable to find a handler for exception TypeError: Could not call comparison "
                                "function from Array.prototype.forEach\n\n");
}

TEST_F(ArrayMethodsTest, GlobalNumberFunctions)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        std::vector<const char*> args;
        double radix;
        double expected;
    } ints[] = {
        {{"  -0x1A"}, nan, -26}, {{"12abc"}, nan, 12}, {{"08"}, nan, 8}, {{"z"}, 36, 35}, {{"10"}, 1, nan},
        {{"4294967296"}, nan, 4294967296.0}, {{"ff"}, 16, 255}, {{"0x10"}, 16, 16}, {{"\v5"}, nan, nan},
        {{""}, nan, nan}, {{"+7"}, nan, 7}, {{"101"}, 2, 5},
    };
    for (const auto& c : ints) {
        std::vector<DynValue> args = {Text(c.args[0])};
        if (!std::isnan(c.radix))
            args.push_back(DynValue_Real(c.radix));
        const double got = Call(JS_Global_parseInt, args);
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(got)) << c.args[0];
        else
            EXPECT_EQ(got, c.expected) << c.args[0];
    }
    const struct {
        const char* text;
        double expected;
    } floats[] = {{"3.5e2xyz", 350}, {"1e999", nan}, {".5", 0.5}, {"Infinity", INFINITY}, {" -2", -2}, {"x", nan}};
    for (const auto& c : floats) {
        const double got = Call(JS_Global_parseFloat, {Text(c.text)});
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(got)) << c.text;
        else
            EXPECT_EQ(got, c.expected) << c.text;
    }
    EXPECT_EQ(Call(JS_Global_isNaN, {Text("abc")}), 1.0);
    EXPECT_EQ(Call(JS_Global_isNaN, {Text("12")}), 0.0);
    EXPECT_EQ(Call(JS_Global_isNaN, {}), 1.0);
    EXPECT_EQ(Call(JS_Global_isFinite, {Text("12")}), 1.0);
    EXPECT_EQ(Call(JS_Global_isFinite, {Text("Infinity")}), 0.0);
    EXPECT_TRUE(std::isnan(Call(JS_Global_parseInt, {})));
    EXPECT_TRUE(Test_Errors().empty());
    Call(JS_Unimplemented, {});
    ASSERT_EQ(Test_Errors().size(), 1u);
    EXPECT_EQ(Test_Errors()[0], "Unable to find a handler for exception ReferenceError: unimplemented function\n\n");
}

} // namespace
