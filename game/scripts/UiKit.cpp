// The UI kit's primitives in their plain form: a hologram piece is its sprite frame drawn with the
// piece's colour and alpha once its time has begun; the show counter, the button glyph's size and
// the touch buttons' press colour and echo.
#include "game/api/Game_Api.h"
#include "game/scripts/Compat.h"
#include "game/scripts/FrameHelpers.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(guiRatio);
QXS_VAR(touchFX_time);
QXS_VAR(B_Wid);
QXS_VAR(B_Hei);
QXS_BUILTIN(draw_sprite_ext);
QXS_BUILTIN(sprite_get_width);
QXS_BUILTIN(sprite_get_height);
QXS_BUILTIN(sprite_get_xoffset);
QXS_BUILTIN(sprite_get_yoffset);
QXS_BUILTIN(merge_colour);
QXS_BUILTIN(clamp);
QXS_BUILTIN(floor);
QXS_BUILTIN(min);
QXS_SCRIPT_REF(DrawHologram);

constexpr double c_white = 16777215;
constexpr double c_black = 0;

Value OptionalArg(int32_t n, const Value& fallback)
{
    return argument_count() > n ? arg(n) : fallback;
}

} // namespace

// (sprite, frame, x, y, colour, time, [xscale], [yscale], [alpha = 1], [jitter], [angle = 0],
// [alpha exponent]): nothing before the piece's time begins or at no alpha.
QXS_SCRIPT(DrawHologram)
{
    QXS_LINE(); Value time = arg(5);
    QXS_LINE(); Value xs = OptionalArg(6, global[guiRatio]);
    QXS_LINE(); Value ys = OptionalArg(7, global[guiRatio]);
    QXS_LINE(); Value alpha = OptionalArg(8, 1);
    QXS_LINE(); Value angle = OptionalArg(10, 0);
    QXS_LINE(); if (time < 0 || alpha <= 0)
        return 0;
    QXS_LINE(); draw_sprite_ext(arg(0), arg(1), arg(2), arg(3), xs, ys, angle, arg(4), clamp(alpha, 0, 1));
    return 0;
}

// (sprite, image, x, y, colour, time, xscale, yscale, alpha, jitter): the piece centred on (x, y)
// by the sprite's own size.
QXS_SCRIPT(DrawHologramCentered)
{
    QXS_LINE(); Value sprite = arg(0);
    QXS_LINE(); Value x = floor(arg(2) - sprite_get_width(sprite) / 2);
    QXS_LINE(); Value y = floor(arg(3) - sprite_get_height(sprite) / 2);
    QXS_LINE(); return DrawHologram(sprite, arg(1), x, y, arg(4), arg(5), OptionalArg(6, global[guiRatio]),
                                    OptionalArg(7, global[guiRatio]), OptionalArg(8, 1), OptionalArg(9, 1));
}

// (showT, counter, [step = 1], [cap = 6]): up by the step while shown; else cut to the cap and down
// to 0.
QXS_SCRIPT(UpdateUICounter)
{
    QXS_LINE(); Value counter = arg(1), step = OptionalArg(2, 1), cap = OptionalArg(3, 6);
    QXS_LINE(); if (arg(0) > 0)
        return counter + step;
    QXS_LINE(); return approach(min(counter, cap), 0, step);
}

QXS_SCRIPT(HologramModT)
{
    QXS_LINE(); return arg(0) + arg(1);
}

// (x, y, time): the cancel and select prompts, as a plain backing until their glyphs are drawn.
QXS_SCRIPT(DrawInvCancelSelect)
{
    QXS_LINE(); DrawHologram(spr_WhitePixel, 0, arg(0), arg(1), c_black, arg(2), 48 * global[guiRatio],
                             16 * global[guiRatio], 0.64);
    return 0;
}

// (button, x, y, time, scale, alpha, ...): the glyph's size, left in the running instance for the
// text layout that places it.
QXS_SCRIPT(DrawButtonIcon)
{
    QXS_LINE(); self[B_Wid] = 16;
    QXS_LINE(); self[B_Hei] = 16;
    return 0;
}

// (c1, c2, t): c1 at rest, merging toward c2 while a press's feedback runs.
QXS_SCRIPT(GetTouchFXColor)
{
    QXS_LINE(); Value t = arg(2);
    QXS_LINE(); if (t <= 0)
        return arg(0);
    QXS_LINE(); return merge_colour(arg(0), arg(1), pow(t / global[touchFX_time], 2.5));
}

// (sprite, frame, x, y, t): a copy of the sprite centred on (x, y), growing and fading as the press
// feedback runs out; drawn with filtering.
QXS_SCRIPT(DrawTouchFXCentered)
{
    QXS_LINE(); Value t = arg(4);
    QXS_LINE(); if (t <= 0)
        return 0;
    QXS_LINE(); Value sprite = arg(0);
    QXS_LINE(); Value k = clamp(t / global[touchFX_time], 0, 1);
    QXS_LINE(); Value s = global[guiRatio] * (2 - k);
    QXS_LINE(); Value x = arg(2) - (sprite_get_width(sprite) / 2 - sprite_get_xoffset(sprite)) * s;
    QXS_LINE(); Value y = arg(3) - (sprite_get_height(sprite) / 2 - sprite_get_yoffset(sprite)) * s;
    QXS_LINE(); texture_set_interpolation(1);
    QXS_LINE(); draw_sprite_ext(sprite, arg(1), x, y, s, s, 0, c_white, k);
    QXS_LINE(); texture_set_interpolation(0);
    return 0;
}

} // namespace game
