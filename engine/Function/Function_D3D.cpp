// The legacy 3-D built-ins, registered for games without layers in place of the matrix-stack,
// GPU-state and draw_light_* names: 3-D mode and render switches, projections, the world
// transform and its stack, and the lights. Each reads its arguments and calls the renderer.
#include "engine/Function/Function_Graphics.h"
#include "engine/Function/Function_LayerCommon.h"
#include "engine/Graphics/Graphics_GpuState.h"
#include "engine/Graphics/Graphics_Transform.h"

#include <cmath>

namespace {

// ---- switches and modes

BUILTIN(F_D3DStart)
{
    Result_SetReal(result, double(Gfx_Set3DMode(true)));
}

BUILTIN(F_D3DEnd)
{
    Result_SetReal(result, double(Gfx_Set3DMode(false)));
}

BUILTIN(F_D3DSetPerspective)
{
    Gfx_SetPerspectiveFlag(QVGB(args, 0));
}

BUILTIN(F_D3DSetHidden)
{
    Gfx_SetHidden(QVGB(args, 0));
}

BUILTIN(F_D3DSetDepth)
{
    Gfx_SetDepth(QVGF(args, 0));
}

BUILTIN(F_D3DSetShading)
{
    Gfx_SetShading(QVGB(args, 0));
}

// Start and end are whole numbers kept in 16 bits.
BUILTIN(F_D3DSetFog)
{
    const uint32_t colour = uint32_t(int64_t(std::lround(QVGR(args, 1))));
    Gfx_SetFog(QVGB(args, 0), colour, int16_t(QVGI32(args, 2)), int16_t(QVGI32(args, 3)));
}

BUILTIN(F_D3DSetCulling)
{
    Gfx_SetCulling(QVGB(args, 0));
}

BUILTIN(F_D3DSetZWriteEnable)
{
    Gfx_SetZWriteEnable(QVGB(args, 0));
}

BUILTIN(F_DrawEnableAlphaBlend)
{
    g_GpuState.SetState(RenderState_BlendEnable, uint32_t(QVGI32(args, 0)));
}

// ---- projections and the world transform

BUILTIN(F_D3DSetProjection)
{
    D3D_SetProjection(QVGF(args, 0), QVGF(args, 1), QVGF(args, 2), QVGF(args, 3), QVGF(args, 4), QVGF(args, 5),
                      QVGF(args, 6), QVGF(args, 7), QVGF(args, 8));
}

BUILTIN(F_D3DSetProjectionExt)
{
    D3D_SetProjectionExt(QVGF(args, 0), QVGF(args, 1), QVGF(args, 2), QVGF(args, 3), QVGF(args, 4), QVGF(args, 5),
                         QVGF(args, 6), QVGF(args, 7), QVGF(args, 8), QVGF(args, 9), QVGF(args, 10), QVGF(args, 11),
                         QVGF(args, 12));
}

BUILTIN(F_D3DSetProjectionOrtho)
{
    D3D_SetProjectionOrtho(QVGF(args, 0), QVGF(args, 1), QVGF(args, 2), QVGF(args, 3), QVGF(args, 4));
}

BUILTIN(F_D3DSetProjectionPerspective)
{
    D3D_SetProjectionPerspective(QVGF(args, 0), QVGF(args, 1), QVGF(args, 2), QVGF(args, 3), QVGF(args, 4));
}

BUILTIN(F_D3DTransformSetIdentity)
{
    D3D_TransformSetIdentity();
}

// The transform operations of three numbers, of one angle and of an axis and an angle.
template <void (*Op)(float, float, float)>
BUILTIN(F_Transform3)
{
    Op(QVGF(args, 0), QVGF(args, 1), QVGF(args, 2));
}

template <void (*Op)(float)>
BUILTIN(F_Transform1)
{
    Op(QVGF(args, 0));
}

template <void (*Op)(float, float, float, float)>
BUILTIN(F_Transform4)
{
    Op(QVGF(args, 0), QVGF(args, 1), QVGF(args, 2), QVGF(args, 3));
}

template <bool (*Op)()>
BUILTIN(F_TransformStack)
{
    Result_SetReal(result, Op() ? 1.0 : 0.0);
}

BUILTIN(F_D3DTransformStackClear)
{
    D3D_TransformStackClear();
}

BUILTIN(F_D3DTransformVertex)
{
    float x = QVGF(args, 0), y = QVGF(args, 1), z = QVGF(args, 2);
    D3D_TransformVertex(&x, &y, &z);
    const double v[3] = {x, y, z};
    LayerArgs_SetRealArray(result, v, 3);
}

} // namespace

void D3D_RegisterLegacyFunctions()
{
    Code_Function_Add("d3d_start", F_D3DStart, 0);
    Code_Function_Add("d3d_end", F_D3DEnd, 0);
    Code_Function_Add("d3d_set_perspective", F_D3DSetPerspective, 1);
    Code_Function_Add("d3d_set_hidden", F_D3DSetHidden, 1);
    Code_Function_Add("d3d_set_depth", F_D3DSetDepth, 1);
    Code_Function_Add("d3d_set_lighting", F_DrawSetLighting, 1);
    Code_Function_Add("d3d_set_shading", F_D3DSetShading, 1);
    Code_Function_Add("d3d_set_fog", F_D3DSetFog, 4);
    Code_Function_Add("d3d_set_culling", F_D3DSetCulling, 1);
    Code_Function_Add("d3d_set_zwriteenable", F_D3DSetZWriteEnable, 1);
    Code_Function_Add("draw_enable_alphablend", F_DrawEnableAlphaBlend, 1);
    Code_Function_Add("Quill_EnableAlphaBlend", F_DrawEnableAlphaBlend, 1);
    // The immediate primitives, shapes and models need the renderer's 3-D primitive and model
    // layer, which this engine does not have: those names are not registered.
    Code_Function_Add("d3d_set_projection", F_D3DSetProjection, 9);
    Code_Function_Add("d3d_set_projection_ext", F_D3DSetProjectionExt, 13);
    Code_Function_Add("d3d_set_projection_ortho", F_D3DSetProjectionOrtho, 5);
    Code_Function_Add("d3d_set_projection_perspective", F_D3DSetProjectionPerspective, 5);
    Code_Function_Add("d3d_transform_set_identity", F_D3DTransformSetIdentity, 0);
    Code_Function_Add("d3d_transform_set_translation", F_Transform3<D3D_TransformSetTranslation>, 3);
    Code_Function_Add("d3d_transform_add_translation", F_Transform3<D3D_TransformAddTranslation>, 3);
    Code_Function_Add("d3d_transform_set_scaling", F_Transform3<D3D_TransformSetScaling>, 3);
    Code_Function_Add("d3d_transform_add_scaling", F_Transform3<D3D_TransformAddScaling>, 3);
    Code_Function_Add("d3d_transform_set_rotation_x", F_Transform1<D3D_TransformSetRotationX>, 1);
    Code_Function_Add("d3d_transform_set_rotation_y", F_Transform1<D3D_TransformSetRotationY>, 1);
    Code_Function_Add("d3d_transform_set_rotation_z", F_Transform1<D3D_TransformSetRotationZ>, 1);
    Code_Function_Add("d3d_transform_add_rotation_x", F_Transform1<D3D_TransformAddRotationX>, 1);
    Code_Function_Add("d3d_transform_add_rotation_y", F_Transform1<D3D_TransformAddRotationY>, 1);
    Code_Function_Add("d3d_transform_add_rotation_z", F_Transform1<D3D_TransformAddRotationZ>, 1);
    Code_Function_Add("d3d_transform_set_rotation_axis", F_Transform4<D3D_TransformSetRotationAxis>, 4);
    Code_Function_Add("d3d_transform_add_rotation_axis", F_Transform4<D3D_TransformAddRotationAxis>, 4);
    Code_Function_Add("d3d_transform_stack_clear", F_D3DTransformStackClear, 0);
    Code_Function_Add("d3d_transform_stack_empty", F_TransformStack<D3D_TransformStackEmpty>, 0);
    Code_Function_Add("d3d_transform_stack_push", F_TransformStack<D3D_TransformStackPush>, 0);
    Code_Function_Add("d3d_transform_stack_pop", F_TransformStack<D3D_TransformStackPop>, 0);
    Code_Function_Add("d3d_transform_stack_top", F_TransformStack<D3D_TransformStackTop>, 0);
    Code_Function_Add("d3d_transform_stack_discard", F_TransformStack<D3D_TransformStackDiscard>, 0);
    Code_Function_Add("d3d_transform_vertex", F_D3DTransformVertex, 3);
    Code_Function_Add("d3d_light_define_ambient", F_DrawLightDefineAmbient, 1);
    Code_Function_Add("d3d_light_define_direction", F_DrawLightDefineDirection, 5);
    Code_Function_Add("d3d_light_define_point", F_DrawLightDefinePoint, 6);
    Code_Function_Add("d3d_light_enable", F_DrawLightEnable, 2);
}
