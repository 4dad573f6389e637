// The stamina bar: a back plate, a grey lag bar trailing the level, the fill and a pink flash, with a
// blinking marker at the end of the lag bar while it moves; beside the kit button under touch controls.
#include "game/scripts/Hud.h"

#include "game/scripts/ScreenSurfaces.h"

#include "game/scripts/FrameHelpers.h"
#include "game/scripts/MathHelpers.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(dt_factor);
QXS_VAR(roomT);
QXS_VAR(guiRatio);
QXS_VAR(touch_X);
QXS_VAR(touch_Y);
QXS_VAR(touch_Visible);
QXS_VAR(stamina);
QXS_VAR(staminaMax);
QXS_VAR(staminaLerp);
QXS_VAR(oldStaminaLerp);
QXS_VAR(staminaFlash);
QXS_VAR(hudStaminaT);
QXS_VAR(hudStaminaCounter);
QXS_BUILTIN(clamp);
QXS_BUILTIN(abs);
QXS_BUILTIN(sin);
QXS_BUILTIN(merge_colour);
QXS_BUILTIN(sprite_get_width);
QXS_SCRIPT_REF(DrawHologram);

constexpr double c_white = 16777215;
constexpr double c_black = 0;
constexpr double c_grey = 8421504;
constexpr double c_silver = 12632256;
constexpr double c_pink = 255 + 37 * 256 + 176 * 65536;

} // namespace

void Hud_Stamina(GuiPass& pass)
{
    Instance& c = GameFrame::Current()->self;
    Hud_Fade(hudStaminaT, hudStaminaCounter, global[dt_factor]);
    const Value t = c[hudStaminaCounter];
    if (t <= 0)
        return;
    const Value lag = clamp(c[staminaLerp] / c[staminaMax], 0, 1);
    const Value fill = clamp(c[stamina] / c[staminaMax], 0, 1);
    const Value ratio = global[guiRatio];
    const Value border = 1;
    Value bx = pass.hudX + 1 * ratio, by = pass.hudY - 3 * ratio, bw = 69, bh = 1;
    if (pass.tactile) {
        global[touch_Visible].Set(4, 1);
        bx = global[touch_X][4] + 29;
        by = global[touch_Y][4] - 13;
        bw = 10 * sprite_get_width(spr_HudHealthPip_Empty_iOSx2) - 2 * border;
        bh = 2;
    }
    const bool even = abs(global[roomT] % 2) == 0;
    Value back = c_black;
    if (c[staminaLerp] <= 0)
        back = merge_colour(c_black, 255, sin(global[roomT] / 3) * 0.5 + 0.5);
    DrawHologram(spr_WhitePixel, 0, bx - border * ratio, by - border * ratio, back, t, (bw + 2 * border) * ratio,
                 (bh + 2 * border) * ratio, pass.hudBarAlpha, pass.hudJitter);
    DrawHologram(spr_WhitePixel, 0, bx, by, c_grey, t, lag * bw * ratio, bh * ratio, pass.hudBarAlpha, pass.hudJitter);
    DrawHologram(spr_WhitePixel, 0, bx, by, c[stamina] <= 0 ? Value(c_silver) : Value(c_white), t, fill * bw * ratio,
                 bh * ratio, pass.hudBarAlpha, pass.hudJitter);
    if (c[staminaFlash] > 0 && even)
        DrawHologram(spr_WhitePixel, 0, bx, by, c_pink, t, fill * bw * ratio, bh * ratio,
                     Lerp(0, pass.hudBarAlpha, c[staminaFlash]), pass.hudJitter);
    if (c[oldStaminaLerp] != c[staminaLerp] && c[staminaLerp] > 0)
        DrawHologram(spr_WhitePixel, 0, bx + lag * bw * ratio - 4, by, even ? c_black : c_white, t, 4 * ratio,
                     bh * ratio, 1, pass.hudJitter);
}

} // namespace game
