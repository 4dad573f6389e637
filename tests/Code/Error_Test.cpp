// Fatal errors of game code and engine helpers, and errors of running bytecode.
#include "tests/support/Test_Support.h"

#include "engine/Code/Code_Error.h"
#include "engine/Run/Run_RoomRequest.h"

#include <string>

namespace {

class ErrorTest : public testing::Test {
protected:
    void SetUp() override
    {
        Test_ClearErrors();
        g_ErrorProbe = false;
        g_ErrorOccurred = false;
    }
    void TearDown() override
    {
        g_ErrorProbe = false;
        g_ErrorOccurred = false;
        ChainedGameFlag = false;
        Run_RoomRequest = ROOM_REQUEST_NONE;
        Run_ResetGameEndCodes();
        Error_ClearAbort();
        Test_SetThrowOnFatal(true);
        Test_ClearErrors();
    }
};

TEST_F(ErrorTest, WhileProbingOnlyTheOccurredFlagChanges)
{
    g_ErrorProbe = true;
    testing::internal::CaptureStderr();
    Error_Fatal("cannot convert %s", "x");  // returns: no sink call, no report
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(g_ErrorOccurred);
    EXPECT_TRUE(g_ErrorProbe);
    EXPECT_TRUE(Test_Errors().empty());

    g_ErrorOccurred = false;
    testing::internal::CaptureStderr();
    VM_Error(nullptr, "Divide by zero");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(g_ErrorOccurred);
    EXPECT_TRUE(Test_Errors().empty());
}

TEST_F(ErrorTest, FatalReportsTheFormattedTextAndEndsWithStatus1)
{
    testing::internal::CaptureStderr();
    try {
        Error_Fatal("%s argument %d incorrect type (%s) expecting a Number (QVGR)", "abs", 1, "string");
        ADD_FAILURE() << "Error_Fatal returned";
    } catch (const FatalError& error) {
        EXPECT_STREQ(error.what(), "abs argument 1 incorrect type (string) expecting a Number (QVGR)");
        EXPECT_EQ(error.exitStatus, 1);
    }
    std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("abs argument 1 incorrect type (string) expecting a Number (QVGR)"), std::string::npos);
    EXPECT_FALSE(g_ErrorOccurred);
}

TEST_F(ErrorTest, BytecodeErrorSetsTheFlagAndEndsWithStatusMinus1)
{
    Test_SetThrowOnFatal(false);
    testing::internal::CaptureStderr();
    VM_Error(nullptr, "%s", "Divide by zero");
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(g_ErrorOccurred);
    ASSERT_EQ(Test_Errors().size(), 1u);
    EXPECT_EQ(Test_Errors()[0], "Divide by zero");
    Test_ClearErrors();
    Test_SetThrowOnFatal(true);
    try {
        VM_Error(nullptr, "stack overflow");
        ADD_FAILURE() << "VM_Error returned";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.exitStatus, -1);
    }
}

TEST_F(ErrorTest, LongMessagesAreCutAt1023Characters)
{
    Test_SetThrowOnFatal(false);
    const std::string longText(5000, 'm');
    testing::internal::CaptureStderr();
    Error_Fatal("%s", longText.c_str());
    VM_Error(nullptr, "%s", longText.c_str());
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(Test_Errors().size(), 2u);
    EXPECT_EQ(Test_Errors()[0], std::string(1023, 'm'));
    EXPECT_EQ(Test_Errors()[1], std::string(1023, 'm'));
}

TEST_F(ErrorTest, ChainedGameReturnsInsteadOfEndingTheProcess)
{
    ErrorSink sink = Error_GetSink();
    Error_SetSink(nullptr);
    ChainedGameFlag = true;
    testing::internal::CaptureStderr();
    Error_Fatal("in the chained game");
    VM_Error(nullptr, "in the chained game");
    std::string logged = testing::internal::GetCapturedStderr();
    Error_SetSink(sink);
    EXPECT_NE(logged.find("in the chained game"), std::string::npos);
    // The game ends through game end: the frame then stops it, whatever the report asked.
    EXPECT_EQ(Run_RoomRequest, ROOM_REQUEST_END_GAME);
}

TEST_F(ErrorTest, WithoutASinkTheProcessEnds)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT((Error_SetSink(nullptr), Error_Fatal("fatal")), testing::ExitedWithCode(1), "fatal");
    EXPECT_EXIT((Error_SetSink(nullptr), VM_Error(nullptr, "bytecode")), testing::ExitedWithCode(255), "bytecode");
}

} // namespace
