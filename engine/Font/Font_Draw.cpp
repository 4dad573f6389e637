// Drawing one line of text with a font: glyph quads straight into the draw batch for texture fonts,
// sprite frames for sprite fonts; plain, scaled and turned, and with four corner colours.
#include "engine/Font/Font_Class.h"

#include "engine/Function/Function_Math.h"
#include "engine/Graphics/Graphics_Batch.h"
#include "engine/Graphics/Graphics_Draw.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/Graphics_TextureDraw.h"
#include "engine/Graphics/Graphics_Transform.h"
#include "engine/Graphics/Graphics_VertexFormat.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Support/Support_Colour.h"

#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t kSpace = 32;

// What the glyph quads of a texture font are drawn from.
struct FontPage {
    GLTexture* texture;
    float invWidth, invHeight;
    float sourceX, sourceY;   // the region's place on its page, 0 for a whole texture
};

bool PageOf(const CFont& font, FontPage& page)
{
    int id = font.textureId;
    page.sourceX = page.sourceY = 0.0f;
    if (font.region) {
        // FONT regions are read in place from the data file.
        TexturePageRegion r;
        std::memcpy(&r, font.region, sizeof r);
        id = r.page;
        page.sourceX = r.x;
        page.sourceY = r.y;
    }
    const TextureSlot* slot = Texture_GetSlot(id);
    if (!slot || !slot->inUse || !slot->texture)
        return false;
    page.texture = slot->texture;
    page.invWidth = slot->invWidth;
    page.invHeight = slot->invHeight;
    return true;
}

// Corners TL, TR, BR, BL; written in the order TL, TR, BR, BR, BL, TL.
void PutQuad(Vertex24* v, const float* x, const float* y, const uint32_t* colours, float u0, float v0, float u1,
             float v1)
{
    static constexpr int kOrder[6] = {0, 1, 2, 2, 3, 0};
    const float z = g_DrawDepth;
    for (int i = 0; i < 6; ++i) {
        const int c = kOrder[i];
        v[i] = Vertex24{x[c], y[c], z, colours[c], c == 1 || c == 2 ? u1 : u0, c >= 2 ? v1 : v0};
    }
}

// One glyph's quad with its one-pixel border, widened by the texel inset on every side.
bool QueueGlyph(const FontPage& page, const CFontGlyph& g, float inset, const float* x, const float* y,
                const uint32_t* colours)
{
    auto* v = static_cast<Vertex24*>(Batch_Alloc(PrimType_TriangleList, page.texture, 24, 6));
    if (!v)
        return false;
    const float u0 = (page.sourceX + float(g.x) - 1.0f - inset) * page.invWidth;
    const float v0 = (page.sourceY + float(g.y) - 1.0f - inset) * page.invHeight;
    const float u1 = (page.sourceX + float(g.x) + float(g.width) + 1.0f + inset) * page.invWidth;
    const float v1 = (page.sourceY + float(g.y) + float(g.height) + 1.0f + inset) * page.invHeight;
    PutQuad(v, x, y, colours, u0, v0, u1, v1);
    return true;
}

// The line's width for the colour blend: whole pixels after every character.
int32_t BlendWidth(CFont& font, const uint32_t* text, float xscale)
{
    int32_t width = 0;
    for (; *text; ++text)
        if (const CFontGlyph* g = font.FindGlyph(*text))
            width = int32_t(float(width) + xscale * float(g->shift));
    return width;
}

// Corner colours of a glyph spanning [u, u + advance) of a line `width` wide.
void BlendCorners(uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float u, float advance, int32_t width,
                  uint32_t* out)
{
    const double t0 = double(u / float(width));
    const double t1 = double((u + advance) / float(width));
    out[0] = Colour_Merge(c1, c2, t0);
    out[1] = Colour_Merge(c1, c2, t1);
    out[2] = Colour_Merge(c4, c3, t1);
    out[3] = Colour_Merge(c4, c3, t0);
}

// A texture font's line: `place` gives each glyph's corners (TL, TR, BR, BL) and moves the pen.
template <typename Place>
void DrawTextureLine(CFont& font, const uint32_t* text, uint32_t colour, float alpha, Place place)
{
    FontPage page;
    if (!PageOf(font, page))
        return;
    uint32_t colours[4];
    Draw_GetCornerColours(colour, alpha, colours);
    for (; *text; ++text) {
        const CFontGlyph* g = font.FindGlyph(*text);
        if (!g)
            continue;
        float xs[4], ys[4];
        place(*g, xs, ys);
        if (!QueueGlyph(page, *g, font.texelInset, xs, ys, colours))
            return;
    }
}

// A sprite font's line: each glyph is the sprite frame its width field names, placed at its
// offset along the line; spaces only advance.
void DrawSpriteLine(CFont& font, const uint32_t* text, uint32_t colour, float x, float y, float xscale, float yscale,
                    float angle, float alpha)
{
    CSprite* sprite = Sprite_GetSprite(font.spriteIndex);
    if (!sprite)
        return;
    const float radians = angle * kMathDegToRadF;
    const float sn = angle != 0.0f ? std::sin(radians) : 0.0f;
    const float cs = angle != 0.0f ? std::cos(radians) : 1.0f;
    float penX = x - sn * yscale * float(font.ascenderOffset);
    float penY = y - cs * yscale * float(font.ascenderOffset);
    for (; *text; ++text) {
        const CFontGlyph* g = font.FindGlyph(*text);
        if (!g)
            continue;
        if (*text != kSpace) {
            const float d = xscale * float(g->offset);
            SpriteDraw(sprite, colour, float(g->width), penX + d * cs, penY - d * sn, xscale, yscale, angle, alpha);
        }
        penX += float(g->shift) * xscale * cs;
        penY -= float(g->shift) * xscale * sn;
    }
}

// Both colour forms; the plain one places glyphs a pixel up and left of the pen and draws whole
// textures unscaled.
void DrawColourLine(CFont& font, const uint32_t* text, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float x,
                    float y, float xscale, float yscale, float angle, float alpha, bool plain)
{
    CSprite* sprite = nullptr;
    if (font.spriteIndex >= 0 && !(sprite = Sprite_GetSprite(font.spriteIndex)))
        return;
    const int32_t width = BlendWidth(font, text, xscale);
    const float radians = angle * kMathDegToRadF;
    const float sn = std::sin(radians), cs = std::cos(radians);
    float penX = x - sn * yscale * float(font.ascenderOffset);
    float penY = y - cs * yscale * float(font.ascenderOffset);
    auto* region = const_cast<TexturePageRegion*>(font.region);
    float u = 0.0f;
    for (; *text; ++text) {
        const CFontGlyph* g = font.FindGlyph(*text);
        if (!g)
            continue;
        const float advance = xscale * float(g->shift);
        uint32_t colours[4];
        BlendCorners(c1, c2, c3, c4, u, advance, width, colours);
        if (sprite) {
            if (*text != kSpace) {
                const float d = xscale * float(g->offset);
                sprite->DrawGeneral(g->width, colours[0], colours[1], colours[2], colours[3], 0.0f, 0.0f,
                                    float(sprite->width), float(sprite->height), penX + d * cs, penY - d * sn, xscale,
                                    yscale, angle, alpha);
            }
        } else {
            const float d = float(g->offset - 1) * xscale;
            const float gx = plain ? penX - 1.0f + xscale * float(g->offset) : penX + d * cs;
            const float gy = plain ? penY - 1.0f : penY - d * sn;
            const float left = float(g->x) - 1.0f, top = float(g->y) - 1.0f;
            const float w = float(g->width + 2), h = float(g->height + 2);
            if (region)
                TexturePageRegion_DrawGeneral(region, colours[0], colours[1], colours[2], colours[3], left, top, w, h,
                                              gx, gy, xscale, yscale, radians, alpha);
            else
                Texture_DrawGeneral(font.textureId, colours[0], colours[1], colours[2], colours[3], left, top, w, h,
                                    gx, gy, plain ? 1.0f : xscale, plain ? 1.0f : yscale, radians, alpha);
        }
        penX += advance * cs;
        penY -= advance * sn;
        u += advance;
    }
}

} // namespace

void CFont::DrawLine(const uint32_t* text, uint32_t colour, float x, float y, float alpha)
{
    const float sx = scaleX, sy = scaleY;
    if (spriteIndex >= 0) {
        DrawSpriteLine(*this, text, colour, x, y, sx, sy, 0.0f, alpha);
        return;
    }
    const float s = texelInset;
    float penX = x;
    const float top = y - sy * float(ascenderOffset) - 1.0f - s;
    DrawTextureLine(*this, text, colour, alpha, [&](const CFontGlyph& g, float* xs, float* ys) {
        const float left = penX - 1.0f + sx * float(g.offset) - s;
        const float right = penX - 1.0f + sx * float(g.offset) + sx * float(g.width + 2) + s;
        const float bottom = top + s + sy * float(g.height + 2) + s;
        xs[0] = xs[3] = left;
        xs[1] = xs[2] = right;
        ys[0] = ys[1] = top;
        ys[2] = ys[3] = bottom;
        penX += sx * float(g.shift);
    });
}

void CFont::DrawLineTransformed(const uint32_t* text, uint32_t colour, float x, float y, float xscale, float yscale,
                                float angle, float alpha)
{
    const bool turned = std::fabs(angle) >= 0.001f;
    if (spriteIndex >= 0) {
        DrawSpriteLine(*this, text, colour, x, y, xscale, yscale, turned ? angle : 0.0f, alpha);
        return;
    }
    const float radians = angle * kMathDegToRadF;
    const float sn = turned ? std::sin(radians) : 0.0f;
    const float cs = turned ? std::cos(radians) : 1.0f;
    float penX = x - sn * yscale * float(ascenderOffset);
    float penY = y - cs * yscale * float(ascenderOffset);
    const float s = texelInset;
    DrawTextureLine(*this, text, colour, alpha, [&](const CFontGlyph& g, float* xs, float* ys) {
        const float w = float(g.width + 2) * xscale;
        const float h = float(g.height + 2) * yscale;
        if (!turned) {
            // The border is scaled with the glyph here.
            const float left = penX + float(g.offset - 1) * xscale - s;
            const float top = penY - yscale - s;
            xs[0] = xs[3] = left;
            xs[1] = xs[2] = left + s + w + s;
            ys[0] = ys[1] = top;
            ys[2] = ys[3] = top + s + h + s;
        } else {
            const float px = penX - 1.0f + cs * xscale * float(g.offset);
            const float py = penY + 1.0f - sn * xscale * float(g.offset);
            xs[0] = px - s;
            ys[0] = py - s;
            xs[1] = px + w * cs - s;
            ys[1] = py - w * sn - s;
            xs[2] = px + w * cs + h * sn + s;
            ys[2] = py - w * sn + h * cs + s;
            xs[3] = px + h * sn + s;
            ys[3] = py + h * cs + s;
        }
        penX += float(g.shift) * xscale * cs;
        penY -= float(g.shift) * xscale * sn;
    });
}

void CFont::DrawLineColour(const uint32_t* text, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float x,
                           float y, float alpha)
{
    DrawColourLine(*this, text, c1, c2, c3, c4, x, y, scaleX, scaleY, 0.0f, alpha, true);
}

void CFont::DrawLineTransformedColour(const uint32_t* text, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                                      float x, float y, float xscale, float yscale, float angle, float alpha)
{
    DrawColourLine(*this, text, c1, c2, c3, c4, x, y, xscale, yscale, angle, alpha, false);
}
