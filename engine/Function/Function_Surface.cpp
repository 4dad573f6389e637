// Surface built-ins: creating, resizing and freeing surfaces, the target stack, drawing surfaces,
// reading their pixels, saving them as PNG files and copying between them.
#include "engine/Code/Code_Error.h"
#include "engine/Debug/Debug_Link.h"
#include "engine/Function/Function_Graphics.h"
#include "engine/Graphics/Graphics_Draw.h"
#include "engine/Graphics/Graphics_FrameState.h"
#include "engine/Graphics/Graphics_GpuState.h"
#include "engine/Graphics/Graphics_Surface.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Functions.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Draw.h"
#include "engine/Run/Run_Room.h"

#include <cstring>

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kMaxSurfaceSide = 8192;

bool ExistsOrReport(int id)
{
    if (Surface_Exists(id))
        return true;
    Error_ShowRuntime("Trying to use non-existing surface.", false);
    return false;
}

GLTexture* SurfaceTexture(int id)
{
    return Texture_GetGL(Surface_GetTexture(id));
}

BUILTIN(F_SurfaceCreate)
{
    const int w = QVGI32(args, 0), h = QVGI32(args, 1);
    if (w == 0 || h == 0)
        Error_Fatal("Can't create a surface with either a width or height of 0");
    // A surface of no pixels is never made, even when the error was suppressed.
    Result_SetReal(result, w == 0 || h == 0 ? -1.0 : double(Surface_Create(w, h, -1)));
}

BUILTIN(F_SurfaceCreateSpecial)
{
    const int w = QVGI32(args, 0), h = QVGI32(args, 1), format = QVGI32(args, 2);
    if (w == 0 || h == 0)
        Error_Fatal("Can't create a surface with either a width or height of 0");
    Result_SetReal(result, w == 0 || h == 0 ? -1.0 : double(Surface_CreateSpecial(w, h, -1, format)));
}

BUILTIN(F_SurfaceCreateExt)
{
    Error_ShowRuntime("surface_create_ext() not supported", false);
    Result_SetReal(result, -1.0);
}

// A refused resize answers 0 rather than leaving the result undefined, so a script can test it.
BUILTIN(F_SurfaceResize)
{
    const int id = QVGI32(args, 0), w = QVGI32(args, 1), h = QVGI32(args, 2);
    Result_SetReal(result, 0.0);
    if (unsigned(w - 1) >= unsigned(kMaxSurfaceSide) || unsigned(h - 1) >= unsigned(kMaxSurfaceSide)) {
        Error_ShowRuntime("Invalid surface dimensions", false);
        return;
    }
    if (id == Gfx_ApplicationSurfaceId) {
        g_AppSurface.resizePending = true;
        g_AppSurface.newWidth = w;
        g_AppSurface.newHeight = h;
        Result_SetReal(result, 1.0);
        return;
    }
    if (!Surface_Exists(id)) {
        Error_ShowRuntime("Surface does not exist", false);
        return;
    }
    if (Surface_Resize(id, w, h)) {
        Result_SetReal(result, 1.0);
        Debug_QueueEngineMessage(4, "Resize surface to %ix%i (id %i)", w, h, id);
    }
}

BUILTIN(F_SurfaceFree)
{
    const int id = QVGI32(args, 0);
    if (id < 0)
        return;
    if (Surface_IsTarget(id)) {
        Error_Show("Surface in use via surface_set_target(). It can not be freed until it has been removed from the "
                   "surface stack.",
                   false);
        return;
    }
    Surface_Free(id, false);
}

BUILTIN(F_SurfaceExists)
{
    Result_SetReal(result, Surface_Exists(QVGI32(args, 0)) ? 1.0 : 0.0);
}

BUILTIN(F_SurfaceGetWidth)
{
    Result_SetReal(result, double(Surface_GetWidth(QVGI32(args, 0))));
}

BUILTIN(F_SurfaceGetHeight)
{
    Result_SetReal(result, double(Surface_GetHeight(QVGI32(args, 0))));
}

BUILTIN(F_SurfaceGetTexture)
{
    const int slot = Surface_GetTexture(QVGI32(args, 0));
    result->Destroy();
    *result = DynValue_Undefined();
    result->ptr = reinterpret_cast<void*>(intptr_t(slot));
    result->kind = KIND_PTR;
}

BUILTIN(F_SurfaceSetTarget)
{
    Result_SetReal(result, double(Surface_SetTarget(QVGI32(args, 0))));
}

BUILTIN(F_SurfaceSetTargetExt)
{
    const int slot = QVGI32(args, 0), id = QVGI32(args, 1);
    Result_SetReal(result, double(Surface_PushTarget(slot, id)));
}

BUILTIN(F_SurfaceGetTarget)
{
    Result_SetReal(result, double(Surface_GetTarget()));
}

BUILTIN(F_SurfaceGetTargetExt)
{
    const int slot = QVGI32(args, 0);
    Result_SetReal(result, slot < 0 || slot >= kSurfaceTargetSlots ? -1.0 : double(Surface_GetTargetExt(slot)));
}

BUILTIN(F_SurfaceResetTarget)
{
    Result_SetReal(result, double(Surface_PopTarget()));
}

BUILTIN(F_SurfaceDepthDisable)
{
    g_SurfaceDepthEnabled = !QVGB(args, 0);
}

BUILTIN(F_SurfaceGetDepthDisable)
{
    Result_SetReal(result, g_SurfaceDepthEnabled ? 0.0 : 1.0);
}

// ---- drawing

float RoomWidth()
{
    return Run_CurrentRoom ? float(Run_CurrentRoom->width) : 0.0f;
}

float RoomHeight()
{
    return Run_CurrentRoom ? float(Run_CurrentRoom->height) : 0.0f;
}

BUILTIN(F_DrawSurface)
{
    const int id = QVGI32(args, 0);
    const float x = QVGF(args, 1), y = QVGF(args, 2);
    if (ExistsOrReport(id))
        Surface_Draw(id, x, y);
}

BUILTIN(F_DrawSurfaceExt)
{
    const int id = QVGI32(args, 0);
    const float x = QVGF(args, 1), y = QVGF(args, 2), xscale = QVGF(args, 3), yscale = QVGF(args, 4);
    const float angle = QVGF(args, 5);
    const uint32_t colour = uint32_t(QVGI32(args, 6));
    const float alpha = QVGF(args, 7);
    if (ExistsOrReport(id))
        Surface_DrawExt(id, colour, x, y, xscale, yscale, angle, alpha);
}

BUILTIN(F_DrawSurfaceStretched)
{
    const int id = QVGI32(args, 0);
    const float x = QVGF(args, 1), y = QVGF(args, 2), w = QVGF(args, 3), h = QVGF(args, 4);
    if (ExistsOrReport(id))
        Surface_DrawStretchedExt(id, kWhite, x, y, w, h, Draw_GetAlpha());
}

BUILTIN(F_DrawSurfaceStretchedExt)
{
    const int id = QVGI32(args, 0);
    const float x = QVGF(args, 1), y = QVGF(args, 2), w = QVGF(args, 3), h = QVGF(args, 4);
    const uint32_t colour = uint32_t(QVGI32(args, 5));
    const float alpha = QVGF(args, 6);
    if (ExistsOrReport(id))
        Surface_DrawStretchedExt(id, colour, x, y, w, h, alpha);
}

void DrawPart(int id, uint32_t colour, float left, float top, float w, float h, float x, float y, float xscale,
              float yscale, float alpha)
{
    if (!Surface_DrawPart(id, colour, left, top, w, h, x, y, xscale, yscale, alpha))
        Error_ShowRuntime("Trying to use non-existing surface.", false);
}

BUILTIN(F_DrawSurfacePart)
{
    const int id = QVGI32(args, 0);
    const float left = QVGF(args, 1), top = QVGF(args, 2), w = QVGF(args, 3), h = QVGF(args, 4);
    const float x = QVGF(args, 5), y = QVGF(args, 6);
    DrawPart(id, kWhite, left, top, w, h, x, y, 1.0f, 1.0f, Draw_GetAlpha());
}

BUILTIN(F_DrawSurfacePartExt)
{
    const int id = QVGI32(args, 0);
    const float left = QVGF(args, 1), top = QVGF(args, 2), w = QVGF(args, 3), h = QVGF(args, 4);
    const float x = QVGF(args, 5), y = QVGF(args, 6), xscale = QVGF(args, 7), yscale = QVGF(args, 8);
    const uint32_t colour = uint32_t(QVGI32(args, 9));
    const float alpha = QVGF(args, 10);
    DrawPart(id, colour, left, top, w, h, x, y, xscale, yscale, alpha);
}

BUILTIN(F_DrawSurfaceGeneral)
{
    const int id = QVGI32(args, 0);
    const float left = QVGF(args, 1), top = QVGF(args, 2), w = QVGF(args, 3), h = QVGF(args, 4);
    const float x = QVGF(args, 5), y = QVGF(args, 6), xscale = QVGF(args, 7), yscale = QVGF(args, 8);
    const float angle = QVGF(args, 9);
    uint32_t c[4];
    for (int i = 0; i < 4; ++i)
        c[i] = uint32_t(QVGI32(args, 10 + i));
    const float alpha = QVGF(args, 14);
    if (ExistsOrReport(id))
        Surface_DrawGeneral(id, c[0], c[1], c[2], c[3], left, top, w, h, x, y, xscale, yscale, angle, alpha);
}

BUILTIN(F_DrawSurfaceTiled)
{
    const int id = QVGI32(args, 0);
    const float x = QVGF(args, 1), y = QVGF(args, 2);
    if (ExistsOrReport(id))
        Surface_DrawTiled(id, true, true, kWhite, x, y, 1.0f, 1.0f, RoomWidth(), RoomHeight(), Draw_GetAlpha());
}

BUILTIN(F_DrawSurfaceTiledExt)
{
    const int id = QVGI32(args, 0);
    const float x = QVGF(args, 1), y = QVGF(args, 2), xscale = QVGF(args, 3), yscale = QVGF(args, 4);
    const uint32_t colour = uint32_t(QVGI32(args, 5));
    const float alpha = QVGF(args, 6);
    if (ExistsOrReport(id))
        Surface_DrawTiled(id, true, true, colour, x, y, xscale, yscale, RoomWidth(), RoomHeight(), alpha);
}

// ---- reading, saving, copying

// The pixel word at (x, y), or false when the surface is missing or nothing came back.
bool ReadPixel(const DynValue* args, DynValue* result, uint32_t* word)
{
    const int id = QVGI32(args, 0), x = QVGI32(args, 1), y = QVGI32(args, 2);
    if (!ExistsOrReport(id))
        return false;
    Result_SetReal(result, 0.0);
    uint8_t* block = Gfx_ReadTargetPixels(SurfaceTexture(id), x, y, 1, 1);
    if (!block)
        return false;
    std::memcpy(word, block, 4);
    MEM_FREE(block);
    return true;
}

BUILTIN(F_SurfaceGetPixel)
{
    uint32_t word = 0;
    const int id = QVGI32(args, 0);
    if (!Surface_Exists(id)) {
        Error_ShowRuntime("Trying to use non-existing surface.", false);
        Result_SetReal(result, 0.0);
        return;
    }
    ReadPixel(args, result, &word);
    Result_SetReal(result, double(word & 0xFFFFFF));
}

BUILTIN(F_SurfaceGetPixelExt)
{
    uint32_t word = 0;
    if (ReadPixel(args, result, &word))
        Result_SetReal(result, double(word));
}

void SavePixels(int id, const char* name, int x, int y, int w, int h)
{
    if (!ExistsOrReport(id))
        return;
    uint8_t* block = Gfx_ReadTargetPixels(SurfaceTexture(id), x, y, w, h);
    if (!block)
        return;
    write_png_file(name, block, w, h);
    MEM_FREE(block);
}

BUILTIN(F_SurfaceSave)
{
    const int id = QVGI32(args, 0);
    const char* name = QVGS(args, 1);
    SavePixels(id, name, 0, 0, Surface_GetWidth(id), Surface_GetHeight(id));
}

BUILTIN(F_SurfaceSavePart)
{
    const int id = QVGI32(args, 0);
    const char* name = QVGS(args, 1);
    const int x = QVGI32(args, 2), y = QVGI32(args, 3), w = QVGI32(args, 4), h = QVGI32(args, 5);
    SavePixels(id, name, x, y, w, h);
}

// The copy replaces the destination's pixels: blending and the depth test are off while it runs
// and the render state is put back after it.
void CopyRegion(int destination, int x, int y, int source, int sx, int sy, int w, int h)
{
    Surface_PushTarget(0, destination);
    g_GpuState.PushStates();
    g_GpuState.SetState(RenderState_BlendEnable, 0);
    g_GpuState.SetState(RenderState_ZTestEnable, 0);
    Gfx_CopyTextureRegion(SurfaceTexture(destination), x, y, SurfaceTexture(source), sx, sy, w, h);
    g_GpuState.PopStates();
    Surface_PopTarget();
}

// A copy's destination, place and source, read in that order; false when either surface is missing
// (the destination is reported first).
bool CopyArgs(const DynValue* args, int* destination, int* x, int* y, int* source)
{
    *destination = QVGI32(args, 0);
    *x = QVGI32(args, 1);
    *y = QVGI32(args, 2);
    if (!ExistsOrReport(*destination))
        return false;
    *source = QVGI32(args, 3);
    return ExistsOrReport(*source);
}

BUILTIN(F_SurfaceCopy)
{
    int destination, x, y, source;
    if (CopyArgs(args, &destination, &x, &y, &source))
        CopyRegion(destination, x, y, source, 0, 0, Surface_GetWidth(source), Surface_GetHeight(source));
}

BUILTIN(F_SurfaceCopyPart)
{
    int destination, x, y, source;
    if (!CopyArgs(args, &destination, &x, &y, &source))
        return;
    const int sx = QVGI32(args, 4), sy = QVGI32(args, 5), w = QVGI32(args, 6), h = QVGI32(args, 7);
    CopyRegion(destination, x, y, source, sx, sy, w, h);
}

} // namespace

int Surface_SetTarget(int32_t id)
{
    return Surface_PushTarget(0, id);
}

void Graphics_RegisterSurface()
{
    Code_Function_Add("surface_create", F_SurfaceCreate, 2);
    Code_Function_Add("surface_create_special", F_SurfaceCreateSpecial, 3);
    Code_Function_Add("surface_create_ext", F_SurfaceCreateExt, 3);
    Code_Function_Add("surface_resize", F_SurfaceResize, 3);
    Code_Function_Add("surface_free", F_SurfaceFree, 1);
    Code_Function_Add("surface_exists", F_SurfaceExists, 1);
    Code_Function_Add("surface_get_width", F_SurfaceGetWidth, 1);
    Code_Function_Add("surface_get_height", F_SurfaceGetHeight, 1);
    Code_Function_Add("surface_get_texture", F_SurfaceGetTexture, 1);
    Code_Function_Add("surface_set_target", F_SurfaceSetTarget, 1);
    Code_Function_Add("surface_set_target_ext", F_SurfaceSetTargetExt, 2);
    Code_Function_Add("surface_get_target", F_SurfaceGetTarget, 0);
    Code_Function_Add("surface_get_target_ext", F_SurfaceGetTargetExt, 1);
    Code_Function_Add("surface_reset_target", F_SurfaceResetTarget, 0);
    Code_Function_Add("surface_depth_disable", F_SurfaceDepthDisable, 1);
    Code_Function_Add("surface_get_depth_disable", F_SurfaceGetDepthDisable, 0);
    Code_Function_Add("draw_surface", F_DrawSurface, 3);
    Code_Function_Add("draw_surface_ext", F_DrawSurfaceExt, 8);
    Code_Function_Add("draw_surface_stretched", F_DrawSurfaceStretched, 5);
    Code_Function_Add("draw_surface_stretched_ext", F_DrawSurfaceStretchedExt, 7);
    Code_Function_Add("draw_surface_part", F_DrawSurfacePart, 7);
    Code_Function_Add("draw_surface_part_ext", F_DrawSurfacePartExt, 11);
    Code_Function_Add("draw_surface_general", F_DrawSurfaceGeneral, 15);
    Code_Function_Add("draw_surface_tiled", F_DrawSurfaceTiled, 3);
    Code_Function_Add("draw_surface_tiled_ext", F_DrawSurfaceTiledExt, 7);
    Code_Function_Add("surface_getpixel", F_SurfaceGetPixel, 3);
    Code_Function_Add("surface_getpixel_ext", F_SurfaceGetPixelExt, 3);
    Code_Function_Add("surface_save", F_SurfaceSave, 2);
    Code_Function_Add("surface_save_part", F_SurfaceSavePart, 6);
    Code_Function_Add("surface_copy", F_SurfaceCopy, 4);
    Code_Function_Add("surface_copy_part", F_SurfaceCopyPart, 8);
}
