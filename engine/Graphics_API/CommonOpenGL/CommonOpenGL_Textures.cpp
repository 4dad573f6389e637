// GL textures: lazy upload from encoded blobs or CPU pixels, mip levels, unit binding and sampling.
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Textures.h"

#include "engine/Graphics/Graphics_Batch.h"
#include "engine/Graphics/Graphics_GpuState.h"
#include "engine/Graphics/Graphics_TextureGroup.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Device.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Entry.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_RenderState.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_RenderTarget.h"
#include "engine/Graphics_API/Graphics_API_PNG.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Console.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

GLTexture* g_GLTextureList = nullptr;
int g_ActiveTextureUnit = 0;
GLTexture* g_UnitTexture[kTextureUnitCount] = {};
bool g_UnitRebind[kTextureUnitCount] = {true, true, true, true, true, true, true, true};
bool g_ForceTextureBind = false;
int g_TextureBindCount = 0;
GLTexture* g_BlankTexture = nullptr;

namespace {

enum class BlobKind { None, Png, Raw, Pvr, Unknown };

struct BlobHeader {
    BlobKind kind = BlobKind::None;
    int width = 0;
    int height = 0;
    bool raw16 = false;   // raw blob of 4-4-4-4 pixels
};

constexpr uint32_t kRawMagic = 0x20574152;   // "RAW "
constexpr uint32_t kPvrMagic = 0x21525650;   // "PVR!"
constexpr int kRawHeaderSize = 16;
constexpr int kPvrHeaderSize = 52;
constexpr uint32_t kMaxBlobSide = 1u << 16;

uint32_t ReadLE32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Recognises a blob by its first bytes. Raw and PVR headers come from the data file, so a header
// whose pixel data would run past the blob is treated as an unknown kind, never read.
BlobHeader ReadBlobHeader(const uint8_t* blob, int size)
{
    BlobHeader header;
    if (!blob)
        return header;
    header.kind = BlobKind::Unknown;
    if (size >= 4 && blob[0] == 0x89 && blob[1] == 'P' && blob[2] == 'N' && blob[3] == 'G') {
        header.kind = BlobKind::Png;
        return header;
    }
    if (size >= kRawHeaderSize && ReadLE32(blob) == kRawMagic) {
        uint32_t w = ReadLE32(blob + 4), h = ReadLE32(blob + 8);
        bool raw16 = ReadLE32(blob + 12) == 1;
        uint64_t bytes = uint64_t(w) * h * (raw16 ? 2 : 4);
        if (w > 0 && h > 0 && w <= kMaxBlobSide && h <= kMaxBlobSide && bytes <= uint64_t(size - kRawHeaderSize)) {
            header.kind = BlobKind::Raw;
            header.width = int(w);
            header.height = int(h);
            header.raw16 = raw16;
        }
        return header;
    }
    if (size >= kPvrHeaderSize && ReadLE32(blob + 44) == kPvrMagic) {
        uint32_t h = ReadLE32(blob + 4), w = ReadLE32(blob + 8);
        uint64_t bytes = uint64_t(w) * h / 2;
        if (w > 0 && h > 0 && w <= kMaxBlobSide && h <= kMaxBlobSide && bytes <= uint64_t(size - kPvrHeaderSize)) {
            header.kind = BlobKind::Pvr;
            header.width = int(w);
            header.height = int(h);
        }
        return header;
    }
    return header;
}

bool IsPowerOfTwo(int n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

GLTexture* NewRecord()
{
    GLTexture* t = static_cast<GLTexture*>(MEM_ALLOC(sizeof(GLTexture)));
    t->slot = -1;
    t->glTexture = -1;
    t->framebuffer = -1;
    t->depthBuffer = -1;
    t->stencilBuffer = -1;
    t->depthDetached = 0;
    t->depthPacked = 0;
    t->depthClearPending = 0;
    t->depthClearValue = 1.0f;
    t->stencilClearValue = 0;
    t->magFilter = t->minFilter = t->mipFilter = t->wrapS = t->wrapT = -1;
    t->minLod = t->maxLod = t->lodBias = -1.0f;
    t->anisotropy = -1;
    t->applyAll = 1;
    t->samplerStamp = -1;
    t->next = g_GLTextureList;
    g_GLTextureList = t;
    return t;
}

void AllocatePixels(GLTexture* t)
{
    size_t bytes = size_t(t->width) * size_t(t->height) * 4 + 16;
    t->pixelBuffer = static_cast<uint8_t*>(MEM_ALLOC(bytes));
    t->pixels = t->pixelBuffer;
}

// Copies source rows into the CPU block, clipped to it; the rest of the block reads as zero.
void CopyRowsIn(GLTexture* t, const uint8_t* source, int width, int height)
{
    if (!t->pixels || !source || width <= 0 || height <= 0)
        return;
    if (width < t->width || height < t->height)
        std::memset(t->pixels, 0, size_t(t->width) * size_t(t->height) * 4);
    const int w = std::min(width, t->width);
    const int h = std::min(height, t->height);
    for (int y = 0; y < h; ++y)
        std::memcpy(t->pixels + size_t(y) * t->width * 4, source + size_t(y) * width * 4, size_t(w) * 4);
}

void SetActiveUnit(int unit)
{
    if (g_ActiveTextureUnit != unit) {
        g_GL.ActiveTexture(GLenum(GL_TEXTURE0 + unit));
        g_ActiveTextureUnit = unit;
    }
}

void BindName(int name)
{
    g_GL.BindTexture(GL_TEXTURE_2D, name >= 0 ? GLuint(name) : 0);
}

int GenTexture()
{
    GLuint name = 0;
    g_GL.GenTextures(1, &name);
    return int(name);
}

// Uploading a texture binds it on the active unit. Tracking the blank texture there first keeps
// the engine's idea of the unit honest; the re-bind flag tells the batch to restore its own.
void SwitchActiveUnitToBlank()
{
    GLTexture* blank = g_BlankTexture;
    if (!blank)
        return;
    const int unit = g_ActiveTextureUnit;
    if (g_UnitTexture[unit] != blank) {
        g_UnitTexture[unit] = blank;
        ++g_TextureBindCount;
    }
    if (blank->glTexture == -1)
        GLTexture_Upload(blank, false, 0);
    BindName(blank->glTexture);
    GLTexture_ApplySampler();
}

// Level 0 of an 8-bit texture is stored blue first where GL allows: the software rasteriser samples
// and draws that layout (the one of its window) markedly faster than RGBA.
GLenum PickStorage(GLTexture* t)
{
    if (g_GLCaps.bgra8888) {
        t->flags |= GLTexFlag_Bgra;
        return GL_BGRA_EXT;
    }
    t->flags &= ~GLTexFlag_Bgra;
    return GL_RGBA;
}

void SwapRedBlue(uint8_t* pixels, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        std::swap(pixels[i * 4], pixels[i * 4 + 2]);
}

bool WantsMips(const GLTexture* t, int mipMode)
{
    return mipMode == 1 || (mipMode == 2 && (t->flags & GLTexFlag_MarkedForMips));
}

bool AllOpaque(const uint8_t* rgba, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (rgba[i * 4 + 3] != 0xFF)
            return false;
    return true;
}

void UploadRGBA8(GLTexture* t, const uint8_t* pixels, int mipMode)
{
    const int name = GenTexture();
    BindName(name);
    g_UnitRebind[g_ActiveTextureUnit] = true;
    const GLenum format = PickStorage(t);
    std::vector<uint8_t> copy;
    g_GL.TexImage2D(GL_TEXTURE_2D, 0, format, t->width, t->height, 0, format, GL_UNSIGNED_BYTE,
                    GLTexture_InStorageOrder(t, pixels, size_t(t->width) * size_t(t->height), copy));
    t->glTexture = name;
    t->flags |= GLTexFlag_FromPixels;
    if (pixels && AllOpaque(pixels, size_t(t->width) * size_t(t->height)))
        t->flags |= GLTexFlag_Opaque;
    if (WantsMips(t, mipMode))
        GLTexture_BuildMipmaps(t, pixels, t->width, t->height);
}

// The re-upload test of a bind, from the stage's applied "mipenable".
bool NeedsUpload(const GLTexture* t, uint32_t mipEnable)
{
    if (t->glTexture == -1)
        return true;
    const bool hasMips = (t->flags & GLTexFlag_HasMips) != 0;
    switch (mipEnable) {
    case 0: return hasMips;
    case 1: return (t->flags & GLTexFlag_FromPixels) && !hasMips;
    case 2: return ((t->flags & GLTexFlag_MarkedForMips) != 0) != hasMips;
    default: return false;
    }
}

void Untrack(GLTexture* t)
{
    for (int unit = 0; unit < kTextureUnitCount; ++unit) {
        if (g_UnitTexture[unit] == t) {
            g_UnitTexture[unit] = nullptr;
            g_UnitRebind[unit] = true;
        }
    }
}

void DeleteRenderbuffer(int& name)
{
    if (name != -1) {
        GLuint n = GLuint(name);
        g_GL.DeleteRenderbuffers(1, &n);
        name = -1;
    }
}

} // namespace

void GLTexture_Init()
{
    g_GLTextureList = nullptr;
    g_ActiveTextureUnit = 0;
    for (int unit = 0; unit < kTextureUnitCount; ++unit) {
        g_UnitTexture[unit] = nullptr;
        g_UnitRebind[unit] = true;
    }
    g_ForceTextureBind = false;
    g_TextureBindCount = 0;
    g_BlankTexture = nullptr;
}

void GLTexture_Free()
{
    while (g_GLTextureList)
        GLTexture_Destroy(g_GLTextureList);
    GLTexture_Init();
}

GLTexture* GLTexture_CreateFromBlob(const uint8_t* blob, int size, GLTextureInfo* info, int format, uint32_t flags)
{
    GLTexture* t = NewRecord();
    t->format = format;
    t->blob = blob;
    t->blobSize = blob ? std::max(size, 0) : 0;
    if (!(flags & 1))
        t->flags |= GLTexFlag_NoScale;

    const BlobHeader header = ReadBlobHeader(t->blob, t->blobSize);
    switch (header.kind) {
    case BlobKind::Png: {
        int w = 0, h = 0;
        if (PNG_GetInfo(t->blob, size_t(t->blobSize), &w, &h)) {
            t->width = w;
            t->height = h;
            t->format = GLTexFormat_RGBA8;
        }
        break;
    }
    case BlobKind::Raw:
        t->width = header.width;
        t->height = header.height;
        t->format = header.raw16 ? GLTexFormat_RGBA4 : GLTexFormat_RGBA8;
        break;
    case BlobKind::Pvr:
        t->width = header.width;
        t->height = header.height;
        t->format = GLTexFormat_RGBA8;
        break;
    default:
        break;
    }
    if (info) {
        info->width = t->width;
        info->height = t->height;
        info->bitsPerPixel = t->format == GLTexFormat_RGBA8 ? 32 : 16;
        info->format = t->format;
    }
    return t;
}

GLTexture* GLTexture_Create(int width, int height, int mipCount, uint32_t createFlags, int format)
{
    GLTexture* t = NewRecord();
    t->format = format;
    t->mipLevels = mipCount;
    if (width <= 0 || height <= 0)
        return t;   // an empty record: never gets GL objects or pixels
    if (!g_GLCaps.nonPowerOfTwo) {
        width = Texture_NextPowerOfTwoClamped(width);
        height = Texture_NextPowerOfTwoClamped(height);
        if (width > 2048)
            width /= 2;
        if (height > 2048)
            height /= 2;
    }
    t->width = width;
    t->height = height;
    SwitchActiveUnitToBlank();

    if (!(createFlags & GLTexCreate_RenderTarget)) {
        AllocatePixels(t);
        return t;
    }
    if (createFlags & GLTexCreate_Depth)
        t->flags |= GLTexFlag_Depth | GLTexFlag_Depth2;
    const int name = GenTexture();
    BindName(name);
    g_UnitRebind[g_ActiveTextureUnit] = true;
    const GLenum storage = PickStorage(t);
    g_GL.TexImage2D(GL_TEXTURE_2D, 0, storage, width, height, 0, storage, GL_UNSIGNED_BYTE, nullptr);
    t->glTexture = name;
    if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height))
        t->flags |= GLTexFlag_NonPowerOfTwo;
    CreateTexture(t, width, height);
    return t;
}

GLTexture* GLTexture_CreateFromPixels(const uint8_t* pixels, int width, int height, GLTextureInfo* info)
{
    GLTexture* t = GLTexture_Create(width, height, 0, 0, GLTexFormat_RGBA8);
    CopyRowsIn(t, pixels, width, height);
    if (t->pixels)
        GLTexture_Upload(t, false, 0);
    DebugOutput("finished(2)!!\n");
    if (info) {
        info->width = t->width;
        info->height = t->height;
        info->bitsPerPixel = 32;
        info->format = GLTexFormat_RGBA8;
    }
    return t;
}

int GLTexture_SetPixels(GLTexture* texture, int width, int height, const uint8_t* pixels)
{
    if (!texture)
        return 0;
    CopyRowsIn(texture, pixels, width, height);
    if (texture->glTexture == -1 && texture->pixels)
        GLTexture_Upload(texture, false, 0);
    DebugOutput("finished(2)!!\n");
    return 1;
}

void GLTexture_Release(GLTexture* texture)
{
    if (!texture)
        return;
    if (Texture_DebugLevel != 0)
        Texture_LogFlushed(texture->slot);
    texture->flags &= ~(GLTexFlag_Logged | GLTexFlag_HasMips | GLTexFlag_Bgra);
    if (texture->glTexture != -1) {
        GLuint name = GLuint(texture->glTexture);
        g_GL.DeleteTextures(1, &name);
        texture->glTexture = -1;
        Untrack(texture);
    }
    if (texture->framebuffer != -1) {
        GLuint name = GLuint(texture->framebuffer);
        g_GL.DeleteFramebuffers(1, &name);
        texture->framebuffer = -1;
    }
    DeleteRenderbuffer(texture->depthBuffer);
    DeleteRenderbuffer(texture->stencilBuffer);
    texture->depthDetached = 0;
    texture->depthClearPending = 0;
    RenderTarget_Forget(texture);
    texture->applyAll = 1;
    texture->samplerStamp = -1;
}

void GLTexture_Destroy(GLTexture* texture)
{
    if (!texture)
        return;
    if (g_DrawBatch.texture == texture)
        g_DrawBatch.texture = nullptr;
    Untrack(texture);
    GLTexture_Release(texture);
    MEM_FREE(texture->pixelBuffer);
    texture->pixelBuffer = nullptr;
    texture->pixels = nullptr;
    texture->blob = nullptr;
    for (GLTexture** link = &g_GLTextureList; *link; link = &(*link)->next) {
        if (*link == texture) {
            *link = texture->next;
            break;
        }
    }
    if (g_BlankTexture == texture)
        g_BlankTexture = nullptr;
    MEM_FREE(texture);
}

void GLTexture_Upload(GLTexture* texture, bool rebind, int mipMode)
{
    GLTexture* t = texture;
    if (!t)
        return;
    if (rebind)
        SwitchActiveUnitToBlank();
    t->flags &= ~GLTexFlag_Opaque;

    const BlobHeader header = ReadBlobHeader(t->blob, t->blobSize);
    switch (header.kind) {
    case BlobKind::None:
        DebugOutput("Texture #1 %d,%d\n", t->width, t->height);
        if (t->width <= 0 || t->height <= 0)
            break;
        if (t->pixels) {
            DebugOutput("Texture #2 %d,%d\n", t->width, t->height);
            UploadRGBA8(t, t->pixels, mipMode);
        } else {
            // A render target rebuilt after a release: storage only, then its framebuffer.
            const int name = GenTexture();
            BindName(name);
            g_UnitRebind[g_ActiveTextureUnit] = true;
            const GLenum format = PickStorage(t);
            g_GL.TexImage2D(GL_TEXTURE_2D, 0, format, t->width, t->height, 0, format, GL_UNSIGNED_BYTE, nullptr);
            t->glTexture = name;
            CreateTexture(t, t->width, t->height);
        }
        break;
    case BlobKind::Png: {
        DebugOutput("Texture #3 %d,%d\n", t->width, t->height);
        int w = -1, h = -1;
        uint8_t* pixels = PNG_Decode(t->blob, size_t(t->blobSize), &w, &h, !(t->flags & GLTexFlag_NoScale));
        if (!pixels || w <= 0 || h <= 0) {
            PNG_FreeDecoded(pixels);
            DebugOutput("LoadTextureFromPNG :: a PNG error occured");
            break;
        }
        SwitchActiveUnitToBlank();
        t->width = w;
        t->height = h;
        UploadRGBA8(t, pixels, mipMode);
        PNG_FreeDecoded(pixels);
        t->format = GLTexFormat_RGBA8;
        break;
    }
    case BlobKind::Raw: {
        t->width = header.width;
        t->height = header.height;
        const uint8_t* pixels = t->blob + kRawHeaderSize;
        if (header.raw16) {
            t->format = GLTexFormat_RGBA4;
            t->flags &= ~GLTexFlag_Bgra;
            const int name = GenTexture();
            BindName(name);
            g_UnitRebind[g_ActiveTextureUnit] = true;
            // Rows of an odd width are not 4-byte aligned; GL would read past the blob's end.
            g_GL.PixelStorei(GL_UNPACK_ALIGNMENT, 2);
            g_GL.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t->width, t->height, 0, GL_RGBA,
                            GL_UNSIGNED_SHORT_4_4_4_4, pixels);
            g_GL.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
            t->glTexture = name;
        } else {
            t->format = GLTexFormat_RGBA8;
            UploadRGBA8(t, pixels, mipMode);
        }
        break;
    }
    case BlobKind::Pvr: {
        t->format = GLTexFormat_RGBA8;
        t->width = header.width;
        t->height = header.height;
        const int name = GenTexture();
        BindName(name);
        g_UnitRebind[g_ActiveTextureUnit] = true;
        g_GL.CompressedTexImage2D(GL_TEXTURE_2D, 0, GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, t->width, t->height, 0,
                                  t->width * t->height / 2, t->blob + kPvrHeaderSize);
        t->glTexture = name;
        break;
    }
    case BlobKind::Unknown: {
        uint8_t first[4] = {};
        std::memcpy(first, t->blob, size_t(std::min(t->blobSize, 4)));
        DebugOutput("FAILED: Unknown texture format. %08x\n", ReadLE32(first));
        break;
    }
    }

    // Reported once per upload.
    if (Texture_DebugLevel != 0 && !(t->flags & GLTexFlag_Logged))
        Texture_LogUnpacked(t->slot);
    t->flags |= GLTexFlag_Logged;
    if (!IsPowerOfTwo(t->width) || !IsPowerOfTwo(t->height))
        t->flags |= GLTexFlag_NonPowerOfTwo;
    t->applyAll = 1;
    t->samplerStamp = -1;
}

void GLTexture_Prefetch(GLTexture* texture)
{
    if (!texture)
        return;
    const uint32_t mipEnable = g_GpuState.GetStageState(0, SamplerState_MipEnable);
    if (NeedsUpload(texture, mipEnable)) {
        GLTexture_Release(texture);
        GLTexture_Upload(texture, true, int(mipEnable));
    }
}

uint8_t* GLTexture_GetPixels(GLTexture* texture, bool* owned)
{
    *owned = false;
    if (!texture)
        return nullptr;
    if (!texture->blob)
        return texture->pixels;
    const BlobHeader header = ReadBlobHeader(texture->blob, texture->blobSize);
    switch (header.kind) {
    case BlobKind::Png: {
        int w = -1, h = -1;
        uint8_t* pixels = PNG_Decode(texture->blob, size_t(texture->blobSize), &w, &h, false);
        *owned = pixels != nullptr;
        return pixels;
    }
    case BlobKind::Raw:
        // The blob is read-only data; callers only read these pixels.
        return header.raw16 ? nullptr : const_cast<uint8_t*>(texture->blob + kRawHeaderSize);
    case BlobKind::Pvr:
        return nullptr;
    default:
        DebugOutput("FAILED\n");
        return nullptr;
    }
}

int GLTexture_WritePixels(GLTexture* texture, int x, int y, int width, int height)
{
    if (!texture || !texture->pixels)
        return 0;
    if (texture->glTexture == -1)
        return 1;
    const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    const int64_t x1 = std::min<int64_t>(int64_t(x) + width, texture->width);
    const int64_t y1 = std::min<int64_t>(int64_t(y) + height, texture->height);
    if (x1 <= x0 || y1 <= y0)
        return 1;
    const int w = int(x1 - x0), h = int(y1 - y0);
    uint8_t* block = static_cast<uint8_t*>(MEM_ALLOC_UNCLEARED(size_t(w) * h * 4));
    for (int row = 0; row < h; ++row)
        std::memcpy(block + size_t(row) * w * 4, texture->pixels + ((y0 + row) * texture->width + x0) * 4,
                    size_t(w) * 4);
    SwitchActiveUnitToBlank();
    BindName(texture->glTexture);
    g_UnitRebind[g_ActiveTextureUnit] = true;
    if (texture->flags & GLTexFlag_Bgra)
        SwapRedBlue(block, size_t(w) * size_t(h));
    texture->flags &= ~GLTexFlag_Opaque;
    g_GL.TexSubImage2D(GL_TEXTURE_2D, 0, GLint(x0), GLint(y0), w, h, GLTexture_StorageFormat(texture),
                       GL_UNSIGNED_BYTE, block);
    MEM_FREE(block);
    return 1;
}

unsigned GLTexture_StorageFormat(const GLTexture* texture)
{
    return (texture->flags & GLTexFlag_Bgra) ? GL_BGRA_EXT : GL_RGBA;
}

const uint8_t* GLTexture_InStorageOrder(const GLTexture* texture, const uint8_t* rgba, size_t count,
                                        std::vector<uint8_t>& copy)
{
    if (!rgba || !(texture->flags & GLTexFlag_Bgra))
        return rgba;
    copy.assign(rgba, rgba + count * 4);
    SwapRedBlue(copy.data(), count);
    return copy.data();
}

void GLTexture_BuildMipmaps(GLTexture* texture, const uint8_t* pixels, int width, int height)
{
    auto half = [](int n) { return n <= 1 ? 1 : n / 2; };
    if (!texture || !pixels || width <= 0 || height <= 0)
        return;
    const size_t blockBytes = size_t(half(width)) * half(height) * 4;
    uint8_t* blocks[2] = {static_cast<uint8_t*>(MEM_ALLOC_UNCLEARED(blockBytes)),
                          static_cast<uint8_t*>(MEM_ALLOC_UNCLEARED(blockBytes))};
    // Averages are per channel: the levels come out in the order of the pixels they are made from.
    std::vector<uint8_t> copy;
    const uint8_t* src = GLTexture_InStorageOrder(texture, pixels, size_t(width) * size_t(height), copy);
    const GLenum format = GLTexture_StorageFormat(texture);
    int sw = width, sh = height;
    int level = 1;
    while (sw > 1 || sh > 1) {
        const int dw = half(sw), dh = half(sh);
        uint8_t* dst = blocks[(level - 1) & 1];
        for (int y = 0; y < dh; ++y) {
            for (int x = 0; x < dw; ++x) {
                uint8_t* out = dst + (size_t(y) * dw + x) * 4;
                if (sw > 1 && sh > 1) {
                    const uint8_t* a = src + (size_t(2 * y) * sw + 2 * x) * 4;
                    const uint8_t* b = a + size_t(sw) * 4;
                    for (int c = 0; c < 4; ++c)
                        out[c] = uint8_t((a[c] + a[4 + c] + b[c] + b[4 + c]) >> 2);
                } else {
                    // One side is a single texel: average neighbours along the other.
                    const uint8_t* a = sh == 1 ? src + size_t(2 * x) * 4 : src + size_t(2 * y) * sw * 4;
                    const uint8_t* b = sh == 1 ? a + 4 : a + size_t(sw) * 4;
                    for (int c = 0; c < 4; ++c)
                        out[c] = uint8_t((a[c] + b[c]) >> 1);
                }
            }
        }
        g_GL.TexImage2D(GL_TEXTURE_2D, level, format, dw, dh, 0, format, GL_UNSIGNED_BYTE, dst);
        src = dst;
        sw = dw;
        sh = dh;
        ++level;
    }
    texture->flags |= GLTexFlag_HasMips;
    MEM_FREE(blocks[0]);
    MEM_FREE(blocks[1]);
}

void GLTexture_SetOnStage(int stage, GLTexture* texture)
{
    if (stage < 0 || stage >= kTextureUnitCount)
        return;
    if (!g_ForceTextureBind) {
        GLTexture* wanted = texture ? texture : g_BlankTexture;
        if (wanted && g_UnitTexture[stage] == wanted && wanted->glTexture != -1)
            return;
    }
    if (!g_DeviceInitialised)
        return;
    SetActiveUnit(stage);

    if (!texture) {
        GLTexture* blank = g_BlankTexture;
        if (!blank)
            return;
        if (blank->glTexture == -1)
            GLTexture_Upload(blank, false, 0);
        ++g_TextureBindCount;
        BindName(blank->glTexture);
        g_UnitTexture[stage] = blank;
        GLTexture_ApplySampler();
        return;
    }
    if (texture->framebuffer != -1 && texture->framebuffer == g_CurrentFramebuffer) {
        DebugOutput("Trying to set texture that is also bound as surface - bailing...\n");
        return;
    }
    const uint32_t mipEnable = g_GpuState.GetAppliedStageState(stage, SamplerState_MipEnable);
    if (NeedsUpload(texture, mipEnable)) {
        GLTexture_Release(texture);
        GLTexture_Upload(texture, true, int(mipEnable));
    }
    ++g_TextureBindCount;
    // A texture that failed to upload binds GL's default object and is tried again next time.
    BindName(texture->glTexture);
    g_UnitTexture[stage] = texture;
    GLTexture_ApplySampler();
}

void GLTexture_ApplySamplerToUnit(int stage)
{
    if (stage < 0 || stage >= kTextureUnitCount)
        return;
    SetActiveUnit(stage);
    if (g_UnitTexture[stage])
        GLTexture_ApplySampler();
}

void GLTexture_ApplySampler()
{
    const int u = g_ActiveTextureUnit;
    GLTexture* tracked = g_UnitTexture[u];
    GLTexture* t = tracked ? tracked : g_BlankTexture;
    if (!t || t->samplerStamp == g_GLSamplerVersion)
        return;

    int addressU = int(g_GLSampler[SamplerState_AddressU][u]);
    int addressV = int(g_GLSampler[SamplerState_AddressV][u]);
    // GL ES 2 cannot repeat a non-power-of-two texture.
    if (tracked && (tracked->flags & GLTexFlag_NonPowerOfTwo))
        addressU = addressV = 1;
    const bool hasMips = tracked && (tracked->flags & GLTexFlag_HasMips);
    const bool all = t->applyAll != 0;

    const int mag = int(g_GLSampler[SamplerState_MagFilter][u]);
    if (all || t->magFilter != mag) {
        t->magFilter = mag;
        g_GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag == 1 ? GL_LINEAR : GL_NEAREST);
    }
    const int minFilter = int(g_GLSampler[SamplerState_MinFilter][u]);
    const int mipFilter = int(g_GLSampler[SamplerState_MipFilter][u]);
    if (hasMips) {
        if (all || t->minFilter != minFilter || t->mipFilter != mipFilter) {
            t->minFilter = minFilter;
            t->mipFilter = mipFilter;
            GLenum filter;
            if (mipFilter == 0)
                filter = minFilter == 0 ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_NEAREST;
            else
                filter = minFilter == 0 ? GL_NEAREST_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_LINEAR;
            g_GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(filter));
        }
        if (g_GLCaps.anisotropic) {
            int aniso = 1;
            if (mipFilter == 2)
                aniso = std::min(int(g_GLSampler[SamplerState_MaxAniso][u]), g_GLCaps.maxAnisotropy);
            if (all || t->anisotropy != aniso) {
                t->anisotropy = aniso;
                g_GL.TexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, float(aniso));
            }
        }
    } else if (all || t->minFilter != minFilter) {
        t->minFilter = minFilter;
        g_GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter == 1 ? GL_LINEAR : GL_NEAREST);
    }
    if (all || t->wrapS != addressU) {
        t->wrapS = addressU;
        g_GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, addressU == 1 ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    }
    if (all || t->wrapT != addressV) {
        t->wrapT = addressV;
        g_GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, addressV == 1 ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    }
    t->applyAll = 0;
    t->samplerStamp = g_GLSamplerVersion;
}

void GLTexture_BindBlank()
{
    GLTexture* blank = g_BlankTexture;
    if (!blank)
        return;
    if (blank->glTexture == -1)
        GLTexture_Upload(blank, false, 0);
    BindName(blank->glTexture);
    g_UnitTexture[g_ActiveTextureUnit] = blank;
}

void GLTexture_CreateBlank()
{
    GLTexture* t = GLTexture_Create(16, 16, 1, 0, GLTexFormat_RGBA8);
    if (t->pixels)
        std::memset(t->pixels, 0xFF, size_t(t->width) * t->height * 4);
    g_BlankTexture = t;
    GLTexture_Upload(t, false, 0);
    DebugOutput("finished(2)!!\n");
}

void GLTexture_RecreateBlank()
{
    GLTexture_FreeBlank();
    GLTexture_CreateBlank();
}

void GLTexture_FreeBlank()
{
    if (g_BlankTexture)
        GLTexture_Destroy(g_BlankTexture);
    g_BlankTexture = nullptr;
}

void GLTexture_MarkUnitRebind()
{
    g_UnitRebind[g_ActiveTextureUnit] = true;
}

int Texture_NextPowerOfTwoClamped(int n)
{
    const int maxSize = Texture_GetMaxSize();
    int64_t p = 1;
    while (p < n)
        p <<= 1;
    if (p > maxSize)
        return maxSize;
    return int(p);
}

int Texture_GetMaxSize()
{
    return g_GLCaps.maxTextureSize;
}
