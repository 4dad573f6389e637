// Untextured drawing: the draw colour and alpha, corner colours of quads, points, lines,
// rectangles, triangles, circles and ellipses, rounded rectangles, arrows, buttons, health bars and
// script-built primitive lists. Shapes are drawn with the white texture so they share batches with
// textured quads.
#pragma once

#include <cstdint>

struct TexturePageRegion;

extern uint32_t g_DrawColour;     // alpha byte always equals the draw alpha
extern uint8_t g_DrawAlpha;
extern float g_PixelOffsetX;
extern float g_PixelOffsetY;
// shader_enable_corner_id: the low bits of red and blue tell a quad's corners apart.
extern bool g_DrawCornerIds;

// Colour black, alpha 1, circle precision 24, empty primitive list.
void Draw_ResetState();

uint32_t Colour_Pack(uint8_t r, uint8_t g, uint8_t b);
// The four bytes of a colour as floats 0..1 (red first).
void Colour_ToFloats(uint32_t colour, float* out);

void Draw_SetColour(uint32_t colour);
void Draw_SetAlpha(double alpha);
uint32_t Draw_GetColour();
float Draw_GetAlpha();
// Vertex colours TL, TR, BR, BL for a quad of that colour and alpha.
void Draw_GetCornerColours(uint32_t colour, float alpha, uint32_t* out);
// Sets the corner-id bits on four colours TL, TR, BR, BL.
void Draw_MarkCorners(uint32_t* colours);

void Draw_Clear(uint32_t colour);
void Draw_ClearAlpha(uint32_t colour, float alpha);

void Draw_Point(float x, float y);
void Draw_PointColour(uint32_t colour, float x, float y);
void Draw_Line(float x1, float y1, float x2, float y2);
void Draw_LineColour(uint32_t c1, uint32_t c2, float x1, float y1, float x2, float y2);
void Draw_LineWidth(float x1, float y1, float x2, float y2, float width);
void Draw_LineWidthColour(uint32_t c1, uint32_t c2, float x1, float y1, float x2, float y2, float width);
void Draw_Triangle(bool outline, float x1, float y1, float x2, float y2, float x3, float y3);
void Draw_TriangleColour(uint32_t c1, uint32_t c2, uint32_t c3, bool outline, float x1, float y1, float x2, float y2,
                         float x3, float y3);
void Draw_Rectangle(bool outline, float x1, float y1, float x2, float y2);
void Draw_RectangleColour(uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, bool outline, float x1, float y1,
                          float x2, float y2);
void Draw_SetCirclePrecision(int n);
int Draw_GetCirclePrecision();
void Draw_Circle(bool outline, float x, float y, float r);
void Draw_CircleColour(uint32_t c1, uint32_t c2, bool outline, float x, float y, float r);
void Draw_Ellipse(bool outline, float x1, float y1, float x2, float y2);
void Draw_EllipseColour(uint32_t c1, uint32_t c2, bool outline, float x1, float y1, float x2, float y2);
void Draw_RoundRect(bool outline, float x1, float y1, float x2, float y2, float rx, float ry);
void Draw_RoundRectColour(uint32_t c1, uint32_t c2, bool outline, float x1, float y1, float x2, float y2, float rx,
                          float ry);
void Draw_Arrow(float x1, float y1, float x2, float y2, float size);
void Draw_Button(bool up, float x1, float y1, float x2, float y2);
void Draw_Healthbar(uint32_t back, uint32_t minColour, uint32_t midColour, uint32_t maxColour, int direction,
                    bool showBack, bool showBorder, float x1, float y1, float x2, float y2, float amount);

// Script-built primitives. The texture is a texture id (-1 none) or a region.
void Draw_PrimitiveBegin(int kind, int textureId, const TexturePageRegion* region);
void Draw_Vertex(float x, float y);
void Draw_VertexColour(float x, float y, uint32_t colour, float alpha);
void Draw_VertexTexture(float x, float y, float u, float v);
void Draw_VertexTextureColour(float x, float y, float u, float v, uint32_t colour, float alpha);
void Draw_PrimitiveEnd();
