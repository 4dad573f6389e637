// The battery bar: one pip per shot a full battery gives the equipped gun, filled for every whole
// shot left, the charge toward the next as a part of its pip; a shot spent splits its pip apart, shots
// regained converge on theirs.
#include "game/scripts/Hud.h"
#include "game/scripts/ScreenSurfaces.h"

#include "game/scripts/Deactivation.h"
#include "game/scripts/FrameHelpers.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(dt_factor);
QXS_VAR(roomT);
QXS_VAR(guiRatio);
QXS_VAR(touch_X);
QXS_VAR(touch_Y);
QXS_VAR(scnd);
QXS_VAR(lastScnd);
QXS_VAR(type);
QXS_VAR(batteryEnergy);
QXS_VAR(lastScndPellets);
QXS_VAR(scndPelletFxT);
QXS_VAR(hudBatteryT);
QXS_VAR(hudBatteryCounter);
QXS_BUILTIN(floor);
QXS_BUILTIN(abs);
QXS_BUILTIN(clamp);
QXS_BUILTIN(merge_colour);
QXS_BUILTIN(sprite_get_width);
QXS_BUILTIN(sprite_get_height);
QXS_BUILTIN(draw_sprite_part_ext);
QXS_SCRIPT_REF(GetWeaponShots);
QXS_SCRIPT_REF(GetEnergyUse);
QXS_SCRIPT_REF(DrawHologram);

constexpr double c_white = 16777215;
constexpr double c_black = 0;
constexpr double c_magenta = 255 + 37 * 256 + 176 * 65536;

struct PipSprites {
    int32_t shots;
    int32_t sprite, step, spriteTouch, stepTouch;
};
const PipSprites kPips[] = {
    {2, spr_HudBatteryPip_2shot, 20, spr_HudBatteryPip_2shot_iOS, 30},
    {3, spr_HudBatteryPip_3shot, 13, spr_HudBatteryPip_3shot_iOS, 20},
    {4, spr_HudBatteryPip_4shot, 10, spr_HudBatteryPip_4shot_iOS, 15},
    {5, spr_HudBatteryPip_5shot, 8, spr_HudBatteryPip_5shot_iOS, 12},
    {6, spr_HudBatteryPip_6shot, 6, spr_HudBatteryPip_6shot_iOS, 10},
};

// The bar's size in bar pixels and its pips for a shot count.
struct Layout {
    Value bx, by, barW, barH;
    Value sprite = spr_WhitePixel, step = 1, qx = 1, qy = 1;
};

void PipsFor(Layout& l, const Value& shots, bool touch)
{
    for (const PipSprites& s : kPips) {
        if (shots == s.shots) {
            l.sprite = touch ? s.spriteTouch : s.sprite;
            l.step = touch ? s.stepTouch : s.step;
            l.qx = 1;
            l.qy = 1;
            return;
        }
    }
    l.sprite = spr_WhitePixel;
    l.qx = floor((l.barW - 2) / shots) - 1;
    l.qy = l.barH - 2;
    l.step = l.qx + 1;
}

} // namespace

void Hud_Battery(GuiPass& pass)
{
    Instance& c = GameFrame::Current()->self;
    Hud_Fade(hudBatteryT, hudBatteryCounter, global[dt_factor]);
    const Value counter = c[hudBatteryCounter];
    if (!(counter > 0) || c[scnd] == -999999 || !op_instance_exists(c[scnd]))
        return;
    const Value ratio = global[guiRatio];
    Layout l;
    l.bx = pass.hudX + 31 * ratio;
    l.by = pass.hudY + 8 * ratio;
    l.barW = 5 * sprite_get_width(spr_HudHealthPip);
    l.barH = sprite_get_height(spr_HudBatteryPip_5shot) + 2;
    Value shots = -1, kind;
    const bool armed = c[scnd] != -999999 && op_instance_exists(c[scnd]);
    if (armed) {
        kind = of(c[scnd])[type];
        shots = GetWeaponShots(kind);
        PipsFor(l, shots, false);
    }
    if (pass.tactile) {
        l.bx = global[touch_X][4] + 28;
        l.by = global[touch_Y][4];
        l.barW = 10 * sprite_get_width(spr_HudHealthPip_iOSx2);
        l.barH = sprite_get_height(spr_HudBatteryPip_5shot_iOS) + 2;
        if (armed)
            PipsFor(l, shots, true);
    }
    DrawHologram(spr_WhitePixel, 0, l.bx, l.by, c_black, counter, l.barW * ratio, l.barH * ratio, pass.hudBarAlpha,
                 pass.hudJitter);
    if (!armed)
        return;
    const Value use = GetEnergyUse(kind);
    // A shot that costs nothing (the infinite battery) leaves every shot there.
    const Value n = use > 0 ? floor(c[batteryEnergy] / use) : shots;
    for (Value i = 1; i <= shots; i += 1) {
        const Value px = l.bx + ratio + l.step * (i - 1) * ratio, py = l.by + ratio;
        const bool full = n >= i;
        DrawHologram(l.sprite, i - 1, px, py, full ? Value(c_magenta) : Value(c_white), counter - 1, l.qx * ratio,
                     l.qy * ratio, full ? pass.hudFullAlpha : pass.hudEmptyAlpha, pass.hudJitter);
        const Value last = Num(c[lastScndPellets]);
        if (n != last && c[scnd] == c[lastScnd] && global[roomT] > 5 && Num(c[scndPelletFxT]) == 0)
            c[scndPelletFxT] = n > last ? 5 : -5;
        const Value fx = Num(c[scndPelletFxT]);
        Value d = -1;
        if (fx < 0 && i == n + 1)
            d = 6 - abs(fx);
        else if (fx > 0 && last < i && i <= n)
            d = abs(fx);
        if (d >= 0) {
            const Value f = 1 - d / 6;
            DrawHologram(l.sprite, i - 1, px, py - d * ratio, c_magenta, counter, l.qx * ratio, l.qy * ratio, f, ratio);
            DrawHologram(l.sprite, i - 1, px, py + d * ratio, c_magenta, counter, l.qx * ratio, l.qy * ratio, f, ratio);
        }
    }
    if (n < shots) {
        const Value i = n + 1;
        const Value px = l.bx + ratio + l.step * (i - 1) * ratio, py = l.by + ratio;
        const Value q = (c[batteryEnergy] - n * use) / use;
        const Value w = floor(q * sprite_get_width(l.sprite));
        draw_sprite_part_ext(l.sprite, i - 1, 0, 0, w, sprite_get_height(l.sprite), px, py, l.qx * ratio, l.qy * ratio,
                             merge_colour(c_magenta, c_black, 0.3), 0.32 * clamp((counter - 1 - 5) / 2, 0, 1));
    }
    if (abs(Num(c[scndPelletFxT])) <= 1)
        c[lastScndPellets] = n;
    c[scndPelletFxT] = approach(Num(c[scndPelletFxT]), 0, 1);
}

} // namespace game
