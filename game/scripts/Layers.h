// Depth layers: the expanded helpers that seat an instance on the layer of its index.
#pragma once

#include "game/api/Game_Api.h"

namespace game {
namespace layers_helpers {

QXS_VAR(obj_depth);
QXS_VAR(layers);
QXS_VAR(layer);
QXS_BUILTIN(clamp);
QXS_BUILTIN(floor);

// The layer index of the y-sorted band for a y: 151 to 2200.
inline Value layer_get_for_DN(const Value& y)
{
    return clamp(floor(y), 0, 2049) + 151;
}

// Stores the index, clamped to the stack, and seats the calling instance on that layer.
inline void layer_set_direct(const Value& index)
{
    Instance& self = GameFrame::Current()->self;
    self[obj_depth] = clamp(index, 0, 2251);
    self[layer] = global[layers][self[obj_depth]];
}

} // namespace layers_helpers

using layers_helpers::layer_get_for_DN;
using layers_helpers::layer_set_direct;

} // namespace game
