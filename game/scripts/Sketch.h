// The level editor's painted layers: canvases while painting, sprites with masks for the game, and
// the masks loaded from the level's sketch images at room start.
#pragma once

#include "game/api/Game_Api.h"

namespace game {

QXS_DECLARE_SCRIPT(SketchInit)
QXS_DECLARE_SCRIPT(SketchBakeToMasks)
QXS_DECLARE_SCRIPT(SketchGetLayerColor)
QXS_DECLARE_SCRIPT(SketchLoadFromFile)
QXS_DECLARE_SCRIPT(SketchClose)
QXS_DECLARE_SCRIPT(preBakeOutlineTextures)
QXS_DECLARE_SCRIPT(MaskLoad)

} // namespace game
