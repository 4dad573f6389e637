// The input layer: each player's manager with its table of 28 inputs, the readers and queries on
// it, the mappings into button variables, control modes, pads, rumble and the touch controls.
#pragma once

#include "game/api/Game_Api.h"

namespace game {

// Input table and control sets.
QXS_DECLARE_SCRIPT(inputdog_add_input)
QXS_DECLARE_SCRIPT(inputdog_load_default_keyboard_mapping)
QXS_DECLARE_SCRIPT(inputdog_load_default_gamepad_mapping)
QXS_DECLARE_SCRIPT(controlset)
QXS_DECLARE_SCRIPT(reset_controls)
QXS_DECLARE_SCRIPT(control_refresh_all)
QXS_DECLARE_SCRIPT(inputdog_keyboard_check_direct)
QXS_DECLARE_SCRIPT(inputdog_tween)

// Readers and queries.
QXS_DECLARE_SCRIPT(inputdog_check_gamepad_input)
QXS_DECLARE_SCRIPT(inputdog_check_tactile_input)
QXS_DECLARE_SCRIPT(inputdog_analog)
QXS_DECLARE_SCRIPT(inputdog_down)
QXS_DECLARE_SCRIPT(inputdog_pressed)
QXS_DECLARE_SCRIPT(inputdog_released)

// Mappings into button variables.
QXS_DECLARE_SCRIPT(inputdog_activate_char_controls)
QXS_DECLARE_SCRIPT(CheckInput)
QXS_DECLARE_SCRIPT(inputdog_activate_controls)

// Control modes and co-op.
QXS_DECLARE_SCRIPT(inputdog_set_controlmode_controls)
QXS_DECLARE_SCRIPT(inputdog_switch_controlmode)
QXS_DECLARE_SCRIPT(inputdog_set_primary_controlmode_vars)
QXS_DECLARE_SCRIPT(AssignGamepadsAndResetInput)
QXS_DECLARE_SCRIPT(CanChangeP0Controls)
QXS_DECLARE_SCRIPT(SetCoopAvailability)
QXS_DECLARE_SCRIPT(scr_twoPlayerSetting)

// Rumble and haptics.
QXS_DECLARE_SCRIPT(inputdog_set_rumble)
QXS_DECLARE_SCRIPT(gamepad_set_vibration_ex)
QXS_DECLARE_SCRIPT(gamepad_rumble_off)
QXS_DECLARE_SCRIPT(iOS_set_vibration)
QXS_DECLARE_SCRIPT(gamepad_vibration_init)

// Pads: slots, hot-plug, status per platform and models.
QXS_DECLARE_SCRIPT(gamepad_discovered)
QXS_DECLARE_SCRIPT(gamepad_lost)
QXS_DECLARE_SCRIPT(inputdog_is_slot_in_use)
QXS_DECLARE_SCRIPT(inputdog_find_empty_gamepad_slot)
QXS_DECLARE_SCRIPT(inputdog_find_empty_joystick_slot)
QXS_DECLARE_SCRIPT(inputdog_gamepad_count)
QXS_DECLARE_SCRIPT(inputdog_find_inputmanager_child_by_gamepad)
QXS_DECLARE_SCRIPT(inputdog_search_for_gamepads)
QXS_DECLARE_SCRIPT(inputdog_search_for_joysticks)
QXS_DECLARE_SCRIPT(gamepad_check_mobile_status)
QXS_DECLARE_SCRIPT(gamepad_check_status)
QXS_DECLARE_SCRIPT(gamepad_check_switch_status)
QXS_DECLARE_SCRIPT(gamepad_check_coop)
QXS_DECLARE_SCRIPT(gamepad_get_switch_id)
QXS_DECLARE_SCRIPT(scr_gamepad_get_model)
QXS_DECLARE_SCRIPT(scr_separate_words)

// Touch controls and the pointer.
QXS_DECLARE_SCRIPT(touch_initialize)
QXS_DECLARE_SCRIPT(touch_debug_draw)
QXS_DECLARE_SCRIPT(touch_update_frame)
QXS_DECLARE_SCRIPT(touch_map_to_input)
QXS_DECLARE_SCRIPT(MouseX)
QXS_DECLARE_SCRIPT(MouseY)
QXS_DECLARE_SCRIPT(VirtualMouseUpdate)

// Control modes by value.
constexpr int32_t CONTROLMODE_KEYBOARD = 100;
constexpr int32_t CONTROLMODE_XBOX = 101;
constexpr int32_t CONTROLMODE_PS4 = 102;
constexpr int32_t CONTROLMODE_SWITCH = 103;
constexpr int32_t CONTROLMODE_TACTILE = 104;
constexpr int32_t CONTROLMODE_TVOS = 105;

// The engine's pad codes the layer binds.
constexpr int32_t gp_face1 = 32769;
constexpr int32_t gp_face2 = 32770;
constexpr int32_t gp_face3 = 32771;
constexpr int32_t gp_face4 = 32772;
constexpr int32_t gp_shoulderl = 32773;
constexpr int32_t gp_shoulderr = 32774;
constexpr int32_t gp_shoulderlb = 32775;
constexpr int32_t gp_shoulderrb = 32776;
constexpr int32_t gp_select = 32777;
constexpr int32_t gp_start = 32778;
constexpr int32_t gp_stickl = 32779;
constexpr int32_t gp_stickr = 32780;
constexpr int32_t gp_padu = 32781;
constexpr int32_t gp_padd = 32782;
constexpr int32_t gp_padl = 32783;
constexpr int32_t gp_padr = 32784;
constexpr int32_t gp_axislh = 32785;
constexpr int32_t gp_axislv = 32786;
constexpr int32_t gp_axisrh = 32787;
constexpr int32_t gp_axisrv = 32788;

} // namespace game
