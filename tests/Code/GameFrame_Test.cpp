// Game code's frames on the debug call stack record the lines of the game's own source.
#include "tests/support/Test_Support.h"

#include "engine/Code/Code_Error.h"
#include "game/api/Game_Api.h"

#include <string>

namespace {

int g_FailLine = 0;

void qxs_Script_Fails()
{
    QXS_FRAME("qxs_Script_Fails");
    QXS_LINE();
    g_FailLine = __LINE__ + 1;
    QXS_LINE(); Error_Fatal("out of gearbits");
}

TEST(GameFrame, ReportNamesTheLineOfTheGameSource)
{
    Code_SetScriptFrameHead(&ScriptFrameHead);
    g_ErrorHeadless = true;
    EXPECT_THROW(qxs_Script_Fails(), FatalError);
    std::string report = Error_GetLast();
    EXPECT_NE(report.find("called from - qxs_Script_Fails (line " + std::to_string(g_FailLine) + ")\n"),
              std::string::npos)
        << report;
    EXPECT_EQ(ScriptFrameHead, nullptr);
    g_ErrorHeadless = false;
    Code_SetScriptFrameHead(nullptr);
}

} // namespace
