// The console objects and integer text.
#include "tests/support/Test_Support.h"

#include "engine/Support/Support_Console.h"

#include <cstring>
#include <string>

namespace {

std::string g_Captured;
void CaptureInto(const char* text)
{
    g_Captured += text;
}

TEST(Console, DebugLinesReachTheLogWithOneLineBreakRemoved)
{
    struct Case { const char* text; const char* logged; };
    const Case cases[] = {
        {"abc\n", "abc\n"},        // the log adds its own line break
        {"abc", "abc\n"},
        {"abc\n\n", "abc\n\n"},    // only one break is removed
        {"", "\n"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        g_DebugConsole.Output("%s", c.text);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.logged) << c.text;
    }
}

TEST(Console, DebugLineIsCutAt1023Characters)
{
    std::string longText(3000, 'x');
    testing::internal::CaptureStderr();
    DebugOutput("%s\n", longText.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(1023, 'x') + "\n");
}

TEST(Console, CaptureHookSeesTheTextBeforeTheBreakIsRemoved)
{
    g_Captured.clear();
    Console_SetCaptureHook(CaptureInto);
    testing::internal::CaptureStderr();
    DebugOutput("value %d\n", 42);
    std::string logged = testing::internal::GetCapturedStderr();
    Console_SetCaptureHook(nullptr);
    EXPECT_EQ(g_Captured, "value 42\n");
    EXPECT_EQ(logged, "value 42\n");
}

TEST(Console, ReleaseConsoleSwallowsEverything)
{
    EXPECT_TRUE(g_ReleaseConsole.IsActive());
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    g_ReleaseConsole.Output("Preparing %d objects:\n", 3);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(IntToString, BasesSignsAndExtremes)
{
    struct Case { int64_t value; int base; const char* text; };
    const Case cases[] = {
        {-255, 16, "-ff"},
        {0, 2, "0"},
        {5, 37, ""},
        {5, 1, ""},
        {5, -2, ""},
        {35, 36, "z"},
        {-36, 36, "-10"},
        {123456789, 10, "123456789"},
        {INT64_MAX, 10, "9223372036854775807"},
        {INT64_MIN, 10, "-9223372036854775808"},
        {INT64_MIN, 16, "-8000000000000000"},
        {INT64_MIN, 2, "-1000000000000000000000000000000000000000000000000000000000000000"},
        {INT64_MAX, 36, "1y2p0ij32e8e7"},
    };
    for (const Case& c : cases) {
        char buffer[kIntTextSize];
        std::memset(buffer, '?', sizeof buffer);
        EXPECT_EQ(IntToString(c.value, buffer, c.base), buffer);
        EXPECT_STREQ(buffer, c.text) << c.value << " base " << c.base;
    }
}

} // namespace
