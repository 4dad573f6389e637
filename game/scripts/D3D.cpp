// The retired 3-D drawing calls. Every primitive goes through global.__d3dPrimBuffer in the format
// global.__d3dPrimVF (position 3-D, normal, colour, texture coordinate); texture coordinates 0 to 1
// are mapped into the texture's rectangle on its page.
#include "game/scripts/D3D.h"

#include "game/scripts/Platform.h"

namespace game {
namespace {

QXS_VAR(__d3d);
QXS_VAR(__d3dDepth);
QXS_VAR(__d3dCamera);
QXS_VAR(__d3dPrimKind);
QXS_VAR(__d3dPrimTex);
QXS_VAR(__d3dPrimBuffer);
QXS_VAR(__d3dPrimVF);
QXS_VAR(__d3dDeprecatedMessage);
QXS_VAR(__d3dPrimTexX);
QXS_VAR(__d3dPrimTexY);
QXS_VAR(__d3dPrimTexW);
QXS_VAR(__d3dPrimTexH);
QXS_BUILTIN(camera_create);
QXS_BUILTIN(camera_apply);
QXS_BUILTIN(camera_get_active);
QXS_BUILTIN(camera_set_view_mat);
QXS_BUILTIN(matrix_build_lookat);
QXS_BUILTIN(vertex_create_buffer);
QXS_BUILTIN(vertex_format_begin);
QXS_BUILTIN(vertex_format_add_position_3d);
QXS_BUILTIN(vertex_format_add_normal);
QXS_BUILTIN(vertex_format_add_colour);
QXS_BUILTIN(vertex_format_add_textcoord);
QXS_BUILTIN(vertex_format_end);
QXS_BUILTIN(vertex_begin);
QXS_BUILTIN(vertex_end);
QXS_BUILTIN(vertex_submit);
QXS_BUILTIN(vertex_position_3d);
QXS_BUILTIN(vertex_normal);
QXS_BUILTIN(vertex_colour);
QXS_BUILTIN(vertex_texcoord);
QXS_BUILTIN(texture_get_uvs);
QXS_BUILTIN(draw_get_colour);
QXS_BUILTIN(draw_get_alpha);
QXS_BUILTIN(gpu_get_texrepeat);
QXS_BUILTIN(gpu_set_texrepeat);
QXS_BUILTIN(sqrt);

constexpr int32_t pr_trianglefan = 6;

// One textured fan of four corners (x, y, z, u, v) with one normal, texture repeat on meanwhile.
void DrawQuad(const Value& texture, const Value& nx, const Value& ny, const Value& nz, const Value (&corners)[4][5])
{
    Value repeat = gpu_get_texrepeat();
    gpu_set_texrepeat(1);
    d3d_primitive_begin_texture(pr_trianglefan, texture);
    for (const auto& c : corners)
        d3d_vertex_normal_texture(c[0], c[1], c[2], nx, ny, nz, c[3], c[4]);
    d3d_primitive_end();
    gpu_set_texrepeat(repeat);
}

} // namespace

QXS_SCRIPT(__init_d3d)
{
    QXS_LINE(); global[__d3d] = 0;
    QXS_LINE(); global[__d3dDepth] = 0;
    QXS_LINE(); global[__d3dCamera] = camera_create();
    QXS_LINE(); global[__d3dPrimKind] = -1;
    QXS_LINE(); global[__d3dPrimTex] = -1;
    QXS_LINE(); global[__d3dPrimBuffer] = vertex_create_buffer();
    QXS_LINE(); vertex_format_begin();
    QXS_LINE(); vertex_format_add_position_3d();
    QXS_LINE(); vertex_format_add_normal();
    QXS_LINE(); vertex_format_add_colour();
    QXS_LINE(); vertex_format_add_textcoord();
    QXS_LINE(); global[__d3dPrimVF] = vertex_format_end();
    QXS_LINE(); Value message;
    QXS_LINE(); message.Set(0, 0);
    QXS_LINE(); global[__d3dDeprecatedMessage] = message;
    return 0;
}

QXS_SCRIPT(d3d_start)
{
    QXS_LINE(); Value was = global[__d3d];
    QXS_LINE(); global[__d3d] = 1;
    QXS_LINE(); camera_apply(global[__d3dCamera]);
    return was;
}

// (from x, y, z, to x, y, z, up x, y, z): the active camera looks that way.
QXS_SCRIPT(d3d_set_projection)
{
    QXS_LINE(); Value view = matrix_build_lookat(arg(0), arg(1), arg(2), arg(3), arg(4), arg(5), arg(6), arg(7), arg(8));
    QXS_LINE(); camera_set_view_mat(camera_get_active(), view);
    QXS_LINE(); camera_apply(camera_get_active());
    return 0;
}

// (primitive type, texture)
QXS_SCRIPT(d3d_primitive_begin_texture)
{
    QXS_LINE(); if (global[__d3dPrimKind] != -1) Log("ERROR : cannot begin a primitive before end called on previous");
    QXS_LINE(); global[__d3dPrimKind] = arg(0);
    QXS_LINE(); global[__d3dPrimTex] = arg(1);
    QXS_LINE(); Value uvs = texture_get_uvs(arg(1));
    QXS_LINE(); global[__d3dPrimTexX] = uvs[0];
    QXS_LINE(); global[__d3dPrimTexY] = uvs[1];
    QXS_LINE(); global[__d3dPrimTexW] = uvs[2] - uvs[0];
    QXS_LINE(); global[__d3dPrimTexH] = uvs[3] - uvs[1];
    QXS_LINE(); vertex_begin(global[__d3dPrimBuffer], global[__d3dPrimVF]);
    return 0;
}

// (x, y, z, nx, ny, nz, u, v): one vertex in the current draw colour and alpha.
QXS_SCRIPT(d3d_vertex_normal_texture)
{
    QXS_LINE(); Value buffer = global[__d3dPrimBuffer];
    QXS_LINE(); vertex_position_3d(buffer, arg(0), arg(1), arg(2));
    QXS_LINE(); vertex_normal(buffer, arg(3), arg(4), arg(5));
    QXS_LINE(); vertex_colour(buffer, draw_get_colour(), draw_get_alpha());
    QXS_LINE(); vertex_texcoord(buffer, arg(6) * global[__d3dPrimTexW] + global[__d3dPrimTexX],
                                arg(7) * global[__d3dPrimTexH] + global[__d3dPrimTexY]);
    return 0;
}

QXS_SCRIPT(d3d_primitive_end)
{
    QXS_LINE(); if (global[__d3dPrimKind] == -1) {
        QXS_LINE(); Log("d3d_primitive_end :: with no d3d_primitive_begin ");
        QXS_LINE(); return 0;
    }
    QXS_LINE(); vertex_end(global[__d3dPrimBuffer]);
    QXS_LINE(); vertex_submit(global[__d3dPrimBuffer], global[__d3dPrimKind], global[__d3dPrimTex]);
    QXS_LINE(); global[__d3dPrimKind] = -1;
    return 0;
}

// (x1, y1, z1, x2, y2, z2, texture, hrepeat, vrepeat): a quad over x and y, tilting along x only.
QXS_SCRIPT(d3d_draw_floor)
{
    QXS_LINE(); Value x1 = arg(0), y1 = arg(1), z1 = arg(2), x2 = arg(3), y2 = arg(4), z2 = arg(5);
    QXS_LINE(); Value hr = arg(7), vr = arg(8);
    QXS_LINE(); Value dx = x2 - x1, dz = z2 - z1;
    QXS_LINE(); Value lengthSquared = dx * dx + dz * dz;
    QXS_LINE(); if (lengthSquared == 0) return 0;
    QXS_LINE(); Value length = sqrt(lengthSquared);
    QXS_LINE(); const Value corners[4][5] = {
        {x1, y1, z1, 0, 0}, {x1, y2, z1, 0, vr}, {x2, y2, z2, hr, vr}, {x2, y1, z2, hr, 0}};
    QXS_LINE(); DrawQuad(arg(6), -dz / length, 0, dx / length, corners);
    return 0;
}

// (x1, y1, z1, x2, y2, z2, texture, hrepeat, vrepeat): an upright quad from (x1, y1) to (x2, y2)
// between the heights z1 and z2.
QXS_SCRIPT(d3d_draw_wall)
{
    QXS_LINE(); Value x1 = arg(0), y1 = arg(1), z1 = arg(2), x2 = arg(3), y2 = arg(4), z2 = arg(5);
    QXS_LINE(); Value hr = arg(7), vr = arg(8);
    QXS_LINE(); Value dx = x2 - x1, dy = y2 - y1;
    QXS_LINE(); Value lengthSquared = dx * dx + dy * dy;
    QXS_LINE(); if (lengthSquared == 0) return 0;
    QXS_LINE(); Value length = sqrt(lengthSquared);
    QXS_LINE(); const Value corners[4][5] = {
        {x1, y1, z1, 0, 0}, {x2, y2, z1, hr, 0}, {x2, y2, z2, hr, vr}, {x1, y1, z2, 0, vr}};
    QXS_LINE(); DrawQuad(arg(6), dy / length, -dx / length, 0, corners);
    return 0;
}

} // namespace game
