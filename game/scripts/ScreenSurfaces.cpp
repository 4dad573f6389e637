// The frame's surfaces: made, validated and freed (at once or at the end of the frame), the target
// switches with the geometry every overlay places itself by, the composite of the world into the
// back surface and the presentation of the back surface in the window through the gamma shader.
#include "game/scripts/ScreenSurfaces.h"

#include "game/scripts/DebugDraw.h"
#include "game/scripts/Shaders.h"
#include "game/scripts/Surfaces.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(vw);
QXS_VAR(vh);
QXS_VAR(maxvscale);
QXS_VAR(WView_0);
QXS_VAR(appScale);
QXS_VAR(appPos);
QXS_VAR(appW);
QXS_VAR(appH);
QXS_VAR(guiW);
QXS_VAR(guiH);
QXS_VAR(guiRatio);
QXS_VAR(app_back_buffer_w);
QXS_VAR(app_back_buffer_h);
QXS_VAR(app_back_surface);
QXS_VAR(app_game_surface);
QXS_VAR(app_game_surface_overlay);
QXS_VAR(surface_delete_list);
QXS_VAR(surface_set_cnt);
QXS_VAR(screen_written_this_frame);
QXS_VAR(application_surface);
QXS_VAR(GammaValue);
QXS_VAR(shdGammaGammaValue);
QXS_VAR(video_started);
QXS_VAR(room);
QXS_VAR(fg);
QXS_VAR(lvl);
QXS_VAR(externalDrawCall);
QXS_BUILTIN(surface_create);
QXS_BUILTIN(surface_free);
QXS_BUILTIN(surface_exists);
QXS_BUILTIN(surface_get_width);
QXS_BUILTIN(surface_get_height);
QXS_BUILTIN(draw_clear_alpha);
QXS_BUILTIN(draw_surface_ext);
QXS_BUILTIN(draw_surface_stretched);
QXS_BUILTIN(draw_sprite_ext);
QXS_BUILTIN(gpu_set_blendmode);
QXS_BUILTIN(gpu_set_blendmode_ext);
QXS_BUILTIN(gpu_set_blendenable);
QXS_BUILTIN(gpu_set_colorwriteenable);
QXS_BUILTIN(shader_get_uniform);
QXS_BUILTIN(shader_set);
QXS_BUILTIN(shader_set_uniform_f);
QXS_BUILTIN(window_get_width);
QXS_BUILTIN(window_get_height);
QXS_BUILTIN(application_get_position);
QXS_BUILTIN(display_get_gui_width);
QXS_BUILTIN(display_get_gui_height);
QXS_BUILTIN(ds_list_create);
QXS_BUILTIN(ds_list_add);
QXS_BUILTIN(ds_list_size);
QXS_BUILTIN(ds_list_find_value);
QXS_BUILTIN(ds_list_clear);
QXS_BUILTIN(ds_exists);
QXS_BUILTIN(event_perform);
QXS_BUILTIN(max);
QXS_BUILTIN(min);
QXS_BUILTIN(clamp);

constexpr double c_white = 16777215;
constexpr double bm_normal = 0;
constexpr double bm_zero = 1;
constexpr double bm_one = 2;
constexpr double bm_inv_src_colour = 4;
constexpr double bm_inv_src_alpha = 6;
constexpr double ds_type_list = 2;

bool SurfaceIsThere(const Value& surface)
{
    return !IsMissing(surface) && surface_exists(surface);
}

Value Rect(const Value& x1, const Value& y1, const Value& x2, const Value& y2)
{
    Value r;
    r.Set(3, y2);
    r.Set(2, x2);
    r.Set(1, y1);
    r.Set(0, x1);
    return r;
}

// The geometry globals of a target whose picture fills `pos`; the GUI layer is that picture.
void SetGeometry(const Value& scale, const Value& pos)
{
    global[appScale] = scale;
    global[appPos] = pos;
    global[appW] = pos[2] - pos[0];
    global[appH] = pos[3] - pos[1];
    global[guiW] = global[appW];
    global[guiH] = global[appH];
    global[guiRatio] = global[guiW] / global[WView_0];
}

void GameSurfaceGeometry()
{
    SetGeometry(max(0.1, global[vw] / (global[vw] * global[maxvscale])), Rect(0, 0, global[vw], global[vh]));
}

void BackSurfaceGeometry()
{
    SetGeometry(max(0.1, global[app_back_buffer_w] / (global[vw] * global[maxvscale])),
                Rect(0, 0, global[app_back_buffer_w], global[app_back_buffer_h]));
}

// The queue of surfaces freed at the end of the frame; made here when the controller has not yet.
Value DeleteList()
{
    Value list = global[surface_delete_list];
    if (IsMissing(list) || !ds_exists(list, ds_type_list)) {
        list = ds_list_create();
        global[surface_delete_list] = list;
    }
    return list;
}

} // namespace

// The queue of surfaces freed at the end of the frame, and no target set yet.
QXS_SCRIPT(SurfaceControlInit)
{
    QXS_LINE(); global[surface_delete_list] = ds_list_create();
    QXS_LINE(); global[surface_set_cnt] = 0;
    return 0;
}

// (width, height): a new surface, not cleared.
QXS_SCRIPT(SurfaceCreate)
{
    QXS_LINE(); return surface_create(arg(0), arg(1));
}

// (surface, [now = true]): freed at once, or at the end of the frame.
QXS_SCRIPT(SurfaceFree)
{
    QXS_LINE(); Value surface = arg(0);
    QXS_LINE(); if (IsMissing(surface))
        return 0;
    QXS_LINE(); bool now = argument_count() < 2 || bool(arg(1));
    QXS_LINE(); if (!now) {
        QXS_LINE(); ds_list_add(DeleteList(), surface);
        return 0;
    }
    QXS_LINE(); if (surface_exists(surface))
        surface_free(surface);
    return 0;
}

QXS_SCRIPT(SurfaceFreeList)
{
    QXS_LINE(); Value list = DeleteList();
    QXS_LINE(); Value n = ds_list_size(list);
    QXS_LINE(); for (Value i = 0; i < n; i += 1) {
        QXS_LINE(); Value surface = ds_list_find_value(list, i);
        QXS_LINE(); if (SurfaceIsThere(surface))
            surface_free(surface);
    }
    QXS_LINE(); ds_list_clear(list);
    return 0;
}

// (surface, width, height, colour, alpha): the surface when it exists at that size, else a new one
// cleared to the colour and alpha (the old one freed at once).
QXS_SCRIPT(ValidateSurface)
{
    QXS_LINE(); Value surface = arg(0), w = arg(1), h = arg(2);
    QXS_LINE(); if (SurfaceIsThere(surface) && surface_get_width(surface) == w && surface_get_height(surface) == h)
        return surface;
    QXS_LINE(); SurfaceFree(surface);
    QXS_LINE(); surface = SurfaceCreate(w, h);
    QXS_LINE(); surface_set_target_dbg(surface);
    QXS_LINE(); draw_clear_alpha(arg(3), arg(4));
    QXS_LINE(); surface_reset_target_dbg();
    return surface;
}

QXS_SCRIPT(SwitchToGameSurface)
{
    QXS_LINE(); surface_set_target_dbg(global[app_game_surface]);
    QXS_LINE(); gpu_set_colorwriteenable(1, 1, 1, 1);
    QXS_LINE(); GameSurfaceGeometry();
    return 0;
}

QXS_SCRIPT(SwitchToGameSurface_prepare)
{
    QXS_LINE(); gpu_set_colorwriteenable(1, 1, 1, 1);
    QXS_LINE(); GameSurfaceGeometry();
    return 0;
}

QXS_SCRIPT(SwitchToBackSurface)
{
    QXS_LINE(); surface_set_target_dbg(global[app_back_surface]);
    QXS_LINE(); BackSurfaceGeometry();
    return 0;
}

QXS_SCRIPT(SwitchToBackSurface_prepare)
{
    QXS_LINE(); BackSurfaceGeometry();
    return 0;
}

// The window becomes the target (colour only) with the window's geometry.
QXS_SCRIPT(SwitchToScreenSurface)
{
    QXS_LINE(); surface_reset_target_dbg();
    QXS_LINE(); gpu_set_colorwriteenable(1, 1, 1, 0);
    QXS_LINE(); global[appScale] = max(0.1, min(window_get_height() / (global[vh] * global[maxvscale]),
                                               window_get_width() / (global[vw] * global[maxvscale])));
    QXS_LINE(); Value pos = application_get_position();
    QXS_LINE(); global[appPos] = pos;
    QXS_LINE(); global[appW] = pos[2] - pos[0];
    QXS_LINE(); global[appH] = pos[3] - pos[1];
    QXS_LINE(); global[guiW] = display_get_gui_width();
    QXS_LINE(); global[guiH] = display_get_gui_height();
    QXS_LINE(); global[guiRatio] = global[guiW] / global[WView_0];
    return 0;
}

// The game surface laid over the whole back surface, then emptied.
QXS_SCRIPT(RefreshBackSurface)
{
    QXS_LINE(); RefreshBackSurface_switch();
    QXS_LINE(); surface_reset_target_dbg();
    QXS_LINE(); surface_clean(global[app_game_surface]);
    return 0;
}

QXS_SCRIPT(RefreshBackSurface_switch)
{
    QXS_LINE(); surface_set_target_dbg(global[app_back_surface]);
    QXS_LINE(); draw_surface_stretched(global[app_game_surface], 0, 0, global[app_back_buffer_w], global[app_back_buffer_h]);
    return 0;
}

// The back surface presented in the window with the current shader: the overlay surface laid over
// it first, the first presentation of a frame without blending; both emptied after.
QXS_SCRIPT(RefreshScreenSurface)
{
    QXS_LINE(); Value overlay = global[app_game_surface_overlay];
    QXS_LINE(); if (SurfaceIsThere(overlay) && SurfaceIsThere(global[app_back_surface])) {
        QXS_LINE(); surface_set_target_dbg(global[app_back_surface]);
        QXS_LINE(); draw_surface_stretched(overlay, 0, 0, global[app_back_buffer_w], global[app_back_buffer_h]);
        QXS_LINE(); surface_reset_target_dbg();
        QXS_LINE(); surface_clean(overlay);
    }
    QXS_LINE(); if (!SurfaceIsThere(global[app_back_surface]))
        return 0;
    QXS_LINE(); bool first = global[screen_written_this_frame] == 0;
    QXS_LINE(); if (first)
        gpu_set_blendenable(0);
    else
        gpu_set_blendmode_ext(bm_one, bm_inv_src_alpha);
    QXS_LINE(); Value pos = global[appPos];
    QXS_LINE(); draw_surface_stretched(global[app_back_surface], pos[0], pos[1], pos[2] - pos[0], pos[3] - pos[1]);
    QXS_LINE(); if (first)
        gpu_set_blendenable(1);
    QXS_LINE(); gpu_set_blendmode(bm_normal);
    QXS_LINE(); surface_clean(global[app_back_surface]);
    QXS_LINE(); global[screen_written_this_frame] = 1;
    return 0;
}

// The world (the application surface) composited into the back surface at appPos and appScale;
// then the game surface becomes the target and the foreground parallax layers are drawn over it.
QXS_SCRIPT(ScreenSurfDraw)
{
    QXS_LINE(); Value world = self[application_surface];
    QXS_LINE(); if (SurfaceIsThere(world)) {
        QXS_LINE(); Value pos = global[appPos];
        QXS_LINE(); draw_surface_ext(world, pos[0], pos[1], global[appScale], global[appScale], 0, c_white, 1);
    }
    QXS_LINE(); surface_reset_target_dbg();
    QXS_LINE(); SwitchToGameSurface();
    QXS_LINE(); shader_reset_FGR();
    QXS_LINE(); draw_set_blend_mode_FGR();
    QXS_LINE(); for (int32_t level = 0; level <= 1; ++level) {
        WITH (obj_ParallaxObj) {
            QXS_LINE(); Instance& p = GameFrame::Current()->self;
            QXS_LINE(); if (p[fg] && p[lvl] == level) {
                QXS_LINE(); p[externalDrawCall] = 1;
                QXS_LINE(); event_perform(8, 0);
                QXS_LINE(); p[externalDrawCall] = 0;
            }
        }
    }
    return 0;
}

// (value): the gamma shader selected with the power 1 / value (value kept within 0.1 to 2).
QXS_SCRIPT(GammaSetup)
{
    QXS_LINE(); global[GammaValue] = 1 / clamp(arg(0), 0.1, 2);
    QXS_LINE(); shader_set(shd_Gamma);
    QXS_LINE(); if (IsMissing(global[shdGammaGammaValue].get()))
        global[shdGammaGammaValue] = shader_get_uniform(shd_Gamma, "in_gamma");
    QXS_LINE(); shader_set_uniform_f(global[shdGammaGammaValue], global[GammaValue]);
    return 0;
}

// [side, topBottom, windowRatio]: whether the window leaves bars beside or above and below the
// picture that the menu effects fill, in the front-end rooms while no video plays.
QXS_SCRIPT(scr_check_menu_fx)
{
    QXS_LINE(); Value h = window_get_height();
    QXS_LINE(); Value ratio = h > 0 ? window_get_width() / h : Value(0);
    QXS_LINE(); Value side = 0, topBottom = 0;
    QXS_LINE(); Value r = self[room];
    QXS_LINE(); if (h > 0 && r >= rm_Kestrelworks && r <= rm_title && !global[video_started]) {
        QXS_LINE(); side = global[vw] / global[vh] * 1.0075 < ratio ? 1 : 0;
        QXS_LINE(); topBottom = global[vw] / global[vh] / 1.0075 > ratio ? 1 : 0;
    }
    QXS_LINE(); Value result;
    QXS_LINE(); result.Set(2, ratio);
    QXS_LINE(); result.Set(1, topBottom);
    QXS_LINE(); result.Set(0, side);
    return result;
}

// The premultiplied form of normal blending that goes with the game shader, luma back at 0.
QXS_SCRIPT(draw_set_blend_mode_FGR)
{
    QXS_LINE(); gpu_set_blendmode_ext(bm_one, bm_inv_src_alpha);
    QXS_LINE(); shader_set_luma(0);
    return 0;
}

// (colour, alpha, [restore]): the whole target cleared by drawing (every channel to 0), then filled
// with the colour at the alpha when it is above 0; with restore, the game blend after.
QXS_SCRIPT(draw_clear_alt)
{
    QXS_LINE(); gpu_set_blendmode_ext(bm_zero, bm_inv_src_colour);
    QXS_LINE(); draw_sprite_ext(spr_WhitePixel, 0, 0, 0, 3000, 3000, 0, c_white, 1);
    QXS_LINE(); gpu_set_blendmode(bm_normal);
    QXS_LINE(); if (arg(1) > 0)
        draw_sprite_ext(spr_WhitePixel, 0, 0, 0, 3000, 3000, 0, arg(0), arg(1));
    QXS_LINE(); if (argument_count() > 2 && arg(2))
        draw_set_blend_mode_FGR();
    return 0;
}

} // namespace game
