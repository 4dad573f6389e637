// Math, interpolation and random helpers: state numbering, random ranges, the global length and
// direction pair, interpolation and easing, grids, wrapping and launch speeds.
#include "game/scripts/MathHelpers.h"

#include "game/scripts/FrameHelpers.h"

namespace game {
namespace {

QXS_VAR(ENUM);
QXS_VAR(lenSetLen);
QXS_VAR(lenSetDir);
QXS_VAR(roomT);
QXS_VAR(id);
QXS_VAR(xspd);
QXS_VAR(yspd);
QXS_BUILTIN(random);
QXS_BUILTIN(round);
QXS_BUILTIN(floor);
QXS_BUILTIN(sign);
QXS_BUILTIN(abs);
QXS_BUILTIN(sin);
QXS_BUILTIN(cos);
QXS_BUILTIN(sqr);
QXS_BUILTIN(sqrt);
QXS_BUILTIN(clamp);
QXS_BUILTIN(lengthdir_x);
QXS_BUILTIN(lengthdir_y);

// The game's own literal, not the library's constant.
constexpr double kPi = 3.14159265358979;

} // namespace

QXS_SCRIPT(EnumStart)
{
    QXS_LINE(); global[ENUM] = 99;
    return 0;
}

QXS_SCRIPT(Enum)
{
    QXS_LINE(); global[ENUM] += 1;
    QXS_LINE(); return global[ENUM];
}

// (lo, hi [, whole])
QXS_SCRIPT(Range)
{
    QXS_LINE(); Value whole = 0;
    QXS_LINE(); if (argument_count() > 2) whole = arg(2);
    QXS_LINE(); if (whole != 0) return arg(0) + round(random(arg(1) - arg(0)));
    QXS_LINE(); return arg(0) + random(arg(1) - arg(0));
}

QXS_SCRIPT(Flip)
{
    QXS_LINE(); return dice(2) * 2 - 1;
}

QXS_SCRIPT(LenSet)
{
    QXS_LINE(); global[lenSetLen] = arg(0);
    QXS_LINE(); global[lenSetDir] = arg(1);
    return 0;
}

QXS_SCRIPT(LenX)
{
    QXS_LINE(); return lengthdir_x(global[lenSetLen], global[lenSetDir]);
}

QXS_SCRIPT(LenY)
{
    QXS_LINE(); return lengthdir_y(global[lenSetLen], global[lenSetDir]);
}

QXS_SCRIPT(Lerp)
{
    QXS_LINE(); return arg(0) + arg(2) * (arg(1) - arg(0));
}

QXS_SCRIPT(MidValue)
{
    QXS_LINE(); return arg(0) + arg(2) * (arg(1) - arg(0));
}

// The result itself is not wrapped.
QXS_SCRIPT(MidAngle)
{
    QXS_LINE(); return arg(0) + angle_between(arg(0), arg(1)) * arg(2);
}

QXS_SCRIPT(Curve_Hermite)
{
    QXS_LINE(); Value t = arg(2);
    QXS_LINE(); return Lerp(arg(0), arg(1), t * t * (3 - 2 * t));
}

QXS_SCRIPT(Curve_Sinerp)
{
    QXS_LINE(); return Lerp(arg(0), arg(1), sin(arg(2) * kPi * 0.5));
}

QXS_SCRIPT(Curve_Coserp)
{
    QXS_LINE(); return Lerp(arg(0), arg(1), 1 - cos(arg(2) * kPi * 0.5));
}

// An ease that overshoots b and settles back: exactly a at t 0 and b at t 1.
QXS_SCRIPT(Curve_Berp)
{
    QXS_LINE(); Value a = arg(0);
    QXS_LINE(); Value b = arg(1);
    QXS_LINE(); Value t = clamp(arg(2), 0, 1);
    QXS_LINE(); Value s = t * kPi * (0.2 + 2.5 * t * t * t);
    QXS_LINE(); Value e = sin(s) * pow(1 - t, 2.2) + t;
    QXS_LINE(); e = e * (1 + 1.2 * (1 - t));
    QXS_LINE(); return a + (b - a) * e;
}

QXS_SCRIPT(MapRange)
{
    QXS_LINE(); return arg(3) + ((arg(0) - arg(1)) / (arg(2) - arg(1))) * (arg(4) - arg(3));
}

QXS_SCRIPT(chunk)
{
    QXS_LINE(); return floor(arg(0) / arg(1)) * arg(1);
}

QXS_SCRIPT(rchunk)
{
    QXS_LINE(); return round(arg(0) / arg(1)) * arg(1);
}

// (v, step, max): v moved by step and wrapped into [0, max].
QXS_SCRIPT(cycle)
{
    QXS_LINE(); Value v = arg(0);
    QXS_LINE(); Value step = arg(1);
    QXS_LINE(); Value top = arg(2);
    QXS_LINE(); Value r = sign(step) * (abs(step) % (abs(top) + 1));
    QXS_LINE(); v = v + r;
    QXS_LINE(); if (v >= top + 1) v -= top + 1;
    QXS_LINE(); if (v < 0) v += top + 1;
    QXS_LINE(); return v;
}

QXS_SCRIPT(ClockDir)
{
    QXS_LINE(); Value d = -(arg(0) - 90);
    QXS_LINE(); while (d < 0) d += 360;
    QXS_LINE(); while (d >= 360) d -= 360;
    QXS_LINE(); return d;
}

QXS_SCRIPT(sin01)
{
    QXS_LINE(); return (sin(arg(0)) + 1) / 2;
}

// (x0, y0, x1, y1, t, g): the speeds that reach (x1, y1) in t steps under gravity g.
QXS_SCRIPT(Arch)
{
    QXS_LINE(); Value t = arg(4);
    QXS_LINE(); Value g = arg(5);
    QXS_LINE(); self[xspd] = (arg(2) - arg(0)) / t;
    QXS_LINE(); self[yspd] = ((arg(3) - arg(1)) - (g / 2) * sqr(t) - (g / 2) * t) / t;
    return 0;
}

// (h, g [, T])
QXS_SCRIPT(JumpToHeight)
{
    QXS_LINE(); Value g = arg(1);
    QXS_LINE(); Value s;
    QXS_LINE(); if (argument_count() > 2) s = arg(2) / 2;
    else s = sqrt(2 * arg(0) / g);
    QXS_LINE(); return g * s + g / 2;
}

QXS_SCRIPT(DoAtInterval)
{
    QXS_LINE(); Value n = arg(0);
    QXS_LINE(); return (global[roomT] % n) == (self[id] % n) ? 1 : 0;
}

// A toggle: 1 for a false argument, 0 for a true one.
QXS_SCRIPT(swap)
{
    QXS_LINE(); return arg(0) ? 0 : 1;
}

} // namespace game
