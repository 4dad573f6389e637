// The input managers: InputManager, the abstract parent that owns a player's input table, values,
// pad and rumble and polls them every begin step, and its two children, InputForPlayer1 and
// InputForPlayer2, which register their player's table and do the platform's work before the poll.
#include "game/scripts/FrameHelpers.h"
#include "game/scripts/Input.h"
#include "game/scripts/Platform.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(playerSlot);
QXS_VAR(defaultKeys_a);
QXS_VAR(defaultGamepadInputs_a);
QXS_VAR(customKeys_a);
QXS_VAR(customGamepadInputs_a);
QXS_VAR(directInput);
QXS_VAR(controlMode);
QXS_VAR(thirdPartyControls);
QXS_VAR(preferredControllerType);
QXS_VAR(lastControlMode);
QXS_VAR(lastThirdPartyControls);
QXS_VAR(controlChangePress);
QXS_VAR(MFI_pause_flg);
QXS_VAR(lastControllerName);
QXS_VAR(gamepadSlot);
QXS_VAR(switchGamepadMode);
QXS_VAR(showGamepadApplet);
QXS_VAR(inputsDown_a);
QXS_VAR(inputsDownLastFrame_a);
QXS_VAR(rumble);
QXS_VAR(rumbleTime);
QXS_VAR(analogDownDeadzone);
QXS_VAR(usingGamepad);
QXS_VAR(gamepadName);
QXS_VAR(anyButtonPressed);
QXS_VAR(anyGamepadButtonPressed);
QXS_VAR(anyKeyboardButtonPressed);
QXS_VAR(object_index);
QXS_VAR(kbmControlSet);
QXS_VAR(room);
QXS_VAR(char0);
QXS_VAR(char1);
QXS_VAR(useControllerVibration);
QXS_VAR(roomT);
QXS_VAR(screenshake);
QXS_VAR(dt_factor);
QXS_VAR(visible);
QXS_VAR(charState);
QXS_VAR(sprite_index);
QXS_VAR(image_index);
QXS_VAR(async_load);
QXS_BUILTIN(event_inherited);
QXS_BUILTIN(event_user);
QXS_BUILTIN(event_perform);
QXS_BUILTIN(instance_number);
QXS_BUILTIN(show_error);
QXS_BUILTIN(mouse_check_button);
QXS_BUILTIN(keyboard_check);
QXS_BUILTIN(clamp);
QXS_BUILTIN(max);
QXS_BUILTIN(random_range);
QXS_BUILTIN(iOS_gamepad_read_pause_flg);
QXS_BUILTIN(switch_controller_support_show);
QXS_BUILTIN(ds_map_find_value);
QXS_SCRIPT_REF(Char_SetSprite);

constexpr double kNone = -999999;
constexpr int32_t ev_alarm = 2;

Value Screen(const GameVar& var)
{
    return of(obj_SCREEN)[var];
}

// The rooms of the front end, where a held pad is read whatever the control mode.
bool InFrontEnd(Instance& self)
{
    const Value r = self[room];
    return r == rm_AutoSaveMessage || r == rm_Controller || r == rm_Kestrelworks || r == rm_title;
}

// The stored rumble and a share of the screen shake onto the pad's motors (or the phone's haptics).
void DriveRumble(GameFrame& qxsFrame, Instance& self)
{
    QXS_LINE(); bool rumbleOn = self[gamepadSlot] != -1;
    QXS_LINE(); Value target = self[playerSlot] == 2 ? global[char1].get() : global[char0].get();
    QXS_LINE(); bool useVib = global[useControllerVibration] && self[usingGamepad] && target != noone;
    // The phone itself vibrates for player one, with or without a pad.
    QXS_LINE(); if (OSReal(OnIOS)) {
        QXS_LINE(); if (self[playerSlot] == 1) {
            QXS_LINE(); rumbleOn = true;
            QXS_LINE(); useVib = global[useControllerVibration] && target != noone;
        } else {
            QXS_LINE(); rumbleOn = false;
            QXS_LINE(); useVib = false;
        }
    }
    QXS_LINE(); if (!rumbleOn) return;
    QXS_LINE(); if (!useVib || global[roomT] <= 5) {
        QXS_LINE(); gamepad_set_vibration_ex(self[gamepadSlot], 0, 0, self[switchGamepadMode]);
        return;
    }
    QXS_LINE(); Value shake = 0;
    WITH (global[char0]) {
        QXS_LINE(); shake = global[screenshake];
        QXS_LINE(); if (!self[visible]) shake = 0;
        else if (self[charState] == 5 && self[sprite_index] == Char_SetSprite(spr_CharWarpDepart) && self[image_index] > 60)
            shake = 0;
    }
    QXS_LINE(); Value amount = (self[rumbleTime] > 0 ? self[rumble].get() : Value(0)) + shake * 0.05;
    QXS_LINE(); if (amount > 0 && !ActionIsPaused()) {
        QXS_LINE(); Value jitter = OSReal(OnIOS) ? Value(0) : random_range(-0.05, 0.05);
        QXS_LINE(); gamepad_set_vibration_ex(self[gamepadSlot], clamp(amount - jitter, 0, 1), clamp(amount + jitter, 0, 1),
                                             self[switchGamepadMode]);
    } else {
        QXS_LINE(); gamepad_set_vibration_ex(self[gamepadSlot], 0, 0, self[switchGamepadMode]);
    }
    QXS_LINE(); self[rumbleTime] = max(self[rumbleTime] - global[dt_factor], 0);
}

} // namespace

QXS_EVENT(InputManager, PreCreate, 0)
{
    QXS_LINE(); event_inherited();
}

QXS_EVENT(InputManager, Create, 0)
{
    QXS_LINE(); event_inherited();
    QXS_LINE(); self[playerSlot] = instance_number(obj_InputManager);
    QXS_LINE(); Log("created InputManager for Player ", self[playerSlot]);
    QXS_LINE(); self[defaultKeys_a].Set(28, kNone);
    QXS_LINE(); self[defaultGamepadInputs_a].Set(28, kNone);
    QXS_LINE(); event_user(0);
    QXS_LINE(); self[customKeys_a].Set(28, kNone);
    QXS_LINE(); self[customGamepadInputs_a].Set(28, kNone);
    QXS_LINE(); inputdog_load_default_keyboard_mapping();
    QXS_LINE(); inputdog_load_default_gamepad_mapping();
    QXS_LINE(); event_user(1);
    QXS_LINE(); self[directInput] = 0;
    QXS_LINE(); self[controlMode] = Screen(preferredControllerType);
    QXS_LINE(); self[thirdPartyControls] = Screen(thirdPartyControls);
    QXS_LINE(); self[lastControlMode] = kNone;
    QXS_LINE(); self[lastThirdPartyControls] = kNone;
    QXS_LINE(); self[controlChangePress] = 0;
    QXS_LINE(); self[MFI_pause_flg] = 0;
    QXS_LINE(); self[lastControllerName] = "";
    QXS_LINE(); self[gamepadSlot] = -1;
    QXS_LINE(); self[switchGamepadMode] = 0;
    QXS_LINE(); self[showGamepadApplet] = 0;
    QXS_LINE(); inputdog_set_controlmode_controls();
    QXS_LINE(); self[inputsDown_a].Set(28, kNone);
    QXS_LINE(); self[inputsDownLastFrame_a].Set(28, kNone);
    for (int32_t i = 0; i < 28; ++i) {
        QXS_LINE(); self[inputsDown_a].Set(i, 0);
        QXS_LINE(); self[inputsDownLastFrame_a].Set(i, self[inputsDown_a][i]);
    }
    QXS_LINE(); self[rumble] = 0;
    QXS_LINE(); self[rumbleTime] = 0;
    QXS_LINE(); self[analogDownDeadzone] = 0.15;
    QXS_LINE(); self[usingGamepad] = 0;
    QXS_LINE(); self[gamepadName] = "";
    QXS_LINE(); self[anyButtonPressed] = 0;
    QXS_LINE(); self[anyGamepadButtonPressed] = 0;
    QXS_LINE(); self[anyKeyboardButtonPressed] = 0;
    QXS_LINE(); event_perform(ev_alarm, 0);
    QXS_LINE(); if (self[object_index] == obj_InputManager)
        show_error("InputManager is a parent object that should not be instantiated. Try making InputForPlayer1 instead!", 1);
    QXS_LINE(); event_user(2);
}

QXS_EVENT(InputManager, Destroy, 0)
{
}

QXS_EVENT(InputManager, Alarm, 0)
{
}

// Managers live wherever the view is: no off-view deactivation.
QXS_EVENT(InputManager, Other, 40)
{
}

// Every input starts unbound.
QXS_EVENT(InputManager, Other, 10)
{
    for (int32_t i = 0; i < 28; ++i) {
        QXS_LINE(); inputdog_add_input(i, kNone, kNone);
    }
}

// Player one's keyboard control set into the live keys; start only for player one.
QXS_EVENT(InputManager, Other, 11)
{
    static const int32_t kSlots[][2] = {{0, 13}, {1, 14}, {2, 11}, {3, 12}, {4, 15}, {5, 9},  {6, 8},
                                        {7, 0},  {8, 1},  {9, 2},  {10, 3}, {11, 4}, {12, 5}, {14, 7}};
    for (const auto& s : kSlots) {
        QXS_LINE(); if (s[0] == 6 && self[playerSlot] != 1) continue;
        QXS_LINE(); self[customKeys_a].Set(s[0], global[kbmControlSet][s[1]]);
    }
    QXS_LINE(); self[customKeys_a].Set(13, kNone);
}

// The control mode changed: the pad layout of the new mode, and player one's mirrors of it.
QXS_EVENT(InputManager, Other, 12)
{
    QXS_LINE(); if (self[lastControlMode] != self[controlMode] || self[lastThirdPartyControls] != self[thirdPartyControls]) {
        QXS_LINE(); inputdog_set_controlmode_controls();
        QXS_LINE(); Log("controlMode changed to: ", self[controlMode]);
    }
    QXS_LINE(); self[usingGamepad] = self[controlMode] != CONTROLMODE_KEYBOARD ? 1 : 0;
    QXS_LINE(); if (self[playerSlot] == 1) inputdog_set_primary_controlmode_vars(self[controlMode]);
    QXS_LINE(); self[lastControlMode] = self[controlMode].get();
    QXS_LINE(); self[lastThirdPartyControls] = self[thirdPartyControls].get();
}

// Pad hot-plug, announced by the engine where the pads are not watched every step.
QXS_EVENT(InputManager, Other, 75)
{
    QXS_LINE(); Value type = ds_map_find_value(self[async_load], "event_type");
    QXS_LINE(); Value pad = ds_map_find_value(self[async_load], "pad_index");
    QXS_LINE(); if (OnSwitch() || OnMobile() || OnTvOS()) return;
    QXS_LINE(); if (type == "gamepad discovered") gamepad_discovered(pad);
    else if (type == "gamepad lost") gamepad_lost(pad);
}

// The poll: this frame's value of every input from the source of the control mode, last frame's
// kept, then the rumble.
QXS_EVENT(InputManager, Step, 1)
{
    QXS_LINE(); if ((OnIOS() || OnTvOS()) && self[playerSlot] != 1) return;
    QXS_LINE(); self[lastControlMode] = self[controlMode].get();
    QXS_LINE(); self[controlMode] = Screen(controlMode)[self[playerSlot] - 1];
    QXS_LINE(); if (self[playerSlot] == 1) {
        QXS_LINE(); self[lastThirdPartyControls] = self[thirdPartyControls].get();
        QXS_LINE(); self[thirdPartyControls] = Screen(thirdPartyControls);
    }
    QXS_LINE(); if (self[lastControlMode] != self[controlMode] || self[lastThirdPartyControls] != self[thirdPartyControls])
        event_user(2);
    for (int32_t i = 0; i < 28; ++i) {
        QXS_LINE(); self[inputsDownLastFrame_a].Set(i, self[inputsDown_a][i]);
    }
    QXS_LINE(); self[anyButtonPressed] = 0;
    QXS_LINE(); self[anyGamepadButtonPressed] = 0;
    QXS_LINE(); self[anyKeyboardButtonPressed] = 0;
    QXS_LINE(); Value zone = self[analogDownDeadzone];
    QXS_LINE(); Value scale = Value(1) / (Value(1) - zone);
    QXS_LINE(); Value mode = self[controlMode];
    for (int32_t i = 0; i < 28; ++i) {
        QXS_LINE(); Value kb = 0;
        QXS_LINE(); Value gp = 0;
        QXS_LINE(); if (mode == CONTROLMODE_KEYBOARD) {
            QXS_LINE(); Value key = self[customKeys_a][i];
            QXS_LINE(); if (key == 1 || key == 2 || key == 3) kb = mouse_check_button(key) ? 1 : 0;
            else kb = keyboard_check(key.i32()) ? 1 : 0;
        } else if (mode == CONTROLMODE_TACTILE) {
            QXS_LINE(); gp = inputdog_check_tactile_input(self[customGamepadInputs_a][i]);
        } else if (self[gamepadSlot] != -1 && (self[usingGamepad] || InFrontEnd(self))) {
            QXS_LINE(); gp = inputdog_check_gamepad_input(self[gamepadSlot], self[customGamepadInputs_a][i],
                                                          self[switchGamepadMode]);
            QXS_LINE(); gp = clamp((gp - zone) * scale, 0, 1);
        }
        QXS_LINE(); self[inputsDown_a].Set(i, max(kb, gp));
        QXS_LINE(); if (kb > 0) {
            QXS_LINE(); self[anyButtonPressed] = 1;
            QXS_LINE(); self[anyKeyboardButtonPressed] = 1;
        }
        QXS_LINE(); if (gp > 0) {
            QXS_LINE(); self[anyButtonPressed] = 1;
            QXS_LINE(); self[anyGamepadButtonPressed] = 1;
        }
    }
    QXS_LINE(); DriveRumble(qxsFrame, self);
}

QXS_EVENT(InputForPlayer1, PreCreate, 0)
{
    QXS_LINE(); event_inherited();
}

// Player one's table: keys from the keyboard control set, the standard pad codes.
QXS_EVENT(InputForPlayer1, Other, 10)
{
    QXS_LINE(); event_inherited();
    // Each row: a slot of the keyboard control set (-1 none), else a fixed key (-1 none), the pad code.
    static const int32_t kRows[28][3] = {
        {13, -1, 102},          {14, -1, 103},          {11, -1, 104},          {12, -1, 101},
        {15, -1, gp_padd},      {9, -1, gp_select},     {8, -1, gp_start},      {0, -1, gp_face3},
        {1, -1, gp_face1},      {2, -1, gp_face4},      {3, -1, gp_face2},      {4, -1, gp_shoulderl},
        {5, -1, gp_shoulderr},  {-1, -1, gp_shoulderlb}, {7, -1, gp_shoulderrb}, {-1, 27, -1},
        {-1, 13, -1},           {-1, 88, -1},           {-1, -1, gp_padu},      {-1, -1, gp_padd},
        {-1, -1, gp_padl},      {-1, -1, gp_padr},      {-1, -1, gp_stickl},    {-1, -1, gp_stickr},
        {-1, -1, 107},          {-1, -1, 108},          {-1, -1, 109},          {-1, -1, 106}};
    for (int32_t i = 0; i < 28; ++i) {
        QXS_LINE(); const auto& r = kRows[i];
        QXS_LINE(); Value key = r[0] >= 0 ? global[kbmControlSet][r[0]] : Value(r[1] >= 0 ? r[1] : kNone);
        QXS_LINE(); inputdog_add_input(i, key, r[2] >= 0 ? Value(r[2]) : Value(kNone));
    }
}

QXS_EVENT(InputForPlayer1, Step, 1)
{
    QXS_LINE(); self[MFI_pause_flg] = 0;
    QXS_LINE(); if (OSReal(OnIOS) || OSReal(OnTvOS)) self[MFI_pause_flg] = iOS_gamepad_read_pause_flg(0, 1) >= 0.5 ? 1 : 0;
    QXS_LINE(); if (OnTvOS()) {
        QXS_LINE(); gamepad_check_status(self[playerSlot]);
    } else if (OnMobile()) {
        QXS_LINE(); touch_update_frame();
        QXS_LINE(); gamepad_check_mobile_status(self[playerSlot]);
        QXS_LINE(); touch_map_to_input();
    } else if (OnSwitch()) {
        QXS_LINE(); gamepad_check_switch_status(self[playerSlot]);
    }
    QXS_LINE(); event_inherited();
    QXS_LINE(); if (OnSwitch()) {
        QXS_LINE(); if (self[gamepadSlot] == -1) {
            QXS_LINE(); if (self[showGamepadApplet] == 0) self[showGamepadApplet] = 15;
            QXS_LINE(); if (self[showGamepadApplet] == 1) {
                QXS_LINE(); switch_controller_support_show();
                QXS_LINE(); self[showGamepadApplet] = 0;
            } else if (self[showGamepadApplet] > 0) {
                QXS_LINE(); self[showGamepadApplet] -= 1;
            }
        } else {
            QXS_LINE(); self[showGamepadApplet] = 0;
        }
    }
}

QXS_EVENT(InputForPlayer2, PreCreate, 0)
{
    QXS_LINE(); event_inherited();
}

// Player two's table: no keys but Enter for start, the standard pad codes.
QXS_EVENT(InputForPlayer2, Other, 10)
{
    QXS_LINE(); event_inherited();
    static const int32_t kPad[15] = {102,      103,          104,          101,          gp_padd,
                                     gp_select, gp_start,    gp_face3,     gp_face1,     gp_face4,
                                     gp_face2, gp_shoulderl, gp_shoulderr, gp_shoulderlb, gp_shoulderrb};
    for (int32_t i = 0; i < 15; ++i) {
        QXS_LINE(); inputdog_add_input(i, i == 6 ? Value(13) : Value(kNone), kPad[i]);
    }
}

QXS_EVENT(InputForPlayer2, Other, 11)
{
    QXS_LINE(); event_inherited();
}

QXS_EVENT(InputForPlayer2, Step, 1)
{
    QXS_LINE(); self[MFI_pause_flg] = 0;
    QXS_LINE(); if (OnIOS() || OnTvOS()) return;
    QXS_LINE(); if (OnSwitch()) gamepad_check_switch_status(self[playerSlot]);
    QXS_LINE(); event_inherited();
}

} // namespace game
