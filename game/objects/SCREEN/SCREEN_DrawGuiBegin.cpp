// SCREEN's GUI begin: the game surface becomes the target with the game render state, and the touch
// regions of the frame start again from an empty list.
#include "game/api/Game_Api.h"
#include "game/scripts/ScreenSurfaces.h"
#include "game/scripts/Shaders.h"
#include "game/scripts/TouchRegions.h"

namespace game {

QXS_EVENT(SCREEN, Draw, 74)
{
    QXS_LINE(); SwitchToGameSurface();
    QXS_LINE(); shader_reset_FGR();
    QXS_LINE(); draw_set_blend_mode_FGR();
    QXS_LINE(); scr_touch_region_reset();
}

} // namespace game
