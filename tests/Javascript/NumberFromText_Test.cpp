// The number grammar of the script runtime, alone and as the typed argument getters use it.
#include "engine/Code/Code_Arguments.h"
#include "engine/Code/Code_Function.h"
#include "engine/Javascript/Javascript_NumberFromText.h"
#include "engine/Javascript/Javascript_Unicode.h"
#include "tests/support/Test_Support.h"

#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <string>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = JS_NaN();

struct Case {
    const char* text;
    bool keepHex;
    uint32_t kind;     // KIND_REAL or KIND_INT64
    double real;       // expected real (NaN matches NaN)
    int64_t integer;   // expected int64
};

TEST(NumberFromText, Grammar)
{
    const Case cases[] = {
        {"", false, KIND_REAL, 0, 0},
        {"   ", false, KIND_REAL, 0, 0},
        {" 12 ", false, KIND_REAL, 12, 0},
        {"\t\n12\r\v\f", false, KIND_REAL, 12, 0},
        {"12px", false, KIND_REAL, kNaN, 0},
        {"0x1F", false, KIND_REAL, 31, 0},
        {"0X1f", false, KIND_REAL, 31, 0},
        {"0x", false, KIND_REAL, kNaN, 0},
        {"0xg", false, KIND_REAL, kNaN, 0},
        {"0x1F ", false, KIND_REAL, 31, 0},
        {"0x1Fz", false, KIND_REAL, kNaN, 0},
        {"9X1", false, KIND_REAL, kNaN, 0},
        {"0x7FFFFFFF", false, KIND_REAL, 2147483647, 0},
        {"0xFFFFFFFF", false, KIND_INT64, 0, 4294967295LL},
        {"0xFFFFFFFFFFFFFFFF", false, KIND_REAL, -1, 0},
        {"0xFFFFFFFF80000000", false, KIND_REAL, -2147483648.0, 0},
        {"0x10000000000000000", false, KIND_REAL, 0, 0},  // wraps modulo 2^64
        {"0x10", true, KIND_INT64, 0, 16},
        {"0xFFFFFFFFFFFFFFFF", true, KIND_INT64, 0, -1},
        {"+Infinity", false, KIND_REAL, kInf, 0},
        {"Infinity", false, KIND_REAL, kInf, 0},
        {"-Infinity", false, KIND_REAL, -kInf, 0},
        {" Infinity ", false, KIND_REAL, kInf, 0},
        {"Infinityx", false, KIND_REAL, kNaN, 0},
        {"infinity", false, KIND_REAL, kNaN, 0},
        {"Inf", false, KIND_REAL, kNaN, 0},
        {"-inf", false, KIND_REAL, -kInf, 0},
        {"+5", false, KIND_REAL, 5, 0},
        {"-0x10", false, KIND_REAL, -16, 0},  // the C library's hexadecimal floating form after a sign
        {"+ 5", false, KIND_REAL, kNaN, 0},
        {"-", false, KIND_REAL, kNaN, 0},
        {".5", false, KIND_REAL, 0.5, 0},
        {"5.", false, KIND_REAL, 5, 0},
        {".", false, KIND_REAL, kNaN, 0},
        {"1e3", false, KIND_REAL, 1000, 0},
        {"1E-2", false, KIND_REAL, 0.01, 0},
        {"1e", false, KIND_REAL, kNaN, 0},
        {"1e999", false, KIND_REAL, kInf, 0},
        {"-1e999", false, KIND_REAL, -kInf, 0},
        {"1e-999", false, KIND_REAL, 0, 0},
        {"\xC2\xA0" "12\xE3\x80\x80", false, KIND_REAL, 12, 0},   // no-break space, ideographic space
        {"\xE2\x80\xA8" "7\xE2\x80\xA9", false, KIND_REAL, 7, 0},  // line and paragraph separators
        {"\xEF\xBB\xBF" "3", false, KIND_REAL, 3, 0},             // byte-order mark (Cf)
        {"\xC2\x85", false, KIND_REAL, kNaN, 0},                  // U+0085: below U+00A1, not listed
        {"\xC2\x85" "1", false, KIND_REAL, kNaN, 0},
        {"1_000", false, KIND_REAL, kNaN, 0},
        {"12 3", false, KIND_REAL, kNaN, 0},
        {"abc", false, KIND_REAL, kNaN, 0},
        {"1.5e3", true, KIND_REAL, 1500, 0},  // decimal texts stay reals in either mode
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const DynValue v = JS_StringToNumber(c.text, c.keepHex);
        ASSERT_EQ(v.Kind(), c.kind);
        if (c.kind == KIND_INT64) {
            EXPECT_EQ(v.i64, c.integer);
        } else if (std::isnan(c.real)) {
            uint64_t bits;
            std::memcpy(&bits, &v.real, sizeof bits);
            EXPECT_EQ(bits, JS_NAN_BITS);
        } else {
            EXPECT_EQ(v.real, c.real);
            EXPECT_EQ(std::signbit(v.real), std::signbit(c.real));
        }
    }
    EXPECT_EQ(JS_StringToNumber(nullptr, false).real, 0.0);
}

TEST(NumberFromText, WhiteSpaceSet)
{
    const struct {
        uint32_t code;
        bool space;
    } cases[] = {
        {0x09, true},   {0x0D, true},   {0x20, true},    {0x08, false},   {0x0E, false},   {0x85, false},
        {0xA0, true},   {0xA1, false},  {0xAD, true},    {0x1680, true},  {0x2000, true},  {0x200B, true},
        {0x2028, true}, {0x2029, true}, {0x3000, true},  {0xFEFF, true},  {0xD800, true},  {0xE000, true},
        {0x0903, true}, {0x0041, false}, {0x00E9, false}, {0x10FFFD, true}, {0x10FFFF, false}, {0x4E00, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JS_IsWhiteSpace(c.code), c.space) << std::hex << c.code;
}

// The getters read numeric strings by the grammar; only a text starting with a digit is one.
class GetterTexts : public testing::Test {
protected:
    void SetUp() override
    {
        std::memset(&entry, 0, sizeof entry);
        std::strcpy(entry.name, "my_builtin");
        saved = Code_CurrentBuiltinName;
        Code_CurrentBuiltinName = &entry;
        Test_ClearErrors();
        Test_SetThrowOnFatal(false);
    }
    void TearDown() override
    {
        Test_SetThrowOnFatal(true);
        Test_ClearErrors();
        Code_CurrentBuiltinName = saved;
        for (DynValue& v : held)
            v.Destroy();
    }
    const DynValue* S(const char* text)
    {
        held.push_back(DynValue_Undefined());
        Value_MakeString(held.back(), text);
        return &held.back();
    }
    BuiltinEntry entry;
    const BuiltinEntry* saved;
    std::deque<DynValue> held;
};

TEST_F(GetterTexts, ReadThroughTheGrammar)
{
    EXPECT_EQ(QVGR(S("0xFFFFFFFF"), 0), 4294967295.0);
    EXPECT_EQ(QVGI32(S("0xFFFFFFFF"), 0), -1) << "an int64 gives its low 32 bits";
    EXPECT_EQ(QVGU32(S("0xFFFFFFFF"), 0), 4294967295u);
    EXPECT_EQ(QVGR(S("0xFFFFFFFFFFFFFFFF"), 0), -1.0);
    EXPECT_EQ(QVGI64(S("0xFFFFFFFFFFFFFFFF"), 0), -1);
    EXPECT_EQ(QVGI64(S("0x10"), 0), 16);
    EXPECT_EQ(QVGR(S("5."), 0), 5.0);
    EXPECT_EQ(QVGR(S("1e999"), 0), std::numeric_limits<double>::infinity());
    EXPECT_EQ(QVGI32(S("12\xE3\x80\x80"), 0), 12);
    EXPECT_EQ(QVGF(S("0.5"), 0), 0.5f);
    EXPECT_EQ(QVGI64(S("12.7"), 0), 12);
    EXPECT_TRUE(std::isnan(QVGR(S("0x"), 0)));
    EXPECT_TRUE(Test_Errors().empty());

    // NaN is QVGI32's own error; strings not starting with a digit are type errors.
    QVGI32(S("1_000"), 0);
    QVGR(S(".5"), 0);
    QVGR(S("Infinity"), 0);
    ASSERT_EQ(Test_Errors().size(), 3u);
    EXPECT_EQ(Test_Errors()[0], "my_builtin argument 1 unable to convert to integer from provided string (1_000), result is nan");
    EXPECT_EQ(Test_Errors()[1], "my_builtin argument 1 incorrect type (string) expecting a Number (QVGR)");
    EXPECT_EQ(Test_Errors()[2], "my_builtin argument 1 incorrect type (string) expecting a Number (QVGR)");
}

} // namespace
