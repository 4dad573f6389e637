// Area damage and knock-back.
#pragma once

#include "game/api/Game_Api.h"

namespace game {

QXS_DECLARE_SCRIPT(ExplosionDamage)
QXS_DECLARE_SCRIPT(DamageOval)
QXS_DECLARE_SCRIPT(PushAway)
QXS_DECLARE_SCRIPT(RadialPush)

} // namespace game
