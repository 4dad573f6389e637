// The renderer's matrices (view, projection, world and their products), the d3d projections and
// world transforms with their stack, 3-D mode, the 2-D depth, and clearing the render target.
#pragma once

#include <cstdint>

enum MatrixSlot {
    MatrixSlot_View = 0,
    MatrixSlot_Projection = 1,
    MatrixSlot_World = 2,
    MatrixSlot_WorldView = 3,
    MatrixSlot_WorldViewProjection = 4,
    MatrixSlot_Count = 5
};

// The five slots, 16 floats each, consecutive (the layout of qx_Matrices).
extern float g_Matrices[MatrixSlot_Count][16];
// Grows at every matrix change; default programs compare it with their stamp.
extern int g_MatrixGeneration;
// Set while the projection came from D3D_SetProjectionOrtho.
extern bool g_OrthoProjection;
// The "-intel" switch: clear with a quad instead of glClear.
extern bool g_ClearWithQuad;
extern float g_DrawDepth;

// All slots identity, the stack empty, 3-D mode off (graphics start and tests).
void Gfx_ResetMatrices();

void Gfx_GetMatrix(int slot, float* out);
void Gfx_SetMatrix(int slot, const float* m);
void Gfx_SetMatrices(const float* world, const float* view, const float* projection);

void D3D_SetProjection(float fx, float fy, float fz, float tx, float ty, float tz, float ux, float uy, float uz);
void D3D_SetProjectionExt(float fx, float fy, float fz, float tx, float ty, float tz, float ux, float uy, float uz,
                          float angle, float aspect, float zNear, float zFar);
void D3D_SetProjectionOrtho(float x, float y, float w, float h, float angle);
void D3D_SetProjectionPerspective(float x, float y, float w, float h, float angle);

void D3D_TransformSetIdentity();
void D3D_TransformSetTranslation(float x, float y, float z);
void D3D_TransformSetScaling(float x, float y, float z);
void D3D_TransformSetRotationX(float degrees);
void D3D_TransformSetRotationY(float degrees);
void D3D_TransformSetRotationZ(float degrees);
void D3D_TransformSetRotationAxis(float x, float y, float z, float degrees);
void D3D_TransformAddTranslation(float x, float y, float z);
void D3D_TransformAddScaling(float x, float y, float z);
void D3D_TransformAddRotationX(float degrees);
void D3D_TransformAddRotationY(float degrees);
void D3D_TransformAddRotationZ(float degrees);
void D3D_TransformAddRotationAxis(float x, float y, float z, float degrees);

void D3D_TransformStackClear();
bool D3D_TransformStackEmpty();
bool D3D_TransformStackPush();
bool D3D_TransformStackPop();
bool D3D_TransformStackTop();
bool D3D_TransformStackDiscard();
void D3D_TransformVertex(float* x, float* y, float* z);

int Gfx_Set3DMode(bool on);
void Gfx_SetDepth(float z);

// Flags bit 0 clears colour, bit 1 depth and stencil.
void Gfx_ClearTarget(uint32_t colour, int stencil, int flags, float depth);
