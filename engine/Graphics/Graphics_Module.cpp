// The renderer's module start, device start and shut-down.
#include "engine/Graphics/Graphics_Module.h"

#include "engine/Debug/Debug_Overlay.h"
#include "engine/Graphics/Graphics_Batch.h"
#include "engine/Graphics/Graphics_Camera.h"
#include "engine/Graphics/Graphics_Draw.h"
#include "engine/Graphics/Graphics_GpuState.h"
#include "engine/Graphics/Graphics_Lights.h"
#include "engine/Graphics/Graphics_Surface.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/Graphics_Transform.h"
#include "engine/Graphics/Graphics_VertexFormat.h"
#include "engine/Graphics/Graphics_Window.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_DefaultShader.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Device.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Entry.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_RenderState.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_RenderTarget.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Shader.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Textures.h"
#include "engine/Room/Room_Draw.h"
#include "engine/Support/Support_Console.h"

#include <GLES2/gl2.h>

void Graphics_Init()
{
    g_GpuState.Reset();
    GL_ResetRenderStateCopies();
    GLTexture_Init();
    RenderTarget_Init();
    Texture_ResetTable();
    Batch_Reset();
    Shader_Init();
    DefaultShader_ResetTable();
    VertexFormat_InitTable();
    Gfx_ResetMatrices();
    Draw_ResetState();
    D3DLights_Reset();
    g_WhiteTextureId = -1;
    g_FrameOpen = false;
    g_DeviceInitialised = false;
    Surface_InitMap();
    Window_Init();
    g_CameraTable.Init();
    RoomDraw_Reset();
    Room_InitDefaultCamera();
}

bool Graphics_DeviceInit(uint32_t width, uint32_t height, uint32_t infoFlags)
{
    Window_Create(int(width), int(height));
    // Without a current context GL answers no version: a run without a display draws nothing.
    if (!g_GL.GetString(GL_VERSION)) {
        DebugOutput("No GL context: drawing is off\n");
        return true;
    }
    RenderTarget_BindScreen(0, g_DisplayWidth, g_DisplayHeight);
    const bool started = GR_D3D_Init(nullptr, int(width), int(height), infoFlags) == 1;
    Timing_ResetOverlay();
    return started;
}

void Graphics_Free()
{
    Gfx_Shutdown();
    if (g_DeviceInitialised) {
        Surface_FreeAll();
        Gfx_ReleaseDeviceObjects();
    }
    Texture_FreeAll();
    Shader_Init();
    DefaultShader_ResetTable();
    GLTexture_Free();
    g_CameraTable.Free();
    g_DefaultCameraId = -1;
    g_DeviceInitialised = false;
}
