// Control modes: the pad layout each mode gives a manager, switching a player's mode (moving a pad
// between the players where asked), player one's mode mirrored into the controller, menus and
// characters, and whether two players may play.
#include "game/scripts/Input.h"

#include "game/scripts/Platform.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(controlMode);
QXS_VAR(thirdPartyControls);
QXS_VAR(switchGamepadMode);
QXS_VAR(customGamepadInputs_a);
QXS_VAR(gamepadSlot);
QXS_VAR(inputP1);
QXS_VAR(inputP2);
QXS_VAR(joystick);
QXS_VAR(useMouse);
QXS_VAR(deadzone);
QXS_VAR(coopPlayerOneControlMode);
QXS_VAR(coopPlayerOneThirdPartyControls);
QXS_VAR(coopPlayerTwoControlMode);
QXS_VAR(coopPlayerTwoThirdPartyControls);
QXS_VAR(twoPlayerSetting);
QXS_VAR(twoPlayerAllowed);
QXS_VAR(twoPlayerMode);
QXS_BUILTIN(event_user);
QXS_BUILTIN(instance_exists);
QXS_SCRIPT_REF(P2DropOut);

constexpr int32_t kLeave = -1;
constexpr int32_t kClear = -999999;

enum Layout { STANDARD, APPLE, COMPUTER, RAW_PS, JOYCON };

// Pad codes of inputs 4 to 14 and 16 by layout; kLeave keeps what the input holds.
const int32_t kLayouts[5][12] = {
    {gp_padd, gp_select, gp_start, gp_face3, gp_face1, gp_face4, gp_face2, gp_shoulderl, gp_shoulderr, gp_shoulderlb,
     gp_shoulderrb, kLeave},
    {gp_padd, gp_padu, gp_start, gp_face3, gp_face1, gp_face4, gp_face2, gp_shoulderl, gp_shoulderr, gp_shoulderlb,
     gp_shoulderrb, kLeave},
    {kLeave, gp_select, gp_start, gp_face3, gp_face1, gp_face4, gp_face2, gp_shoulderl, gp_shoulderr, gp_shoulderlb,
     gp_shoulderrb, kLeave},
    {kLeave, 8, 9, 0, 1, 3, 2, 4, 5, 6, 7, kLeave},
    {gp_face1 + 0x4000, gp_face4 + 0x4000, gp_start, gp_face3, gp_face1, gp_shoulderr, gp_face2 + 0x4000, gp_face4,
     gp_face3 + 0x4000, gp_stickl, gp_face2, gp_shoulderl}};

void Apply(Instance& self, Layout layout)
{
    for (int32_t k = 0; k < 12; ++k) {
        const int32_t code = kLayouts[layout][k];
        if (code != kLeave)
            self[customGamepadInputs_a].Set(k < 11 ? 4 + k : 16, code);
    }
}

bool OnApple()
{
    return OnIOS() || OnTvOS();
}

// The player's manager takes the other manager's pad when it has none.
void TakePad(Instance& self, const Value& from)
{
    self[gamepadSlot] = of(from)[gamepadSlot];
    of(from)[gamepadSlot] = -1;
}

bool CanTakePad(Instance& self, const Value& from)
{
    return self[gamepadSlot] == -1 && instance_exists(from) && Value(of(from)[gamepadSlot]) != -1;
}

} // namespace

QXS_SCRIPT(inputdog_set_controlmode_controls)
{
    QXS_LINE(); Value mode = self[controlMode];
    QXS_LINE(); if (mode == CONTROLMODE_PS4) {
        QXS_LINE(); if (OnApple()) Apply(self, APPLE);
        else Apply(self, self[thirdPartyControls] ? COMPUTER : RAW_PS);
    } else if (mode == CONTROLMODE_XBOX) {
        QXS_LINE(); Apply(self, OnApple() ? APPLE : COMPUTER);
    } else if (mode == CONTROLMODE_SWITCH) {
        QXS_LINE(); Value kind = self[switchGamepadMode];
        QXS_LINE(); if (kind == 2) Log("Configure Switch Gamepad = Joy-Con");
        else if (kind == 5) Log("Configure Switch Gamepad = Pro Controller");
        else if (kind == 3) Log("Configure Switch Gamepad = Joy-Con (L)");
        else if (kind == 4) Log("Configure Switch Gamepad = Joy-Con (R)");
        else Log("Configure Switch Gamepad = Handheld");
        QXS_LINE(); if (kind == 3 || kind == 4) {
            QXS_LINE(); Apply(self, JOYCON);
        } else {
            QXS_LINE(); Apply(self, STANDARD);
            QXS_LINE(); self[customGamepadInputs_a].Set(16, kClear);
        }
    } else if (mode == CONTROLMODE_TACTILE) {
        QXS_LINE(); Apply(self, STANDARD);
    } else if (mode == CONTROLMODE_TVOS) {
        QXS_LINE(); Apply(self, APPLE);
    }
    return 0;
}

QXS_SCRIPT(inputdog_switch_controlmode)
{
    QXS_LINE(); Value player = arg(0);
    QXS_LINE(); Value mode = arg(1);
    QXS_LINE(); Value thirdParty = arg(2);
    QXS_LINE(); const bool takePad = argument_count() > 3 && bool(arg(3));
    WITH (obj_SCREEN) {
        QXS_LINE(); self[controlMode].Set(player - 1, mode);
    }
    QXS_LINE(); if (player == 1) {
        WITH (global[inputP1]) {
            QXS_LINE(); if (takePad && mode != CONTROLMODE_KEYBOARD && CanTakePad(self, global[inputP2])) TakePad(self, global[inputP2]);
            QXS_LINE(); self[controlMode] = mode;
            QXS_LINE(); self[thirdPartyControls] = thirdParty;
            QXS_LINE(); event_user(2);
        }
    } else if (player == 2) {
        WITH (global[inputP2]) {
            QXS_LINE(); if (takePad && mode != CONTROLMODE_KEYBOARD && CanTakePad(self, global[inputP1])) {
                QXS_LINE(); TakePad(self, global[inputP1]);
                // On a computer the player left without a pad goes to the keyboard.
                QXS_LINE(); if (OnComputer()) {
                    WITH (obj_SCREEN) {
                        QXS_LINE(); self[coopPlayerOneControlMode] = CONTROLMODE_KEYBOARD;
                    }
                    QXS_LINE(); inputdog_switch_controlmode(1, CONTROLMODE_KEYBOARD, 0, 1);
                }
            }
            QXS_LINE(); self[controlMode] = mode;
            QXS_LINE(); self[thirdPartyControls] = thirdParty;
            QXS_LINE(); event_user(2);
        }
    }
    return 0;
}

QXS_SCRIPT(inputdog_set_primary_controlmode_vars)
{
    QXS_LINE(); Value mode = arg(0);
    QXS_LINE(); if (mode != CONTROLMODE_KEYBOARD && !(mode >= CONTROLMODE_XBOX && mode <= CONTROLMODE_TVOS)) return 0;
    QXS_LINE(); const bool keyboard = mode == CONTROLMODE_KEYBOARD;
    WITH (obj_SCREEN) {
        QXS_LINE(); self[joystick] = keyboard ? 0 : 1;
        QXS_LINE(); self[controlMode].Set(0, mode);
    }
    WITH (obj_Menus) {
        QXS_LINE(); self[useMouse] = keyboard ? 1 : 0;
        QXS_LINE(); self[joystick] = keyboard ? 0 : 1;
    }
    WITH (obj_char) {
        QXS_LINE(); self[joystick] = keyboard ? 0 : 1;
        QXS_LINE(); self[deadzone] = keyboard ? 0.3 : 0.15;
    }
    return 0;
}

// Deals pads and modes out again for the co-op setting (computers only).
QXS_SCRIPT(AssignGamepadsAndResetInput)
{
    QXS_LINE(); if (!OnComputer()) return 0;
    QXS_LINE(); if (scr_twoPlayerSetting()) {
        QXS_LINE(); Value screen = obj_SCREEN;
        QXS_LINE(); inputdog_switch_controlmode(1, of(screen)[coopPlayerOneControlMode], of(screen)[coopPlayerOneThirdPartyControls], 1);
        QXS_LINE(); inputdog_switch_controlmode(2, of(screen)[coopPlayerTwoControlMode], of(screen)[coopPlayerTwoThirdPartyControls], 1);
    } else {
        QXS_LINE(); P2DropOut(0);
    }
    QXS_LINE(); Log("gamepad slot player 1: ", of(global[inputP1])[gamepadSlot]);
    QXS_LINE(); Log("gamepad slot player 2: ", of(global[inputP2])[gamepadSlot]);
    return 0;
}

QXS_SCRIPT(CanChangeP0Controls)
{
    QXS_LINE(); return scr_twoPlayerSetting() ? 0 : 1;
}

QXS_SCRIPT(SetCoopAvailability)
{
    QXS_LINE(); if (arg(0) && !instance_exists(obj_BossRush)) {
        QXS_LINE(); global[twoPlayerAllowed] = 1;
        return 0;
    }
    QXS_LINE(); global[twoPlayerAllowed] = 0;
    QXS_LINE(); global[twoPlayerMode] = 0;
    QXS_LINE(); P2DropOut(0);
    return 0;
}

QXS_SCRIPT(scr_twoPlayerSetting)
{
    QXS_LINE(); return (global[twoPlayerSetting] && global[twoPlayerAllowed]) ? 1 : 0;
}

} // namespace game
