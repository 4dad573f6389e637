// The level editor's painted layers: canvases while painting, sprites with masks for the game.
#pragma once

#include "game/api/Game_Api.h"

namespace game {

QXS_DECLARE_SCRIPT(SketchInit)
QXS_DECLARE_SCRIPT(SketchBakeToMasks)
QXS_DECLARE_SCRIPT(SketchGetLayerColor)
QXS_DECLARE_SCRIPT(SketchClose)

} // namespace game
