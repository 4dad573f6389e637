// The touch regions a frame's GUI registers for the controller's next step, the touch-control test,
// and the fills the screen border paints over the margins outside the game picture.
#pragma once

#include "game/api/Game_Api.h"

namespace game {

QXS_DECLARE_SCRIPT(scr_touch_region_add)
QXS_DECLARE_SCRIPT(scr_touch_region_reset)
QXS_DECLARE_SCRIPT(scr_tactileControlActive)
QXS_DECLARE_SCRIPT(scr_borderAddFill)
QXS_DECLARE_SCRIPT(scr_borderDraw)

} // namespace game
