// The texture table: the ids scripts and resources hold, each naming a GL texture record.
#pragma once

#include <cstdint>

class CBitmap32;
struct GLTexture;

struct TextureSlot {
    GLTexture* texture;   // null after a free
    uint16_t width;       // size as the creator gave it
    uint16_t height;
    float invWidth;       // 1 / the GL texture's real size (it may be larger than asked)
    float invHeight;
    uint8_t inUse;
};

// A texture page region (TPAG entry), read in place from the data file. After the pages are made,
// `page` holds the page's texture id instead of its page index.
struct TexturePageRegion {
    int16_t x;             // rectangle on the page
    int16_t y;
    int16_t width;
    int16_t height;
    int16_t cropX;         // where the rectangle lies inside the untrimmed image
    int16_t cropY;
    int16_t targetWidth;   // drawn size
    int16_t targetHeight;
    int16_t boundWidth;    // untrimmed image size
    int16_t boundHeight;
    int16_t page;
};
static_assert(sizeof(TexturePageRegion) == 22, "TPAG entries are 22 bytes in the data file");

extern TextureSlot** g_TextureSlots;
extern int g_TextureSlotCount;

// Whether surfaces made from now on get a depth buffer (surface_depth_disable clears it).
extern bool g_SurfaceDepthEnabled;

int Texture_CreateRenderTarget(int width, int height, bool renderTarget, bool depth, int surfaceFormat);
int Texture_CreateFromBlob(const uint8_t* blob, int length);
int Texture_AddGLTexture(GLTexture* texture, int width, int height);
int Texture_CreateFromPixels(int width, int height, const uint8_t* data, int length);
// A data-file texture page: only the image header is read now; it is decoded at its first bind.
int Texture_CreateFromChunk(const uint8_t* blob, int lengthBound, int unused, uint32_t pageFlags);
int Texture_CreateFromAlpha(int width, int height, const uint8_t* alpha);
// A pixel texture from a bitmap's pixels; -1 for a null bitmap.
int Texture_CreateFromBitmap32(const CBitmap32* bitmap);

bool Texture_Exists(int id);
TextureSlot* Texture_GetSlot(int id);
GLTexture* Texture_GetGL(int id);
float Texture_GetUVWidth(int id);
float Texture_GetUVHeight(int id);

void Texture_Free(int id);
void Texture_Preload(int id);
void Texture_SetPriority(int id, int priority);
void Texture_FlushAll(int flags);
void Texture_ResetTable();
void Texture_FreeAll();
