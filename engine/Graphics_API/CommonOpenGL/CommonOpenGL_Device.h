// What the GL device can do, the device-wide values the renderer reads, device set-up and
// shut-down, the rendering size, viewport and legacy view, and the frame brackets.
#pragma once

#include <cstdint>

class TBitmap;

struct GLCapabilities {
    int versionMajor = 1;
    int versionMinor = 0;
    bool vertexBuffers = false;
    bool nonPowerOfTwo = false;
    bool depth24 = false;
    bool packedDepthStencil = false;
    bool stencil8 = false;
    bool anisotropic = false;
    bool bgra8888 = false;                 // 8-bit textures may be stored blue first
    int maxAnisotropy = 1;
    int maxTextureSize = 2048;
    char shadingLanguageVersion[128] = "0";
};

extern GLCapabilities g_GLCaps;

// Set by the device initialisation; most drawing entry points do nothing until then.
extern bool g_DeviceInitialised;

// The back-buffer size the platform reports.
extern int g_DisplayWidth;
extern int g_DisplayHeight;

// The viewport last given to the device (restored after a render target is cleared).
extern int g_ViewportX;
extern int g_ViewportY;
extern int g_ViewportWidth;
extern int g_ViewportHeight;

// Reads "<major>.<minor>" after "OpenGL ES" or "OpenGL ES-CM" anywhere in a GL version text.
// False (outputs untouched) when the text names no such version.
bool GL_ParseVersion(const char* text, int* major, int* minor);

// Fills g_GLCaps from the current GL context, logging what it finds.
void Gfx_DetectCapabilities();
// Adds the GL version, vendor, renderer, extensions, shading-language version and the largest
// texture size to a ds_map (the caller holds DsMutex).
void Gfx_QueryGLInfo(int32_t map);

// The render size asked of the device (each limited to the display size).
extern int g_RenderWidth;
extern int g_RenderHeight;

// The room area visible through the current view (left, top, right, bottom), and the same area
// mapped back through the world matrix for culling when a world transform is in force.
struct CullRect {
    int left, top, right, bottom;
};
extern CullRect g_CullRect;
extern CullRect g_ObjectCullRect;

// The last legacy view and the planes it set.
struct LegacyView {
    float x, y, width, height, angle;
    bool orthographic;
    float zNear, zFar;
};
extern LegacyView g_LegacyView;

// Bits 3 and 4 of the header's info flags.
extern bool g_InterpolationOption;
extern bool g_KeepAspectOption;
// The 1 x 1 white texture shapes draw with: its table id (-1 before the device starts).
extern int g_WhiteTextureId;
extern bool g_FrameOpen;
extern bool g_PresentRequested;
// display_reset's vsync flag, read by the frame driver.
extern bool g_DisplayVsync;

int GR_D3D_Init(void* context, int width, int height, uint32_t infoFlags);
int Gfx_InitDevice(void* context, int width, int height, uint32_t infoFlags);
void Gfx_RestoreDeviceStates();
int Gfx_ResetAfterDisplayChange();
inline void Gfx_CheckDeferredReset() {}
void Gfx_ReleaseDeviceObjects();
void Gfx_Shutdown();

void Gfx_SetBackbufferSize(int width, int height);
void Gfx_GetBackbufferSize(int* width, int* height);
void Gfx_SetViewport(int x, int y, int width, int height);
void Gfx_SetupLegacyView(float x, float y, float width, float height, float angle);
void Gfx_SetCullRectFromView(float x, float y, float width, float height, float angle);
void Gfx_UpdateCullRect();

int Start_Frame();
int End_Frame(bool present);

TBitmap* Gfx_GrabScreenToBitmap(int x, int y, int width, int height);
uint32_t Gfx_ReadScreenPixel(int x, int y);
inline int Gfx_ProgrammablePipeline() { return 1; }

// Display settings of this platform (the size comes from Display_SetSize).
inline int Display_GetFrequency() { return 60; }
inline int Display_GetColourDepth() { return 32; }
inline int Display_TestAll() { return 1; }
inline int Display_SetMode() { return 1; }
inline int Display_SetSize() { return 1; }
inline int Display_SetFrequency() { return 1; }
inline int Display_SetColourDepth() { return 1; }
inline int Display_GetMouseX() { return 0; }
inline int Display_GetMouseY() { return 0; }
inline void Display_SetMouse() {}
inline void Display_SetAntialias(int) {}
inline void Display_ResetSettings(bool vsync) { g_DisplayVsync = vsync; }

// Profiler and dialog hooks: nothing to do on this platform.
inline void ProfileScope_Begin(const char*) {}
inline void ProfileScope_End() {}
inline void Window_PrepareForDialog(const char*) {}
