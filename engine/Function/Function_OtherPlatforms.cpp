// Built-ins of services and consoles this platform does not have, registered so that game code
// written for several platforms runs: each answers a fixed value without touching anything. The
// Windows Phone tiles and the analytics pair check their arguments as they do elsewhere.
#include "engine/Function/Function_OtherPlatforms.h"

#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Common.h"
#include "engine/Support/Support_Console.h"

#include <iterator>

namespace {

BUILTIN(F_MinusOne)
{
    Result_SetReal(result, -1);
}

BUILTIN(F_Zero)
{
    Result_SetReal(result, 0);
}

BUILTIN(F_EmptyText)
{
    Value_SetString(*result, "");
}

BUILTIN(F_Nothing) {}

BUILTIN(F_MinusOne64)
{
    result->Destroy();
    *result = DynValue_Int64(-1);
}

BUILTIN(F_SteamActivateOverlay)
{
    QVGI32(args, 0);
    Result_SetReal(result, -1);
}

const char* const kOtherPlatformNames[] = {
    "ps4_share_screenshot_enable", "ps4_share_video_enable", "ps4_touchpad_mouse_enable",
    "xboxone_get_user_count", "xboxone_get_user", "xboxone_get_activating_user", "xboxone_user_is_active",
    "xboxone_user_is_guest", "xboxone_user_is_signed_in", "xboxone_user_is_remote",
    "xboxone_gamedisplayname_for_user", "xboxone_appdisplayname_for_user", "xboxone_user_id_for_user",
    "xboxone_agegroup_for_user", "xboxone_gamerscore_for_user", "xboxone_reputation_for_user",
    "xboxone_user_for_pad", "xboxone_pad_count_for_user", "xboxone_pad_for_user", "xboxone_sponsor_for_user",
    "xboxone_show_account_picker", "xboxone_sprite_add_from_gamerpicture",
    "xboxone_show_profile_card_for_user", "xboxone_verify_string_async", "xboxone_generate_player_session_id",
    "xboxone_set_savedata_user", "xboxone_get_savedata_user", "xboxone_get_file_error",
    "xboxone_was_terminated", "xboxone_is_suspending", "xboxone_is_constrained", "xboxone_suspend",
    "xboxone_show_help", "xboxone_check_privilege", "xboxone_fire_event", "xboxone_get_stats_for_user",
    "xboxone_stats_setup", "xboxone_stats_set_stat_real", "xboxone_stats_set_stat_int",
    "xboxone_stats_set_stat_string", "xboxone_stats_delete_stat", "xboxone_stats_get_stat",
    "xboxone_stats_get_stat_names", "xboxone_stats_add_user", "xboxone_stats_remove_user",
    "xboxone_stats_flush_user", "xboxone_stats_get_leaderboard", "xboxone_stats_get_social_leaderboard",
    "xboxone_achievements_set_progress", "xboxone_set_rich_presence", "xboxone_matchmaking_create",
    "xboxone_matchmaking_find", "xboxone_matchmaking_start", "xboxone_matchmaking_stop",
    "xboxone_matchmaking_session_get_users", "xboxone_matchmaking_session_leave",
    "xboxone_matchmaking_send_invites", "xboxone_matchmaking_set_joinable_session",
    "xboxone_matchmaking_join_invite", "xboxone_matchmaking_join_session",
    "xboxone_matchmaking_set_find_timeout", "xboxone_chat_add_user_to_channel",
    "xboxone_chat_remove_user_from_channel", "xboxone_chat_set_muted", "xboxone_chat_get_muted",
    "xboxone_chat_add_user", "xboxone_chat_remove_user", "xboxone_chat_set_communication_relationship",
    "xboxone_set_service_configuration_id", "xboxone_read_player_leaderboard", "xboxlive_get_user_count",
    "xboxlive_get_user", "xboxlive_get_activating_user", "xboxlive_user_is_active", "xboxlive_user_is_guest",
    "xboxlive_user_is_signed_in", "xboxlive_user_is_signing_in", "xboxlive_user_is_remote",
    "xboxlive_gamedisplayname_for_user", "xboxlive_appdisplayname_for_user", "xboxlive_gamertag_for_user",
    "xboxlive_user_id_for_user", "xboxlive_agegroup_for_user", "xboxlive_gamerscore_for_user",
    "xboxlive_reputation_for_user", "xboxlive_user_for_pad", "xboxlive_pad_count_for_user",
    "xboxlive_pad_for_user", "xboxlive_sponsor_for_user", "xboxlive_show_account_picker",
    "xboxlive_sprite_add_from_gamerpicture", "xboxlive_show_profile_card_for_user",
    "xboxlive_verify_string_async", "xboxlive_generate_player_session_id", "xboxlive_read_player_leaderboard",
    "xboxlive_set_savedata_user", "xboxlive_get_savedata_user", "xboxlive_get_file_error",
    "xboxlive_fire_event", "xboxlive_get_stats_for_user", "xboxlive_stats_setup",
    "xboxlive_stats_set_stat_real", "xboxlive_stats_set_stat_int", "xboxlive_stats_set_stat_string",
    "xboxlive_stats_delete_stat", "xboxlive_stats_get_stat", "xboxlive_stats_get_stat_names",
    "xboxlive_stats_add_user", "xboxlive_stats_remove_user", "xboxlive_stats_flush_user",
    "xboxlive_stats_get_leaderboard", "xboxlive_stats_get_social_leaderboard",
    "xboxlive_achievements_set_progress", "xboxlive_set_rich_presence", "xboxlive_matchmaking_create",
    "xboxlive_matchmaking_find", "xboxlive_matchmaking_start", "xboxlive_matchmaking_stop",
    "xboxlive_matchmaking_session_get_users", "xboxlive_matchmaking_session_leave",
    "xboxlive_matchmaking_send_invites", "xboxlive_matchmaking_set_joinable_session",
    "xboxlive_matchmaking_join_invite", "xboxlive_matchmaking_join_session",
    "xboxlive_matchmaking_set_find_timeout", "xboxlive_chat_add_user_to_channel",
    "xboxlive_chat_remove_user_from_channel", "xboxlive_chat_set_muted", "xboxlive_chat_get_muted",
    "xboxlive_chat_add_user", "xboxlive_chat_remove_user", "xboxlive_chat_set_communication_relationship",
    "xboxlive_set_service_configuration_id", "uwp_was_terminated", "uwp_is_suspending", "uwp_is_constrained",
    "uwp_suspend", "uwp_show_help", "uwp_check_privilege", "psn_get_leaderboard_score_range",
    "psn_default_user_name", "psn_name_for_pad", "psn_unlock_trophy", "psn_get_trophy_unlock_state",
    "psn_init_np_libs", "psn_exit_np_libs", "psn_get_leaderboard_score", "psn_post_leaderboard_score",
    "psn_post_leaderboard_score_comment", "psn_check_np_availability", "psn_tick_error_dialog",
    "psn_get_friends_scores", "psn_name_for_user", "psn_default_user", "psn_user_for_pad",
    "psn_set_content_restriction", "psn_load_modules", "psn_get_avatar_url", "psn_get_tus_data",
    "psn_set_tus_data", "psn_get_tus_variable", "psn_set_tus_variable", "psn_delete_tus_data",
    "psn_content_restriction_add", "psn_net_check", "psn_setup_trophies", "psn_tick", "psn_init_trophy",
    "psn_np_status", "psn_show_error_dialog", "psn_check_free_space", "matchmaking_reset_create_params",
    "matchmaking_add_create_param", "matchmaking_session_create", "matchmaking_session_get_users",
    "matchmaking_session_get_owner", "matchmaking_session_set_closed", "matchmaking_session_set_open",
    "matchmaking_session_set_hidden", "matchmaking_reset_find_params", "matchmaking_add_find_param",
    "matchmaking_session_find", "matchmaking_session_join", "matchmaking_session_leave",
    "matchmaking_session_update", "matchmaking_start", "matchmaking_stop", "matchmaking_session_invite_start",
    "matchmaking_send_invites_no_ui", "matchmaking_send_invites", "matchmaking_tick_invites",
    "matchmaking_join_invite", "video_open", "video_close", "video_draw", "video_set_volume",
    "switch_get_operation_mode", "switch_get_performance_mode", "switch_set_performance_config",
    "switch_set_cpu_boost_mode", "switch_get_performance_config", "switch_language_get_desired_language",
    "switch_set_local_network_mode", "switch_controller_vibration_permitted",
    "switch_controller_show_strap_guide", "switch_controller_support_show",
    "switch_controller_support_set_defaults", "switch_controller_support_set_all",
    "switch_controller_support_set_identification_color",
    "switch_controller_support_set_identification_colour", "switch_controller_support_set_show_explain_text",
    "switch_controller_support_set_show_identification_colors",
    "switch_controller_support_set_show_identification_colours", "switch_controller_support_set_left_justify",
    "switch_controller_support_set_permit_joycon_dual", "switch_controller_support_set_singleplayer_only",
    "switch_controller_support_set_maintain_connections", "switch_controller_support_set_player_min",
    "switch_controller_support_set_player_max", "switch_controller_support_set_explain_text",
    "switch_controller_support_get_player_count", "switch_controller_support_get_selected_id",
    "switch_controller_joycon_set_holdtype", "switch_controller_joycon_get_holdtype",
    "switch_controller_joycon_left_connected", "switch_controller_joycon_right_connected",
    "switch_controller_set_supported_styles", "switch_controller_get_supported_styles",
    "switch_controller_set_handheld_activation_mode", "switch_controller_get_handheld_activation_mode",
    "switch_controller_vibrate_hd", "switch_controller_acceleration", "switch_controller_angular_velocity",
    "switch_controller_direction", "switch_controller_angle", "switch_controller_is_at_rest",
    "switch_controller_get_sixaxis_handle_count", "switch_controller_set_gyro_zero_drift_mode",
    "switch_controller_get_gyro_zero_drift_mode", "switch_controller_is_sensor_fusion_enabled",
    "switch_controller_enable_sensor_fusion", "switch_controller_set_sensor_fusion_params",
    "switch_controller_get_sensor_fusion_params", "switch_controller_reset_sensor_fusion_params",
    "switch_screenshot_disable", "switch_screenshot_enable", "switch_screenshot_set_orientation",
    "switch_recording_enable", "switch_recording_disable", "switch_save_data_mount", "switch_save_data_commit",
    "switch_save_data_unmount", "switch_theme_set", "switch_add_ssl_certificate",
    "switch_accounts_get_accounts", "switch_accounts_get_nickname", "switch_accounts_get_handle",
    "switch_accounts_open_preselected_user", "switch_accounts_open_user", "switch_accounts_close_user",
    "switch_accounts_login_user", "switch_accounts_is_user_open", "switch_accounts_is_user_online",
    "switch_accounts_select_account", "switch_accounts_get_online_token", "switch_irsensor_get_mode",
    "switch_irsensor_set_mode", "switch_accounts_get_netid", "switch_irsensor_common_config_set_all",
    "switch_irsensor_common_config_set_exposure_time", "switch_irsensor_common_config_set_light_target",
    "switch_irsensor_common_config_set_gain", "switch_irsensor_common_config_is_negative_image_used",
    "switch_irsensor_cluster_config_set_defaults", "switch_irsensor_cluster_config_set_window_of_interest",
    "switch_irsensor_cluster_config_set_object_pixel_count_min",
    "switch_irsensor_cluster_config_set_object_pixel_count_max",
    "switch_irsensor_cluster_config_set_object_intensity_min",
    "switch_irsensor_cluster_config_set_external_light_filtering",
    "switch_irsensor_cluster_create_state_buffer", "switch_irsensor_moment_config_set_defaults",
    "switch_irsensor_moment_config_set_window_of_interest", "switch_irsensor_moment_config_set_preprocess",
    "switch_irsensor_moment_config_set_preprocess_intensity_threshold",
    "switch_irsensor_moment_create_state_buffer", "switch_irsensor_image_config_set_defaults",
    "switch_irsensor_image_config_set_format", "switch_irsensor_image_config_set_orig_format",
    "switch_irsensor_image_config_set_trimming_format", "switch_irsensor_image_config_set_trimming_start",
    "switch_irsensor_image_config_set_external_light_filtering", "switch_irsensor_image_create_state_buffers",
    "switch_irsensor_hand_config_set_mode", "switch_irsensor_hand_create_state_buffers", "switch_bnvib_load",
    "switch_bnvib_unload", "switch_bnvib_get_value", "switch_bnvib_is_looping",
    "switch_bnvib_get_loop_end_position", "switch_bnvib_get_loop_interval",
    "switch_bnvib_get_loop_start_position", "switch_bnvib_get_length", "switch_bnvib_get_sampling_rate",
    "switch_matchmaking_start", "switch_matchmaking_stop", "switch_matchmaking_session_create",
    "switch_matchmaking_session_leave", "switch_matchmaking_session_find", "switch_matchmaking_session_join",
    "switch_matchmaking_session_autojoin", "switch_gameserver_login_user", "switch_gameserver_logout_user",
    "switch_controller_get_default joycon_assignment", "switch_controller_set_default_joycon_assignment",
    "switch_controller_start_lr_assignment", "switch_controller_stop_lr_assignment",
    "switch_leaderboard_get_scores", "switch_leaderboard_post_score", "switch_leaderboard_post_common_data",
    "switch_error_show_os_code", "switch_error_get_os_code_info", "switch_error_begin", "switch_error_end",
    "switch_error_set_application_code", "switch_error_set_dialog_message",
    "switch_error_set_fullscreen_message", "switch_error_set_language_code",
};

// The tile built-ins that take one text: their names and the line written for wrong arguments.
const struct {
    const char* name;
    const char* usage;
} kTileTextBuiltins[] = {
    {"winphone_tile_title", "incorrect arguments to winphone_tile_title( title )\n"},
    {"winphone_tile_back_title", "incorrect arguments to winphone_tile_back_title( title )\n"},
    {"winphone_tile_back_content", "incorrect arguments to winphone_tile_back_content( content )\n"},
    {"winphone_tile_back_content_wide", "incorrect arguments to winphone_tile_back_content_wide( content )\n"},
    {"winphone_tile_front_image", "incorrect arguments to winphone_tile_front_image( filename )\n"},
    {"winphone_tile_front_image_small", "incorrect arguments to winphone_tile_front_image_small( filename )\n"},
    {"winphone_tile_front_image_wide", "incorrect arguments to winphone_tile_front_image_wide( filename )\n"},
    {"winphone_tile_back_image", "incorrect arguments to winphone_tile_back_image( filename )\n"},
    {"winphone_tile_back_image_wide", "incorrect arguments to winphone_tile_back_image_wide( filename )\n"},
    {"winphone_tile_icon_image", "incorrect arguments to winphone_tile_icon_image( filename )\n"},
    {"winphone_tile_small_icon_image", "incorrect arguments to winphone_tile_small_icon_image( filename )\n"},
    {"winphone_tile_small_background_image", "incorrect arguments to winphone_tile_small_background_image( filename )\n"},
};

const char kTileUnsupported[] = "Windows Phone functionality not supported on this platform\n";

template <size_t N>
BUILTIN(F_TileText)
{
    Result_SetReal(result, 0);
    const bool oneText = argc == 1 && args[0].Kind() == KIND_STRING;
    g_DebugConsole.Output("%s", oneText ? kTileUnsupported : kTileTextBuiltins[N].usage);
}

const BuiltinFunction kTileTextFunctions[] = {F_TileText<0>, F_TileText<1>, F_TileText<2>,  F_TileText<3>,
                                              F_TileText<4>, F_TileText<5>, F_TileText<6>,  F_TileText<7>,
                                              F_TileText<8>, F_TileText<9>, F_TileText<10>, F_TileText<11>};
static_assert(std::size(kTileTextFunctions) == std::size(kTileTextBuiltins));

BUILTIN(F_TileUnsupported)
{
    g_DebugConsole.Output("%s", kTileUnsupported);
}

BUILTIN(F_TileUnsupportedZero)
{
    Result_SetReal(result, 0);
    g_DebugConsole.Output("%s", kTileUnsupported);
}

BUILTIN(F_TileCycleImages)
{
    Result_SetReal(result, 0);
    if (argc >= 1 && argc <= 9 && args[0].Kind() == KIND_STRING) {
        g_DebugConsole.Output("%s", kTileUnsupported);
        return;
    }
    g_DebugConsole.Output("incorrect arguments to winphone_tile_cycle_images( filename1, filename2, ... up to filename9 )\n");
    Error_ShowRuntime("Illegal argument count", false);
}

// The pairs after the event name must each be a text and a number; an odd one at the end is ignored.
BUILTIN(F_AnalyticsEventExt)
{
    for (int32_t i = 1; i + 1 < argc; i += 2) {
        if (args[i].Kind() != KIND_STRING || args[i + 1].Kind() != KIND_REAL) {
            Error_Show("malformed analytics parameter must be string, number pair", false);
            return;
        }
    }
}

} // namespace

void Builtins_RegisterSteam()
{
    Code_Function_AddTable({
        {"steam_activate_overlay", F_SteamActivateOverlay, 1},
        {"steam_is_overlay_enabled", F_MinusOne, 0},
        {"steam_is_overlay_activated", F_MinusOne, 0},
        {"steam_is_cloud_enabled_for_app", F_MinusOne, 0},
        {"steam_is_cloud_enabled_for_account", F_MinusOne, 0},
        {"steam_file_persisted", F_MinusOne, 1},
        {"steam_get_quota_total", F_MinusOne, 0},
        {"steam_get_quota_free", F_MinusOne, 0},
        {"steam_file_write", F_MinusOne, 3},
        {"steam_file_write_file", F_MinusOne, 2},
        {"steam_file_delete", F_MinusOne, 1},
        {"steam_file_exists", F_MinusOne, 1},
        {"steam_file_size", F_MinusOne, 1},
        {"steam_file_share", F_MinusOne, 1},
        {"steam_publish_workshop_file", F_MinusOne, 4},
        {"steam_is_screenshot_requested", F_MinusOne, 0},
        {"steam_send_screenshot", F_MinusOne, 3},
        {"steam_is_user_logged_on", F_MinusOne, 0},
        {"steam_set_achievement", F_MinusOne, 1},
        {"steam_get_achievement", F_MinusOne, 1},
        {"steam_clear_achievement", F_MinusOne, 1},
        {"steam_set_stat_int", F_MinusOne, 2},
        {"steam_set_stat_float", F_MinusOne, 2},
        {"steam_set_stat_avg_rate", F_MinusOne, 3},
        {"steam_get_stat_int", F_MinusOne, 1},
        {"steam_get_stat_float", F_MinusOne, 1},
        {"steam_get_stat_avg_rate", F_MinusOne, 1},
        {"steam_stats_ready", F_MinusOne, 0},
        {"steam_create_leaderboard", F_MinusOne, 3},
        {"steam_upload_score", F_MinusOne, 2},
        {"steam_download_scores_around_user", F_MinusOne, 3},
        {"steam_download_scores", F_MinusOne, 3},
        {"steam_download_friends_scores", F_MinusOne, 1},
        {"steam_upload_score_buffer", F_MinusOne, 3},
        {"steam_upload_score_ext", F_MinusOne, 3},
        {"steam_upload_score_buffer_ext", F_MinusOne, 4},
        {"steam_get_app_id", F_MinusOne, 0},
        {"steam_get_user_account_id", F_MinusOne, 0},
        {"steam_ugc_download", F_MinusOne, 2},
        {"steam_ugc_create_item", F_MinusOne, 2},
        {"steam_ugc_set_item_title", F_MinusOne, 2},
        {"steam_ugc_set_item_description", F_MinusOne, 2},
        {"steam_ugc_set_item_visibility", F_MinusOne, 2},
        {"steam_ugc_set_item_tags", F_MinusOne, 2},
        {"steam_ugc_set_item_content", F_MinusOne, 2},
        {"steam_ugc_set_item_preview", F_MinusOne, 2},
        {"steam_ugc_submit_item_update", F_MinusOne, 2},
        {"steam_ugc_get_item_update_progress", F_MinusOne, 1},
        {"steam_ugc_subscribe_item", F_MinusOne, 1},
        {"steam_ugc_unsubscribe_item", F_MinusOne, 1},
        {"steam_ugc_num_subscribed_items", F_MinusOne, 0},
        {"steam_ugc_get_subscribed_items", F_MinusOne, 1},
        {"steam_ugc_get_item_install_info", F_MinusOne, 2},
        {"steam_ugc_get_item_update_info", F_MinusOne, 2},
        {"steam_ugc_request_item_details", F_MinusOne, 2},
        {"steam_ugc_query_set_cloud_filename_filter", F_MinusOne, 2},
        {"steam_ugc_query_set_match_any_tag", F_MinusOne, 2},
        {"steam_ugc_query_set_search_text", F_MinusOne, 2},
        {"steam_ugc_query_set_ranked_by_trend_days", F_MinusOne, 2},
        {"steam_ugc_query_add_required_tag", F_MinusOne, 2},
        {"steam_ugc_query_add_excluded_tag", F_MinusOne, 2},
        {"steam_ugc_query_set_return_long_description", F_MinusOne, 2},
        {"steam_ugc_query_set_return_total_only", F_MinusOne, 2},
        {"steam_ugc_query_set_allow_cached_response", F_MinusOne, 2},
        {"steam_ugc_send_query", F_MinusOne, 1},
        {"steam_initialised", F_Zero, 0},
        {"steam_activate_overlay_browser", F_Zero, 1},
        {"steam_activate_overlay_user", F_Zero, 2},
        {"steam_get_user_persona_name", F_Zero, 1},
        {"steam_get_persona_name", F_EmptyText, 0},
        {"steam_file_read", F_EmptyText, 1},
        {"steam_current_game_language", F_EmptyText, 1},
        {"steam_available_languages", F_EmptyText, 1},
        {"steam_get_user_steam_id", F_MinusOne64, 0},
        {"steam_ugc_create_query_user", F_MinusOne64, 4},
        {"steam_ugc_create_query_user_ex", F_MinusOne64, 7},
        {"steam_ugc_create_query_all", F_MinusOne64, 3},
        {"steam_ugc_create_query_all_ex", F_MinusOne64, 5},
        {"steam_reset_all_stats", F_Nothing, 0},
        {"steam_reset_all_stats_achievements", F_Nothing, 0},
        {"steam_ugc_start_item_update", F_Nothing, 2},
    });
}

void OtherPlatforms_RegisterClickables()
{
    Code_Function_AddTable({{"clickable_add", F_Nothing, 6},
                            {"clickable_add_ext", F_Nothing, 8},
                            {"clickable_change", F_Nothing, 4},
                            {"clickable_change_ext", F_Nothing, 5},
                            {"clickable_delete", F_Nothing, 1},
                            {"clickable_exists", F_Nothing, 1},
                            {"clickable_set_style", F_Nothing, 2}});
}

void OtherPlatforms_RegisterOpenFeint()
{
    Code_Function_AddTable({{"openfeint_start", F_Nothing, 0},
                            {"Quill_OF_StartDashboard", F_Nothing, 0},
                            {"achievement_map_achievement", F_Nothing, 2},
                            {"Quill_OF_AddAchievement", F_Nothing, 2},
                            {"achievement_map_leaderboard", F_Nothing, 3},
                            {"Quill_OF_AddLeaderboard", F_Nothing, 3},
                            {"openfeint_send_challenge", F_Nothing, 3},
                            {"Quill_OF_SendChallenge", F_Nothing, 3},
                            {"openfeint_send_invite", F_Nothing, 1},
                            {"Quill_OF_SendInvite", F_Nothing, 1},
                            {"openfeint_send_social", F_Nothing, 3},
                            {"Quill_OF_SendSocial", F_Nothing, 3},
                            {"openfeint_set_url", F_Nothing, 1},
                            {"Quill_OF_SetURL", F_Nothing, 1},
                            {"openfeint_accept_challenge", F_EmptyText, 0},
                            {"Quill_OF_AcceptChallenge", F_EmptyText, 0},
                            {"openfeint_send_result", F_Nothing, 2},
                            {"Quill_OF_SendChallengeResult", F_Nothing, 2}});
}

void OtherPlatforms_RegisterAnalyticsAndTiles()
{
    Code_Function_AddTable({{"analytics_event", F_Nothing, 1}, {"analytics_event_ext", F_AnalyticsEventExt, -1}});
    for (size_t i = 0; i < std::size(kTileTextBuiltins); ++i)
        Code_Function_Add(kTileTextBuiltins[i].name, kTileTextFunctions[i], 1);
    Code_Function_AddTable({{"winphone_tile_count", F_TileUnsupported, 1},
                            {"winphone_tile_background_color", F_TileUnsupported, 1},
                            {"winphone_tile_background_colour", F_TileUnsupported, 1},
                            {"winphone_tile_wide_content", F_TileUnsupportedZero, 2},
                            {"winphone_tile_cycle_images", F_TileCycleImages, -1}});
}

void OtherPlatforms_RegisterStubs()
{
    Code_Function_AddTable({{"extension_stubfunc_real", F_Zero, 0}, {"extension_stubfunc_string", F_EmptyText, 0}});
    // The platforms' own argument counts are not known here; the count is never checked for
    // compiled calls, so every name takes any count.
    for (const char* name : kOtherPlatformNames)
        Code_Function_Add(name, F_MinusOne, -1);
}
