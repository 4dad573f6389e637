// The texture table and the ways textures enter it.
#include "engine/Graphics/Graphics_Texture.h"

#include "engine/Graphics/Graphics_Bitmap32.h"
#include "engine/Graphics/Graphics_Surface.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Textures.h"
#include "engine/Platform/Platform_MemoryManager.h"

#include <cstring>

TextureSlot** g_TextureSlots = nullptr;
int g_TextureSlotCount = 0;
bool g_SurfaceDepthEnabled = true;

namespace {

float Reciprocal(int size)
{
    return size > 0 ? 1.0f / float(size) : 1.0f;
}

// The lowest free id; the table grows by one entry when every id is in use.
int AllocateSlot()
{
    for (int id = 0; id < g_TextureSlotCount; ++id)
        if (!g_TextureSlots[id]->inUse)
            return id;
    g_TextureSlots = static_cast<TextureSlot**>(
        MEM_REALLOC(g_TextureSlots, size_t(g_TextureSlotCount + 1) * sizeof(TextureSlot*)));
    g_TextureSlots[g_TextureSlotCount] = static_cast<TextureSlot*>(MEM_ALLOC(sizeof(TextureSlot)));
    return g_TextureSlotCount++;
}

// Sizes the slot from the caller's width and height and the GL record's real size.
int AddSlot(GLTexture* texture, int width, int height, int realWidth, int realHeight)
{
    const int id = AllocateSlot();
    TextureSlot* slot = g_TextureSlots[id];
    slot->texture = texture;
    slot->width = uint16_t(width);
    slot->height = uint16_t(height);
    slot->invWidth = texture ? Reciprocal(realWidth) : 1.0f;
    slot->invHeight = texture ? Reciprocal(realHeight) : 1.0f;
    slot->inUse = 1;
    if (texture)
        texture->slot = id;
    return id;
}

int AddTexture(GLTexture* texture, int width, int height)
{
    return AddSlot(texture, width, height, texture->width, texture->height);
}

} // namespace

int Texture_CreateRenderTarget(int width, int height, bool renderTarget, bool depth, int surfaceFormat)
{
    uint32_t createFlags = 0;
    if (renderTarget) {
        createFlags = GLTexCreate_RenderTarget;
        if (g_SurfaceDepthEnabled)
            createFlags |= GLTexCreate_Depth;
    }
    const int format = surfaceFormat == 1   ? GLTexFormat_Surface1
                       : surfaceFormat == 2 ? GLTexFormat_Surface2
                                            : GLTexFormat_RGBA8;
    GLTexture* texture = GLTexture_Create(width, height, 1, createFlags, format);
    return AddTexture(texture, width, height);
}

int Texture_CreateFromBlob(const uint8_t* blob, int length)
{
    GLTextureInfo info{};
    GLTexture* texture = GLTexture_CreateFromBlob(blob, length, &info, GLTexFormat_RGBA8, 0);
    return AddTexture(texture, info.width, info.height);
}

int Texture_AddGLTexture(GLTexture* texture, int width, int height)
{
    return AddSlot(texture, width, height, width, height);
}

int Texture_CreateFromPixels(int width, int height, const uint8_t* data, int length)
{
    GLTextureInfo info{};
    GLTexture* texture;
    if (int64_t(length) == int64_t(width) * height * 4)
        texture = GLTexture_CreateFromPixels(data, width, height, &info);
    else
        texture = GLTexture_CreateFromBlob(data, length, &info, GLTexFormat_RGBA8, 0);
    return AddTexture(texture, width, height);
}

int Texture_CreateFromChunk(const uint8_t* blob, int lengthBound, int, uint32_t pageFlags)
{
    GLTextureInfo info{};
    GLTexture* texture = GLTexture_CreateFromBlob(blob, lengthBound, &info, GLTexFormat_RGBA8, pageFlags & 1);
    return AddTexture(texture, info.width, info.height);
}

int Texture_CreateFromAlpha(int width, int height, const uint8_t* alpha)
{
    const size_t count = (width > 0 && height > 0) ? size_t(width) * size_t(height) : 0;
    uint8_t* pixels = static_cast<uint8_t*>(MEM_ALLOC_UNCLEARED(count * 4 + 4));
    for (size_t i = 0; i < count; ++i) {
        pixels[i * 4 + 0] = 0xFF;
        pixels[i * 4 + 1] = 0xFF;
        pixels[i * 4 + 2] = 0xFF;
        pixels[i * 4 + 3] = alpha[i];
    }
    GLTextureInfo info{};
    GLTexture* texture = GLTexture_CreateFromPixels(pixels, width, height, &info);
    MEM_FREE(pixels);
    return AddTexture(texture, width, height);
}

int Texture_CreateFromBitmap32(const CBitmap32* bitmap)
{
    if (!bitmap)
        return -1;
    const int width = bitmap->GetWidth(), height = bitmap->GetHeight();
    const uint32_t* pixels = bitmap->IsValid() ? bitmap->GetPixelBlock().second : nullptr;
    GLTextureInfo info{};
    GLTexture* texture = GLTexture_CreateFromPixels(reinterpret_cast<const uint8_t*>(pixels), width, height, &info);
    return AddTexture(texture, width, height);
}

bool Texture_Exists(int id)
{
    return id >= 0 && id < g_TextureSlotCount && g_TextureSlots[id]->inUse;
}

TextureSlot* Texture_GetSlot(int id)
{
    return Texture_Exists(id) ? g_TextureSlots[id] : nullptr;
}

GLTexture* Texture_GetGL(int id)
{
    return Texture_Exists(id) ? g_TextureSlots[id]->texture : nullptr;
}

float Texture_GetUVWidth(int id)
{
    const TextureSlot* slot = Texture_GetSlot(id);
    return slot ? slot->invWidth * float(slot->width) : 1.0f;
}

float Texture_GetUVHeight(int id)
{
    const TextureSlot* slot = Texture_GetSlot(id);
    return slot ? slot->invHeight * float(slot->height) : 1.0f;
}

void Texture_Free(int id)
{
    TextureSlot* slot = Texture_GetSlot(id);
    if (!slot)
        return;
    GLTexture_Destroy(slot->texture);
    slot->texture = nullptr;
    slot->inUse = 0;
}

// This platform has no texture preloading or priorities.
void Texture_Preload(int)
{
}

void Texture_SetPriority(int, int)
{
}

void Texture_FlushAll(int)
{
    for (GLTexture* texture = g_GLTextureList; texture; texture = texture->next)
        GLTexture_Release(texture);
}

void Texture_ResetTable()
{
    for (int id = 0; id < g_TextureSlotCount; ++id)
        MEM_FREE(g_TextureSlots[id]);
    MEM_FREE(g_TextureSlots);
    g_TextureSlots = nullptr;
    g_TextureSlotCount = 0;
}

void Texture_FreeAll()
{
    for (int id = 0; id < g_TextureSlotCount; ++id) {
        TextureSlot* slot = g_TextureSlots[id];
        if (slot->inUse) {
            GLTexture_Destroy(slot->texture);
            slot->texture = nullptr;
            slot->inUse = 0;
        }
    }
    Texture_ResetTable();
    // Surfaces name slots that are gone now.
    Surface_DestroyMap();
}
