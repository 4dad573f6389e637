// Line, oval and ground tests.
#include "game/scripts/GroundTests.h"

#include "game/scripts/Deactivation.h"
#include "game/scripts/FrameHelpers.h"
#include "game/scripts/Layers.h"
#include "game/scripts/MathHelpers.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(x);
QXS_VAR(y);
QXS_VAR(z);
QXS_VAR(floorZ);
QXS_VAR(object_index);
QXS_VAR(id);
QXS_VAR(dir);
QXS_VAR(gunphase);
QXS_VAR(scnd);
QXS_VAR(family);
QXS_VAR(xx);
QXS_VAR(yy);
QXS_VAR(Look_Char);
QXS_VAR(Look_Wep);
QXS_VAR(mask_index);
QXS_BUILTIN(object_get_parent);
QXS_BUILTIN(position_meeting);
QXS_BUILTIN(place_meeting);
QXS_BUILTIN(collision_line);
QXS_BUILTIN(collision_circle);
QXS_BUILTIN(collision_ellipse);
QXS_BUILTIN(collision_point);
QXS_BUILTIN(point_distance);
QXS_BUILTIN(point_direction);
QXS_BUILTIN(lengthdir_x);
QXS_BUILTIN(lengthdir_y);
QXS_BUILTIN(abs);
QXS_BUILTIN(instance_destroy);
QXS_SCRIPT_REF(GetChestPos);

// The first safe direction from dir, turning by step x sense: nothing of wall on the way and ground
// at the end; 0 when none is.
Value FindSafeDir(const Value& px, const Value& py, const Value& len, const Value& dir, const Value& step,
                  const Value& sense, int32_t wall)
{
    Value tries = div(360, step);
    Value d = dir;
    for (Value t = 0; t < tries; t += 1) {
        LenSet(len, d);
        Value ex = px + LenX(), ey = py + LenY();
        if (collision_line(px, py, ex, ey, wall, 1, 0) == noone && collision_point(ex, ey, obj_SafePlatform, 1, 0) != noone)
            return d;
        d += step * sense;
    }
    return 0;
}

} // namespace

// [x [, y]]: whether the instance stands on ground there: at or below its floor over a SafePlatform.
// The player and the direct children of enemy keep their own floor height.
QXS_SCRIPT(OnGround)
{
    QXS_LINE(); Value px = self[x];
    QXS_LINE(); Value py = self[y];
    QXS_LINE(); if (argument_count() > 0) px = arg(0);
    QXS_LINE(); if (argument_count() > 1) py = arg(1);
    QXS_LINE(); Value ground = 0;
    QXS_LINE(); if (self[object_index] == obj_char || object_get_parent(self[object_index]) == obj_enemy) ground = self[floorZ];
    QXS_LINE(); return (self[z] <= ground && position_meeting(px, py, obj_SafePlatform)) ? 1 : 0;
}

// (x1, y1, x2, y2, obj): precise masks, the caller left out.
QXS_SCRIPT(CollisionLine)
{
    QXS_LINE(); Value x1 = arg(0), y1 = arg(1), x2 = arg(2), y2 = arg(3), obj = arg(4);
    QXS_LINE(); return collision_line(x1, y1, x2, y2, obj, 1, 1);
}

// (x1, y1, x2, y2, obj, precise, notme, radius): circles swept along the segment, a quarter of the
// radius at the start and growing toward it; 0 when nothing is met.
QXS_SCRIPT(CollisionLineCircles)
{
    QXS_LINE(); Value x1 = arg(0), y1 = arg(1), x2 = arg(2), y2 = arg(3), obj = arg(4), precise = arg(5),
                      notme = arg(6), radius = arg(7);
    QXS_LINE(); Value dist = point_distance(x1, y1, x2, y2);
    QXS_LINE(); Value direction = point_direction(x1, y1, x2, y2);
    QXS_LINE(); Value step = radius / 2;
    QXS_LINE(); Value r = radius / 4;
    QXS_LINE(); Value n = div(dist, step);
    QXS_LINE(); Value px = x1, py = y1;
    QXS_LINE(); for (Value k = 0; k < n; k += 1) {
        QXS_LINE(); Value hit = collision_circle(px, py, r, obj, precise, notme);
        QXS_LINE(); if (hit > 0) return hit;
        QXS_LINE(); px += lengthdir_x(step, direction);
        QXS_LINE(); py += lengthdir_y(step, direction);
        QXS_LINE(); r = MidValue(r, radius, 0.3);
    }
    return 0;
}

// (x, y, len, dir [, obj]): without an object, any wall blocks.
QXS_SCRIPT(RayBlocked)
{
    QXS_LINE(); Value px = arg(0), py = arg(1);
    QXS_LINE(); LenSet(arg(2), arg(3));
    QXS_LINE(); Value ex = px + LenX(), ey = py + LenY();
    QXS_LINE(); if (argument_count() > 4) return bool(collision_line(px, py, ex, ey, arg(4), 1, 0)) ? 1 : 0;
    QXS_LINE(); return collision_line(px, py, ex, ey, obj_PathFindObstacle, 1, 0) != noone ? 1 : 0;
}

// (x, y, len, dir [, step [, sense]])
QXS_SCRIPT(FindSafeLandingDir)
{
    QXS_LINE(); Value step = argument_count() > 4 ? arg(4) : Value(45);
    QXS_LINE(); Value sense = argument_count() > 5 ? arg(5) : Value(1);
    QXS_LINE(); return FindSafeDir(arg(0), arg(1), arg(2), arg(3), step, sense, obj_block);
}

QXS_SCRIPT(FindSafeDodgeDir)
{
    QXS_LINE(); Value step = argument_count() > 4 ? arg(4) : Value(45);
    QXS_LINE(); Value sense = argument_count() > 5 ? arg(5) : Value(1);
    QXS_LINE(); return FindSafeDir(arg(0), arg(1), arg(2), arg(3), step, sense, obj_PathFindObstacle);
}

// ([tolerance [, ignoreWalls]]): 1 when a player faces the caller within the tolerance, 2 when it
// is also firing; the first such player is kept in Look_Char, its weapon family in Look_Wep.
QXS_SCRIPT(CharLookingAtMe)
{
    QXS_LINE(); Value tolerance = argument_count() > 0 ? arg(0) : Value(20);
    QXS_LINE(); Value ignoreWalls = argument_count() > 1 ? arg(1) : Value(0);
    QXS_LINE(); self[Look_Wep] = 0;
    QXS_LINE(); self[Look_Char] = noone;
    QXS_LINE(); WITH (obj_char) {
        QXS_LINE(); Value toMe = point_direction(self[x], self[y], other[x], other[y]);
        QXS_LINE(); GetChestPos();
        QXS_LINE(); bool blocked = bool(collision_line(self[xx], self[yy], other[x], other[y] - 10, obj_block, 1, 0));
        QXS_LINE(); if (blocked && ignoreWalls != 1) continue;
        QXS_LINE(); Value diff = angle_between(self[dir], toMe);
        QXS_LINE(); if (abs(diff) < tolerance) {
            QXS_LINE(); other[Look_Char] = self[id];
            QXS_LINE(); other[Look_Wep] = op_instance_exists(self[scnd]) ? Value(of(self[scnd])[family]) : Value(0);
            QXS_LINE(); return self[gunphase] == "fire" ? 2 : 1;
        }
    }
    return 0;
}

// (speed, gravity): steps in the air, not rounded.
QXS_SCRIPT(GetHangTime)
{
    QXS_LINE(); return Value(4) * (arg(0) / (Value(2) * arg(1)));
}

// (zspeed, height): steps of a jump whose gravity depends on the speed, until the height is used up.
QXS_SCRIPT(GetHangTimeSpecial)
{
    QXS_LINE(); Value zspeed = arg(0), height = arg(1);
    QXS_LINE(); Value n = 0;
    QXS_LINE(); while (height > 0) {
        QXS_LINE(); if (abs(zspeed) < 2) zspeed -= 0.45;
        else if (zspeed < -2) zspeed -= 1.08;
        else zspeed -= 0.9;
        QXS_LINE(); height += zspeed;
        QXS_LINE(); n += 1;
    }
    return n;
}

// (x, y, mask, obj): a root-object probe at (x, y) with that collision mask meets obj. The root
// object has no sprite, so without the mask the probe could never meet anything.
QXS_SCRIPT(CollisionTest)
{
    QXS_LINE(); Value px = arg(0), py = arg(1), mask = arg(2), obj = arg(3);
    QXS_LINE(); Value hit = 0;
    QXS_LINE(); Value probe = instance_create(px, py, obj_MasterClass);
    QXS_LINE(); WITH (probe) {
        QXS_LINE(); self[mask_index] = mask;
        QXS_LINE(); if (place_meeting(self[x], self[y], obj)) hit = 1;
        QXS_LINE(); instance_destroy();
    }
    return hit;
}

// (cx, cy, w, h, obj): the oval of full size w x h centred on (cx, cy), the caller included.
QXS_SCRIPT(InOval)
{
    QXS_LINE(); Value cx = arg(0), cy = arg(1), w = arg(2), h = arg(3), obj = arg(4);
    QXS_LINE(); return collision_ellipse(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, obj, 1, 0);
}

// (cx, cy, px, py, w, h): within the box that bounds the oval, corners included.
QXS_SCRIPT(PointInOval)
{
    QXS_LINE(); Value cx = arg(0), cy = arg(1), px = arg(2), py = arg(3), w = arg(4), h = arg(5);
    QXS_LINE(); Value dist = point_distance(cx, cy, px, py);
    QXS_LINE(); Value ang = point_direction(cx, cy, px, py);
    QXS_LINE(); return abs(lengthdir_x(dist, ang)) < w / 2 && abs(lengthdir_y(dist, ang)) < h / 2 ? 1 : 0;
}

} // namespace game
