// The simple mover, which stops at the first wall and lets the mover react in a user event, and the
// ride on a moving platform.
#include "standin/Standin_Resources.h"
#include "game/scripts/Motion.h"

namespace game {
namespace {

QXS_VAR(x);
QXS_VAR(y);
QXS_VAR(lastX);
QXS_VAR(lastY);
QXS_BUILTIN(sign);
QXS_BUILTIN(abs);
QXS_BUILTIN(place_meeting);
QXS_BUILTIN(collision_point);
QXS_BUILTIN(event_user);

} // namespace

// (dx, dy, wall): 0 when all of it was moved, 1 when stopped on the x axis, 2 on the y axis.
QXS_SCRIPT(movement)
{
    QXS_LINE(); Value dx = arg(0);
    QXS_LINE(); Value dy = arg(1);
    QXS_LINE(); Value wall = arg(2);
    QXS_LINE(); const MotionPixels carried = Motion_Carry(dx, dy);
    const Value& sx = carried.sx;
    const Value& sy = carried.sy;
    QXS_LINE(); for (int32_t i = 0, n = abs(sx).i32(); i < n; ++i) {
        QXS_LINE(); if (place_meeting(self[x] + sign(dx), self[y], wall)) {
            QXS_LINE(); event_user(0);
            return 1;
        }
        QXS_LINE(); self[x] += sign(dx);
    }
    QXS_LINE(); for (int32_t i = 0, n = abs(sy).i32(); i < n; ++i) {
        QXS_LINE(); if (place_meeting(self[x], self[y] + sign(dy), wall)) {
            QXS_LINE(); event_user(1);
            return 2;
        }
        QXS_LINE(); self[y] += sign(dy);
    }
    return 0;
}

// ([dx [, dy]]): carried by the moving platform at that offset from the origin, if there is one.
QXS_SCRIPT(MoveWithPlatform)
{
    QXS_LINE(); Value dx = 0;
    QXS_LINE(); Value dy = 0;
    QXS_LINE(); if (argument_count() > 0) dx = arg(0);
    QXS_LINE(); if (argument_count() > 1) dy = arg(1);
    QXS_LINE(); Value p = collision_point(self[x] + dx, self[y] + dy, obj_MovingPlatform, false, true);
    QXS_LINE(); if (p != noone) {
        QXS_LINE(); self[x] += of(p)[x] - of(p)[lastX];
        QXS_LINE(); self[y] += of(p)[y] - of(p)[lastY];
    }
    return 0;
}

} // namespace game
