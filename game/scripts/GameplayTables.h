// The game's balance numbers: weapon shots and energy, the health stash, shop prices and the
// room overlay's brightness.
#pragma once

#include "game/api/Game_Api.h"

namespace game {

QXS_DECLARE_SCRIPT(GetWeaponShots)
QXS_DECLARE_SCRIPT(GetEnergyUse)
QXS_DECLARE_SCRIPT(GetHealthStashMax)
QXS_DECLARE_SCRIPT(GetUpgradeCost)
QXS_DECLARE_SCRIPT(GetOverlayBrightness)

} // namespace game
