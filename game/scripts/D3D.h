// The retired 3-D drawing calls on the engine's vertex buffers, vertex formats and cameras: one
// shared vertex buffer and format made at start-up, textured primitives built vertex by vertex,
// floor and wall quads.
#pragma once

#include "game/api/Game_Api.h"

namespace game {

QXS_DECLARE_SCRIPT(__init_d3d)
QXS_DECLARE_SCRIPT(d3d_start)
QXS_DECLARE_SCRIPT(d3d_set_projection)
QXS_DECLARE_SCRIPT(d3d_primitive_begin_texture)
QXS_DECLARE_SCRIPT(d3d_vertex_normal_texture)
QXS_DECLARE_SCRIPT(d3d_primitive_end)
QXS_DECLARE_SCRIPT(d3d_draw_floor)
QXS_DECLARE_SCRIPT(d3d_draw_wall)

} // namespace game
