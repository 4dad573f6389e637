// The runtime error report: headers by location, the box layout, the choice, and aborting.
#include "tests/support/Test_Support.h"

#include "engine/Code/Code_CallStack.h"
#include "engine/Code/Code_Error.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Run/Run_RoomRequest.h"

#include <string>
#include <vector>

namespace {

struct BoxCall {
    std::string text;
    bool offerChoice;
};
std::vector<BoxCall> g_Boxes;
bool g_Answer = false;
int g_InputClears = 0;

const std::string kHashes(92, '#');
const std::string kDashes(92, '-');

class ErrorReportTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_Boxes.clear();
        g_Answer = false;
        g_InputClears = 0;
        Error_Services = {};
        Error_Services.presentBox = [](const char* text, bool offerChoice) {
            g_Boxes.push_back({text, offerChoice});
            return g_Answer;
        };
        Error_Services.clearInput = [] { ++g_InputClears; };
        Error_Services.objectName = [](int32_t index) -> const char* { return index == 3 ? "enemy" : nullptr; };
        Error_Services.eventName = [](int32_t type, int32_t) -> const char* {
            return type == 7 ? "Other Event: User Defined 5" : nullptr;
        };
        Error_Services.roomName = [](int32_t index) -> const char* { return index == 2 ? "rm_title" : nullptr; };
        Error_Services.timeLineName = [](int32_t index) -> const char* { return index == 1 ? "tl_intro" : nullptr; };
        Run_RoomRequest = ROOM_REQUEST_NONE;
        g_RuntimeErrorOccurred = false;
    }
    void TearDown() override
    {
        Error_ClearAbort();
        Error_Services = {};
        Error_Location = {0, 0, -1, 0, -1, nullptr, false};
        g_ErrorHeadless = false;
        g_ErrorBoxEnabled = true;
        g_ErrorAlwaysAborts = false;
        Run_RoomRequest = ROOM_REQUEST_NONE;
    }
    static std::string Report(const std::string& header)
    {
        return kHashes + "\n" + header + "\n" + kHashes + "\n" + kDashes + "\n";
    }
};

TEST_F(ErrorReportTest, HeaderNamesTheLocation)
{
    struct Case {
        ErrorLocation at;
        bool fatal;
        std::string header;
    };
    const Case cases[] = {
        {{7, 15, 3, 2, -1, nullptr, false}, false,
         "ERROR in\naction number 3\nof Other Event: User Defined 5\nfor object enemy:\n\n\nboom"},
        {{7, 15, 99, 0, -1, nullptr, false}, true,
         "FATAL ERROR in\naction number 1\nof Other Event: User Defined 5\nfor object <undefined>:\n\n\nboom"},
        {{ERROR_AT_TIMELINE, 40, 1, 0, -1, nullptr, false}, false,
         "ERROR in\naction number 1\nat time step40\nof time line tl_intro:\n\n\nboom"},
        {{ERROR_AT_SHADER, 0, -1, 0, -1, "sh_bloom", true}, false,
         "FATAL ERROR in Fragment Shader compilation\n\nShaderName: sh_bloom\n\n\nboom\n"},
        {{ERROR_AT_SHADER, 0, -1, 0, -1, "sh_bloom", false}, true,
         "FATAL ERROR in Vertex Shader compilation\n\nShaderName: sh_bloom\n\n\nboom\n"},
        {{ERROR_AT_ROOM_CREATION, 0, -1, 0, 2, nullptr, false}, true,
         "FATAL FATAL ERROR in Room Creation Code for room rm_title\n\n\nboom\n"},
    };
    for (const Case& c : cases) {
        Error_ClearAbort();
        Error_Location = c.at;
        g_ErrorHeadless = true;
        Error_ShowRuntime("boom", c.fatal);
        EXPECT_EQ(std::string(Error_GetLast()), Report(c.header)) << c.header;
    }
}

TEST_F(ErrorReportTest, BoxLayoutBreaksLinesAndExpandsTabs)
{
    struct Case {
        const char* text;
        std::string laidOut;
    };
    const std::string top = "\r\n" + std::string(43, '_') + "\r\n";
    const Case cases[] = {
        {"a\r\nb\n\nc\td", top + "a\r\nb\r\nc       d"},
        {"a\n\rb\r\rc", top + "a\r\nb\r\nc"},
        {"a\n\n\nb", top + "a\r\n\r\nb"},  // a blank line survives only as a third break
        {"", top},
        {"end\n", top + "end\r\n"},
    };
    for (const Case& c : cases) {
        char* laidOut = Error_LayoutBoxText(c.text);
        EXPECT_EQ(std::string(laidOut), c.laidOut) << c.text;
        MEM_FREE(laidOut);
    }
    // Results longer than twice the text plus 256 bytes are cut.
    std::string tabs(100, '\t');
    char* laidOut = Error_LayoutBoxText(tabs.c_str());
    EXPECT_EQ(std::string(laidOut).size(), 2 * tabs.size() + 256 - 1);
    MEM_FREE(laidOut);
}

TEST_F(ErrorReportTest, NonFatalErrorOffersTheChoiceAndContinues)
{
    testing::internal::CaptureStderr();
    Error_Show("careful", false);
    std::string logged = testing::internal::GetCapturedStderr();
    ASSERT_EQ(g_Boxes.size(), 1u);
    EXPECT_TRUE(g_Boxes[0].offerChoice);
    EXPECT_EQ(g_Boxes[0].text, "\r\n" + std::string(43, '_') + "\r\ncareful");
    EXPECT_NE(logged.find("ERROR!!! :: careful\n"), std::string::npos);
    EXPECT_EQ(g_InputClears, 1);
    EXPECT_TRUE(g_RuntimeErrorOccurred);
    EXPECT_FALSE(Error_AbortUnderWay());
    EXPECT_EQ(Run_RoomRequest, ROOM_REQUEST_NONE);
    EXPECT_EQ(std::string(Error_GetLast()), "careful");

    // The user picks Abort: the game ends after the pass.
    g_Answer = true;
    testing::internal::CaptureStderr();
    Error_Show("again", false);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Error_AbortUnderWay());
    EXPECT_EQ(Run_RoomRequest, ROOM_REQUEST_ABORT);

    // A second error while the first aborts is ignored entirely.
    testing::internal::CaptureStderr();
    Error_Show("third", true);
    Error_ShowRuntime("fourth", true);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(std::string(Error_GetLast()), "again");
    EXPECT_EQ(g_Boxes.size(), 2u);
}

TEST_F(ErrorReportTest, SettingsDecideBoxAndAbort)
{
    struct Case {
        bool headless, boxOn, alwaysAborts, abort;
        size_t boxes;
        bool choice;
        bool aborts;
    };
    const Case cases[] = {
        {true, true, false, false, 0, false, false},   // headless: logged, the game goes on
        {false, false, false, false, 0, false, false}, // "-noerrors": no box, no abort
        {false, false, false, true, 0, false, true},   // fatal aborts without a box too
        {false, true, false, true, 1, false, true},    // fatal: a box without a choice
        {false, true, true, false, 1, false, true},    // every error aborts
    };
    for (const Case& c : cases) {
        SetUp();
        Error_ClearAbort();
        g_ErrorHeadless = c.headless;
        g_ErrorBoxEnabled = c.boxOn;
        g_ErrorAlwaysAborts = c.alwaysAborts;
        testing::internal::CaptureStderr();
        Error_Show("oops", c.abort);
        testing::internal::GetCapturedStderr();
        ASSERT_EQ(g_Boxes.size(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(g_Boxes[0].offerChoice, c.choice);
        }
        EXPECT_EQ(Error_AbortUnderWay(), c.aborts);
        EXPECT_EQ(Run_RoomRequest, c.aborts ? ROOM_REQUEST_ABORT : ROOM_REQUEST_NONE);
        EXPECT_TRUE(g_RuntimeErrorOccurred);
        EXPECT_EQ(std::string(Error_GetLast()), "oops");
    }
}

TEST_F(ErrorReportTest, AttachedDebuggerTakesTheTextAndTheGameContinues)
{
    static std::string shown;
    Error_Services.debuggerAttached = [] { return true; };
    Error_Services.debuggerShow = [](const char* text) { shown = text; };
    g_Answer = true;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Error_ShowBox("paused\there", true));
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(g_Boxes.empty());
    EXPECT_EQ(shown, "\r\n" + std::string(43, '_') + "\r\npaused       here");
}

TEST_F(ErrorReportTest, ProbingKeepsTheConsoleQuiet)
{
    g_ErrorHeadless = true;
    g_ErrorProbe = true;
    testing::internal::CaptureStderr();
    Error_Show("quiet", false);
    std::string logged = testing::internal::GetCapturedStderr();
    g_ErrorProbe = false;
    EXPECT_EQ(logged, "");
    EXPECT_EQ(std::string(Error_GetLast()), "quiet");
}

TEST_F(ErrorReportTest, CallStackLinesFollowTheFramesAndTheirLines)
{
    ScriptFrame* head = nullptr;
    Code_SetScriptFrameHead(&head);
    g_ErrorHeadless = true;
    {
        ScriptFrameScope outer(head, "qxs_Object_enemy_Step_0");
        outer.SetLine(-1);
        ScriptFrameScope inner(head, "qxs_Script_Enemy_Hurt");
        EXPECT_EQ(Code_CallStackDepth(), 2);
        Error_ShowRuntime("hit", false);
    }
    EXPECT_EQ(head, nullptr);
    std::string report = Error_GetLast();
    EXPECT_EQ(report.substr(report.find(kDashes)), kDashes + "\n"
                                                      "called from - qxs_Script_Enemy_Hurt (line 0)\n"
                                                      "called from - qxs_Object_enemy_Step_0\n");
    Code_SetScriptFrameHead(nullptr);
}

TEST_F(ErrorReportTest, AnExceptionLeavingAFunctionRestoresTheHead)
{
    ScriptFrame* head = nullptr;
    auto run = [&head] {
        ScriptFrameScope frame(head, "qxs_Script_Throws");
        frame.SetLine(4);
        throw FatalError("out", 1);
    };
    ScriptFrameScope outer(head, "qxs_Script_Outer");
    EXPECT_THROW(run(), FatalError);
    ASSERT_NE(head, nullptr);
    EXPECT_STREQ(head->name, "qxs_Script_Outer");
}

} // namespace
