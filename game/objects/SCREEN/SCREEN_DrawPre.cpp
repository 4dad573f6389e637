// SCREEN's pre-draw: the render state the world is drawn in (point sampling, the game shader at luma
// 0 and brightness 1, the premultiplied blend), the editor's sketch objects hidden, and the room-sized
// floor surface of the texture cache made when it is asked for.
#include "game/api/Game_Api.h"
#include "game/scripts/Compat.h"
#include "game/scripts/ScreenSurfaces.h"
#include "game/objects/SCREEN/SCREEN_Draw.h"
#include "game/scripts/Shaders.h"

namespace game {
namespace {

QXS_VAR(floorSketchObj);
QXS_VAR(wallSketchObj);
QXS_VAR(visible);
QXS_VAR(textureTexCacheMode);
QXS_VAR(RS_floor_surface);
QXS_VAR(roomWid);
QXS_VAR(roomHei);
QXS_BUILTIN(surface_exists);

void Hide(const Value& target)
{
    if (IsMissing(target))
        return;
    WITH (target) {
        GameFrame::Current()->self[visible] = 0;
    }
}

} // namespace

QXS_EVENT(SCREEN, Draw, 76)
{
    QXS_LINE(); texture_set_interpolation(0);
    QXS_LINE(); shader_reset_FGR();
    QXS_LINE(); draw_set_blend_mode_FGR();
    QXS_LINE(); Hide(global[floorSketchObj]);
    QXS_LINE(); Hide(global[wallSketchObj]);
    QXS_LINE(); Value floorSurface = global[RS_floor_surface];
    QXS_LINE(); if (Num(global[textureTexCacheMode]) >= 2 && (IsMissing(floorSurface) || !surface_exists(floorSurface)) &&
                    Num(global[roomWid]) > 0 && Num(global[roomHei]) > 0)
        global[RS_floor_surface] = SurfaceCreate(global[roomWid], global[roomHei]);
}

} // namespace game
