// The controller's inventory screen: when it must close, when it may open, its set-up on the first
// shown step, leaving it, the player held still and page changes; then the close-out and the pause
// menu opened by the start button.
#include "game/objects/SCREEN/SCREEN_Shared.h"

#include "game/scripts/FrameHelpers.h"
#include "game/scripts/Input.h"
#include "game/scripts/Layers.h"
#include "game/scripts/MathHelpers.h"
#include "game/scripts/Platform.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(inventoryShow);
QXS_VAR(inventoryShowCounter);
QXS_VAR(inventoryPage);
QXS_VAR(inventoryLoadoutMode);
QXS_VAR(inventoryLoadoutSlot);
QXS_VAR(inventoryLoadoutSelection);
QXS_VAR(inventoryLoadoutCenter);
QXS_VAR(loadoutPressT);
QXS_VAR(loadoutPressGate);
QXS_VAR(loadoutPreviewT);
QXS_VAR(loadoutPurchaseFlourish);
QXS_VAR(mapOpenPlease);
QXS_VAR(canControlMap);
QXS_VAR(fullWorldMap);
QXS_VAR(mapLabMap);
QXS_VAR(mapFocusX);
QXS_VAR(mapFocusY);
QXS_VAR(mapCursorT);
QXS_VAR(mapSequenceState);
QXS_VAR(mapSequenceT);
QXS_VAR(gamePause);
QXS_VAR(pauseMenuShow);
QXS_VAR(fade);
QXS_VAR(select);
QXS_VAR(start);
QXS_VAR(buttonY);
QXS_VAR(rbumper);
QXS_VAR(lbumper);
QXS_VAR(joystick);
QXS_VAR(buttonLoadoutCancel);
QXS_VAR(touch_flash_time);
QXS_VAR(playerHasMap);
QXS_VAR(charIsDying);
QXS_VAR(canEdit);
QXS_VAR(video_playing);
QXS_VAR(globalphase);
QXS_VAR(camState);
QXS_VAR(roomIsLab);
QXS_VAR(char0);
QXS_VAR(destroyedFinalBossAlt);
QXS_VAR(charState);
QXS_VAR(noControl);
QXS_VAR(nowalk);
QXS_VAR(noface);
QXS_VAR(noact);
QXS_VAR(state);
QXS_VAR(POP_OUT);
QXS_VAR(S_INGAME);
QXS_VAR(show_system_dialog);
QXS_VAR(system_dialog_exit_destroy);
QXS_VAR(inputP1);
QXS_VAR(room);
QXS_BUILTIN(instance_exists);
QXS_BUILTIN(event_user);
QXS_SCRIPT_REF(scr_touch_flash_init);
QXS_SCRIPT_REF(GetMapRoomCoordinates);
QXS_SCRIPT_REF(DuckMusic);
QXS_SCRIPT_REF(S2d_);
QXS_SCRIPT_REF(scr_gamepad_any_connected);

// The elevator shafts, where neither the inventory nor the pause menu opens during play.
bool InShaft(const Value& r)
{
    return bool(IsAny(r, rm_TelevatorShaft, rm_A_ElevatorShaftUpper, rm_A_ElevatorShaft));
}

// The pause menu, as the start button opens it.
Value OpenPauseMenu(GameFrame& qxsFrame)
{
    QXS_LINE(); const Value menu = instance_create(0, 0, obj_Menus);
    QXS_LINE(); WITH (menu) {
        Instance& it = qxsFrame.self;
        QXS_LINE(); it[state] = it[S_INGAME];
        QXS_LINE(); event_user(0);
        QXS_LINE(); S2d_(snd_MenuAction, 50, 0, 0.8);
    }
    return menu;
}

// A map reveal cut short after it paused the game gives the pause back, unless the pause menu now
// holds the game (the menu lifts it when it closes).
void AbandonMapReveal(Instance& self)
{
    const Value state = global[mapSequenceState];
    const bool paused = state > 2 || (state == 2 && global[mapSequenceT] >= 1);
    if (paused && self[pauseMenuShow] <= 0 && !instance_exists(obj_Menus))
        global[gamePause] = 0;
    global[mapSequenceState] = 0;
}

} // namespace

bool SCREEN_Inventory(GameFrame& qxsFrame, Instance& self)
{
    QXS_LINE(); const Value r = self[room];
    QXS_LINE(); bool closeInventory = false;
    QXS_LINE(); if (r == rm_Credits || self[fade] > 0 || self[pauseMenuShow] > 0 || global[canEdit] || global[video_playing] ||
                    of(obj_DATA)[charIsDying] ||
                    (instance_exists(global[char0]) && of(global[char0])[destroyedFinalBossAlt]))
        closeInventory = true;
    QXS_LINE(); if (global[globalphase] == 1 && r > 6 && global[camState] != 1 &&
                    IsAny(r, rm_TelevatorShaft, rm_Credits, rm_A_ElevatorShaftUpper, rm_A_ElevatorShaft))
        closeInventory = true;
    QXS_LINE(); WITH (obj_char) {
        QXS_LINE(); if (qxsFrame.self[charState] == 19) closeInventory = true;
    }

    // The map reveal may ask for the map to open, or close it, in this same step.
    QXS_LINE(); if (SCREEN_MapReveal(qxsFrame, self)) closeInventory = true;
    QXS_LINE(); SCREEN_LoadoutFlourish(qxsFrame, self);

    // Whether the player may toggle it now.
    QXS_LINE(); bool canOpenInventory = true;
    QXS_LINE(); WITH (obj_char) {
        QXS_LINE(); if (qxsFrame.self[noControl]) canOpenInventory = false;
    }
    QXS_LINE(); WITH (obj_ModuleSocket) {
        QXS_LINE(); if (qxsFrame.self[state] == qxsFrame.self[POP_OUT]) {
            QXS_LINE(); canOpenInventory = false;
            break;
        }
    }
    QXS_LINE(); if (global[mapSequenceState] > 0) canOpenInventory = false;

    QXS_LINE(); const bool request = self[mapOpenPlease] || (canOpenInventory && self[inventoryLoadoutMode] == 0 && self[select] == 1);
    QXS_LINE(); if (request && of(obj_DATA)[playerHasMap] && self[pauseMenuShow] == 0 && !global[canEdit] && !closeInventory) {
        QXS_LINE(); if (self[inventoryShow] > 0 && !self[mapOpenPlease] && canOpenInventory) {
            QXS_LINE(); closeInventory = true;
        } else if (self[inventoryShow] == 0 && self[inventoryShowCounter] <= 0) {
            QXS_LINE(); self[inventoryShow] = 1;
            QXS_LINE(); scr_touch_flash_init(self[inventoryPage] == 0 ? 40 : 30);
            QXS_LINE(); gamepad_rumble_off();
        }
    }
    QXS_LINE(); if (self[inventoryShow] <= 0 || closeInventory) return closeInventory;

    QXS_LINE(); if (self[inventoryShowCounter] < 1) {
        QXS_LINE(); self[canControlMap] = 1;
        QXS_LINE(); self[fullWorldMap] = 0;
        QXS_LINE(); gamepad_rumble_off();
        QXS_LINE(); const Value at = GetMapRoomCoordinates();
        QXS_LINE(); if (at.v.Kind() == KIND_ARRAY) {
            QXS_LINE(); self[mapFocusX] = at[0];
            QXS_LINE(); self[mapFocusY] = at[1] + 15;
        }
        QXS_LINE(); self[mapLabMap] = global[roomIsLab];
        QXS_LINE(); if (self[mapOpenPlease]) {
            QXS_LINE(); self[inventoryPage] = 1;
            QXS_LINE(); self[canControlMap] = 0;
            QXS_LINE(); self[fullWorldMap] = 0;
            QXS_LINE(); self[mapLabMap] = 0;
        }
        QXS_LINE(); if (self[inventoryLoadoutMode] > 0) self[inventoryPage] = 0;
        QXS_LINE(); self[inventoryLoadoutSlot] = -1;
        QXS_LINE(); self[inventoryLoadoutSelection] = 0;
        QXS_LINE(); self[loadoutPressT] = 0;
        QXS_LINE(); self[loadoutPressGate] = 0;
        QXS_LINE(); self[loadoutPreviewT] = 0;
        QXS_LINE(); self[loadoutPurchaseFlourish] = -1;
    } else if (self[inventoryShowCounter] > 1) {
        QXS_LINE(); self[mapOpenPlease] = 0;
    }
    // The cancel button belongs to a picked loadout slot first.
    QXS_LINE(); if (self[buttonLoadoutCancel] == 1 && !(self[inventoryPage] == 0 && self[inventoryLoadoutSlot] != -1) &&
                    canOpenInventory)
        closeInventory = true;
    QXS_LINE(); WITH (obj_char) {
        Instance& player = qxsFrame.self;
        QXS_LINE(); player[nowalk] = 2;
        QXS_LINE(); player[noface] = 2;
        QXS_LINE(); player[noact] = 2;
    }
    QXS_LINE(); DuckMusic(5, 25, 4, 2);
    QXS_LINE(); if (self[inventoryLoadoutMode] == 0 && self[canControlMap] == 1) {
        QXS_LINE(); int32_t flip = 0;
        QXS_LINE(); if (OnSwitchUsingJoyCon()) {
            QXS_LINE(); if (self[buttonY] == 1) flip = 1;
        } else if (self[rbumper] == 1) {
            QXS_LINE(); flip = 1;
        } else if (self[lbumper] == 1 && self[joystick] == 1) {
            QXS_LINE(); flip = -1;
        }
        QXS_LINE(); if (flip != 0) {
            QXS_LINE(); self[inventoryPage] = cycle(self[inventoryPage], flip, 1);
            QXS_LINE(); self[inventoryShowCounter] = 5;
            QXS_LINE(); S2d_(snd_MenuOpen, 100, 0, flip > 0 ? 1.2 : 1.16, 0.6);
        }
    }
    QXS_LINE(); if (self[inventoryLoadoutMode] > 0) SCREEN_LoadoutMeter(qxsFrame, self);
    QXS_LINE(); if (self[inventoryPage] != 0) {
        QXS_LINE(); self[inventoryLoadoutSlot] = -1;
        QXS_LINE(); self[inventoryLoadoutSelection] = 0;
    }
    QXS_LINE(); if (self[inventoryPage] == 0) {
        QXS_LINE(); SCREEN_LoadoutPage(qxsFrame, self);
    } else if (self[inventoryPage] == 1) {
        QXS_LINE(); if (SCREEN_MapPage(qxsFrame, self)) closeInventory = true;
    }
    return closeInventory;
}

void SCREEN_CloseOutAndPause(GameFrame& qxsFrame, Instance& self, bool closeInventory)
{
    QXS_LINE(); if (self[inventoryShowCounter] == 0 && self[inventoryShow] == 0) {
        QXS_LINE(); self[inventoryLoadoutMode] = 0;
        QXS_LINE(); self[mapCursorT] = 0;
        QXS_LINE(); self[fullWorldMap] = 0;
        QXS_LINE(); if (global[mapSequenceState] > 2) AbandonMapReveal(self);
    }
    QXS_LINE(); if (closeInventory) {
        QXS_LINE(); if (self[inventoryShow] > 0 && global[globalphase] == 1) S2d_(snd_MenuClose, 100, 0, 1, 1);
        QXS_LINE(); self[touch_flash_time] = 0;
        QXS_LINE(); self[inventoryLoadoutSlot] = -1;
        QXS_LINE(); self[inventoryShow] = 0;
        QXS_LINE(); AbandonMapReveal(self);
        QXS_LINE(); global[mapSequenceT] = 0;
    }
    QXS_LINE(); const Value counter = self[inventoryShowCounter];
    QXS_LINE(); if (self[inventoryPage] == 0 && counter > 3 && counter % 3 == 0 && counter <= 21)
        S2d_(snd_MenuCascade, 90, 0, 2.4, 0.5);
    QXS_LINE(); const Value centre = self[inventoryLoadoutCenter];
    QXS_LINE(); if (centre != 0 && centre % 3 == 0 && (centre <= 9 && centre >= -9)) S2d_(snd_MenuCascade, 90, 0, 2.8, 0.3);

    QXS_LINE(); const Value r = self[room];
    QXS_LINE(); const bool noPause = self[fade] > 0 || global[canEdit] || global[video_playing] || global[globalphase] != 1 ||
                                     r < 6 || global[camState] == 1 || InShaft(r);
    QXS_LINE(); const bool dying = bool(of(obj_DATA)[charIsDying]);
    QXS_LINE(); if (self[start] == 1 && !noPause && !instance_exists(obj_Menus) && !dying) OpenPauseMenu(qxsFrame);
    QXS_LINE(); if (OnTvOS() && !noPause && !instance_exists(obj_Menus) && !dying && !scr_gamepad_any_connected()) {
        QXS_LINE(); const Value menu = OpenPauseMenu(qxsFrame);
        QXS_LINE(); of(menu)[show_system_dialog] = 1;
        QXS_LINE(); of(menu)[system_dialog_exit_destroy] = 1;
    }
    QXS_LINE(); if (self[pauseMenuShow] > 0 && r > 6) DuckMusic(5, 25, 4, 4);
    QXS_LINE(); if (noPause) self[pauseMenuShow] = 0;
}

} // namespace game
