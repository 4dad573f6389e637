// Surfaces: render-target textures with script-visible ids, and the surface target stack that
// redirects drawing into them and back.
#pragma once

#include <cstdint>

class TBitmap;

struct RenderSurface {
    int32_t id;
    int32_t texture;   // texture-table slot, -1 while none
    int32_t width;
    int32_t height;
};

constexpr int kSurfaceStackSize = 17;
constexpr int kSurfaceTargetSlots = 4;

struct SurfaceStackEntry {
    int32_t viewportX, viewportY, viewportWidth, viewportHeight;
    float viewX, viewY, viewWidth, viewHeight, viewAngle;
    float viewMatrix[16];
    float projectionMatrix[16];
    bool orthographic;
    int32_t savedTargets[kSurfaceTargetSlots];
};

// The application surface's recorded size (the header's window size until it gets a texture).
extern int32_t g_AppSurfaceWidth;
extern int32_t g_AppSurfaceHeight;
// Set by the room drawing while the GUI pass runs; the last pop then sets the GUI view instead.
extern bool g_SurfaceGuiPass;
// Installed by the room drawing: sets the GUI view (the pop of the last surface in the GUI pass).
extern void (*g_SurfaceSetGuiView)();
// Installed by the room drawing: fits the default camera to a surface target and makes it active
// (layer games; others set the legacy view).
extern void (*g_SurfaceSetDefaultView)(float width, float height);

void Surface_InitMap();
void Surface_DestroyMap();
int Surface_Create(int width, int height, int id);
int Surface_CreateSpecial(int width, int height, int id, int format);
bool Surface_Exists(int id);
RenderSurface* Surface_Find(int id);
int Surface_GetWidth(int id);
int Surface_GetHeight(int id);
int Surface_GetTexture(int id);
void Surface_Free(int id, bool force);
bool Surface_IsTarget(int id);
int Surface_Resize(int id, int width, int height);
void Surface_FreeAll();
int Surface_PushTarget(int slot, int id);
int Surface_PopTarget();
int Surface_GetTarget();
int Surface_GetTargetExt(int slot);
int Surface_StackDepth();
TBitmap* Surface_GrabToBitmap(int id, int x, int y, int width, int height);

void Surface_Draw(int id, float x, float y);
void Surface_DrawExt(int id, uint32_t colour, float x, float y, float xscale, float yscale, float angle, float alpha);
void Surface_DrawStretchedExt(int id, uint32_t colour, float x, float y, float width, float height, float alpha);
int Surface_DrawPart(int id, uint32_t colour, float left, float top, float width, float height, float x, float y,
                     float xscale, float yscale, float alpha);
void Surface_DrawGeneral(int id, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float left, float top,
                         float width, float height, float x, float y, float xscale, float yscale, float angle,
                         float alpha);
void Surface_DrawTiled(int id, bool htile, bool vtile, uint32_t colour, float x, float y, float xscale, float yscale,
                       float areaWidth, float areaHeight, float alpha);
