// The registrar of the miscellaneous group, the game speed, the overlay's frame-rate display,
// the resource counts of debug_event and the compiled code's call stack as an array.
#include "engine/Buffer/Buffer_Binary.h"
#include "engine/Buffer/Buffer_Table.h"
#include "engine/Code/Code_CallStack.h"
#include "engine/Debug/Debug_Overlay.h"
#include "engine/Function/Function_Data_Structures/Ds_Builtins.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/Run/Run_GameState.h"
#include "engine/Run/Run_Room.h"
#include "engine/Runner/Runner_Form.h"
#include "tests/Function/Builtin_Harness.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

std::vector<std::string> RegisteredNames()
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < Code_Function_Count(); ++i)
        names.emplace_back(Code_Function_Entry(i)->name);
    return names;
}

} // namespace

using MiscRegistrarTest = BuiltinTest;

TEST_F(MiscRegistrarTest, RegistersInItsOrderAndLeavesOutExternalsWhenSwitchedOff)
{
    const bool savedLayerGame = g_DataFile.layerGame;
    g_DataFile.layerGame = true;
    Code_Function_Clear();
    Builtins_RegisterMisc();
    EXPECT_EQ(Code_Function_Count(), 102);
    std::vector<std::string> names;
    int32_t dates = 0;
    for (const std::string& name : RegisteredNames()) {
        if (name.rfind("date_", 0) == 0)
            ++dates;
        else
            names.push_back(name);
    }
    EXPECT_EQ(dates, 49);
    std::vector<std::string> expected = {"event_inherited", "event_perform", "event_user", "event_perform_object",
                                         "external_define", "external_call", "external_free"};
    for (int n = 0; n <= 8; ++n) {
        expected.push_back("external_define" + std::to_string(n));
        expected.push_back("external_call" + std::to_string(n));
    }
    for (const char* name :
         {"window_handle", "window_device", "show_debug_message", "show_debug_overlay", "debug_event",
          "debug_get_callstack", "set_program_priority", "set_application_title", "gif_add_surface", "gif_save",
          "gif_save_buffer", "gif_open", "alarm_set", "alarm_get",
          "variable_global_exists", "variable_global_get", "variable_global_set", "variable_instance_exists",
          "variable_instance_get", "variable_instance_set", "variable_instance_get_names",
          "variable_instance_names_count", "clipboard_has_text", "clipboard_set_text", "clipboard_get_text",
          "game_set_speed", "game_get_speed", "extension_get_string"})
        expected.push_back(name);
    EXPECT_EQ(names, expected);
    // The dates sit between the clipboard and the game speed.
    int32_t index = -1;
    ASSERT_TRUE(Code_Function_Find("game_set_speed", &index));
    EXPECT_EQ(std::string(Code_Function_Entry(index - 1)->name), "date_get_timezone");
    ASSERT_TRUE(Code_Function_Find("game_get_speed", &index));
    EXPECT_EQ(Code_Function_Entry(index)->argCount, 2);

    const bool saved = g_DataFile.externalCallsOff;
    g_DataFile.externalCallsOff = true;
    Code_Function_Clear();
    Builtins_RegisterMisc();
    EXPECT_EQ(Code_Function_Count(), 102 - 21);
    EXPECT_FALSE(Code_Function_Find("external_call0", &index));
    g_DataFile.externalCallsOff = saved;
    // Games without room layers have no animated-image recording.
    g_DataFile.layerGame = false;
    Code_Function_Clear();
    Builtins_RegisterMisc();
    EXPECT_EQ(Code_Function_Count(), 98);
    EXPECT_FALSE(Code_Function_Find("gif_open", &index));
    g_DataFile.layerGame = savedLayerGame;
}

class GameSpeedTest : public BuiltinTest {
protected:
    void SetUp() override
    {
        BuiltinTest::SetUp();
        m_saved = Run_GameFrameTimer;
        Run_GameFrameTimer.Reset(0.0);
    }
    void TearDown() override
    {
        Run_GameFrameTimer = m_saved;
        BuiltinTest::TearDown();
    }
    CFrameTimer m_saved;
};

TEST_F(GameSpeedTest, SetsTheFrameTimersTargetInEitherUnit)
{
    Call("game_set_speed", {60.0, 0.0});
    EXPECT_EQ(Run_GameFrameTimer.rate, 60.0);
    EXPECT_EQ(Real("game_get_speed", {0.0}), 60.0);
    EXPECT_EQ(Real("game_get_speed", {1.0}), 1000000.0 / 60.0);
    EXPECT_EQ(Real("game_get_speed", {7.0}), 1000000.0 / 60.0);  // any other type reads microseconds

    Call("game_set_speed", {16666.0, 1.0});
    EXPECT_EQ(Run_GameFrameTimer.rate, 1000000.0 / 16666.0);
    EXPECT_NEAR(Real("game_get_speed", {0.0}), 60.0024, 1e-4);
    EXPECT_EQ(Real("game_get_speed", {1.0}), 1000000.0 / (1000000.0 / 16666.0));

    // Type 2 changes nothing; 0 stops pacing whatever the type.
    Call("game_set_speed", {30.0, 2.0});
    EXPECT_EQ(Run_GameFrameTimer.rate, 1000000.0 / 16666.0);
    Call("game_set_speed", {0.0, 2.0});
    EXPECT_EQ(Run_GameFrameTimer.rate, 0.0);
    EXPECT_EQ(Real("game_get_speed", {0.0}), 0.0);
    EXPECT_EQ(Real("game_get_speed", {1.0}), 0.0);
    EXPECT_TRUE(Console().empty());
}

TEST_F(GameSpeedTest, RefusesBackwardsTimeAndLeavesTheSpeed)
{
    Call("game_set_speed", {60.0, 0.0});
    for (double speed : {-1.0, -0.0001, std::nan("")}) {
        Console().clear();
        EXPECT_EQ(Call("game_set_speed", {speed, 0.0}).kind(), uint32_t(KIND_UNDEFINED));
        EXPECT_TRUE(Logged("game_set_speed() - game time can't run backwards")) << speed;
        EXPECT_EQ(Error_GetLast(), std::string("game_set_speed() - game time can't run backwards"));
        EXPECT_EQ(Run_GameFrameTimer.rate, 60.0);
    }
    EXPECT_FALSE(Error_AbortUnderWay());
}

using DebugBuiltinTest = BuiltinTest;

TEST_F(DebugBuiltinTest, OverlaySwitchesOnlyTheFrameRateDisplay)
{
    const uint32_t saved = g_DebugDisplayFlags;
    g_DebugDisplayFlags = 16 | 1;
    Call("show_debug_overlay", {1.0});
    EXPECT_EQ(g_DebugDisplayFlags, 16u | 1u | 2u);
    Call("show_debug_overlay", {1.0});
    EXPECT_EQ(g_DebugDisplayFlags, 16u | 1u | 2u);
    Call("show_debug_overlay", {0.0});
    EXPECT_EQ(g_DebugDisplayFlags, 16u | 1u);
    Call("show_debug_overlay", {0.4});  // booleans are above 0.5
    EXPECT_EQ(g_DebugDisplayFlags, 16u | 1u);
    g_DebugDisplayFlags = saved;
}

TEST_F(DebugBuiltinTest, ResourceCountsAskTheOwningModules)
{
    Ds_Free();  // from a clean table, whatever earlier tests left
    Ds_Init();
    Buffer_Init();
    Ds_RegisterBuiltins();
    Call("ds_list_create");
    Call("ds_list_create");
    Call("ds_map_create");
    Call("ds_grid_create", {2.0, 2.0});
    Call("ds_stack_create");
    const Value doomed = Call("ds_stack_create");
    Call("ds_stack_destroy", {doomed});
    Buffer_Create(16, buffer_grow, 1);
    CGameRoom room;
    room.activeCount = 5;
    CGameRoom* savedRoom = Run_CurrentRoom;
    Run_CurrentRoom = &room;

    Console().clear();
    Call("debug_event", {"ResourceCounts"});
    const std::vector<std::string> expected = {
        "Resource Counts\n", "DS Lists: 2\n",    "DS Maps: 1\n",     "DS Queues: 0\n",        "DS Grids: 1\n",
        "DS Priority: 0\n",  "DS Stacks: 1\n",   "MP Grids: 0\n",    "Instances: 5\n",        "Sprites: 0\n",
        "Surfaces: 0\n",     "Paths: 0\n",       "Buffers: 1\n",     "Fonts: 0\n",            "Rooms: 0\n",
        "Timelines: 0\n",    "Audio Emitters: 0\n", "Particle Systems: 0\n", "Particle Types: 0\n",
        "Particle Emitters: 0\n"};
    EXPECT_EQ(Console(), expected);

    // Only fourteen characters are compared; without a room there are no instances.
    Run_CurrentRoom = nullptr;
    Console().clear();
    Call("debug_event", {"ResourceCountsPlease"});
    ASSERT_EQ(Console().size(), expected.size());
    EXPECT_EQ(Console()[8], "Instances: 0\n");
    Console().clear();
    Call("debug_event", {"ResourceCount"});
    EXPECT_TRUE(Console().empty());

    Run_CurrentRoom = savedRoom;
    Buffer_Free();
    Ds_Free();
}

TEST_F(DebugBuiltinTest, CallStackIsOneTextPerFrameAndAClosingZero)
{
    ScriptFrame* head = nullptr;
    ScriptFrame** savedHead = Code_ScriptFrameHead;
    Code_SetScriptFrameHead(&head);

    Value empty = Call("debug_get_callstack");
    ASSERT_EQ(empty.kind(), uint32_t(KIND_ARRAY));
    ASSERT_EQ(empty.length(), 1);
    EXPECT_EQ(empty.v.arr->rows[0].elements[0].Kind(), uint32_t(KIND_REAL));
    EXPECT_EQ(empty.at(0), 0.0);

    {
        ScriptFrameScope older(head, "B");
        older.SetLine(-1);
        ScriptFrameScope newer(head, "A");
        newer.SetLine(9);
        Value stack = Call("debug_get_callstack");
        ASSERT_EQ(stack.length(), 3);
        EXPECT_EQ(Value(stack.v.arr->rows[0].elements[0]).text(), "A:10");
        EXPECT_EQ(Value(stack.v.arr->rows[0].elements[1]).text(), "B");
        EXPECT_EQ(stack.v.arr->rows[0].elements[2].Kind(), uint32_t(KIND_REAL));
        EXPECT_EQ(stack.at(2), 0.0);

        ScriptFrameScope entry(head, "C");  // a fresh frame's line is 0, shown as 1
        ScriptFrameScope last(head, "D");
        last.SetLine(INT32_MAX);
        Value deeper = Call("debug_get_callstack");
        ASSERT_EQ(deeper.length(), 5);
        EXPECT_EQ(Value(deeper.v.arr->rows[0].elements[0]).text(), "D:2147483648");
        EXPECT_EQ(Value(deeper.v.arr->rows[0].elements[1]).text(), "C:1");
    }
    Code_SetScriptFrameHead(savedHead);
}
