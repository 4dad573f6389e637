// Typed argument getters: conversions, error texts naming the running built-in, temporary texts.
#include "engine/Code/Code_Arguments.h"
#include "engine/Code/Code_Function.h"
#include "tests/support/Test_Support.h"

#include <cmath>
#include <cstring>
#include <deque>
#include <functional>

namespace {

class Getters : public testing::Test {
protected:
    void SetUp() override
    {
        memset(&entry, 0, sizeof entry);
        strcpy(entry.name, "my_builtin");
        saved = Code_CurrentBuiltinName;
        Code_CurrentBuiltinName = &entry;
        Test_ClearErrors();
        Test_SetThrowOnFatal(false);
    }
    void TearDown() override
    {
        Test_SetThrowOnFatal(true);
        Code_CurrentBuiltinName = saved;
        for (DynValue& v : held)
            v.Destroy();
        Code_FreeTempStrings();
    }
    const DynValue* S(const char* text)
    {
        held.push_back(DynValue_Undefined());
        Value_MakeString(held.back(), text);
        return &held.back();
    }
    const DynValue* V(DynValue v)
    {
        held.push_back(v);
        return &held.back();
    }
    // The one error a call raised, or "".
    std::string ErrorOf(const std::function<void()>& call)
    {
        Test_ClearErrors();
        call();
        EXPECT_LE(Test_Errors().size(), 1u);
        return Test_Errors().empty() ? "" : Test_Errors()[0];
    }

    BuiltinEntry entry;
    const BuiltinEntry* saved;
    std::deque<DynValue> held;
};

DynValue Kind(uint32_t kind, int64_t payload = 0x40)
{
    DynValue v = DynValue_Int64(payload);
    v.kind = kind;
    return v;
}

} // namespace

TEST_F(Getters, NumbersFromEveryAcceptedKind)
{
    EXPECT_EQ(QVGR(V(DynValue_Int64(1LL << 53)), 0), 9007199254740992.0);
    EXPECT_EQ(QVGR(S("1e3"), 0), 1000.0);
    EXPECT_EQ(QVGR(S("0x1F "), 0), 31.0);
    EXPECT_TRUE(std::isnan(QVGR(S("12abc"), 0)));
    EXPECT_EQ(QVGF(V(DynValue_Real(0.1)), 0), 0.1f);
    EXPECT_EQ(QVGI32(V(DynValue_Real(-2.7)), 0), -2);
    EXPECT_EQ(QVGI32(S("42"), 0), 42);
    EXPECT_EQ(QVGI32(V(DynValue_Int64(0x100000007LL)), 0), 7);
    EXPECT_EQ(QVGU32(V(DynValue_Real(4294967295.0)), 0), 4294967295u);
    EXPECT_EQ(QVGU32(V(DynValue_Real(-1.5)), 0), 4294967295u);
    EXPECT_EQ(QVGI64(S("9007199254740993"), 0), 9007199254740993LL);  // exact, not through a double
    EXPECT_EQ(QVGI64(V(DynValue_Int32(-3)), 0), -3);
    // Each kind converts straight to the getter's type: an int64 rounds to float once, not
    // through a double (which would land on the even neighbour 2^60).
    EXPECT_EQ(QVGF(V(DynValue_Int64(0x1000001000000001LL)), 0), float(0x1000002000000000LL));
    EXPECT_EQ(QVGU32(V(DynValue_Int32(-1)), 0), 4294967295u);
    EXPECT_EQ(QVGU32(V(DynValue_Int64(0x100000005LL)), 0), 5u);
    EXPECT_EQ(QVGI64(S("0x20000000000001"), 0), 9007199254740993LL);
    EXPECT_EQ(QVGR(S("0x20000000000001"), 0), 9007199254740992.0);
    EXPECT_EQ(QVGI64(V(DynValue_Real(1e300)), 0), INT64_MAX);
    EXPECT_EQ(QVGI32(V(DynValue_Real(std::nan(""))), 0), 0) << "only a text reading NaN is an error";
    EXPECT_FALSE(QVGB(V(DynValue_Undefined()), 0));
    EXPECT_FALSE(QVGB(V(DynValue_Real(0.5)), 0));
    EXPECT_TRUE(QVGB(V(DynValue_Bool(true)), 0));
    EXPECT_EQ(QVGPtrOrInt(V(DynValue_Real(-3.9)), 0), -3);
    EXPECT_EQ(QVGPtrOrInt(V(Kind(KIND_PTR)), 0), 0x40);
    EXPECT_EQ(QVGPtr(V(Kind(KIND_PTR)), 0), reinterpret_cast<void*>(0x40));
    EXPECT_TRUE(Test_Errors().empty());
}

TEST_F(Getters, ErrorTextsNameTheBuiltinPositionAndKind)
{
    const DynValue args[] = {DynValue_Real(0), DynValue_Undefined()};
    struct Case {
        std::string text;
        const char* expected;
    } cases[] = {
        {ErrorOf([&] { EXPECT_EQ(QVGR(args, 1), 0.0); }),
         "my_builtin argument 2 incorrect type (undefined) expecting a Number (QVGR)"},
        {ErrorOf([&] { QVGI32(S("x1"), 0); }), "my_builtin argument 1 incorrect type (string) expecting a Number (QVGI32)"},
        {ErrorOf([&] { QVGI32(S("12abc"), 0); }),
         "my_builtin argument 1 unable to convert to integer from provided string (12abc), result is nan"},
        {ErrorOf([&] { QVGF(V(Kind(KIND_PTR)), 0); }), "my_builtin argument 1 incorrect type (ptr) expecting a Number (QVGF)"},
        {ErrorOf([&] { QVGU32(S(" 5"), 0); }), "my_builtin argument 1 incorrect type (string) expecting a Number (QVGU32)"},
        {ErrorOf([&] { QVGI64(V(Kind(KIND_UNSET)), 0); }), "my_builtin argument 1 incorrect type (unknown) expecting a Number"},
        {ErrorOf([&] { EXPECT_FALSE(QVGB(V(Kind(KIND_PTR)), 0)); }),
         "my_builtin argument 1 incorrect type (ptr) expecting a Number (QVGB)"},
        {ErrorOf([&] { QVGB(S("1"), 0); }), "my_builtin argument 1 incorrect type (string) expecting a Number (QVGB)"},
        {ErrorOf([&] { EXPECT_EQ(QVGPtrOrInt(S("1"), 0), -1); }),
         "my_builtin argument 1 incorrect type (string) expecting a Number or Pointer"},
        {ErrorOf([&] { EXPECT_EQ(QVGPtr(V(DynValue_Real(1)), 0), nullptr); }),
         "my_builtin argument 1 incorrect type (number) expecting a Pointer"},
        {ErrorOf([&] { EXPECT_STREQ(QVGS(V(Kind(KIND_ARRAY, 0)), 0), ""); }),
         "my_builtin argument 1 incorrect type (array) expecting a String (QVGS)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, c.expected);
}

TEST_F(Getters, TextsOfNumbersStayUntilTheReset)
{
    EXPECT_STREQ(QVGS(S("plain"), 0), "plain");
    DynValue noRecord = DynValue_Undefined();
    noRecord.kind = KIND_STRING;
    EXPECT_STREQ(QVGS(&noRecord, 0), "");
    const char* three = QVGS(V(DynValue_Real(3)), 0);
    const char* half = QVGS(V(DynValue_Real(2.5)), 0);
    EXPECT_STREQ(three, "3");
    EXPECT_STREQ(half, "2.50");
    // Many more texts grow the area; the first ones do not move.
    std::vector<const char*> texts;
    for (int i = 0; i < 2000; ++i)
        texts.push_back(QVGS(V(DynValue_Int32(i)), 0));
    EXPECT_STREQ(three, "3");
    EXPECT_STREQ(half, "2.50");
    EXPECT_STREQ(texts[1999], "1999");
    EXPECT_STREQ(QVGS(V(DynValue_Int64(-5)), 0), "-5");
    EXPECT_STREQ(QVGS(V(DynValue_Bool(true)), 0), "1");
    Code_ResetTempStrings();
    EXPECT_STREQ(QVGS(V(DynValue_Real(7)), 0), "7");
    EXPECT_TRUE(Test_Errors().empty());
}
