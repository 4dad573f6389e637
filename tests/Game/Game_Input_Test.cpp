// The input layer: managers and their table, the poll and the queries, the mappings into button
// variables, control modes and pads, rumble and the touch controls.
#include "tests/Game/Game_World.h"

#include "engine/Code/Code_Arguments.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/IO/IO_Input.h"
#include "engine/IO/IO_Touch.h"
#include "engine/Object/Object_Event.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Extension/Extension_Classes.h"
#include "engine/IO/IO_Gamepad.h"
#include "engine/Platform/Platform_OsInfo.h"
#include "engine/Room/Room_Draw.h"
#include "engine/Run/Run_Room.h"
#include "engine/Run/Run_RoomRequest.h"
#include "platform/Platform_Input.h"
#include "platform/host/Host_GameController.h"
#include "engine/Run/Run_Services.h"
#include "standin/Standin_Resources.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <map>
#include <string>
#include <vector>

namespace {

using game::Value;

// The phone's controller as the extension reports it, and the engine's pads off the phone.
struct FakePads {
    bool phonePad = false;
    std::string phoneName = "Xbox Wireless Controller";
    std::map<int32_t, double> buttons;   // by code, on the phone pad
    std::map<int32_t, double> axes;
    bool pausePressed = false;           // a press waiting for the manager to read it
    std::vector<bool> desktop;           // connected, by engine slot
    std::vector<std::string> calls;      // vibration and haptic calls, as "name a b c"
};
FakePads g_Pads;
int32_t g_DropOuts = 0;

void Put(DynValue* result, double x)
{
    result->Destroy();
    *result = DynValue_Real(x);
}

void Record(const char* name, int32_t argc, DynValue* args)
{
    std::string line = name;
    for (int32_t i = 0; i < argc; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, " %g", QVGR(args, i));
        line += text;
    }
    g_Pads.calls.push_back(line);
}

#define RECORDER(fn, name)                                                       \
    void fn(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args) \
    {                                                                            \
        Record(name, argc, args);                                                \
        Put(result, 1);                                                          \
    }
RECORDER(F_Feedback, "feedback")
RECORDER(F_StartLevel, "impact")
RECORDER(F_PadVibration, "vibration")

void F_PhoneCount(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    Put(result, g_Pads.phonePad ? 1 : 0);
}
void F_PhoneConnected(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    Put(result, g_Pads.phonePad && QVGR(args, 0) == 0 ? 1 : 0);
}
void F_PhoneDescription(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    Value_SetString(*result, g_Pads.phonePad && QVGR(args, 0) == 0 ? g_Pads.phoneName.c_str() : "");
}
void F_PhoneButton(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    const bool live = g_Pads.phonePad && QVGR(args, 0) == 0;
    Put(result, live && g_Pads.buttons.count(QVGI32(args, 1)) ? g_Pads.buttons[QVGI32(args, 1)] : 0);
}
void F_PhoneAxis(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    const bool live = g_Pads.phonePad && QVGR(args, 0) == 0;
    Put(result, live && g_Pads.axes.count(QVGI32(args, 1)) ? g_Pads.axes[QVGI32(args, 1)] : 0);
}
void F_PhonePause(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    Put(result, g_Pads.pausePressed ? 1 : 0);
    if (QVGR(args, 1) != 0)
        g_Pads.pausePressed = false;
}
void F_DesktopCount(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    Put(result, double(g_Pads.desktop.size()));
}
void F_DesktopConnected(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    const int32_t slot = QVGI32(args, 0);
    Put(result, slot >= 0 && slot < int32_t(g_Pads.desktop.size()) && g_Pads.desktop[size_t(slot)] ? 1 : 0);
}
void F_DesktopDescription(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    Value_SetString(*result, "XInput Controller");
}

DynValue* F_P2DropOut(CGameInstance*, CGameInstance*, DynValue* result, int32_t, DynValue**)
{
    ++g_DropOuts;
    return result;
}
DynValue* F_SameSprite(CGameInstance*, CGameInstance*, DynValue* result, int32_t, DynValue** args)
{
    result->Assign(*args[0]);
    return result;
}

class InputTest : public GameWorld {
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        IO_Init();
        g_Pads = FakePads{};
        g_DropOuts = 0;
        Code_Function_Replace("iOS_vibration_feedback", F_Feedback);
        Code_Function_Replace("iOS_vibration_start_level", F_StartLevel);
        Code_Function_Replace("gamepad_set_vibration", F_PadVibration);
        Code_Function_Replace("iOS_gamepad_get_device_count", F_PhoneCount);
        Code_Function_Replace("iOS_gamepad_is_connected", F_PhoneConnected);
        Code_Function_Replace("iOS_gamepad_get_description", F_PhoneDescription);
        Code_Function_Replace("iOS_gamepad_button_check", F_PhoneButton);
        Code_Function_Replace("iOS_gamepad_axis_value", F_PhoneAxis);
        Code_Function_Replace("iOS_gamepad_read_pause_flg", F_PhonePause);
        Code_Function_Replace("gamepad_get_device_count", F_DesktopCount);
        Code_Function_Replace("gamepad_is_connected", F_DesktopConnected);
        Code_Function_Replace("gamepad_get_description", F_DesktopDescription);
        StandInScript("P2DropOut", F_P2DropOut);
        StandInScript("Char_SetSprite", F_SameSprite);
        SetGlobal("os_real", 3);
        SetGlobal("os_fake", 3);
        SetGlobal("inputP1", game::noone);
        SetGlobal("inputP2", game::noone);
        SetGlobal("char0", game::noone);
        SetGlobal("char1", game::noone);
        for (const char* name : {"useControllerVibration", "twoPlayerSetting"})
            SetGlobal(name, 1);
        for (const char* name : {"screenshake", "gamePause", "allPause", "game_loops", "appT", "twoPlayerMode",
                                 "twoPlayers", "twoPlayerAllowed", "move_tutorial_active", "mouseClamp"})
            SetGlobal(name, 0);
        SetGlobal("roomT", 10);
        SetGlobal("WView_0", 480);
        SetGlobal("HView_0", 270);
        SetGlobal("vw", 480);
        SetGlobal("vh", 270);
        SetGlobal("viewRatio", 16.0 / 9.0);
        // Player one's keyboard control set as its defaults give it.
        const double kbm[22] = {1, 32, 69, 49, 81, 67, 0, 2, 80, 9, 162, 87, 83, 65, 68, 90, -999999, 69, 81, 88, 69, 81};
        Value set;
        for (int32_t i = 0; i < 22; ++i)
            set.Set(i, i == 6 ? Value("Mouse") : Value(kbm[i]));
        SetGlobal("kbmControlSet", set);
        screen = Bare(obj_SCREEN);
        SetModes(104, 104);
        Set(screen, "preferredControllerType", 104);
        for (const char* name : {"thirdPartyControls", "bezeledOpen", "inventoryShow", "letterboxCounter"})
            Set(screen, name, 0);
        Script("touch_initialize", screen);
    }
    void TearDown() override
    {
        Touch_Reset();
        IO_Free();
        GameWorld::TearDown();
    }

    // An instance with no events run: a stand-in for objects whose events other parts write.
    static CGameInstance* Bare(int32_t object)
    {
        const int32_t id = ++Run_LastInstanceId;
        auto* instance = new CGameInstance(id, object, true, 0, 0);
        InstanceIdTable->Insert(id, instance);
        Run_CurrentRoom->InsertActiveByDepth(instance);
        instance->flags |= INSTANCE_CREATED;
        return instance;
    }
    void SetModes(double one, double two)
    {
        Value modes;
        modes.Set(0, one);
        modes.Set(1, two);
        Set(screen, "controlMode", modes);
    }
    void CreateManagers()
    {
        p1 = Create(obj_InputForPlayer1, 0, 0);
        SetGlobal("inputP1", p1->id);
        p2 = Create(obj_InputForPlayer2, 0, 0);
        SetGlobal("inputP2", p2->id);
    }
    static double At(CScriptObject* o, const char* array, int32_t i) { return Get(o, array)[i].real(); }
    static void SetAt(CScriptObject* o, const char* array, int32_t i, const Value& v)
    {
        Value a = Get(o, array);
        a.Set(i, v);
        Set(o, array, a);
    }
    static double Mode() { return Get(screen, "controlMode")[0].real(); }
    // The begin-step pass: the managers refresh and poll.
    static void BeginStep()
    {
        PerformEvent_All(EVENT_STEP, 1);
        SetGlobal("appT", Global("appT").real() + 1);
        SetGlobal("game_loops", Global("game_loops").real() + 1);
    }
    // The touches of this refresh reach the input state.
    static void Touches()
    {
        Touch_CollectFrameEvents();
        IO_Update();
    }
    // One frame of the engine's input, then the begin step.
    static void Frame()
    {
        IO_Update();
        BeginStep();
    }
    static inline CGameInstance* screen = nullptr;
    CGameInstance* p1 = nullptr;
    CGameInstance* p2 = nullptr;
};

TEST_F(InputTest, ManagersAreCreatedWithTheirTables)
{
    // The parent on its own stops the game, once its whole creation has run.
    CGameInstance* parent = Create(obj_InputManager, 0, 0);
    EXPECT_NE(std::string(Error_GetLast())
                  .find("InputManager is a parent object that should not be instantiated. Try making InputForPlayer1 instead!"),
              std::string::npos);
    EXPECT_EQ(Run_RoomRequest, ROOM_REQUEST_ABORT);
    EXPECT_EQ(Real(parent, "lastControlMode"), 104);
    ResetErrorState();
    parent->flags |= INSTANCE_DESTROYED;
    Step();
    CreateManagers();
    EXPECT_EQ(Real(p1, "playerSlot"), 1);
    EXPECT_EQ(Real(p2, "playerSlot"), 2);
    // Live keys: the control set for player one, the same but Enter for start for player two.
    const double one[28] = {65, 68, 87, 83, 90, 9, 80, 1, 32, 69, 49, 81, 67, -999999, 2, 27, 13, 88,
                            -999999, -999999, -999999, -999999, -999999, -999999, -999999, -999999, -999999, -999999};
    for (int32_t i = 0; i < 28; ++i) {
        EXPECT_EQ(At(p1, "customKeys_a", i), one[i]) << i;
        const double two = i == 6 ? 13 : (i < 15 ? one[i] : -999999);
        EXPECT_EQ(At(p2, "customKeys_a", i), two) << i;
        EXPECT_EQ(At(p1, "inputsDown_a", i), 0);
        EXPECT_EQ(At(p1, "inputsDownLastFrame_a", i), 0);
    }
    EXPECT_EQ(At(p1, "customKeys_a", 28), -999999);
    EXPECT_EQ(Real(p1, "usingGamepad"), 1);
    EXPECT_EQ(Real(p1, "lastControlMode"), 104);
    // A remapped slot reaches the managers through their user event 1.
    Value set = Global("kbmControlSet");
    set.Set(13, 74);
    set.Set(8, 75);
    SetGlobal("kbmControlSet", set);
    for (CGameInstance* m : {p1, p2})
        PerformEvent_Instance(m, m, EVENT_OTHER, 11);
    EXPECT_EQ(At(p1, "customKeys_a", 0), 74);
    EXPECT_EQ(At(p2, "customKeys_a", 0), 74);
    EXPECT_EQ(At(p1, "customKeys_a", 6), 75);
    EXPECT_EQ(At(p2, "customKeys_a", 6), 13);
    // A bad id stores nothing.
    for (const Value& id : {Value(28), Value(-1), Value("3")})
        Script("inputdog_add_input", p1, {id, 5, 5});
    EXPECT_EQ(At(p1, "defaultKeys_a", 0), 65);
    EXPECT_EQ(At(p1, "defaultKeys_a", 28), -999999);
}

TEST_F(InputTest, QueriesReadThisAndLastFrame)
{
    CreateManagers();
    struct Row {
        double last, now, pressed, down, released;
    } rows[] = {{0, 0.7, 1, 1, 0}, {0.7, 0.3, 0, 1, 0}, {0.3, 0, 0, 0, 1}, {0, 0.000005, 0, 0, 0},
                {0.000005, 0, 0, 0, 0}, {0.2, 0.9, 0, 1, 0}};
    for (const Row& r : rows) {
        SetAt(p1, "inputsDownLastFrame_a", 3, r.last);
        SetAt(p1, "inputsDown_a", 3, r.now);
        const std::vector<Value> args = {3, p1->id};
        EXPECT_EQ(Script("inputdog_pressed", p1, args).real(), r.pressed) << r.last << " " << r.now;
        EXPECT_EQ(Script("inputdog_down", p1, args).real(), r.down) << r.last << " " << r.now;
        EXPECT_EQ(Script("inputdog_released", p1, args).real(), r.released) << r.last << " " << r.now;
        EXPECT_EQ(Script("inputdog_analog", p1, args).real(), r.now);
    }
}

TEST_F(InputTest, PadStickPassesTheDeadZoneAndPauseFollowsTheFlag)
{
    CreateManagers();
    g_Pads.phonePad = true;
    SetModes(105, 104);
    Set(p1, "gamepadSlot", 0);
    // Left stick: 0.15 reads 0, 0.2 a little, 0.9 more but not pressed again; full is 1.
    const double stick[][2] = {{-0.15, 0}, {-0.2, (0.2 - 0.15) / 0.85}, {-0.9, (0.9 - 0.15) / 0.85}, {-1, 1}};
    for (const auto& s : stick) {
        g_Pads.axes[32785] = s[0];
        BeginStep();
        EXPECT_NEAR(At(p1, "inputsDown_a", 0), s[1], 1e-9) << s[0];
        EXPECT_EQ(At(p1, "inputsDown_a", 1), 0);
    }
    EXPECT_EQ(Script("inputdog_pressed", p1, {0, p1->id}).real(), 0);
    // The pause button is a flag for one step per press, and start reads it.
    g_Pads.pausePressed = true;
    BeginStep();
    EXPECT_EQ(Real(p1, "MFI_pause_flg"), 1);
    EXPECT_EQ(At(p1, "inputsDown_a", 6), 1);
    BeginStep();
    EXPECT_EQ(Real(p1, "MFI_pause_flg"), 0);
    EXPECT_EQ(At(p1, "inputsDown_a", 6), 0);
    // Player two is never polled on the phone.
    g_Pads.buttons[32769] = 1;
    Set(p2, "gamepadSlot", 0);
    SetModes(105, 105);
    BeginStep();
    EXPECT_EQ(At(p1, "inputsDown_a", 8), 1);
    for (int32_t i = 0; i < 28; ++i)
        EXPECT_EQ(At(p2, "inputsDown_a", i), 0);
    EXPECT_EQ(Real(p2, "MFI_pause_flg"), 0);
}

TEST_F(InputTest, CharacterMappingGivesButtonStates)
{
    CreateManagers();
    CGameInstance* ch = Bare(obj_char);
    for (const char* name : {"p", "charState"})
        Set(ch, name, 0);
    Set(ch, "deadzone", 0.15);
    // Input 8 held four steps, then let go.
    const double held[] = {1, 1, 1, 1, 0, 0};
    const double expected[] = {1, 2, 2, 2, -1, 0};
    for (int32_t k = 0; k < 6; ++k) {
        SetAt(p1, "inputsDownLastFrame_a", 8, At(p1, "inputsDown_a", 8));
        SetAt(p1, "inputsDown_a", 8, held[k]);
        Script("inputdog_activate_char_controls", ch);
        EXPECT_EQ(Real(ch, "buttonA"), expected[k]) << k;
        EXPECT_EQ(Real(ch, "controlsAreIdle"), k < 5 ? 0 : 1) << k;
    }
    // Left and right together cancel: idle, though both read held.
    for (int32_t i : {0, 1}) {
        SetAt(p1, "inputsDownLastFrame_a", i, 1);
        SetAt(p1, "inputsDown_a", i, 1);
    }
    Script("inputdog_activate_char_controls", ch);
    EXPECT_EQ(Real(ch, "left"), 2);
    EXPECT_EQ(Real(p1, "haxis"), 0);
    EXPECT_EQ(Real(ch, "controlsAreIdle"), 1);
    // Without its manager the character's buttons are up.
    SetGlobal("inputP1", game::noone);
    Set(ch, "buttonB", 2);
    Script("inputdog_activate_char_controls", ch);
    EXPECT_EQ(Real(ch, "left"), 0);
    EXPECT_EQ(Real(ch, "buttonWeaponSwap"), 0);
}

TEST_F(InputTest, MenuMappingUsesAlternativesAndFallbacks)
{
    CreateManagers();
    CGameInstance* menus = Bare(obj_Menus);
    SetModes(100, 100);
    BeginStep();
    auto press = [&](int32_t id, double last, double now) {
        SetAt(p1, "inputsDownLastFrame_a", id, last);
        SetAt(p1, "inputsDown_a", id, now);
    };
    press(0, 1, 1);    // left held
    press(20, 0, 1);   // d-pad left pressed
    press(4, 0, 1);    // sit
    press(11, 0, 1);   // left bumper, on the keyboard
    press(10, 1, 0);   // B released
    press(8, 1, 1);    // A held
    press(9, 0, 1);    // Y pressed
    Script("inputdog_activate_controls", menus);
    EXPECT_EQ(Real(menus, "left"), 1);
    EXPECT_EQ(Real(menus, "down"), 1);
    EXPECT_EQ(Real(menus, "sit"), 0);
    EXPECT_EQ(Real(menus, "useMouse"), 1);
    EXPECT_EQ(Real(menus, "buttonB"), -1);
    EXPECT_EQ(Real(menus, "buttonMenuCancel"), 1);
    EXPECT_EQ(Real(menus, "buttonLoadoutCancel"), 1);
    EXPECT_EQ(Real(menus, "buttonMenuSelect"), 2);
    EXPECT_EQ(Real(menus, "buttonLoadoutSelect"), 2);
    // On a pad the bumper cancels nothing; a released B falls back to 0.
    Set(p1, "usingGamepad", 1);
    Script("inputdog_activate_controls", menus);
    EXPECT_EQ(Real(menus, "buttonMenuCancel"), 0);
}

TEST_F(InputTest, TouchLayoutAndStick)
{
    auto g = [](const char* name, int32_t c) { return Global(name)[c].real(); };
    EXPECT_EQ(g("touch_X", 0), 439);
    EXPECT_EQ(g("touch_Y", 0), 229);
    EXPECT_EQ(g("touch_X_t", 0), 438);
    EXPECT_EQ(g("touch_Y_t", 0), 233);
    EXPECT_EQ(g("touch_R", 0), 38);
    EXPECT_EQ(g("touch_X_t", 8) - g("touch_W", 8) / 2, 430.5);
    EXPECT_EQ(g("touch_X_t", 8) + g("touch_W", 8) / 2, 469.5);
    EXPECT_EQ(g("touch_Y_t", 8) - g("touch_H", 8) / 2, 11);
    EXPECT_EQ(g("touch_Y_t", 8) + g("touch_H", 8) / 2, 49);
    // The aspect shifts move the circles only, and only strictly past their limits.
    const double ratios[][3] = {{1.78, 439, 229}, {1.7801, 450, 229}, {1.35, 439, 229}, {1.3499, 439, 240}};
    for (const auto& r : ratios) {
        SetGlobal("viewRatio", r[0]);
        Script("touch_initialize", screen);
        EXPECT_EQ(g("touch_X", 0), r[1]) << r[0];
        EXPECT_EQ(g("touch_Y", 0), r[2]) << r[0];
        EXPECT_EQ(g("touch_X", 8), 450) << r[0];
    }
    // A finger strictly inside takes the box; one on its edge does not.
    CreateManagers();
    Value visible;
    for (int32_t c = 0; c < 10; ++c)
        visible.Set(c, 1);
    auto finger = [&](int32_t f, double x, double y) {
        for (const char* name : {"touch_input_x_start", "touch_input_x"}) {
            Value a = Global(name);
            a.Set(f, x);
            SetGlobal(name, a);
        }
        for (const char* name : {"touch_input_y_start", "touch_input_y"}) {
            Value a = Global(name);
            a.Set(f, y);
            SetGlobal(name, a);
        }
        for (const char* name : {"touch_input_pressed", "touch_input_press"}) {
            Value a = Global(name);
            a.Set(f, 1);
            SetGlobal(name, a);
        }
    };
    SetGlobal("touch_Visible", visible);
    finger(0, 430.5, 30);
    Script("touch_map_to_input", p1);
    EXPECT_EQ(g("touchID", 8), -1);
    // The stick: a finger low on the left; 10 px right gives 0.4, 25 px 1, (30, 40) the unit
    // vector (0.6, 0.8).
    finger(1, 100, 150);
    Script("touch_map_to_input", p1);
    EXPECT_EQ(g("touchID", 9), 1);
    const double moves[][4] = {{10, 0, 0.4, 0}, {25, 0, 1, 0}, {30, 40, 0.6, 0.8}, {0, 0, 0, 0}};
    for (const auto& m : moves) {
        Value xs = Global("touch_input_x"), ys = Global("touch_input_y");
        xs.Set(1, 100 + m[0]);
        ys.Set(1, 150 + m[1]);
        SetGlobal("touch_input_x", xs);
        SetGlobal("touch_input_y", ys);
        Script("touch_map_to_input", p1);
        EXPECT_NEAR(Global("move_axish").real(), m[2], 1e-12) << m[0];
        EXPECT_NEAR(Global("move_axisv").real(), m[3], 1e-12) << m[1];
    }
}

TEST_F(InputTest, TouchFramesFingersAndTheGunTrigger)
{
    CreateManagers();
    CGameInstance* ch = Bare(obj_char);
    Set(ch, "noControl", 0);
    Set(ch, "hudWeaponCounter", 1);
    Set(ch, "scnd", 3);
    SetGlobal("char0", ch->id);
    Value visible;
    for (int32_t c = 0; c < 10; ++c)
        visible.Set(c, 1);
    SetGlobal("touch_Visible", visible);
    // Six fingers down: five slots are read.
    for (int32_t f = 0; f < 6; ++f)
        Touch_Began(100 + f, 10 * f, 100);
    Touches();
    Script("touch_update_frame", p1);
    EXPECT_EQ(Global("touch_points_active").real(), 5);
    for (int32_t f = 0; f < 6; ++f)
        Touch_Ended(100 + f);
    Touches();
    // A finger on the gun control, held, then lifted: the trigger fires for one step.
    Value xs = Global("touch_input_x"), ys = Global("touch_input_y"), press = Global("touch_input_press"),
          pressed = Global("touch_input_pressed");
    const double gx = Global("touch_X_t")[3].real(), gy = Global("touch_Y_t")[3].real();
    for (int32_t f = 0; f < 5; ++f) {
        xs.Set(f, f == 0 ? gx : -1);
        ys.Set(f, f == 0 ? gy : -1);
        press.Set(f, f == 0 ? 1 : 0);
        pressed.Set(f, f == 0 ? 1 : 0);
    }
    SetGlobal("touch_input_x_start", xs);
    SetGlobal("touch_input_y_start", ys);
    SetGlobal("touch_input_press", press);
    SetGlobal("touch_input_pressed", pressed);
    Script("touch_map_to_input", p1);
    EXPECT_EQ(Global("touchID")[3].real(), 0);
    EXPECT_EQ(Script("inputdog_check_tactile_input", p1, {32775}).real(), 1);
    press.Set(0, 0);
    pressed.Set(0, 0);
    SetGlobal("touch_input_press", press);
    SetGlobal("touch_input_pressed", pressed);
    std::vector<double> trigger;
    for (int32_t k = 0; k < 3; ++k) {
        Script("touch_map_to_input", p1);
        trigger.push_back(Script("inputdog_check_tactile_input", p1, {32776}).real());
    }
    EXPECT_EQ(trigger, (std::vector<double>{1, 0, 0}));
    EXPECT_EQ(Global("touchID")[3].real(), -1);
}

TEST_F(InputTest, TouchAndPadModesFollowTheDeviceInUse)
{
    CreateManagers();
    g_Pads.phonePad = true;
    // A held A changes nothing; the first step without it hands the pad over.
    g_Pads.buttons[32769] = 1;
    BeginStep();
    BeginStep();
    EXPECT_EQ(Mode(), 104);
    EXPECT_EQ(Real(p1, "controlChangePress"), 1);
    g_Pads.buttons[32769] = 0;
    BeginStep();
    EXPECT_EQ(Mode(), 101);
    EXPECT_EQ(Real(p1, "gamepadSlot"), 0);
    EXPECT_EQ(Real(p1, "controlChangePress"), 0);
    // The pad lost while a finger is down: touch at once.
    Touch_Began(1, 100, 100);
    Touches();
    g_Pads.phonePad = false;
    BeginStep();
    EXPECT_EQ(Mode(), 104);
    EXPECT_EQ(Real(p1, "gamepadSlot"), -1);
    // The stick past the dead zone by more than the epsilon counts as use.
    g_Pads.phonePad = true;
    for (const double s : {0.15, 0.16}) {
        g_Pads.axes[32786] = s;
        Set(p1, "controlChangePress", 0);
        Script("gamepad_check_mobile_status", p1, {1});
        EXPECT_EQ(Real(p1, "controlChangePress"), s > 0.15 ? 1 : 0) << s;
    }
    // Models of pad descriptions, on the phone and off it.
    struct Model {
        const char* text;
        double phone, desktop;
    } models[] = {{"Xbox Wireless Controller", 2, 2}, {"XInput Xbox 360", 1, 1}, {"(Xbox Controller", 7, 0},
                  {"xbox#one", 2, 2},                 {"", 7, 0},                {"DUALSHOCK 4 Wireless", 4, 4},
                  {"Sony Controller", 5, 5},          {"Nimbus", 6, 0},          {"Xbox 360 Controller", 3, 3}};
    for (const Model& m : models) {
        SetGlobal("os_fake", 3);
        EXPECT_EQ(Script("scr_gamepad_get_model", p1, {m.text}).real(), m.phone) << m.text;
        SetGlobal("os_fake", 0);
        EXPECT_EQ(Script("scr_gamepad_get_model", p1, {m.text}).real(), m.desktop) << m.text;
    }
    Value words = Script("scr_separate_words", p1, {" "});
    EXPECT_EQ(words[0].v.Kind(), KIND_STRING);
    EXPECT_EQ(Script("scr_separate_words", p1, {12}).v.Kind(), KIND_ARRAY);
}

TEST_F(InputTest, LayoutsFollowTheMode)
{
    CreateManagers();
    struct Case {
        double os, mode, third;
        int32_t id;
        double code;
    } cases[] = {{3, 101, 0, 5, 32781}, {3, 102, 0, 5, 32781}, {0, 102, 0, 7, 0},     {0, 102, 0, 5, 8},
                 {0, 102, 0, 4, 32782}, {0, 102, 1, 7, 32771}, {0, 101, 0, 5, 32777}, {0, 104, 0, 8, 32769}};
    for (const Case& c : cases) {
        SetGlobal("os_fake", c.os);
        Set(p1, "controlMode", c.mode);
        Set(p1, "thirdPartyControls", c.third);
        Script("inputdog_set_controlmode_controls", p1);
        EXPECT_EQ(At(p1, "customGamepadInputs_a", c.id), c.code) << c.os << " " << c.mode << " " << c.id;
    }
    // A single Joy-Con binds input 16 to the shoulder; another Switch kind clears it again.
    Set(p1, "controlMode", 103);
    Set(p1, "switchGamepadMode", 3);
    Script("inputdog_set_controlmode_controls", p1);
    EXPECT_EQ(At(p1, "customGamepadInputs_a", 16), 32773);
    Set(p1, "switchGamepadMode", 2);
    Script("inputdog_set_controlmode_controls", p1);
    EXPECT_EQ(At(p1, "customGamepadInputs_a", 16), -999999);
}

TEST_F(InputTest, RumbleRequestsAndThePhonesHaptics)
{
    CreateManagers();
    struct Request {
        double os, time, stored;
    } requests[] = {{3, 20, 7}, {3, 2, 1}, {3, 0, 0}, {21, 20, 13}, {0, 20.9, 20}};
    for (const Request& r : requests) {
        SetGlobal("os_real", r.os);
        Script("inputdog_set_rumble", p1, {0.8, r.time, 1});
        EXPECT_EQ(Real(p1, "rumbleTime"), r.stored) << r.os << " " << r.time;
    }
    SetGlobal("os_real", 3);
    Set(p1, "rumble", 1);
    Script("inputdog_set_rumble", p1, {0.2, 5, 1});
    EXPECT_NEAR(Real(p1, "rumble"), 0.6, 1e-12);
    Script("inputdog_set_rumble", p1, {0.8, 5, 1});
    EXPECT_NEAR(Real(p1, "rumble"), 0.8, 1e-12);
    // The poll drives the phone's haptics for player one, pad or not.
    CGameInstance* ch = Bare(obj_char);
    Set(ch, "visible", 1);
    for (const char* name : {"charState", "noControl", "hudWeaponCounter"})
        Set(ch, name, 0);
    SetGlobal("char0", ch->id);
    struct Level {
        double level;
        std::vector<std::string> calls;
    } levels[] = {{0.03, {"feedback 10", "feedback 10"}},
                  {0.07, {"feedback 10", "feedback 10", "feedback 10", "feedback 10"}},
                  {0.5, {"impact 0.5", "impact 0.5", "impact 0.5", "impact 0.5"}}};
    for (const Level& l : levels) {
        g_Pads.calls.clear();
        Set(p1, "rumble", l.level);
        Set(p1, "rumbleTime", 4);
        for (int32_t k = 0; k < 6; ++k)
            BeginStep();
        EXPECT_EQ(g_Pads.calls, l.calls) << l.level;
        EXPECT_EQ(Real(p1, "rumbleTime"), 0);
    }
    // Stopping everything halves the strength and ends the time.
    Set(p1, "rumbleTime", 9);
    Script("gamepad_rumble_off", p1);
    EXPECT_EQ(Real(p1, "rumbleTime"), 0);
    EXPECT_NEAR(Real(p1, "rumble"), 0.25, 1e-12);
    // One-shot cues: kind 1 a medium impact, none with the preference off.
    g_Pads.calls.clear();
    Script("iOS_set_vibration", p1, {1});
    Script("iOS_set_vibration", p1, {2});
    SetGlobal("useControllerVibration", 0);
    Script("iOS_set_vibration", p1, {1});
    EXPECT_EQ(g_Pads.calls, (std::vector<std::string>{"impact 0.5", "feedback 22"}));
}

TEST_F(InputTest, HotPlugDealsPadsToPlayers)
{
    SetGlobal("os_real", 0);
    SetGlobal("os_fake", 0);
    SetModes(101, 101);
    Set(screen, "preferredControllerType", 101);
    CreateManagers();
    auto plug = [&](const char* type, int32_t pad) {
        for (CGameInstance* m : {p1, p2})
            Script(std::string(type) == "found" ? "gamepad_discovered" : "gamepad_lost", m, {pad});
    };
    g_Pads.desktop = {true, false, false, false};
    plug("found", 0);
    g_Pads.desktop = {true, false, true, false};
    plug("found", 2);
    EXPECT_EQ(Real(p1, "gamepadSlot"), 0);
    EXPECT_EQ(Real(p2, "gamepadSlot"), 2);
    EXPECT_EQ(Global("twoPlayerAllowed").real(), 1);
    // The lowest free connected slot.
    g_Pads.desktop = {true, true, true, true};
    Set(p2, "gamepadSlot", -1);
    EXPECT_EQ(Script("inputdog_find_empty_gamepad_slot", p2).real(), 1);
    g_Pads.desktop = {true, false, true, false};
    EXPECT_EQ(Script("inputdog_find_empty_gamepad_slot", p2).real(), 2);
    // Player two losing its pad on the keyboard stays; on a pad it drops out.
    Set(p2, "gamepadSlot", 2);
    Set(p2, "controlMode", 100);
    g_DropOuts = 0;
    plug("lost", 2);
    EXPECT_EQ(Real(p2, "gamepadSlot"), -1);
    EXPECT_EQ(g_DropOuts, 0);
    Set(p2, "gamepadSlot", 2);
    Set(p2, "controlMode", 101);
    plug("lost", 2);
    EXPECT_EQ(g_DropOuts, 1);
    // Player one losing its pad on a computer goes to the keyboard.
    plug("lost", 0);
    EXPECT_EQ(Mode(), 100);
    EXPECT_EQ(Real(p1, "usingGamepad"), 0);
}

// The phone extension's calls answered by its Linux class, as the game's extension calls reach it.
const ExtensionClassInfo* g_Class = nullptr;
std::unique_ptr<ExtensionObject> g_Extension;

void Forward(const char* selector, DynValue* result, int32_t argc, DynValue* args)
{
    const ExtensionMethodInfo* method = ExtensionClass_RespondsTo(g_Class, selector);
    ASSERT_NE(method, nullptr) << selector;
    ExtensionSlot slots[2], answer;
    for (int32_t i = 0; i < argc && i < 2; ++i)
        slots[i].number = QVGR(args, i);
    method->invoke(g_Extension.get(), slots, &answer);
    if (std::string(method->returnType) == "@")
        Value_SetString(*result, answer.text.c_str());
    else
        Put(result, answer.number);
}

#define FORWARD(fn, selector)                                                                     \
    void fn(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)    \
    {                                                                                          \
        Forward(selector, result, argc, args);                                                 \
    }
FORWARD(F_ExtCount, "iOS_gamepad_get_device_count")
FORWARD(F_ExtConnected, "iOS_gamepad_is_connected:")
FORWARD(F_ExtDescription, "iOS_gamepad_get_description:")
FORWARD(F_ExtButton, "iOS_gamepad_button_check:code:")
FORWARD(F_ExtAxis, "iOS_gamepad_axis_value:axis:")
FORWARD(F_ExtPause, "iOS_gamepad_read_pause_flg:clear:")

// A virtual SDL game controller.
class VirtualPad {
public:
    explicit VirtualPad(const char* name)
    {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = name;
        const int device = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(device, 0) << SDL_GetError();
        m_joystick = SDL_JoystickOpen(device);
    }
    ~VirtualPad() { Unplug(); }
    void Button(SDL_GameControllerButton button, bool down) { SDL_JoystickSetVirtualButton(m_joystick, button, down); }
    void Unplug()
    {
        if (!m_joystick)
            return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(m_joystick);
        SDL_JoystickClose(m_joystick);
        m_joystick = nullptr;
        for (int d = 0; d < SDL_NumJoysticks(); ++d)
            if (SDL_JoystickGetDeviceInstanceID(d) == id)
                SDL_JoystickDetachVirtual(d);
    }

private:
    SDL_Joystick* m_joystick = nullptr;
};

// The whole path on the Linux host: SDL's mouse as finger 0 on the touch controls, a virtual
// controller and the keyboard as the phone's pad, into the character's buttons.
class HeadlessInputTest : public InputTest {
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        Gamepad_InitAll();
        g_Class = ExtensionClass_Find("iOSext");
        ASSERT_NE(g_Class, nullptr);
        g_Extension.reset(g_Class->create());
        Code_Function_Replace("iOS_gamepad_get_device_count", F_ExtCount);
        Code_Function_Replace("iOS_gamepad_is_connected", F_ExtConnected);
        Code_Function_Replace("iOS_gamepad_get_description", F_ExtDescription);
        Code_Function_Replace("iOS_gamepad_button_check", F_ExtButton);
        Code_Function_Replace("iOS_gamepad_axis_value", F_ExtAxis);
        Code_Function_Replace("iOS_gamepad_read_pause_flg", F_ExtPause);
        // Window, application surface and GUI space all 480 x 270.
        Display_SetSize(480, 270);
        std::memset(g_Gui.inverseView, 0, sizeof g_Gui.inverseView);
        for (int32_t i = 0; i < 4; ++i)
            g_Gui.inverseView[i * 5] = 1;
    }
    void TearDown() override
    {
        g_Extension.reset();
        Gamepad_ShutdownAll();
        Host_CloseControllers();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        Display_SetSize(0, 0);
        RoomDraw_Reset();
        InputTest::TearDown();
    }
    static void Host(HostInputEvent::Kind kind, int32_t x = 0, int32_t y = 0, int32_t key = 0)
    {
        HostInputEvent e{kind};
        e.x = x;
        e.y = y;
        e.button = 1;
        e.key = key;
        Input_HandleEvent(e, nullptr);
    }
    // A frame as the engine runs it: the input update, the begin step, then the character's step.
    void Run(CGameInstance* ch)
    {
        Touch_CollectFrameEvents();
        IO_Update();
        Gamepad_Update();
        BeginStep();
        Script("inputdog_activate_char_controls", ch);
    }
    // Four frames held, two after: the character's buttonA in each.
    std::vector<double> Hold(CGameInstance* ch, const std::function<void(bool)>& press)
    {
        std::vector<double> states;
        for (int32_t k = 0; k < 6; ++k) {
            if (k == 0 || k == 4)
                press(k == 0);
            Run(ch);
            states.push_back(Real(ch, "buttonA"));
        }
        return states;
    }
};

TEST_F(HeadlessInputTest, MouseControllerAndKeyboardDriveTheCharacter)
{
    CreateManagers();
    CGameInstance* ch = Bare(obj_char);
    for (const char* name : {"p", "charState", "noControl"})
        Set(ch, name, 0);
    Set(ch, "deadzone", 0.15);
    SetGlobal("char0", ch->id);
    Value visible;
    for (int32_t c = 0; c < 10; ++c)
        visible.Set(c, c == 0 ? 1 : 0);
    SetGlobal("touch_Visible", visible);
    const std::vector<double> expected = {1, 2, 2, 2, -1, 0};

    // The mouse held on the dash control for four frames.
    EXPECT_EQ(Hold(ch, [](bool down) { Host(down ? HostInputEvent::MouseDown : HostInputEvent::MouseUp, 438, 233); }),
              expected);
    EXPECT_EQ(Mode(), 104);

    // One press and release of the controller's A hands it the game, then A plays.
    VirtualPad pad("Test Pad");
    Run(ch);
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    Run(ch);
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    Run(ch);
    EXPECT_EQ(Mode(), 105);
    EXPECT_EQ(Real(p1, "gamepadSlot"), 0);
    EXPECT_EQ(Get(p1, "lastControllerName").v.Kind(), KIND_STRING);
    Run(ch);
    EXPECT_EQ(Hold(ch, [&](bool down) { pad.Button(SDL_CONTROLLER_BUTTON_A, down); }), expected);

    // Without a controller the keyboard is the pad: the dash key plays the same.
    pad.Unplug();
    Run(ch);
    Run(ch);
    EXPECT_EQ(Mode(), 105);
    EXPECT_STREQ(Get(p1, "lastControllerName").v.str->text, "Keyboard");
    EXPECT_EQ(Hold(ch, [](bool down) { Host(down ? HostInputEvent::KeyDown : HostInputEvent::KeyUp, 0, 0, SDLK_SPACE); }),
              expected);
    // A tap goes back to the touch controls.
    Host(HostInputEvent::MouseDown, 10, 10);
    Run(ch);
    Host(HostInputEvent::MouseUp, 10, 10);
    Run(ch);
    EXPECT_EQ(Mode(), 104);
}

} // namespace

namespace {

TEST_F(InputTest, SmallOperationsOfTheLayer)
{
    CreateManagers();
    const double tweens[][3] = {{10, 350, 20}, {350, 10, -20}, {180, 0, -180}, {0, 180, -180}, {725, 0, 5}};
    for (const auto& t : tweens)
        EXPECT_EQ(Script("inputdog_tween", p1, {t[0], t[1]}).real(), t[2]) << t[0] << " " << t[1];
    // A slot of the control set: unbound is never held; player two never reads it.
    CGameInstance* ch = Bare(obj_char);
    Set(ch, "p", 0);
    Value set = Global("kbmControlSet");
    set.Set(3, -999999);
    SetGlobal("kbmControlSet", set);
    IO_SetKeyHeldByHost('W', true);
    IO_Update();
    EXPECT_EQ(Script("CheckInput", ch, {11}).real(), 1);
    EXPECT_EQ(Script("CheckInput", ch, {3}).real(), 0);
    Set(ch, "p", 1);
    EXPECT_EQ(Script("CheckInput", ch, {11}).real(), 0);
    // A player character binds its player's manager to the controller's mode.
    Set(ch, "p", 0);
    SetModes(100, 104);
    Set(ch, "buttonA", 2);
    Script("controlset", ch);
    EXPECT_EQ(Real(p1, "controlMode"), 100);
    EXPECT_EQ(Real(p1, "usingGamepad"), 0);
    EXPECT_EQ(Real(ch, "deadzone"), 0.3);
    EXPECT_EQ(Real(ch, "buttonA"), 0);
    EXPECT_EQ(Real(ch, "controlsAreIdle"), 1);
}

TEST_F(InputTest, SwitchingModesMovesPadsOnAComputer)
{
    SetGlobal("os_real", 0);
    SetGlobal("os_fake", 0);
    CreateManagers();
    Set(p1, "gamepadSlot", 0);
    Script("inputdog_switch_controlmode", p2, {2, 101, 0, 1});
    EXPECT_EQ(Real(p2, "gamepadSlot"), 0);
    EXPECT_EQ(Real(p1, "gamepadSlot"), -1);
    EXPECT_EQ(Real(screen, "coopPlayerOneControlMode"), 100);
    EXPECT_EQ(Real(p1, "controlMode"), 100);
    EXPECT_EQ(Mode(), 100);
    EXPECT_EQ(Get(screen, "controlMode")[1].real(), 101);
    EXPECT_EQ(At(p2, "customGamepadInputs_a", 5), 32777);
    // Fewer than three arguments is the runtime's argument error.
    EXPECT_NE(ErrorOf([&] { Script("inputdog_switch_controlmode", p2, {2, 101}); }).find("argument index out of range"),
              std::string::npos);
    ResetErrorState();
    // Co-op needs two pads, or one with player one on the keyboard; never during a boss rush.
    g_Pads.desktop = {true, false};
    Script("gamepad_check_coop", p2);
    EXPECT_EQ(Global("twoPlayerAllowed").real(), 0);
    Script("gamepad_check_coop", p1);
    EXPECT_EQ(Global("twoPlayerAllowed").real(), 1);
    Bare(obj_BossRush);
    g_DropOuts = 0;
    Script("SetCoopAvailability", p1, {1});
    EXPECT_EQ(Global("twoPlayerAllowed").real(), 0);
    EXPECT_EQ(g_DropOuts, 1);
}

TEST_F(InputTest, SwitchRumbleDrivesEachMotor)
{
    SetGlobal("os_real", 21);
    const double low = std::pow(0.4, 1.5);
    struct Case {
        double level, kind;
        std::vector<std::vector<double>> motors;   // motor, amplitude, high band
    } cases[] = {{1, 2, {{0, 1, 0}, {1, 1, 0}}},
                 {0.2, 2, {{0, low, low * 0.25}, {1, low, low * 0.25}}},
                 {0.2, 1, {{0, low * 0.5, low * 0.125}, {1, low * 0.5, low * 0.125}}},
                 {0.2, 4, {{1, low, low * 0.25}}},
                 {0.2, 0, {}}};
    std::vector<std::vector<double>> seen;
    Code_Function_Replace("switch_controller_vibrate_hd",
                          [](DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args) {
                              EXPECT_EQ(QVGR(args, 0), 3);
                              EXPECT_EQ(QVGR(args, 3), 80);
                              EXPECT_EQ(QVGR(args, 5), 120);
                              g_Pads.calls.push_back(std::to_string(QVGR(args, 1)) + " " + std::to_string(QVGR(args, 2)) +
                                                     " " + std::to_string(QVGR(args, 4)));
                              Put(result, 0);
                          });
    CGameInstance* self = Bare(obj_SCREEN);
    for (const Case& c : cases) {
        g_Pads.calls.clear();
        Script("gamepad_set_vibration_ex", self, {3, c.level, c.level, c.kind});
        std::vector<std::string> expected;
        for (const auto& m : c.motors)
            expected.push_back(std::to_string(m[0]) + " " + std::to_string(m[1]) + " " + std::to_string(m[2]));
        EXPECT_EQ(g_Pads.calls, expected) << c.level << " " << c.kind;
    }
}

} // namespace
