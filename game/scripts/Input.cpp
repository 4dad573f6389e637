// The input table of a manager, the control sets objects bind to, the two readers that turn one
// binding code into a value and the four queries on a manager's values.
#include "game/scripts/Input.h"

#include "game/scripts/Platform.h"
#include "game/scripts/TextToNumber.h"
#include "game/scripts/Touch.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(defaultKeys_a);
QXS_VAR(defaultGamepadInputs_a);
QXS_VAR(customKeys_a);
QXS_VAR(customGamepadInputs_a);
QXS_VAR(inputsDown_a);
QXS_VAR(inputsDownLastFrame_a);
QXS_VAR(object_index);
QXS_VAR(p);
QXS_VAR(controlMode);
QXS_VAR(inputP1);
QXS_VAR(inputP2);
QXS_VAR(anyButtonPressed);
QXS_VAR(anyGamepadButtonPressed);
QXS_VAR(anyKeyboardButtonPressed);
QXS_VAR(controlsAreIdle);
QXS_VAR(MFI_pause_flg);
QXS_VAR(move_axish);
QXS_VAR(move_axisv);
QXS_VAR(touchID);
QXS_VAR(gun_trigger);
QXS_VAR(left);
QXS_VAR(right);
QXS_VAR(up);
QXS_VAR(down);
QXS_VAR(lstickbutton);
QXS_VAR(rstickleft);
QXS_VAR(rstickright);
QXS_VAR(rstickup);
QXS_VAR(rstickdown);
QXS_VAR(rstickbutton);
QXS_VAR(buttonX);
QXS_VAR(buttonA);
QXS_VAR(buttonY);
QXS_VAR(buttonB);
QXS_VAR(lbumper);
QXS_VAR(rbumper);
QXS_VAR(ltrigger);
QXS_VAR(rtrigger);
QXS_VAR(sit);
QXS_VAR(jumpin);
QXS_VAR(dpad_up);
QXS_VAR(dpad_down);
QXS_VAR(dpad_left);
QXS_VAR(dpad_right);
QXS_VAR(select);
QXS_VAR(start);
QXS_VAR(laxish);
QXS_VAR(laxisv);
QXS_VAR(raxish);
QXS_VAR(raxisv);
QXS_VAR(jdis);
QXS_VAR(buttonShoot);
QXS_VAR(buttonInteract);
QXS_VAR(buttonWeaponSwap);
QXS_VAR(buttonHeal);
QXS_VAR(buttonLoadoutSelect);
QXS_VAR(buttonLoadoutCancel);
QXS_VAR(buttonMenuSelect);
QXS_VAR(buttonMenuCancel);
QXS_VAR(buttonMenuDelete);
QXS_BUILTIN(event_user);
QXS_BUILTIN(clamp);
QXS_BUILTIN(keyboard_check);
QXS_BUILTIN(keyboard_check_direct);
QXS_SCRIPT_REF(scr_UpdateTutorials);

Value ScreenControlMode(int32_t player)
{
    return Value(of(obj_SCREEN)[controlMode])[player];
}

} // namespace

QXS_SCRIPT(inputdog_add_input)
{
    QXS_LINE(); Value id = arg(0);
    QXS_LINE(); if (is_number(id) && id >= 0 && id < 28) {
        QXS_LINE(); self[defaultKeys_a].Set(id, arg(1));
        QXS_LINE(); self[defaultGamepadInputs_a].Set(id, arg(2));
    } else {
        QXS_LINE(); Log("Inavalid key code: ", id);
    }
    return 0;
}

QXS_SCRIPT(inputdog_load_default_keyboard_mapping)
{
    QXS_LINE(); for (int32_t i = 0; i < 28; ++i) self[customKeys_a].Set(i, self[defaultKeys_a][i]);
    return 0;
}

QXS_SCRIPT(inputdog_load_default_gamepad_mapping)
{
    QXS_LINE(); for (int32_t i = 0; i < 28; ++i) self[customGamepadInputs_a].Set(i, self[defaultGamepadInputs_a][i]);
    return 0;
}

// A player character takes its player's control mode from the controller; every caller starts
// with its buttons up.
QXS_SCRIPT(controlset)
{
    QXS_LINE(); if (self[object_index] == obj_char) {
        QXS_LINE(); if (self[p] == 0) {
            WITH (global[inputP1]) {
                QXS_LINE(); self[controlMode] = ScreenControlMode(0);
                QXS_LINE(); event_user(2);
            }
        } else if (self[p] == 1) {
            WITH (global[inputP2]) {
                QXS_LINE(); self[controlMode] = ScreenControlMode(1);
                QXS_LINE(); event_user(2);
            }
        }
    }
    QXS_LINE(); reset_controls();
    return 0;
}

QXS_SCRIPT(reset_controls)
{
    for (const GameVar* v : {&left, &right, &up, &down, &lstickbutton, &rstickleft, &rstickright, &rstickup,
                             &rstickdown, &rstickbutton, &buttonX, &buttonA, &buttonY, &buttonB, &lbumper, &rbumper,
                             &ltrigger, &rtrigger, &sit, &jumpin, &dpad_up, &dpad_down, &dpad_left, &dpad_right,
                             &select, &start, &laxish, &laxisv, &raxish, &raxisv, &jdis}) {
        QXS_LINE(); self[*v] = 0;
    }
    QXS_LINE(); self[controlsAreIdle] = 1;
    for (const GameVar* manager : {&inputP1, &inputP2}) {
        WITH (global[*manager]) {
            QXS_LINE(); self[anyButtonPressed] = 0;
            QXS_LINE(); self[anyGamepadButtonPressed] = 0;
            QXS_LINE(); self[anyKeyboardButtonPressed] = 0;
        }
    }
    for (const GameVar* v : {&buttonShoot, &buttonInteract, &buttonWeaponSwap, &buttonHeal, &buttonLoadoutSelect,
                             &buttonLoadoutCancel, &buttonMenuSelect, &buttonMenuCancel, &buttonMenuDelete}) {
        QXS_LINE(); self[*v] = 0;
    }
    return 0;
}

QXS_SCRIPT(control_refresh_all)
{
    WITH (obj_SCREEN) {
        QXS_LINE(); controlset();
    }
    WITH (obj_char) {
        QXS_LINE(); controlset();
    }
    WITH (obj_Menus) {
        QXS_LINE(); controlset();
    }
    QXS_LINE(); scr_UpdateTutorials();
    return 0;
}

QXS_SCRIPT(inputdog_keyboard_check_direct)
{
    QXS_LINE(); if (OSReal(OnWindows)) return keyboard_check_direct(arg(0));
    QXS_LINE(); return keyboard_check(arg(0));
}

// a - b folded into [-180, 180).
QXS_SCRIPT(inputdog_tween)
{
    QXS_LINE(); return ((arg(0) - arg(1)) % 360 + 540) % 360 - 180;
}

// One binding code read from a pad: a stick direction as its deflection, a button as 0 or 1. On a
// single Joy-Con the left shoulder shifts the buttons: held, only shifted codes are live.
QXS_SCRIPT(inputdog_check_gamepad_input)
{
    QXS_LINE(); Value slot = arg(0);
    QXS_LINE(); Value code = arg(1);
    QXS_LINE(); Value mode = arg(2);
    QXS_LINE(); Value value = 0;
    QXS_LINE(); bool allowButtons = true;
    QXS_LINE(); if (mode == 3 || mode == 4) {
        QXS_LINE(); const int64_t c = int64_t(code.real());
        QXS_LINE(); if ((c & 0x4000) != 0) {
            QXS_LINE(); code = double(c & 0x80FF);
            QXS_LINE(); allowButtons = bool(scr_gamepad_button_check(slot, gp_shoulderl));
        } else {
            QXS_LINE(); allowButtons = !scr_gamepad_button_check(slot, gp_shoulderl);
        }
    }
    QXS_LINE(); if (code == 102) value = clamp(-scr_gamepad_axis_value(slot, gp_axislh), 0, 1);
    else if (code == 103) value = clamp(scr_gamepad_axis_value(slot, gp_axislh), 0, 1);
    else if (code == 104) value = clamp(-scr_gamepad_axis_value(slot, gp_axislv), 0, 1);
    else if (code == 101) value = clamp(scr_gamepad_axis_value(slot, gp_axislv), 0, 1);
    else if (code == 107) value = clamp(-scr_gamepad_axis_value(slot, gp_axisrh), 0, 1);
    else if (code == 108) value = clamp(scr_gamepad_axis_value(slot, gp_axisrh), 0, 1);
    else if (code == 109) value = clamp(-scr_gamepad_axis_value(slot, gp_axisrv), 0, 1);
    else if (code == 106) value = clamp(scr_gamepad_axis_value(slot, gp_axisrv), 0, 1);
    else if (code == gp_start && (OSReal(OnIOS) || OSReal(OnTvOS))) {
        // The controller's pause button arrives as a flag, not as a button.
        QXS_LINE(); if (self[MFI_pause_flg] == 1) value = 1;
    } else {
        QXS_LINE(); if (allowButtons && scr_gamepad_button_check(slot, code)) value = 1;
    }
    return value;
}

// One binding code read from the on-screen controls.
QXS_SCRIPT(inputdog_check_tactile_input)
{
    QXS_LINE(); Value code = arg(0);
    QXS_LINE(); auto held = [](int32_t control) { return clamp(global[touchID][control] + 1, 0, 1); };
    QXS_LINE(); if (code == 102) return clamp(-global[move_axish], 0, 1);
    QXS_LINE(); if (code == 103) return clamp(global[move_axish], 0, 1);
    QXS_LINE(); if (code == 104) return clamp(-global[move_axisv], 0, 1);
    QXS_LINE(); if (code == 101) return clamp(global[move_axisv], 0, 1);
    static const int32_t kControls[][2] = {{gp_face1, 0},     {gp_face2, 5},      {gp_face3, 1},
                                           {gp_face4, 2},     {gp_shoulderl, 4},  {gp_shoulderr, 6},
                                           {gp_shoulderlb, 3}, {gp_select, 7},    {gp_start, 8}};
    for (const auto& c : kControls) {
        QXS_LINE(); if (code == c[0]) return held(c[1]);
    }
    QXS_LINE(); if (code == gp_shoulderrb) return global[gun_trigger] == 1 ? 1 : 0;
    return 0;
}

QXS_SCRIPT(inputdog_analog)
{
    QXS_LINE(); return Value(of(arg(1))[inputsDown_a])[arg(0)];
}

QXS_SCRIPT(inputdog_down)
{
    QXS_LINE(); return Value(of(arg(1))[inputsDown_a])[arg(0)] > 0 ? 1 : 0;
}

QXS_SCRIPT(inputdog_pressed)
{
    QXS_LINE(); Value v = Value(of(arg(1))[inputsDown_a])[arg(0)];
    QXS_LINE(); Value w = Value(of(arg(1))[inputsDownLastFrame_a])[arg(0)];
    QXS_LINE(); return (v > 0 && w == 0) ? 1 : 0;
}

QXS_SCRIPT(inputdog_released)
{
    QXS_LINE(); Value v = Value(of(arg(1))[inputsDown_a])[arg(0)];
    QXS_LINE(); Value w = Value(of(arg(1))[inputsDownLastFrame_a])[arg(0)];
    QXS_LINE(); return (v == 0 && w > 0) ? 1 : 0;
}

} // namespace game
