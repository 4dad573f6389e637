// Touch slots and gamepad wrappers: expanded wherever they are used. A finger is free when it went
// down this step and no control slot holds it; the gamepad wrappers go through the game's controller
// extension on the handheld and television systems, through the engine elsewhere.
#pragma once

#include "game/api/Game_Api.h"

namespace game {
namespace touch {

QXS_VAR(touch_points_max);
QXS_VAR(touch_input_pressed);
QXS_VAR(touch_input_x_start);
QXS_VAR(touch_input_y_start);
QXS_VAR(touchID);
QXS_VAR(os_real);
QXS_BUILTIN(point_distance);
QXS_BUILTIN(abs);
QXS_BUILTIN(gamepad_is_connected);
QXS_BUILTIN(gamepad_get_device_count);
QXS_BUILTIN(gamepad_get_description);
QXS_BUILTIN(gamepad_axis_value);
QXS_BUILTIN(gamepad_button_check);
QXS_BUILTIN(gamepad_button_check_pressed);
QXS_BUILTIN(iOS_gamepad_is_connected);
QXS_BUILTIN(iOS_gamepad_get_device_count);
QXS_BUILTIN(iOS_gamepad_get_description);
QXS_BUILTIN(iOS_gamepad_axis_value);
QXS_BUILTIN(iOS_gamepad_button_check);
QXS_BUILTIN(iOS_gamepad_button_check_pressed);

// The lowest free finger from start on, or -1.
inline Value touch_get_free(const Value& start)
{
    if (start < 0)
        return -1;
    for (Value i = start; i < global[touch_points_max]; i += 1) {
        if (global[touch_input_pressed][i]) {
            bool free = true;
            for (int32_t k = 0; k <= 9; ++k)
                free = free && global[touchID][k] != i;
            if (free)
                return i;
        }
    }
    return -1;
}

// The lowest free finger whose touch began strictly within r of (cx, cy).
inline Value touch_get_free_circle(const Value& cx, const Value& cy, const Value& r)
{
    Value i = touch_get_free(0);
    while (!(i < 0)) {
        if (point_distance(global[touch_input_x_start][i], global[touch_input_y_start][i], cx, cy) < r)
            return i;
        i = touch_get_free(i + 1);
    }
    return i;
}

// The lowest free finger whose touch began strictly inside the w x h box centred on (cx, cy).
inline Value touch_get_free_box(const Value& cx, const Value& cy, const Value& w, const Value& h)
{
    Value i = touch_get_free(0);
    while (!(i < 0)) {
        if (abs(global[touch_input_x_start][i] - cx) < w / 2 && abs(global[touch_input_y_start][i] - cy) < h / 2)
            return i;
        i = touch_get_free(i + 1);
    }
    return i;
}

inline bool OnHandheld()
{
    return global[os_real] == 3 || global[os_real] == 20;
}

inline Value scr_gamepad_is_connected(const Value& device)
{
    return OnHandheld() ? iOS_gamepad_is_connected(device) : gamepad_is_connected(device);
}

inline Value scr_gamepad_get_device_count()
{
    return OnHandheld() ? iOS_gamepad_get_device_count() : gamepad_get_device_count();
}

inline Value scr_gamepad_get_description(const Value& device)
{
    return OnHandheld() ? iOS_gamepad_get_description(device) : gamepad_get_description(device);
}

inline Value scr_gamepad_axis_value(const Value& device, const Value& axis)
{
    return OnHandheld() ? iOS_gamepad_axis_value(device, axis) : gamepad_axis_value(device, axis);
}

inline Value scr_gamepad_button_check(const Value& device, const Value& button)
{
    return OnHandheld() ? iOS_gamepad_button_check(device, button) : gamepad_button_check(device, button);
}

inline Value scr_gamepad_button_check_pressed(const Value& device, const Value& button)
{
    return OnHandheld() ? iOS_gamepad_button_check_pressed(device, button)
                        : gamepad_button_check_pressed(device, button);
}

} // namespace touch

using touch::scr_gamepad_axis_value;
using touch::scr_gamepad_button_check;
using touch::scr_gamepad_button_check_pressed;
using touch::scr_gamepad_get_description;
using touch::scr_gamepad_get_device_count;
using touch::scr_gamepad_is_connected;
using touch::touch_get_free;
using touch::touch_get_free_box;
using touch::touch_get_free_circle;

} // namespace game
