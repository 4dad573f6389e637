// SCREEN's world pass, drawn in front of every actor: light glows, the diagram's tint, the foreground
// scenery lists around the wall layer, snow, the companion's interface, the background fade with the
// actors that stay above it, the texture warm-up, foreground images, black bars outside the room and
// the red flash of the player's death.
#include "game/objects/SCREEN/SCREEN_Draw.h"
#include "game/scripts/ScreenSurfaces.h"
#include "game/scripts/Deactivation.h"
#include "game/scripts/Shaders.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

using namespace screen_draw;

QXS_VAR(XView_0);
QXS_VAR(YView_0);
QXS_VAR(WView_0);
QXS_VAR(HView_0);
QXS_VAR(roomWid);
QXS_VAR(roomHei);
QXS_VAR(fg0Index);
QXS_VAR(ScDraw_fg0);
QXS_VAR(fg1Index);
QXS_VAR(ScDraw_fg1);
QXS_VAR(guiRatio);
QXS_VAR(globalphase);
QXS_VAR(canEdit);
QXS_VAR(cheats);
QXS_VAR(charIsDying);
QXS_VAR(bgFade);
QXS_VAR(bgFadeSprite);
QXS_VAR(bgFadeFrame);
QXS_VAR(bgFadeColor);
QXS_VAR(t);
QXS_VAR(editorEyeDropperUse);
QXS_VAR(room);
QXS_VAR(visible);
QXS_VAR(brightness);
QXS_VAR(drawLightInForeground);
QXS_VAR(fg);
QXS_VAR(holoT);
QXS_VAR(uiDrawing);
QXS_VAR(halChargeEffect);
QXS_VAR(origin);
QXS_VAR(obj_depth);
QXS_VAR(image);
QXS_VAR(xOffset);
QXS_VAR(yOffset);
QXS_VAR(x);
QXS_VAR(y);
QXS_VAR(z);
QXS_VAR(xs);
QXS_VAR(ys);
QXS_VAR(sprite_index);
QXS_VAR(image_index);
QXS_VAR(image_angle);
QXS_VAR(image_blend);
QXS_VAR(image_alpha);
QXS_BUILTIN(event_perform);
QXS_BUILTIN(instance_exists);
QXS_BUILTIN(sprite_exists);
QXS_BUILTIN(draw_sprite);
QXS_BUILTIN(draw_sprite_ext);
QXS_BUILTIN(draw_sprite_stretched_ext);
QXS_BUILTIN(draw_self);
QXS_BUILTIN(draw_rectangle);
QXS_BUILTIN(draw_set_colour);
QXS_BUILTIN(draw_set_halign);
QXS_BUILTIN(clamp);
QXS_SCRIPT_REF(DrawHologram);

Instance& Self()
{
    return GameFrame::Current()->self;
}

void DrawAll(int32_t object)
{
    WITH (object) {
        event_perform(8, 0);
    }
}

// A foreground scenery list, from its last entry down to the first.
void SceneryList(const Value& count, const Value& list)
{
    for (Value i = Num(count) - 1; !(i < 0); i -= 1) {
        WITH (list[i]) {
            event_perform(8, 0);
        }
    }
}

void BackgroundFade(Instance& screen)
{
    screen[bgFade] = clamp(screen[bgFade], 0, 1);
    if (screen[room] == rm_A_EmberRoom) {
        screen[bgFadeColor] = 0;
        draw_sprite_stretched_ext(screen[bgFadeSprite], Num(screen[bgFadeFrame]), global[XView_0], global[YView_0],
                                  global[WView_0], global[HView_0], c_black, screen[bgFade]);
    } else {
        draw_sprite_ext(spr_HalBG, 0, global[XView_0], global[YView_0], 1, 1, 0, c_white, screen[bgFade]);
    }
    if (instance_exists(obj_Hoarde))
        DrawAll(obj_Televator);
    WITH (obj_char) {
        event_perform(8, 0);
        const Value effect = Self()[halChargeEffect];
        if (!IsMissing(effect) && op_instance_exists(effect)) {
            WITH (effect) {
                Instance& e = Self();
                const Value ratio = global[guiRatio];
                draw_sprite_ext(e[sprite_index], e[image_index], e[x], e[y] - Num(e[z]), e[xs] * ratio, e[ys] * ratio,
                                e[image_angle], e[image_blend], e[image_alpha]);
            }
        }
    }
    if (instance_exists(obj_HalBoss)) {
        for (int32_t object : {obj_HalBoss, obj_DiamondEye}) {
            WITH (object) {
                if (Self()[visible])
                    event_perform(8, 0);
            }
        }
        WITH (obj_bullet) {
            if (Self()[origin] == obj_char)
                event_perform(8, 0);
        }
        WITH (obj_SimpleEffect) {
            if (Self()[obj_depth] >= 2201)
                event_perform(8, 0);
        }
    }
}

// Black bars over the parts of the view outside the room.
void OutOfRoomBars()
{
    const Value vx = global[XView_0], vy = global[YView_0], w = global[roomWid], h = global[roomHei];
    const Value left = 0 - vx, right = vx + global[WView_0] - w, top = 0 - vy, bottom = vy + global[HView_0] - h;
    if (left > 0)
        draw_sprite_ext(spr_WhitePixel, 0, vx, 0, left, h, 0, c_black, 1);
    if (right > 0)
        draw_sprite_ext(spr_WhitePixel, 0, w, 0, right, h, 0, c_black, 1);
    if (top > 0)
        draw_sprite_ext(spr_WhitePixel, 0, 0, vy, w, top, 0, c_black, 1);
    if (bottom > 0)
        draw_sprite_ext(spr_WhitePixel, 0, 0, h, w, bottom, 0, c_black, 1);
}

} // namespace

QXS_EVENT(SCREEN, Draw, 0)
{
    QXS_LINE(); WITH (obj_Light) {
        Instance& l = Self();
        if (l[visible] && l[brightness] > 0) {
            l[drawLightInForeground] = 1;
            event_perform(8, 0);
        }
    }
    QXS_LINE(); WITH (obj_SceneryLight) {
        Instance& l = Self();
        if (l[fg]) {
            l[drawLightInForeground] = 1;
            event_perform(8, 0);
        }
    }
    QXS_LINE(); WITH (obj_ApartmentDiagram) {
        Instance& d = Self();
        if (d[holoT] > 0) {
            shader_set_luma(0.1);
            DrawHologram(spr_WhitePixel, 0, 0, 0, Rgb(255, 37, 176), d[holoT], global[roomWid], global[roomHei], 0.1, 0,
                         0, 2);
            shader_set_luma(0);
        }
    }
    QXS_LINE(); SceneryList(global[fg0Index], global[ScDraw_fg0]);
    QXS_LINE(); if (Num(of_silent(obj_DATA)[charIsDying].get()))
        DrawAll(obj_EmberFox);
    QXS_LINE(); World_WallLayer(self);
    QXS_LINE(); SceneryList(global[fg1Index], global[ScDraw_fg1]);
    QXS_LINE(); if (self[room] == rm_NX_JerkPope) {
        WITH (obj_ChantBird) {
            if (Self()[visible])
                draw_self();
        }
    }
    QXS_LINE(); DrawAll(obj_SnowMaker);
    QXS_LINE(); DrawAll(obj_SlowSnow);
    QXS_LINE(); WITH (obj_ghost) {
        Instance& g = Self();
        if (g[visible]) {
            g[uiDrawing] = 1;
            event_perform(8, 0);
        }
    }
    QXS_LINE(); self[editorEyeDropperUse] = 0;
    QXS_LINE(); if (Num(self[bgFade]) > 0)
        BackgroundFade(self);
    QXS_LINE(); World_RoomOutline();
    QXS_LINE(); if (Num(self[t]) <= 1)
        draw_sprite(spr_WhiteBlock, 0, -999999, -999999);
    QXS_LINE(); draw_set_halign(0);
    QXS_LINE(); if (Num(global[cheats]))
        World_PackWheel();
    QXS_LINE(); WITH (obj_FOREGROUND) {
        Instance& f = Self();
        if (f[image] != -999999)
            draw_sprite(f[image], 0, Num(f[xOffset]), Num(f[yOffset]));
    }
    QXS_LINE(); World_SketchCursor(self);
    QXS_LINE(); if (Num(global[canEdit]))
        World_DirectionGizmo(self);
    else
        OutOfRoomBars();
    QXS_LINE(); World_Timer();
    QXS_LINE(); const Value time = Num(self[t]);
    QXS_LINE(); if (global[globalphase] == 4 && time >= 0 && time <= 1) {
        QXS_LINE(); draw_set_colour(c_red);
        QXS_LINE(); draw_rectangle(global[XView_0], global[YView_0], global[XView_0] + global[WView_0],
                                   global[YView_0] + global[HView_0], 0);
        QXS_LINE(); draw_set_colour(c_white);
        QXS_LINE(); DrawAll(obj_deadchar);
    }
    QXS_LINE(); World_PathGrid(self);
}

} // namespace game
