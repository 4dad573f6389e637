// Frame-rate, motion and comparison helpers: expanded wherever they are used, so they run in the
// caller's frame and keep no state.
#pragma once

#include "game/api/Game_Api.h"
#include "game/scripts/Deactivation.h"

namespace game {
namespace frame_helpers {

QXS_VAR(gamePause);
QXS_VAR(allPause);
QXS_VAR(dt_factor);
QXS_VAR(dt_alarm_factor);
QXS_VAR(xspd);
QXS_VAR(yspd);
QXS_VAR(t);
QXS_VAR(id);
QXS_VAR(x);
QXS_VAR(y);
QXS_VAR(object_index);
QXS_VAR(inputP1);
QXS_VAR(controlMode);
QXS_BUILTIN(power);
QXS_BUILTIN(floor);
QXS_BUILTIN(max);
QXS_BUILTIN(min);
QXS_BUILTIN(point_distance);
QXS_BUILTIN(point_direction);
QXS_BUILTIN(random);
QXS_BUILTIN(random_range);
QXS_BUILTIN(object_exists);
QXS_BUILTIN(object_get_parent);

inline Instance& Self()
{
    return GameFrame::Current()->self;
}

// The pause gate of every per-step update.
inline Value ActionIsPaused()
{
    if (global[gamePause] == 1)
        return 1;
    if (global[allPause] > 0)
        return 1;
    return 0;
}

// A power that keeps the sign of its base; 0 for a base within the epsilon of 0.
inline Value pow(const Value& base, const Value& e)
{
    if (base > 0)
        return power(base, e);
    if (base < 0)
        return -power(-base, e);
    return 0;
}

inline Value fps_accel(const Value& base, const Value& k)
{
    return pow(base, k * (global[dt_alarm_factor] * 0.5));
}

inline Value fps_mod(const Value& a, const Value& k)
{
    return a % max(1, floor(k * global[dt_alarm_factor] * 0.5));
}

inline Value GetSpd()
{
    return point_distance(0, 0, Self()[xspd], Self()[yspd]) * global[dt_alarm_factor] * 0.5;
}

inline Value GetSpdABS()
{
    return point_distance(0, 0, Self()[xspd], Self()[yspd]);
}

inline Value Friction(const Value& factor)
{
    Instance& self = Self();
    self[xspd] = self[xspd] / fps_accel(factor, global[dt_factor]);
    self[yspd] = self[yspd] / fps_accel(factor, global[dt_factor]);
    if (GetSpd() < 0.05) {
        self[xspd] = 0;
        self[yspd] = 0;
    }
    return 0;
}

inline Value approach(const Value& a, const Value& b, const Value& step)
{
    if (a < b)
        return min(a + step, b);
    return max(a - step, b);
}

// b - a brought into [-180, 180).
inline Value angle_between(const Value& a, const Value& b)
{
    Value d = b - a;
    while (d >= 180)
        d -= 360;
    while (d < -180)
        d += 360;
    return d;
}

inline Value dice(const Value& n)
{
    return floor(random(n));
}

inline Value mirand(const Value& n)
{
    return random_range(-n, n);
}

// A shot's scatter: a third of it under touch control.
inline Value Char_SFireDirRand(const Value& spread)
{
    Value s = spread;
    WITH (global[inputP1]) {
        if (Self()[controlMode] == 104)
            s = s / 3;
    }
    return random_range(-s, s);
}

inline Value DirectionBetween(const Value& a, const Value& b)
{
    if (!op_instance_exists(a))
        return -999999;
    if (!op_instance_exists(b))
        return -999999;
    return point_direction(of(a)[x], of(a)[y], of(b)[x], of(b)[y]);
}

// A missing partner lies farther than any distance: a 64-bit whole number, not a real.
inline Value DistanceBetween(const Value& a, const Value& b)
{
    if (!op_instance_exists(a))
        return Value::Int64(999999999999999);
    if (!op_instance_exists(b))
        return Value::Int64(999999999999999);
    return point_distance(of(a)[x], of(a)[y], of(b)[x], of(b)[y]);
}

inline Value DirectionBetweenFast(const Value& a, const Value& b)
{
    return point_direction(of(a)[x], of(a)[y], of(b)[x], of(b)[y]);
}

inline Value DistanceBetweenFast(const Value& a, const Value& b)
{
    return point_distance(of(a)[x], of(a)[y], of(b)[x], of(b)[y]);
}

inline Value DoAtIntervalT(const Value& n)
{
    return (Self()[t] % n) == (Self()[id] % n) ? 1 : 0;
}

inline Value IsAny(const Value&)
{
    return 0;
}
template <typename... C>
inline Value IsAny(const Value& v, const Value& c, const C&... rest)
{
    if (v == c)
        return 1;
    return IsAny(v, rest...);
}

// Whether an object index or an instance is of the type or descends from it. An instance is looked
// for with the game's existence test, which wakes it.
inline Value IsType(const Value& thing, const Value& type)
{
    if (object_exists(thing)) {
        Value p = thing;
        while (p != -1) {
            if (p == type)
                return 1;
            p = object_get_parent(p);
        }
        return 0;
    }
    if (!op_instance_exists(thing))
        return 0;
    WITH (thing) {
        if (Self()[object_index] == type)
            return 1;
        Value p = Self()[object_index];
        while (p != -1) {
            p = object_get_parent(p);
            if (p == type)
                return 1;
        }
    }
    return 0;
}

} // namespace frame_helpers

using frame_helpers::ActionIsPaused;
using frame_helpers::angle_between;
using frame_helpers::approach;
using frame_helpers::Char_SFireDirRand;
using frame_helpers::dice;
using frame_helpers::DirectionBetween;
using frame_helpers::DirectionBetweenFast;
using frame_helpers::DistanceBetween;
using frame_helpers::DistanceBetweenFast;
using frame_helpers::DoAtIntervalT;
using frame_helpers::fps_accel;
using frame_helpers::fps_mod;
using frame_helpers::Friction;
using frame_helpers::GetSpd;
using frame_helpers::GetSpdABS;
using frame_helpers::IsAny;
using frame_helpers::IsType;
using frame_helpers::mirand;
using frame_helpers::pow;

} // namespace game
