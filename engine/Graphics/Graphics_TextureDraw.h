// Textured quad drawing: whole textures (by texture id) and texture page regions turned into quads
// of the 24-byte layout in the draw batch, with crop offset, origin, scale, rotation, part
// rectangles and tiling. Each returns 1 when the quad was queued or nothing needed drawing, 0 for
// an invalid texture id or region.
#pragma once

#include <cstdint>

struct DynValue;
struct GLTexture;
struct TexturePageRegion;

// Whole textures.
int Texture_Draw(int id, float x, float y);
int Texture_DrawExt(int id, uint32_t colour, float ox, float oy, float x, float y, float xscale, float yscale,
                    float angle, float alpha);
int Texture_DrawPart(int id, uint32_t colour, float left, float top, float width, float height, float x, float y,
                     float xscale, float yscale, float alpha);
int Texture_DrawGeneral(int id, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float left, float top,
                        float width, float height, float x, float y, float xscale, float yscale, float angle,
                        float alpha);
int Texture_DrawTiled(int id, bool htile, bool vtile, uint32_t colour, float ox, float oy, float x, float y,
                      float xscale, float yscale, float areaLeft, float areaTop, float areaWidth, float areaHeight,
                      float alpha);

// Texture page regions (sprite frames, backgrounds, glyphs). Angles are in radians.
int TexturePageRegion_Draw(TexturePageRegion* region, float x, float y);
int TexturePageRegion_DrawExt(TexturePageRegion* region, uint32_t colour, float ox, float oy, float x, float y,
                              float xscale, float yscale, float angle, float alpha);
int TexturePageRegion_DrawPart(TexturePageRegion* region, uint32_t colour, float left, float top, float width,
                               float height, float x, float y, float xscale, float yscale, float alpha);
int TexturePageRegion_DrawGeneral(TexturePageRegion* region, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                                  float left, float top, float width, float height, float x, float y, float xscale,
                                  float yscale, float angle, float alpha);
int TexturePageRegion_DrawTiled(TexturePageRegion* region, bool htile, bool vtile, uint32_t colour, float ox,
                                float oy, float x, float y, float xscale, float yscale, float alpha);
// Corners TL, TR, BR, BL as (x, y) pairs.
int TexturePageRegion_DrawPos(TexturePageRegion* region, uint32_t colour, const float* corners, float alpha);

// One quad of a GL texture with four colours, four corner positions (TL, TR, BR, BL as (x, y)
// pairs) and a texture rectangle (texture-to-texture copies).
void GLTexture_QueueQuad(GLTexture* texture, const uint32_t* colours, const float* corners, float u0, float v0,
                         float u1, float v1);

// The texture a script value names: a texture page region (a pointer value, checked against the
// loaded regions) or a texture id. Numbers are never taken for region addresses. Null when the
// value names neither.
const TexturePageRegion* TexturePageRegion_FromValue(const DynValue& value);
GLTexture* Texture_FromValue(const DynValue& value);
