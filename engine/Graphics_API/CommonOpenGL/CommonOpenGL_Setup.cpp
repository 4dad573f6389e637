// Device set-up and shut-down, rendering size, viewport, the legacy view with its culling
// rectangles, and the frame brackets.
#include "engine/Graphics/Graphics_Batch.h"
#include "engine/Debug/Debug_Profiler.h"
#include "engine/Graphics/Graphics_Draw.h"
#include "engine/Graphics/Graphics_FrameState.h"
#include "engine/Graphics/Graphics_GpuState.h"
#include "engine/Graphics/Graphics_Matrix.h"
#include "engine/Graphics/Graphics_Model3D.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/Graphics_Transform.h"
#include "engine/Graphics/Graphics_VertexFormat.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_DefaultShader.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Device.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Entry.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Functions.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_RenderTarget.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_RenderState.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Shader.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Textures.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Platform/Platform_TBitmap.h"
#include "engine/Support/Support_Helpers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

int g_RenderWidth;
int g_RenderHeight;
CullRect g_CullRect;
CullRect g_ObjectCullRect;
LegacyView g_LegacyView;
bool g_InterpolationOption;
bool g_KeepAspectOption;
int g_WhiteTextureId = -1;
bool g_FrameOpen;
bool g_PresentRequested;
bool g_DisplayVsync;

int GR_D3D_Init(void* context, int width, int height, uint32_t infoFlags)
{
    g_RenderWidth = std::min(width, g_DisplayWidth);
    g_RenderHeight = std::min(height, g_DisplayHeight);
    // The colour depth is always 32 here, so the depth check never refuses.
    const int result = Gfx_InitDevice(context, width, height, infoFlags);
    float identity[16];
    Matrix_BuildIdentity(identity);
    Gfx_SetMatrix(MatrixSlot_World, identity);
    Texture_ResetTable();
    g_GpuState.Reset();
    Gfx_RestoreDeviceStates();
    Gfx_ClearTarget(0, 0, 3, 1.0f);
    if (g_DeviceInitialised) {
        Batch_Flush();
        g_ViewportX = g_ViewportY = 0;
        g_ViewportWidth = g_DisplayWidth;
        g_ViewportHeight = g_DisplayHeight;
        Gfx_ApplyViewport(0, 0, g_DisplayWidth, g_DisplayHeight);
    }
    Gfx_SetupLegacyView(0.0f, 0.0f, float(g_DisplayWidth), float(g_DisplayHeight), 0.0f);
    if (g_WhiteTextureId < 0) {
        const uint32_t white = 0xFFFFFFFFu;
        g_WhiteTextureId = Texture_CreateFromPixels(1, 1, reinterpret_cast<const uint8_t*>(&white), 4);
    }
    return result;
}

int Gfx_InitDevice(void*, int, int, uint32_t infoFlags)
{
    g_DeviceInitialised = true;
    g_GL.DepthRangef(0.0f, 1.0f);
    g_GL.Enable(GL_SCISSOR_TEST);
    g_GL.Disable(GL_BLEND);
    g_GLBlendEnabled = false;
    g_GL.Disable(GL_CULL_FACE);
    g_GL.Disable(GL_STENCIL_TEST);
    g_GL.Disable(GL_DITHER);
    g_GL.DepthFunc(GL_LEQUAL);
    Gfx_DetectCapabilities();
    g_InterpolationOption = (infoFlags & (1u << 3)) != 0;
    g_KeepAspectOption = (infoFlags & (1u << 4)) != 0;
    GLTexture_RecreateBlank();
    ShaderProgram_RestoreAll();
    return 1;
}

void Gfx_RestoreDeviceStates()
{
    if (!g_DeviceInitialised)
        return;
    g_GpuState.SetState(RenderState_BlendEnable, 1);
    g_GpuState.SetState(RenderState_ZTestEnable, g_HiddenFlag && g_3DMode ? 1 : 0);
    Gfx_SetFog(g_FogEnable, g_FogColour, int(g_FogStart), int(g_FogEnd));
    GLTexture_SetOnStage(0, nullptr);
    Gfx_SetTextureInterpolation(g_InterpolationOption ? 1 : 0);
    Batch_Flush();
    Gfx_SetTextureRepeat(g_TextureRepeat[0]);
    g_GpuState.ApplyAll();
}

int Gfx_ResetAfterDisplayChange()
{
    Gfx_ClearTarget(0, 0, 3, 1.0f);
    if (LayerGameFlag) {
        g_GpuState.ApplyAll();
    } else {
        Gfx_RestoreDeviceStates();
    }
    return 1;
}

void Gfx_ReleaseDeviceObjects()
{
    ShaderProgram_ReleaseAllGL();
    GLTexture_FreeBlank();
    Texture_FlushAll(1);
    DefaultShader_ResetTable();
    ShaderProgram_FreeAll();
}

void Gfx_Shutdown()
{
    // Model recordings hold GL buffers.
    Model3D_FreeAll();
    if (g_WhiteTextureId >= 0)
        Texture_Free(g_WhiteTextureId);
    g_WhiteTextureId = -1;
    Batch_Shutdown();
}

void Gfx_SetBackbufferSize(int width, int height)
{
    width = std::min(width, g_DisplayWidth);
    height = std::min(height, g_DisplayHeight);
    if (width == g_RenderWidth && height == g_RenderHeight)
        return;
    g_RenderWidth = width;
    g_RenderHeight = height;
    if (g_DeviceInitialised) {
        Batch_Flush();
        g_ViewportX = g_ViewportY = 0;
        g_ViewportWidth = width;
        g_ViewportHeight = height;
        Gfx_ApplyViewport(0, 0, width, height);
    }
    Gfx_SetupLegacyView(0.0f, 0.0f, float(width), float(height), 0.0f);
}

void Gfx_GetBackbufferSize(int* width, int* height)
{
    *width = g_RenderWidth;
    *height = g_RenderHeight;
}

void Gfx_SetViewport(int x, int y, int width, int height)
{
    if (!g_DeviceInitialised)
        return;
    Batch_Flush();
    g_ViewportX = x;
    g_ViewportY = y;
    g_ViewportWidth = width;
    g_ViewportHeight = height;
    Gfx_ApplyViewport(x, y, width, height);
}

void Gfx_SetCullRectFromView(float x, float y, float w, float h, float angle)
{
    CullRect& r = g_CullRect;
    if (std::fabs(angle) < 0.001f) {
        r.left = int(x - 0.999f);
        r.top = int(y - 0.999f);
        r.right = int(x + 0.999f + w);
        r.bottom = int(y + 0.999f + h);
    } else {
        const float a = angle * kDegToRad;
        const float s = std::fabs(std::sin(a));
        const float c = std::fabs(std::cos(a));
        // Whole pixels of turned extent: a cosine a hair above 0 must not widen the view by one.
        const int rw = int(s * h + c * w);
        const int rh = int(s * w + c * h);
        r.left = int((w - float(rw)) / 2.0f + x);
        r.right = int((float(rw) + w) / 2.0f + x);
        r.top = int((h - float(rh)) / 2.0f + y);
        r.bottom = int((float(rh) + h) / 2.0f + y);
    }
    Gfx_MarkCullRectDirty();
}

void Gfx_SetupLegacyView(float x, float y, float w, float h, float angle)
{
    g_LegacyView.x = x;
    g_LegacyView.y = y;
    g_LegacyView.width = w;
    g_LegacyView.height = h;
    g_LegacyView.angle = angle;
    Gfx_SetCullRectFromView(x, y, w, h, angle);
    const float cx = x + w / 2.0f;
    const float cy = y + h / 2.0f;
    const float a = -angle * kDegToRad;
    const float orientation = float(g_RenderTargetOrientation);
    float view[16], projection[16];
    g_LegacyView.zNear = 1.0f;
    g_LegacyView.zFar = 32000.0f;
    if (g_3DMode && g_PerspectiveFlag) {
        Matrix_BuildLookAt(view, cx, cy, -w, cx, cy, 0.0f, std::sin(a), std::cos(a), 0.0f);
        g_LegacyView.orthographic = false;
        Matrix_BuildPerspective(projection, 1.0f, (h / w) * orientation, 1.0f, 32000.0f);
    } else {
        Matrix_BuildLookAt(view, cx, cy, -16000.0f, cx, cy, 0.0f, std::sin(a), std::cos(a), 0.0f);
        g_LegacyView.orthographic = true;
        const float height = g_3DMode ? orientation * h : -(orientation * h);
        Matrix_BuildOrtho(projection, w, height, 1.0f, 32000.0f);
    }
    Gfx_SetMatrices(nullptr, view, projection);
}

void Gfx_UpdateCullRect()
{
    if (!Gfx_CullRectDirty)
        return;
    float inverse[16];
    std::memcpy(inverse, g_Matrices[MatrixSlot_World], sizeof inverse);
    Matrix_Invert(inverse);
    const CullRect& r = g_CullRect;
    const float xs[4] = {float(r.left), float(r.right), float(r.right), float(r.left)};
    const float ys[4] = {float(r.top), float(r.top), float(r.bottom), float(r.bottom)};
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        const int tx = int(inverse[0] * xs[i] + inverse[4] * ys[i] + inverse[12]);
        const int ty = int(inverse[1] * xs[i] + inverse[5] * ys[i] + inverse[13]);
        minX = i == 0 ? tx : std::min(minX, tx);
        maxX = i == 0 ? tx : std::max(maxX, tx);
        minY = i == 0 ? ty : std::min(minY, ty);
        maxY = i == 0 ? ty : std::max(maxY, ty);
    }
    g_ObjectCullRect = CullRect{minX, minY, maxX, maxY};
    Gfx_CullRectDirty = false;
}

int Start_Frame()
{
    ProfileScope profile(PROFILE_Start_Frame);
    if (!g_DeviceInitialised)
        return 0;
    if (!g_FrameOpen) {
        g_FrameOpen = true;
        g_PresentRequested = false;
        GLTexture_BindBlank();
    }
    return 1;
}

int End_Frame(bool present)
{
    ProfileScope profile(PROFILE_End_Frame);
    if (!g_DeviceInitialised)
        return 0;
    if (g_FrameOpen) {
        Batch_Flush();
        Batch_Reset();
        g_GL.ActiveTexture(GL_TEXTURE0);
        g_ActiveTextureUnit = 0;
        g_FrameOpen = false;
    }
    if (present)
        g_PresentRequested = true;
    return 1;
}

TBitmap* Gfx_GrabScreenToBitmap(int x, int y, int w, int h)
{
    const int bufferWidth = g_CullRect.right - g_CullRect.left;
    const int bufferHeight = g_CullRect.bottom - g_CullRect.top;
    if (x < 0)
        x = 0;
    if (y < 0)
        y = 0;
    if (x + w > bufferWidth)
        w = bufferWidth - x;
    if (y + h > bufferHeight)
        h = bufferHeight - y;
    if (w <= 0 || h <= 0)
        return nullptr;
    uint8_t* pixels = Gfx_ReadScreenPixels(x, y, w, h);
    if (!pixels)
        return nullptr;
    TBitmap* bitmap = TBitmap::Create();
    bitmap->SetWidth(w);
    bitmap->SetHeight(h);
    bitmap->SetFormat(7);
    for (int row = 0; row < h; ++row) {
        int pitch = 0;
        uint8_t* line = bitmap->Lock(row, &pitch);
        if (line)
            std::memcpy(line, pixels + size_t(row) * w * 4, size_t(w) * 4);
        bitmap->Unlock();
    }
    MEM_FREE(pixels);
    return bitmap;
}

uint32_t Gfx_ReadScreenPixel(int x, int y)
{
    uint8_t* pixel = Gfx_ReadScreenPixels(x, y, 1, 1);
    if (!pixel)
        return 0;
    uint32_t value = 0;
    std::memcpy(&value, pixel, 4);
    MEM_FREE(pixel);
    return value;
}
