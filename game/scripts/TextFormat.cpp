// Text, colour and time formatting: strings into grids, splitting and wrapping, a palette read from
// a sprite, hue shifts and elapsed times as h.mm.ss.mmm.
#include "game/scripts/TextFormat.h"

#include "game/scripts/Platform.h"
#include "game/scripts/Surfaces.h"

namespace game {
namespace {

QXS_BUILTIN(string);
QXS_BUILTIN(string_length);
QXS_BUILTIN(string_char_at);
QXS_BUILTIN(string_pos);
QXS_BUILTIN(string_copy);
QXS_BUILTIN(string_format);
QXS_BUILTIN(string_replace_all);
QXS_BUILTIN(ds_grid_set);
QXS_BUILTIN(sprite_get_width);
QXS_BUILTIN(sprite_get_height);
QXS_BUILTIN(sprite_get_name);
QXS_BUILTIN(draw_sprite);
QXS_BUILTIN(surface_getpixel);
QXS_BUILTIN(make_colour_hsv);
QXS_BUILTIN(colour_get_hue);
QXS_BUILTIN(colour_get_saturation);
QXS_BUILTIN(colour_get_value);
QXS_SCRIPT_REF(SurfaceCreate);
QXS_SCRIPT_REF(SurfaceFree);

// A part of a time, zero-padded to its width.
Value Padded(const Value& part, int32_t width)
{
    return string_replace_all(string_format(part, width, 0), " ", "0");
}

} // namespace

// (grid, x, y, s): one character per cell, rightward from (x, y).
QXS_SCRIPT(StringGridInput)
{
    QXS_LINE(); Value grid = arg(0), gx = arg(1), gy = arg(2), s = arg(3);
    QXS_LINE(); Value n = string_length(s);
    QXS_LINE(); for (Value i = 1; i <= n; i += 1) {
        QXS_LINE(); ds_grid_set(grid, gx, gy, string_char_at(s, i));
        QXS_LINE(); gx += 1;
    }
    return 0;
}

// (s, sep): what follows the first sep; s itself without one.
QXS_SCRIPT(string_copy_after)
{
    QXS_LINE(); Value s = arg(0), sep = arg(1);
    QXS_LINE(); Value p = string_pos(sep, s);
    QXS_LINE(); if (p == 0) return s;
    QXS_LINE(); Value start = p + string_length(sep);
    QXS_LINE(); return string_copy(s, start, string_length(s) - start + 1);
}

// (s, i): the character at i wrapped once into 1..length.
QXS_SCRIPT(StringCharAtLoop)
{
    QXS_LINE(); Value s = arg(0), i = arg(1);
    QXS_LINE(); Value n = string_length(s);
    QXS_LINE(); if (i < 1) i += n;
    QXS_LINE(); if (i > n) i -= n;
    QXS_LINE(); return string_char_at(s, i);
}

// (x0, y, n, sprite): the colours of frame 0 at (x0, y) to (x0 + n, y), both ends included.
QXS_SCRIPT(GetColorSequence)
{
    QXS_LINE(); Value x0 = arg(0), py = arg(1), n = arg(2), sprite = arg(3);
    QXS_LINE(); Value surface = SurfaceCreate(sprite_get_width(sprite), sprite_get_height(sprite));
    QXS_LINE(); surface_set_target_dbg(surface);
    QXS_LINE(); draw_sprite(sprite, 0, 0, 0);
    QXS_LINE(); surface_reset_target_dbg();
    QXS_LINE(); Value result;
    QXS_LINE(); Value j = 0;
    QXS_LINE(); for (Value px = x0; px <= x0 + n; px += 1) {
        QXS_LINE(); result.Set(j, surface_getpixel(surface, px, py));
        QXS_LINE(); Log(Value("Got color from ") + sprite_get_name(sprite) + ". Col = " + string(result[j]));
        QXS_LINE(); j += 1;
    }
    QXS_LINE(); SurfaceFree(surface);
    return result;
}

// (colour, shift): the hue is not wrapped here.
QXS_SCRIPT(Color_ShiftHue)
{
    QXS_LINE(); Value colour = arg(0);
    QXS_LINE(); return make_colour_hsv(colour_get_hue(colour) + arg(1), colour_get_saturation(colour),
                                       colour_get_value(colour));
}

// (t in microseconds): hours unpadded, then minutes, seconds and milliseconds.
QXS_SCRIPT(ElapsedTimeString)
{
    QXS_LINE(); Value ms = div(arg(0), 1000);
    QXS_LINE(); Value milli = ms % 1000;
    QXS_LINE(); Value sec = div(ms, 1000);
    QXS_LINE(); Value secPart = sec % 60;
    QXS_LINE(); Value min = div(sec, 60);
    QXS_LINE(); Value minPart = min % 60;
    QXS_LINE(); Value hours = div(min, 60);
    QXS_LINE(); return string(hours) + "." + Padded(minPart, 2) + "." + Padded(secPart, 2) + "." + Padded(milli, 3);
}

// (t): the empty string is no record.
QXS_SCRIPT(BossRushLeaderboardTimeString)
{
    QXS_LINE(); if (arg(0) == "") return "--.--.--.--";
    QXS_LINE(); return ElapsedTimeString(arg(0));
}

} // namespace game
