// The mappings from a manager's inputs into the button variables of the player character and of
// the objects that run menus: 1 pressed, 2 held, -1 released, 0 up.
#include "game/scripts/Input.h"

#include "game/scripts/Platform.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(p);
QXS_VAR(inputP1);
QXS_VAR(inputP2);
QXS_VAR(char0);
QXS_VAR(kbmControlSet);
QXS_VAR(controlMode);
QXS_VAR(usingGamepad);
QXS_VAR(switchGamepadMode);
QXS_VAR(joystick);
QXS_VAR(useMouse);
QXS_VAR(deadzone);
QXS_VAR(charState);
QXS_VAR(haxis);
QXS_VAR(vaxis);
QXS_VAR(jdis);
QXS_VAR(jdir);
QXS_VAR(left);
QXS_VAR(right);
QXS_VAR(up);
QXS_VAR(down);
QXS_VAR(sit);
QXS_VAR(select);
QXS_VAR(start);
QXS_VAR(buttonX);
QXS_VAR(buttonA);
QXS_VAR(buttonY);
QXS_VAR(buttonB);
QXS_VAR(lbumper);
QXS_VAR(rbumper);
QXS_VAR(ltrigger);
QXS_VAR(rtrigger);
QXS_VAR(controlsAreIdle);
QXS_VAR(buttonShoot);
QXS_VAR(buttonInteract);
QXS_VAR(buttonWeaponSwap);
QXS_VAR(buttonHeal);
QXS_VAR(buttonLoadoutSelect);
QXS_VAR(buttonLoadoutCancel);
QXS_VAR(buttonMenuSelect);
QXS_VAR(buttonMenuCancel);
QXS_VAR(buttonMenuDelete);
QXS_VAR(touch_points_max);
QXS_VAR(touch_input_press);
QXS_BUILTIN(instance_exists);
QXS_BUILTIN(point_distance);
QXS_BUILTIN(point_direction);
QXS_BUILTIN(mouse_check_button);
QXS_BUILTIN(mouse_wheel_down);
QXS_BUILTIN(mouse_wheel_up);
QXS_BUILTIN(keyboard_check);
QXS_BUILTIN(max);

// The button variables after the first fifteen inputs, in the order the mappings compute them.
const GameVar* const kButtons[15] = {&left,    &right,   &up,      &down,    &sit,     &select,   &start,  &buttonX,
                                     &buttonA, &buttonY, &buttonB, &lbumper, &rbumper, &ltrigger, &rtrigger};

Value ButtonState(const Value& id, const Value& manager)
{
    if (inputdog_pressed(id, manager))
        return 1;
    if (inputdog_down(id, manager))
        return 2;
    if (inputdog_released(id, manager))
        return -1;
    return 0;
}

bool IsDown(const Value& id, const Value& manager)
{
    return bool(inputdog_pressed(id, manager)) || bool(inputdog_down(id, manager));
}

// No manager to read: every button of the caller is up.
void ClearButtons(Instance& self)
{
    for (const GameVar* v : kButtons)
        self[*v] = 0;
    for (const GameVar* v : {&buttonShoot, &buttonInteract, &buttonWeaponSwap, &buttonHeal, &buttonLoadoutSelect,
                             &buttonLoadoutCancel, &buttonMenuSelect, &buttonMenuCancel, &buttonMenuDelete})
        self[*v] = 0;
    self[controlsAreIdle] = 1;
}

void Aliases(Instance& self)
{
    self[buttonShoot] = self[rtrigger].get();
    self[buttonInteract] = self[buttonY].get();
    self[buttonWeaponSwap] = self[buttonB].get();
    self[buttonHeal] = self[lbumper].get();
}

bool EightButtonsUp(Instance& self)
{
    for (const GameVar* v : {&buttonA, &buttonB, &buttonX, &buttonY, &lbumper, &rbumper, &rtrigger, &ltrigger})
        if (self[*v] != 0)
            return false;
    return true;
}

Value AnyTouchHeld()
{
    for (Value i = 0; i < global[touch_points_max]; i += 1)
        if (global[touch_input_press][i] == 1)
            return 1;
    return 0;
}

} // namespace

QXS_SCRIPT(inputdog_activate_char_controls)
{
    QXS_LINE(); if (self[p] == 1 && (OnMobile() || OnTvOS())) return 0;
    QXS_LINE(); Value m = self[p] == 0 ? global[inputP1].get() : global[inputP2].get();
    QXS_LINE(); if (!instance_exists(m)) {
        QXS_LINE(); ClearButtons(self);
        return 0;
    }
    QXS_LINE(); self[joystick] = of(m)[usingGamepad] ? 1 : 0;
    QXS_LINE(); Value h = inputdog_analog(1, m) - inputdog_analog(0, m);
    QXS_LINE(); of(m)[haxis] = h;
    QXS_LINE(); Value v = inputdog_analog(3, m) - inputdog_analog(2, m);
    QXS_LINE(); of(m)[vaxis] = v;
    QXS_LINE(); Value length = point_distance(0, 0, h, v);
    QXS_LINE(); of(m)[jdis] = length;
    QXS_LINE(); of(m)[jdir] = point_direction(0, 0, h, v);
    for (int32_t i = 0; i < 15; ++i) {
        QXS_LINE(); if (i == 10) {
            // On keyboard and mouse the wheel swaps weapons as a press.
            QXS_LINE(); const bool wheel = self[p] == 0 && Value(of(obj_SCREEN)[controlMode])[0] == CONTROLMODE_KEYBOARD &&
                                           (mouse_wheel_down() || mouse_wheel_up());
            QXS_LINE(); if (inputdog_pressed(10, m) || wheel) self[buttonB] = 1;
            else if (inputdog_down(10, m)) self[buttonB] = 2;
            else if (inputdog_released(10, m)) self[buttonB] = -1;
            else self[buttonB] = 0;
        } else {
            QXS_LINE(); self[*kButtons[i]] = ButtonState(i, m);
        }
    }
    QXS_LINE(); self[controlsAreIdle] = (length < self[deadzone] && EightButtonsUp(self)) ? 1 : 0;
    QXS_LINE(); if (self[controlsAreIdle] == 1 && self[charState] == 9) self[controlsAreIdle] = AnyTouchHeld() ? 0 : 1;
    QXS_LINE(); Aliases(self);
    return 0;
}

// Whether player one's binding in a slot of the keyboard control set is held.
QXS_SCRIPT(CheckInput)
{
    QXS_LINE(); if (self[p] == 1) return 0;
    QXS_LINE(); Value b = global[kbmControlSet][arg(0)];
    QXS_LINE(); if (b == -999999) return 0;
    QXS_LINE(); if (b == 2) return mouse_check_button(2);
    QXS_LINE(); if (b == 1) return mouse_check_button(1);
    QXS_LINE(); return keyboard_check(b);
}

// Player one's inputs for the controller, the menus and the credits.
QXS_SCRIPT(inputdog_activate_controls)
{
    QXS_LINE(); const bool onSwitch = bool(OnSwitch());
    QXS_LINE(); Value m = global[inputP1];
    QXS_LINE(); if (!instance_exists(m)) {
        QXS_LINE(); ClearButtons(self);
        return 0;
    }
    QXS_LINE(); const bool usingPad = bool(of(m)[usingGamepad]);
    QXS_LINE(); of(m)[haxis] = inputdog_analog(1, m) - inputdog_analog(0, m);
    QXS_LINE(); of(m)[vaxis] = inputdog_analog(3, m) - inputdog_analog(2, m);
    QXS_LINE(); of(m)[jdis] = point_distance(0, 0, of(m)[haxis], of(m)[vaxis]);
    QXS_LINE(); of(m)[jdir] = point_direction(0, 0, of(m)[haxis], of(m)[vaxis]);
    QXS_LINE(); const bool menusExist = bool(instance_exists(obj_Menus));
    QXS_LINE(); if (menusExist && !usingPad) {
        WITH (obj_Menus) {
            QXS_LINE(); self[useMouse] = 1;
            QXS_LINE(); self[joystick] = 0;
        }
    }
    // Either input's press wins over the other's hold, and a hold over a release.
    static const int32_t kDirections[4][2] = {{0, 20}, {1, 21}, {2, 18}, {3, 4}};
    for (int32_t d = 0; d < 4; ++d) {
        QXS_LINE(); const int32_t i = kDirections[d][0], j = kDirections[d][1];
        QXS_LINE(); Value state = 0;
        if (inputdog_pressed(i, m) || (menusExist && inputdog_pressed(j, m))) state = 1;
        else if (inputdog_down(i, m) || (menusExist && inputdog_down(j, m))) state = 2;
        else if (inputdog_released(i, m) || (menusExist && inputdog_released(j, m))) state = -1;
        QXS_LINE(); self[*kButtons[d]] = state;
    }
    QXS_LINE(); self[sit] = 0;
    for (int32_t i = 5; i < 15; ++i) {
        QXS_LINE(); self[*kButtons[i]] = ButtonState(i, m);
    }
    QXS_LINE(); Value zone = 0.3;
    WITH (global[char0]) {
        QXS_LINE(); zone = self[deadzone];
    }
    QXS_LINE(); self[controlsAreIdle] = (Value(of(m)[jdis]) < zone && EightButtonsUp(self)) ? 1 : 0;
    QXS_LINE(); Aliases(self);
    QXS_LINE(); if (!onSwitch) {
        QXS_LINE(); auto cancel = [&] { return IsDown(15, m) || (!usingPad && IsDown(11, m)) ? 1 : 0; };
        QXS_LINE(); self[buttonLoadoutSelect] = max(self[buttonA], self[buttonY]);
        QXS_LINE(); self[buttonLoadoutCancel] = self[buttonB].get();
        QXS_LINE(); if (self[buttonLoadoutCancel] <= 0) self[buttonLoadoutCancel] = cancel();
        QXS_LINE(); self[buttonMenuSelect] = max(self[buttonA], self[buttonY]);
        QXS_LINE(); if (self[buttonMenuSelect] <= 0) self[buttonMenuSelect] = IsDown(16, m) ? 1 : 0;
        QXS_LINE(); self[buttonMenuCancel] = self[buttonB].get();
        QXS_LINE(); if (self[buttonMenuCancel] <= 0) self[buttonMenuCancel] = cancel();
        QXS_LINE(); self[buttonMenuDelete] = self[buttonX].get();
        QXS_LINE(); if (self[buttonMenuDelete] <= 0) self[buttonMenuDelete] = IsDown(17, m) ? 1 : 0;
    } else {
        QXS_LINE(); const bool joyCon = bool(OnSwitchUsingJoyCon());
        QXS_LINE(); self[buttonLoadoutSelect] = joyCon ? self[rtrigger].get() : max(self[rtrigger], self[buttonB]);
        QXS_LINE(); self[buttonLoadoutCancel] = self[buttonA].get();
        QXS_LINE(); self[buttonMenuSelect] = self[buttonLoadoutSelect].get();
        QXS_LINE(); self[buttonMenuCancel] = self[buttonA].get();
        QXS_LINE(); self[buttonMenuDelete] = joyCon ? self[lbumper].get() : self[buttonY].get();
        QXS_LINE(); if (menusExist) self[buttonY] = 0;
    }
    return 0;
}

} // namespace game
