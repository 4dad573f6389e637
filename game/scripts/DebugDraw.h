// Debug drawing of lists, arrays and grids, and emptying a surface.
#pragma once

#include "game/api/Game_Api.h"

namespace game {

QXS_DECLARE_SCRIPT(DrawList)
QXS_DECLARE_SCRIPT(DrawArray)
QXS_DECLARE_SCRIPT(draw_grid)
QXS_DECLARE_SCRIPT(surface_clean)

} // namespace game
