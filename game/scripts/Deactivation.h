// Off-view deactivation: the expanded helpers that measure an instance, put it to sleep outside
// view 0 and wake it when another object asks after it.
#pragma once

#include "game/api/Game_Api.h"

namespace game {
namespace deactivation {

QXS_VAR(deact_W);
QXS_VAR(deact_H);
QXS_VAR(deactLimit);
QXS_VAR(deactTimeout);
QXS_VAR(deactTime);
QXS_VAR(deactBounds);
QXS_VAR(deactTimeStart);
QXS_VAR(roomT);
QXS_VAR(XView_0_bounds);
QXS_VAR(YView_0_bounds);
QXS_VAR(WView_0_bounds);
QXS_VAR(HView_0_bounds);
QXS_VAR(sprite_width);
QXS_VAR(sprite_height);
QXS_VAR(image_xscale);
QXS_VAR(image_yscale);
QXS_VAR(x);
QXS_VAR(y);
QXS_VAR(id);
QXS_BUILTIN(abs);
QXS_BUILTIN(max);
QXS_BUILTIN(instance_exists);
QXS_BUILTIN(instance_activate_object);
QXS_BUILTIN(instance_deactivate_object);
QXS_BUILTIN(instance_activate_region);
QXS_BUILTIN(instance_place);

// The size and timer of the calling instance: with two arguments the given size, otherwise its
// sprite's size times its scale. Without a size it is never put to sleep.
inline void op_obj_init(int32_t argc = 0, const Value& width = Value(), const Value& height = Value())
{
    Instance& self = GameFrame::Current()->self;
    if (argc == 2) {
        self[deact_W] = width;
        self[deact_H] = height;
    } else {
        self[deact_W] = abs(self[sprite_width] * self[image_xscale]);
        self[deact_H] = abs(self[sprite_height] * self[image_yscale]);
    }
    self[deactLimit] = max(self[deact_W], self[deact_H]);
    if (self[deactLimit] < 1)
        self[deactLimit] = 1024000;
    self[deactTimeout] = global[deactTime];
}

// The outside-view-0 test of the root object.
inline void op_obj_deact()
{
    Instance& self = GameFrame::Current()->self;
    if (!(self[deactLimit] <= global[deactBounds] && global[roomT] > global[deactTimeStart]))
        return;
    if (global[XView_0_bounds] <= self[x] && self[x] <= global[WView_0_bounds] && global[YView_0_bounds] <= self[y] &&
        self[y] <= global[HView_0_bounds]) {
        self[deactTimeout] = global[deactTime];
        return;
    }
    if (self[deactTimeout] > 0) {
        self[deactTimeout] -= 1;
        return;
    }
    self[deactTimeout] = global[deactTime];
    instance_deactivate_object(self[id]);
}

inline Value op_instance_activate_object(const Value& i)
{
    instance_activate_object(i);
    return 0;
}

// The game's existence test: wakes a sleeping instance and restarts its timer.
inline Value op_instance_exists(const Value& i)
{
    if (i == -4 || i == -999999)
        return 0;
    if (!instance_exists(i)) {
        op_instance_activate_object(i);
        if (!instance_exists(i))
            return 0;
    }
    of(i)[deactTimeout] = global[deactTime];
    return 1;
}

// The same test without a result, for callers that only need the instance awake.
inline void op_reactivate_instance(const Value& i)
{
    op_instance_exists(i);
}

// place_meeting that first wakes what lies at the point, and restarts the timer of what it finds.
inline Value op_place_meeting(const Value& px, const Value& py, const Value& object)
{
    instance_activate_region(px, py, 1, 1, 1);
    Value found = instance_place(px, py, object);
    if (found == noone)
        return 0;
    WITH (found) {
        GameFrame::Current()->self[deactTimeout] = global[deactTime];
    }
    return 1;
}

} // namespace deactivation

QXS_DECLARE_SCRIPT(op_init_bounds)
QXS_DECLARE_SCRIPT(op_step)

using deactivation::op_instance_activate_object;
using deactivation::op_instance_exists;
using deactivation::op_obj_deact;
using deactivation::op_obj_init;
using deactivation::op_place_meeting;
using deactivation::op_reactivate_instance;

} // namespace game
