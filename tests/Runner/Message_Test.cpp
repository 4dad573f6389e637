// The runner's message display.
#include "tests/support/Test_Support.h"

#include "engine/Runner/Runner_Message.h"

TEST(RunnerMessage, PrintsOnTheDebugConsole)
{
    testing::internal::CaptureStderr();
    Runner_ShowMessage("Constant name 9x  is not valid.");
    Runner_ShowMessage("100%");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Orrery: Constant name 9x  is not valid.\nOrrery: 100%\n");
}
