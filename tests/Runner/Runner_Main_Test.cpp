// The engine's life: the command line, the built-in registration order, a whole start and end, the
// order of the frees and the relaunch rules.
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Link.h"
#include "engine/Debug/Debug_Link.h"
#include "engine/Debug/Debug_Profiler.h"
#include "engine/Function/Function_Data_Structures/Ds_AsyncMap.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/IO/IO_Async.h"
#include "engine/IO/IO_Input.h"
#include "engine/Run/Run_Score.h"
#include "engine/Runner/Runner_Arguments.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Runner/Runner_FormLayout.h"
#include "engine/Sound/Sound_Audio.h"
#include "engine/Runner/Runner_Main.h"
#include "engine/Runner/Runner_Start.h"
#include "engine/Runner/Runner_Wiring.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_FilePath.h"
#include "tests/support/Test_FileAreas.h"
#include "tests/support/Test_Support.h"
#include "tools/datafile/DataFile_Writer.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_Console;

class RunnerMainTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_Console.clear();
        Console_SetCaptureHook([](const char* text) { g_Console.emplace_back(text); });
        Runner_FirstLaunch = true;
        Runner_SetFirstCommandLine("");
    }
    void TearDown() override
    {
        Console_SetCaptureHook(nullptr);
        g_ReleaseConsole.SetPrinting(false);
        Runner_ParseCommandLine("");
        Runner_FreeStart();
        Runner_FirstLaunch = true;
        Runner_SetFirstCommandLine("");
        Code_Link_Set(nullptr);
        g_ErrorHeadless = false;
        g_ErrorBoxEnabled = true;
    }
    static bool Logged(const std::string& text)
    {
        for (const std::string& line : g_Console)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
};

// A RIFF WAVE image of a few 16-bit mono samples.
std::vector<uint8_t> Wave()
{
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; i++) out.push_back(uint8_t(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { out.push_back(uint8_t(v)); out.push_back(uint8_t(v >> 8)); };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF"), u32(36 + 8), tag("WAVE"), tag("fmt "), u32(16), u16(1), u16(1), u32(22050), u32(44100), u16(2),
        u16(16), tag("data"), u32(8);
    for (int i = 0; i < 8; ++i)
        out.push_back(uint8_t(i * 16));
    return out;
}

// A 320x200 game with one sound for the sound engine; with `debugger`, its header leaves the
// debugger and the profiler in use.
std::string SmallGame(bool debugger = false)
{
    DFGeneral g;
    g.debuggerOff = debugger ? 0 : 1;
    g.windowWidth = 320;
    g.windowHeight = 200;
    CDataFileWriter w;
    w.WriteGeneral(g);
    DFOptions options;
    options.flags = 1u << kOption_NewAudio;
    w.WriteOptions(options);
    DFSound sound;
    sound.name = "snd_beep";
    sound.fileName = "beep.wav";
    sound.audioIndex = 0;
    w.WriteSounds({sound});
    w.WriteAudioGroups({"audiogroup_default"});
    w.WriteStrings();
    w.WriteAudio({DFAudio{false, Wave()}});
    std::vector<uint8_t> bytes = w.Finish();
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

TEST_F(RunnerMainTest, TheCommandLine)
{
    Runner_ParseCommandLine("-record \"my file.rec\"  -exit \"b\" qxplayer://host:1234/ -profiledump d.txt 7");
    EXPECT_EQ(g_RunnerSettings.recordFile, "my file.rec");
    EXPECT_TRUE(g_RunnerSettings.recording);
    EXPECT_EQ(g_RunnerSettings.exitGame, "b");
    EXPECT_EQ(g_RunnerSettings.playerAddress, "host:1234");
    EXPECT_EQ(g_RunnerSettings.profileDump, "d.txt");
    EXPECT_EQ(g_RunnerSettings.profileCount, 7);
    ASSERT_EQ(Runner_ArgumentCount(), 8);
    EXPECT_STREQ(Runner_Argument(1), "my file.rec");
    EXPECT_EQ(Runner_Argument(8), nullptr);

    // "-debug" counts only before a "-game"; every parse starts from the defaults.
    Runner_ParseCommandLine("-debug -game a");
    EXPECT_TRUE(g_RunnerSettings.debugMode);
    EXPECT_EQ(g_RunnerSettings.audioDebugLevel, 2);
    EXPECT_STREQ(g_RunnerGameName, "a");
    Runner_ParseCommandLine("-game a -debug -unknown");
    EXPECT_FALSE(g_RunnerSettings.debugMode);
    EXPECT_FALSE(g_RunnerSettings.recording);
    // No debug server unless asked for, and only on a port that exists.
    EXPECT_EQ(Debug_RequestedPort, -1);
    for (const auto& [line, port] : {std::pair{"-debugserver 6502", 6502}, {"-debugserver 0", 0},
                                     {"-debugserver 70000", -1}, {"-debugserver -3", -1}}) {
        Runner_ParseCommandLine(line);
        EXPECT_EQ(Debug_RequestedPort, port) << line;
    }
    Runner_ParseCommandLine("");
    EXPECT_EQ(Debug_RequestedPort, -1);

    // More tokens than the list holds: the first 100 are kept.
    std::string many;
    for (int i = 0; i < 120; ++i)
        many += "x ";
    Runner_ParseCommandLine(many.c_str());
    EXPECT_EQ(Runner_ArgumentCount(), kRunnerMaxArguments);
}

TEST_F(RunnerMainTest, EveryRegistrarRunsOnceInItsOrder)
{
    // The first registrar loads the high-score table from the save area.
    TestFileAreas areas;
    HighScore_Init();
    HighScore_Add("ada", 70);
    HighScore_Save();
    HighScore_Clear();
    Code_Function_Clear();
    g_ReleaseConsole.SetPrinting(true);
    std::vector<std::pair<std::string, int32_t>> marks;   // each line, with the registry's size then
    Console_SetCaptureHook([](const char* text) { g_Console.emplace_back(text); });
    g_Console.clear();
    struct Mark {
        // The registrars' lines only.
        static void Hook(const char* text)
        {
            const std::string line(text);
            if (line == "Fini\n" || line.ends_with(".."))
                g_Console.emplace_back(line + "@" + std::to_string(Code_Function_Count()));
        }
    };
    Console_SetCaptureHook(Mark::Hook);
    Builtins_RegisterAll();
    const std::vector<std::string> expected = {
        "HighScore..@0",  "Game..@0",    "Math..@101",    "Graphic..@220",     "Action..@545",
        "File..@681",     "Resource..@756", "Interaction..@953", "3D..@1061", "Particle..@1164",
        "Misc..@1225",     "DS..@1323",   "Sound..@1453",  "Physics..@1590",     "Gamepad..@1688",
        "Buffers..@1717",  "Networking..@1779", "Shaders..@1796", "InitPushFunctions...@1905",
        "Quill..@1911", "Fini\n@2648"};
    EXPECT_EQ(g_Console, expected);
    EXPECT_EQ(HighScore_Value(1), 70);
    EXPECT_STREQ(HighScore_Name(1), "ada");
    HighScore_Free();
    // The first and last name each registrar added.
    const struct {
        int32_t first, last;
        const char* firstName;
        const char* lastName;
    } ranges[] = {{0, 100, "move_random", "rectangle_in_circle"},
                  {101, 219, "is_bool", "angle_difference"},
                  {220, 544, "draw_set_colour", "skeleton_slot_data"},
                  {545, 680, "action_path_old", "action_effect"},
                  {681, 755, "file_bin_open", "load_csv"},
                  {756, 952, "sprite_exists", "asset_get_type"},
                  {953, 1060, "splash_set_caption", "F_GPIO_Set_Function"},
                  {1061, 1163, "d3d_start", "draw_flush"},
                  {1164, 1224, "part_type_create", "effect_clear"},
                  {1225, 1322, "event_inherited", "extension_get_string"},
                  {1323, 1452, "ds_set_precision", "ds_grid_sort"},
                  {1453, 1589, "audio_play_sound", "MCI_command"},
                  {1590, 1687, "physics_world_create", "physics_particle_set_gravity_scale"},
                  {1688, 1716, "gamepad_is_supported", "gamepad_get_option"},
                  {1717, 1755, "buffer_create", "buffer_decompress"},
                  {1756, 1778, "vertex_create_buffer", "vertex_create_buffer_from_buffer_ext"},
                  {1779, 1795, "network_create_socket", "network_set_config"},
                  {1796, 1823, "shader_set", "vertex_format_add_custom"},
                  {1824, 1904, "steam_activate_overlay", "steam_ugc_start_item_update"},
                  {1905, 1910, "push_local_notification", "push_set_application_badge_number"},
                  {1911, 1918, "virtual_key_add", "Quill_HideVirtualKey"},
                  {1919, 2044, "achievement_login", "window_has_focus"},
                  {2045, 2070, "$PRINT", "@@ForInIteratorDelete@@"},
                  {2071, 2078, "base64_encode", "sha1_file"},
                  {2079, 2437, "os_is_network_connected", "switch_error_set_language_code"},
                  {2438, 2491, "win8_livetile_tile_notification", "uwp_device_touchscreen_available"},
                  {2492, 2647, "layer_get_id", "layer_instance_get_instance"}};
    for (const auto& r : ranges) {
        EXPECT_STREQ(Code_Function_Entry(r.first)->name, r.firstName) << r.first;
        EXPECT_STREQ(Code_Function_Entry(r.last)->name, r.lastName) << r.last;
    }
    Code_Function_Clear();
}

TEST_F(RunnerMainTest, AWholeStartEndAndRelaunchOfTheSameGame)
{
    TestFileAreas areas;
    TestFileAreas::Write(areas.bundle + "games/game.ios", SmallGame());
    Runner_Main();
    EXPECT_TRUE(Logged("*     Quillworks iPad Runner V0.1      *"));
    EXPECT_TRUE(Logged("CommandLine: -game \"" + areas.bundle + "games/game.ios\"\n"));
    ASSERT_TRUE(Runner_GameRunning());
    EXPECT_EQ(g_DataFile.windowWidth, 320u);
    // The sound engine was brought up and the data file's sound prepared for playing.
    ASSERT_NE(Audio_GetSound(0), nullptr);
    EXPECT_GT(Audio_GetSound(0)->mixerBuffer, 0);
    EXPECT_GT(Code_Function_Count(), 0);
    EXPECT_EQ(Runner_Frame(), 30);   // the file's game speed
    DsMap_NewEmpty();

    Runner_EndAndRelaunch();
    Runner_FirstLaunch = false;
    EXPECT_FALSE(Runner_GameRunning());
    EXPECT_EQ(Code_Function_Count(), 0);
    // The data structures and their tables are gone.
    EXPECT_EQ(g_DsMapTable.slots, nullptr);
    EXPECT_EQ(g_DsMapTable.count, 0);
    EXPECT_EQ(g_DataFile.data, nullptr);
    EXPECT_EQ(Audio_GetSound(0), nullptr);
    // The steps this program has, in the fixed order.
    std::vector<std::string> freed;
    for (int32_t i = 0; i < Runner_FreeStepCount(); ++i)
        freed.emplace_back(Runner_FreeStepName(i));
    const std::vector<std::string> expected = {
        "Gesture_FreeAll", "GC_FlushDisposalsPass", "Async_Free", "Ds_DestroyAll", "GC_FlushDisposals",
        "Runner_SaveAchievementCache", "Network_DestroyAll", "HighScore_Save",
        "HighScore_Free", "Code_Constant_Clear",
        "Code_Function_Clear", "Code_Main_Free", "Code_Variable_Free", "MotionGrid_FreeAll", "Room_FreeAll",
        "Instance_FreeAll",
        "Run_FreeCarriedInstances", "Run_FreePendingLists", "Object_FreeEventLists", "Object_FreeAll",
        "Object_Nop", "ParticleSystem_FreeAll", "Sprite_FreeAll", "Sprite_FreeNames", "Platform_DsShutdown",
        "Ds_Free", "VertexFormat_FreeAll",
        "Background_FreeAll", "Texture_FreeAll", "Script_Shutdown", "Variable_FreeGlobalObject",
        "ScriptObject_FreeAll", "Variable_BuiltIn_Free", "Font_FreeAll", "Text_Shutdown",
        "File_CloseAll", "TimeLine_FreeAll", "DataFile_Release", "Code_ClearTable", "Sound_FreeAll",
        "Audio_Free", "Profiler_Free", "Gfx_Shutdown", "Platform_ShutdownHook", "Gif_FreeAll", "Buffer_FreeAll", "Run_GameState_Free"};
    EXPECT_EQ(freed, expected);

    // No relaunch request and no return game: the same game with the same command line.
    g_Console.clear();
    Runner_Main();
    EXPECT_TRUE(Logged("CommandLine: -game \"" + areas.bundle + "games/game.ios\"\n"));
    EXPECT_TRUE(Runner_GameRunning());
    Runner_EndAndRelaunch();
}

TEST_F(RunnerMainTest, AGameWithAReturnGameGoesBackToIt)
{
    TestFileAreas areas;
    TestFileAreas::Write(areas.bundle + "a.ios", SmallGame());
    TestFileAreas::Write(areas.bundle + "b.ios", SmallGame());
    Runner_SetFirstCommandLine("-game a.ios -exit b.ios");
    Runner_Main();
    ASSERT_TRUE(Runner_GameRunning());
    Runner_EndAndRelaunch();
    Runner_FirstLaunch = false;
    EXPECT_STREQ(Runner_CommandLine(), "-game \"b.ios\"");
    Runner_Main();
    EXPECT_STREQ(g_RunnerGameName, "b.ios");
    EXPECT_TRUE(Runner_GameRunning());
    Runner_EndAndRelaunch();
}

TEST_F(RunnerMainTest, AGameStartsAnotherInItsOwnFolderWhichReturnsToIt)
{
    TestFileAreas areas;
    const std::string first = areas.bundle + "a.ios";
    TestFileAreas::Write(first, SmallGame());
    TestFileAreas::Write(areas.bundle + "sub/b.ios", SmallGame());
    Runner_SetFirstCommandLine(("-game \"" + first + "\"").c_str());
    Runner_Main();
    ASSERT_TRUE(Runner_GameRunning());

    auto playerRun = [](const char* game) {
        int32_t index = -1;
        ASSERT_TRUE(Code_Function_Find("qvw_player_run", &index));
        DynValue args[2] = {DynValue_Undefined(), DynValue_Undefined()};
        Value_SetString(args[0], game);
        Value_SetString(args[1], "ignored");
        DynValue result = DynValue_Undefined();
        Code_Function_Entry(index)->function(&result, nullptr, nullptr, 2, args);
        EXPECT_EQ(result.Kind(), KIND_UNDEFINED);
        for (DynValue& arg : args)
            arg.Destroy();
    };
    // A name the resolver refuses changes nothing.
    playerRun("../outside.ios");
    Runner_Frame();
    ASSERT_TRUE(Runner_GameRunning());

    // Only the bundle has it: its bundle path; the run stops at the end of the frame.
    playerRun("sub/b.ios");
    EXPECT_TRUE(Logged("Launching game from qvw_player_run..\n"));
    Runner_Frame();
    EXPECT_FALSE(Runner_GameRunning());
    Runner_EndAndRelaunch();
    Runner_FirstLaunch = false;
    const std::string second = areas.bundle + "sub/b.ios";
    EXPECT_EQ(std::string(Runner_CommandLine()), "-game \"" + second + "\" -exit \"" + first + "\"");
    EXPECT_TRUE(ChainedGameFlag);
    EXPECT_EQ(std::string(FilePath_GetSaveDirectory()), areas.bundle + "sub/");
    Runner_Main();
    EXPECT_TRUE(Runner_GameRunning());
    EXPECT_EQ(std::string(FilePath_GetBundleDirectory()), areas.bundle + "sub/");

    // Its end returns to the first game, in the first game's areas.
    Runner_EndAndRelaunch();
    EXPECT_EQ(std::string(Runner_CommandLine()), "-game \"" + first + "\"");
    EXPECT_FALSE(ChainedGameFlag);
    EXPECT_EQ(std::string(FilePath_GetSaveDirectory()), areas.save);
    Runner_Main();
    EXPECT_TRUE(Runner_GameRunning());
    Runner_EndAndRelaunch();
}

TEST_F(RunnerMainTest, APreparationStepNoModuleInstalledStopsTheStartNamingIt)
{
    TestFileAreas areas;
    TestFileAreas::Write(areas.bundle + "games/game.ios", SmallGame());
    Runner_InstallModules();
    Runner_SetModuleStep(kRunnerStep_SoundPrepare, nullptr);
    // Runner_Main installs the modules again: take the step away after that, at the graphics start.
    static bool (*const takeSound)(uint32_t, uint32_t, uint32_t) = [](uint32_t, uint32_t, uint32_t) {
        Runner_SetModuleStep(kRunnerStep_SoundPrepare, nullptr);
        return true;
    };
    Runner_SetFirstCommandLine("");
    struct Graphics {
        static void Install() { Runner_SetGraphics(RunnerGraphics{takeSound}); }
    };
    Runner_ParseCommandLine(("-game \"" + areas.bundle + "games/game.ios\"").c_str());
    Runner_InitModules();
    Graphics::Install();
    EXPECT_FALSE(Runner_StartEngine());
    EXPECT_TRUE(Logged("Orrery: No module installed the preparation step Sound_Prepare\n"));
    EXPECT_FALSE(Runner_GameRunning());
    Runner_EndAndRelaunch();
}

TEST_F(RunnerMainTest, TheCommandLineRecordsAndPlaysBackInputAndDumpsTheProfile)
{
    TestFileAreas areas;
    TestFileAreas::Write(areas.bundle + "a.ios", SmallGame(true));
    auto run = [](bool typing) {
        std::vector<std::vector<uint8_t>> states;
        for (int i = 0; i < 4; ++i) {
            if (typing)
                IO_QueueKeyEvent(0, 'A' + i, 'a' + i, 0);
            Runner_Frame();
            states.emplace_back(IO_RECORD_SIZE);
            IO_WriteRecord(states.back().data());
        }
        return states;
    };
    Runner_SetFirstCommandLine("-game a.ios -record run.rec -profiledump prof.txt 0");
    Runner_Main();
    ASSERT_TRUE(Runner_GameRunning());
    EXPECT_TRUE(g_Profiler.initialised);
    const auto recorded = run(true);
    Runner_EndAndRelaunch();
    EXPECT_FALSE(g_Profiler.initialised);
    EXPECT_EQ(TestFileAreas::Read(areas.save + "run.rec").size(), 4u * IO_RECORD_SIZE);

    // The dump written at the game's end: the header lines, then a line per section.
    std::vector<std::string> lines;
    std::string dump = TestFileAreas::Read(areas.save + "prof.txt");
    for (size_t at = 0, end; (end = dump.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(dump.substr(at, end - at));
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[0], areas.bundle + "a.ios (iOS)");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "Frame Count:" + std::string(19, ' ') + "4");
    EXPECT_EQ(lines[3].substr(0, 31), "Frame total ms:" + std::string(16, ' '));
    EXPECT_EQ(lines[4].substr(0, 31), "Average frame time(ms):" + std::string(8, ' '));
    EXPECT_EQ(lines[5].substr(0, 31), "Average step time(ms):" + std::string(9, ' '));
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(lines[7].substr(0, 51), "CALL" + std::string(47, ' '));
    bool step = false, sound = false;
    for (size_t i = 8; i < lines.size(); ++i) {
        step = step || (lines[i].rfind("[DoAStep] ", 0) == 0 && lines[i].substr(lines[i].size() - 6) == " 1.000");
        sound = sound || lines[i].rfind("[SoundTick] ", 0) == 0;
    }
    EXPECT_TRUE(step);
    EXPECT_TRUE(sound);

    // The playback gives every step the recorded state; without the debugger byte no profiler runs.
    Runner_FirstLaunch = true;
    TestFileAreas::Write(areas.bundle + "b.ios", SmallGame(false));
    Runner_SetFirstCommandLine("-game b.ios -playback run.rec -profiledump prof2.txt 0");
    Runner_Main();
    ASSERT_TRUE(Runner_GameRunning());
    EXPECT_FALSE(g_Profiler.initialised);
    EXPECT_EQ(run(false), recorded);
    EXPECT_STREQ(IO_GetKeyboardString(), "abcd");
    Runner_EndAndRelaunch();
    EXPECT_FALSE(std::filesystem::exists(areas.save + "prof2.txt"));
}
