// SCREEN's draw begin: it follows the window's size, sizes and validates the frame's surfaces, paints
// the back layer (the room's background colour and the parallax layers behind the world) into the
// back surface, and redraws the shadow and light mask, one kind of information per colour channel.
#include "game/objects/SCREEN/SCREEN_Draw.h"
#include "game/scripts/MathHelpers.h"
#include "game/scripts/OnScreen.h"
#include "game/scripts/ScreenSurfaces.h"
#include "game/scripts/Shaders.h"
#include "game/scripts/Surfaces.h"
#include "game/scripts/TouchRegions.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

using namespace screen_draw;

QXS_VAR(vw);
QXS_VAR(vh);
QXS_VAR(vscale);
QXS_VAR(windowWidth);
QXS_VAR(windowHeight);
QXS_VAR(viewRatio);
QXS_VAR(screen_written_this_frame);
QXS_VAR(app_back_buffer_w);
QXS_VAR(app_back_buffer_h);
QXS_VAR(app_back_surface);
QXS_VAR(app_game_surface);
QXS_VAR(app_game_surface_overlay);
QXS_VAR(app_game_surface_fx_0);
QXS_VAR(app_game_surface_fx_1);
QXS_VAR(appScale);
QXS_VAR(appPos);
QXS_VAR(appW);
QXS_VAR(appH);
QXS_VAR(pixelPerfectGame);
QXS_VAR(overlayBrightness);
QXS_VAR(backgroundColor);
QXS_VAR(room);
QXS_VAR(lvl);
QXS_VAR(fg);
QXS_VAR(externalDrawCall);
QXS_VAR(charSurface);
QXS_VAR(XView_0);
QXS_VAR(YView_0);
QXS_VAR(WView_0);
QXS_VAR(HView_0);
QXS_VAR(x);
QXS_VAR(y);
QXS_VAR(z);
QXS_VAR(visible);
QXS_VAR(sprite_index);
QXS_VAR(image_index);
QXS_VAR(image_xscale);
QXS_VAR(image_yscale);
QXS_VAR(image_angle);
QXS_VAR(deactivateInstance);
QXS_VAR(type);
QXS_VAR(enemyState);
QXS_VAR(shake);
QXS_VAR(shakedir);
QXS_VAR(xs);
QXS_VAR(drawToShadowSurf);
QXS_VAR(sunkPixels);
QXS_VAR(charState);
QXS_VAR(drawX);
QXS_VAR(drawY);
QXS_VAR(drawZ);
QXS_VAR(drawShadow);
QXS_VAR(companionShell);
QXS_VAR(up);
QXS_VAR(shadowsToDraw);
QXS_VAR(invertFloorSprite);
QXS_VAR(brightness);
QXS_VAR(drawLightOnCharSurf);
QXS_VAR(holoT);
QXS_BUILTIN(window_get_width);
QXS_BUILTIN(window_get_height);
QXS_BUILTIN(ceil);
QXS_BUILTIN(clamp);
QXS_BUILTIN(min);
QXS_BUILTIN(abs);
QXS_BUILTIN(floor);
QXS_BUILTIN(round);
QXS_BUILTIN(merge_colour);
QXS_BUILTIN(draw_sprite_ext);
QXS_BUILTIN(draw_sprite_part);
QXS_BUILTIN(draw_set_colour);
QXS_BUILTIN(gpu_set_blendmode);
QXS_BUILTIN(gpu_set_blendmode_ext);
QXS_BUILTIN(gpu_set_colorwriteenable);
QXS_BUILTIN(shader_set);
QXS_BUILTIN(shader_reset);
QXS_BUILTIN(event_perform);
QXS_BUILTIN(instance_exists);
QXS_BUILTIN(surface_exists);
QXS_BUILTIN(sprite_exists);
QXS_BUILTIN(sprite_get_height);
QXS_BUILTIN(sprite_get_width);
QXS_BUILTIN(lengthdir_x);
QXS_BUILTIN(lengthdir_y);
QXS_BUILTIN(ds_list_size);
QXS_BUILTIN(ds_list_find_value);
QXS_BUILTIN(ds_list_clear);
QXS_BUILTIN(ds_exists);
QXS_SCRIPT_REF(touch_initialize);
QXS_SCRIPT_REF(Enemy_DrawShadow);
QXS_SCRIPT_REF(Char_DrawShadow);
QXS_SCRIPT_REF(DrawHologram);

Instance& Self()
{
    return GameFrame::Current()->self;
}

// Parallax objects of one level behind the world (not foreground) draw themselves now.
void ParallaxLevel(const Value& level)
{
    WITH (obj_ParallaxObj) {
        Instance& p = Self();
        if (!p[fg] && p[lvl] == level) {
            p[externalDrawCall] = 1;
            event_perform(8, 0);
            p[externalDrawCall] = 0;
        }
    }
}

void BackLayer(Instance& screen)
{
    // The window: a new size re-lays the touch controls.
    const Value ww = window_get_width(), wh = window_get_height();
    if (global[windowWidth] != ww || global[windowHeight] != wh) {
        global[windowWidth] = ww;
        global[windowHeight] = wh;
        global[viewRatio] = wh != 0 ? ww / wh : Value(0);
        touch_initialize();
    }
    global[screen_written_this_frame] = 0;

    const Value kx = clamp(ceil(global[windowWidth] / global[vw]), 1, 4);
    const Value ky = clamp(ceil(global[windowHeight] / global[vh]), 1, 4);
    const Value k = min(ky, kx);
    global[app_back_buffer_w] = global[vw] * k;
    global[app_back_buffer_h] = global[vh] * k;

    global[app_back_surface] = ValidateSurface(global[app_back_surface], global[app_back_buffer_w],
                                               global[app_back_buffer_h], c_black, 1);
    global[app_game_surface] = ValidateSurface(global[app_game_surface], global[vw], global[vh], c_black, 0);
    global[app_game_surface_overlay] =
        ValidateSurface(global[app_game_surface_overlay], global[vw], global[vh], c_black, 0);
    const Value fx = scr_check_menu_fx();
    if (fx[0] || fx[1]) {
        global[app_game_surface_fx_0] = ValidateSurface(global[app_game_surface_fx_0], global[app_back_buffer_w],
                                                        global[app_back_buffer_h], c_black, 1);
        global[app_game_surface_fx_1] = ValidateSurface(global[app_game_surface_fx_1], global[app_back_buffer_w],
                                                        global[app_back_buffer_h], c_black, 1);
    } else {
        SurfaceFree(global[app_game_surface_fx_0]);
        SurfaceFree(global[app_game_surface_fx_1]);
        global[app_game_surface_fx_0] = Value();
        global[app_game_surface_fx_1] = Value();
    }

    shader_reset();
    gpu_set_blendmode(bm_normal);
    SwitchToBackSurface();
    if (Num(global[pixelPerfectGame]))
        global[appScale] = chunk(global[appScale], 0.5);
    const Value colour = merge_colour(c_black, Num(screen[backgroundColor]), Num(global[overlayBrightness]));
    const Value pos = global[appPos];
    draw_sprite_ext(spr_WhitePixel, 0, pos[0], pos[1], global[appW], global[appH], 0, colour, 1);
    gpu_set_colorwriteenable(1, 1, 1, 0);
    if (screen[room] == rm_PA_Corridor) {
        WITH (obj_Stars) {
            event_perform(8, 0);
        }
        ParallaxLevel(3);
    }
    ParallaxLevel(0);
    ParallaxLevel(1);
    SwitchToGameSurface_prepare();
    surface_reset_target_dbg();
    draw_set_blend_mode_FGR();
    shader_reset_FGR();
    gpu_set_colorwriteenable(1, 1, 1, 1);
}

// The mask: red the silhouettes of enemies and switches, blue the player's and the module sockets',
// green the shadows (taken out where the room has no floor), alpha the lights while the scene is dim.
void Mask(Instance& screen)
{
    const Value zoom = Num(global[vscale]);
    if (abs(zoom - floor(zoom)) > 0.00001)
        return;
    const Value surface = global[charSurface];
    if (IsMissing(surface) || !surface_exists(surface))
        return;
    const Value vx = global[XView_0], vy = global[YView_0];
    surface_set_target_dbg(surface);
    draw_clear_alt(c_black, 0, 1);

    gpu_set_colorwriteenable(1, 0, 0, 0);
    WITH (obj_enemy) {
        Instance& e = Self();
        if (!e[deactivateInstance] && e[type] != 3 && e[enemyState] != 9 && e[visible] &&
            onscreen_sprite(e[x], e[y], e[sprite_index])) {
            const Value dx = e[x] + lengthdir_x(Num(e[shake]), Num(e[shakedir]));
            const Value dy = e[y] + lengthdir_y(Num(e[shake]), Num(e[shakedir])) - Num(e[z]);
            draw_sprite_ext(e[sprite_index], e[image_index], dx - vx, dy - vy, Num(e[xs]) * e[image_xscale],
                            e[image_yscale], e[image_angle], c_white, 1);
        }
    }
    for (int32_t object : {obj_Button, obj_SwitchParent}) {
        WITH (object) {
            Instance& b = Self();
            draw_sprite_ext(b[sprite_index], b[image_index], b[x] - vx, b[y] - vy, 1, 1, 0, c_white, 1);
        }
    }
    WITH (obj_Terminal) {
        Instance& t = Self();
        const Value h = floor((sprite_get_height(t[sprite_index]) - 13) * Num(t[up])) + 8;
        draw_sprite_part(t[sprite_index], t[image_index], 0, 0, sprite_get_width(t[sprite_index]), h, t[x] - vx,
                         t[y] - h - vy);
    }
    WITH (obj_Gearbit) {
        Instance& g = Self();
        if (g[visible])
            draw_sprite_ext(g[sprite_index], g[image_index], g[x] - vx, g[y] - Num(g[z]) - vy, 1, 1, 0, c_white, 1);
    }

    gpu_set_colorwriteenable(0, 0, 1, 0);
    if (!instance_exists(obj_deadchar)) {
        WITH (obj_char) {
            Instance& c = Self();
            if (c[charState] != 2 && c[visible])
                draw_sprite_ext(c[sprite_index], c[image_index], c[drawX] - vx, c[drawY] - Num(c[drawZ]) - vy,
                                Num(c[xs]) * c[image_xscale], c[image_yscale], c[image_angle], c_white, 1);
        }
    }
    WITH (obj_ModuleSocket) {
        Instance& m = Self();
        draw_sprite_ext(m[sprite_index], m[image_index], m[x] - vx, m[y] - vy, 1, 1, 0, c_white, 1);
    }

    gpu_set_colorwriteenable(0, 1, 0, 0);
    shader_set(shd_AlphaChannelToGreen);
    WITH (obj_enemy) {
        Instance& e = Self();
        if (!e[deactivateInstance] && e[drawToShadowSurf] && Num(e[sunkPixels]) == 0)
            Enemy_DrawShadow(e[x] - vx, e[y] - vy, 1, 1);
    }
    WITH (obj_char) {
        Instance& c = Self();
        if (c[drawToShadowSurf] && c[drawShadow])
            Char_DrawShadow(c[drawX] - vx, c[drawY] - vy, 1, 1);
    }
    WITH (obj_ghost) {
        Instance& g = Self();
        if (g[visible] && g[drawToShadowSurf])
            draw_sprite_ext(g[sprite_index], Num(of_silent(obj_DATA)[companionShell]), round(g[x] - vx),
                            round(g[y] - vy + 2), 1, 0.5, 0, c_white, 1);
    }
    const Value shadows = screen[shadowsToDraw];
    if (!IsMissing(shadows) && ds_exists(shadows, 2)) {
        const Value n = ds_list_size(shadows);
        for (Value i = 0; i < n; i += 1) {
            const Value e = ds_list_find_value(shadows, i);
            draw_sprite_ext(e[0], e[1], e[2] - vx, e[3] - vy, 1, 1, e[4], c_white, 1);
        }
        ds_list_clear(shadows);
    }
    shader_reset_FGR();
    const Value inverse = global[invertFloorSprite];
    if (!IsMissing(inverse) && sprite_exists(inverse)) {
        gpu_set_blendmode_ext(bm_zero, bm_inv_src_colour);
        draw_sprite_part(inverse, 0, floor(vx), floor(vy), global[WView_0], global[HView_0], 0, 0);
        draw_set_blend_mode_FGR();
        draw_set_colour(c_white);
    }

    gpu_set_colorwriteenable(0, 0, 0, 1);
    const Value bright = IsMissing(global[overlayBrightness].get()) ? Value(1) : global[overlayBrightness].get();
    if (bright < 1) {
        scr_borderAddFill(spr_BlackPixel, c_white, 1 - bright, -4);
        shader_set(shd_BrightnessToAlpha);
        WITH (obj_Light) {
            Instance& l = Self();
            if (l[visible] && l[brightness] > 0) {
                l[drawLightOnCharSurf] = 1;
                event_perform(8, 0);
            }
        }
        WITH (obj_SceneryLight) {
            Self()[drawLightOnCharSurf] = 1;
            event_perform(8, 0);
        }
        WITH (obj_ApartmentDiagram) {
            Instance& d = Self();
            if (d[holoT] > 0)
                DrawHologram(spr_WhitePixel, 0, 0, 0, Rgb(255, 37, 176), d[holoT], global[WView_0], global[HView_0],
                             0.1, 0);
        }
        shader_reset_FGR();
    }
    gpu_set_colorwriteenable(1, 1, 1, 1);
    surface_reset_target_dbg();
}

} // namespace

QXS_EVENT(SCREEN, Draw, 72)
{
    QXS_LINE(); BackLayer(self);
    QXS_LINE(); Mask(self);
}

} // namespace game
