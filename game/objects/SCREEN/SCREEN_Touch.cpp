// The controller's menu inputs: its buttons mapped from player one's inputs, and with touch controls
// the world map dragged by a finger (gliding on after it lifts) and the on-screen regions turned into
// the presses of the inventory's buttons.
#include "game/objects/SCREEN/SCREEN_Shared.h"

#include "game/scripts/Input.h"
#include "game/scripts/MathHelpers.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(char0);
QXS_VAR(touch_input_press);
QXS_VAR(touch_input_x);
QXS_VAR(touch_input_y);
QXS_VAR(touch_input_x_start);
QXS_VAR(touch_input_y_start);
QXS_VAR(bezel_editor_enabled);
QXS_VAR(touchMapLocked);
QXS_VAR(touchMapFinger);
QXS_VAR(touchMapTime);
QXS_VAR(touchMapStartX);
QXS_VAR(touchMapStartY);
QXS_VAR(touchMapLastX);
QXS_VAR(touchMapLastY);
QXS_VAR(touchMapPreviousX);
QXS_VAR(touchMapPreviousY);
QXS_VAR(touchMapInertiaDirection);
QXS_VAR(touchMapInertiaSpeed);
QXS_VAR(mapFocusX);
QXS_VAR(mapFocusY);
QXS_VAR(fullWorldMap);
QXS_VAR(canControlMap);
QXS_VAR(touchSelect);
QXS_VAR(touchLast);
QXS_VAR(touch_region_last);
QXS_VAR(touch_region_last_finger);
QXS_VAR(touch_flash_time);
QXS_VAR(buttonLoadoutSelect);
QXS_VAR(buttonLoadoutCancel);
QXS_VAR(buttonInteract);
QXS_VAR(ltrigger);
QXS_VAR(rtrigger);
QXS_VAR(inventoryPage);
QXS_VAR(inventoryShowCounter);
QXS_VAR(inventoryLoadoutMode);
QXS_VAR(inventoryLoadoutSlot);
QXS_VAR(inventoryLoadoutSelection);
QXS_VAR(loadoutPurchaseFlourish);
QXS_VAR(loadoutPreviewT);
QXS_VAR(inventoryButtonFlashT);
QXS_VAR(mapButtonFlashT);
QXS_VAR(mapZoomFlashT);
QXS_VAR(mapLayerFlashT);
QXS_VAR(gearbitUpgradeFlashT);
QXS_VAR(inventoryWeaponFlash1T);
QXS_VAR(inventoryWeaponFlash2T);
QXS_VAR(skillFlashT);
QXS_VAR(bezeledOpen);
QXS_VAR(roomSelect);
QXS_VAR(roomSelectWait);
QXS_BUILTIN(clamp);
QXS_BUILTIN(dcos);
QXS_BUILTIN(dsin);
QXS_BUILTIN(point_direction);
QXS_BUILTIN(point_distance);
QXS_BUILTIN(sprite_get_width);
QXS_BUILTIN(sprite_get_height);
QXS_SCRIPT_REF(scr_touch_region_check);
QXS_SCRIPT_REF(scr_touch_flash_init);
QXS_SCRIPT_REF(scr_bezel_editor_step);
QXS_SCRIPT_REF(CloseEditorMenus);
QXS_SCRIPT_REF(S2d_);

// The finger that owns the map moves it; when it lifts, its last movement glides on.
void DragMap(GameFrame& qxsFrame, Instance& self)
{
    QXS_LINE(); const Value f = self[touchMapFinger];
    QXS_LINE(); if (global[touch_input_press][f] == 1) {
        QXS_LINE(); if (self[touchMapTime] == 0) {
            QXS_LINE(); self[touchMapStartX] = self[mapFocusX].get();
            QXS_LINE(); self[touchMapStartY] = self[mapFocusY].get();
            QXS_LINE(); self[touchMapLastX] = self[touchMapStartX].get();
            QXS_LINE(); self[touchMapLastY] = self[touchMapStartY].get();
            QXS_LINE(); self[touchMapPreviousX] = self[touchMapStartX].get();
            QXS_LINE(); self[touchMapPreviousY] = self[touchMapStartY].get();
            QXS_LINE(); self[touchMapInertiaSpeed] = 0;
        }
        QXS_LINE(); self[touchMapTime] += 1;
        QXS_LINE(); const Value dragDX = global[touch_input_x_start][f] - global[touch_input_x][f];
        QXS_LINE(); const Value dragDY = global[touch_input_y_start][f] - global[touch_input_y][f];
        QXS_LINE(); if (!self[fullWorldMap]) {
            QXS_LINE(); self[mapFocusX] = self[touchMapStartX] + dragDX;
            QXS_LINE(); self[mapFocusY] = self[touchMapStartY] + dragDY;
        }
        QXS_LINE(); self[mapFocusX] = clamp(self[mapFocusX], -32, sprite_get_width(spr_Map) + 32);
        QXS_LINE(); self[mapFocusY] = clamp(self[mapFocusY], -32, sprite_get_height(spr_Map) + 32);
        QXS_LINE(); self[touchMapPreviousX] = self[touchMapLastX].get();
        QXS_LINE(); self[touchMapPreviousY] = self[touchMapLastY].get();
        QXS_LINE(); self[touchMapLastX] = self[mapFocusX].get();
        QXS_LINE(); self[touchMapLastY] = self[mapFocusY].get();
    } else {
        QXS_LINE(); self[touchSelect] = 0;
        QXS_LINE(); self[touchMapLocked] = 0;
        QXS_LINE(); self[touchMapTime] = 0;
        QXS_LINE(); self[touchMapFinger] = -1;
        QXS_LINE(); self[touchMapInertiaDirection] =
            point_direction(self[touchMapPreviousX], self[touchMapPreviousY], self[touchMapLastX], self[touchMapLastY]);
        QXS_LINE(); self[touchMapInertiaSpeed] =
            point_distance(self[touchMapPreviousX], self[touchMapPreviousY], self[touchMapLastX], self[touchMapLastY]);
    }
}

// A tap on a page tab: the shown page's cascade jumps to its end, the other page opens.
void PageTab(Instance& self, double page, double cascadeEnd, double flash, const GameVar& flashTimer)
{
    if (self[inventoryPage] == page) {
        self[inventoryShowCounter] = cascadeEnd;
        self[touch_flash_time] = 0;
    } else {
        self[inventoryPage] = page;
        self[inventoryShowCounter] = 5;
        scr_touch_flash_init(flash);
    }
    S2d_(snd_MenuOpen, 100, 0, 1.2, 0.4);
    self[flashTimer] = 20;
}

} // namespace

void SCREEN_MenuInputs(GameFrame& qxsFrame, Instance& self, bool tactileActive)
{
    QXS_LINE(); inputdog_activate_controls();
    QXS_LINE(); if (!tactileActive) return;

    QXS_LINE(); if (self[touchMapLocked] && self[touchMapFinger] >= 0) DragMap(qxsFrame, self);
    // The glide is neither clamped nor scaled by the frame time.
    QXS_LINE(); if (self[touchMapInertiaSpeed] > 0.01) {
        QXS_LINE(); self[mapFocusX] += self[touchMapInertiaSpeed] * dcos(self[touchMapInertiaDirection]);
        QXS_LINE(); self[mapFocusY] -= self[touchMapInertiaSpeed] * dsin(self[touchMapInertiaDirection]);
        QXS_LINE(); self[touchMapInertiaSpeed] *= 0.8;
    }

    QXS_LINE(); const Value touchAction = scr_touch_region_check();
    QXS_LINE(); Value touchSound = noone;
    QXS_LINE(); bool touchHaptic = false;
    QXS_LINE(); Value touchSkill = -1;
    QXS_LINE(); const bool fresh = touchAction != self[touchLast];
    QXS_LINE(); if (touchAction == 1) {
        QXS_LINE(); self[bezeledOpen] = self[bezeledOpen] ? 0 : 1;
        QXS_LINE(); if (self[roomSelect]) self[roomSelect] = 0;
    } else if (touchAction == 2) {
        QXS_LINE(); self[bezeledOpen] = 0;
        QXS_LINE(); if (self[roomSelect] == 0) CloseEditorMenus();
        QXS_LINE(); self[roomSelect] = swap(self[roomSelect]);
        QXS_LINE(); self[roomSelectWait] = 1;
    } else if (touchAction == 3) {
        QXS_LINE(); of_silent(global[char0])[buttonInteract] = 1;
        QXS_LINE(); iOS_set_vibration(0);
    } else if (touchAction == 7) {
        QXS_LINE(); if (self[touchSelect] == 0) {
            QXS_LINE(); self[touchSelect] = 1;
            QXS_LINE(); if (self[inventoryLoadoutMode] > 0) {
                QXS_LINE(); self[gearbitUpgradeFlashT] = 20;
                QXS_LINE(); self[touch_flash_time] = 0;
            }
        } else {
            QXS_LINE(); self[touchSelect] = 2;
        }
        QXS_LINE(); self[buttonLoadoutSelect] = self[touchSelect].get();
        // Forgetting the held region makes the check report it again in the next step.
        QXS_LINE(); self[touch_region_last] = noone;
        QXS_LINE(); self[touch_region_last_finger] = noone;
    } else if (touchAction == 4) {
        QXS_LINE(); self[buttonLoadoutSelect] = 1;
        QXS_LINE(); touchHaptic = true;
    } else if (touchAction == 5) {
        QXS_LINE(); self[buttonLoadoutCancel] = 1;
        QXS_LINE(); touchHaptic = true;
    } else if (touchAction == 24) {
        QXS_LINE(); PageTab(self, 0, 21, 40, inventoryButtonFlashT);
        QXS_LINE(); touchHaptic = true;
    } else if (touchAction == 25) {
        QXS_LINE(); PageTab(self, 1, 15, 30, mapButtonFlashT);
        QXS_LINE(); touchHaptic = true;
    } else if (touchAction == 28) {
        QXS_LINE(); if (self[canControlMap] == 1 && self[touchMapLocked] == 0) {
            QXS_LINE(); self[touchMapLocked] = 1;
            QXS_LINE(); self[touchMapFinger] = self[touch_region_last_finger].get();
        }
    } else if (touchAction == 26) {
        QXS_LINE(); self[ltrigger] = 1;
        QXS_LINE(); scr_touch_flash_init(30);
        QXS_LINE(); self[mapZoomFlashT] = 20;
        QXS_LINE(); touchHaptic = true;
    } else if (touchAction == 27) {
        QXS_LINE(); self[rtrigger] = 1;
        QXS_LINE(); scr_touch_flash_init(30);
        QXS_LINE(); self[mapLayerFlashT] = 20;
        QXS_LINE(); touchHaptic = true;
    } else if (touchAction >= 8 && touchAction <= 13) {
        QXS_LINE(); if (fresh && self[loadoutPurchaseFlourish] < 0) {
            QXS_LINE(); touchSound = snd_MenuScroll;
            QXS_LINE(); touchSkill = touchAction - 8;
            QXS_LINE(); touchHaptic = true;
        }
    } else if (touchAction == 22 || touchAction == 23) {
        QXS_LINE(); if (self[inventoryLoadoutSlot] == -1) {
            QXS_LINE(); self[inventoryLoadoutSelection] = touchAction - 22;
            QXS_LINE(); self[buttonLoadoutSelect] = 1;
            QXS_LINE(); touchSound = snd_MenuScroll;
        } else {
            QXS_LINE(); self[buttonLoadoutCancel] = 1;
        }
        QXS_LINE(); self[touchAction == 22 ? inventoryWeaponFlash1T : inventoryWeaponFlash2T] = 20;
        QXS_LINE(); self[touch_flash_time] = 0;
        QXS_LINE(); touchHaptic = true;
    } else if (touchAction >= 14 && touchAction <= 21) {
        QXS_LINE(); if (fresh) {
            QXS_LINE(); self[inventoryLoadoutSelection] = touchAction - 14;
            QXS_LINE(); touchSound = snd_MenuScroll;
            QXS_LINE(); if (self[inventoryLoadoutMode] == 0) {
                QXS_LINE(); self[touchSelect] = self[touchSelect] == 0 ? 1 : 2;
                QXS_LINE(); self[buttonLoadoutSelect] = self[touchSelect].get();
            }
            QXS_LINE(); touchHaptic = true;
        }
    } else {
        QXS_LINE(); self[touchSelect] = 0;
    }

    QXS_LINE(); if (global[bezel_editor_enabled]) scr_bezel_editor_step(touchAction);
    QXS_LINE(); self[touchLast] = touchAction;
    QXS_LINE(); if (touchSound != noone) S2d_(touchSound, 100, 0, 1, 0.1);
    QXS_LINE(); if (touchHaptic) iOS_set_vibration(1);
    // Two rows of three skills share the cursor values 0 to 2.
    QXS_LINE(); if (touchSkill >= 0) {
        QXS_LINE(); self[inventoryLoadoutSelection] = touchSkill > 2 ? touchSkill - 3 : touchSkill;
        QXS_LINE(); self[skillFlashT].Set(touchSkill, 20);
        QXS_LINE(); self[touch_flash_time] = 0;
        QXS_LINE(); self[loadoutPreviewT] = 0;
    }
}

} // namespace game
