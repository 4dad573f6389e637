// Conversions and comparisons of the object runtime: primitives, objects through valueOf and
// toString, ToInt32 wrapping, relational order of texts and numbers, strict and loose equality.
#include "engine/Javascript/Javascript_Compare.h"
#include "engine/Javascript/Javascript_Convert.h"
#include "engine/Javascript/Javascript_NumberFromText.h"
#include "engine/Javascript/Javascript_Object.h"
#include "engine/Javascript/Javascript_OperatorHelpers.h"
#include "engine/Variable/Variable_Names.h"
#include "tests/Javascript/ScriptWorld.h"
#include "tests/support/Test_Support.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

DynValue Text(const char* text)
{
    DynValue v = DynValue_Undefined();
    Value_MakeString(v, text);
    return v;
}
DynValue Kind(uint32_t kind)
{
    DynValue v = DynValue_Undefined();
    v.kind = kind;
    return v;
}
DynValue Object(CScriptObject* o)
{
    DynValue v = DynValue_Undefined();
    v.obj = o;
    v.kind = KIND_OBJECT;
    return v;
}

// Native methods answering fixed values.
void ReturnsTwelveText(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    Value_SetString(*result, "12");
}
void ReturnsX(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    Value_SetString(*result, "x");
}
void ReturnsTwo(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    *result = DynValue_Real(2);
}
void ReturnsSelf(DynValue* result, CGameInstance* self, CGameInstance*, int32_t, DynValue*)
{
    *result = Object(reinterpret_cast<CScriptObject*>(self));
}

class ConvertTest : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptObject_Init();
        // Ids 0 and 1 are the fixed slots of functions and arrays: ordinary names start above.
        Code_Variable_InitTables(0, 2);
        Code_Variable_SetName("fixedSlot0", VARIABLE_SCOPE_INSTANCE, 0);
        Code_Variable_SetName("fixedSlot1", VARIABLE_SCOPE_INSTANCE, 1);
        Test_ClearErrors();
        Test_SetThrowOnFatal(false);
        // Thrown errors are reported through their Error.prototype.toString.
        JSTest_StartRuntime();
    }
    void TearDown() override
    {
        JSTest_StopRuntime();
        ScriptObject_FreeAll();
        Code_Variable_Reset();
        Test_SetThrowOnFatal(true);
        Test_ClearErrors();
    }
    // An object whose methods of those names are the given natives (null: absent).
    CScriptObject* WithMethods(BuiltinFunction valueOf, BuiltinFunction toString, const char* className = "Object")
    {
        CScriptObject* o = JS_NewOrdinaryObject(className, nullptr);
        const std::pair<const char*, BuiltinFunction> methods[] = {{"valueOf", valueOf}, {"toString", toString}};
        for (const auto& m : methods) {
            if (!m.second)
                continue;
            CScriptFunctionObject* f = CScriptFunctionObject::Construct(0, KIND_UNSET);
            f->callHook = m.second;
            DynValue v = Object(f);
            v.flags = PROP_WRITABLE | PROP_CONFIGURABLE;
            JS_ObjectDefineOwnProperty(o, m.first, &v, false);
        }
        return o;
    }
    static std::string String(const DynValue& v)
    {
        DynValue out = Kind(KIND_UNSET);
        EXPECT_EQ(JS_ToString(&out, &v), JS_OK);
        std::string text = out.Kind() == KIND_STRING ? out.str->text : "<not text>";
        out.Destroy();
        return text;
    }
    static double Number(const DynValue& v)
    {
        DynValue out = Kind(KIND_UNSET);
        EXPECT_EQ(JS_ToNumber(&out, &v, false), JS_OK);
        EXPECT_EQ(out.Kind(), KIND_REAL);
        return out.real;
    }
};

TEST_F(ConvertTest, ToStringAndToNumber)
{
    DynValue array = Kind(KIND_ARRAY);
    const struct {
        DynValue value;
        const char* text;
    } texts[] = {
        {DynValue_Real(-0.0), "0"},         {DynValue_Real(1e21), "1e+21"},   {DynValue_Real(123.0), "123"},
        {DynValue_Real(std::nan("")), "NaN"}, {DynValue_Real(-kInf), "-Infinity"}, {DynValue_Real(kInf), "Infinity"},
        {DynValue_Int32(5), "5"},           {DynValue_Int64(-7), "-7"},       {DynValue_Real(0.1), "0.1"},
        {DynValue_Bool(true), "true"},      {DynValue_Bool(false), "false"},  {Kind(KIND_NULL), "null"},
        {DynValue_Undefined(), "undefined"}, {array, "[[unknown]]"},          {DynValue_Real(1.5e21), "1500000000000000000000"},
    };
    for (const auto& c : texts)
        EXPECT_EQ(String(c.value), c.text) << c.text;
    DynValue s = Text("kept");
    EXPECT_EQ(String(s), "kept");
    s.Destroy();

    EXPECT_EQ(Number(Kind(KIND_NULL)), 0.0);
    EXPECT_TRUE(std::isnan(Number(DynValue_Undefined())));
    EXPECT_EQ(Number(DynValue_Bool(true)), 1.0);
    EXPECT_EQ(Number(DynValue_Int64(1LL << 40)), 1099511627776.0);
    DynValue hex = Text("0x10");
    DynValue out = Kind(KIND_UNSET);
    JS_ToNumber(&out, &hex, true);
    EXPECT_EQ(out.Kind(), KIND_INT64);
    EXPECT_EQ(Number(hex), 16.0);
    hex.Destroy();
    DynValue noText = Kind(KIND_STRING);
    EXPECT_EQ(Number(noText), 0.0);
    // A kind outside the language leaves the result as the caller set it.
    out = DynValue_Real(42);
    DynValue pointer = Kind(KIND_PTR);
    EXPECT_EQ(JS_ToNumber(&out, &pointer, false), JS_OK);
    EXPECT_EQ(out.real, 42.0);
}

TEST_F(ConvertTest, ObjectsGoThroughTheirMethods)
{
    // valueOf's text is read by the number grammar.
    EXPECT_EQ(Number(Object(WithMethods(ReturnsTwelveText, nullptr))), 12.0);
    // valueOf giving an object falls to toString.
    EXPECT_EQ(String(Object(WithMethods(ReturnsSelf, ReturnsX))), "x");
    DynValue primitive = Kind(KIND_UNSET);
    EXPECT_EQ(F_JS_ToPrimitive(&primitive, &static_cast<const DynValue&>(Object(WithMethods(ReturnsTwo, ReturnsX))), 99), JS_OK);
    EXPECT_EQ(primitive.real, 2.0) << "no hint: the number order";
    // Without a hint a Date object tries toString first.
    EXPECT_EQ(F_JS_ToPrimitive(&primitive, &static_cast<const DynValue&>(Object(WithMethods(ReturnsTwo, ReturnsX, "Date"))), 99),
              JS_OK);
    EXPECT_STREQ(primitive.str->text, "x");
    primitive.Destroy();
    // Neither method gives a primitive: failure for the caller to report.
    DynValue out = Kind(KIND_UNSET);
    const DynValue hollow = Object(WithMethods(ReturnsSelf, nullptr));
    EXPECT_EQ(JS_ToNumber(&out, &hollow, false), JS_FAILED);
    EXPECT_TRUE(JS_ToBoolean(&hollow));
    EXPECT_TRUE(Test_Errors().empty());

    DynValue pointer = Kind(KIND_PTR);
    EXPECT_EQ(F_JS_ToPrimitive(&out, &pointer, KIND_REAL), JS_FAILED);
    ASSERT_EQ(Test_Errors().size(), 1u);
    EXPECT_EQ(Test_Errors()[0], "unhandled type for F_JS_ToPrimitive (3)");
}

TEST_F(ConvertTest, IntegersAndBooleans)
{
    const struct {
        double in;
        double int32;
        double uint32;
    } cases[] = {
        {2147483648.0, -2147483648.0, 2147483648.0}, {4294967295.0, -1, 4294967295.0}, {-1.5, -1, 4294967295.0},
        {18446744073709551616.0, 0, 0}, {std::nan(""), 0, 0}, {kInf, 0, 0}, {-0.0, 0, 0},
        {-1, -1, 4294967295.0}, {4294967297.9, 1, 1}, {-4294967297.0, -1, 4294967295.0}, {1e300, 0, 0},
    };
    for (const auto& c : cases) {
        DynValue in = DynValue_Real(c.in), out = Kind(KIND_UNSET);
        ASSERT_EQ(JS_ToInt32(&out, &in), JS_OK);
        EXPECT_EQ(out.real, c.int32) << c.in;
        if (c.int32 == 0) {
            EXPECT_FALSE(std::signbit(out.real)) << c.in << " gives +0";
        }
        ASSERT_EQ(JS_ToUint32(&out, &in), JS_OK);
        EXPECT_EQ(out.real, c.uint32) << c.in;
    }
    DynValue zero = Text("0"), empty = Text("");
    const struct {
        DynValue value;
        bool truth;
    } truths[] = {
        {zero, true}, {empty, false}, {DynValue_Real(std::nan("")), false}, {DynValue_Real(-0.0), false},
        {DynValue_Int32(3), true}, {Kind(KIND_NULL), false}, {DynValue_Undefined(), false}, {DynValue_Bool(false), false},
    };
    for (const auto& c : truths)
        EXPECT_EQ(JS_ToBoolean(&c.value), c.truth);
    zero.Destroy();
    empty.Destroy();
    DynValue pointer = Kind(KIND_PTR);
    EXPECT_FALSE(JS_ToBoolean(&pointer));
    ASSERT_EQ(Test_Errors().size(), 1u);
    EXPECT_EQ(Test_Errors()[0], "unhandled type (3) for JS_ToBoolean");
}

TEST_F(ConvertTest, RelationalComparison)
{
    DynValue a = Text("a"), ab = Text("ab"), Z = Text("Z"), e = Text("\xC3\xA9t\xC3\xA9"), z = Text("z");
    const struct {
        const DynValue* x;
        DynValue y;
        int result;  // 1, 0, or -1 for undefined
    } cases[] = {
        {&a, ab, 1}, {&ab, a, 0}, {&a, a, 0}, {&Z, a, 1}, {&e, z, 0}, {&z, e, 1},
    };
    DynValue result = DynValue_Real(0);
    for (const auto& c : cases) {
        ASSERT_EQ(JS_Compare(&result, c.x, &c.y, true), JS_OK);
        EXPECT_EQ(result.real, double(c.result));
    }
    const struct {
        DynValue x, y;
        int result;
    } numbers[] = {
        {DynValue_Real(1), DynValue_Real(std::nan("")), -1}, {DynValue_Real(-0.0), DynValue_Real(0.0), 0},
        {DynValue_Real(-kInf), DynValue_Real(kInf), 1},     {DynValue_Real(kInf), DynValue_Real(kInf), 0},
        {DynValue_Int32(1), DynValue_Real(1.5), 1},         {DynValue_Undefined(), DynValue_Real(1), -1},
        {Kind(KIND_NULL), DynValue_Real(1), 1},             {DynValue_Bool(true), DynValue_Real(2), 1},
    };
    for (const auto& c : numbers) {
        ASSERT_EQ(JS_Compare(&result, &c.x, &c.y, false), JS_OK);
        if (c.result < 0)
            EXPECT_EQ(result.Kind(), KIND_UNDEFINED);
        else
            EXPECT_EQ(result.real, double(c.result));
    }
    // A text against a number compares numbers.
    DynValue ten = Text("10");
    DynValue nine = DynValue_Real(9);
    JS_Compare(&result, &nine, &ten, true);
    EXPECT_EQ(result.real, 1.0);
    // An object whose valueOf gives 2 is below 3.
    const DynValue two = Object(WithMethods(ReturnsTwo, nullptr));
    const DynValue three = DynValue_Real(3);
    JS_Compare(&result, &two, &three, true);
    EXPECT_EQ(result.real, 1.0);
    // An object without a primitive is a TypeError.
    const DynValue hollow = Object(WithMethods(ReturnsSelf, nullptr));
    EXPECT_EQ(JS_Compare(&result, &hollow, &three, true), JS_FAILED);
    ASSERT_EQ(Test_Errors().size(), 1u);
    EXPECT_EQ(Test_Errors()[0], "Unable to find a handler for exception TypeError: Comparison failed to convert "
                                "left argument to primitive value.\n\n");
    for (DynValue* v : {&a, &ab, &Z, &e, &z, &ten})
        v->Destroy();
}

TEST_F(ConvertTest, Equality)
{
    CScriptObject* first = WithMethods(ReturnsTwo, nullptr);
    CScriptObject* second = WithMethods(ReturnsTwo, nullptr);
    DynValue one = Text("1"), other1 = Text("1"), two = Text("2");
    const struct {
        DynValue x, y;
        bool strict, loose;
    } cases[] = {
        {DynValue_Int32(1), DynValue_Real(1.0), true, true},
        {DynValue_Real(1), DynValue_Bool(true), true, true},
        {DynValue_Real(std::nan("")), DynValue_Real(std::nan("")), false, false},
        {DynValue_Real(0.0), DynValue_Real(-0.0), true, true},
        {Object(first), Object(second), false, false},
        {Object(first), Object(first), true, true},
        {DynValue_Undefined(), Kind(KIND_NULL), false, true},
        {Kind(KIND_NULL), Kind(KIND_NULL), true, true},
        {one, DynValue_Real(1), false, true},
        {DynValue_Real(1), one, false, true},
        {one, other1, true, true},
        {Kind(KIND_NULL), DynValue_Real(0), false, false},
        {DynValue_Undefined(), DynValue_Real(0), false, false},
        {Object(first), DynValue_Real(2), false, true},
        {two, Object(first), false, true},
        {DynValue_Bool(true), one, false, true},
        {DynValue_Int64(5), DynValue_Int32(5), true, true},
        {Kind(KIND_PTR), Kind(KIND_PTR), false, false},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(i++);
        EXPECT_EQ(JS_StrictEquals(&c.x, &c.y), c.strict);
        DynValue result = DynValue_Real(-1);
        ASSERT_EQ(JS_LooseEquals(&result, &c.x, &c.y), JS_OK);
        EXPECT_EQ(result.real, c.loose ? 1.0 : 0.0);
    }
    const DynValue hollow = Object(WithMethods(ReturnsSelf, nullptr));
    const DynValue three = DynValue_Real(3);
    DynValue result = DynValue_Real(0);
    EXPECT_EQ(JS_LooseEquals(&result, &three, &hollow), JS_FAILED);
    ASSERT_EQ(Test_Errors().size(), 1u);
    EXPECT_EQ(Test_Errors()[0], "Unable to find a handler for exception TypeError: Failed to convert "
                                "right-hand-side of == to a primitive.\n\n");
    for (DynValue* v : {&one, &other1, &two})
        v->Destroy();
}

TEST_F(ConvertTest, TypeOfObjectsAndFunctions)
{
    CScriptFunctionObject* f = CScriptFunctionObject::Construct(0, KIND_UNSET);
    EXPECT_STREQ(JS_TypeOfText(Object(f)), "function");
    EXPECT_STREQ(JS_TypeOfText(Object(WithMethods(nullptr, nullptr, "Boolean"))), "object");
    EXPECT_STREQ(DynValue_KindName(Object(f)), "method");
}

} // namespace
