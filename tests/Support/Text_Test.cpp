// Text to number and boolean, the error-report text buffer and the small text helpers.
#include "tests/support/Test_Support.h"

#include "engine/Code/Code_Error.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Text.h"

#include <string>

namespace {

TEST(Text, ParseBool)
{
    struct Case { const char* text; bool ok; bool value; };
    const Case cases[] = {
        {"0.6", true, true}, {"0.5", true, false}, {"1", true, true}, {" 1", true, true},
        {"-3", true, false}, {"2abc", true, true}, {"TRUE", true, true}, {"False", true, false},
        {"true", true, true}, {"yes", false, false}, {"", false, false}, {"true ", false, false},
        {" true", false, false},
    };
    for (const Case& c : cases) {
        bool value = !c.value;  // left alone on failure
        EXPECT_EQ(String_ParseBool(c.text, &value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.ok ? c.value : !c.value) << '"' << c.text << '"';
    }
}

TEST(Text, ParseNumbers)
{
    int32_t i32 = -1;
    int64_t i64 = -1;
    double real = -1;
    EXPECT_TRUE(String_ParseInt32("12abc", &i32));
    EXPECT_EQ(i32, 12);
    EXPECT_FALSE(String_ParseInt32("abc", &i32));
    EXPECT_EQ(i32, 0);
    EXPECT_TRUE(String_ParseInt32("4294967297", &i32));  // cut to 32 bits
    EXPECT_EQ(i32, 1);
    EXPECT_TRUE(String_ParseInt32("-2147483649", &i32));
    EXPECT_EQ(i32, 2147483647);
    EXPECT_TRUE(String_ParseInt64(" -9000000000000000000", &i64));
    EXPECT_EQ(i64, -9000000000000000000LL);
    EXPECT_FALSE(String_ParseInt64("", &i64));
    EXPECT_EQ(i64, 0);
    EXPECT_TRUE(String_ParseInt64("0x10", &i64));  // decimal only: the "0" is read
    EXPECT_EQ(i64, 0);
    EXPECT_TRUE(String_ParseReal(" 1.5e3x", &real));
    EXPECT_EQ(real, 1500.0);
    EXPECT_FALSE(String_ParseReal("x1", &real));
    EXPECT_EQ(real, 0.0);
}

TEST(Text, ConversionsReportOnlyWhenAsked)
{
    Test_ClearErrors();
    bool failed = false;
    EXPECT_EQ(String_ToReal("abc", false, &failed), 0.0);
    EXPECT_TRUE(failed);
    EXPECT_FALSE(String_ToBool("abc", false, &failed));
    EXPECT_TRUE(failed);
    EXPECT_EQ(String_ToInt64("abc", false, &failed), 0);
    EXPECT_TRUE(failed);
    EXPECT_TRUE(Test_Errors().empty());

    // Success clears the flag.
    EXPECT_EQ(String_ToReal("2.5", true, &failed), 2.5);
    EXPECT_FALSE(failed);
    failed = true;
    EXPECT_TRUE(String_ToBool("True", true, &failed));
    EXPECT_FALSE(failed);
    failed = true;
    EXPECT_EQ(String_ToInt64("77", true, &failed), 77);
    EXPECT_FALSE(failed);

    struct Case { bool (*convert)(const char*); const char* error; };
    const Case cases[] = {
        {[](const char* t) { bool f; String_ToReal(t, true, &f); return f; }, "unable to convert string \"a%d\" to float"},
        {[](const char* t) { bool f; String_ToBool(t, true, &f); return f; }, "unable to convert string \"a%d\" to bool"},
        {[](const char* t) { bool f; String_ToInt64(t, true, &f); return f; }, "unable to convert string \"a%d\" to int64"},
    };
    for (const Case& c : cases) {
        try {
            c.convert("a%d");  // the text is an argument, never a format
            ADD_FAILURE() << "no fatal error for " << c.error;
        } catch (const FatalError& error) {
            EXPECT_STREQ(error.what(), c.error);
            EXPECT_EQ(error.exitStatus, 1);
        }
    }
    Test_ClearErrors();
}

TEST(Text, ConversionErrorWhileProbingOnlySetsTheFlag)
{
    g_ErrorProbe = true;
    g_ErrorOccurred = false;
    bool failed = false;
    EXPECT_EQ(String_ToInt64("nope", true, &failed), 0);
    EXPECT_TRUE(failed);
    EXPECT_TRUE(g_ErrorOccurred);
    g_ErrorProbe = false;
    g_ErrorOccurred = false;
}

TEST(TextOutputBuffer, StartsEmptyAndAppends)
{
    TextOutputBuffer buffer;
    EXPECT_EQ(buffer.capacity, 102400u);
    EXPECT_STREQ(buffer.text, "");
    EXPECT_TRUE(MemoryManager_IsAllocated(buffer.text));
    buffer.Output("called from - %s (line %d)\n", "qxs_Script_a", 7);
    buffer.Output("%s", "");
    buffer.Output("%c", 'x');
    EXPECT_STREQ(buffer.text, "called from - qxs_Script_a (line 7)\nx");
}

TEST(TextOutputBuffer, GrowsAndCutsEachOutputAt16383)
{
    TextOutputBuffer buffer;
    const std::string big(20000, 'y');
    std::string expected;
    uint32_t capacity = buffer.capacity;
    for (int i = 0; i < 8; i++) {
        buffer.Output("%s", big.c_str());
        expected.append(16383, 'y');
        // Grows by (new length + 1024) once (length + new length + 2) reaches the capacity.
        if (expected.size() + 2 >= capacity)
            capacity += 16383 + 1024;
        ASSERT_EQ(buffer.capacity, capacity) << i;
    }
    EXPECT_GT(buffer.capacity, 102400u);
    EXPECT_EQ(std::string(buffer.text), expected);
}

TEST(Text, AssignTrimmed)
{
    struct Case { const char* text; const char* stored; };
    const Case cases[] = {
        {"  a b  ", "a b"},
        {"   ", ""},
        {"", ""},
        {"x", "x"},
        {"\t\r\nname\x01", "name"},
        {"\x80\xC3\xA9t\xC3\xA9\xFF", "t"},  // bytes from 0x80 on count as blank
    };
    char* target = nullptr;
    for (const Case& c : cases) {
        String_AssignTrimmed(&target, c.text);  // frees the previous copy each time
        ASSERT_NE(target, nullptr);
        EXPECT_STREQ(target, c.stored) << '"' << c.text << '"';
        EXPECT_NE(target, c.text);
    }
    String_AssignTrimmed(&target, nullptr);
    EXPECT_EQ(target, nullptr);
}

TEST(Text, VMIntToStringForwards)
{
    char buffer[kIntTextSize];
    EXPECT_STREQ(VM_IntToString(-255, buffer, 16), "-ff");
    EXPECT_STREQ(VM_IntToString(10, buffer, 40), "");
}

} // namespace
