// The game's balance numbers and the lighting table of the room overlay.
#include "game/scripts/GameplayTables.h"

#include "game/scripts/Platform.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(type);
QXS_VAR(upgraded);
QXS_VAR(cheat_infiniteBattery);
QXS_VAR(maxBatteryEnergy);
QXS_VAR(healthStashUpgrades);
QXS_VAR(specialUpgrades);
QXS_VAR(overlayBrightMode);
QXS_VAR(state);
QXS_VAR(OUT);
QXS_VAR(OFF);
QXS_VAR(onT);
QXS_BUILTIN(is_string);
QXS_BUILTIN(string);
QXS_BUILTIN(min);

struct WeaponShots {
    double type, shots, bonus;   // shots per full battery, and the extra ones of an upgraded weapon
};

// In the order the types are asked.
const WeaponShots kWeaponShots[] = {{8, 3, 0},  {7, 5, 0},  {1, 6, 3}, {2, 4, 2},
                                    {41, 3, 1}, {43, 3, 2}, {21, 4, 2}, {23, 2, 1}};

} // namespace

// (weapon type): shots a full battery gives, with the upgrade's extra ones; -1 for a type that
// takes no battery.
QXS_SCRIPT(GetWeaponShots)
{
    QXS_LINE(); Value weapon = arg(0);
    QXS_LINE(); Value shots = -1, bonus = 0;
    QXS_LINE(); for (const WeaponShots& w : kWeaponShots) {
        QXS_LINE(); if (weapon == w.type) {
            shots = w.shots;
            bonus = w.bonus;
            break;
        }
    }
    QXS_LINE(); WITH (obj_Secondary) {
        QXS_LINE(); if (self[type] == weapon && self[upgraded]) shots += bonus;
    }
    return shots;
}

// (weapon type): battery energy one shot costs. The 0.01 leaves a full battery short of one more
// shot after the table's number. A type that takes no battery costs more than a full one, so its
// shot is refused rather than paid with a negative cost.
QXS_SCRIPT(GetEnergyUse)
{
    QXS_LINE(); if (of(obj_SCREEN)[cheat_infiniteBattery]) return 0;
    QXS_LINE(); Value shots = GetWeaponShots(arg(0));
    QXS_LINE(); if (shots <= 0) return global[maxBatteryEnergy] + 1;
    return global[maxBatteryEnergy] / shots - 0.01;
}

// (optional: stash upgrades, else DATA's): health kits the stash holds.
QXS_SCRIPT(GetHealthStashMax)
{
    QXS_LINE(); Value level = argument_count() > 0 ? arg(0) : Value(of(obj_DATA)[healthStashUpgrades]);
    QXS_LINE(); if (level == 0) return 3;
    QXS_LINE(); if (level == 1) return 4;
    return 5;
}

// (kind letter or upgrade id): the shop's price in gears; 0 for anything it does not sell.
QXS_SCRIPT(GetUpgradeCost)
{
    QXS_LINE(); Value offer = arg(0);
    QXS_LINE(); if (is_string(offer)) {
        QXS_LINE(); if (offer == "W") return 2;
        QXS_LINE(); if (offer == "S") return of(obj_DATA)[specialUpgrades] + 2;
        QXS_LINE(); if (offer == "H") return of(obj_DATA)[healthStashUpgrades] + 2;
        return 0;
    }
    QXS_LINE(); for (double id : {3, 2, 1, 4, 5, 6}) {
        QXS_LINE(); if (offer == id) return 3;
    }
    return 0;
}

// The room overlay's brightness: the level's mode, lowered by the lights the room holds.
QXS_SCRIPT(GetOverlayBrightness)
{
    QXS_LINE(); Value mode = global[overlayBrightMode];
    QXS_LINE(); Value bright = 1;
    QXS_LINE(); if (mode == 1) bright = 1;
    else if (mode == 2) bright = 0.84;
    else if (mode == 3) bright = 0.14;
    else if (mode == 4) bright = 0;
    else Log(Value("Error: overlayBrightMode is at an incompatible setting of ") + string(mode));
    QXS_LINE(); WITH (obj_ModuleSocket) {
        QXS_LINE(); if (self[state] == self[OUT]) bright = min(bright, 0.65);
    }
    QXS_LINE(); WITH (obj_ApartmentLightSwitch) {
        QXS_LINE(); if (self[state] == self[OFF]) bright = min(bright, 0.14);
    }
    QXS_LINE(); WITH (obj_ApartmentDiagram) {
        QXS_LINE(); if (self[onT] > 0) bright = min(bright, 0.21);
    }
    return bright;
}

} // namespace game
