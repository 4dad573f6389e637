// Textured quads of whole textures and texture page regions into the draw batch.
#include "engine/Graphics/Graphics_TextureDraw.h"

#include "engine/Code/Code_Value.h"
#include "engine/Graphics/Graphics_Batch.h"
#include "engine/Graphics/Graphics_Camera.h"
#include "engine/Graphics/Graphics_Draw.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/Graphics_Transform.h"
#include "engine/Graphics/Graphics_VertexFormat.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Device.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Support/Support_Helpers.h"

#include <cmath>

namespace {

// A quad before it is written: corners TL, TR, BR, BL.
struct Quad {
    float x[4];
    float y[4];
    uint32_t colour[4];
    float u0, v0, u1, v1;

    void Rect(float left, float top, float right, float bottom)
    {
        x[0] = x[3] = left;
        x[1] = x[2] = right;
        y[0] = y[1] = top;
        y[2] = y[3] = bottom;
    }
    void Colours(uint32_t c)
    {
        colour[0] = colour[1] = colour[2] = colour[3] = c;
    }
    void Colours(const uint32_t* c)
    {
        for (int i = 0; i < 4; ++i)
            colour[i] = c[i];
    }
    float U(int corner) const { return corner == 1 || corner == 2 ? u1 : u0; }
    float V(int corner) const { return corner >= 2 ? v1 : v0; }
};

// Corner orders of the six vertices.
constexpr int kOrderDefault[6] = {0, 1, 2, 2, 3, 0};
constexpr int kOrderPart[6] = {0, 1, 3, 1, 2, 3};
constexpr int kOrderTiled[6] = {3, 0, 1, 1, 2, 3};

void WriteQuad(Vertex24* v, const Quad& q, const int* order)
{
    const float z = g_DrawDepth;
    for (int i = 0; i < 6; ++i) {
        const int c = order[i];
        v[i] = Vertex24{q.x[c], q.y[c], z, q.colour[c], q.U(c), q.V(c)};
    }
}

bool Queue(GLTexture* texture, const Quad& q, const int* order = kOrderDefault)
{
    auto* v = static_cast<Vertex24*>(Batch_Alloc(PrimType_TriangleList, texture, 24, 6));
    if (!v)
        return false;
    WriteQuad(v, q, order);
    return true;
}

// The table entry of a whole-texture id, or null.
TextureSlot* SlotOf(int id)
{
    TextureSlot* slot = Texture_GetSlot(id);
    return slot && slot->inUse && slot->texture ? slot : nullptr;
}

TextureSlot* RegionSlot(const TexturePageRegion* region)
{
    return region ? SlotOf(region->page) : nullptr;
}

void RepairTargetSize(TexturePageRegion* region)
{
    if (region->targetWidth == 0)
        region->targetWidth = 1;
    if (region->targetHeight == 0)
        region->targetHeight = 1;
}

void RegionUVs(Quad& q, const TexturePageRegion* r, const TextureSlot* slot)
{
    q.u0 = float(r->x) * slot->invWidth;
    q.v0 = float(r->y) * slot->invHeight;
    q.u1 = float(r->x + r->width) * slot->invWidth;
    q.v1 = float(r->y + r->height) * slot->invHeight;
}

// Places the corners at offsets (left, top)..(right, bottom) from the anchor, turned by angle
// when it reaches the threshold.
void Place(Quad& q, float x, float y, float left, float top, float right, float bottom, float angle)
{
    if (std::fabs(angle) < 0.001f) {
        q.Rect(x + left, y + top, x + right, y + bottom);
        return;
    }
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    const float dx[4] = {left, right, right, left};
    const float dy[4] = {top, top, bottom, bottom};
    for (int i = 0; i < 4; ++i) {
        q.x[i] = x + dx[i] * c + dy[i] * s;
        q.y[i] = y - dx[i] * s + dy[i] * c;
    }
}

// The general form's corners: width and height along the turned axes from (x, y).
void PlaceGeneral(Quad& q, float x, float y, float w, float h, float angle)
{
    if (std::fabs(angle) < 0.0001f) {
        q.Rect(x, y, x + w, y + h);
        return;
    }
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    q.x[0] = x;
    q.y[0] = y;
    q.x[1] = x + w * c;
    q.y[1] = y - w * s;
    q.x[2] = q.x[1] + h * s;
    q.y[2] = q.y[1] + h * c;
    q.x[3] = x + h * s;
    q.y[3] = y + h * c;
}

uint8_t AlphaByteTruncated(float alpha)
{
    const float a = alpha * 255.0f;
    return a >= 255.0f ? 255 : (a <= 0.0f ? 0 : uint8_t(a));
}

uint8_t AlphaByteRounded(float alpha)
{
    float a = alpha * 255.0f;
    a = a < 0.0f ? 0.0f : (a > 255.0f ? 255.0f : a);
    return uint8_t(std::lround(a));
}

uint32_t WithAlpha(uint32_t colour, uint8_t alpha)
{
    return (colour & 0xFFFFFFu) | uint32_t(alpha) << 24;
}

// The part rectangle clipped to a region's stored rectangle, one axis: offset into the stored
// rectangle, the size left, and how far the start was cut. False when nothing is left.
bool ClipAxis(float start, float size, float crop, float stored, float* offset, float* remaining, float* cut)
{
    *cut = 0.0f;
    if (start >= crop) {
        *offset = start - crop;
    } else {
        *offset = 0.0f;
        *cut = crop - start;
        size -= *cut;
    }
    if (*offset + size > stored)
        size = stored - *offset;
    *remaining = size;
    return size > 0.0f;
}

} // namespace

int Texture_Draw(int id, float x, float y)
{
    TextureSlot* slot = SlotOf(id);
    if (!slot)
        return 0;
    Quad q;
    uint32_t colours[4];
    Draw_GetCornerColours(0xFFFFFF, Draw_GetAlpha(), colours);
    q.Colours(colours);
    q.Rect(x, y, x + slot->width, y + slot->height);
    q.u0 = q.v0 = 0.0f;
    q.u1 = slot->invWidth * slot->width;
    q.v1 = slot->invHeight * slot->height;
    Queue(slot->texture, q);
    return 1;
}

int Texture_DrawExt(int id, uint32_t colour, float ox, float oy, float x, float y, float xscale, float yscale,
                    float angle, float alpha)
{
    TextureSlot* slot = SlotOf(id);
    if (!slot)
        return 0;
    if (slot->width == 0 || slot->height == 0) {
        slot->width = slot->height = 8;
        slot->invWidth = slot->invHeight = 0.125f;
    }
    Quad q;
    q.Colours(WithAlpha(colour, AlphaByteTruncated(alpha)));
    const float w = slot->width, h = slot->height;
    Place(q, x, y, -ox * xscale, -oy * yscale, w * xscale - ox * xscale, h * yscale - oy * yscale, angle);
    q.u0 = q.v0 = 0.0f;
    q.u1 = slot->invWidth * w;
    q.v1 = slot->invHeight * h;
    Queue(slot->texture, q);
    return 1;
}

int Texture_DrawPart(int id, uint32_t colour, float left, float top, float width, float height, float x, float y,
                     float xscale, float yscale, float alpha)
{
    TextureSlot* slot = SlotOf(id);
    if (!slot)
        return 0;
    Quad q;
    q.Colours(WithAlpha(colour, AlphaByteTruncated(alpha)));
    q.Rect(x, y, x + width * xscale, y + height * yscale);
    q.u0 = left * slot->invWidth;
    q.v0 = top * slot->invHeight;
    q.u1 = (left + width) * slot->invWidth;
    q.v1 = (top + height) * slot->invHeight;
    Queue(slot->texture, q);
    return 1;
}

int Texture_DrawGeneral(int id, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float left, float top,
                        float width, float height, float x, float y, float xscale, float yscale, float angle,
                        float alpha)
{
    TextureSlot* slot = SlotOf(id);
    if (!slot)
        return 0;
    const uint8_t a = AlphaByteTruncated(alpha);
    const uint32_t colours[4] = {WithAlpha(c1, a), WithAlpha(c2, a), WithAlpha(c3, a), WithAlpha(c4, a)};
    Quad q;
    q.Colours(colours);
    PlaceGeneral(q, x, y, width * xscale, height * yscale, angle);
    q.u0 = left * slot->invWidth;
    q.v0 = top * slot->invHeight;
    q.u1 = (left + width) * slot->invWidth;
    q.v1 = (top + height) * slot->invHeight;
    Queue(slot->texture, q);
    return 1;
}

int Texture_DrawTiled(int id, bool htile, bool vtile, uint32_t colour, float ox, float oy, float x, float y,
                      float xscale, float yscale, float areaLeft, float areaTop, float areaWidth, float areaHeight,
                      float alpha)
{
    TextureSlot* slot = SlotOf(id);
    if (!slot)
        return 0;
    const float w = slot->width * xscale;
    const float h = slot->height * yscale;
    const long stepX = long(w);
    const long stepY = long(h);
    if (stepX < 1 || stepY < 1)
        return 0;
    const uint32_t c = WithAlpha(colour, AlphaByteRounded(alpha));
    // The first tile at or left of the area, on the tile grid through the position.
    auto first = [](long p, long step, float areaStart) {
        long at = p % step;
        if (at > 0)
            at -= step;
        while (at + step < areaStart)
            at += step;
        return at;
    };
    const long rx = std::lround(x);
    const long ry = std::lround(y);
    const long startX = htile ? first(rx, stepX, areaLeft) : rx;
    const long startY = vtile ? first(ry, stepY, areaTop) : ry;
    const float endX = areaLeft + areaWidth;
    const float endY = areaTop + areaHeight;
    if (float(startX) >= endX || float(startY) >= endY)
        return 1;
    const float u1 = slot->invWidth * slot->width;
    const float v1 = slot->invHeight * slot->height;
    for (long ty = startY; float(ty) < endY; ty += stepY) {
        for (long tx = startX; float(tx) < endX; tx += stepX) {
            auto* v = static_cast<Vertex24*>(Batch_Alloc(PrimType_TriangleFan, slot->texture, 24, 4));
            if (!v)
                return 1;
            const float left = float(tx) - ox * xscale;
            const float top = float(ty) - oy * yscale;
            const float z = g_DrawDepth;
            v[0] = Vertex24{left, top, z, c, 0.0f, 0.0f};
            v[1] = Vertex24{left + w, top, z, c, u1, 0.0f};
            v[2] = Vertex24{left + w, top + h, z, c, u1, v1};
            v[3] = Vertex24{left, top + h, z, c, 0.0f, v1};
            if (!htile)
                break;
        }
        if (!vtile)
            break;
    }
    return 1;
}

int TexturePageRegion_Draw(TexturePageRegion* region, float x, float y)
{
    TextureSlot* slot = RegionSlot(region);
    if (!slot)
        return 0;
    RepairTargetSize(region);
    Quad q;
    uint32_t colours[4];
    Draw_GetCornerColours(0xFFFFFF, Draw_GetAlpha(), colours);
    q.Colours(colours);
    const float left = x + region->cropX;
    const float top = y + region->cropY;
    q.Rect(left, top, left + region->targetWidth, top + region->targetHeight);
    RegionUVs(q, region, slot);
    Queue(slot->texture, q);
    return 1;
}

int TexturePageRegion_DrawExt(TexturePageRegion* region, uint32_t colour, float ox, float oy, float x, float y,
                              float xscale, float yscale, float angle, float alpha)
{
    TextureSlot* slot = RegionSlot(region);
    if (!slot)
        return 0;
    RepairTargetSize(region);
    Quad q;
    uint32_t colours[4];
    Draw_GetCornerColours(colour, alpha, colours);
    q.Colours(colours);
    const float tx = region->cropX, ty = region->cropY;
    const float tw = region->targetWidth, th = region->targetHeight;
    Place(q, x, y, -(ox - tx) * xscale, -(oy - ty) * yscale, (tx + tw - ox) * xscale, (ty + th - oy) * yscale, angle);
    RegionUVs(q, region, slot);
    Queue(slot->texture, q);
    return 1;
}

int TexturePageRegion_DrawPart(TexturePageRegion* region, uint32_t colour, float left, float top, float width,
                               float height, float x, float y, float xscale, float yscale, float alpha)
{
    TextureSlot* slot = RegionSlot(region);
    if (!slot)
        return 0;
    float u, w, cutX, v, h, cutY;
    if (!ClipAxis(left, width, region->cropX, region->targetWidth, &u, &w, &cutX))
        return 1;
    if (cutX > 0.0f)
        x += std::trunc(xscale * cutX);
    if (!ClipAxis(top, height, region->cropY, region->targetHeight, &v, &h, &cutY))
        return 1;
    if (cutY > 0.0f)
        y += std::trunc(yscale * cutY);
    Quad q;
    uint32_t colours[4];
    Draw_GetCornerColours(colour, alpha, colours);
    q.Colours(colours);
    q.Rect(x, y, x + w * xscale, y + h * yscale);
    const float rx = float(region->width) / float(region->targetWidth);
    const float ry = float(region->height) / float(region->targetHeight);
    q.u0 = (rx * u + region->x) * slot->invWidth;
    q.u1 = (rx * u + rx * w + region->x) * slot->invWidth;
    q.v0 = (ry * v + region->y) * slot->invHeight;
    q.v1 = (ry * v + ry * h + region->y) * slot->invHeight;
    Queue(slot->texture, q, kOrderPart);
    return 1;
}

int TexturePageRegion_DrawGeneral(TexturePageRegion* region, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                                  float left, float top, float width, float height, float x, float y, float xscale,
                                  float yscale, float angle, float alpha)
{
    TextureSlot* slot = RegionSlot(region);
    if (!slot)
        return 0;
    const uint8_t a = AlphaByteRounded(alpha);
    uint32_t colours[4] = {WithAlpha(c1, a), WithAlpha(c2, a), WithAlpha(c3, a), WithAlpha(c4, a)};
    if (g_DrawCornerIds)
        Draw_MarkCorners(colours);
    float u, w, cutX, v, h, cutY;
    if (!ClipAxis(left, width, region->cropX, region->targetWidth, &u, &w, &cutX))
        return 1;
    if (!ClipAxis(top, height, region->cropY, region->targetHeight, &v, &h, &cutY))
        return 1;
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    // The anchor moves by the cut-off part, turned and scaled like the quad.
    x = x + std::trunc(c * xscale * cutX) + std::trunc(s * yscale * cutY);
    y = y - std::trunc(s * xscale * cutX) + std::trunc(c * yscale * cutY);
    Quad q;
    q.Colours(colours);
    PlaceGeneral(q, x, y, w * xscale, h * yscale, angle);
    q.u0 = (u + region->x) * slot->invWidth;
    q.v0 = (v + region->y) * slot->invHeight;
    q.u1 = (u + w + region->x) * slot->invWidth;
    q.v1 = (v + h + region->y) * slot->invHeight;
    Queue(slot->texture, q);
    return 1;
}

int TexturePageRegion_DrawTiled(TexturePageRegion* region, bool htile, bool vtile, uint32_t colour, float ox,
                                float oy, float x, float y, float xscale, float yscale, float alpha)
{
    TextureSlot* slot = RegionSlot(region);
    if (!slot)
        return 0;
    if (xscale < 0.0001f || yscale < 0.0001f)
        return 0;
    // Through a camera that is not 2-D the culling rectangle says nothing about what is seen.
    const CViewCamera* camera = g_CameraTable.GetActive();
    if (LayerGameFlag && camera && !camera->Is2D())
        htile = vtile = false;
    if (!htile && !vtile) {
        TexturePageRegion_DrawExt(region, colour, ox, oy, x, y, xscale, yscale, 0.0f, alpha);
        return 1;
    }
    // Whole frames repeat, so trimmed borders repeat as empty space.
    const float tileW = region->boundWidth * xscale;
    const float tileH = region->boundHeight * yscale;
    const CullRect& cull = g_CullRect;
    float spanX = tileW, spanY = tileH;
    if (htile) {
        x = float(cull.left) - tileW + std::fmod(x - float(cull.left), tileW);
        spanX = std::trunc((tileW - 1.0f + float(cull.right - cull.left)) / tileW + 2.0f) * tileW;
    }
    if (vtile) {
        y = float(cull.top) - tileH + std::fmod(y - float(cull.top), tileH);
        spanY = std::trunc((tileH - 1.0f + float(cull.bottom - cull.top)) / tileH + 2.0f) * tileH;
    }
    const int columns = int(spanX / tileW);
    const int rows = int(spanY / tileH);
    if (columns < 1 || rows < 1)
        return 1;
    Quad q;
    uint32_t colours[4];
    Draw_GetCornerColours(colour, alpha, colours);
    q.Colours(colours);
    RegionUVs(q, region, slot);
    const float w = region->targetWidth * xscale;
    const float h = region->targetHeight * yscale;
    const float left0 = x + region->cropX * xscale;
    const float top0 = y + region->cropY * yscale;
    // Runs of whole quads no longer than the batch takes in one allocation.
    const int perRun = kBatchMaxVertices / 6;
    const int64_t total = int64_t(rows) * columns;
    int64_t done = 0;
    while (done < total) {
        const int run = int(total - done < perRun ? total - done : perRun);
        auto* v = static_cast<Vertex24*>(Batch_Alloc(PrimType_TriangleList, slot->texture, 24, run * 6));
        if (!v)
            return 1;
        for (int i = 0; i < run; ++i, ++done) {
            const int r = int(done / columns);
            const int k = int(done % columns);
            const float left = left0 + float(k) * tileW;
            const float top = top0 + float(r) * tileH;
            q.Rect(left, top, left + w, top + h);
            WriteQuad(v + i * 6, q, kOrderTiled);
        }
    }
    return 1;
}

int TexturePageRegion_DrawPos(TexturePageRegion* region, uint32_t colour, const float* corners, float alpha)
{
    TextureSlot* slot = RegionSlot(region);
    if (!slot)
        return 0;
    Quad q;
    uint32_t colours[4];
    Draw_GetCornerColours(colour, alpha, colours);
    q.Colours(colours);
    for (int i = 0; i < 4; ++i) {
        q.x[i] = corners[i * 2];
        q.y[i] = corners[i * 2 + 1];
    }
    RegionUVs(q, region, slot);
    Queue(slot->texture, q);
    return 1;
}

void GLTexture_QueueQuad(GLTexture* texture, const uint32_t* colours, const float* corners, float u0, float v0,
                         float u1, float v1)
{
    Quad q;
    q.Colours(colours);
    for (int i = 0; i < 4; ++i) {
        q.x[i] = corners[i * 2];
        q.y[i] = corners[i * 2 + 1];
    }
    q.u0 = u0;
    q.v0 = v0;
    q.u1 = u1;
    q.v1 = v1;
    Queue(texture, q);
}

const TexturePageRegion* TexturePageRegion_FromValue(const DynValue& value)
{
    if (value.Kind() != KIND_PTR || !value.ptr)
        return nullptr;
    const DataFileState& file = g_DataFile;
    for (uint32_t i = 0; i < file.regionCount; ++i)
        if (file.regions[i] && file.regions[i] == value.ptr)
            return static_cast<const TexturePageRegion*>(value.ptr);
    return nullptr;
}

GLTexture* Texture_FromValue(const DynValue& value)
{
    if (const TexturePageRegion* region = TexturePageRegion_FromValue(value))
        return Texture_GetGL(region->page);
    if (!value.IsNumber())
        return nullptr;
    const double id = DynValue_ToReal(value);
    if (!(id >= 0.0 && id < 2147483647.0))
        return nullptr;
    TextureSlot* slot = Texture_GetSlot(int(id));
    return slot && slot->inUse ? slot->texture : nullptr;
}
