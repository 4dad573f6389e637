// The interaction group: keyboard and mouse checks with their pseudo-keys and buttons, key
// simulation and maps, clearing, the notices and fixed answers of the splash, message and chooser
// built-ins, the high-score forwarding, the gesture settings and the registrar's table.
#include "engine/Function/Function_Input.h"
#include "engine/Function/Function_Interaction.h"
#include "engine/Graphics/Graphics_Window.h"
#include "engine/IO/IO_Dialog.h"
#include "engine/IO/IO_Input.h"
#include "engine/IO/IO_Touch.h"
#include "engine/Run/Run_GameState.h"
#include "engine/Run/Run_Gesture.h"
#include "engine/Run/Run_Score.h"
#include "engine/Support/Support_Helpers.h"
#include "tests/support/Test_Builtins.h"

namespace {

class InteractionTest : public BuiltinCallTest {
protected:
    void SetUp() override
    {
        BuiltinCallTest::SetUp();
        IO_Init();
        IO_SetDoubleTap(false);
        LayerGameFlag = true;
        Builtins_RegisterInteraction();
    }
    void TearDown() override
    {
        Async_Free();
        InputQuery_Reset();
        Interaction_Free();
        g_GestureSettings = GestureSettings{};
        LayerGameFlag = false;
        IO_Free();
        IO_Init();
        IO_SetDoubleTap(true);
        BuiltinCallTest::TearDown();
    }
};

} // namespace

TEST_F(InteractionTest, TheRegistrarsTableDependsOnLayers)
{
    // 98 names and the 22 gesture settings with layers; 108 without.
    EXPECT_EQ(Code_Function_Count(), 98 + 22);
    EXPECT_STREQ(Code_Function_Entry(0)->name, "splash_set_caption");
    EXPECT_STREQ(Code_Function_Entry(81)->name, "keyboard_virtual_show");
    EXPECT_STREQ(Code_Function_Entry(97)->name, "F_GPIO_Set_Function");
    EXPECT_STREQ(Code_Function_Entry(98)->name, "gesture_drag_time");
    EXPECT_STREQ(Code_Function_Entry(119)->name, "gesture_get_tap_count");
    int32_t index = -1;
    EXPECT_FALSE(Code_Function_Find("joystick_exists", &index));
    ASSERT_TRUE(Code_Function_Find("device_mouse_dbclick_enable", &index));
    EXPECT_EQ(Code_Function_Entry(index)->argCount, 0);
    EXPECT_STREQ(Window_GetCaption(), "Made with Orrery: Atelier");

    Code_Function_Clear();
    LayerGameFlag = false;
    Builtins_RegisterInteraction();
    EXPECT_EQ(Code_Function_Count(), 108);
    EXPECT_STREQ(Code_Function_Entry(81)->name, "joystick_exists");
    EXPECT_FALSE(Code_Function_Find("keyboard_virtual_show", &index));
    EXPECT_FALSE(Code_Function_Find("gesture_drag_time", &index));
    EXPECT_EQ(Call("joystick_exists", {0}).kind(), uint32_t(KIND_UNDEFINED));
}

TEST_F(InteractionTest, KeyChecksWithThePseudoKeys)
{
    const struct {
        const char* name;
        int32_t key;
        double none, held65;
    } cases[] = {
        {"keyboard_check", 0, 1, 0},          {"keyboard_check", 1, 0, 1},   {"keyboard_check", 65, 0, 1},
        {"keyboard_check", 256, 0, 0},        {"keyboard_check", 300, 0, 0}, {"keyboard_check", -5, 0, 0},
        {"keyboard_check_pressed", 0, 1, 0},  {"keyboard_check_pressed", 1, 0, 1},
        {"keyboard_check_released", 0, 1, 1}, {"keyboard_check_released", 1, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Real(c.name, {c.key}), c.none) << c.name << " " << c.key;
    IO_SetKeyState(65, true, true, false);
    for (const auto& c : cases)
        EXPECT_EQ(Real(c.name, {c.key}), c.held65) << c.name << " " << c.key << " held";
    EXPECT_TRUE(Keyboard_Check(1));
    EXPECT_FALSE(Keyboard_CheckDirect(65));
    EXPECT_EQ(Call("keyboard_check_direct", {65}).kind(), uint32_t(KIND_UNDEFINED));
}

TEST_F(InteractionTest, SimulatedKeysGoThroughTheMapOnTheNextStep)
{
    Call("keyboard_key_press", {65});
    EXPECT_EQ(Real("keyboard_check_pressed", {65}), 0.0);
    IO_Update();
    EXPECT_EQ(Real("keyboard_check_pressed", {65}), 1.0);
    Call("keyboard_key_release", {65});
    IO_Update();
    EXPECT_EQ(Real("keyboard_check_released", {65}), 1.0);

    Call("keyboard_set_map", {65, 66});
    EXPECT_EQ(Real("keyboard_get_map", {65}), 66.0);
    Call("keyboard_key_press", {65});
    IO_Update();
    EXPECT_EQ(Real("keyboard_check", {66}), 1.0);
    EXPECT_EQ(Real("keyboard_check", {65}), 0.0);
    EXPECT_EQ(Real("keyboard_get_map", {300}), 300.0);
    Call("keyboard_set_map", {300, 66});
    Call("keyboard_unset_map");
    EXPECT_EQ(Real("keyboard_get_map", {65}), 65.0);

    Call("keyboard_clear", {66});
    EXPECT_EQ(Real("keyboard_check", {66}), 0.0);
}

TEST_F(InteractionTest, MouseButtonsOfDeviceZero)
{
    const struct {
        int32_t button;
        double up, leftHeld;
    } cases[] = {{0, 1, 0}, {-1, 0, 1}, {1, 0, 1}, {2, 0, 0}, {4, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Real("mouse_check_button", {c.button}), c.up) << c.button;
    Touch_Began(1, 5, 5);   // device 0
    Touch_Began(2, 9, 9);   // device 1
    IO_Update();
    for (const auto& c : cases)
        EXPECT_EQ(Real("mouse_check_button", {c.button}), c.leftHeld) << c.button;
    EXPECT_EQ(Real("mouse_check_button_pressed", {-1}), 1.0);

    Call("mouse_clear", {0});   // mb_none clears nothing
    EXPECT_EQ(Real("mouse_check_button", {-1}), 1.0);
    Call("mouse_clear", {-1});
    EXPECT_EQ(Real("mouse_check_button", {-1}), 0.0);
    EXPECT_EQ(Real("mouse_check_button_pressed", {1}), 0.0);

    // A chooser clears device 0's buttons and leaves the second finger's.
    IO_Update();
    EXPECT_EQ(Text("get_open_filename", {"*.txt", "a"}), "");
    EXPECT_FALSE(IO_MouseButtonDown(1, 0));
    EXPECT_TRUE(IO_MouseButtonDown(1, 1));

    IO_SetWheel(0, true);
    EXPECT_EQ(Real("mouse_wheel_up"), 1.0);
    EXPECT_EQ(Real("mouse_wheel_down"), 0.0);
}

TEST_F(InteractionTest, TheDoubleClickOptionIsReadOnlyWhenGiven)
{
    Call("device_mouse_dbclick_enable", {1});
    Touch_Began(1, 5, 5);
    IO_Update();
    Touch_Ended(1);
    Touch_CollectFrameEvents();
    IO_Update();
    Touch_Began(1, 5, 5);
    IO_Update();
    EXPECT_TRUE(IO_MouseButtonDown(2, 0)) << "a quick second press is the right button";
    Call("device_mouse_dbclick_enable");   // no argument: the option stays on
    Touch_Ended(1);
    Touch_CollectFrameEvents();
    IO_Update();
    Touch_Began(1, 5, 5);
    IO_Update();
    EXPECT_TRUE(IO_MouseButtonDown(2, 0));
}

TEST_F(InteractionTest, NoticesAndFixedAnswers)
{
    EXPECT_EQ(Real("show_message_ext", {"a", "b", "c", "d"}), 1.0);
    EXPECT_EQ(Console(), std::vector<std::string>{"show_message_ext(str,but1,but2,but3) not impleneted\n"});
    Console().clear();
    EXPECT_EQ(Call("message_size", {1, 2}).kind(), uint32_t(KIND_UNDEFINED));
    EXPECT_EQ(Real("show_menu", {"a", 0}), 0.0);
    EXPECT_EQ(Real("load_info", {"f"}), 0.0);
    EXPECT_EQ(Text("get_directory_alt", {"c", "r"}), "");
    EXPECT_EQ(Console(), (std::vector<std::string>{"message_size(w,h)not impleneted\n",
                                                   "show_menu(str,default) not implemented.\n",
                                                   "load_info(str) not supported\n",
                                                   "get_directory_alt(capt,root) not implemented.\n"}));
    Call("show_text", {"credits.txt", 1, 0xFF00, 5});
    EXPECT_TRUE(g_Splash.fullscreen);
    EXPECT_FALSE(g_Splash.main);
    EXPECT_EQ(g_Splash.colour, 0xFF00);
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(InteractionTest, HighScoresForwardToTheTable)
{
    HighScore_Init();
    Run_GameState.score = 420;
    Call("highscore_add_current");
    Call("highscore_add", {"ada", 500});
    EXPECT_EQ(Text("highscore_name", {1}), "ada");
    EXPECT_EQ(Text("highscore_name", {2}), "DEFAULT");
    EXPECT_EQ(Real("highscore_value", {2}), 420.0);
    Call("highscore_set_strings", {"Best", "-", "esc"});
    EXPECT_STREQ(g_HighScores.caption, "Best");
    EXPECT_STREQ(g_HighScores.emptyName, "-");
    Call("highscore_clear");
    EXPECT_EQ(Real("highscore_value", {1}), 0.0);
    HighScore_Free();
    Run_GameState.score = 0;
}

TEST_F(InteractionTest, GestureSettingsRoundTrip)
{
    Call("gesture_double_tap_time", {0.3});
    EXPECT_EQ(Real("gesture_get_double_tap_time"), 0.3);
    Call("gesture_drag_time", {0.0000005});
    EXPECT_EQ(g_GestureSettings.dragTime, 0);
    Call("gesture_tap_count", {0});
    EXPECT_EQ(Real("gesture_get_tap_count"), 0.0);
    Call("gesture_pinch_angle_away", {30});
    EXPECT_EQ(Real("gesture_get_pinch_angle_away"), 30.0);
    EXPECT_EQ(g_GestureSettings.pinchOppositionAngle, 45.0f);
    EXPECT_EQ(Real("gesture_get_flick_speed"), 2.0);
    EXPECT_EQ(Real("gesture_get_rotate_time"), 0.16);
}
