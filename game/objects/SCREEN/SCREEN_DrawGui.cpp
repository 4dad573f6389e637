// SCREEN's GUI pass: everything over the world, in a fixed order of guarded sections. The first
// sections draw on the game surface, which is then copied onto the back surface so that the
// world-anchored holograms draw at back-surface resolution; drawing returns to the game surface for
// the pages and the HUD, and the closing overlays end the pass with one surface pushed.
#include "game/objects/SCREEN/SCREEN_Draw.h"
#include "game/objects/SCREEN/SCREEN_DrawGui.h"
#include "game/scripts/DebugDraw.h"
#include "game/scripts/ScreenSurfaces.h"
#include "game/scripts/Shaders.h"
#include "game/scripts/Surfaces.h"
#include "game/scripts/TouchRegions.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(touch_Visible);
QXS_VAR(guiRatio);
QXS_VAR(app_game_surface);

} // namespace

QXS_EVENT(SCREEN, Draw, 64)
{
    GuiPass pass;
    QXS_LINE(); pass.chooserTouchMenu = 0;
    QXS_LINE(); pass.warpButtonShown = 0;
    QXS_LINE(); pass.tactile = bool(scr_tactileControlActive());
    QXS_LINE(); for (int32_t k = 0; k <= 9; ++k)
        global[touch_Visible].Set(k, 0);

    QXS_LINE(); Gui_WorldMarkers(pass);
    QXS_LINE(); Gui_Tints(pass);

    // The first sections' picture joins the world on the back surface.
    QXS_LINE(); surface_reset_target_dbg();
    QXS_LINE(); RefreshBackSurface_switch();
    QXS_LINE(); SwitchToBackSurface_prepare();
    QXS_LINE(); if (pass.letterbox)
        surface_clean(global[app_game_surface]);

    QXS_LINE(); Gui_WorldHolograms(pass);
    QXS_LINE(); Gui_Notices();

    QXS_LINE(); surface_reset_target_dbg();
    QXS_LINE(); SwitchToGameSurface();
    QXS_LINE(); shader_reset_FGR();
    QXS_LINE(); shader_set_luma(0);
    QXS_LINE(); shader_set_bright(1);
    QXS_LINE(); pass.guiScale = global[guiRatio];
    QXS_LINE(); Gui_Inventory(pass);

    QXS_LINE(); Hud_ChooserPrompt(pass);
    QXS_LINE(); WITH (obj_char) {
        Hud_Player(pass);
    }

    QXS_LINE(); Gui_Closing(pass);
}

} // namespace game
