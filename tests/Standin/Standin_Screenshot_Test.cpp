// The stand-in game run by the engine itself in a headless 960 x 540 window: from the splash through
// the controller's room into the first room of a new game, where the frame the controller draws is
// saved as a picture through the engine's own screen saving.
#include "tests/support/Test_FileAreas.h"
#include "tests/support/Test_HeadlessWindow.h"
#include "tests/support/Test_Support.h"

#include "engine/Code/Code_Link.h"
#include "engine/IO/IO_Touch.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_Type.h"
#include "engine/Platform/Platform_OsInfo.h"
#include "engine/Room/Room_List.h"
#include "engine/Run/Run_GameState.h"
#include "engine/Run/Run_Room.h"
#include "engine/Runner/Runner_Main.h"
#include "engine/Runner/Runner_Start.h"
#include "engine/Support/Support_Console.h"
#include "engine/Variable/Variable_Names.h"
#include "game/api/Game_Api.h"
#include "game/api/Game_Link.h"
#include "platform/Platform_Dialogs.h"
#include "platform/Platform_Splash.h"
#include "platform/Platform_ViewController.h"
#include "platform/host/Host_Paths.h"
#include "standin/Standin_Resources.h"

#include <png.h>

#include <set>
#include <string>
#include <vector>

namespace game {
namespace {

QXS_VAR(t);
QXS_VAR(hp);
QXS_VAR(maxhp);
QXS_VAR(lastHP);
QXS_VAR(animwait);
QXS_VAR(controlMode);
QXS_VAR(globalphase);
QXS_VAR(room_goto_val);
QXS_VAR(fully_initialized);
QXS_VAR(kbmControlSet);
QXS_VAR(touch_Visible);
QXS_BUILTIN(screen_save);
QXS_BUILTIN(event_inherited);
QXS_SCRIPT_REF(GoToRoom);

// Game code not written yet, as the game tests see it: an object's event passes on to its parent's,
// a script answers 0.
DynValue* PassOn(CGameInstance* self, CGameInstance* other, DynValue* result, int32_t, DynValue**)
{
    GameFrame frame("not written yet", self, other, 0, nullptr);
    event_inherited();
    return result;
}

DynValue* Nothing(CGameInstance*, CGameInstance*, DynValue* result, int32_t, DynValue**)
{
    result->Assign(DynValue_Real(0));
    return result;
}

// The default character wears every sprite as it is.
DynValue* SameSprite(CGameInstance*, CGameInstance*, DynValue* result, int32_t argc, DynValue** args)
{
    result->Assign(argc > 0 ? *args[0] : DynValue_Real(-1));
    return result;
}

void StandInForCodeNotWrittenYet()
{
    for (int32_t i = 0; i < Code_Link_Count(); ++i) {
        auto* entry = const_cast<CodeTableEntry*>(Code_Link_Entry(i));
        if (entry->function || !entry->name)
            continue;
        const std::string name = entry->name;
        if (name == "qxs_Script_Char_SetSprite")
            entry->function = SameSprite;
        else if (name.rfind("qxs_Object_", 0) == 0)
            entry->function = PassOn;
        else if (name.rfind("qxs_Script_", 0) == 0)
            entry->function = Nothing;
    }
}

// The player's create event and, after it, the fields its parts not written yet give it: at 3 of 8 hp
// (the most a player has on this platform) with nothing changing.
CompiledFunction g_PlayerCreate = nullptr;

DynValue* PlayerCreate(CGameInstance* self, CGameInstance* other, DynValue* result, int32_t argc, DynValue** args)
{
    g_PlayerCreate(self, other, result, argc, args);
    for (const auto& [name, value] : std::initializer_list<std::pair<const char*, double>>{
             {"hp", 3}, {"maxhp", 8}, {"lastHP", 3}, {"healthStash", 0}, {"lastHealthStash", 0},
             {"specialAmmo", 0}, {"lastSpecialAmmo", 0}, {"batteryEnergy", 0}, {"lastBatteryEnergy", 0},
             {"scnd", -999999}, {"lastScnd", -999999}, {"stamina", 100}, {"oldStamina", 100}, {"staminaFlash", 0},
             {"staminaMax", 100}, {"staminaLerp", 100}, {"oldStaminaLerp", 100}, {"animwait", 0}, {"twoHpMod", 0},
             {"hpFlash", 0}, {"drawX", self->x}, {"drawY", self->y}, {"drawZ", 0}, {"xs", 1},
             {"drawToShadowSurf", 0}, {"drawShadow", 0}})
        Slot(self, Code_Variable_AddInstanceName(name)) = value;
    return result;
}

void StandInForThePlayersParts()
{
    for (int32_t i = 0; i < Code_Link_Count(); ++i) {
        auto* entry = const_cast<CodeTableEntry*>(Code_Link_Entry(i));
        if (entry->name && std::string(entry->name) == "qxs_Object_char_Create_0") {
            g_PlayerCreate = entry->function;
            entry->function = PlayerCreate;
        }
    }
}

constexpr int kWidth = 960;
constexpr int kHeight = 540;

class StandinScreenshotTest : public testing::Test {
protected:
    void SetUp() override
    {
        Console_SetCaptureHook([](const char*) {});
        // The save area is the test's own; the bundle is the stand-in data's folder with its level files.
        Host_InitPaths(ORRERY_STANDIN_DATA);
        ASSERT_TRUE(window.Open(kWidth, kHeight));
        Display_SetSize(kWidth, kHeight);
        Splash_SetWindowSize(kWidth, kHeight);
        Touch_SetScreenScale(1.0);
        RunnerViewController::ViewDidAppear();
        Game_InstallLink();
        Dialogs_Install();
        Runner_SetFirstCommandLine((std::string("-game \"") + ORRERY_STANDIN_DATA + "\"").c_str());
        Runner_Main();
        ASSERT_TRUE(Runner_GameRunning());
    }

    void TearDown() override
    {
        if (Runner_GameRunning())
            Runner_EndAndRelaunch();
        Runner_FreeStart();
        Runner_FirstLaunch = true;
        Runner_SetFirstCommandLine("");
        RunnerViewController::ViewDidDisappear();
        Game_RemoveLink();
        Code_Link_Set(nullptr);
        window.Close();
        Console_SetCaptureHook(nullptr);
    }

    // Frames as the shell runs them; the last one stays in the back buffer until the next.
    static void Frames(int32_t n)
    {
        for (int32_t i = 0; i < n; ++i)
            Runner_Frame();
    }

    // Frames until the test holds, at most `limit`.
    template <typename Test>
    static bool FramesUntil(Test test, int32_t limit)
    {
        for (int32_t i = 0; i < limit && !test(); ++i)
            Runner_Frame();
        return test();
    }

    static CGameInstance* One(int32_t object)
    {
        for (CGameInstance* i = Run_CurrentRoom->firstActive; i; i = i->next)
            if (i->object && i->object->objectIndex == object && !(i->flags & INSTANCE_DESTROYED))
                return i;
        return nullptr;
    }

    // What the controller's set-up scripts that are not written yet would give it.
    static void GiveWhatTheSetUpWouldGive()
    {
        // Player one's keyboard bindings as their defaults give them.
        const double kbm[22] = {1, 32, 69, 49, 81, 67, 0, 2, 80, 9, 162, 87, 83, 65, 68, 90, -999999, 69, 81, 88, 69, 81};
        Value bindings;
        for (int32_t i = 0; i < 22; ++i)
            bindings.Set(i, i == 6 ? Value("Mouse") : Value(kbm[i]));
        global[kbmControlSet] = bindings;
        for (const auto& [name, value] : std::initializer_list<std::pair<const char*, double>>{
                 {"CASE_NOOBJECTS", 1}, {"CASE_TOUCHOBJECT", 2}, {"RS_floor_surface", -4},
                 {"currentWorldRegion", -999999}, {"TexCacheRegion", 0}, {"textureTexCacheMode", 0},
                 {"wallSprite", -999999}, {"floorSprite", -999999}, {"sketchSprite", -999999},
                 {"wallSketchObj", -999999}, {"floorSketchObj", -999999}, {"sketchSprObj", -999999},
                 {"invertFloorSprite", -999999}, {"invertFloorObj", -999999}, {"frametime_base", 30},
                 {"useControllerVibration", 0}, {"dt_60fps", 0}, {"high_fps_capable", 0}, {"maxBatteryEnergy", 100},
                 {"developerMode", 0}, {"brkDeveloperMode", 0}, {"bezel_editor_enabled", 0}, {"video_started", 0},
                 {"damagePatinaAlpha", 0}, {"screenFlashT", 0}, {"hudSavingT", 0}, {"hudSavingHoardeT", 0},
                 {"hudSavingPrefT", 0}, {"hudSavingCounter", -1}, {"screenBrightness", 5}, {"showDebug", 0},
                 {"debugShowFPS", 0}, {"PlayTestMode", 0}, {"brackwaterDemoVersion", 0}, {"roomPrinting", 0},
                 {"overlayBrightness", 1}, {"pixelPerfectGame", 0}, {"touchFX_time", 20}, {"dt_factor", 1},
                 {"dt_alarm_factor", 1}, {"deactTime", 3}, {"deactTimeStart", 5}, {"deactBounds", 96},
                 {"editorNoClip", 0}, {"gamePause", 0}, {"allPause", 0}})
            SetGlobal(name, value);
        SetGlobal("hpShowEnemy", Array({5, 5}));
        for (const char* band : {"flr0", "flr1", "flr05", "bg0", "bg1", "fg0", "fg1"}) {
            SetGlobal((std::string("ScDraw_") + band).c_str(), -999999);
            SetGlobal((std::string(band) + "Index").c_str(), 0);
        }
    }

    static Value Array(std::initializer_list<double> values)
    {
        Value a;
        int32_t i = 0;
        for (double v : values)
            a.Set(i++, v);
        return a;
    }

    static void SetGlobal(const char* name, const Value& value)
    {
        Slot(Variable_GlobalObject, Code_Variable_AddInstanceName(name)) = value;
    }

    TestFileAreas areas;
    TestHeadlessWindow window;
};

// The picture's pixels, top-down RGBA; empty when it cannot be read.
std::vector<uint8_t> ReadPng(const std::string& path, int& width, int& height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return {};
    width = int(image.width);
    height = int(image.height);
    return pixels;
}

TEST_F(StandinScreenshotTest, TheStartRoomWithThePlayerAtThreeOfEightUnderTouchControl)
{
    ASSERT_EQ(Run_CurrentRoomIndex, rm_splash);
    CGameInstance* splash = One(obj_obj_splash);
    ASSERT_NE(splash, nullptr);
    StandInForCodeNotWrittenYet();
    StandInForThePlayersParts();
    ASSERT_NE(g_PlayerCreate, nullptr);
    GiveWhatTheSetUpWouldGive();
    // The splash's time has run out: it fades and goes on to the controller's room.
    Instance{splash}[t] = 3000000;
    ASSERT_TRUE(FramesUntil([] { return Run_CurrentRoomIndex == rm__rm_INIT; }, 20));
    CGameInstance* screen = One(obj_SCREEN);
    ASSERT_NE(screen, nullptr);

    // A new game from the title: the preferences are in, nothing else waits.
    global[fully_initialized] = 1;
    global[room_goto_val] = noone;
    {
        GameFrame frame("test", screen, screen, 0, nullptr);
        GoToRoom(rm_IN_01_brokenshallows, 1, obj_charmaker, "obj");
    }
    ASSERT_TRUE(FramesUntil([] { return Run_CurrentRoomIndex == rm_IN_01_brokenshallows && One(obj_char) &&
                                        global[globalphase].real() == 1; },
                            200));
    // The controller is carried into the new room.
    screen = One(obj_SCREEN);
    ASSERT_NE(screen, nullptr);
    CGameInstance* player = One(obj_char);
    Instance{player}[maxhp] = 8;
    Instance{player}[hp] = 3;
    Instance{player}[lastHP] = 3;
    // Up from the new game's startled awakening, as the player's own animation would leave it.
    Instance{player}[animwait] = 0;
    // Player one is under touch control, the phone's default.
    EXPECT_EQ(Instance{screen}[controlMode].get()[0].real(), 104);
    Frames(20);
    // The touch HUD's dash, attack, interact and pause buttons are up; without the map, no map button.
    const Value visible = global[touch_Visible];
    for (const int32_t button : {0, 1, 2, 8})
        EXPECT_EQ(visible[button].real(), 1) << button;
    EXPECT_EQ(visible[7].real(), 0);

    {
        GameFrame frame("test", screen, screen, 0, nullptr);
        screen_save("start_room.png");
    }
    int width = 0, height = 0;
    const std::vector<uint8_t> pixels = ReadPng(areas.save + "start_room.png", width, height);
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    // A cleared frame is one colour throughout.
    std::set<uint32_t> colours;
    for (size_t i = 0; i < pixels.size(); i += 4)
        colours.insert(uint32_t(pixels[i]) | uint32_t(pixels[i + 1]) << 8 | uint32_t(pixels[i + 2]) << 16);
    EXPECT_GT(colours.size(), 1u);
}

} // namespace
} // namespace game
