// Matrices, d3d projections and world transforms, and clearing the render target.
#include "engine/Graphics/Graphics_Transform.h"

#include "engine/Graphics/Graphics_Batch.h"
#include "engine/Graphics/Graphics_FrameState.h"
#include "engine/Graphics/Graphics_GpuState.h"
#include "engine/Graphics/Graphics_Matrix.h"
#include "engine/Graphics/Graphics_VertexFormat.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Device.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Entry.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_RenderState.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_RenderTarget.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Shader.h"
#include "engine/Support/Support_Helpers.h"

#include <cmath>
#include <cstring>

float g_Matrices[MatrixSlot_Count][16];
int g_MatrixGeneration;
bool g_OrthoProjection;
bool g_ClearWithQuad;
float g_DrawDepth;

namespace {

constexpr int kStackDepth = 50;
float g_Stack[kStackDepth + 1][16];
int g_StackTop = -1;

// Sends the five matrices to the current user shader's qx_Matrices.
void UploadToUserShader()
{
    const CShaderResource* shader = Shader_Current();
    if (shader && shader->matricesUniform >= 0)
        ShaderUniform_SetMatrices(shader->matricesUniform, MatrixSlot_Count, &g_Matrices[0][0]);
}

void ReapplyCullMode()
{
    GL_ApplyRenderState(RenderState_CullMode, g_GpuState.GetState(RenderState_CullMode));
}

void SetWorld(const float* m)
{
    Gfx_SetMatrix(MatrixSlot_World, m);
    Gfx_MarkCullRectDirty();
}

void AppendToWorld(const float* m)
{
    float world[16];
    Matrix_Multiply(world, g_Matrices[MatrixSlot_World], m);
    SetWorld(world);
}

void BuildTranslation(float* m, float x, float y, float z)
{
    Matrix_BuildIdentity(m);
    m[12] = x;
    m[13] = y;
    m[14] = z;
}

void BuildScaling(float* m, float x, float y, float z)
{
    Matrix_BuildIdentity(m);
    m[0] = x;
    m[5] = y;
    m[10] = z;
}

void LookAtCentre(float x, float y, float w, float h, float angle, float eyeZ)
{
    const float cx = x + w / 2.0f;
    const float cy = y + h / 2.0f;
    const float a = -angle * kDegToRad;
    float view[16];
    Matrix_BuildLookAt(view, cx, cy, eyeZ, cx, cy, 0.0f, std::sin(a), std::cos(a), 0.0f);
    Gfx_SetMatrix(MatrixSlot_View, view);
    Gfx_MarkCullRectDirty();
}

} // namespace

void Gfx_ResetMatrices()
{
    for (float* m : g_Matrices)
        Matrix_BuildIdentity(m);
    g_MatrixGeneration = 0;
    g_OrthoProjection = false;
    g_StackTop = -1;
    g_DrawDepth = 0.0f;
}

void Gfx_GetMatrix(int slot, float* out)
{
    if (slot < 0 || slot >= MatrixSlot_Count)
        return;
    std::memcpy(out, g_Matrices[slot], sizeof g_Matrices[slot]);
}

void Gfx_SetMatrix(int slot, const float* m)
{
    if (!g_DeviceInitialised || slot < 0 || slot > MatrixSlot_World)
        return;
    Batch_Flush();
    std::memcpy(g_Matrices[slot], m, sizeof g_Matrices[slot]);
    if (slot != MatrixSlot_Projection)
        Matrix_Multiply(g_Matrices[MatrixSlot_WorldView], g_Matrices[MatrixSlot_World], g_Matrices[MatrixSlot_View]);
    Matrix_Multiply(g_Matrices[MatrixSlot_WorldViewProjection], g_Matrices[MatrixSlot_WorldView],
                    g_Matrices[MatrixSlot_Projection]);
    if (slot == MatrixSlot_Projection)
        ReapplyCullMode();
    UploadToUserShader();
    ++g_MatrixGeneration;
}

void Gfx_SetMatrices(const float* world, const float* view, const float* projection)
{
    if (!g_DeviceInitialised)
        return;
    Batch_Flush();
    if (world)
        std::memcpy(g_Matrices[MatrixSlot_World], world, sizeof g_Matrices[0]);
    if (view)
        std::memcpy(g_Matrices[MatrixSlot_View], view, sizeof g_Matrices[0]);
    if (projection)
        std::memcpy(g_Matrices[MatrixSlot_Projection], projection, sizeof g_Matrices[0]);
    if (world || view)
        Matrix_Multiply(g_Matrices[MatrixSlot_WorldView], g_Matrices[MatrixSlot_World], g_Matrices[MatrixSlot_View]);
    Matrix_Multiply(g_Matrices[MatrixSlot_WorldViewProjection], g_Matrices[MatrixSlot_WorldView],
                    g_Matrices[MatrixSlot_Projection]);
    if (projection)
        ReapplyCullMode();
    UploadToUserShader();
    ++g_MatrixGeneration;
}

void D3D_SetProjection(float fx, float fy, float fz, float tx, float ty, float tz, float ux, float uy, float uz)
{
    float view[16];
    Matrix_BuildLookAt(view, fx, fy, fz, tx, ty, tz, ux, uy, uz);
    Gfx_SetMatrix(MatrixSlot_View, view);
    Gfx_MarkCullRectDirty();
}

void D3D_SetProjectionExt(float fx, float fy, float fz, float tx, float ty, float tz, float ux, float uy, float uz,
                          float angle, float aspect, float zNear, float zFar)
{
    D3D_SetProjection(fx, fy, fz, tx, ty, tz, ux, uy, uz);
    const float direction = float(g_RenderTargetOrientation);
    float projection[16];
    Matrix_BuildPerspectiveFov(projection, angle * float(M_PI) / 180.0f * direction, aspect * direction, zNear, zFar);
    Gfx_SetMatrix(MatrixSlot_Projection, projection);
    Gfx_MarkCullRectDirty();
    g_OrthoProjection = false;
}

void D3D_SetProjectionOrtho(float x, float y, float w, float h, float angle)
{
    LookAtCentre(x, y, w, h, angle, -16000.0f);
    float projection[16];
    Matrix_BuildOrtho(projection, w, -float(g_RenderTargetOrientation) * h, 1.0f, 32000.0f);
    Gfx_SetMatrix(MatrixSlot_Projection, projection);
    Gfx_MarkCullRectDirty();
    g_OrthoProjection = true;
}

void D3D_SetProjectionPerspective(float x, float y, float w, float h, float angle)
{
    LookAtCentre(x, y, w, h, angle, -w);
    float projection[16];
    Matrix_BuildPerspective(projection, 1.0f, (h / w) * float(g_RenderTargetOrientation), 1.0f, 32000.0f);
    Gfx_SetMatrix(MatrixSlot_Projection, projection);
    Gfx_MarkCullRectDirty();
    g_OrthoProjection = false;
}

void D3D_TransformSetIdentity()
{
    float m[16];
    Matrix_BuildIdentity(m);
    SetWorld(m);
}

void D3D_TransformSetTranslation(float x, float y, float z)
{
    float m[16];
    BuildTranslation(m, x, y, z);
    SetWorld(m);
}

void D3D_TransformSetScaling(float x, float y, float z)
{
    float m[16];
    BuildScaling(m, x, y, z);
    SetWorld(m);
}

void D3D_TransformSetRotationX(float degrees)
{
    float m[16];
    Matrix_BuildRotationX(m, degrees);
    SetWorld(m);
}

void D3D_TransformSetRotationY(float degrees)
{
    float m[16];
    Matrix_BuildRotationY(m, degrees);
    SetWorld(m);
}

void D3D_TransformSetRotationZ(float degrees)
{
    float m[16];
    Matrix_BuildRotationZ(m, degrees);
    SetWorld(m);
}

void D3D_TransformSetRotationAxis(float x, float y, float z, float degrees)
{
    float axis[3] = {x, y, z};
    float m[16];
    Matrix_BuildRotationAxis(m, axis, -degrees);
    SetWorld(m);
}

void D3D_TransformAddTranslation(float x, float y, float z)
{
    float m[16];
    BuildTranslation(m, x, y, z);
    AppendToWorld(m);
}

void D3D_TransformAddScaling(float x, float y, float z)
{
    float m[16];
    BuildScaling(m, x, y, z);
    AppendToWorld(m);
}

void D3D_TransformAddRotationX(float degrees)
{
    float m[16];
    Matrix_BuildRotationX(m, degrees);
    AppendToWorld(m);
}

void D3D_TransformAddRotationY(float degrees)
{
    float m[16];
    Matrix_BuildRotationY(m, degrees);
    AppendToWorld(m);
}

void D3D_TransformAddRotationZ(float degrees)
{
    float m[16];
    Matrix_BuildRotationZ(m, degrees);
    AppendToWorld(m);
}

void D3D_TransformAddRotationAxis(float x, float y, float z, float degrees)
{
    float axis[3] = {x, y, z};
    float m[16];
    Matrix_BuildRotationAxis(m, axis, -degrees);
    AppendToWorld(m);
}

void D3D_TransformStackClear()
{
    g_StackTop = -1;
}

bool D3D_TransformStackEmpty()
{
    return g_StackTop < 0;
}

bool D3D_TransformStackPush()
{
    if (g_StackTop >= kStackDepth)
        return false;
    ++g_StackTop;
    std::memcpy(g_Stack[g_StackTop], g_Matrices[MatrixSlot_World], sizeof g_Stack[0]);
    return true;
}

bool D3D_TransformStackPop()
{
    if (g_StackTop < 0)
        return false;
    SetWorld(g_Stack[g_StackTop]);
    --g_StackTop;
    return true;
}

bool D3D_TransformStackTop()
{
    if (g_StackTop < 0)
        return false;
    SetWorld(g_Stack[g_StackTop]);
    return true;
}

bool D3D_TransformStackDiscard()
{
    if (g_StackTop < 0)
        return false;
    --g_StackTop;
    return true;
}

void D3D_TransformVertex(float* x, float* y, float* z)
{
    const float* m = g_Matrices[MatrixSlot_World];
    const float px = *x, py = *y, pz = *z;
    *x = px * m[0] + py * m[4] + pz * m[8] + m[12];
    *y = px * m[1] + py * m[5] + pz * m[9] + m[13];
    *z = px * m[2] + py * m[6] + pz * m[10] + m[14];
}

int Gfx_Set3DMode(bool on)
{
    if (on != g_3DMode) {
        Batch_Flush();
        g_3DMode = on;
        Gfx_SetPerspectiveFlag(on);
        Gfx_SetHidden(on);
    }
    return 1;
}

void Gfx_SetDepth(float z)
{
    if (g_3DMode || LayerGameFlag)
        g_DrawDepth = z < -16000.0f ? -16000.0f : (z > 16000.0f ? 16000.0f : z);
    else
        g_DrawDepth = 0.0f;
}

void Gfx_ClearTarget(uint32_t colour, int stencil, int flags, float depth)
{
    if (flags == 0 || !g_DeviceInitialised)
        return;
    Batch_Flush();
    const float r = float(colour & 0xFF) / 255.0f;
    const float g = float((colour >> 8) & 0xFF) / 255.0f;
    const float b = float((colour >> 16) & 0xFF) / 255.0f;
    const float a = float((colour >> 24) & 0xFF) / 255.0f;
    if (g_ClearWithQuad) {
        float saved[3][16];
        std::memcpy(saved, g_Matrices, sizeof saved);
        g_GpuState.PushStates();
        CShaderResource* shader = Shader_Current();
        Shader_SetPending(nullptr);
        Shader_ApplyPending();
        g_GpuState.SetState(RenderState_ZTestEnable, 0);
        g_GpuState.SetState(RenderState_BlendEnable, 0);
        g_GpuState.SetState(RenderState_AlphaTestEnable, 0);
        g_GpuState.SetState(RenderState_Lighting, 0);
        g_GpuState.SetState(RenderState_CullMode, 0);
        g_GpuState.SetState(RenderState_ColourWriteEnable, (flags & 1) ? 15 : 0);
        g_GpuState.SetState(RenderState_ZWriteEnable, (flags & 2) ? 1 : 0);
        float identity[16];
        Matrix_BuildIdentity(identity);
        Gfx_SetMatrices(identity, identity, identity);
        if (auto* v = static_cast<Vertex16*>(Batch_Alloc(PrimType_TriangleStrip, nullptr, 16, 4))) {
            const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
            for (int i = 0; i < 4; ++i)
                v[i] = Vertex16{corners[i][0], corners[i][1], depth, colour};
        }
        Batch_Flush();
        g_GpuState.PopStates();
        Gfx_SetMatrices(saved[MatrixSlot_World], saved[MatrixSlot_View], saved[MatrixSlot_Projection]);
        Shader_SetPending(shader);
        Shader_ApplyPending();
        return;
    }
    g_GpuState.PushStates();
    g_GpuState.SetState(RenderState_ColourWriteEnable, 15);
    g_GpuState.SetState(RenderState_BlendEnable, 0);
    g_GpuState.SetState(RenderState_StencilWriteMask, 0xFFFFFFFFu);
    g_GpuState.SetState(RenderState_ZWriteEnable, 1);
    g_GpuState.SetState(RenderState_StencilEnable, 1);
    const int tw = g_CurrentTargetWidth;
    const int th = g_CurrentTargetHeight;
    // A viewport over the whole target clears without the scissor (faster on tiled GPUs).
    const bool whole = g_ViewportX == 0 && g_ViewportY == 0 && (g_ViewportWidth == tw || g_ViewportHeight == tw) &&
                       (g_ViewportHeight == th || g_ViewportWidth == th);
    bool clearDepth = (flags & 2) != 0;
    if (clearDepth && RenderTarget_DepthDetached()) {
        // A target whose depth buffer is off keeps a whole clear for later.
        if (whole) {
            RenderTarget_KeepDepthClear(1.0f, stencil);
            clearDepth = false;
        } else {
            RenderTarget_AttachDepth();
        }
    }
    GLbitfield mask = 0;
    if (flags & 1) {
        g_GL.ClearColor(r, g, b, a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (clearDepth) {
        g_GL.ClearDepthf(1.0f);
        g_GL.ClearStencil(stencil);
        mask |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    }
    g_GpuState.ApplyDirty();
    if (mask != 0 && whole) {
        g_GL.Disable(GL_SCISSOR_TEST);
        g_GL.Clear(mask);
        g_GL.Enable(GL_SCISSOR_TEST);
    } else if (mask != 0) {
        g_GL.Clear(mask);
    }
    g_GpuState.PopStates();
}
