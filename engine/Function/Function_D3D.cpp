// The legacy 3-D built-ins, registered for games without layers in place of the matrix-stack,
// GPU-state and draw_light_* names: 3-D mode and render switches, immediate primitives and shapes,
// projections, the world transform and its stack, models and the lights. Each reads its arguments
// and calls the renderer.
#include "engine/Function/Function_Graphics.h"
#include "engine/Function/Function_LayerCommon.h"
#include "engine/Graphics/Graphics_GpuState.h"
#include "engine/Graphics/Graphics_Model3D.h"
#include "engine/Graphics/Graphics_Prim3D.h"
#include "engine/Graphics/Graphics_TextureDraw.h"
#include "engine/Graphics/Graphics_Transform.h"
#include "engine/Platform/Platform_LoadSave.h"
#include "engine/Support/Support_Console.h"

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

// ---- immediate primitives and shapes

// A texture argument: a loaded texture page region, else a texture id (-1 when it names none).
Texture3D TextureArg(const DynValue& value)
{
    if (const TexturePageRegion* region = TexturePageRegion_FromValue(value))
        return Texture3D{-1, region};
    return Texture3D{Texture_IdFromValue(value), nullptr};
}

BUILTIN(F_D3DPrimitiveBegin)
{
    Prim3D_Begin(QVGI32(args, 0), Texture3D{});
}

BUILTIN(F_D3DPrimitiveBeginTexture)
{
    Prim3D_Begin(QVGI32(args, 0), TextureArg(args[1]));
}

BUILTIN(F_D3DPrimitiveEnd)
{
    Prim3D_End();
}

BUILTIN(F_D3DVertex)
{
    Prim3D_Vertex(QVGF(args, 0), QVGF(args, 1), QVGF(args, 2));
}

BUILTIN(F_D3DVertexColour)
{
    Prim3D_VertexColour(uint32_t(QVGI32(args, 3)), QVGF(args, 0), QVGF(args, 1), QVGF(args, 2), QVGF(args, 4));
}

BUILTIN(F_D3DVertexTexture)
{
    Prim3D_VertexTexture(QVGF(args, 0), QVGF(args, 1), QVGF(args, 2), QVGF(args, 3), QVGF(args, 4));
}

BUILTIN(F_D3DVertexTextureColour)
{
    Prim3D_VertexTextureColour(uint32_t(QVGI32(args, 5)), QVGF(args, 0), QVGF(args, 1), QVGF(args, 2),
                               QVGF(args, 3), QVGF(args, 4), QVGF(args, 6));
}

BUILTIN(F_D3DVertexNormal)
{
    Prim3D_VertexNormal(QVGF(args, 0), QVGF(args, 1), QVGF(args, 2), QVGF(args, 3), QVGF(args, 4), QVGF(args, 5));
}

BUILTIN(F_D3DVertexNormalColour)
{
    Prim3D_VertexNormalColour(uint32_t(QVGI32(args, 6)), QVGF(args, 0), QVGF(args, 1), QVGF(args, 2),
                              QVGF(args, 3), QVGF(args, 4), QVGF(args, 5), QVGF(args, 7));
}

BUILTIN(F_D3DVertexNormalTexture)
{
    Prim3D_VertexNormalTexture(QVGF(args, 0), QVGF(args, 1), QVGF(args, 2), QVGF(args, 3), QVGF(args, 4),
                               QVGF(args, 5), QVGF(args, 6), QVGF(args, 7));
}

BUILTIN(F_D3DVertexNormalTextureColour)
{
    Prim3D_VertexNormalTextureColour(uint32_t(QVGI32(args, 8)), QVGF(args, 0), QVGF(args, 1), QVGF(args, 2),
                                     QVGF(args, 3), QVGF(args, 4), QVGF(args, 5), QVGF(args, 6), QVGF(args, 7),
                                     QVGF(args, 9));
}

// The shapes of two corners, a texture and its repeats.
template <void (*Shape)(Texture3D, float, float, float, float, float, float, float, float)>
BUILTIN(F_D3DDrawShape)
{
    Shape(TextureArg(args[6]), QVGF(args, 0), QVGF(args, 1), QVGF(args, 2), QVGF(args, 3), QVGF(args, 4),
          QVGF(args, 5), QVGF(args, 7), QVGF(args, 8));
}

// Cylinder and cone: the corners, texture and repeats, then closed and steps.
template <void (*Shape)(Texture3D, bool, int, float, float, float, float, float, float, float, float)>
BUILTIN(F_D3DDrawRound)
{
    Shape(TextureArg(args[6]), QVGB(args, 9), QVGI32(args, 10), QVGF(args, 0), QVGF(args, 1), QVGF(args, 2),
          QVGF(args, 3), QVGF(args, 4), QVGF(args, 5), QVGF(args, 7), QVGF(args, 8));
}

BUILTIN(F_D3DDrawEllipsoid)
{
    Prim3D_DrawEllipsoid(TextureArg(args[6]), QVGI32(args, 9), QVGF(args, 0), QVGF(args, 1), QVGF(args, 2),
                         QVGF(args, 3), QVGF(args, 4), QVGF(args, 5), QVGF(args, 7), QVGF(args, 8));
}

// ---- models

BUILTIN(F_D3DModelCreate)
{
    Result_SetReal(result, double(Model3D_Create()));
}

BUILTIN(F_D3DModelDestroy)
{
    Model3D_Destroy(QVGI32(args, 0));
}

BUILTIN(F_D3DModelClear)
{
    Model3D_Clear(QVGI32(args, 0));
}

// The save area's copy, else the bundle's.
BUILTIN(F_D3DModelLoad)
{
    const int model = QVGI32(args, 0);
    const char* name = QVGS(args, 1);
    char path[1024];
    path[0] = '\0';
    if (LoadSave_SaveFileExists(name))
        LoadSave_SavePath(path, sizeof path, name);
    else if (LoadSave_BundleFileExists(name))
        LoadSave_BundlePath(path, sizeof path, name);
    if (path[0] == '\0') {
        DebugOutput("d3d_model_load - unable to find file %s\n", name);
        Result_SetReal(result, 0.0);
        return;
    }
    Result_SetReal(result, 1.0);
    Model3D_Load(model, path);
}

BUILTIN(F_D3DModelLoadBuffer)
{
    DebugOutput("Calling d3d_model_load_buffer\n");
    Model3D_LoadBuffer(QVGI32(args, 0), QVGI32(args, 1));
}

BUILTIN(F_D3DModelSave)
{
    const int model = QVGI32(args, 0);
    char path[LOADSAVE_PATH_SIZE];
    if (LoadSave_SavePath(path, sizeof path, QVGS(args, 1)) != 0 || path[0] == '\0')
        return;
    LoadSave_CreateSaveFolders(path);
    Model3D_Save(model, path);
}

BUILTIN(F_D3DModelSaveBuffer)
{
    Model3D_SaveBuffer(QVGI32(args, 0), QVGI32(args, 1));
}

BUILTIN(F_D3DModelDraw)
{
    Model3D_Draw(QVGI32(args, 0), TextureArg(args[4]), QVGF(args, 1), QVGF(args, 2), QVGF(args, 3));
}

BUILTIN(F_D3DModelPrimitiveBegin)
{
    Model3D_PrimitiveBegin(QVGI32(args, 0), QVGI32(args, 1));
}

BUILTIN(F_D3DModelPrimitiveEnd)
{
    Model3D_PrimitiveEnd(QVGI32(args, 0));
}

BUILTIN(F_D3DModelVertex)
{
    Model3D_Vertex(QVGI32(args, 0), QVGF(args, 1), QVGF(args, 2), QVGF(args, 3));
}

BUILTIN(F_D3DModelVertexColour)
{
    Model3D_VertexColour(QVGI32(args, 0), QVGF(args, 1), QVGF(args, 2), QVGF(args, 3), QVGI32(args, 4),
                         QVGF(args, 5));
}

BUILTIN(F_D3DModelVertexTexture)
{
    Model3D_VertexTexture(QVGI32(args, 0), QVGF(args, 1), QVGF(args, 2), QVGF(args, 3), QVGF(args, 4),
                          QVGF(args, 5));
}

BUILTIN(F_D3DModelVertexTextureColour)
{
    Model3D_VertexTextureColour(QVGI32(args, 0), QVGF(args, 1), QVGF(args, 2), QVGF(args, 3), QVGF(args, 4),
                                QVGF(args, 5), QVGI32(args, 6), QVGF(args, 7));
}

BUILTIN(F_D3DModelVertexNormal)
{
    Model3D_VertexNormal(QVGI32(args, 0), QVGF(args, 1), QVGF(args, 2), QVGF(args, 3), QVGF(args, 4),
                         QVGF(args, 5), QVGF(args, 6));
}

BUILTIN(F_D3DModelVertexNormalColour)
{
    Model3D_VertexNormalColour(QVGI32(args, 0), QVGF(args, 1), QVGF(args, 2), QVGF(args, 3), QVGF(args, 4),
                               QVGF(args, 5), QVGF(args, 6), QVGI32(args, 7), QVGF(args, 8));
}

BUILTIN(F_D3DModelVertexNormalTexture)
{
    Model3D_VertexNormalTexture(QVGI32(args, 0), QVGF(args, 1), QVGF(args, 2), QVGF(args, 3), QVGF(args, 4),
                                QVGF(args, 5), QVGF(args, 6), QVGF(args, 7), QVGF(args, 8));
}

BUILTIN(F_D3DModelVertexNormalTextureColour)
{
    Model3D_VertexNormalTextureColour(QVGI32(args, 0), QVGF(args, 1), QVGF(args, 2), QVGF(args, 3), QVGF(args, 4),
                                      QVGF(args, 5), QVGF(args, 6), QVGF(args, 7), QVGF(args, 8), QVGI32(args, 9),
                                      QVGF(args, 10));
}

// Block, wall and floor: the model, two corners and the repeats.
template <void (*Command)(int, float, float, float, float, float, float, float, float)>
BUILTIN(F_D3DModelShape)
{
    Command(QVGI32(args, 0), QVGF(args, 1), QVGF(args, 2), QVGF(args, 3), QVGF(args, 4), QVGF(args, 5),
            QVGF(args, 6), QVGF(args, 7), QVGF(args, 8));
}

template <void (*Command)(int, float, float, float, float, float, float, float, float, bool, int32_t)>
BUILTIN(F_D3DModelRound)
{
    Command(QVGI32(args, 0), QVGF(args, 1), QVGF(args, 2), QVGF(args, 3), QVGF(args, 4), QVGF(args, 5),
            QVGF(args, 6), QVGF(args, 7), QVGF(args, 8), QVGB(args, 9), QVGI32(args, 10));
}

BUILTIN(F_D3DModelEllipsoid)
{
    Model3D_Ellipsoid(QVGI32(args, 0), QVGF(args, 1), QVGF(args, 2), QVGF(args, 3), QVGF(args, 4), QVGF(args, 5),
                      QVGF(args, 6), QVGF(args, 7), QVGF(args, 8), QVGI32(args, 9));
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
    Code_Function_Add("d3d_primitive_begin", F_D3DPrimitiveBegin, 1);
    Code_Function_Add("d3d_primitive_begin_texture", F_D3DPrimitiveBeginTexture, 2);
    Code_Function_Add("d3d_primitive_end", F_D3DPrimitiveEnd, 0);
    Code_Function_Add("d3d_vertex", F_D3DVertex, 3);
    Code_Function_Add("d3d_vertex_color", F_D3DVertexColour, 5);
    Code_Function_Add("d3d_vertex_colour", F_D3DVertexColour, 5);
    Code_Function_Add("d3d_vertex_texture", F_D3DVertexTexture, 5);
    Code_Function_Add("d3d_vertex_texture_color", F_D3DVertexTextureColour, 7);
    Code_Function_Add("d3d_vertex_texture_colour", F_D3DVertexTextureColour, 7);
    Code_Function_Add("d3d_vertex_normal", F_D3DVertexNormal, 6);
    Code_Function_Add("d3d_vertex_normal_color", F_D3DVertexNormalColour, 8);
    Code_Function_Add("d3d_vertex_normal_colour", F_D3DVertexNormalColour, 8);
    Code_Function_Add("d3d_vertex_normal_texture", F_D3DVertexNormalTexture, 8);
    Code_Function_Add("d3d_vertex_normal_texture_color", F_D3DVertexNormalTextureColour, 10);
    Code_Function_Add("d3d_vertex_normal_texture_colour", F_D3DVertexNormalTextureColour, 10);
    Code_Function_Add("d3d_draw_block", F_D3DDrawShape<Prim3D_DrawBlock>, 9);
    Code_Function_Add("d3d_draw_cylinder", F_D3DDrawRound<Prim3D_DrawCylinder>, 11);
    Code_Function_Add("d3d_draw_cone", F_D3DDrawRound<Prim3D_DrawCone>, 11);
    Code_Function_Add("d3d_draw_ellipsoid", F_D3DDrawEllipsoid, 10);
    Code_Function_Add("d3d_draw_wall", F_D3DDrawShape<Prim3D_DrawWall>, 9);
    Code_Function_Add("d3d_draw_floor", F_D3DDrawShape<Prim3D_DrawFloor>, 9);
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
    Code_Function_Add("d3d_model_create", F_D3DModelCreate, 0);
    Code_Function_Add("d3d_model_destroy", F_D3DModelDestroy, 1);
    Code_Function_Add("d3d_model_clear", F_D3DModelClear, 1);
    Code_Function_Add("d3d_model_load", F_D3DModelLoad, 2);
    Code_Function_Add("d3d_model_load_buffer", F_D3DModelLoadBuffer, 2);
    Code_Function_Add("d3d_model_save", F_D3DModelSave, 2);
    Code_Function_Add("d3d_model_save_buffer", F_D3DModelSaveBuffer, 2);
    Code_Function_Add("d3d_model_draw", F_D3DModelDraw, 5);
    Code_Function_Add("d3d_model_primitive_begin", F_D3DModelPrimitiveBegin, 2);
    Code_Function_Add("d3d_model_primitive_end", F_D3DModelPrimitiveEnd, 1);
    Code_Function_Add("d3d_model_vertex", F_D3DModelVertex, 4);
    Code_Function_Add("d3d_model_vertex_color", F_D3DModelVertexColour, 6);
    Code_Function_Add("d3d_model_vertex_colour", F_D3DModelVertexColour, 6);
    Code_Function_Add("d3d_model_vertex_texture", F_D3DModelVertexTexture, 6);
    Code_Function_Add("d3d_model_vertex_texture_color", F_D3DModelVertexTextureColour, 8);
    Code_Function_Add("d3d_model_vertex_texture_colour", F_D3DModelVertexTextureColour, 8);
    Code_Function_Add("d3d_model_vertex_normal", F_D3DModelVertexNormal, 7);
    Code_Function_Add("d3d_model_vertex_normal_color", F_D3DModelVertexNormalColour, 9);
    Code_Function_Add("d3d_model_vertex_normal_colour", F_D3DModelVertexNormalColour, 9);
    Code_Function_Add("d3d_model_vertex_normal_texture", F_D3DModelVertexNormalTexture, 9);
    Code_Function_Add("d3d_model_vertex_normal_texture_color", F_D3DModelVertexNormalTextureColour, 11);
    Code_Function_Add("d3d_model_vertex_normal_texture_colour", F_D3DModelVertexNormalTextureColour, 11);
    Code_Function_Add("d3d_model_block", F_D3DModelShape<Model3D_Block>, 9);
    Code_Function_Add("d3d_model_cylinder", F_D3DModelRound<Model3D_Cylinder>, 11);
    Code_Function_Add("d3d_model_cone", F_D3DModelRound<Model3D_Cone>, 11);
    Code_Function_Add("d3d_model_ellipsoid", F_D3DModelEllipsoid, 10);
    Code_Function_Add("d3d_model_wall", F_D3DModelShape<Model3D_Wall>, 9);
    Code_Function_Add("d3d_model_floor", F_D3DModelShape<Model3D_Floor>, 9);
    Code_Function_Add("d3d_light_define_ambient", F_DrawLightDefineAmbient, 1);
    Code_Function_Add("d3d_light_define_direction", F_DrawLightDefineDirection, 5);
    Code_Function_Add("d3d_light_define_point", F_DrawLightDefinePoint, 6);
    Code_Function_Add("d3d_light_enable", F_DrawLightEnable, 2);
}
