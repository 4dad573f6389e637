// What SCREEN's draw events share.
#pragma once

#include "game/api/Game_Api.h"
#include "game/scripts/ScreenSurfaces.h"

namespace game {
namespace screen_draw {

// A three-channel colour from its parts, red in the low byte.
constexpr double Rgb(int r, int g, int b)
{
    return r + g * 256.0 + b * 65536.0;
}

constexpr double c_white = 16777215;
constexpr double c_black = 0;
constexpr double c_red = 255;
constexpr double bm_normal = 0;
constexpr double bm_zero = 1;
constexpr double bm_one = 2;
constexpr double bm_inv_src_colour = 4;
constexpr double bm_inv_src_alpha = 6;

} // namespace screen_draw

// The developer drawing of the world pass (off in play).
void World_WallLayer(Instance& screen);
void World_RoomOutline();
void World_SketchCursor(Instance& screen);
void World_DirectionGizmo(Instance& screen);
void World_Timer();
void World_PathGrid(Instance& screen);
void World_PackWheel();
} // namespace game
