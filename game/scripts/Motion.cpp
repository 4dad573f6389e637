// The motion primitives: setting, adding to, reading and applying an instance's own velocity and
// height. None of them tests walls on the plane.
#include "game/scripts/Motion.h"

#include "standin/Standin_Resources.h"
#include "game/scripts/GroundTests.h"

namespace game {
namespace {

QXS_VAR(x);
QXS_VAR(y);
QXS_VAR(z);
QXS_VAR(xspd);
QXS_VAR(yspd);
QXS_VAR(zspd);
QXS_VAR(xshift);
QXS_VAR(yshift);
QXS_VAR(spd);
QXS_VAR(dir);
QXS_VAR(dt_factor);
QXS_VAR(xc);
QXS_VAR(yc);
QXS_BUILTIN(round);
QXS_BUILTIN(lengthdir_x);
QXS_BUILTIN(lengthdir_y);
QXS_BUILTIN(point_distance);
QXS_BUILTIN(point_direction);
QXS_BUILTIN(max);
QXS_BUILTIN(abs);
QXS_BUILTIN(collision_point);

} // namespace

MotionPixels Motion_Carry(const Value& dx, const Value& dy)
{
    Instance& self = GameFrame::Current()->self;
    self[xc] += dx * global[dt_factor];
    self[yc] += dy * global[dt_factor];
    MotionPixels pixels{round(self[xc]), round(self[yc])};
    self[xc] -= pixels.sx;
    self[yc] -= pixels.sy;
    return pixels;
}

QXS_SCRIPT(SetMotion)
{
    QXS_LINE(); self[xspd] = lengthdir_x(arg(1), arg(0));
    QXS_LINE(); self[yspd] = lengthdir_y(arg(1), arg(0));
    return 0;
}

QXS_SCRIPT(AddMotion)
{
    QXS_LINE(); self[xspd] += lengthdir_x(arg(1), arg(0));
    QXS_LINE(); self[yspd] += lengthdir_y(arg(1), arg(0));
    QXS_LINE(); if (argument_count() > 2) {
        // The speed is capped at the cap, never below 1; the direction stays.
        QXS_LINE(); Value r = point_distance(0, 0, self[xspd], self[yspd]) / max(1, arg(2));
        QXS_LINE(); if (r > 1) {
            QXS_LINE(); self[xspd] /= r;
            QXS_LINE(); self[yspd] /= r;
        }
    }
    return 0;
}

QXS_SCRIPT(GetDir)
{
    QXS_LINE(); return point_direction(0, 0, self[xspd], self[yspd]);
}

QXS_SCRIPT(SpdDir)
{
    QXS_LINE(); self[x] += lengthdir_x(global[dt_factor] * self[spd], self[dir]);
    QXS_LINE(); self[y] += lengthdir_y(global[dt_factor] * self[spd], self[dir]);
    return 0;
}

QXS_SCRIPT(Shift)
{
    QXS_LINE(); self[xshift] += arg(0);
    QXS_LINE(); self[yshift] += arg(1);
    return 0;
}

// The distance covered while a speed is divided by the friction every frame until it is 0.1 or less.
QXS_SCRIPT(DisFromSpdFric)
{
    QXS_LINE(); Value speed = arg(0);
    QXS_LINE(); Value fric = arg(1);
    QXS_LINE(); Value limit = 999;
    QXS_LINE(); if (argument_count() > 2) limit = arg(2);
    QXS_LINE(); Value distance = 0;
    QXS_LINE(); Value n = 0;
    QXS_LINE(); while (speed > 0.1 && n <= limit) {
        QXS_LINE(); distance += speed;
        QXS_LINE(); speed /= fric;
        QXS_LINE(); n += 1;
    }
    QXS_LINE(); return distance;
}

// One step of height: [gravity on [, floor [, bounce [, gravity [, divisor]]]]].
QXS_SCRIPT(ApplyZMotion)
{
    QXS_LINE(); Value gravityOn = 1;
    QXS_LINE(); Value ground = -999999;
    QXS_LINE(); Value bounce = 1;
    QXS_LINE(); Value gravity = 0.9;
    QXS_LINE(); Value divisor = 1;
    QXS_LINE(); if (argument_count() > 0) gravityOn = arg(0);
    QXS_LINE(); if (argument_count() > 1) {
        QXS_LINE(); ground = arg(1);
    } else {
        QXS_LINE(); Value under = collision_point(self[x], self[y], obj_SafePlatform, false, false);
        QXS_LINE(); if (under != noone) ground = of(under)[z];
    }
    QXS_LINE(); if (argument_count() > 2) bounce = arg(2);
    QXS_LINE(); if (argument_count() > 3) gravity = arg(3);
    QXS_LINE(); if (argument_count() > 4) divisor = arg(4);

    QXS_LINE(); self[z] += global[dt_factor] * (self[zspd] / divisor);
    QXS_LINE(); if (gravityOn == 1 && self[z] > ground) self[zspd] -= global[dt_factor] * (gravity / divisor);
    QXS_LINE(); if (self[z] < ground) {
        QXS_LINE(); self[z] = ground;
        QXS_LINE(); if (bounce == 1) {
            QXS_LINE(); self[zspd] = self[zspd] / -2;
            QXS_LINE(); if (abs(self[zspd]) < 1) self[zspd] = 0;
        } else {
            QXS_LINE(); if (OnGround()) self[zspd] = 0;
        }
    }
    QXS_LINE(); return self[z] <= ground ? 1 : 0;
}

} // namespace game
