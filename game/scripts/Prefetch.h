// Texture pages asked for before the sprites on them are drawn.
#pragma once

#include "game/api/Game_Api.h"

namespace game {

QXS_DECLARE_SCRIPT(scr_sprite_prefetch)
QXS_DECLARE_SCRIPT(scr_sprite_prefetch_multi)
QXS_DECLARE_SCRIPT(PreFetchObjectSprites)
QXS_DECLARE_SCRIPT(PreFetchSprites)

} // namespace game
