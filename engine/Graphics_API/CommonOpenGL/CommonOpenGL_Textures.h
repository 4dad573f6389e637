// GL textures: records that exist before GL sees them, their upload, binding to units and sampling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Bits of GLTexture::flags.
enum : uint32_t {
    GLTexFlag_Depth = 1u << 0,          // render target with depth buffer (set with GLTexFlag_Depth2)
    GLTexFlag_NoScale = 1u << 1,        // never scale this page down when decoding
    GLTexFlag_NonPowerOfTwo = 1u << 2,  // a side is 0 or not a power of two: always clamps
    GLTexFlag_Depth2 = 1u << 3,
    GLTexFlag_MarkedForMips = 1u << 4,
    GLTexFlag_HasMips = 1u << 5,
    GLTexFlag_FromPixels = 1u << 6,     // uploaded from 32-bit pixels, so mip levels can be built
    GLTexFlag_Logged = 1u << 7,         // upload reported to the texture debug log
    GLTexFlag_Bgra = 1u << 8,           // stored blue first; RGBA pixels are swizzled on the way in
    GLTexFlag_Opaque = 1u << 9,         // uploaded from pixels whose alpha is all 255, unchanged since
};

// Pixel format codes.
enum {
    GLTexFormat_RGBA8 = 6,
    GLTexFormat_RGBA4 = 11,
    GLTexFormat_Surface1 = 12,
    GLTexFormat_Surface2 = 13,
};

// Bits of the creation flags of GLTexture_Create.
enum : uint32_t {
    GLTexCreate_RenderTarget = 1u << 1,
    GLTexCreate_Depth = 1u << 2,
};

struct GLTexture {
    int format;
    int width;
    int height;
    int mipLevels;
    int slot;                 // texture-table id, -1 when not in the table
    uint32_t flags;
    int glTexture;            // GL names: -1 = none
    int framebuffer;
    int depthBuffer;
    int stencilBuffer;
    // The depth and stencil buffers stay off the framebuffer until a draw tests depth or stencil:
    // attached, they take the software rasteriser off its fast path for every draw. Whole clears
    // made meanwhile are kept and applied at attachment.
    uint8_t depthDetached;
    uint8_t depthPacked;                  // one buffer holds depth and stencil
    uint8_t depthClearPending;
    float depthClearValue;
    int stencilClearValue;
    // Sampler values last given to GL for this object (-1 = not yet sent).
    int magFilter;
    int minFilter;
    int mipFilter;
    int wrapS;
    int wrapT;
    float minLod;
    float maxLod;
    float lodBias;
    int anisotropy;
    uint8_t applyAll;         // send every sampler parameter at the next apply
    int samplerStamp;         // sampler version at the last apply, -1 = never
    uint8_t* pixelBuffer;     // owned CPU copy (width * height * 4 + 16 bytes), or null
    uint8_t* pixels;
    const uint8_t* blob;      // encoded source, not owned
    int blobSize;
    GLTexture* next;          // global list, newest first
};

// What a texture made from a blob or pixels reports to the texture table.
struct GLTextureInfo {
    int width;
    int height;
    int bitsPerPixel;
    int format;
};

constexpr int kTextureUnitCount = 8;

// Every record, newest first.
extern GLTexture* g_GLTextureList;
// Unit tracking: the active unit, what the engine believes is bound on each unit, and per-unit
// flags set whenever GL's binding moved behind the engine's back (the batch re-binds those).
extern int g_ActiveTextureUnit;
extern GLTexture* g_UnitTexture[kTextureUnitCount];
extern bool g_UnitRebind[kTextureUnitCount];
extern bool g_ForceTextureBind;
extern int g_TextureBindCount;
// The 16 x 16 white texture bound wherever a stage is given none.
extern GLTexture* g_BlankTexture;

// Module start and end: Free destroys every record and forgets every binding.
void GLTexture_Init();
void GLTexture_Free();

GLTexture* GLTexture_CreateFromBlob(const uint8_t* blob, int size, GLTextureInfo* info, int format, uint32_t flags);
GLTexture* GLTexture_Create(int width, int height, int mipCount, uint32_t createFlags, int format);
GLTexture* GLTexture_CreateFromPixels(const uint8_t* pixels, int width, int height, GLTextureInfo* info);
int GLTexture_SetPixels(GLTexture* texture, int width, int height, const uint8_t* pixels);
void GLTexture_Release(GLTexture* texture);
void GLTexture_Destroy(GLTexture* texture);

void GLTexture_Upload(GLTexture* texture, bool rebind, int mipMode);
void GLTexture_Prefetch(GLTexture* texture);
// The texture's RGBA8 pixels. With *owned set the block was decoded for the call and the caller
// releases it with PNG_FreeDecoded. Null for 16-bit, compressed and unknown sources.
uint8_t* GLTexture_GetPixels(GLTexture* texture, bool* owned);
int GLTexture_WritePixels(GLTexture* texture, int x, int y, int width, int height);
// The GL format of the texture's 8-bit pixels, and `count` RGBA pixels in that order: the pixels
// themselves, or a copy kept in `copy` when the texture stores blue first.
unsigned GLTexture_StorageFormat(const GLTexture* texture);
const uint8_t* GLTexture_InStorageOrder(const GLTexture* texture, const uint8_t* rgba, size_t count,
                                        std::vector<uint8_t>& copy);
void GLTexture_BuildMipmaps(GLTexture* texture, const uint8_t* pixels, int width, int height);

void GLTexture_SetOnStage(int stage, GLTexture* texture);
void GLTexture_ApplySamplerToUnit(int stage);
void GLTexture_ApplySampler();
void GLTexture_BindBlank();
void GLTexture_CreateBlank();
void GLTexture_RecreateBlank();
void GLTexture_FreeBlank();
void GLTexture_MarkUnitRebind();

int Texture_NextPowerOfTwoClamped(int n);
int Texture_GetMaxSize();
