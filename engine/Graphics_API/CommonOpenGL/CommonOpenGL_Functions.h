// Moving pixels between the GPU and memory: the viewport, back-buffer and texture reads, texture
// writes and copies, and PNG files. Pixel blocks are RGBA bytes, rows packed, top row first, owned
// by the caller (MEM_FREE).
#pragma once

#include <cstdint>

struct GLTexture;

// The rectangle last sent to GL as viewport and scissor.
extern int g_AppliedViewportX;
extern int g_AppliedViewportY;
extern int g_AppliedViewportWidth;
extern int g_AppliedViewportHeight;

// Sets GL viewport and scissor; on the screen the GL y counts from the bottom of the back buffer.
void Gfx_ApplyViewport(int x, int y, int width, int height);
// The back-buffer rectangle with top-left (x, y); the caller keeps it inside the back buffer.
uint8_t* Gfx_ReadScreenPixels(int x, int y, int width, int height);
// A rectangle of a render target, rows as the target holds them; null without a framebuffer.
uint8_t* Gfx_ReadTargetPixels(GLTexture* texture, int x, int y, int width, int height);
// A rectangle of any texture, from its CPU pixels where the GPU copy may be scaled, else through
// a temporary framebuffer; null when there is nothing to read.
uint8_t* Gfx_ReadTextureRegion(GLTexture* texture, int x, int y, int width, int height);
// Uploads a block into a texture rectangle clipped to the texture.
void Gfx_WriteTexturePixels(const uint8_t* block, GLTexture* texture, int x, int y, int width, int height);
// Copies a rectangle of one texture into another through the GPU.
void Gfx_CopyTextureRegion(GLTexture* destination, int x, int y, GLTexture* source, int sx, int sy, int width,
                           int height);
// Writes RGBA pixels as a PNG file in the save area (missing folders are made); false on failure.
bool write_png_file(const char* name, const uint8_t* pixels, int width, int height);
