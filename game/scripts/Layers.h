// Depth layers: the stack of 2252 room layers and the expanded helpers that seat an instance on the
// layer of its index. Index i lies at depth 15000 - 10i: 0 backmost, 1-150 background, 151-2200 by y,
// 2201-2250 foreground, 2251 frontmost.
#pragma once

#include "game/api/Game_Api.h"

namespace game {
namespace layers_helpers {

QXS_VAR(obj_depth);
QXS_VAR(layers);
QXS_VAR(layer);
QXS_VAR(y);
QXS_BUILTIN(clamp);
QXS_BUILTIN(floor);

// The layer index of the y-sorted band for a y: 151 to 2200.
inline Value layer_get_for_DN(const Value& py)
{
    return clamp(floor(py), 0, 2049) + 151;
}

// The background band by a fraction from 0 to 1: 1 to 150.
inline Value layer_get_for_BG(const Value& fraction)
{
    return floor(clamp(fraction, 0, 1) * 149) + 1;
}

// The foreground band by a fraction from 0 to 1: 2201 to 2250.
inline Value layer_get_for_FG(const Value& fraction)
{
    return floor(clamp(fraction, 0, 1) * 49) + 2201;
}

// Stores the index, clamped to the stack, and seats the calling instance on that layer.
inline void layer_set_direct(const Value& index)
{
    Instance& self = GameFrame::Current()->self;
    self[obj_depth] = clamp(index, 0, 2251);
    self[layer] = global[layers][self[obj_depth]];
}

// The setters below change the engine's layer membership only when the index changes.
inline void layer_set_from_val(const Value& index)
{
    Instance& self = GameFrame::Current()->self;
    Value d = clamp(index, 0, 2251);
    if (self[obj_depth] != d) {
        self[obj_depth] = d;
        self[layer] = global[layers][d];
    }
}

inline void layer_set_from_y()
{
    Instance& self = GameFrame::Current()->self;
    Value d = layer_get_for_DN(self[y]);
    if (self[obj_depth] != d) {
        self[obj_depth] = clamp(d, 0, 2251);
        self[layer] = global[layers][self[obj_depth]];
    }
}

inline void layer_set_from_y_off(const Value& offset)
{
    Instance& self = GameFrame::Current()->self;
    Value d = layer_get_for_DN(self[y] + offset);
    if (self[obj_depth] != d) {
        self[obj_depth] = d;
        self[layer] = global[layers][self[obj_depth]];
    }
}

} // namespace layers_helpers

QXS_DECLARE_SCRIPT(initialize_layers)
QXS_DECLARE_SCRIPT(instance_create)

using layers_helpers::layer_get_for_BG;
using layers_helpers::layer_get_for_DN;
using layers_helpers::layer_get_for_FG;
using layers_helpers::layer_set_direct;
using layers_helpers::layer_set_from_val;
using layers_helpers::layer_set_from_y;
using layers_helpers::layer_set_from_y_off;

} // namespace game
