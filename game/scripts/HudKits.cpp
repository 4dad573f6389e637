// The health-kit box (kits held against the stash's capacity, first player only) and the special box
// (whole charges as pips, the charge toward the next as a gauge, a blink when one was gained); both
// drawn around their touch buttons under touch controls.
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
QXS_VAR(touchFX);
QXS_VAR(touch_Visible);
QXS_VAR(p);
QXS_VAR(healthStash);
QXS_VAR(specialAmmo);
QXS_VAR(specialUpgrades);
QXS_VAR(hudKitsT);
QXS_VAR(hudKitsCounter);
QXS_VAR(hudSpecialT);
QXS_VAR(hudSpecialCounter);
QXS_VAR(hudSpecialFlicker);
QXS_BUILTIN(floor);
QXS_BUILTIN(abs);
QXS_BUILTIN(sprite_get_width);
QXS_BUILTIN(sprite_get_height);
QXS_BUILTIN(sprite_get_number);
QXS_SCRIPT_REF(GetHealthStashMax);
QXS_SCRIPT_REF(DrawHologram);
QXS_SCRIPT_REF(DrawHologramCentered);
QXS_SCRIPT_REF(DrawTouchFXCentered);

constexpr double c_white = 16777215;
constexpr double c_black = 0;
constexpr double c_kitPip = 143 + 255 * 256 + 161 * 65536;
constexpr double c_specialPip = 211 + 184 * 256 + 247 * 65536;
constexpr double c_gaugeTouch = 64 + 64 * 256 + 64 * 65536;

// The corner that centres the sprite on (x, y).
void CentreOf(const Value& sprite, const Value& x, const Value& y, Value& bx, Value& by)
{
    bx = x - floor(sprite_get_width(sprite) / 2);
    by = y - floor(sprite_get_height(sprite) / 2);
}

// A pip square; with an outline, a black square one pixel larger all round behind it.
void Pip(const GuiPass& pass, const Value& px, const Value& py, const Value& size, bool full, const Value& fullColour,
         const Value& fullAlpha, const Value& time, bool outline)
{
    const Value ratio = global[guiRatio];
    const Value alpha = full ? fullAlpha : pass.hudEmptyAlpha;
    if (outline)
        DrawHologram(spr_WhitePixel, 0, px - 1, py - 1, c_black, time, (size + 2) * ratio, (size + 2) * ratio, alpha,
                     pass.hudJitter);
    DrawHologram(spr_WhitePixel, 0, px, py, full ? fullColour : Value(c_white), time, size * ratio, size * ratio, alpha,
                 pass.hudJitter);
}

} // namespace

void Hud_Kits(GuiPass& pass)
{
    Instance& c = GameFrame::Current()->self;
    Hud_Fade(hudKitsT, hudKitsCounter, 1);
    const Value counter = c[hudKitsCounter];
    if (!(counter > 0) || c[p] != 0)
        return;
    const Value ratio = global[guiRatio];
    Value bx = pass.hudX, by = pass.hudY, icon = spr_HudMedIcon, ix = 5, iy = 2, fx = 3, fy = 14, size = 2, gap = 1;
    if (pass.tactile) {
        global[touch_Visible].Set(4, 1);
        CentreOf(spr_HudMedIcon_iOS, global[touch_X][4], global[touch_Y][4] - 5, bx, by);
        icon = spr_HudMedIcon_iOS;
        ix = 0;
        iy = 0;
        fx = 1;
        fy = 23;
        size = 3;
        gap = 2;
        DrawHologramCentered(spr_ButtonHealthKit, 0, global[touch_X][4], global[touch_Y][4], c_white, counter - 2, ratio,
                             ratio, pass.hudButtonAlpha, pass.hudJitter);
    } else {
        DrawHologram(spr_HudMedBG, 0, bx, by, c_white, counter - 2, ratio, ratio, pass.hudBarAlpha, pass.hudJitter);
    }
    const bool none = c[healthStash] <= 0;
    DrawHologram(icon, none ? 1 : 0, bx + ix * ratio, by + iy * ratio, c_white, counter - 3, ratio, ratio,
                 none ? pass.hudEmptyAlpha : pass.hudFullAlpha, pass.hudJitter);
    const Value pitch = (size + gap) * ratio;
    const Value capacity = GetHealthStashMax();
    for (Value i = 1; i <= capacity; i += 1) {
        Value px = bx + fx * ratio, py = by + fy * ratio;
        const int32_t k = i.i32();
        if (k == 2 || k == 3)
            px += (k - 1) * pitch;
        else if (k == 4)
            py -= pitch;
        else if (k == 5) {
            py -= pitch;
            px += 2 * pitch;
        }
        Pip(pass, px, py, size, i <= c[healthStash], c_kitPip, pass.hudFullAlpha, counter - 3 - i, pass.tactile);
    }
    if (pass.tactile)
        DrawTouchFXCentered(icon, 0, global[touch_X][4] + 0.5, global[touch_Y][4] - 2, global[touchFX][4]);
}

void Hud_Special(GuiPass& pass)
{
    Instance& c = GameFrame::Current()->self;
    Hud_Fade(hudSpecialT, hudSpecialCounter, global[dt_factor]);
    const Value counter = c[hudSpecialCounter];
    const Value upgrades = of_silent(obj_DATA)[specialUpgrades];
    if (!(counter > 0) || IsMissing(upgrades) || !(upgrades > 0))
        return;
    const Value ratio = global[guiRatio];
    const Value iconAlpha = pass.tactile ? pass.hudIconAlpha : pass.hudFullAlpha;
    Value bx = pass.hudX + 16 * ratio, by = pass.hudY, gauge = spr_HudSpecialBG, gaugeColour = c_white;
    Value fx = 4, fy = 14, size = 2, gap = 1, fullColour = c_specialPip, fullAlpha = pass.hudFullAlpha;
    Value flashColour = c_black, flashFrame = 30;
    if (pass.tactile) {
        global[touch_Visible].Set(6, 1);
        CentreOf(spr_HudSpecialFG_iOS, global[touch_X][6], global[touch_Y][6] - 4, bx, by);
        gauge = spr_HudSpecialFG_iOS;
        gaugeColour = c_gaugeTouch;
        fx = 3;
        fy = 24;
        size = 4;
        gap = 2;
        fullColour = c_white;
        fullAlpha = pass.hudIconAlpha;
        flashColour = c_white;
        flashFrame = 0;
    }
    const Value ammo = c[specialAmmo];
    const Value fraction = ammo - floor(ammo);
    Value g = floor(fraction * sprite_get_number(gauge));
    if (c[hudSpecialFlicker] > 0)
        g = 0;
    if (pass.tactile) {
        DrawHologramCentered(spr_ButtonSpecial, 0, global[touch_X][6], global[touch_Y][6], c_white, counter - 2, ratio,
                             ratio, pass.hudButtonAlpha, pass.hudJitter);
        DrawHologram(spr_HudSpecialIcon_iOS, 0, bx, by, c_white, counter - 2, ratio, ratio, iconAlpha, pass.hudJitter);
        if (fraction == 0)
            g = sprite_get_number(gauge) - 1;
    }
    DrawHologram(gauge, g, bx, by, gaugeColour, counter - 2, ratio, ratio, pass.hudIconAlpha, pass.hudJitter);
    if (c[hudSpecialFlicker] > 0 && abs(global[roomT] % 2) == 1)
        DrawHologram(gauge, flashFrame, bx, by, flashColour, counter - 2, ratio, ratio,
                     Lerp(0, iconAlpha, c[hudSpecialFlicker]), pass.hudJitter);
    if (!pass.tactile)
        DrawHologram(spr_HudSpecialIcon, 0, bx + 3 * ratio, by + 3 * ratio, c_white, counter - 3, ratio, ratio,
                     ammo < 1 ? pass.hudEmptyAlpha : pass.hudFullAlpha, pass.hudJitter);
    const Value pitch = (size + gap) * ratio;
    for (Value i = 1; i <= upgrades; i += 1)
        Pip(pass, bx + fx * ratio + (i - 1) * pitch, by + fy * ratio, size, i <= ammo, fullColour, fullAlpha,
            counter - 3 - i, false);
    if (pass.tactile)
        DrawTouchFXCentered(spr_HudSpecialIcon_iOS, 0, global[touch_X][6], global[touch_Y][6] - 4, global[touchFX][6]);
}

} // namespace game
