// What scenery is made of: the breakable scenery sprites and the heights of a few scenery sprites.
#pragma once

#include "game/api/Game_Api.h"

namespace game {

QXS_DECLARE_SCRIPT(InitDestructableScenery)
QXS_DECLARE_SCRIPT(AddDestructableScenery)
QXS_DECLARE_SCRIPT(InitSpriteZheights)
QXS_DECLARE_SCRIPT(sprite_get_zheight)

} // namespace game
