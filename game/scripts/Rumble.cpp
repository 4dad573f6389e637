// Rumble: a request stored on a player's manager, the one vibration operation that knows how each
// platform vibrates (the phone's haptics, HD rumble per motor, the engine's pad motors), stopping
// everything, and the phone's one-shot haptic cues.
#include "game/scripts/Input.h"

#include "game/scripts/FrameHelpers.h"
#include "game/scripts/Platform.h"
#include "game/scripts/Touch.h"

namespace game {
namespace {

QXS_VAR(rumble);
QXS_VAR(rumbleTime);
QXS_VAR(inputP1);
QXS_VAR(inputP2);
QXS_VAR(os_real);
QXS_VAR(game_loops);
QXS_VAR(useControllerVibration);
QXS_BUILTIN(floor);
QXS_BUILTIN(max);
QXS_BUILTIN(gamepad_set_vibration);
QXS_BUILTIN(iOS_vibration_start_level);
QXS_BUILTIN(iOS_vibration_feedback);
QXS_BUILTIN(switch_controller_vibrate_hd);

// A duration scaled for the platform's motors, never below one step.
Value Scaled(const Value& time, double factor)
{
    Value t = floor(time * factor);
    return t < 1 ? Value(1) : t;
}

} // namespace

QXS_SCRIPT(inputdog_set_rumble)
{
    QXS_LINE(); Value strength = arg(0);
    QXS_LINE(); Value time = floor(arg(1));
    QXS_LINE(); Value player = arg(2);
    QXS_LINE(); Value target = player == 1 ? global[inputP1].get() : (player == 2 ? global[inputP2].get() : Value(noone));
    WITH (target) {
        QXS_LINE(); if (global[os_real] == 21 && time > 0) time = Scaled(time, 0.65);
        else if (global[os_real] == 3 && time > 0) time = Scaled(time, 0.35);
        QXS_LINE(); self[rumble] = max((self[rumble] + strength) * 0.5, strength);
        QXS_LINE(); self[rumbleTime] = time;
    }
    return 0;
}

QXS_SCRIPT(gamepad_set_vibration_ex)
{
    QXS_LINE(); Value device = arg(0);
    QXS_LINE(); Value left = arg(1);
    QXS_LINE(); Value right = arg(2);
    QXS_LINE(); Value kind = arg(3);
    QXS_LINE(); Value platform = global[os_real];
    QXS_LINE(); if (platform == 3) {
        QXS_LINE(); Value level = (left + right) * 0.5;
        QXS_LINE(); if (level > 0) {
            // Below the lightest impact the selection tick stands in, every other step when faint.
            QXS_LINE(); if (level < 0.05) {
                QXS_LINE(); if (global[game_loops] % 2 == 0) iOS_vibration_feedback(10);
            } else if (level < 0.1) {
                QXS_LINE(); iOS_vibration_feedback(10);
            } else {
                QXS_LINE(); iOS_vibration_start_level(level);
            }
        }
    } else if (platform == 20) {
    } else if (platform == 21) {
        QXS_LINE(); if (kind == 6) return gamepad_set_vibration_ex(device, left, right, gamepad_get_switch_id(device));
        QXS_LINE(); const Value lowHz = 80, highHz = 120;
        QXS_LINE(); Value aL = left > 0 ? pow(left * 0.75 + 0.25, 1.5) : Value(0);
        QXS_LINE(); Value aR = right > 0 ? pow(right * 0.75 + 0.25, 1.5) : Value(0);
        QXS_LINE(); Value hL = aL < 0.5 ? aL * 0.25 : Value(0);
        QXS_LINE(); Value hR = aR < 0.5 ? aR * 0.25 : Value(0);
        QXS_LINE(); if (kind == 1) {
            QXS_LINE(); aL *= 0.5;
            QXS_LINE(); aR *= 0.5;
            QXS_LINE(); hL *= 0.5;
            QXS_LINE(); hR *= 0.5;
        }
        QXS_LINE(); const bool leftMotor = kind == 1 || kind == 2 || kind == 3 || kind == 5;
        QXS_LINE(); const bool rightMotor = kind == 1 || kind == 2 || kind == 4 || kind == 5;
        QXS_LINE(); if (leftMotor) switch_controller_vibrate_hd(device, 0, aL, lowHz, hL, highHz);
        QXS_LINE(); if (rightMotor) switch_controller_vibrate_hd(device, 1, aR, lowHz, hR, highHz);
    } else {
        QXS_LINE(); gamepad_set_vibration(device, left, right);
    }
    return 0;
}

QXS_SCRIPT(gamepad_rumble_off)
{
    QXS_LINE(); inputdog_set_rumble(0, 0, 1);
    QXS_LINE(); inputdog_set_rumble(0, 0, 2);
    QXS_LINE(); if (!OnIOS() && !OnTvOS()) {
        QXS_LINE(); Value n = scr_gamepad_get_device_count();
        QXS_LINE(); for (Value i = 0; i < n; i += 1) gamepad_set_vibration_ex(i, 0, 0, 6);
    } else {
        QXS_LINE(); gamepad_set_vibration_ex(0, 0, 0, 0);
    }
    return 0;
}

// The medium impact (kind 1) and the warning (kind 2) on a real phone, when the player wants them.
QXS_SCRIPT(iOS_set_vibration)
{
    QXS_LINE(); Value kind = arg(0);
    QXS_LINE(); if (global[useControllerVibration] && OSReal(OnIOS)) {
        QXS_LINE(); if (kind == 1) iOS_vibration_start_level(0.5);
        else if (kind == 2) iOS_vibration_feedback(22);
    }
    return 0;
}

QXS_SCRIPT(gamepad_vibration_init)
{
    return 0;
}

} // namespace game
