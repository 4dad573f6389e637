// The health bar: one pip per point of maxhp, full up to hp. On the phone one whole-bar sprite per
// supported maxhp whose frame k is pip k + 1 (larger, beside the kit button, under touch controls);
// elsewhere one 8-pixel pip repeated. Pips lost this frame flash.
#include "game/scripts/Hud.h"

#include "game/scripts/ScreenSurfaces.h"

#include "game/scripts/FrameHelpers.h"
#include "game/scripts/Platform.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(dt_factor);
QXS_VAR(guiRatio);
QXS_VAR(touch_X);
QXS_VAR(touch_Y);
QXS_VAR(hp);
QXS_VAR(maxhp);
QXS_VAR(lastHP);
QXS_VAR(hpFlash);
QXS_VAR(hudHPT);
QXS_VAR(hudHPCounter);
QXS_VAR(noviceMode);
QXS_BUILTIN(sprite_get_width);
QXS_BUILTIN(sprite_get_height);
QXS_BUILTIN(abs);
QXS_SCRIPT_REF(DrawHologram);

constexpr double c_white = 16777215;
constexpr double c_black = 0;

struct PipPair {
    int32_t maxhp;
    int32_t full, empty, fullTouch, emptyTouch;
};
const PipPair kPips[] = {
    {12, spr_HudHealthPip_iOS_12_Small, spr_HudHealthPip_iOS_12_Small_Empty, spr_HudHealthPip_iOS_12, spr_HudHealthPip_iOS_12_Empty},
    {10, spr_HudHealthPip_iOS_10_Small, spr_HudHealthPip_iOS_10_Small_Empty, spr_HudHealthPip_iOS_10, spr_HudHealthPip_iOS_10_Empty},
    {8, spr_HudHealthPip_iOS_8_Small, spr_HudHealthPip_iOS_8_Small_Empty, spr_HudHealthPip_iOS_8, spr_HudHealthPip_iOS_8_Empty},
    {6, spr_HudHealthPip_iOS_6_Small, spr_HudHealthPip_iOS_6_Small_Empty, spr_HudHealthPip_iOS_6, spr_HudHealthPip_iOS_6_Empty},
    {5, spr_HudHealthPip_iOS_5_Small, spr_HudHealthPip_iOS_5_Small_Empty, spr_HudHealthPip_iOS_5, spr_HudHealthPip_iOS_5_Empty},
};
const PipPair kOtherPips = {3, spr_HudHealthPip_iOS_3_Small, spr_HudHealthPip_iOS_3_Small_Empty, spr_HudHealthPip_iOS_3,
                            spr_HudHealthPip_iOS_3_Empty};

const PipPair& PipsFor(const Value& max)
{
    for (const PipPair& pair : kPips)
        if (max == pair.maxhp)
            return pair;
    return kOtherPips;
}

// Pip i: full up to hp; beyond it empty, and when it was lost this frame (still within lastHP while
// the flash runs) empty at full alpha, black on even flash values.
void DrawPips(const GuiPass& pass, Instance& c, const Value& fullSprite, const Value& emptySprite, const Value& x0,
              const Value& y, const Value& pitch, const Value& time)
{
    const Value ratio = global[guiRatio];
    for (Value i = 1; i <= c[maxhp]; i += 1) {
        Value sprite = fullSprite, colour = c_white, alpha = pass.hudFullAlpha;
        if (i > c[hp]) {
            sprite = emptySprite;
            alpha = pass.hudEmptyAlpha;
            if (i <= c[lastHP] && c[hpFlash] > 0) {
                alpha = pass.hudFullAlpha;
                colour = abs(c[hpFlash] % 2) == 0 ? c_black : c_white;
            }
        }
        DrawHologram(sprite, i - 1, x0 + pitch * (i - 1) * ratio, y, colour, time, ratio, ratio, alpha, pass.hudJitter);
    }
}

} // namespace

void Hud_Health(GuiPass& pass)
{
    Instance& c = GameFrame::Current()->self;
    Hud_Fade(hudHPT, hudHPCounter, global[dt_factor]);
    const Value counter = c[hudHPCounter];
    if (counter > 0) {
        const Value ratio = global[guiRatio];
        if (OnIOS() || OnTvOS()) {
            const PipPair& pair = PipsFor(c[maxhp]);
            Value x = pass.hudX + 31 * ratio, y = pass.hudY, w = 40;
            Value full = pair.full, empty = pair.empty;
            if (pass.tactile) {
                x = global[touch_X][4] + 28;
                y = global[touch_Y][4] - 9;
                full = pair.fullTouch;
                empty = pair.emptyTouch;
                w = 60;
            }
            const Value h = sprite_get_height(full);
            DrawHologram(spr_WhitePixel, 0, x, y, c_black, counter, w * ratio, h * ratio, pass.hudBarAlpha, pass.hudJitter);
            DrawPips(pass, c, full, empty, x, y, 0, counter - 1);
        } else {
            const Value x = pass.hudX + 31 * ratio, y = pass.hudY;
            const Value pw = sprite_get_width(spr_HudHealthPip), ph = sprite_get_height(spr_HudHealthPip) - 1;
            DrawHologram(spr_WhitePixel, 0, x, y, c_black, counter, 5 * pw * ratio, ph * ratio, pass.hudBarAlpha,
                         pass.hudJitter);
            if (of_silent(obj_DATA)[noviceMode])
                DrawHologram(spr_WhitePixel, 0, x + 5 * pw * ratio, y, c_black, counter, (pw + 1) * ratio, ph * ratio,
                             pass.hudBarAlpha, pass.hudJitter);
            DrawPips(pass, c, spr_HudHealthPip, spr_HudHealthPip_Empty, x, y, pw, counter - 1);
        }
    }
    c[lastHP] = c[hp];
}

} // namespace game
