// Viewport, pixel reads and writes, texture copies and PNG saving.
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Functions.h"

#include "engine/Graphics/Graphics_Batch.h"
#include "engine/Graphics/Graphics_TextureDraw.h"
#include "engine/Graphics/Graphics_Transform.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Device.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Entry.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_RenderTarget.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Textures.h"
#include "engine/Graphics_API/Graphics_API_Image.h"
#include "engine/Graphics_API/Graphics_API_PNG.h"
#include "engine/Platform/Platform_LoadSave.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Console.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

int g_AppliedViewportX;
int g_AppliedViewportY;
int g_AppliedViewportWidth;
int g_AppliedViewportHeight;

namespace {

uint8_t* NewBlock(int width, int height)
{
    return static_cast<uint8_t*>(MEM_ALLOC(size_t(width) * size_t(height) * 4));
}

uint8_t* ReadBound(int x, int y, int width, int height)
{
    uint8_t* block = NewBlock(width, height);
    g_GL.ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, block);
    return block;
}

void FlipRows(uint8_t* block, int width, int height)
{
    const size_t pitch = size_t(width) * 4;
    uint8_t* row = static_cast<uint8_t*>(MEM_ALLOC(pitch));
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::memcpy(row, block + top * pitch, pitch);
        std::memcpy(block + top * pitch, block + bottom * pitch, pitch);
        std::memcpy(block + bottom * pitch, row, pitch);
    }
    MEM_FREE(row);
}

struct PngOutput {
    uint8_t* bytes = nullptr;
    size_t size = 0;
    size_t capacity = 0;
};

void PngWrite(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<PngOutput*>(png_get_io_ptr(png));
    if (out->size + length > out->capacity) {
        out->capacity = std::max(out->capacity * 2, out->size + length + 4096);
        MEM_GROW(out->bytes, out->capacity);
    }
    std::memcpy(out->bytes + out->size, data, length);
    out->size += length;
}

void PngFlush(png_structp)
{
}

// libpng reports errors by longjmp; each stage has its own landing so it can name itself.
// Returns false after printing the stage's message.
bool EncodePng(PngOutput& out, const uint8_t* pixels, int width, int height)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) {
        DebugOutput("[write_png_file] png_create_write_struct failed\n");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        DebugOutput("[write_png_file] png_create_info_struct failed\n");
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    png_bytep* rows = static_cast<png_bytep*>(MEM_ALLOC(sizeof(png_bytep) * size_t(height)));
    for (int r = 0; r < height; ++r)
        rows[r] = const_cast<png_bytep>(pixels + size_t(r) * width * 4);
    const char* volatile stage = "[write_png_file] Error during init_io\n";
    volatile bool ok = false;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, &out, PngWrite, PngFlush);
        stage = "[write_png_file] Error during writing header\n";
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        stage = "[write_png_file] Error during writing bytes";
        png_write_image(png, rows);
        stage = "[write_png_file] Error during end of write";
        png_write_end(png, nullptr);
        ok = true;
    } else {
        DebugOutput("%s", stage);
    }
    MEM_FREE(rows);
    png_destroy_write_struct(&png, &info);
    return ok;
}

} // namespace

void Gfx_ApplyViewport(int x, int y, int width, int height)
{
    g_AppliedViewportX = x;
    g_AppliedViewportY = y;
    g_AppliedViewportWidth = width;
    g_AppliedViewportHeight = height;
    const int glY = g_RenderTargetOrientation == 1 ? g_DisplayHeight - y - height : y;
    g_GL.Enable(GL_SCISSOR_TEST);
    g_GL.Viewport(x, glY, width, height);
    g_GL.Scissor(x, glY, width, height);
}

uint8_t* Gfx_ReadScreenPixels(int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    Batch_Flush();
    uint8_t* block = ReadBound(x, g_DisplayHeight - y - height, width, height);
    FlipRows(block, width, height);
    return block;
}

uint8_t* Gfx_ReadTargetPixels(GLTexture* texture, int x, int y, int width, int height)
{
    if (!texture || texture->framebuffer <= 0 || width <= 0 || height <= 0)
        return nullptr;
    Batch_Flush();
    g_GL.PixelStorei(GL_PACK_ALIGNMENT, 4);
    g_GL.Flush();
    GL_BindFramebufferChecked(texture->framebuffer);
    uint8_t* block = ReadBound(x, y, width, height);
    GL_BindFramebufferChecked(g_CurrentFramebuffer);
    return block;
}

uint8_t* Gfx_ReadTextureRegion(GLTexture* texture, int x, int y, int width, int height)
{
    if (!texture || width <= 0 || height <= 0)
        return nullptr;
    if (texture->framebuffer == -1 && (g_TextureGlobalScale != 1 || texture->glTexture == -1)) {
        bool owned = false;
        uint8_t* pixels = GLTexture_GetPixels(texture, &owned);
        if (pixels) {
            uint8_t* block = NewBlock(width, height);
            for (int row = 0; row < height; ++row) {
                const int sy = y + row;
                if (sy < 0 || sy >= texture->height)
                    continue;
                for (int col = 0; col < width; ++col) {
                    const int sx = x + col;
                    if (sx >= 0 && sx < texture->width)
                        std::memcpy(block + (size_t(row) * width + col) * 4,
                                    pixels + (size_t(sy) * texture->width + sx) * 4, 4);
                }
            }
            if (owned)
                PNG_FreeDecoded(pixels);
            return block;
        }
    }
    if (texture->glTexture == -1)
        return nullptr;
    Batch_Flush();
    g_GL.PixelStorei(GL_PACK_ALIGNMENT, 4);
    g_GL.Flush();
    GLuint framebuffer = 0;
    g_GL.GenFramebuffers(1, &framebuffer);
    g_GL.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    g_GL.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, GLuint(texture->glTexture), 0);
    uint8_t* block = ReadBound(x, y, width, height);
    g_GL.DeleteFramebuffers(1, &framebuffer);
    GL_BindFramebufferChecked(g_CurrentFramebuffer);
    return block;
}

void Gfx_WriteTexturePixels(const uint8_t* block, GLTexture* texture, int x, int y, int width, int height)
{
    if (!block || !texture)
        return;
    Batch_Flush();
    texture->flags &= ~GLTexFlag_Opaque;
    const int visibleW = x + width > texture->width ? texture->width - std::max(x, 0) : width + std::min(x, 0);
    const int visibleH = y + height > texture->height ? texture->height - std::max(y, 0) : height + std::min(y, 0);
    if (visibleW <= 0 || visibleH <= 0)
        return;
    GLTexture_SetOnStage(g_ActiveTextureUnit, texture);
    GLTexture_MarkUnitRebind();
    const GLenum format = GLTexture_StorageFormat(texture);
    std::vector<uint8_t> copy;
    if (visibleW == width && visibleH == height) {
        g_GL.TexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, format, GL_UNSIGNED_BYTE,
                           GLTexture_InStorageOrder(texture, block, size_t(width) * size_t(height), copy));
        return;
    }
    const int firstCol = std::max(x, 0) - x;
    const int firstRow = std::max(y, 0) - y;
    for (int row = 0; row < visibleH; ++row) {
        const uint8_t* source = block + (size_t(firstRow + row) * width + firstCol) * 4;
        g_GL.TexSubImage2D(GL_TEXTURE_2D, 0, std::max(x, 0), std::max(y, 0) + row, visibleW, 1, format,
                           GL_UNSIGNED_BYTE, GLTexture_InStorageOrder(texture, source, size_t(visibleW), copy));
    }
}

void Gfx_CopyTextureRegion(GLTexture* destination, int x, int y, GLTexture* source, int sx, int sy, int width,
                           int height)
{
    if (!destination || !source || destination->framebuffer <= 0 || source->width <= 0 || source->height <= 0)
        return;
    Batch_Flush();
    float saved[3][16];
    std::memcpy(saved, g_Matrices, sizeof saved);
    GL_BindFramebufferChecked(destination->framebuffer);
    const int orientation = g_RenderTargetOrientation;
    g_RenderTargetOrientation = -1;
    D3D_SetProjectionOrtho(0.0f, 0.0f, float(destination->width), float(destination->height), 0.0f);
    g_GL.Viewport(0, 0, destination->width, destination->height);
    g_GL.Scissor(0, 0, destination->width, destination->height);
    const uint32_t white[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    const float corners[8] = {float(x),         float(y),          float(x + width), float(y),
                              float(x + width), float(y + height), float(x),         float(y + height)};
    const float sw = float(source->width), sh = float(source->height);
    GLTexture_QueueQuad(source, white, corners, float(sx) / sw, float(sy) / sh, float(sx + width) / sw,
                        float(sy + height) / sh);
    Batch_Flush();
    g_RenderTargetOrientation = orientation;
    Gfx_SetMatrices(saved[MatrixSlot_World], saved[MatrixSlot_View], saved[MatrixSlot_Projection]);
    Gfx_ApplyViewport(g_AppliedViewportX, g_AppliedViewportY, g_AppliedViewportWidth, g_AppliedViewportHeight);
    GL_BindFramebufferChecked(g_CurrentFramebuffer);
}

bool write_png_file(const char* name, const uint8_t* pixels, int width, int height)
{
    if (!name || !pixels || width <= 0 || height <= 0)
        return false;
    char path[LOADSAVE_PATH_SIZE];
    if (LoadSave_SavePath(path, sizeof path, name) != 0)
        return false;
    PngOutput out;
    const bool encoded = EncodePng(out, pixels, width, height);
    // Written whole through a temporary file, so a failed write leaves no half file.
    const bool written = encoded && LoadSave_WriteSaveFile(name, out.bytes, int32_t(out.size)) == 1;
    MEM_FREE(out.bytes);
    return written;
}
