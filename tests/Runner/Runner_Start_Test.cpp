// The engine start: finding the game, options and debug files, graphics start, the preparation
// steps in their order, and their failures.
#include "engine/Base/Base_IniFile.h"
#include "engine/Code/Code_Constant.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Link.h"
#include "engine/Extension/Extension_Main.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Textures.h"
#include "engine/Option/Option_Main.h"
#include "engine/Platform/Platform_Display.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Runner/Runner_FormLayout.h"
#include "engine/Runner/Runner_Start.h"
#include "engine/Run/Run_RoomRequest.h"
#include "engine/Support/Support_Console.h"
#include "tests/Graphics/Graphics_PngFixture.h"
#include "tests/support/Test_FileAreas.h"
#include "tests/support/Test_Support.h"
#include "tools/datafile/DataFile_Writer.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

std::string AsText(const std::vector<uint8_t>& bytes)
{
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

class RunnerStartTest : public testing::Test {
protected:
    static inline std::vector<std::string> console;
    static inline std::vector<std::string> calls;
    static inline bool deviceWorks = true;
    static inline std::string failingStep;

    static void Capture(const char* text) { console.emplace_back(text); }
    static bool DeviceInit(uint32_t width, uint32_t height, uint32_t flags)
    {
        calls.push_back("device " + std::to_string(width) + "x" + std::to_string(height) + " " + std::to_string(flags));
        return deviceWorks;
    }
    template <int N>
    static bool Step()
    {
        static const char* const names[] = {"script", "timeline", "object", "sound", "audio", "run"};
        calls.emplace_back(names[N]);
        return failingStep != names[N];
    }

    void SetUp() override
    {
        MemoryManager_Init();
        console.clear();
        calls.clear();
        deviceWorks = true;
        failingStep.clear();
        Console_SetCaptureHook(Capture);
        Test_ClearErrors();
        Options_Free();
        Platform_ResetDisplay();
        Extension_Init();
        Runner_SetGraphics(RunnerGraphics{DeviceInit});
        Runner_SetModuleStep(kRunnerStep_ScriptPrepare, Step<0>);
        Runner_SetModuleStep(kRunnerStep_TimeLinePrepare, Step<1>);
        Runner_SetModuleStep(kRunnerStep_ObjectPrepare, Step<2>);
        Runner_SetModuleStep(kRunnerStep_SoundPrepare, Step<3>);
        Runner_SetModuleStep(kRunnerStep_AudioPrepare, Step<4>);
        Runner_SetModuleStep(kRunnerStep_RunStart, Step<5>);
    }
    void TearDown() override
    {
        DataFile_Release();
        Runner_FreeStart();
        DataFile_SetTextureCreator(nullptr);
        Runner_SetGraphics(RunnerGraphics{});
        for (int i = 0; i < kRunnerStep_Count; i++)
            Runner_SetModuleStep(RunnerModuleStep(i), nullptr);
        Extension_Free();
        Options_Free();
        Code_Constant_Clear();
        Platform_ResetDisplay();
        Texture_FreeAll();
        GLTexture_Free();
        Console_SetCaptureHook(nullptr);
        g_RunnerGameName = nullptr;
        ChainedGameFlag = false;
    }

    static bool ConsoleHas(const std::string& line)
    {
        for (const std::string& l : console)
            if (l == line)
                return true;
        return false;
    }
    // RunnerLoadGame's refusal: the exit text and status, or "" when it went on.
    static std::string LoadRefusal(int* status)
    {
        try {
            RunnerLoadGame();
        } catch (const FatalError& e) {
            *status = e.exitStatus;
            return e.what();
        }
        return "";
    }
};

// A small game: header with a 320x200 window, one texture page marked for mipmaps, one region.
std::vector<uint8_t> SmallGame()
{
    DFGeneral g;
    g.windowWidth = 320;
    g.windowHeight = 200;
    g.infoFlags = 0x10;
    DFOptions o;
    o.constants = {{"Lives", "3"}};
    DFRegion r;
    r.width = r.height = 2;
    CDataFileWriter w;
    w.WriteGeneral(g);
    w.WriteOptions(o);
    w.WriteRegions({r});
    w.WriteStrings();
    w.WriteTexturePages({{false, 0, 3, Test_EncodePng(4, 2, Test_Pattern(4, 2))}});
    return w.Finish();
}

std::vector<uint8_t> DebugFile()
{
    CDataFileWriter w;
    w.WriteRaw("DBGI", {1, 0, 0, 0, 0x5A});
    return w.Finish();
}

} // namespace

TEST_F(RunnerStartTest, FindsTheGameTheOptionsFileAndTheDebugFileInTheBundle)
{
    TestFileAreas areas;
    TestFileAreas::Write(areas.bundle + "games/game.ios", AsText(SmallGame()));
    TestFileAreas::Write(areas.bundle + "games/options.ini", "[iOS]\niosSplashTime=4\nOrientLandscape=True\n");
    TestFileAreas::Write(areas.bundle + "games/game.qvdebug", AsText(DebugFile()));
    g_RunnerGameName = "games/game.ios";
    EXPECT_EQ(RunnerLoadGame(), 0);
    EXPECT_FALSE(Platform_IsOrientationLocked());
    const RunnerStartState& s = g_RunnerStart;
    EXPECT_EQ(std::string(s.gameName), areas.bundle + "games/game.ios");
    EXPECT_TRUE(s.foundInBundle);
    EXPECT_EQ(std::string(s.optionsPath), areas.bundle + "games/options.ini");
    ASSERT_NE(s.optionsFile, nullptr);
    EXPECT_EQ(g_LaunchSettings.splashTime, 4000000);
    EXPECT_EQ(Platform_GetAllowedOrientations(), kOrientation_Landscape);
    ASSERT_NE(g_DataFile.debug.info, nullptr);
    EXPECT_EQ(g_DataFile.debug.info[0], 0x5A);
    std::vector<uint8_t> game = SmallGame();
    ASSERT_EQ(s.length, game.size());
    EXPECT_EQ(std::memcmp(s.data, game.data(), game.size()), 0);
    EXPECT_EQ(std::string(s.exitTarget), std::string(s.gameName));
    EXPECT_TRUE(ConsoleHas("Push notifications disabled.\n"));
    // A later engine start of the process locks the orientation.
    RunnerLoadGame();
    EXPECT_TRUE(Platform_IsOrientationLocked());
}

TEST_F(RunnerStartTest, TheSaveAreaServesWhenTheBundleHasNoGame)
{
    TestFileAreas areas;
    TestFileAreas::Write(areas.save + "other.ios", AsText(SmallGame()));
    // No extension: no debug information file is looked for, even one named like the game.
    TestFileAreas::Write(areas.save + "plain", AsText(SmallGame()));
    TestFileAreas::Write(areas.bundle + "plain.qvdebug", AsText(DebugFile()));
    g_RunnerGameName = "other.ios";
    RunnerLoadGame();
    EXPECT_FALSE(g_RunnerStart.foundInBundle);
    EXPECT_EQ(std::string(g_RunnerStart.gameName), areas.save + "other.ios");
    EXPECT_EQ(g_RunnerStart.optionsFile, nullptr);
    EXPECT_NE(g_RunnerStart.data, nullptr);
    g_RunnerGameName = "plain";
    RunnerLoadGame();
    EXPECT_NE(g_RunnerStart.data, nullptr);
    EXPECT_EQ(g_DataFile.debug.data, nullptr);
}

TEST_F(RunnerStartTest, EmbeddedDataStillLocatesTheFilesBesideTheNamedGame)
{
    TestFileAreas areas;
    TestFileAreas::Write(areas.bundle + "games/options.ini", "[iOS]\nTrace=1\n");
    TestFileAreas::Write(areas.bundle + "games/game.qvdebug", AsText(DebugFile()));
    const std::vector<uint8_t> game = SmallGame();
    CodeLinkRecord link{};
    link.dataFile = game.data();
    link.dataSize = uint32_t(game.size());
    Code_Link_Set(&link);
    g_RunnerGameName = "games/game.ios";  // no such file: the embedded data serves
    RunnerLoadGame();
    Code_Link_Set(nullptr);
    EXPECT_EQ(g_RunnerStart.data, game.data());
    EXPECT_EQ(g_RunnerStart.fileData, nullptr);
    EXPECT_TRUE(ConsoleHas("RunnerLoadGame2() - " + areas.bundle + "games/game.ios\n"));
    EXPECT_TRUE(g_LaunchSettings.trace);
    EXPECT_NE(g_DataFile.debug.info, nullptr);
}

TEST_F(RunnerStartTest, NoGameEndsTheProcess)
{
    TestFileAreas areas;
    int status = 0;
    g_RunnerGameName = "missing.ios";
    EXPECT_EQ(LoadRefusal(&status), "Unable to find game!!: " + areas.save + "missing.ios");
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(ConsoleHas("Orrery: Unable to find game!!: " + areas.save + "missing.ios\n"));
    EXPECT_TRUE(ConsoleHas("FAILED to load File " + areas.save + "missing.ios\n"));
    g_RunnerGameName = nullptr;
    status = 0;
    EXPECT_EQ(LoadRefusal(&status), "No game file given");
    EXPECT_EQ(status, 1);

    // A game started from another game ends instead of the process, and the start goes on to its refusal.
    ErrorSink sink = Error_GetSink();
    Error_SetSink(nullptr);
    ChainedGameFlag = true;
    EXPECT_EQ(RunnerLoadGame(), 0);
    Error_SetSink(sink);
    EXPECT_EQ(Run_RoomRequest, ROOM_REQUEST_END_GAME);
    EXPECT_TRUE(ConsoleHas("Orrery: Unable to find game!!: \n"));
    Run_RoomRequest = ROOM_REQUEST_NONE;
    Run_ResetGameEndCodes();
}

TEST_F(RunnerStartTest, AGameStartedFromAnotherKeepsTheHeldOptionsFile)
{
    TestFileAreas areas;
    TestFileAreas::Write(areas.bundle + "a/game.ios", AsText(SmallGame()));
    TestFileAreas::Write(areas.bundle + "a/options.ini", "[iOS]\nOrientPortrait=True\nDebug=0\n");
    TestFileAreas::Write(areas.bundle + "b/game.ios", AsText(SmallGame()));
    TestFileAreas::Write(areas.bundle + "b/options.ini", "[iOS]\nOrientLandscape=True\nOrientPortrait=False\nDebug=1\n");
    g_RunnerGameName = "a/game.ios";
    RunnerLoadGame();
    CIniFile* held = g_RunnerStart.optionsFile;
    ASSERT_NE(held, nullptr);
    ChainedGameFlag = true;
    g_RunnerGameName = "b/game.ios";
    RunnerLoadGame();
    EXPECT_EQ(g_RunnerStart.optionsFile, held);
    EXPECT_STREQ(held->ReadString("iOS", "OrientLandscape", nullptr), "True");
    EXPECT_STREQ(held->ReadString("iOS", "OrientPortrait", nullptr), "False");
    EXPECT_STREQ(held->ReadString("iOS", "Debug", nullptr), "0");  // only the orientations
    EXPECT_EQ(Platform_GetAllowedOrientations(), kOrientation_Landscape);
    EXPECT_TRUE(Platform_IsOrientationLocked());
    EXPECT_FALSE(g_LaunchSettings.debug);
}

TEST_F(RunnerStartTest, TheWholeStartInOrder)
{
    TestFileAreas areas;
    TestFileAreas::Write(areas.bundle + "game.ios", AsText(SmallGame()));
    g_RunnerGameName = "game.ios";
    ASSERT_TRUE(Runner_StartEngine());
    EXPECT_EQ(calls, (std::vector<std::string>{"device 320x200 16", "script", "timeline", "object", "sound", "audio",
                                               "run"}));
    // The read file was let go once the loader had its copy.
    EXPECT_EQ(g_RunnerStart.fileData, nullptr);
    // The page became a texture of its image's size, marked for mipmaps with its mip value, and the
    // region names its id.
    ASSERT_EQ(g_DataFile.textureCount, 1u);
    const int id = g_DataFile.textureIds[0];
    ASSERT_TRUE(Texture_Exists(id));
    EXPECT_EQ(Texture_GetSlot(id)->width, 4);
    EXPECT_EQ(Texture_GetSlot(id)->height, 2);
    const GLTexture* texture = Texture_GetGL(id);
    EXPECT_TRUE(texture->flags & GLTexFlag_MarkedForMips);
    EXPECT_EQ(texture->mipLevels, 3);
    EXPECT_TRUE(texture->flags & GLTexFlag_NoScale);  // page flag bit 0 clear
    int16_t page;
    std::memcpy(&page, g_DataFile.regions[0] + kTPAG_Page, 2);
    EXPECT_EQ(page, id);
}

TEST_F(RunnerStartTest, FailuresStopTheStart)
{
    TestFileAreas areas;
    TestFileAreas::Write(areas.bundle + "game.ios", AsText(SmallGame()));
    g_RunnerGameName = "game.ios";

    // A device that cannot start: nothing of the game's preparation runs.
    deviceWorks = false;
    EXPECT_FALSE(Runner_StartEngine());
    EXPECT_EQ(calls, std::vector<std::string>{"device 320x200 16"});

    // A failing preparation step shows its message and stops the rest.
    const struct {
        const char* step;
        const char* message;
    } cases[] = {{"script", "Failed to compile the scripts."},
                 {"timeline", "Failed to compile the actions in the time lines."},
                 {"object", "Failed to compile the actions in the objects."},
                 {"sound", "Failed to prepare the sounds."}};
    deviceWorks = true;
    for (const auto& c : cases) {
        calls.clear();
        console.clear();
        failingStep = c.step;
        EXPECT_FALSE(Runner_StartEngine()) << c.step;
        EXPECT_EQ(calls.back(), c.step);
        EXPECT_TRUE(ConsoleHas(std::string("Orrery: ") + c.message + "\n")) << c.step;
    }

    // An unknown chunk fails the load before any step.
    CDataFileWriter w;
    w.WriteGeneral(DFGeneral{});
    w.WriteRaw("ZZZZ", {1, 2, 3, 4});
    w.WriteStrings();
    TestFileAreas::Write(areas.bundle + "game.ios", AsText(w.Finish()));
    calls.clear();
    failingStep.clear();
    EXPECT_FALSE(Runner_StartEngine());
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(ConsoleHas("Failed to load the game\n"));
}

TEST_F(RunnerStartTest, ConstantsThatAreNoIdentifiersFailThePreparation)
{
    DFOptions o;
    o.constants = {{"not a name", "1"}};
    CDataFileWriter w;
    w.WriteGeneral(DFGeneral{});
    w.WriteOptions(o);
    w.WriteStrings();
    std::vector<uint8_t> bytes = w.Finish();
    ASSERT_TRUE(Code_Load(bytes.data(), uint32_t(bytes.size())));
    EXPECT_EQ(PrepareGame(), 0);
    EXPECT_TRUE(ConsoleHas("Orrery: Failed to define the constants.\n"));
    EXPECT_TRUE(calls.empty());
}
