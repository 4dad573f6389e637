// Surfaces, their map and the surface target stack.
#include "engine/Graphics/Graphics_Surface.h"

#include "engine/Code/Code_Error.h"
#include "engine/Graphics/Graphics_Batch.h"
#include "engine/Graphics/Graphics_Camera.h"
#include "engine/Graphics/Graphics_Draw.h"
#include "engine/Graphics/Graphics_FrameState.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/Graphics_TextureDraw.h"
#include "engine/Graphics/Graphics_Transform.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Device.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Functions.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_RenderTarget.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Textures.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Platform/Platform_TBitmap.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Helpers.h"

#include <algorithm>
#include <cstring>

int32_t g_AppSurfaceWidth = 640;
int32_t g_AppSurfaceHeight = 480;
bool g_SurfaceGuiPass;
void (*g_SurfaceSetGuiView)();
void (*g_SurfaceSetDefaultView)(float width, float height);

namespace {

constexpr int kBuckets = 128;
constexpr int32_t kNoAppSurface = int32_t(0xFEEEDEADu);

struct SurfaceNode {
    RenderSurface surface;
    SurfaceNode* next;
};

SurfaceNode* g_Buckets[kBuckets];
int32_t g_NextId;
int32_t g_Targets[kSurfaceTargetSlots] = {-1, -1, -1, -1};
SurfaceStackEntry g_Stack[kSurfaceStackSize];
int g_Depth;

SurfaceNode*& BucketOf(int32_t id)
{
    return g_Buckets[uint32_t(id) & (kBuckets - 1)];
}

void Remove(int32_t id)
{
    for (SurfaceNode** link = &BucketOf(id); *link; link = &(*link)->next) {
        if ((*link)->surface.id == id) {
            SurfaceNode* node = *link;
            *link = node->next;
            MEM_FREE(node);
            return;
        }
    }
}

RenderSurface* Insert(int32_t id)
{
    auto* node = static_cast<SurfaceNode*>(MEM_ALLOC(sizeof(SurfaceNode)));
    node->surface = RenderSurface{id, -1, 0, 0};
    SurfaceNode** link = &BucketOf(id);
    while (*link)
        link = &(*link)->next;
    *link = node;
    return &node->surface;
}

bool IsCurrentTarget(int32_t id)
{
    for (int32_t target : g_Targets)
        if (target == id)
            return true;
    return false;
}

int Create(int width, int height, int id, bool depth, int format)
{
    RenderSurface* surface = nullptr;
    if (id < 0) {
        id = g_NextId;
        while (Surface_Exists(id))
            ++id;
        surface = Insert(id);
        g_NextId = id + 1;
    } else {
        surface = Surface_Find(id);
        if (!surface)
            return -1;
    }
    const int texture = Texture_CreateRenderTarget(width, height, true, depth, format);
    const bool app = id == Gfx_ApplicationSurfaceId;
    if (texture < 0 || !Texture_GetGL(texture)) {
        if (app)
            g_AppSurfaceWidth = g_AppSurfaceHeight = 1;
        Remove(id);
        return -1;
    }
    surface->texture = texture;
    surface->width = width;
    surface->height = height;
    if (app) {
        g_AppSurfaceWidth = width;
        g_AppSurfaceHeight = height;
    }
    return id;
}

GLTexture* TextureOf(int id)
{
    const RenderSurface* surface = Surface_Find(id);
    return surface ? Texture_GetGL(surface->texture) : nullptr;
}

} // namespace

void Surface_InitMap()
{
    Surface_DestroyMap();
    g_NextId = 0;
    g_Depth = 0;
    for (int32_t& target : g_Targets)
        target = -1;
}

void Surface_DestroyMap()
{
    for (SurfaceNode*& head : g_Buckets) {
        while (head) {
            SurfaceNode* next = head->next;
            MEM_FREE(head);
            head = next;
        }
    }
}

int Surface_Create(int width, int height, int id)
{
    return Create(width, height, id, false, 4);
}

int Surface_CreateSpecial(int width, int height, int id, int format)
{
    return Create(width, height, id, true, format);
}

RenderSurface* Surface_Find(int id)
{
    for (SurfaceNode* node = BucketOf(id); node; node = node->next)
        if (node->surface.id == id)
            return &node->surface;
    return nullptr;
}

bool Surface_Exists(int id)
{
    return Surface_Find(id) != nullptr;
}

int Surface_GetWidth(int id)
{
    if (id == Gfx_ApplicationSurfaceId)
        return g_AppSurfaceWidth;
    const RenderSurface* s = Surface_Find(id);
    return s ? s->width : -1;
}

int Surface_GetHeight(int id)
{
    if (id == Gfx_ApplicationSurfaceId)
        return g_AppSurfaceHeight;
    const RenderSurface* s = Surface_Find(id);
    return s ? s->height : -1;
}

int Surface_GetTexture(int id)
{
    const RenderSurface* s = Surface_Find(id);
    return s ? s->texture : -1;
}

void Surface_Free(int id, bool force)
{
    if (id == Gfx_ApplicationSurfaceId && !force)
        return;
    Batch_Flush();
    RenderSurface* surface = Surface_Find(id);
    if (!surface)
        return;
    if (IsCurrentTarget(id))
        Surface_PopTarget();
    Texture_Free(surface->texture);
    Remove(id);
}

bool Surface_IsTarget(int id)
{
    for (int d = 0; d < g_Depth; ++d)
        for (int32_t target : g_Stack[d].savedTargets)
            if (target == id)
                return true;
    return IsCurrentTarget(id);
}

int Surface_Resize(int id, int width, int height)
{
    if (Surface_IsTarget(id)) {
        Error_Fatal("Surface in use via surface_set_target(). It can not be resized until it has been removed from "
                    "the surface stack.");
        return 0;
    }
    Batch_Flush();
    RenderSurface* surface = Surface_Find(id);
    if (!surface)
        return 0;
    Texture_Free(surface->texture);
    surface->texture = -1;
    surface->width = surface->height = 0;
    if (id == Gfx_ApplicationSurfaceId)
        g_AppSurfaceWidth = g_AppSurfaceHeight = 1;
    return Surface_Create(width, height, id) >= 0 ? 1 : 0;
}

void Surface_FreeAll()
{
    for (SurfaceNode* head : g_Buckets) {
        for (SurfaceNode* node = head; node; node = node->next) {
            if (IsCurrentTarget(node->surface.id))
                Surface_PopTarget();
            Texture_Free(node->surface.texture);
        }
    }
    Surface_DestroyMap();
    Gfx_ApplicationSurfaceId = kNoAppSurface;
}

int Surface_PushTarget(int slot, int id)
{
    if (slot < 0 || slot >= kSurfaceTargetSlots)
        return 0;
    const bool same = g_Targets[slot] == id;
    if (!same) {
        if (!g_DeviceInitialised)
            return 0;
        Batch_Flush();
    }
    RenderSurface* surface = Surface_Find(id);
    if (!surface) {
        Error_Fatal("Trying to set a surface target that does not exist.");
        return 0;
    }
    GLTexture* texture = Texture_GetGL(surface->texture);
    if (!texture)
        return 0;
    if (g_Depth >= kSurfaceStackSize) {
        Error_Fatal("Surface stack is full - ensure surface_reset_target() is called for each surface_set_target().");
        return 0;
    }
    if (slot != 0) {
        if (same)
            return 1;
        g_Targets[slot] = id;
        return RenderTarget_Set(slot, texture);
    }
    SurfaceStackEntry entry;
    entry.viewportX = g_ViewportX;
    entry.viewportY = g_ViewportY;
    entry.viewportWidth = g_ViewportWidth;
    entry.viewportHeight = g_ViewportHeight;
    entry.viewX = g_LegacyView.x;
    entry.viewY = g_LegacyView.y;
    entry.viewWidth = g_LegacyView.width;
    entry.viewHeight = g_LegacyView.height;
    entry.viewAngle = g_LegacyView.angle;
    // A layer game's view comes from its active camera: its rectangle and its own matrices.
    const CViewCamera* camera = LayerGameFlag ? g_CameraTable.GetActive() : nullptr;
    if (camera) {
        entry.viewX = camera->viewX;
        entry.viewY = camera->viewY;
        entry.viewWidth = camera->viewWidth;
        entry.viewHeight = camera->viewHeight;
        entry.viewAngle = camera->angle;
        std::memcpy(entry.viewMatrix, camera->view, sizeof entry.viewMatrix);
        std::memcpy(entry.projectionMatrix, camera->projection, sizeof entry.projectionMatrix);
    } else {
        std::memcpy(entry.viewMatrix, g_Matrices[MatrixSlot_View], sizeof entry.viewMatrix);
        std::memcpy(entry.projectionMatrix, g_Matrices[MatrixSlot_Projection], sizeof entry.projectionMatrix);
    }
    entry.orthographic = g_OrthoProjection;
    std::memcpy(entry.savedTargets, g_Targets, sizeof g_Targets);
    // The same surface again: an entry for the matching pop to balance, nothing rebound.
    if (same) {
        g_Stack[g_Depth++] = entry;
        return 1;
    }
    // The entry goes on only once GL has the new target, so the two stacks never disagree.
    if (!RenderTarget_Push()) {
        Error_Fatal("surface stack is full - ensure surface_reset_target() is called for each surface_set_target().");
        return 0;
    }
    if (!RenderTarget_Set(0, texture)) {
        RenderTarget_Pop();
        return 0;
    }
    g_Stack[g_Depth++] = entry;
    Gfx_SetViewport(0, 0, surface->width, surface->height);
    if (LayerGameFlag && g_SurfaceSetDefaultView)
        g_SurfaceSetDefaultView(float(surface->width), float(surface->height));
    else
        Gfx_SetupLegacyView(0.0f, 0.0f, float(surface->width), float(surface->height), 0.0f);
    g_Targets[0] = id;
    Gfx_MarkCullRectDirty();
    return 1;
}

int Surface_PopTarget()
{
    if (g_Depth == 0) {
        Error_Fatal("Unbalanced surface stack. you are trying to pop a surface that has not been set.");
        return 0;
    }
    const SurfaceStackEntry& entry = g_Stack[g_Depth - 1];
    const bool changed = std::memcmp(entry.savedTargets, g_Targets, sizeof g_Targets) != 0;
    if (changed) {
        if (!g_DeviceInitialised)
            return 0;
        Batch_Flush();
        const int popped = RenderTarget_Pop();
        if (!popped)
            return popped;
    }
    --g_Depth;
    std::memcpy(g_Targets, entry.savedTargets, sizeof g_Targets);
    g_OrthoProjection = entry.orthographic;
    if (g_Depth == 0 && g_SurfaceGuiPass && g_SurfaceSetGuiView) {
        g_SurfaceSetGuiView();
    } else {
        if (!changed)
            return 1;
        Gfx_SetViewport(entry.viewportX, entry.viewportY, entry.viewportWidth, entry.viewportHeight);
        CViewCamera* camera = LayerGameFlag ? g_CameraTable.GetActive() : nullptr;
        if (camera) {
            camera->SetViewMatrix(entry.viewMatrix);
            camera->SetProjMatrix(entry.projectionMatrix);
            camera->Apply();
        } else {
            Gfx_SetupLegacyView(entry.viewX, entry.viewY, entry.viewWidth, entry.viewHeight, entry.viewAngle);
            // Without layers the exact matrices in force come back too (a layer game's entry holds a
            // camera's own matrices, which only a camera applies).
            if (!LayerGameFlag)
                Gfx_SetMatrices(nullptr, entry.viewMatrix, entry.projectionMatrix);
        }
    }
    Gfx_MarkCullRectDirty();
    return 1;
}

int Surface_GetTarget()
{
    return g_Targets[0];
}

int Surface_GetTargetExt(int slot)
{
    return slot >= 0 && slot < kSurfaceTargetSlots ? g_Targets[slot] : -1;
}

int Surface_StackDepth()
{
    return g_Depth;
}

TBitmap* Surface_GrabToBitmap(int id, int x, int y, int w, int h)
{
    if (!g_DeviceInitialised || w <= 0 || h <= 0)
        return nullptr;
    Batch_Flush();
    GLTexture* texture = TextureOf(id);
    if (!texture)
        return nullptr;
    uint8_t* block = nullptr;
    if (x < 0 || y < 0 || x + w > texture->width || y + h > texture->height) {
        DebugOutput("Trying to grab data from outside surface bounds: x = %d, y = %d, w = %d, h = %d\n", x, y, w, h);
        block = static_cast<uint8_t*>(MEM_ALLOC(size_t(w) * size_t(h) * 4));
        const int left = std::max(x, 0), top = std::max(y, 0);
        const int right = std::min(x + w, texture->width), bottom = std::min(y + h, texture->height);
        if (right > left && bottom > top) {
            uint8_t* part = Gfx_ReadTargetPixels(texture, left, top, right - left, bottom - top);
            if (part) {
                for (int row = 0; row < bottom - top; ++row)
                    std::memcpy(block + ((size_t(top - y + row) * w) + size_t(left - x)) * 4,
                                part + size_t(row) * (right - left) * 4, size_t(right - left) * 4);
                MEM_FREE(part);
            }
        }
    } else {
        block = Gfx_ReadTargetPixels(texture, x, y, w, h);
        if (!block)
            return nullptr;
    }
    TBitmap* bitmap = TBitmap::Create();
    bitmap->SetFormat(7);
    bitmap->SetWidth(w);
    bitmap->SetHeight(h);
    for (int row = 0; row < h; ++row) {
        int pitch = 0;
        if (uint8_t* line = bitmap->Lock(row, &pitch))
            std::memcpy(line, block + size_t(row) * w * 4, size_t(w) * 4);
        bitmap->Unlock();
    }
    MEM_FREE(block);
    return bitmap;
}

void Surface_Draw(int id, float x, float y)
{
    if (const RenderSurface* s = Surface_Find(id))
        Texture_Draw(s->texture, x, y);
}

void Surface_DrawExt(int id, uint32_t colour, float x, float y, float xscale, float yscale, float angle, float alpha)
{
    if (const RenderSurface* s = Surface_Find(id))
        Texture_DrawExt(s->texture, colour, 0, 0, x, y, xscale, yscale, angle * 0.017453292f, alpha);
}

void Surface_DrawStretchedExt(int id, uint32_t colour, float x, float y, float w, float h, float alpha)
{
    const RenderSurface* s = Surface_Find(id);
    if (!s || w <= 0 || h <= 0 || s->width <= 0 || s->height <= 0)
        return;
    Texture_DrawExt(s->texture, colour, 0, 0, x, y, w / float(s->width), h / float(s->height), 0, alpha);
}

int Surface_DrawPart(int id, uint32_t colour, float left, float top, float width, float height, float x, float y,
                     float xscale, float yscale, float alpha)
{
    const RenderSurface* s = Surface_Find(id);
    if (!s) {
        Error_ShowRuntime("Trying to use non-existing surface.", false);
        return 0;
    }
    Texture_DrawPart(s->texture, colour, left, top, width, height, x, y, xscale, yscale, alpha);
    return 1;
}

void Surface_DrawGeneral(int id, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float left, float top,
                         float width, float height, float x, float y, float xscale, float yscale, float angle,
                         float alpha)
{
    if (const RenderSurface* s = Surface_Find(id))
        Texture_DrawGeneral(s->texture, c1, c2, c3, c4, left, top, width, height, x, y, xscale, yscale,
                            angle * 0.017453292f, alpha);
}

void Surface_DrawTiled(int id, bool htile, bool vtile, uint32_t colour, float x, float y, float xscale, float yscale,
                       float areaWidth, float areaHeight, float alpha)
{
    if (const RenderSurface* s = Surface_Find(id))
        Texture_DrawTiled(s->texture, htile, vtile, colour, 0, 0, x, y, xscale, yscale, 0, 0, areaWidth, areaHeight,
                          alpha);
}
