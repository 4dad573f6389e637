// The compatibility layer's joystick, sound and texture wrappers and its start-up.
#pragma once

#include "game/api/Game_Api.h"

namespace game {

QXS_DECLARE_SCRIPT(__joystick_2_gamepad)
QXS_DECLARE_SCRIPT(joystick_exists)
QXS_DECLARE_SCRIPT(joystick_xpos)
QXS_DECLARE_SCRIPT(joystick_ypos)
QXS_DECLARE_SCRIPT(joystick_check_button)
QXS_DECLARE_SCRIPT(joystick_process_events)
QXS_DECLARE_SCRIPT(__init_joystick)
QXS_DECLARE_SCRIPT(sound_exists)
QXS_DECLARE_SCRIPT(sound_get_name)
QXS_DECLARE_SCRIPT(texture_set_interpolation)
QXS_DECLARE_SCRIPT(__init_action)
QXS_DECLARE_SCRIPT(__init_global)

} // namespace game
