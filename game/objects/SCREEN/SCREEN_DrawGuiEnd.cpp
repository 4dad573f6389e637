// SCREEN's GUI end: the heads-up display laid over the back surface, the window made the target, the
// picture presented through the gamma shader; then, in window pixels, the boot room's studio logo,
// the developer text and frame overlay, the achievement banners, the screen border and the editor.
#include "game/objects/SCREEN/SCREEN_Draw.h"
#include "game/scripts/Compat.h"
#include "game/scripts/ScreenSurfaces.h"
#include "game/scripts/Shaders.h"
#include "game/scripts/TouchRegions.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

using namespace screen_draw;

QXS_VAR(canEdit);
QXS_VAR(screenBrightness);
QXS_VAR(room);
QXS_VAR(brklogoAlpha);
QXS_VAR(debugString);
QXS_VAR(showDebug);
QXS_VAR(PlayTestMode);
QXS_VAR(debugShowFPS);
QXS_VAR(brackwaterDemoVersion);
QXS_VAR(appScale);
QXS_VAR(appH);
QXS_VAR(char0);
QXS_VAR(x);
QXS_VAR(y);
QXS_VAR(frametime_base);
QXS_VAR(frameskip_frametime_real);
QXS_VAR(debugCallCnt0);
QXS_VAR(debugCallCnt1);
QXS_BUILTIN(gpu_set_blendmode);
QXS_BUILTIN(gpu_set_blendmode_ext);
QXS_BUILTIN(gpu_get_texfilter);
QXS_BUILTIN(gpu_set_texfilter);
QXS_BUILTIN(window_get_width);
QXS_BUILTIN(window_get_height);
QXS_BUILTIN(application_get_position);
QXS_BUILTIN(draw_sprite_ext);
QXS_BUILTIN(draw_sprite_stretched_ext);
QXS_BUILTIN(draw_set_colour);
QXS_BUILTIN(draw_set_alpha);
QXS_BUILTIN(draw_set_halign);
QXS_BUILTIN(draw_set_valign);
QXS_BUILTIN(draw_text);
QXS_BUILTIN(draw_text_transformed);
QXS_BUILTIN(string_width);
QXS_BUILTIN(string_hash_to_newline);
QXS_BUILTIN(string);
QXS_BUILTIN(sprite_get_height);
QXS_BUILTIN(room_get_name);
QXS_BUILTIN(instance_exists);
QXS_BUILTIN(merge_colour);
QXS_BUILTIN(clamp);
QXS_BUILTIN(floor);
QXS_BUILTIN(event_perform);
QXS_SCRIPT_REF(scr_draw_set_font);
QXS_SCRIPT_REF(EditorDraw);

constexpr double c_lime = 65280;

void Logo(Instance& screen)
{
    const Value filter = gpu_get_texfilter();
    gpu_set_texfilter(1);
    if (Num(screen[brklogoAlpha]) > 0) {
        const Value w = window_get_width(), h = window_get_height();
        const Value s = h / 1080 * 0.7;
        draw_sprite_ext(spr_fill_white, 1, 0, 0, w / 8, h / 8, 0, c_black, 1);
        draw_sprite_ext(spr_Brklogo_HD, 0, w / 2, h / 2, s, s, 0, c_white, screen[brklogoAlpha]);
    }
    gpu_set_texfilter(filter);
}

void DebugText(Instance& screen)
{
    draw_set_colour(c_white);
    draw_set_alpha(0.5);
    scr_draw_set_font(f_editorSmall);
    Value y = 0;
    if (Num(global[canEdit]))
        y = (sprite_get_height(spr_Save) + 8) * global[appScale];
    const Value text = string_hash_to_newline(screen[debugString]);
    draw_sprite_stretched_ext(spr_WhitePixel, 0, 0, y, string_width(text) + 16, global[appH], c_black, 0.5);
    draw_text(8, y, text);
    draw_set_alpha(1);
}

void FrameOverlay(Instance& screen)
{
    const Value p = application_get_position();
    const Value px = p[0], py = p[1], pw = p[2] - p[0], ph = p[3] - p[1];
    const Value s = window_get_width() / 960;
    Value cx = 0, cy = 0;
    const Value player = global[char0];
    if (!IsMissing(player) && instance_exists(player)) {
        cx = of(player)[x];
        cy = of(player)[y];
    }
    draw_set_colour(c_white);
    scr_draw_set_font(f_editor);
    draw_set_halign(0);
    draw_set_valign(2);
    draw_text_transformed(px + 5 * s, py + ph - 5 * s,
                          Value("\nPos= ") + string(floor(cx + 0.5)) + "," + string(floor(cy + 0.5)) + "\nLevel: " +
                              room_get_name(screen[room]),
                          s, s, 0);
    draw_set_valign(0);
    const Value a = floor(70 * s), b = floor(5 * s), c = floor(25 * s), d = floor(12 * s), e = floor(2 * s);
    const Value x0 = floor(px + pw - (a + b + c) - 10 * s), y0 = floor(py + 8 * s);
    draw_sprite_stretched_ext(spr_WhitePixel, 0, x0, y0, a, d, Rgb(0, 56, 0), 1);
    draw_sprite_stretched_ext(spr_WhitePixel, 0, x0 + a, y0, b, d, Rgb(0, 36, 0), 1);
    draw_sprite_stretched_ext(spr_WhitePixel, 0, x0 + a + b, y0, c, d, Rgb(56, 0, 0), 1);
    const Value r = Num(global[frameskip_frametime_real]) / (1000000 / global[frametime_base]);
    draw_sprite_stretched_ext(spr_WhitePixel, 0, floor(x0 + e), floor(y0 + e), floor(a - e) * r, floor(d - 2 * e),
                              merge_colour(c_lime, c_red, clamp(r, 0, 1)), 1);
    global[debugCallCnt0] = 0;
    global[debugCallCnt1] = 0;
}

} // namespace

QXS_EVENT(SCREEN, Draw, 75)
{
    QXS_LINE(); shader_reset_default();
    QXS_LINE(); gpu_set_blendmode_ext(bm_one, bm_inv_src_alpha);
    QXS_LINE(); RefreshBackSurface();
    QXS_LINE(); gpu_set_blendmode(bm_normal);
    QXS_LINE(); SwitchToScreenSurface();
    QXS_LINE(); if (!Num(global[canEdit]))
        texture_set_interpolation(1);
    QXS_LINE(); const Value brightness = IsMissing(global[screenBrightness].get()) ? Value(5) : global[screenBrightness].get();
    QXS_LINE(); GammaSetup(brightness / 10 * 2);
    QXS_LINE(); RefreshScreenSurface();
    QXS_LINE(); shader_reset_default();
    QXS_LINE(); if (self[room] == rm_Kestrelworks)
        Logo(self);
    QXS_LINE(); const Value text = self[debugString];
    QXS_LINE(); if (!IsMissing(text) && text != "" && Num(global[showDebug]) && !Num(global[PlayTestMode]))
        DebugText(self);
    QXS_LINE(); if (Num(global[debugShowFPS]) && !Num(global[brackwaterDemoVersion]))
        FrameOverlay(self);
    QXS_LINE(); WITH (obj_AchievementNotice) {
        event_perform(8, 64);
    }
    QXS_LINE(); scr_borderDraw();
    QXS_LINE(); EditorDraw();
}

} // namespace game
