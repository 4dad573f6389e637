// Bounds, rays and instance utilities: the rectangles of the sprite and the mask, getting out of
// walls, wrapping round the view, thick lines and stepping rays, facing sprites, the editor's
// set-up step, and destroying instances.
#include "game/scripts/Bounds.h"

#include "game/scripts/Deactivation.h"
#include "game/scripts/GroundTests.h"
#include "game/scripts/MathHelpers.h"
#include "game/scripts/OnScreen.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(x);
QXS_VAR(y);
QXS_VAR(id);
QXS_VAR(x1);
QXS_VAR(y1);
QXS_VAR(x2);
QXS_VAR(y2);
QXS_VAR(hitX);
QXS_VAR(hitY);
QXS_VAR(hitObj);
QXS_VAR(faceang);
QXS_VAR(xs);
QXS_VAR(owner);
QXS_VAR(editorSpawner);
QXS_VAR(instSelected);
QXS_VAR(sprite_index);
QXS_VAR(sprite_xoffset);
QXS_VAR(sprite_yoffset);
QXS_VAR(sprite_width);
QXS_VAR(sprite_height);
QXS_VAR(image_xscale);
QXS_VAR(image_yscale);
QXS_VAR(XView_0);
QXS_VAR(YView_0);
QXS_VAR(WView_0);
QXS_VAR(HView_0);
QXS_VAR(roomWid);
QXS_VAR(roomHei);
QXS_VAR(roomT);
QXS_VAR(canEdit);
QXS_BUILTIN(abs);
QXS_BUILTIN(floor);
QXS_BUILTIN(lengthdir_x);
QXS_BUILTIN(lengthdir_y);
QXS_BUILTIN(collision_line);
QXS_BUILTIN(place_meeting);
QXS_BUILTIN(position_meeting);
QXS_BUILTIN(instance_position);
QXS_BUILTIN(instance_destroy);
QXS_BUILTIN(sprite_get_xoffset);
QXS_BUILTIN(sprite_get_yoffset);
QXS_BUILTIN(sprite_get_bbox_left);
QXS_BUILTIN(sprite_get_bbox_top);
QXS_BUILTIN(sprite_get_bbox_right);
QXS_BUILTIN(sprite_get_bbox_bottom);

} // namespace

// ([margin]): the sprite's rectangle round the instance; a mirrored sprite keeps its place.
QXS_SCRIPT(GetBounds)
{
    QXS_LINE(); self[x1] = self[x] - self[sprite_xoffset];
    QXS_LINE(); self[y1] = self[y] - self[sprite_yoffset];
    QXS_LINE(); self[x2] = self[x1] + self[sprite_width];
    QXS_LINE(); self[y2] = self[y1] + self[sprite_height];
    QXS_LINE(); if (self[image_xscale] < 0) {
        QXS_LINE(); Value w = abs(self[sprite_width]);
        QXS_LINE(); self[x1] = self[x] - w + abs(self[sprite_xoffset]);
        QXS_LINE(); self[x2] = self[x1] + w;
    }
    QXS_LINE(); if (argument_count() > 0) {
        QXS_LINE(); Value m = arg(0);
        QXS_LINE(); self[x1] -= m;
        QXS_LINE(); self[y1] -= m;
        QXS_LINE(); self[x2] += m;
        QXS_LINE(); self[y2] += m;
    }
    return 0;
}

// The collision box, scaled; with a negative scale x2 lies left of x1.
QXS_SCRIPT(GetCollisionBounds)
{
    QXS_LINE(); Value s = self[sprite_index], sx = self[image_xscale], sy = self[image_yscale];
    QXS_LINE(); self[x1] = self[x] - sprite_get_xoffset(s) * sx + sprite_get_bbox_left(s) * sx;
    QXS_LINE(); self[y1] = self[y] - sprite_get_yoffset(s) * sy + sprite_get_bbox_top(s) * sy;
    QXS_LINE(); self[x2] = self[x1] + (sprite_get_bbox_right(s) - sprite_get_bbox_left(s)) * sx;
    QXS_LINE(); self[y2] = self[y1] + (sprite_get_bbox_bottom(s) - sprite_get_bbox_top(s)) * sy;
    return 0;
}

// Steps out of walls a pixel at a time, one direction after another.
QXS_SCRIPT(getout)
{
    QXS_LINE(); while (collision_line(self[x], self[y], self[x] + self[sprite_width] / 2, self[y], obj_block, 1, 1) != noone) self[x] -= 1;
    QXS_LINE(); while (collision_line(self[x], self[y], self[x] - self[sprite_width] / 2, self[y], obj_block, 1, 1) != noone) self[x] += 1;
    QXS_LINE(); while (collision_line(self[x], self[y], self[x], self[y] + self[sprite_height] / 2, obj_block, 1, 1) != noone) self[y] -= 1;
    QXS_LINE(); while (collision_line(self[x], self[y], self[x], self[y] - self[sprite_height] / 2, obj_block, 1, 1) != noone) self[y] += 1;
    return 0;
}

// Wraps the position once per axis round view 0; the edges are inside.
QXS_SCRIPT(CameraWrap)
{
    QXS_LINE(); if (self[x] > global[XView_0] + global[WView_0]) self[x] -= global[WView_0];
    QXS_LINE(); if (self[x] < global[XView_0]) self[x] += global[WView_0];
    QXS_LINE(); if (self[y] > global[YView_0] + global[HView_0]) self[y] -= global[HView_0];
    QXS_LINE(); if (self[y] < global[YView_0]) self[y] += global[HView_0];
    return 0;
}

// (x1, y1, x2, y2, obj, -, -, thickness, all): the segment shifted by -T, 0 and T on both axes;
// any hit counts, or with all every one must hit. A thickness of 0 or less tests nothing.
QXS_SCRIPT(CollisionLineThick)
{
    QXS_LINE(); Value lx1 = arg(0), ly1 = arg(1), lx2 = arg(2), ly2 = arg(3), obj = arg(4);
    QXS_LINE(); arg(5);
    QXS_LINE(); arg(6);
    QXS_LINE(); Value t = arg(7), every = arg(8);
    QXS_LINE(); if (!(t > 0)) return every ? 1 : 0;
    QXS_LINE(); for (Value oy = -t; !(oy > t); oy += t) {
        QXS_LINE(); for (Value ox = -t; !(ox > t); ox += t) {
            QXS_LINE(); bool hit = CollisionLine(lx1 + ox, ly1 + oy, lx2 + ox, ly2 + oy, obj) != noone;
            QXS_LINE(); if (!every && hit) return 1;
            QXS_LINE(); if (every && !hit) return 0;
        }
    }
    QXS_LINE(); return every ? 1 : 0;
}

// (x, y, dir, [obj], [step], [offscreen]): marches from (x, y) until it meets obj, then backs off
// to the first point outside what it met. A step of 0 or less never advances: nothing is met.
QXS_SCRIPT(Raycast)
{
    QXS_LINE(); self[hitObj] = noone;
    QXS_LINE(); self[hitX] = arg(0);
    QXS_LINE(); self[hitY] = arg(1);
    QXS_LINE(); Value dir = arg(2);
    QXS_LINE(); Value obj = argument_count() > 3 ? arg(3) : Value(obj_block);
    QXS_LINE(); Value step = argument_count() > 4 ? arg(4) : Value(5);
    QXS_LINE(); Value offscreen = argument_count() > 5 ? arg(5) : Value(0);
    QXS_LINE(); if (!(step > 0)) return 0;
    QXS_LINE(); Value dx = lengthdir_x(step, dir), dy = lengthdir_y(step, dir);
    QXS_LINE(); while (true) {
        QXS_LINE(); if (!onscreen(self[hitX], self[hitY], 30)) {
            QXS_LINE(); if (!offscreen) return 0;
            QXS_LINE(); if (self[hitX] <= 0 || self[hitY] <= 0 || self[hitX] >= global[roomWid] || self[hitY] >= global[roomHei])
                return 0;
        }
        QXS_LINE(); self[hitX] += dx;
        QXS_LINE(); self[hitY] += dy;
        QXS_LINE(); if (position_meeting(self[hitX], self[hitY], obj)) break;
    }
    QXS_LINE(); self[hitObj] = instance_position(self[hitX], self[hitY], obj);
    QXS_LINE(); if (self[hitObj] != noone) {
        QXS_LINE(); Value bx = lengthdir_x(1, dir), by = lengthdir_y(1, dir);
        QXS_LINE(); while (position_meeting(self[hitX], self[hitY], self[hitObj])) {
            QXS_LINE(); self[hitX] -= bx;
            QXS_LINE(); self[hitY] -= by;
        }
    }
    return 1;
}

// (x, y, obj1, obj2, ...)
QXS_SCRIPT(place_meeting_several)
{
    QXS_LINE(); Value px = arg(0), py = arg(1);
    QXS_LINE(); for (int32_t i = 2; i < argument_count(); ++i)
        if (place_meeting(px, py, arg(i))) return 1;
    return 0;
}

// (angle, sprDown, sprSide, sprUp): four facings, the side one mirrored for the left.
QXS_SCRIPT(sprite_angle)
{
    QXS_LINE(); self[faceang] = floor(arg(0));
    QXS_LINE(); while (self[faceang] < 0) self[faceang] += 360;
    QXS_LINE(); while (self[faceang] >= 360) self[faceang] -= 360;
    QXS_LINE(); self[faceang] = rchunk(self[faceang], 90);
    QXS_LINE(); Value f = self[faceang];
    QXS_LINE(); if (f == 0 || f == 360) {
        self[xs] = 1;
        self[sprite_index] = arg(2);
    } else if (f == 180) {
        self[xs] = -1;
        self[sprite_index] = arg(2);
    } else if (f == 270) {
        self[xs] = 1;
        self[sprite_index] = arg(1);
    } else if (f == 90) {
        self[xs] = 1;
        self[sprite_index] = arg(3);
    }
    return 0;
}

// (angle, sprDown, sprDownDiag, sprSide, sprUpDiag, sprUp): eight facings; the angle is neither
// floored nor wrapped, and one outside 0-360 shows the side sprite with xs as it was.
QXS_SCRIPT(sprite_angle8)
{
    QXS_LINE(); self[faceang] = rchunk(arg(0), 45);
    QXS_LINE(); Value f = self[faceang];
    QXS_LINE(); struct Facing {
        double angle, xs;
        int32_t sprite;
    };
    QXS_LINE(); const Facing facings[] = {{0, 1, 3},   {360, 1, 3}, {180, -1, 3}, {270, 1, 1}, {315, 1, 2},
                                         {225, -1, 2}, {45, 1, 4},  {135, -1, 4}, {90, 1, 5}};
    QXS_LINE(); for (const Facing& facing : facings) {
        if (f == facing.angle) {
            self[xs] = facing.xs;
            self[sprite_index] = arg(facing.sprite);
            return 0;
        }
    }
    QXS_LINE(); self[sprite_index] = arg(3);
    return 0;
}

// 1 on the room's set-up step, or every step while the editor has the caller (or its spawner) selected.
QXS_SCRIPT(StepInit)
{
    QXS_LINE(); if (global[roomT] == 5) return 1;
    QXS_LINE(); if (!global[canEdit]) return 0;
    QXS_LINE(); Value selectedNow = of(obj_SCREEN)[instSelected];
    QXS_LINE(); return selectedNow == self[editorSpawner] || selectedNow == self[id] ? 1 : 0;
}

QXS_SCRIPT(Destroy)
{
    QXS_LINE(); instance_destroy();
    return 0;
}

// (target): the instance, or every instance of the object, the target names.
QXS_SCRIPT(DestroyInstance)
{
    QXS_LINE(); WITH (arg(0)) {
        QXS_LINE(); instance_destroy();
    }
    return 0;
}

// Goes when its owner is gone (a sleeping owner is woken, not gone).
QXS_SCRIPT(KillWithOwner)
{
    QXS_LINE(); if (op_instance_exists(self[owner])) return 0;
    QXS_LINE(); instance_destroy();
    return 1;
}

} // namespace game
