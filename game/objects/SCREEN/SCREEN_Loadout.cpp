// The inventory's loadout page: the two weapon slots and the weapon pack, and the upgrade shop whose
// purchases take a held confirm button filling a meter, paid in gearbits, then a short flourish.
#include "game/objects/SCREEN/SCREEN_Shared.h"

#include "game/scripts/Deactivation.h"
#include "game/scripts/FrameHelpers.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(dt_factor);
QXS_VAR(inventoryLoadoutMode);
QXS_VAR(inventoryLoadoutSlot);
QXS_VAR(lastInventoryLoadoutSlot);
QXS_VAR(inventoryLoadoutSelection);
QXS_VAR(loadoutPressT);
QXS_VAR(loadoutPressGate);
QXS_VAR(loadoutCanPress);
QXS_VAR(loadoutUpdateMaxedOut);
QXS_VAR(loadoutGearbitShowCounter);
QXS_VAR(loadoutPreviewT);
QXS_VAR(loadoutPurchaseFlourish);
QXS_VAR(buttonLoadoutSelect);
QXS_VAR(buttonLoadoutCancel);
QXS_VAR(left);
QXS_VAR(right);
QXS_VAR(up);
QXS_VAR(down);
QXS_VAR(gearbitInventory);
QXS_VAR(gearbitsPerGear);
QXS_VAR(healthStashUpgrades);
QXS_VAR(healthStashMaxUpgrades);
QXS_VAR(specialUpgrades);
QXS_VAR(specialMaxUpgrades);
QXS_VAR(scndSlot);
QXS_VAR(type);
QXS_VAR(upgraded);
QXS_BUILTIN(clamp);
QXS_SCRIPT_REF(GetUpgradeCost);
QXS_SCRIPT_REF(GetContiguousPackWeapon);
QXS_SCRIPT_REF(Char_HasSkill);
QXS_SCRIPT_REF(Char_AddSkill);
QXS_SCRIPT_REF(TakeSecondary);
QXS_SCRIPT_REF(S2d_);

constexpr double kMeterFull = 22;
constexpr double kPackMaxIndex = 7;

// Moves the cursor over the pack grid (two rows of four); true for each direction pressed.
void PackMoves(Instance& self, Value& gainLeft, Value& gainRight, Value& gainUp, Value& gainDown)
{
    const Value sel = self[inventoryLoadoutSelection];
    if (self[right] == 1) {
        if ((sel >= 0 && sel <= 2) || (sel >= 4 && sel <= 6))
            self[inventoryLoadoutSelection] += 1;
        gainRight = 0.08;
        self[loadoutPreviewT] = 0;
    }
    if (self[left] == 1) {
        const Value now = self[inventoryLoadoutSelection];
        if ((now >= 1 && now <= 3) || (now >= 5 && now <= 7))
            self[inventoryLoadoutSelection] -= 1;
        gainLeft = 0.08;
        self[loadoutPreviewT] = 0;
    }
    if (self[down] == 1) {
        if (self[inventoryLoadoutSelection] <= 3)
            self[inventoryLoadoutSelection] += 4;
        gainDown = 0.08;
        self[loadoutPreviewT] = 0;
    }
    if (self[up] == 1) {
        if (self[inventoryLoadoutSelection] > 3)
            self[inventoryLoadoutSelection] -= 4;
        gainUp = 0.08;
        self[loadoutPreviewT] = 0;
    }
}

// Pays for the selected upgrade, never below nothing, and starts the flourish.
void Pay(Instance& self, const Value& cost)
{
    self[loadoutPressT] = 0;
    self[loadoutPurchaseFlourish] = 0;
    of(obj_DATA)[gearbitInventory] =
        approach(of(obj_DATA)[gearbitInventory], 0, cost * of(obj_DATA)[gearbitsPerGear]);
}

} // namespace

void SCREEN_LoadoutFlourish(GameFrame& qxsFrame, Instance& self)
{
    QXS_LINE(); if (self[loadoutPurchaseFlourish] >= 0) {
        QXS_LINE(); self[loadoutPurchaseFlourish] += global[dt_factor];
        QXS_LINE(); if (self[loadoutPurchaseFlourish] >= 72) self[loadoutPurchaseFlourish] = -1;
    }
}

void SCREEN_LoadoutMeter(GameFrame& qxsFrame, Instance& self)
{
    QXS_LINE(); const Value hold = self[buttonLoadoutSelect];
    QXS_LINE(); if (hold == 1) self[loadoutPressGate] = 0;
    QXS_LINE(); if (hold > 0 && self[loadoutPressT] < kMeterFull && self[loadoutCanPress] && self[loadoutPressGate] == 0) {
        QXS_LINE(); self[loadoutPressT] = approach(self[loadoutPressT], kMeterFull, global[dt_factor]);
        QXS_LINE(); if (self[loadoutPressT] < kMeterFull && ((self[loadoutPressT] - 1) % 5) - 1 == 0) {
            QXS_LINE(); S2d_(snd_GeneralInteract, 90, 0, 1 + self[loadoutPressT] / kMeterFull * 0.3, 0.25);
        } else if (self[loadoutPressT] == kMeterFull) {
            QXS_LINE(); S2d_(snd_MenuLoadComplete, 90, 0, 1.0);
            QXS_LINE(); self[loadoutPressGate] = 1;
        }
    } else if (self[loadoutPressT] < kMeterFull) {
        QXS_LINE(); self[loadoutPressT] = approach(self[loadoutPressT], 0, 2 * global[dt_factor]);
    }
    QXS_LINE(); if (hold == 1 && !self[loadoutCanPress]) {
        QXS_LINE(); self[loadoutGearbitShowCounter] = 3;
        QXS_LINE(); if (self[loadoutUpdateMaxedOut])
            S2d_(snd_MenuAction, 90, 0, 1.6, 0.6);
        else
            S2d_(snd_MenuAction, 90, 0, 0.4, 0.8);
    }
}

void SCREEN_LoadoutPage(GameFrame& qxsFrame, Instance& self)
{
    QXS_LINE(); Value gainLeft = 0, gainRight = 0, gainDown = 0, gainUp = 0;
    QXS_LINE(); self[loadoutCanPress] = 1;
    QXS_LINE(); self[loadoutUpdateMaxedOut] = 0;
    QXS_LINE(); const Value mode = self[inventoryLoadoutMode];
    QXS_LINE(); const Value sel = self[inventoryLoadoutSelection];
    QXS_LINE(); Value cost = 0;
    QXS_LINE(); if (mode == 1) cost = GetUpgradeCost(sel + 1);
    else if (mode == 2) cost = GetUpgradeCost(sel + 1 + 3);
    else if (mode == 3) cost = GetUpgradeCost("H");
    else if (mode == 4) cost = GetUpgradeCost("S");
    else if (mode == 5) cost = GetUpgradeCost("W");
    QXS_LINE(); if (of(obj_DATA)[gearbitInventory] < cost * of(obj_DATA)[gearbitsPerGear]) self[loadoutCanPress] = 0;
    QXS_LINE(); const bool flourishing = self[loadoutPurchaseFlourish] >= 0;

    QXS_LINE(); if (mode == 0 && self[inventoryLoadoutSlot] == -1) {
        QXS_LINE(); self[inventoryLoadoutSelection] = clamp(self[inventoryLoadoutSelection], 0, 1);
        QXS_LINE(); if (self[down] == 1) {
            QXS_LINE(); self[inventoryLoadoutSelection] = approach(self[inventoryLoadoutSelection], 1, 1);
            QXS_LINE(); gainDown = 0.1;
        }
        QXS_LINE(); if (self[up] == 1) {
            QXS_LINE(); self[inventoryLoadoutSelection] = approach(self[inventoryLoadoutSelection], 0, 1);
            QXS_LINE(); gainUp = 0.1;
        }
        QXS_LINE(); if (self[buttonLoadoutSelect] == 1) {
            QXS_LINE(); const Value slot = self[inventoryLoadoutSelection];
            QXS_LINE(); self[inventoryLoadoutSlot] = slot;
            QXS_LINE(); self[lastInventoryLoadoutSlot] = slot;
            QXS_LINE(); self[inventoryLoadoutSelection] = 0;
            QXS_LINE(); self[loadoutPreviewT] = 0;
            QXS_LINE(); const Value held = Value(of(obj_DATA)[scndSlot])[slot];
            QXS_LINE(); for (int32_t i = 0; i <= 8; ++i) {
                QXS_LINE(); if (GetContiguousPackWeapon(i) == held) self[inventoryLoadoutSelection] = i;
            }
            QXS_LINE(); S2d_(snd_MenuAction, 50, 0, 1.0);
        }
    } else if (mode == 0) {
        QXS_LINE(); PackMoves(self, gainLeft, gainRight, gainUp, gainDown);
        QXS_LINE(); self[inventoryLoadoutSelection] = clamp(self[inventoryLoadoutSelection], 0, kPackMaxIndex);
        QXS_LINE(); if (self[buttonLoadoutSelect] == 1) {
            QXS_LINE(); const Value packWeapon = GetContiguousPackWeapon(self[inventoryLoadoutSelection]);
            QXS_LINE(); if (packWeapon != -999999) TakeSecondary(of(packWeapon)[type], -999999, self[inventoryLoadoutSlot]);
            QXS_LINE(); self[inventoryLoadoutSelection] = self[inventoryLoadoutSlot];
            QXS_LINE(); self[inventoryLoadoutSlot] = -1;
            QXS_LINE(); S2d_(snd_MenuAction, 50, 0, 1.0);
        }
        QXS_LINE(); if (self[buttonLoadoutCancel] == 1) {
            QXS_LINE(); self[inventoryLoadoutSelection] = self[inventoryLoadoutSlot];
            QXS_LINE(); self[inventoryLoadoutSlot] = -1;
            QXS_LINE(); S2d_(snd_MenuAction, 50, 0, 0.5);
        }
    } else if (mode == 1 || mode == 2) {
        QXS_LINE(); if (!flourishing) {
            QXS_LINE(); if (self[down] == 1) {
                QXS_LINE(); self[inventoryLoadoutSelection] = approach(self[inventoryLoadoutSelection], 2, 1);
                QXS_LINE(); gainDown = 0.08;
                QXS_LINE(); self[loadoutPreviewT] = 0;
            }
            QXS_LINE(); if (self[up] == 1) {
                QXS_LINE(); self[inventoryLoadoutSelection] = approach(self[inventoryLoadoutSelection], 0, 1);
                QXS_LINE(); gainUp = 0.08;
                QXS_LINE(); self[loadoutPreviewT] = 0;
            }
        }
        QXS_LINE(); const Value skillId = self[inventoryLoadoutSelection] + 1 + (mode == 2 ? 3 : 0);
        QXS_LINE(); if (Char_HasSkill(skillId)) {
            QXS_LINE(); self[loadoutCanPress] = 0;
            QXS_LINE(); self[loadoutUpdateMaxedOut] = 1;
        }
        QXS_LINE(); if (self[loadoutCanPress] && self[loadoutPressT] == kMeterFull) {
            QXS_LINE(); Pay(self, cost);
            QXS_LINE(); Char_AddSkill(skillId);
        }
    } else if (mode == 3 || mode == 4) {
        QXS_LINE(); const GameVar& counter = mode == 3 ? healthStashUpgrades : specialUpgrades;
        QXS_LINE(); const GameVar& maximum = mode == 3 ? healthStashMaxUpgrades : specialMaxUpgrades;
        QXS_LINE(); if (of(obj_DATA)[counter] >= of(obj_DATA)[maximum]) {
            QXS_LINE(); self[loadoutCanPress] = 0;
            QXS_LINE(); self[loadoutUpdateMaxedOut] = 1;
        }
        QXS_LINE(); if (self[loadoutCanPress] && self[loadoutPressT] == kMeterFull) {
            QXS_LINE(); Pay(self, cost);
            QXS_LINE(); of(obj_DATA)[counter] = approach(of(obj_DATA)[counter], of(obj_DATA)[maximum], 1);
        }
    } else if (mode == 5) {
        QXS_LINE(); if (!flourishing) PackMoves(self, gainLeft, gainRight, gainUp, gainDown);
        QXS_LINE(); self[inventoryLoadoutSelection] = clamp(self[inventoryLoadoutSelection], 0, kPackMaxIndex);
        QXS_LINE(); const Value packWeapon = GetContiguousPackWeapon(self[inventoryLoadoutSelection]);
        QXS_LINE(); if (op_instance_exists(packWeapon)) {
            QXS_LINE(); if (of(packWeapon)[upgraded]) {
                QXS_LINE(); self[loadoutCanPress] = 0;
                QXS_LINE(); self[loadoutUpdateMaxedOut] = 1;
            }
        } else {
            QXS_LINE(); self[loadoutCanPress] = 0;
        }
        QXS_LINE(); if (self[loadoutCanPress] && self[loadoutPressT] == kMeterFull) {
            QXS_LINE(); Pay(self, cost);
            QXS_LINE(); of(packWeapon)[upgraded] = 1;
        }
    }
    QXS_LINE(); if (gainLeft > 0) S2d_(snd_MenuScroll, 100, 0, 0.99, gainLeft);
    QXS_LINE(); if (gainRight > 0) S2d_(snd_MenuScroll, 100, 0, 1.0, gainRight);
    QXS_LINE(); if (gainDown > 0) S2d_(snd_MenuScroll, 100, 0, 0.99, gainDown);
    QXS_LINE(); if (gainUp > 0) S2d_(snd_MenuScroll, 100, 0, 1.0, gainUp);
}

} // namespace game
