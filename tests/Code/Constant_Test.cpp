// Named constants: lookup in any letter case, later definitions win, name checks, the built-in table.
#include "engine/Code/Code_Constant.h"
#include "tests/support/Test_Support.h"

namespace {

class Constants : public testing::Test {
protected:
    void SetUp() override { Code_Constant_AddBuiltIns(); }
    void TearDown() override { Code_Constant_Clear(); }
};

double Value(const char* name)
{
    const DynValue* v = Code_Constant_Find(name);
    EXPECT_NE(v, nullptr) << name;
    return v ? v->real : -12345;
}

} // namespace

TEST_F(Constants, BuiltInValues)
{
    const std::pair<const char*, double> expected[] = {
        {"C_WHITE", 16777215},  {"noone", -4},          {"local", -7},           {"pi", 3.1415927410125732},
        {"pr_trianglefan", 6},  {"c_orange", 4235519},  {"bm_inv_dest_colour", 10}, {"bm_src_alpha_sat", 11},
        {"mb_any", -1},         {"vk_f10", 121},        {"vk_f11", 128},         {"vk_f12", 129},
        {"vk_numpad9", 105},    {"vk_ralt", 165},       {"gp_axisrv", 32788},    {"ev_pre_create", 14},
        {"ev_joystick1_button8", 28}, {"ev_joystick2_down", 34}, {"ev_joystick2_button1", 36},
        {"ev_global_middle_release", 58}, {"ev_mouse_wheel_down", 61}, {"ev_user15", 25},
        {"ev_close_button", 30}, {"ev_step_end", 2},    {"ev_gesture_rotate_end", 12},
        {"ev_global_gesture_tap", 64}, {"ev_global_gesture_rotate_end", 76}, {"ev_system_event", 75},
        {"fa_archive", 32},     {"fa_bottom", 2},       {"cr_beam", -4},         {"cr_size_nesw", -6},
        {"cr_size_all", -22},   {"pt_shape_snow", 13},  {"ef_snow", 11},         {"display_portrait_flipped", 3},
        {"os_windows", 0},      {"os_ios", 3},          {"os_uwp", 18},          {"os_tvos", 20},
        {"phy_joint_reaction_torque", 6}, {"phy_joint_frequency", 18}, {"phy_debug_render_collision_pairs", 64},
        {"audio_3d", 2},        {"matrix_world", 2},    {"lb_disp_time_ms", 3},  {"ugc_query_RankedByTextSearch", 11},
        {"ugc_sortorder_ForModeration", 6}, {"ugc_list_Followed", 8}, {"ugc_match_ControllerBindings", 11},
        {"timezone_utc", 1},    {"buffer_vbuffer", 4},  {"buffer_text", 13},     {"buffer_seek_end", 2},
        {"buffer_surface_copy", 0}};
    for (const auto& [name, value] : expected)
        EXPECT_EQ(Value(name), value) << name;
    EXPECT_EQ(Code_Constant_Find("bm_inv_dest_color"), nullptr);  // only the "colour" spelling
    for (const char* name : {"vk_f13", "ev_user16", "nothing"})
        EXPECT_EQ(Code_Constant_Find(name), nullptr) << name;
}

TEST_F(Constants, LaterDefinitionsWinAndNamesAreChecked)
{
    const int32_t before = Code_Constant_Count();
    EXPECT_TRUE(Code_Constant_Define("c_white"));
    EXPECT_EQ(Value("c_white"), 0.0);
    EXPECT_TRUE(Code_Constant_Define(" \tmy_const\r\n"));
    EXPECT_EQ(Value("MY_CONST"), 0.0);
    EXPECT_TRUE(Code_Constant_Define("_x9"));
    EXPECT_EQ(Code_Constant_Count(), before + 3);

    testing::internal::CaptureStderr();
    for (const char* bad : {"2abc", "a-b", "", "   ", "a b"})
        EXPECT_FALSE(Code_Constant_Define(bad)) << bad;
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Orrery: Constant name 2abc  is not valid.\n"
              "Orrery: Constant name a-b  is not valid.\n"
              "Orrery: Constant name   is not valid.\n"
              "Orrery: Constant name   is not valid.\n"
              "Orrery: Constant name a b  is not valid.\n");
    EXPECT_EQ(Code_Constant_Count(), before + 3);

    const char* options[] = {"@@SleepMargin", "opt_a", "@@DrawColour", "opt_b", "9bad", "opt_c"};
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Code_Constant_Prepare(options, 6));
    testing::internal::GetCapturedStderr();
    EXPECT_NE(Code_Constant_Find("opt_b"), nullptr);
    EXPECT_EQ(Code_Constant_Find("opt_c"), nullptr);
    EXPECT_EQ(Code_Constant_Find("@@SleepMargin"), nullptr);
    EXPECT_TRUE(Code_Constant_Prepare(options, 4));
}

TEST_F(Constants, ValuesOfAnyKindAreCopiesThatSurviveGrowth)
{
    DynValue text = DynValue_Undefined();
    Value_MakeString(text, "hello");
    Code_Constant_Add("greeting", text);
    EXPECT_EQ(text.str->refCount, 2);
    text.Destroy();
    DynValue array = DynValue_Real(0);
    DynValue::SetIndexed(array, DynValue_Real(4), 0);
    array.arr->owner = nullptr;
    Code_Constant_Add("table", array);
    array.Destroy();  // the constant now holds the only reference
    const DynValue* stored = Code_Constant_Find("table");
    ASSERT_EQ(stored->Kind(), KIND_ARRAY);
    EXPECT_EQ(stored->arr->refCount, 1);
    EXPECT_STREQ(Code_Constant_Find("GREETING")->str->text, "hello");
}
