// The last sections of the GUI pass: the red damage tint, the tutorial text or the chain-dash score,
// the flashes and darkening of the player's death with the dead player over the red fade, the fade
// to black or the cross-fade between rooms, the saving icon, the border editor and the timers of the
// touch highlight.
#include "game/objects/SCREEN/SCREEN_Draw.h"
#include "game/objects/SCREEN/SCREEN_DrawGui.h"
#include "game/scripts/FrameHelpers.h"
#include "game/scripts/Platform.h"
#include "game/scripts/ScreenSurfaces.h"
#include "game/scripts/Shaders.h"
#include "game/scripts/Surfaces.h"
#include "game/scripts/TouchRegions.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

using namespace screen_draw;

QXS_VAR(dt_factor);
QXS_VAR(appPos);
QXS_VAR(appW);
QXS_VAR(appH);
QXS_VAR(guiRatio);
QXS_VAR(XView_0);
QXS_VAR(YView_0);
QXS_VAR(globalphase);
QXS_VAR(video_started);
QXS_VAR(fadeSprite);
QXS_VAR(developerMode);
QXS_VAR(brkDeveloperMode);
QXS_VAR(bezel_editor_enabled);
QXS_VAR(inputP1);
QXS_VAR(controlMode);
QXS_VAR(frameskip_idlecnt);
QXS_VAR(damagePatinaAlpha);
QXS_VAR(damagePatina);
QXS_VAR(hudSavingT);
QXS_VAR(hudSavingHoardeT);
QXS_VAR(hudSavingPrefT);
QXS_VAR(hudSavingCounter);
QXS_VAR(app_game_surface_overlay);
QXS_VAR(tutPhrase);
QXS_VAR(tutTextState);
QXS_VAR(TT_HIDE);
QXS_VAR(t);
QXS_VAR(redFade);
QXS_VAR(fade);
QXS_VAR(wasCrossfading);
QXS_VAR(touch_flash_time);
QXS_VAR(touchPulseT);
QXS_VAR(holoT);
QXS_VAR(currentScore);
QXS_VAR(highScore);
QXS_VAR(capePalette);
QXS_VAR(room);
QXS_VAR(x);
QXS_VAR(y);
QXS_VAR(sprite_index);
QXS_VAR(image_index);
QXS_VAR(image_xscale);
QXS_VAR(image_yscale);
QXS_VAR(image_alpha);
QXS_BUILTIN(draw_set_alpha);
QXS_BUILTIN(draw_set_colour);
QXS_BUILTIN(draw_set_halign);
QXS_BUILTIN(draw_set_valign);
QXS_BUILTIN(draw_sprite_stretched);
QXS_BUILTIN(draw_sprite_stretched_ext);
QXS_BUILTIN(draw_sprite_ext);
QXS_BUILTIN(draw_text_transformed);
QXS_BUILTIN(string_width);
QXS_BUILTIN(string);
QXS_BUILTIN(string_hash_to_newline);
QXS_BUILTIN(is_array);
QXS_BUILTIN(instance_exists);
QXS_BUILTIN(sprite_exists);
QXS_BUILTIN(sprite_get_width);
QXS_BUILTIN(sprite_get_height);
QXS_BUILTIN(sprite_get_number);
QXS_BUILTIN(gpu_set_blendmode);
QXS_BUILTIN(merge_colour);
QXS_BUILTIN(clamp);
QXS_BUILTIN(floor);
QXS_SCRIPT_REF(DrawPhrase);
QXS_SCRIPT_REF(Char_SetPalSwap);
QXS_SCRIPT_REF(scr_bezel_editor_draw);
QXS_SCRIPT_REF(scr_draw_set_font);

constexpr double c_cyan = 16776960;

Instance& Self()
{
    return GameFrame::Current()->self;
}

void DamageTint(Instance& screen)
{
    const Value a = Num(global[damagePatinaAlpha]);
    if (!(a > 0))
        return;
    const Value pos = global[appPos];
    draw_set_alpha(a);
    const Value tint = screen[damagePatina];
    draw_sprite_stretched(IsMissing(tint) ? Value(spr_DamagePatina) : tint, 0, pos[0], pos[1], global[appW], global[appH]);
    scr_borderAddFill(spr_WhitePixel, Rgb(183, 17, 32), a * 0.68, -4);
    draw_set_alpha(1);
    global[damagePatinaAlpha] = approach(a, 0, 0.0666666666666667);
}

// The width the high score is placed by: as many eights as the score has digits, up to five.
Value ScoreTemplate(const Value& score)
{
    if (score >= 10000)
        return "88888";
    if (score >= 1000)
        return "8888";
    if (score >= 100)
        return "888";
    if (score >= 10)
        return "88";
    return "8";
}

void TextOrScore(Instance& screen)
{
    const Value phrase = screen[tutPhrase];
    if (!IsMissing(phrase) && is_array(phrase) && screen[tutTextState] != screen[TT_HIDE]) {
        if (!instance_exists(obj_Menus) && !Num(global[video_started])) {
            const Value pos = global[appPos];
            DrawPhrase(pos[0] + global[appW] / 2, pos[1] + global[appH] * 0.9, phrase);
        }
        return;
    }
    WITH (obj_ChainDashScoreBoard) {
        Instance& b = Self();
        if (b[holoT] > 0) {
            const Value pos = global[appPos];
            const Value x0 = floor(pos[0] + global[appW] / 2), y0 = floor(pos[1] + global[appH] * 0.94);
            const Value a = clamp(b[holoT] / 10 * 0.9, 0, 1);
            draw_sprite_ext(spr_UI_Text_Gradient, 0, x0, y0, 2, 2 * (2 - a), 0, c_white, a);
            scr_draw_set_font(f_Imagine);
            draw_set_colour(c_white);
            draw_set_halign(0);
            draw_set_valign(1);
            draw_set_alpha(a);
            const Value s = string_hash_to_newline(string(b[currentScore]));
            draw_text_transformed(floor(x0 - string_width(s) * 2 / 2), y0, s, 2, 2, 0);
            const Value x1 = x0 + (string_width(ScoreTemplate(b[currentScore])) / 2 + string_width("  ")) * 2;
            draw_set_colour(Rgb(255, 37, 176));
            draw_text_transformed(floor(x1), y0, Value("- ") + string(b[highScore]) + " -", 1, 1, 0);
            draw_set_alpha(1);
            draw_set_colour(c_white);
            draw_set_halign(0);
            draw_set_valign(0);
        }
    }
}

// Drawing moves to the back surface, which receives the picture of the game surface first.
void ToBackSurface()
{
    surface_reset_target_dbg();
    RefreshBackSurface_switch();
    SwitchToBackSurface_prepare();
    shader_reset_default();
}

void FullScreen(const Value& sprite, const Value& colour, const Value& alpha, const Value& blend)
{
    const Value pos = global[appPos];
    draw_sprite_ext(sprite, 0, pos[0], pos[1], global[appW], global[appH], 0, colour, alpha);
    scr_borderAddFill(sprite, colour, alpha, blend);
}

// Returns whether drawing moved to the back surface.
bool DeathSequence(Instance& screen)
{
    if (global[globalphase] != 4)
        return false;
    const Value time = screen[t];
    if (time <= 1) {
        FullScreen(spr_WhitePixel, c_white, 1, -4);
    } else if (time >= 2 && time <= 3) {
        FullScreen(spr_WhitePixel, c_red, 1, -4);
    } else if (time > 3) {
        ToBackSurface();
        gpu_set_blendmode(3);
        const Value a = time / 120;
        const Value col = merge_colour(c_cyan, c_white, a);
        FullScreen(spr_WhitePixel, col, a, 3);
        const Value pos = global[appPos];
        draw_sprite_stretched_ext(spr_WhiteBlock, 0, pos[0], pos[1], pos[0] + global[appW], pos[1] + global[appH], col, a);
        draw_set_blend_mode_FGR();
        return true;
    }
    return false;
}

void RedFade(Instance& screen, bool onBack)
{
    const Value amount = Num(screen[redFade]);
    if (!(amount > 0))
        return;
    if (!onBack)
        ToBackSurface();
    gpu_set_blendmode(3);
    const Value col = merge_colour(c_black, c_white, amount);
    FullScreen(spr_WhitePixel, col, 1, 3);
    draw_set_blend_mode_FGR();
    WITH (obj_deadchar) {
        Instance& d = Self();
        const Value ratio = global[guiRatio];
        const Value pos = global[appPos];
        const Value gx = (d[x] - global[XView_0]) * ratio + pos[0];
        const Value gy = (d[y] - global[YView_0]) * ratio + pos[1];
        draw_sprite_ext(d[sprite_index], d[image_index], gx, gy, d[image_xscale] * ratio, ratio * -0.5, 0, c_black,
                        d[image_alpha] * 0.5);
        Char_SetPalSwap(of_silent(obj_DATA)[capePalette].get());
        draw_sprite_ext(d[sprite_index], d[image_index], gx, gy, d[image_xscale] * ratio, d[image_yscale] * ratio, 0,
                        c_white, 1);
        shader_reset_FGR();
    }
}

void Fades(Instance& screen)
{
    const Value amount = Num(screen[fade]);
    const Value pos = global[appPos];
    const bool crossfade = global[globalphase] == 6 || bool(Num(screen[wasCrossfading]));
    if (amount > 0 && !crossfade && !Num(global[video_started])) {
        draw_sprite_ext(spr_BlackPixel, 0, pos[0], pos[1], global[appW], global[appH], 0, c_white, amount);
        scr_borderAddFill(spr_BlackPixel, c_white, amount, -4);
        global[frameskip_idlecnt] = 3;
    } else if (amount > 0 && crossfade) {
        const Value snapshot = global[fadeSprite];
        if (!IsMissing(snapshot) && sprite_exists(snapshot)) {
            draw_sprite_ext(snapshot, 0, pos[0], pos[1], global[appW] / sprite_get_width(snapshot),
                            global[appH] / sprite_get_height(snapshot), 0, c_white, amount);
            global[frameskip_idlecnt] = 3;
        }
    }
}

void SavingIcon(Instance& screen, const Value& r)
{
    const Value dt = global[dt_factor];
    if (Num(global[hudSavingT]) > 0 || Num(global[hudSavingHoardeT]) > 0 || Num(global[hudSavingPrefT]) > 0) {
        global[hudSavingT] = approach(Num(global[hudSavingT]), 0, dt);
        global[hudSavingHoardeT] = approach(Num(global[hudSavingHoardeT]), 0, dt);
        global[hudSavingPrefT] = approach(Num(global[hudSavingPrefT]), 0, dt);
        if (IsMissing(global[hudSavingCounter].get()) || global[hudSavingCounter] < 0)
            global[hudSavingCounter] = 0;
    }
    const Value counter = global[hudSavingCounter];
    if (IsMissing(counter) || counter < 0)
        return;
    const bool frontEnd = screen[room] < 12;
    if (frontEnd)
        surface_set_target_dbg(global[app_game_surface_overlay]);
    const Value m = 16;
    const Value pos = global[appPos];
    Value sx = pos[2] - (m + sprite_get_width(spr_SaveIcon)) * r;
    const Value sy = pos[3] - (m + sprite_get_height(spr_SaveIcon)) * r;
    if (OnMobile() || OnTvOS())
        sx = pos[0] + m * r;
    draw_sprite_ext(spr_SaveIcon, floor(counter / 3), sx, sy, r, r, 0, c_white, 1);
    global[hudSavingCounter] = counter + dt;
    if (global[hudSavingCounter] / 3 >= sprite_get_number(spr_SaveIcon))
        global[hudSavingCounter] = -1;
    if (frontEnd)
        surface_reset_target_dbg();
}

} // namespace

void Gui_Closing(GuiPass& pass)
{
    Instance& screen = GameFrame::Current()->self;
    DamageTint(screen);
    TextOrScore(screen);
    const bool onBack = DeathSequence(screen);
    RedFade(screen, onBack);
    if (onBack) {
        surface_reset_target_dbg();
        SwitchToGameSurface();
        shader_reset_FGR();
    }
    Fades(screen);
    SavingIcon(screen, pass.guiScale);
    if ((Num(global[developerMode]) || Num(global[brkDeveloperMode])) && of_silent(InstanceOrNone(global[inputP1]))[controlMode].get() == 104 &&
        global[bezel_editor_enabled])
        scr_bezel_editor_draw();
    if (pass.tactile) {
        const Value dt = global[dt_factor];
        screen[touch_flash_time] = Num(screen[touch_flash_time]) + 2 * dt;
        screen[touchPulseT] = Num(screen[touchPulseT]) + 2 * dt;
    }
}

} // namespace game
