// Draw colour and alpha, corner colours, and the untextured shapes.
#include "engine/Graphics/Graphics_Draw.h"

#include "engine/Graphics/Graphics_Batch.h"
#include "engine/Graphics/Graphics_Surface.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/Graphics_Transform.h"
#include "engine/Graphics/Graphics_VertexFormat.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Device.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Textures.h"
#include "engine/Support/Support_Colour.h"

#include <algorithm>
#include <cmath>
#include <cstring>

uint32_t g_DrawColour = 0xFF000000u;
uint8_t g_DrawAlpha = 255;
float g_PixelOffsetX = 1.0f;
float g_PixelOffsetY = 1.0f;
bool g_DrawCornerIds;

namespace {

constexpr int kMaxPrecision = 64;
int g_CirclePrecision = 24;
float g_CircleCos[kMaxPrecision + 4];
float g_CircleSin[kMaxPrecision + 4];

// White quads are drawn constantly; their corner colours are kept for the last alpha.
uint32_t g_WhiteCorners[4];
float g_WhiteCornersAlpha = -1.0f;

constexpr int kPrimitiveMax = 1001;
Vertex24 g_Primitive[kPrimitiveMax];
int g_PrimitiveCount;
int g_PrimitiveKind;
int g_PrimitiveTexture = -1;
const TexturePageRegion* g_PrimitiveRegion;
float g_PrimitivePageWidth = 1.0f;
float g_PrimitivePageHeight = 1.0f;

GLTexture* White()
{
    return Texture_GetGL(g_WhiteTextureId);
}

float OffsetX()
{
    return 0.01f * g_PixelOffsetX;
}

float OffsetY()
{
    return 0.01f * g_PixelOffsetY;
}

uint32_t WithDrawAlpha(uint32_t colour)
{
    return (colour & 0xFFFFFFu) | uint32_t(g_DrawAlpha) << 24;
}

Vertex16* Alloc16(int type, int n)
{
    return static_cast<Vertex16*>(Batch_Alloc(type, White(), 16, n));
}

Vertex24* Alloc24(int type, int n)
{
    return static_cast<Vertex24*>(Batch_Alloc(type, White(), 24, n));
}

Vertex16 V16(float x, float y, uint32_t colour)
{
    return Vertex16{x, y, g_DrawDepth, colour};
}

Vertex24 V24(float x, float y, uint32_t colour)
{
    return Vertex24{x, y, g_DrawDepth, colour, 0.0f, 0.0f};
}

// The larger edge of a filled shape gets 0.01 more when it is whole, so it covers its last pixel.
float NudgeWhole(float v)
{
    return std::floor(v) == v ? v + 0.01f : v;
}

void BuildCircleTables(int n)
{
    for (int i = 0; i <= n; ++i) {
        const double a = 2.0 * M_PI * i / n;
        g_CircleCos[i] = float(std::cos(a));
        g_CircleSin[i] = float(std::sin(a));
    }
}

void FilledRectangle(uint32_t colour, float left, float top, float right, float bottom)
{
    Vertex24* v = Alloc24(PrimType_TriangleList, 6);
    if (!v)
        return;
    v[0] = V24(left, top, colour);
    v[1] = V24(right, top, colour);
    v[2] = V24(right, bottom, colour);
    v[3] = V24(right, bottom, colour);
    v[4] = V24(left, bottom, colour);
    v[5] = V24(left, top, colour);
}

void OutlineRectangle(uint32_t colour, float x1, float y1, float x2, float y2)
{
    const float ox = OffsetX(), oy = OffsetY();
    const float left = std::min(x1, x2) + ox, right = std::max(x1, x2) + ox;
    const float top = std::min(y1, y2) + oy, bottom = std::max(y1, y2) + oy;
    if (Vertex16* v = Alloc16(PrimType_LineStrip, 5)) {
        v[0] = V16(left, top, colour);
        v[1] = V16(right, top, colour);
        v[2] = V16(right, bottom, colour);
        v[3] = V16(left, bottom, colour);
        v[4] = V16(left, top, colour);
    }
    // Line strips leave the last pixel out: the corners are set as points.
    if (Vertex16* v = Alloc16(PrimType_PointList, 4)) {
        v[0] = V16(left, top, colour);
        v[1] = V16(right, top, colour);
        v[2] = V16(right, bottom, colour);
        v[3] = V16(left, bottom, colour);
    }
}

// A filled box from corners with the pixel offset added to the second corner, the larger edges
// nudged.
void FilledBox(uint32_t colour, float x1, float y1, float x2, float y2)
{
    const float left = std::min(x1, x2 + g_PixelOffsetX);
    const float right = NudgeWhole(std::max(x1, x2 + g_PixelOffsetX));
    const float top = std::min(y1, y2 + g_PixelOffsetY);
    const float bottom = NudgeWhole(std::max(y1, y2 + g_PixelOffsetY));
    FilledRectangle(colour, left, top, right, bottom);
}

void Ellipse(uint32_t centre, uint32_t edge, bool outline, float x1, float y1, float x2, float y2)
{
    const float cx = (x1 + x2) / 2.0f, cy = (y1 + y2) / 2.0f;
    const float rx = std::fabs(x2 - x1) / 2.0f, ry = std::fabs(y2 - y1) / 2.0f;
    const int n = g_CirclePrecision;
    if (outline) {
        Vertex16* v = Alloc16(PrimType_LineStrip, n + 1);
        if (!v)
            return;
        for (int i = 0; i <= n; ++i)
            v[i] = V16(cx + g_CircleCos[i] * rx, cy + g_CircleSin[i] * ry, edge);
        return;
    }
    Vertex16* v = Alloc16(PrimType_TriangleList, 3 * n);
    if (!v)
        return;
    for (int i = 0; i < n; ++i) {
        v[i * 3] = V16(cx, cy, centre);
        v[i * 3 + 1] = V16(cx + g_CircleCos[i] * rx, cy + g_CircleSin[i] * ry, edge);
        v[i * 3 + 2] = V16(cx + g_CircleCos[i + 1] * rx, cy + g_CircleSin[i + 1] * ry, edge);
    }
}

void RoundRect(uint32_t centre, uint32_t edge, bool outline, float x1, float y1, float x2, float y2, float rx, float ry)
{
    const float left = std::min(x1, x2), top = std::min(y1, y2);
    const float right = NudgeWhole(std::max(x1, x2)), bottom = NudgeWhole(std::max(y1, y2));
    const float w = std::fabs(right - left), h = std::fabs(bottom - top);
    rx = std::min(rx, w);
    ry = std::min(ry, h);
    const float cx = (left + right) / 2.0f, cy = (top + bottom) / 2.0f;
    const float insetX = (w - rx) / 2.0f, insetY = (h - ry) / 2.0f;
    const float arcX = rx / 2.0f, arcY = ry / 2.0f;
    const int n = g_CirclePrecision;
    const int q = n / 4;
    // Arc centres: bottom-right, bottom-left, top-left, top-right.
    const float centreX[4] = {cx + insetX, cx - insetX, cx - insetX, cx + insetX};
    const float centreY[4] = {cy + insetY, cy + insetY, cy - insetY, cy - insetY};
    const int count = n + 6;
    Vertex24* v = Alloc24(outline ? PrimType_LineStrip : PrimType_TriangleFan, count);
    if (!v)
        return;
    int k = 1;
    for (int arc = 0; arc < 4; ++arc)
        for (int i = arc * q; i <= (arc + 1) * q; ++i)
            v[k++] = V24(centreX[arc] + g_CircleCos[i] * arcX, centreY[arc] + g_CircleSin[i] * arcY, edge);
    v[k] = v[1];
    v[0] = outline ? v[1] : V24(cx, cy, centre);
}

} // namespace

void Draw_ResetState()
{
    g_DrawColour = 0xFF000000u;
    g_DrawAlpha = 255;
    g_PixelOffsetX = g_PixelOffsetY = 1.0f;
    g_DrawCornerIds = false;
    g_WhiteCornersAlpha = -1.0f;
    g_CirclePrecision = 24;
    BuildCircleTables(24);
    g_PrimitiveCount = 0;
    g_PrimitiveKind = 0;
    g_PrimitiveTexture = -1;
    g_PrimitiveRegion = nullptr;
}

uint32_t Colour_Pack(uint8_t r, uint8_t g, uint8_t b)
{
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
}

void Colour_ToFloats(uint32_t colour, float* out)
{
    for (int i = 0; i < 4; ++i)
        out[i] = float((colour >> (8 * i)) & 0xFF) / 255.0f;
}

void Draw_SetColour(uint32_t colour)
{
    g_DrawColour = uint32_t(g_DrawAlpha) << 24 | (colour & 0xFFFFFFu);
}

void Draw_SetAlpha(double alpha)
{
    alpha = alpha < 0.0 ? 0.0 : (alpha > 1.0 ? 1.0 : alpha);
    g_DrawAlpha = uint8_t(alpha * 255.0);
    g_DrawColour = WithDrawAlpha(g_DrawColour);
}

uint32_t Draw_GetColour()
{
    return g_DrawColour;
}

float Draw_GetAlpha()
{
    return float(g_DrawAlpha) / 255.0f;
}

void Draw_MarkCorners(uint32_t* colours)
{
    // TL both bits clear, TR red, BR blue, BL both.
    colours[0] &= ~0x010001u;
    colours[1] = (colours[1] & ~0x010001u) | 0x000001u;
    colours[2] = (colours[2] & ~0x010001u) | 0x010000u;
    colours[3] |= 0x010001u;
}

void Draw_GetCornerColours(uint32_t colour, float alpha, uint32_t* out)
{
    const bool white = (colour & 0xFFFFFFu) == 0xFFFFFFu;
    if (white && !g_DrawCornerIds && g_WhiteCornersAlpha >= 0.0f && std::fabs(alpha - g_WhiteCornersAlpha) <= 0.0001f) {
        std::memcpy(out, g_WhiteCorners, sizeof g_WhiteCorners);
        return;
    }
    const float a = alpha * 255.0f;
    const uint32_t byte = a >= 256.0f ? 255u : (a < 0.0f ? 0u : uint32_t(a) > 255u ? 255u : uint32_t(a));
    const uint32_t c = (colour & 0xFFFFFFu) | byte << 24;
    out[0] = out[1] = out[2] = out[3] = c;
    if (g_DrawCornerIds) {
        Draw_MarkCorners(out);
        return;
    }
    if (white) {
        std::memcpy(g_WhiteCorners, out, sizeof g_WhiteCorners);
        g_WhiteCornersAlpha = alpha;
    }
}

void Draw_Clear(uint32_t colour)
{
    Batch_Flush();
    // A surface whose texture is larger than it gets one more row and column cleared, so sampling
    // at its edge reads the clear colour.
    const RenderSurface* surface = Surface_Find(Surface_GetTarget());
    const GLTexture* texture = surface ? Texture_GetGL(surface->texture) : nullptr;
    const bool widen = texture && g_ViewportX == 0 && g_ViewportY == 0 && g_ViewportWidth == surface->width &&
                       g_ViewportHeight == surface->height &&
                       (texture->width > surface->width || texture->height > surface->height);
    if (!widen) {
        Gfx_ClearTarget(colour, 0, 3, 1.0f);
        return;
    }
    const int w = g_ViewportWidth, h = g_ViewportHeight;
    Gfx_SetViewport(0, 0, std::min(w + 1, texture->width), std::min(h + 1, texture->height));
    Gfx_ClearTarget(colour, 0, 3, 1.0f);
    Gfx_SetViewport(0, 0, w, h);
}

void Draw_ClearAlpha(uint32_t colour, float alpha)
{
    float a = alpha * 255.0f;
    a = a < 0.0f ? 0.0f : (a > 255.0f ? 255.0f : a);
    Draw_Clear((colour & 0xFFFFFFu) | uint32_t(a) << 24);
}

void Draw_Point(float x, float y)
{
    Draw_PointColour(g_DrawColour, x, y);
}

void Draw_PointColour(uint32_t colour, float x, float y)
{
    if (Vertex16* v = Alloc16(PrimType_PointList, 1))
        v[0] = V16(x + OffsetX(), y + OffsetY(), colour);
}

void Draw_Line(float x1, float y1, float x2, float y2)
{
    Draw_LineColour(g_DrawColour, g_DrawColour, x1, y1, x2, y2);
}

void Draw_LineColour(uint32_t c1, uint32_t c2, float x1, float y1, float x2, float y2)
{
    const float ox = OffsetX(), oy = OffsetY();
    if (Vertex16* v = Alloc16(PrimType_LineList, 2)) {
        v[0] = V16(x1 + ox, y1 + oy, c1);
        v[1] = V16(x2 + ox, y2 + oy, c2);
    }
}

namespace {

void ThickLine(uint32_t c1, uint32_t c2, float x1, float y1, float x2, float y2, float width, float length)
{
    const float px = (width / 2.0f) * (y2 - y1) / length;
    const float py = (width / 2.0f) * (x2 - x1) / length;
    const float ox = OffsetX(), oy = OffsetY();
    Vertex16* v = Alloc16(PrimType_TriangleFan, 4);
    if (!v)
        return;
    v[0] = V16(x1 - px + ox, y1 + py + oy, c1);
    v[1] = V16(x2 - px + ox, y2 + py + oy, c2);
    v[2] = V16(x2 + px + ox, y2 - py + oy, c2);
    v[3] = V16(x1 + px + ox, y1 - py + oy, c1);
}

} // namespace

void Draw_LineWidth(float x1, float y1, float x2, float y2, float width)
{
    const float length = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    if (length == 0.0f)
        return;
    ThickLine(g_DrawColour, g_DrawColour, x1, y1, x2, y2, width, length);
}

void Draw_LineWidthColour(uint32_t c1, uint32_t c2, float x1, float y1, float x2, float y2, float width)
{
    // A zero length would divide by zero into NaN corners; the line is simply not drawn.
    const float length = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    if (length == 0.0f)
        return;
    ThickLine(WithDrawAlpha(c1), WithDrawAlpha(c2), x1, y1, x2, y2, width, length);
}

void Draw_Triangle(bool outline, float x1, float y1, float x2, float y2, float x3, float y3)
{
    Draw_TriangleColour(g_DrawColour, g_DrawColour, g_DrawColour, outline, x1, y1, x2, y2, x3, y3);
}

void Draw_TriangleColour(uint32_t c1, uint32_t c2, uint32_t c3, bool outline, float x1, float y1, float x2, float y2,
                         float x3, float y3)
{
    const float ox = OffsetX(), oy = OffsetY();
    Vertex24* v = Alloc24(outline ? PrimType_LineStrip : PrimType_TriangleList, outline ? 4 : 3);
    if (!v)
        return;
    v[0] = V24(x1 + ox, y1 + oy, c1);
    v[1] = V24(x2 + ox, y2 + oy, c2);
    v[2] = V24(x3 + ox, y3 + oy, c3);
    if (outline)
        v[3] = v[0];
}

void Draw_Rectangle(bool outline, float x1, float y1, float x2, float y2)
{
    if (outline) {
        OutlineRectangle(g_DrawColour, x1, y1, x2, y2);
        return;
    }
    const float left = std::min(x1, x2), right = std::max(x1, x2);
    const float top = std::min(y1, y2), bottom = std::max(y1, y2);
    FilledRectangle(g_DrawColour, left, top, right + g_PixelOffsetX, bottom + g_PixelOffsetY);
}

void Draw_RectangleColour(uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, bool outline, float x1, float y1,
                          float x2, float y2)
{
    float left, right, top, bottom;
    if (outline) {
        const float ox = OffsetX(), oy = OffsetY();
        left = std::min(x1, x2) + ox;
        right = std::max(x1, x2) + ox;
        top = std::min(y1, y2) + oy;
        bottom = std::max(y1, y2) + oy;
    } else {
        left = std::min(x1, x2 + g_PixelOffsetX);
        right = std::max(x1, x2 + g_PixelOffsetX);
        top = std::min(y1, y2 + g_PixelOffsetY);
        bottom = std::max(y1, y2 + g_PixelOffsetY);
    }
    right = NudgeWhole(right);
    bottom = NudgeWhole(bottom);
    const uint32_t a = uint32_t(g_DrawAlpha) << 24;
    c1 = (c1 & 0xFFFFFFu) | a;
    c2 = (c2 & 0xFFFFFFu) | a;
    c3 = (c3 & 0xFFFFFFu) | a;
    c4 = (c4 & 0xFFFFFFu) | a;
    Vertex24* v = Alloc24(outline ? PrimType_LineStrip : PrimType_TriangleFan, 5);
    if (!v)
        return;
    v[0] = V24(left, top, c1);
    v[1] = V24(right, top, c2);
    v[2] = V24(right, bottom, c3);
    v[3] = V24(left, bottom, c4);
    v[4] = V24(left, top, c1);
}

void Draw_SetCirclePrecision(int n)
{
    if (n < 5)
        n = 4;
    else if (n > kMaxPrecision)
        n = kMaxPrecision;
    else
        n = n / 4 * 4;
    g_CirclePrecision = n;
    BuildCircleTables(n);
}

int Draw_GetCirclePrecision()
{
    return g_CirclePrecision;
}

void Draw_Circle(bool outline, float x, float y, float r)
{
    Ellipse(g_DrawColour, g_DrawColour, outline, x - r, y - r, x + r, y + r);
}

void Draw_CircleColour(uint32_t c1, uint32_t c2, bool outline, float x, float y, float r)
{
    Ellipse(WithDrawAlpha(c1), WithDrawAlpha(c2), outline, x - r, y - r, x + r, y + r);
}

void Draw_Ellipse(bool outline, float x1, float y1, float x2, float y2)
{
    Ellipse(g_DrawColour, g_DrawColour, outline, x1, y1, x2, y2);
}

void Draw_EllipseColour(uint32_t c1, uint32_t c2, bool outline, float x1, float y1, float x2, float y2)
{
    Ellipse(WithDrawAlpha(c1), WithDrawAlpha(c2), outline, x1, y1, x2, y2);
}

void Draw_RoundRect(bool outline, float x1, float y1, float x2, float y2, float rx, float ry)
{
    RoundRect(g_DrawColour, g_DrawColour, outline, x1, y1, x2, y2, rx, ry);
}

void Draw_RoundRectColour(uint32_t c1, uint32_t c2, bool outline, float x1, float y1, float x2, float y2, float rx,
                          float ry)
{
    RoundRect(WithDrawAlpha(c1), WithDrawAlpha(c2), outline, x1, y1, x2, y2, rx, ry);
}

void Draw_Arrow(float x1, float y1, float x2, float y2, float size)
{
    const float length = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    if (length == 0.0f)
        return;
    Draw_Line(x1, y1, x2, y2);
    const float s = std::min(length, size);
    const float a = s * (x2 - x1) / length;
    const float e = s * (y2 - y1) / length;
    const float ox = OffsetX(), oy = OffsetY();
    Vertex24* v = Alloc24(PrimType_TriangleList, 3);
    if (!v)
        return;
    v[0] = V24(x2 - a - e / 3.0f + ox, y2 - e + a / 3.0f + oy, g_DrawColour);
    v[1] = V24(x2 + ox, y2 + oy, g_DrawColour);
    v[2] = V24(x2 - a + e / 3.0f + ox, y2 - e - a / 3.0f + oy, g_DrawColour);
}

void Draw_Button(bool up, float x1, float y1, float x2, float y2)
{
    const uint32_t white = WithDrawAlpha(0xFFFFFF);
    const uint32_t grey = WithDrawAlpha(0x808080);
    const uint32_t light = up ? white : grey;
    const uint32_t dark = up ? grey : white;
    const float ox = OffsetX(), oy = OffsetY();
    if (Vertex24* v = Alloc24(PrimType_TriangleList, 6)) {
        v[0] = V24(x1 + ox, y1 + oy, light);
        v[1] = V24(x2 + ox, y1 + oy, light);
        v[2] = V24(x1 + ox, y2 + oy, light);
        v[3] = V24(x1 + ox, y2 + oy, dark);
        v[4] = V24(x2 + ox, y1 + oy, dark);
        v[5] = V24(x2 + ox, y2 + oy, dark);
    }
    const float left = std::min(x2 - 2.0f, x1 + 2.0f), right = std::max(x2 - 2.0f, x1 + 2.0f) + g_PixelOffsetX;
    const float top = std::min(y2 - 2.0f, y1 + 2.0f), bottom = std::max(y2 - 2.0f, y1 + 2.0f) + g_PixelOffsetY;
    FilledRectangle(g_DrawColour, left, top, right, bottom);
}

void Draw_Healthbar(uint32_t back, uint32_t minColour, uint32_t midColour, uint32_t maxColour, int direction,
                    bool showBack, bool showBorder, float x1, float y1, float x2, float y2, float amount)
{
    const uint32_t black = WithDrawAlpha(0);
    if (showBack) {
        FilledBox(WithDrawAlpha(back), x1, y1, x2, y2);
        if (showBorder)
            OutlineRectangle(black, x1, y1, x2, y2);
    }
    amount = amount < 0.0f ? 0.0f : (amount > 100.0f ? 100.0f : amount);
    if (amount == 0.0f)
        return;
    const float f = amount / 100.0f;
    switch (direction) {
    case 1: x1 = x2 + f * (x1 - x2); break;
    case 2: y2 = y1 + f * (y2 - y1); break;
    case 3: y1 = y2 + f * (y1 - y2); break;
    default: x2 = x1 + f * (x2 - x1); break;
    }
    const uint32_t colour = amount > 50.0f ? Colour_Merge(midColour, maxColour, amount * 0.02 - 1.0)
                                           : Colour_Merge(minColour, midColour, amount * 0.02);
    FilledBox(WithDrawAlpha(colour), x1, y1, x2, y2);
    if (showBorder)
        OutlineRectangle(black, x1, y1, x2, y2);
}

void Draw_PrimitiveBegin(int kind, int textureId, const TexturePageRegion* region)
{
    g_PrimitiveCount = 0;
    g_PrimitiveKind = kind;
    g_PrimitiveRegion = region;
    g_PrimitiveTexture = region ? region->page : textureId;
    g_PrimitivePageWidth = g_PrimitivePageHeight = 1.0f;
    if (region) {
        if (const GLTexture* page = Texture_GetGL(region->page)) {
            g_PrimitivePageWidth = float(page->width);
            g_PrimitivePageHeight = float(page->height);
        }
    }
}

namespace {

void AddRaw(float x, float y, float u, float v, uint32_t colour)
{
    if (g_PrimitiveCount > kPrimitiveMax - 1)
        return;
    g_Primitive[g_PrimitiveCount++] = Vertex24{x, y, g_DrawDepth, colour, u, v};
}

// Texture coordinates of a region run over its rectangle on the page.
void AddPrimitiveVertex(float x, float y, float u, float v, uint32_t colour)
{
    if (const TexturePageRegion* r = g_PrimitiveRegion) {
        u = (float(r->x) + float(r->targetWidth) * u) / g_PrimitivePageWidth;
        v = (float(r->y) + float(r->targetHeight) * v) / g_PrimitivePageHeight;
    }
    AddRaw(x, y, u, v, colour);
}

} // namespace

void Draw_Vertex(float x, float y)
{
    AddRaw(x, y, 0.0f, 0.0f, g_DrawColour);
}

void Draw_VertexColour(float x, float y, uint32_t colour, float alpha)
{
    float a = alpha * 255.0f;
    a = a < 0.0f ? 0.0f : (a > 255.0f ? 255.0f : a);
    AddRaw(x, y, 0.0f, 0.0f, (colour & 0xFFFFFFu) | uint32_t(a) << 24);
}

void Draw_VertexTexture(float x, float y, float u, float v)
{
    AddPrimitiveVertex(x, y, u, v, g_DrawColour);
}

void Draw_VertexTextureColour(float x, float y, float u, float v, uint32_t colour, float alpha)
{
    float a = alpha * 255.0f;
    a = a < 0.0f ? 0.0f : (a > 255.0f ? 255.0f : a);
    AddPrimitiveVertex(x, y, u, v, (colour & 0xFFFFFFu) | uint32_t(a) << 24);
}

void Draw_PrimitiveEnd()
{
    const int n = g_PrimitiveCount;
    int primitives = 0;
    switch (g_PrimitiveKind) {
    case PrimType_PointList: primitives = n; break;
    case PrimType_LineList: primitives = n / 2; break;
    case PrimType_LineStrip: primitives = n - 1; break;
    case PrimType_TriangleList: primitives = n / 3; break;
    case PrimType_TriangleStrip:
    case PrimType_TriangleFan: primitives = n - 2; break;
    default: return;
    }
    if (primitives <= 0)
        return;
    GLTexture* texture = Texture_Exists(g_PrimitiveTexture) ? Texture_GetGL(g_PrimitiveTexture) : nullptr;
    auto* v = static_cast<Vertex24*>(Batch_Alloc(g_PrimitiveKind, texture, 24, n));
    if (v)
        std::memcpy(v, g_Primitive, sizeof(Vertex24) * size_t(n));
}
