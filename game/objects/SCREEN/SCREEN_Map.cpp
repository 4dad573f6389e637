// The inventory's world map: the reveal that pauses the game, opens the map, glides to a new icon,
// stamps it and closes again; and the map page with its view switches, the cursor that snaps onto
// warp pads and the warp made by holding confirm on one.
#include "game/objects/SCREEN/SCREEN_Shared.h"

#include "game/scripts/FrameHelpers.h"
#include "game/scripts/Input.h"
#include "game/scripts/MapTables.h"
#include "game/scripts/MathHelpers.h"
#include "game/scripts/Platform.h"
#include "game/scripts/RoomChange.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(dt_factor);
QXS_VAR(gamePause);
QXS_VAR(appT);
QXS_VAR(char0);
QXS_VAR(inputP1);
QXS_VAR(mapSequenceState);
QXS_VAR(mapSequenceT);
QXS_VAR(mapSequenceDelay);
QXS_VAR(mapSequenceX);
QXS_VAR(mapSequenceY);
QXS_VAR(mapSequenceAbyssOpening);
QXS_VAR(mapFocusX);
QXS_VAR(mapFocusY);
QXS_VAR(mapOpenPlease);
QXS_VAR(canControlMap);
QXS_VAR(canMapWarp);
QXS_VAR(fullWorldMap);
QXS_VAR(mapLabMap);
QXS_VAR(touchMapWarpAvailable);
QXS_VAR(mapLongPressT);
QXS_VAR(mapCursorT);
QXS_VAR(inventoryShowCounter);
QXS_VAR(controlMode);
QXS_VAR(p);
QXS_VAR(ltrigger);
QXS_VAR(rtrigger);
QXS_VAR(buttonX);
QXS_VAR(buttonA);
QXS_VAR(lbumper);
QXS_VAR(sit);
QXS_VAR(buttonLoadoutSelect);
QXS_VAR(joystick);
QXS_VAR(left);
QXS_VAR(right);
QXS_VAR(up);
QXS_VAR(down);
QXS_VAR(haxis);
QXS_VAR(vaxis);
QXS_VAR(charState);
QXS_VAR(check);
QXS_VAR(successfulWarpTimes);
QXS_VAR(TS_WARP);
QXS_BUILTIN(instance_exists);
QXS_BUILTIN(is_array);
QXS_BUILTIN(array_height_2d);
QXS_BUILTIN(audio_is_playing);
QXS_BUILTIN(clamp);
QXS_BUILTIN(abs);
QXS_BUILTIN(sign);
QXS_BUILTIN(lengthdir_x);
QXS_BUILTIN(lengthdir_y);
QXS_BUILTIN(point_direction);
QXS_BUILTIN(point_distance);
QXS_BUILTIN(random);
QXS_BUILTIN(sprite_get_width);
QXS_BUILTIN(sprite_get_height);
QXS_SCRIPT_REF(S2d_);
QXS_SCRIPT_REF(TutStateChange);
QXS_SCRIPT_REF(TutCompleteState);

// The reveal hands the map back: the inventory closes later in this step and the game goes on.
void FinishReveal(Instance& self)
{
    global[mapSequenceState] = 0;
    global[mapSequenceT] = 0;
    global[gamePause] = 0;
    self[canControlMap] = 1;
}

void NextRevealState(const Value& state)
{
    global[mapSequenceState] = state;
    global[mapSequenceT] = 0;
}

// The refusal beep of the map page; on the Switch the right trigger held keeps it quiet.
void Refuse(Instance& self)
{
    if (!(OnSwitch() && self[rtrigger] != 0))
        S2d_(snd_GenericError, 50, 0);
}

// A stick axis with its dead zone taken out, the rest stretched back to the full range.
Value DeadZoned(const Value& a)
{
    constexpr double deadZone = 0.3;
    if (abs(a) - deadZone < 0)
        return 0;
    return sign(a) * (abs(a) - deadZone) * 1.42857142857143;
}

} // namespace

bool SCREEN_MapReveal(GameFrame& qxsFrame, Instance& self)
{
    bool closeInventory = false;
    // The delay waits out a pause; from the map's opening on, the reveal's own pause does not stop it.
    QXS_LINE(); if (global[mapSequenceState] > 0 && !(ActionIsPaused() && global[mapSequenceState] < 2))
        global[mapSequenceT] += global[dt_factor];
    QXS_LINE(); const Value state = global[mapSequenceState];
    QXS_LINE(); const Value t = global[mapSequenceT];
    QXS_LINE(); if (state == 1) {
        QXS_LINE(); if (t >= global[mapSequenceDelay]) NextRevealState(2);
    } else if (state == 2) {
        QXS_LINE(); if (t == 1) {
            QXS_LINE(); if (!global[gamePause]) gamepad_rumble_off();
            QXS_LINE(); global[gamePause] = 1;
            QXS_LINE(); self[mapOpenPlease] = 1;
        }
        QXS_LINE(); if (t >= 25) {
            QXS_LINE(); if (global[mapSequenceX] >= 0) {
                QXS_LINE(); const Value glideSpeed = Curve_Coserp(0, 6, clamp((t - 25) / 20, 0, 1));
                QXS_LINE(); const Value dir = point_direction(self[mapFocusX], self[mapFocusY], global[mapSequenceX], global[mapSequenceY]);
                QXS_LINE(); self[mapFocusX] += lengthdir_x(global[dt_factor] * glideSpeed, dir);
                QXS_LINE(); self[mapFocusY] += lengthdir_y(global[dt_factor] * glideSpeed, dir);
                QXS_LINE(); if (!audio_is_playing(snd_MenuScroll)) S2d_(snd_MenuScroll, 50, 0, Lerp(1.5, 1.6, glideSpeed), 0.1);
                // The view stops where it arrives, within the top speed of the target.
                QXS_LINE(); if (point_distance(self[mapFocusX], self[mapFocusY], global[mapSequenceX], global[mapSequenceY]) < 6)
                    NextRevealState(3);
            } else {
                QXS_LINE(); NextRevealState(3);
            }
        }
    } else if (state == 3) {
        QXS_LINE(); if (t > 120) {
            QXS_LINE(); S2d_(snd_Autosave, 70, 0, 3.0, 0.4);
            QXS_LINE(); NextRevealState(4);
        }
    } else if (state == 4) {
        QXS_LINE(); if (t == 60) {
            QXS_LINE(); if (global[mapSequenceAbyssOpening]) {
                QXS_LINE(); NextRevealState(5);
            } else {
                QXS_LINE(); FinishReveal(self);
                closeInventory = true;
            }
        }
    } else if (state == 5) {
        QXS_LINE(); if (t == 1) S2d_(snd_HalFlash, 80, 0, 1 + mirand(0.02), 0.5);
        QXS_LINE(); if (t == 30) S2d_(snd_Heartbeat_v2, 50, 0, 0.65 + random(0.05), 2.0);
        QXS_LINE(); if (t == 120) {
            QXS_LINE(); FinishReveal(self);
            QXS_LINE(); global[mapSequenceAbyssOpening] = 0;
            closeInventory = true;
        }
    }
    return closeInventory;
}

bool SCREEN_MapPage(GameFrame& qxsFrame, Instance& self)
{
    bool closeInventory = false;
    QXS_LINE(); self[canMapWarp] = 1;
    QXS_LINE(); if (instance_exists(obj_HalBoss)) self[canMapWarp] = 0;
    QXS_LINE(); bool noWarpArea = false;
    QXS_LINE(); WITH (obj_NoWarp) {
        QXS_LINE(); if (qxsFrame.self[check]) noWarpArea = true;
    }
    QXS_LINE(); if (noWarpArea) self[canMapWarp] = 0;
    QXS_LINE(); if (instance_exists(global[char0]) && IsAny(of(global[char0])[charState], 15, 19, 16)) self[canMapWarp] = 0;

    // The view switches: the triggers, or the Joy-Con's buttons, or the keys without a gamepad.
    QXS_LINE(); const Value modes = self[controlMode];
    QXS_LINE(); const bool noPad = bool(is_array(modes)) && modes[self[p]] == 100;
    QXS_LINE(); bool toggleFull = self[ltrigger] == 1;
    QXS_LINE(); if (OnSwitchUsingJoyCon()) {
        QXS_LINE(); toggleFull = self[buttonX] == 1;
    } else if (noPad) {
        QXS_LINE(); toggleFull = self[sit] == 1;
    }
    QXS_LINE(); if (toggleFull && self[canControlMap]) {
        QXS_LINE(); S2d_(snd_MenuOpen, 100, 0, 1.3, 0.55);
        QXS_LINE(); self[fullWorldMap] = self[fullWorldMap] ? 0 : 1;
        QXS_LINE(); self[inventoryShowCounter] = 5;
    }
    QXS_LINE(); if (!self[fullWorldMap]) {
        QXS_LINE(); bool toggleLab = self[rtrigger] == 1;
        QXS_LINE(); if (OnSwitchUsingJoyCon()) {
            QXS_LINE(); toggleLab = self[lbumper] == 1;
        } else if (noPad) {
            QXS_LINE(); toggleLab = self[buttonA] == 1;
        }
        QXS_LINE(); if (toggleLab && self[canControlMap]) {
            QXS_LINE(); S2d_(snd_MenuOpen, 100, 0, 1.3, 0.55);
            QXS_LINE(); self[mapLabMap] = self[mapLabMap] ? 0 : 1;
            QXS_LINE(); self[inventoryShowCounter] = 5;
        }
    }
    // The cursor, the snapping and the warp belong to the cursor map, and not to a reveal.
    QXS_LINE(); if (self[fullWorldMap] || !self[canControlMap]) return closeInventory;

    QXS_LINE(); Value moveX = 0, moveY = 0;
    QXS_LINE(); if (self[joystick] == 0) {
        QXS_LINE(); if (self[left] > 0) moveX = -0.8;
        QXS_LINE(); if (self[right] > 0) moveX = 0.8;
        QXS_LINE(); if (self[up] > 0) moveY = -0.8;
        QXS_LINE(); if (self[down] > 0) moveY = 0.8;
    } else {
        QXS_LINE(); moveX = DeadZoned(of(global[inputP1])[haxis]);
        QXS_LINE(); moveY = DeadZoned(of(global[inputP1])[vaxis]);
    }
    QXS_LINE(); self[mapFocusX] += moveX * 8 * global[dt_factor];
    QXS_LINE(); self[mapFocusY] += moveY * 8 * global[dt_factor];
    QXS_LINE(); const Value moveSpeed = clamp(point_distance(0, 0, moveX, moveY), 0, 1);
    QXS_LINE(); if (moveSpeed > 0 && !audio_is_playing(snd_MenuScroll)) S2d_(snd_MenuScroll, 90, 0, Lerp(0.7, 0.8, moveSpeed), 0.05);
    QXS_LINE(); self[mapFocusX] = clamp(self[mapFocusX], 0, sprite_get_width(spr_Map));
    QXS_LINE(); self[mapFocusY] = clamp(self[mapFocusY], 0, sprite_get_height(spr_Map));

    // A pad within 12 pixels of the cursor pulls it on; the last such pad is the one warped to.
    QXS_LINE(); self[touchMapWarpAvailable] = 0;
    QXS_LINE(); const Value pads = GetMapWarpPads();
    QXS_LINE(); const Value rows = is_array(pads) ? array_height_2d(pads) : Value(0);
    QXS_LINE(); Value snapPad = noone;
    QXS_LINE(); for (Value i = 0; i < rows; i += 1) {
        QXS_LINE(); const Value x = pads[at(i, 1)], y = pads[at(i, 2)];
        QXS_LINE(); if (x - 12 < self[mapFocusX] && self[mapFocusX] < x + 12 && y - 12 < self[mapFocusY] && self[mapFocusY] < y + 12) {
            QXS_LINE(); snapPad = pads[at(i, 0)];
            QXS_LINE(); self[mapFocusX] = approach(self[mapFocusX], x, global[dt_factor] * 1.5);
            QXS_LINE(); self[mapFocusY] = approach(self[mapFocusY], y, global[dt_factor] * 1.5);
            QXS_LINE(); self[touchMapWarpAvailable] = 1;
        }
    }

    // Holding confirm on a pad fills the warp in 30 frames; letting go drains it in 15.
    QXS_LINE(); if (snapPad != noone && self[buttonLoadoutSelect] > 0) {
        QXS_LINE(); if (self[canMapWarp]) {
            QXS_LINE(); self[mapLongPressT] = approach(self[mapLongPressT], 1, global[dt_factor] / 30);
            QXS_LINE(); if (global[appT] % 5 == 0) S2d_(snd_GeneralInteract, 90, 0, 1 + self[mapLongPressT] * 0.3, 0.25);
        } else if (self[buttonLoadoutSelect] == 1) {
            QXS_LINE(); Refuse(self);
        }
    } else {
        QXS_LINE(); self[mapLongPressT] = approach(self[mapLongPressT], 0, global[dt_factor] / 15);
    }
    QXS_LINE(); if (snapPad == noone && self[buttonLoadoutSelect] == 1) {
        QXS_LINE(); self[mapCursorT] = 0;
        QXS_LINE(); Refuse(self);
    }
    QXS_LINE(); if (snapPad != noone && self[mapLongPressT] == 1) {
        // The first warp ever also ticks off the warp prompt.
        QXS_LINE(); const Target data = of(obj_DATA);
        QXS_LINE(); if (data[successfulWarpTimes] == 0) {
            QXS_LINE(); TutStateChange(self[TS_WARP]);
            QXS_LINE(); TutCompleteState();
        }
        QXS_LINE(); data[successfulWarpTimes] += 1;
        QXS_LINE(); S2d_(snd_MenuLoadComplete, 90, 0, 1.0);
        QXS_LINE(); S2d_(snd_CompanionPing, 100, 0, 0.8, 1.0);
        closeInventory = true;
        QXS_LINE(); self[mapLongPressT] = 0;
        QXS_LINE(); GoToRoom(snapPad, 3, obj_WarpPad, "obj");
    }
    return closeInventory;
}

} // namespace game
