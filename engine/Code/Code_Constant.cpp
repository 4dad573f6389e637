// The constant table and the built-in constants of the script language.
#include "engine/Code/Code_Constant.h"

#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Platform/Platform_OsInfo.h"
#include "engine/Runner/Runner_Message.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <strings.h>

namespace {

// Two parallel arrays; equal names may repeat. They double when full: the built-ins alone add
// thousands of entries at every start.
struct ConstantTable {
    char** names;
    DynValue* values;
    int32_t count;
    int32_t capacity;
};

ConstantTable g_Constants;

inline bool IsLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

inline bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// Consecutive values from start, in the order given.
void AddFrom(double start, std::initializer_list<const char*> names)
{
    double value = start;
    for (const char* name : names)
        Code_Constant_AddReal(name, value++);
}

// name + "1" ... name + "n" from start.
void AddNumbered(const char* stem, int count, double start)
{
    char name[64];
    for (int k = 0; k < count; ++k) {
        snprintf(name, sizeof name, "%s%d", stem, k + 1);
        Code_Constant_AddReal(name, start + k);
    }
}

void AddAudio()
{
    AddFrom(0, {"audio_falloff_none", "audio_falloff_inverse_distance", "audio_falloff_inverse_distance_clamped",
                "audio_falloff_linear_distance", "audio_falloff_linear_distance_clamped",
                "audio_falloff_exponent_distance", "audio_falloff_exponent_distance_clamped"});
    Code_Constant_AddReal("audio_old_system", 0);
    Code_Constant_AddReal("audio_new_system", 1);
    AddFrom(0, {"audio_mono", "audio_stereo", "audio_3d"});
}

} // namespace

void Code_Constant_Add(const char* name, const DynValue& value)
{
    const int32_t n = g_Constants.count;
    if (n == g_Constants.capacity) {
        const DynValue* old = g_Constants.values;
        g_Constants.capacity = n ? n * 2 : 1024;
        MEM_GROW(g_Constants.names, size_t(g_Constants.capacity) * sizeof(char*));
        MEM_GROW(g_Constants.values, size_t(g_Constants.capacity) * sizeof(DynValue));
        DynValue_FixOwners(g_Constants.values, n, old);
    }
    g_Constants.names[n] = String_Duplicate(name);
    g_Constants.values[n].InitCopy(value);
    g_Constants.count = n + 1;
}

void Code_Constant_AddReal(const char* name, double value)
{
    Code_Constant_Add(name, DynValue_Real(value));
}

const DynValue* Code_Constant_Find(const char* name)
{
    for (int32_t n = g_Constants.count - 1; n >= 0; --n) {
        if (strcasecmp(g_Constants.names[n], name) == 0)
            return &g_Constants.values[n];
    }
    return nullptr;
}

bool Code_Constant_Define(const char* text)
{
    const unsigned char* begin = reinterpret_cast<const unsigned char*>(text ? text : "");
    const unsigned char* end = begin + strlen(reinterpret_cast<const char*>(begin));
    while (begin < end && *begin <= 32)
        ++begin;
    while (end > begin && end[-1] <= 32)
        --end;
    const size_t length = size_t(end - begin);

    bool valid = length > 0 && (IsLetter(*begin) || *begin == '_');
    for (const unsigned char* p = begin; valid && p < end; ++p)
        valid = IsLetter(*p) || IsDigit(*p) || *p == '_';

    char* name = static_cast<char*>(MEM_ALLOC_UNCLEARED(length + 1));
    memcpy(name, begin, length);
    name[length] = 0;
    if (valid) {
        Code_Constant_AddReal(name, 0.0);
    } else {
        char message[1100];
        snprintf(message, sizeof message, "Constant name %s  is not valid.", name);
        Runner_ShowMessage(message);
    }
    MEM_FREE(name);
    return valid;
}

bool Code_Constant_Prepare(const char* const* names, int32_t count)
{
    for (int32_t n = 0; n < count; ++n) {
        // Engine settings that travel in the same list; they are no constants.
        if (strcmp(names[n], "@@SleepMargin") == 0 || strcmp(names[n], "@@DrawColour") == 0)
            continue;
        if (!Code_Constant_Define(names[n]))
            return false;
    }
    return true;
}

int32_t Code_Constant_Count()
{
    return g_Constants.count;
}

bool Code_Constant_GetInfo(int32_t n, const char** name, const DynValue** value)
{
    if (n < 0 || n >= g_Constants.count)
        return false;
    *name = g_Constants.names[n];
    *value = &g_Constants.values[n];
    return true;
}

void Code_Constant_Clear()
{
    for (int32_t n = 0; n < g_Constants.count; ++n) {
        MEM_FREE(g_Constants.names[n]);
        g_Constants.values[n].Destroy();
        g_Constants.values[n] = DynValue_Undefined();
    }
    MEM_FREE(g_Constants.names);
    MEM_FREE(g_Constants.values);
    g_Constants = {};
}

void Code_Constant_AddPairs(std::initializer_list<CodeConstantPair> pairs)
{
    for (const CodeConstantPair& pair : pairs)
        Code_Constant_AddReal(pair.name, pair.value);
}

void Code_Constant_AddBuiltIns()
{
    // Keywords. pi is the single-precision value widened, not the double one.
    Code_Constant_AddReal("self", -1);
    Code_Constant_AddReal("other", -2);
    Code_Constant_AddReal("all", -3);
    Code_Constant_AddReal("noone", -4);
    Code_Constant_AddReal("global", -5);
    Code_Constant_AddReal("local", -7);
    Code_Constant_AddReal("true", 1);
    Code_Constant_AddReal("false", 0);
    Code_Constant_AddReal("pi", double(3.14159265358979323846f));

    AddFrom(1, {"pr_pointlist", "pr_linelist", "pr_linestrip", "pr_trianglelist", "pr_trianglestrip", "pr_trianglefan"});

    // Colours: blue * 65536 + green * 256 + red.
    Code_Constant_AddPairs({
        {"c_aqua", 16776960},   {"c_black", 0},          {"c_blue", 16711680},  {"c_dkgray", 4210752},
        {"c_fuchsia", 16711935}, {"c_gray", 8421504},     {"c_green", 32768},    {"c_lime", 65280},
        {"c_ltgray", 12632256}, {"c_maroon", 128},       {"c_navy", 8388608},   {"c_olive", 32896},
        {"c_purple", 8388736},  {"c_red", 255},          {"c_silver", 12632256}, {"c_teal", 8421376},
        {"c_white", 16777215},  {"c_yellow", 65535},     {"c_orange", 4235519}});

    Code_Constant_AddPairs({
        {"bm_normal", 0},         {"bm_add", 1},           {"bm_max", 2},              {"bm_subtract", 3},
        {"bm_zero", 1},           {"bm_one", 2},           {"bm_src_color", 3},        {"bm_src_colour", 3},
        {"bm_inv_src_color", 4},  {"bm_inv_src_colour", 4}, {"bm_src_alpha", 5},       {"bm_inv_src_alpha", 6},
        {"bm_dest_alpha", 7},     {"bm_inv_dest_alpha", 8}, {"bm_dest_color", 9},      {"bm_dest_colour", 9},
        {"bm_inv_dest_colour", 10}, {"bm_src_alpha_sat", 11}});

    AddFrom(0, {"tf_point", "tf_linear", "tf_anisotropic"});
    AddFrom(0, {"mip_off", "mip_on", "mip_markedonly"});
    AddAudio();
    AddFrom(0, {"fa_left", "fa_center", "fa_right"});
    AddFrom(0, {"fa_top", "fa_middle", "fa_bottom"});
    AddFrom(-1, {"mb_any", "mb_none", "mb_left", "mb_right", "mb_middle"});

    // Virtual keys; f11 and f12 are 128 and 129.
    Code_Constant_AddPairs({
        {"vk_nokey", 0},     {"vk_anykey", 1},    {"vk_enter", 13},     {"vk_return", 13},   {"vk_shift", 16},
        {"vk_control", 17},  {"vk_alt", 18},      {"vk_escape", 27},    {"vk_space", 32},    {"vk_backspace", 8},
        {"vk_tab", 9},       {"vk_pause", 19},    {"vk_printscreen", 44}, {"vk_left", 37},   {"vk_right", 39},
        {"vk_up", 38},       {"vk_down", 40},     {"vk_home", 36},      {"vk_end", 35},      {"vk_delete", 46},
        {"vk_insert", 45},   {"vk_pageup", 33},   {"vk_pagedown", 34}});
    AddNumbered("vk_f", 10, 112);
    Code_Constant_AddReal("vk_f11", 128);
    Code_Constant_AddReal("vk_f12", 129);
    {
        char name[16];
        for (int k = 0; k < 10; ++k) {
            snprintf(name, sizeof name, "vk_numpad%d", k);
            Code_Constant_AddReal(name, 96 + k);
        }
    }
    Code_Constant_AddPairs({
        {"vk_divide", 111}, {"vk_multiply", 106}, {"vk_subtract", 109}, {"vk_add", 107},    {"vk_decimal", 110},
        {"vk_lshift", 160}, {"vk_lcontrol", 162}, {"vk_lalt", 164},     {"vk_rshift", 161}, {"vk_rcontrol", 163},
        {"vk_ralt", 165}});

    AddFrom(32769, {"gp_face1", "gp_face2", "gp_face3", "gp_face4", "gp_shoulderl", "gp_shoulderr", "gp_shoulderlb",
                    "gp_shoulderrb", "gp_select", "gp_start", "gp_stickl", "gp_stickr", "gp_padu", "gp_padd",
                    "gp_padl", "gp_padr", "gp_axislh", "gp_axislv", "gp_axisrh", "gp_axisrv"});

    Code_Constant_AddPairs({
        {"ev_create", 0}, {"ev_destroy", 1},     {"ev_clean_up", 12},  {"ev_step", 3},     {"ev_alarm", 2},
        {"ev_keyboard", 5}, {"ev_mouse", 6},     {"ev_collision", 4},  {"ev_other", 7},    {"ev_draw", 8},
        {"ev_keypress", 9}, {"ev_keyrelease", 10}, {"ev_trigger", 11}, {"ev_cleanup", 12}, {"ev_gesture", 13},
        {"ev_pre_create", 14}});

    AddFrom(0, {"ev_left_button", "ev_right_button", "ev_middle_button", "ev_no_button", "ev_left_press",
                "ev_right_press", "ev_middle_press", "ev_left_release", "ev_right_release", "ev_middle_release",
                "ev_mouse_enter", "ev_mouse_leave", "ev_global_press", "ev_global_release"});
    AddFrom(16, {"ev_joystick1_left", "ev_joystick1_right", "ev_joystick1_up", "ev_joystick1_down"});
    AddNumbered("ev_joystick1_button", 8, 21);
    AddFrom(31, {"ev_joystick2_left", "ev_joystick2_right", "ev_joystick2_up", "ev_joystick2_down"});
    AddNumbered("ev_joystick2_button", 8, 36);
    AddFrom(50, {"ev_global_left_button", "ev_global_right_button", "ev_global_middle_button",
                 "ev_global_left_press", "ev_global_right_press", "ev_global_middle_press",
                 "ev_global_left_release", "ev_global_right_release", "ev_global_middle_release"});
    Code_Constant_AddReal("ev_mouse_wheel_up", 60);
    Code_Constant_AddReal("ev_mouse_wheel_down", 61);

    AddFrom(0, {"ev_outside", "ev_boundary", "ev_game_start", "ev_game_end", "ev_room_start", "ev_room_end",
                "ev_no_more_lives", "ev_animation_end", "ev_end_of_path", "ev_no_more_health"});
    {
        char name[16];
        for (int k = 0; k < 16; ++k) {
            snprintf(name, sizeof name, "ev_user%d", k);
            Code_Constant_AddReal(name, 10 + k);
        }
    }
    Code_Constant_AddReal("ev_close_button", 30);
    AddFrom(0, {"ev_step_normal", "ev_step_begin", "ev_step_end"});

    static const char* const gestures[] = {"tap",          "double_tap",   "drag_start",   "dragging",
                                           "drag_end",     "flick",        "pinch_start",  "pinch_in",
                                           "pinch_out",    "pinch_end",    "rotate_start", "rotating",
                                           "rotate_end"};
    {
        char name[64];
        int k = 0;
        for (const char* gesture : gestures) {
            snprintf(name, sizeof name, "ev_gesture_%s", gesture);
            Code_Constant_AddReal(name, k++);
        }
        k = 64;
        for (const char* gesture : gestures) {
            snprintf(name, sizeof name, "ev_global_gesture_%s", gesture);
            Code_Constant_AddReal(name, k++);
        }
    }

    Code_Constant_AddPairs({
        {"ev_async", 62},          {"ev_dialog", 63},       {"ev_gui", 64},           {"ev_cloud", 67},
        {"ev_networking", 68},     {"ev_steam", 69},        {"ev_social", 70},        {"ev_push_notification", 71},
        {"ev_save_load", 72},      {"ev_audio_recording", 73}, {"ev_audio_playback", 74}, {"ev_system_event", 75}});

    Code_Constant_AddReal("ty_real", 0);
    Code_Constant_AddReal("ty_string", 1);
    Code_Constant_AddReal("dll_cdecl", 0);
    Code_Constant_AddReal("dll_stdcall", 1);

    Code_Constant_AddPairs({{"fa_readonly", 1}, {"fa_hidden", 2},    {"fa_sysfile", 4},
                                                         {"fa_volumeid", 8}, {"fa_directory", 16}, {"fa_archive", 32}});

    // Cursors: no constant has the value -5.
    AddFrom(0, {"cr_default"});
    Code_Constant_AddReal("cr_none", -1);
    Code_Constant_AddReal("cr_arrow", -2);
    Code_Constant_AddReal("cr_cross", -3);
    Code_Constant_AddReal("cr_beam", -4);
    {
        double value = -6;
        for (const char* name : {"cr_size_nesw", "cr_size_ns", "cr_size_nwse", "cr_size_we", "cr_uparrow",
                                 "cr_hourglass", "cr_drag", "cr_nodrop", "cr_hsplit", "cr_vsplit", "cr_multidrag",
                                 "cr_sqlwait", "cr_no", "cr_appstart", "cr_help", "cr_handpoint", "cr_size_all"})
            Code_Constant_AddReal(name, value--);
    }

    AddFrom(0, {"pt_shape_pixel", "pt_shape_disk", "pt_shape_square", "pt_shape_line", "pt_shape_star",
                "pt_shape_circle", "pt_shape_ring", "pt_shape_sphere", "pt_shape_flare", "pt_shape_spark",
                "pt_shape_explosion", "pt_shape_cloud", "pt_shape_smoke", "pt_shape_snow"});
    AddFrom(0, {"ps_distr_linear", "ps_distr_gaussian", "ps_distr_invgaussian"});
    AddFrom(0, {"ps_shape_rectangle", "ps_shape_ellipse", "ps_shape_diamond", "ps_shape_line"});
    AddFrom(0, {"ps_force_constant", "ps_force_linear", "ps_force_quadratic"});
    Code_Constant_AddReal("ps_deflect_vertical", 0);
    Code_Constant_AddReal("ps_deflect_horizontal", 1);
    AddFrom(0, {"ps_change_all", "ps_change_shape", "ps_change_motion"});
    AddFrom(0, {"ef_explosion", "ef_ring", "ef_ellipse", "ef_firework", "ef_smoke", "ef_smokeup", "ef_star",
                "ef_spark", "ef_flare", "ef_cloud", "ef_rain", "ef_snow"});

    AddFrom(0, {"display_landscape", "display_portrait", "display_landscape_flipped", "display_portrait_flipped"});

    Code_Constant_AddReal("os_unknown", -1);
    Code_Constant_AddReal("os_win32", 0);
    Code_Constant_AddReal("os_windows", 0);
    AddFrom(1, {"os_macosx", "os_psp", "os_ios", "os_android", "os_symbian", "os_linux", "os_winphone", "os_tizen",
                "os_win8native", "os_wiiu", "os_3ds", "os_psvita", "os_bb10", "os_ps4", "os_xboxone", "os_ps3",
                "os_xbox360", "os_uwp"});
    Code_Constant_AddReal("os_tvos", 20);

    AddFrom(0, {"phy_joint_anchor_1_x", "phy_joint_anchor_1_y", "phy_joint_anchor_2_x", "phy_joint_anchor_2_y",
                "phy_joint_reaction_force_x", "phy_joint_reaction_force_y", "phy_joint_reaction_torque"});
    Code_Constant_AddPairs({
        {"phy_joint_angle", 8},          {"phy_joint_motor_speed", 7},      {"phy_joint_motor_torque", 9},
        {"phy_joint_max_motor_torque", 10}, {"phy_joint_translation", 11},  {"phy_joint_speed", 12},
        {"phy_joint_motor_force", 13},   {"phy_joint_max_motor_force", 14}, {"phy_joint_length_1", 15},
        {"phy_joint_length_2", 16},      {"phy_joint_damping_ratio", 17},   {"phy_joint_frequency", 18},
        {"phy_debug_render_shapes", 1},  {"phy_debug_render_joints", 2},    {"phy_debug_render_coms", 4},
        {"phy_debug_render_aabb", 8},    {"phy_debug_render_obb", 16},      {"phy_debug_render_core_shapes", 32},
        {"phy_debug_render_collision_pairs", 64}});

    AddAudio();  // a second time, same values

    AddFrom(0, {"matrix_view", "matrix_projection", "matrix_world"});
    AddFrom(0, {"ov_friends", "ov_community", "ov_players", "ov_settings", "ov_gamegroup", "ov_achievements"});
    AddFrom(0, {"lb_sort_none", "lb_sort_ascending", "lb_sort_descending"});
    AddFrom(0, {"lb_disp_none", "lb_disp_numeric", "lb_disp_time_sec", "lb_disp_time_ms"});

    Code_Constant_AddReal("ugc_result_success", 1);
    Code_Constant_AddReal("ugc_filetype_community", 0);
    Code_Constant_AddReal("ugc_filetype_microtrans", 1);
    AddFrom(0, {"ugc_visibility_public", "ugc_visibility_friends_only", "ugc_visibility_private"});
    AddFrom(0, {"ugc_query_RankedByVote", "ugc_query_RankedByPublicationDate",
                "ugc_query_AcceptedForGameRankedByAcceptanceDate", "ugc_query_RankedByTrend",
                "ugc_query_FavoritedByFriendsRankedByPublicationDate",
                "ugc_query_CreatedByFriendsRankedByPublicationDate", "ugc_query_RankedByNumTimesReported",
                "ugc_query_CreatedByFollowedUsersRankedByPublicationDate", "ugc_query_NotYetRated",
                "ugc_query_RankedByTotalVotesAsc", "ugc_query_RankedByVotesUp", "ugc_query_RankedByTextSearch"});
    AddFrom(0, {"ugc_sortorder_CreationOrderDesc", "ugc_sortorder_CreationOrderAsc", "ugc_sortorder_TitleAsc",
                "ugc_sortorder_LastUpdatedDesc", "ugc_sortorder_SubscriptionDateDesc", "ugc_sortorder_VoteScoreDesc",
                "ugc_sortorder_ForModeration"});
    AddFrom(0, {"ugc_list_Published", "ugc_list_VotedOn", "ugc_list_VotedUp", "ugc_list_VotedDown",
                "ugc_list_WillVoteLater", "ugc_list_Favorited", "ugc_list_Subscribed", "ugc_list_UsedOrPlayed",
                "ugc_list_Followed"});
    AddFrom(0, {"ugc_match_Items", "ugc_match_Items_Mtx", "ugc_match_Items_ReadyToUse", "ugc_match_Collections",
                "ugc_match_Artwork", "ugc_match_Videos", "ugc_match_Screenshots", "ugc_match_AllGuides",
                "ugc_match_WebGuides", "ugc_match_IntegratedGuides", "ugc_match_UsableInGame",
                "ugc_match_ControllerBindings"});

    Code_Constant_AddReal("timezone_local", 0);
    Code_Constant_AddReal("timezone_utc", 1);

    AddFrom(0, {"buffer_fixed", "buffer_grow", "buffer_wrap", "buffer_fast", "buffer_vbuffer"});
    AddFrom(1, {"buffer_u8", "buffer_s8", "buffer_u16", "buffer_s16", "buffer_u32", "buffer_s32", "buffer_f16",
                "buffer_f32", "buffer_f64", "buffer_bool", "buffer_string", "buffer_u64", "buffer_text"});
    AddFrom(0, {"buffer_seek_start", "buffer_seek_relative", "buffer_seek_end"});
    Code_Constant_AddReal("buffer_surface_copy", 0);
    // The platform's own constants follow the engine's.
    Builtins_RegisterOsConstants();
}
