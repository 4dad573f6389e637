// Pads and players: which manager holds which pad slot, hot-plug, the per-platform status checks
// that keep the control mode in line with the pad in use, and a pad's model from its description.
#include "game/scripts/Input.h"

#include "game/scripts/Compat.h"
#include "game/scripts/Platform.h"
#include "game/scripts/TextToNumber.h"
#include "game/scripts/Touch.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(gamepadSlot);
QXS_VAR(directInput);
QXS_VAR(playerSlot);
QXS_VAR(usingGamepad);
QXS_VAR(gamepadName);
QXS_VAR(switchGamepadMode);
QXS_VAR(controlMode);
QXS_VAR(joystick);
QXS_VAR(useMouse);
QXS_VAR(p);
QXS_VAR(lastControllerName);
QXS_VAR(controlChangePress);
QXS_VAR(MFI_pause_flg);
QXS_VAR(analogDownDeadzone);
QXS_VAR(inputP1);
QXS_VAR(inputP2);
QXS_VAR(twoPlayerMode);
QXS_VAR(twoPlayers);
QXS_VAR(twoPlayerSetting);
QXS_VAR(char1);
QXS_VAR(roomT);
QXS_VAR(id);
QXS_BUILTIN(abs);
QXS_BUILTIN(device_mouse_check_button);
QXS_BUILTIN(string_lower);
QXS_BUILTIN(string_replace_all);
QXS_BUILTIN(string_pos);
QXS_BUILTIN(string_copy);
QXS_BUILTIN(string_length);
QXS_BUILTIN(is_string);
QXS_SCRIPT_REF(P2DropOut);

Value ScreenMode()
{
    return Value(of(obj_SCREEN)[controlMode])[0];
}

void SetScreenMode(const Value& mode)
{
    WITH (obj_SCREEN) {
        GameFrame::Current()->self[controlMode].Set(0, mode);
    }
}

// The pad control mode of a pad's description, the refresh of everyone's controls, and the name
// remembered so that a change of pad is noticed.
void PickPadMode(Instance& self)
{
    Value description = scr_gamepad_get_description(self[gamepadSlot]);
    Value model = scr_gamepad_get_model(description);
    Value mode = CONTROLMODE_TVOS;
    if (model >= 1 && model <= 3)
        mode = CONTROLMODE_XBOX;
    else if (model == 4 || model == 5)
        mode = CONTROLMODE_PS4;
    SetScreenMode(mode);
    control_refresh_all();
    self[lastControllerName] = description;
}

bool PadUsedOnTouch(Instance& self, const Value& pad)
{
    if (self[MFI_pause_flg])
        return true;
    for (int32_t code : {gp_start, gp_face1, gp_face2, gp_face3, gp_face4})
        if (scr_gamepad_button_check(pad, code))
            return true;
    const Value zone = self[analogDownDeadzone];
    return abs(scr_gamepad_axis_value(pad, gp_axislh)) - zone > MathEpsilon ||
           abs(scr_gamepad_axis_value(pad, gp_axislv)) - zone > MathEpsilon;
}

// The pad taken from player two's managers for this one (Switch reconnection).
void TakeFromPlayerTwo(const Value& slot)
{
    WITH (obj_InputForPlayer2) {
        gamepad_lost(slot);
    }
}

} // namespace

QXS_SCRIPT(inputdog_is_slot_in_use)
{
    QXS_LINE(); if (OnIOS() || OnTvOS()) return 0;
    QXS_LINE(); Value slot = arg(0);
    QXS_LINE(); Value flag = arg(1);
    WITH (obj_InputManager) {
        QXS_LINE(); if (self[gamepadSlot] == slot && self[directInput] == flag) return 1;
    }
    return 0;
}

QXS_SCRIPT(inputdog_find_empty_gamepad_slot)
{
    QXS_LINE(); for (Value i = 0; i < scr_gamepad_get_device_count(); i += 1) {
        QXS_LINE(); if (scr_gamepad_is_connected(i) && !inputdog_is_slot_in_use(i, self[directInput])) return i;
    }
    return -1;
}

QXS_SCRIPT(inputdog_find_empty_joystick_slot)
{
    QXS_LINE(); for (int32_t i = 1; i <= 2; ++i) {
        QXS_LINE(); if (joystick_exists(i) && !inputdog_is_slot_in_use(i, self[directInput])) return i;
    }
    return -1;
}

QXS_SCRIPT(inputdog_gamepad_count)
{
    QXS_LINE(); Value n = 0;
    QXS_LINE(); for (Value i = 0; i < scr_gamepad_get_device_count(); i += 1) {
        QXS_LINE(); if (scr_gamepad_is_connected(i)) n += 1;
    }
    return n;
}

QXS_SCRIPT(inputdog_find_inputmanager_child_by_gamepad)
{
    QXS_LINE(); Value slot = arg(0);
    QXS_LINE(); Value flag = arg(1);
    WITH (obj_InputManager) {
        QXS_LINE(); if (self[gamepadSlot] == slot && self[directInput] == flag) return self[id];
    }
    QXS_LINE(); Log("Input Manager child not found for gamepad slot ", slot);
    return -1;
}

QXS_SCRIPT(gamepad_discovered)
{
    QXS_LINE(); Value pad = arg(0);
    QXS_LINE(); if (self[gamepadSlot] == -1 && !inputdog_is_slot_in_use(pad, self[directInput])) {
        QXS_LINE(); self[switchGamepadMode] = gamepad_get_switch_id(pad);
        QXS_LINE(); self[gamepadSlot] = pad;
        QXS_LINE(); self[usingGamepad] = 1;
        QXS_LINE(); self[gamepadName] = scr_gamepad_get_description(pad);
        QXS_LINE(); inputdog_set_controlmode_controls();
        QXS_LINE(); gamepad_set_vibration_ex(pad, 0, 0, self[switchGamepadMode]);
    }
    QXS_LINE(); gamepad_check_coop();
    return 0;
}

QXS_SCRIPT(gamepad_lost)
{
    QXS_LINE(); Value pad = arg(0);
    QXS_LINE(); if (self[gamepadSlot] != -1 && self[gamepadSlot] == pad) {
        QXS_LINE(); self[gamepadSlot] = -1;
        QXS_LINE(); if (OnComputer()) {
            QXS_LINE(); self[usingGamepad] = 0;
            QXS_LINE(); if (self[playerSlot] == 1) inputdog_set_primary_controlmode_vars(CONTROLMODE_KEYBOARD);
            else if (self[playerSlot] == 2 && self[controlMode] != CONTROLMODE_KEYBOARD) P2DropOut(0);
        } else {
            QXS_LINE(); if (self[playerSlot] == 2) P2DropOut(0);
        }
        QXS_LINE(); gamepad_set_vibration_ex(pad, 0, 0, 6);
    }
    QXS_LINE(); gamepad_check_coop();
    return 0;
}

QXS_SCRIPT(inputdog_search_for_gamepads)
{
    QXS_LINE(); if (self[gamepadSlot] != -1) {
        QXS_LINE(); if (!scr_gamepad_is_connected(self[gamepadSlot])) {
            QXS_LINE(); self[gamepadSlot] = -1;
            QXS_LINE(); Log("gamepad disconnected");
            QXS_LINE(); if (OnComputer()) {
                QXS_LINE(); Value slot = self[playerSlot];
                WITH (obj_SCREEN) {
                    QXS_LINE(); if (slot == 1) self[controlMode].Set(0, CONTROLMODE_KEYBOARD);
                    QXS_LINE(); self[joystick] = 0;
                }
                WITH (obj_Menus) {
                    QXS_LINE(); self[useMouse] = 1;
                    QXS_LINE(); self[joystick] = 0;
                }
                WITH (obj_char) {
                    QXS_LINE(); if (self[p] == slot - 1) self[joystick] = 0;
                }
            }
        }
    } else {
        QXS_LINE(); self[gamepadSlot] = inputdog_find_empty_gamepad_slot();
        QXS_LINE(); if (self[gamepadSlot] != -1) Log("found gamepad");
    }
    QXS_LINE(); SetCoopAvailability(inputdog_gamepad_count() >= 1 ? 1 : 0);
    return 0;
}

QXS_SCRIPT(inputdog_search_for_joysticks)
{
    QXS_LINE(); if (self[gamepadSlot] != -1) {
        QXS_LINE(); if (!joystick_exists(self[gamepadSlot])) {
            QXS_LINE(); self[gamepadSlot] = -1;
            QXS_LINE(); Log("joystick disconnected");
        }
    } else {
        QXS_LINE(); self[gamepadSlot] = inputdog_find_empty_joystick_slot();
        QXS_LINE(); if (self[gamepadSlot] != -1) Log("found joystick (slot ", self[gamepadSlot], ")");
    }
    return 0;
}

// Touch devices: player one moves between the touch controls and a pad by what was used last; a
// switch happens when the press that caused it ends.
QXS_SCRIPT(gamepad_check_mobile_status)
{
    QXS_LINE(); if (arg(0) != 1) return 0;
    QXS_LINE(); Value mode = ScreenMode();
    QXS_LINE(); if (mode == CONTROLMODE_TACTILE) {
        QXS_LINE(); Value pad = -1;
        QXS_LINE(); for (Value i = 0; i < scr_gamepad_get_device_count(); i += 1) {
            QXS_LINE(); if (scr_gamepad_is_connected(i)) {
                pad = i;
                break;
            }
        }
        QXS_LINE(); if (pad == -1) return 0;
        QXS_LINE(); if (PadUsedOnTouch(self, pad)) {
            QXS_LINE(); self[controlChangePress] = 1;
            return 0;
        }
        QXS_LINE(); if (self[controlChangePress] == 1) {
            QXS_LINE(); self[gamepadSlot] = -1;
            QXS_LINE(); gamepad_discovered(pad);
            QXS_LINE(); if (self[gamepadSlot] >= 0) {
                QXS_LINE(); PickPadMode(self);
                QXS_LINE(); self[controlChangePress] = 0;
                QXS_LINE(); Log("CONTROLMODE_GAMEPAD");
            }
        }
        QXS_LINE(); self[controlChangePress] = 0;
    } else if (mode == CONTROLMODE_XBOX || mode == CONTROLMODE_PS4 || mode == CONTROLMODE_TVOS) {
        QXS_LINE(); const bool connected = bool(scr_gamepad_is_connected(self[gamepadSlot]));
        QXS_LINE(); bool backToTouch = false;
        QXS_LINE(); if (!connected) {
            QXS_LINE(); self[controlChangePress] = 0;
            QXS_LINE(); backToTouch = true;
        }
        QXS_LINE(); if (device_mouse_check_button(0, 1)) {
            QXS_LINE(); self[controlChangePress] = 1;
        } else {
            QXS_LINE(); if (self[controlChangePress] == 1) backToTouch = true;
            QXS_LINE(); self[controlChangePress] = 0;
        }
        QXS_LINE(); if (backToTouch) {
            QXS_LINE(); self[gamepadSlot] = -1;
            QXS_LINE(); SetScreenMode(CONTROLMODE_TACTILE);
            QXS_LINE(); control_refresh_all();
            QXS_LINE(); self[controlChangePress] = 0;
            QXS_LINE(); Log("CONTROLMODE_TACTILE");
        } else if (connected && scr_gamepad_get_description(self[gamepadSlot]) != self[lastControllerName]) {
            QXS_LINE(); PickPadMode(self);
        }
    }
    return 0;
}

// tvOS: while player one is in a pad mode, a pad is found, watched and followed.
QXS_SCRIPT(gamepad_check_status)
{
    QXS_LINE(); Value mode = ScreenMode();
    QXS_LINE(); if (arg(0) != 1 || !(mode == CONTROLMODE_TVOS || mode == CONTROLMODE_XBOX || mode == CONTROLMODE_PS4))
        return 0;
    QXS_LINE(); if (self[gamepadSlot] < 0) {
        QXS_LINE(); for (Value i = 0; i < scr_gamepad_get_device_count(); i += 1) {
            QXS_LINE(); if (scr_gamepad_is_connected(i)) {
                QXS_LINE(); gamepad_discovered(i);
                QXS_LINE(); if (self[gamepadSlot] >= 0) {
                    QXS_LINE(); PickPadMode(self);
                    break;
                }
            }
        }
    } else if (scr_gamepad_is_connected(self[gamepadSlot])) {
        QXS_LINE(); if (scr_gamepad_get_description(self[gamepadSlot]) != self[lastControllerName]) PickPadMode(self);
    } else {
        QXS_LINE(); gamepad_lost(self[gamepadSlot]);
    }
    return 0;
}

// Switch: a changed pad is released and found again; a player takes the first free pad, and moves
// to another free pad as soon as that one is used.
QXS_SCRIPT(gamepad_check_switch_status)
{
    QXS_LINE(); Value player = arg(0);
    QXS_LINE(); if (self[gamepadSlot] != -1) {
        QXS_LINE(); if (!scr_gamepad_is_connected(self[gamepadSlot]) ||
                        scr_gamepad_get_description(self[gamepadSlot]) != self[gamepadName])
            gamepad_lost(self[gamepadSlot]);
    }
    QXS_LINE(); Value firstFree = -1;
    QXS_LINE(); Value usedFree = -1;
    QXS_LINE(); if (player == 1 || player == 2) {
        QXS_LINE(); Value a = of(global[inputP1])[gamepadSlot];
        QXS_LINE(); Value b = of(global[inputP2])[gamepadSlot];
        QXS_LINE(); if (player == 1 && !(global[twoPlayerMode] == 1 || global[twoPlayers] == 1)) b = -1;
        QXS_LINE(); for (Value i = 0; i < scr_gamepad_get_device_count(); i += 1) {
            QXS_LINE(); if (!scr_gamepad_is_connected(i) || i == a || i == b) continue;
            QXS_LINE(); if (firstFree == -1) firstFree = i;
            QXS_LINE(); if (usedFree != -1) continue;
            QXS_LINE(); bool used = false;
            QXS_LINE(); if (player == 1) {
                for (int32_t code : {gp_face1, gp_face2, gp_face3, gp_face4})
                    used = used || bool(scr_gamepad_button_check(i, code));
                used = used || abs(scr_gamepad_axis_value(i, gp_axislh)) > 0.5 || abs(scr_gamepad_axis_value(i, gp_axislv)) > 0.5;
            } else {
                used = global[char1] == noone && bool(scr_gamepad_button_check(i, gp_start));
            }
            QXS_LINE(); if (used) usedFree = i;
        }
    }
    QXS_LINE(); if (self[gamepadSlot] == -1 && firstFree != -1) {
        QXS_LINE(); Value setting = global[twoPlayerSetting];
        QXS_LINE(); if (player == 1 && firstFree == of(global[inputP2])[gamepadSlot]) {
            QXS_LINE(); Log("Reconnect P2 controller to P1 (", firstFree, ") (-)");
            QXS_LINE(); TakeFromPlayerTwo(firstFree);
        }
        QXS_LINE(); global[twoPlayerSetting] = setting;
        QXS_LINE(); gamepad_discovered(firstFree);
    }
    QXS_LINE(); if (self[gamepadSlot] != -1 && usedFree != -1 && usedFree != self[gamepadSlot] && global[roomT] > 5) {
        QXS_LINE(); Value setting = global[twoPlayerSetting];
        QXS_LINE(); if (player == 1 && usedFree == of(global[inputP2])[gamepadSlot]) {
            QXS_LINE(); Log("Reconnect P2 controller to P1 (", usedFree, ") (+)");
            QXS_LINE(); TakeFromPlayerTwo(usedFree);
        }
        QXS_LINE(); gamepad_lost(self[gamepadSlot]);
        QXS_LINE(); global[twoPlayerSetting] = setting;
        QXS_LINE(); gamepad_discovered(usedFree);
    }
    return 0;
}

QXS_SCRIPT(gamepad_check_coop)
{
    QXS_LINE(); Value n = inputdog_gamepad_count();
    QXS_LINE(); Value needed = self[controlMode] == CONTROLMODE_KEYBOARD ? 1 : 2;
    QXS_LINE(); SetCoopAvailability(n < needed ? 0 : 1);
    return 0;
}

QXS_SCRIPT(gamepad_get_switch_id)
{
    QXS_LINE(); if (!OSReal(OnSwitch)) return Value::Int64(0);
    QXS_LINE(); Value d = scr_gamepad_get_description(arg(0));
    static const char* const kNames[] = {"Handheld", "Joy-Con", "Joy-Con (L)", "Joy-Con (R)", "Pro Controller"};
    for (int32_t k = 0; k < 5; ++k) {
        QXS_LINE(); if (d == kNames[k]) return Value::Int64(k + 1);
    }
    return Value::Int64(0);
}

QXS_SCRIPT(scr_gamepad_get_model)
{
    QXS_LINE(); if (OnPS4()) return Value::Int64(4);
    QXS_LINE(); if (OnXbox()) return Value::Int64(2);
    QXS_LINE(); Value words = scr_separate_words(string_lower(arg(0)));
    QXS_LINE(); auto has = [&](const char* w) { return bool(scr_check_word(w, words)); };
    QXS_LINE(); if (has("xinput")) return Value::Int64(1);
    QXS_LINE(); if (has("xbox")) return Value::Int64(has("wireless") || has("bluetooth") || has("one") ? 2 : 3);
    QXS_LINE(); if (has("sony") || has("dualshock")) return Value::Int64(has("4") ? 4 : 5);
    QXS_LINE(); if (OnIOS() || OnTvOS()) return Value::Int64(has("mfi") || has("nimbus") ? 6 : 7);
    return Value::Int64(0);
}

// The words of a text between single spaces (newlines and "#" count as spaces); never empty.
QXS_SCRIPT(scr_separate_words)
{
    QXS_LINE(); Value words;
    QXS_LINE(); words.Set(0, "");
    QXS_LINE(); Value text = arg(0);
    QXS_LINE(); if (!is_string(text)) return words;
    QXS_LINE(); text = string_replace_all(text, "\n", " ");
    QXS_LINE(); text = string_replace_all(text, "#", " ");
    QXS_LINE(); Value i = 0;
    while (true) {
        QXS_LINE(); Value at = string_pos(" ", text);
        QXS_LINE(); if (!(at > 0)) break;
        QXS_LINE(); words.Set(i, string_copy(text, 1, at - 1));
        QXS_LINE(); text = string_copy(text, at + 1, string_length(text));
        QXS_LINE(); i += 1;
    }
    QXS_LINE(); words.Set(i, text);
    return words;
}

} // namespace game
