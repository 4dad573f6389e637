// Drawing tilemaps and single tiles: the visible cells of a tile grid as quads of the tile set's
// texture, with mirror, flip and rotate, or part by part for a cropped texture-page entry.
#include "engine/Room/Room_Draw.h"

#include "engine/Background/Background_Main.h"
#include "engine/Graphics/Graphics_Batch.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/Graphics_TextureDraw.h"
#include "engine/Graphics/Graphics_Transform.h"
#include "engine/Graphics/Graphics_VertexFormat.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Textures.h"
#include "engine/Room/Room_Layer.h"
#include "engine/Room/Room_Tilemap.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kQuadsPerReservation = 2730;   // the batch's vertex limit over 6

// The tile set's texture and where its tiles lie in texture coordinates.
struct TileSetDrawInfo {
    GLTexture* texture = nullptr;
    bool plainQuads = false;       // an uncropped page entry: tiles are quads of the page
    float sizeU = 0, sizeV = 0;    // one tile
    float offsetU = 0, offsetV = 0;
    float strideU = 0, strideV = 0;
    float scaleX = 1, scaleY = 1;  // source size over bound size (the page may be stored smaller)
};

bool TileSet_GetDrawInfo(const CBackground* set, TileSetDrawInfo& info)
{
    const TexturePageRegion* r = set ? set->region : nullptr;
    if (!r || r->targetWidth <= 0 || r->targetHeight <= 0 || r->boundWidth <= 0 || r->boundHeight <= 0)
        return false;
    info.texture = Texture_GetGL(r->page);
    if (!info.texture || info.texture->width <= 0 || info.texture->height <= 0)
        return false;
    const TileSetInfo& t = set->tileSet;
    info.plainQuads = r->cropX == 0 && r->cropY == 0 && r->targetWidth == r->boundWidth && r->targetHeight == r->boundHeight;
    if (!info.plainQuads) {
        info.scaleX = float(r->width) / float(r->boundWidth);
        info.scaleY = float(r->height) / float(r->boundHeight);
        return true;
    }
    const float sx = float(r->width) / float(r->targetWidth), sy = float(r->height) / float(r->targetHeight);
    const float texelU = 1.0f / float(info.texture->width), texelV = 1.0f / float(info.texture->height);
    info.scaleX = sx;
    info.scaleY = sy;
    info.sizeU = float(t.tileWidth) * sx * texelU;
    info.sizeV = float(t.tileHeight) * sy * texelV;
    info.offsetU = (float(r->x) + float(t.borderX) * sx) * texelU;
    info.offsetV = (float(r->y) + float(t.borderY) * sy) * texelV;
    info.strideU = info.sizeU + 2.0f * float(t.borderX) * sx * texelU;
    info.strideV = info.sizeV + 2.0f * float(t.borderY) * sy * texelV;
    return true;
}

// The tile a cell shows for the frame: 0 for nothing (an empty cell, an index outside the set).
uint32_t ShownTile(const TileSetInfo& t, uint32_t data, int32_t frame)
{
    const uint32_t index = data & TILE_INDEX_MASK;
    if (index == 0 || int64_t(index) >= int64_t(t.tileCount) || t.framesPerTile <= 0)
        return 0;
    const size_t at = size_t(index) * size_t(t.framesPerTile) + size_t(std::max(frame, 0));
    return at < t.frameTable.size() ? t.frameTable[at] : 0;
}

void WriteQuad(Vertex24* v, const TileSetInfo& t, const TileSetDrawInfo& info, uint32_t data, uint32_t shown,
               float x0, float y0, float z)
{
    const int32_t columns = std::max(t.columns, 1);
    const float uA = info.offsetU + float(shown % uint32_t(columns)) * info.strideU;
    const float vA = info.offsetV + float(shown / uint32_t(columns)) * info.strideV;
    const float uB = uA + info.sizeU, vB = vA + info.sizeV;
    const float l = (data & TILE_MIRROR) ? uB : uA, r = (data & TILE_MIRROR) ? uA : uB;
    const float top = (data & TILE_FLIP) ? vB : vA, bottom = (data & TILE_FLIP) ? vA : vB;
    // Corner texture coordinates: top-left, top-right, bottom-left, bottom-right.
    float u[4], w[4];
    if (data & TILE_ROTATE) {
        u[0] = l, w[0] = bottom, u[1] = l, w[1] = top, u[2] = r, w[2] = bottom, u[3] = r, w[3] = top;
    } else {
        u[0] = l, w[0] = top, u[1] = r, w[1] = top, u[2] = l, w[2] = bottom, u[3] = r, w[3] = bottom;
    }
    const float x1 = x0 + float(t.tileWidth), y1 = y0 + float(t.tileHeight);
    const float px[4] = {x0, x1, x0, x1}, py[4] = {y0, y0, y1, y1};
    const int order[6] = {0, 1, 2, 2, 1, 3};
    for (int i = 0; i < 6; ++i)
        v[i] = Vertex24{px[order[i]], py[order[i]], z, 0xFFFFFFFFu, u[order[i]], w[order[i]]};
}

// One tile as a part of the tile-set image (a cropped page entry); the part's anchor keeps it on
// its cell whatever the mirror, flip and rotate.
void DrawPart(const CBackground* set, const TileSetDrawInfo& info, uint32_t data, uint32_t shown, float x, float y)
{
    const TileSetInfo& t = set->tileSet;
    const int32_t columns = std::max(t.columns, 1);
    const float column = float(shown % uint32_t(columns)), row = float(shown / uint32_t(columns));
    const float sx = info.scaleX, sy = info.scaleY;
    const bool mirror = data & TILE_MIRROR, flip = data & TILE_FLIP, rotate = data & TILE_ROTATE;
    float ox, oy;
    if (rotate) {
        ox = flip ? 0.0f : float(t.tileHeight);
        oy = mirror ? float(t.tileWidth) : 0.0f;
    } else {
        ox = mirror ? float(t.tileWidth) : 0.0f;
        oy = flip ? float(t.tileHeight) : 0.0f;
    }
    TexturePageRegion_DrawGeneral(const_cast<TexturePageRegion*>(set->region), 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                  float(t.borderX) * sx + column * float(t.tileWidth + 2 * t.borderX) * sx,
                                  float(t.borderY) * sy + row * float(t.tileHeight + 2 * t.borderY) * sy,
                                  float(t.tileWidth) * sx, float(t.tileHeight) * sy, x + ox, y + oy,
                                  (mirror ? -1.0f : 1.0f) / sx, (flip ? -1.0f : 1.0f) / sy,
                                  rotate ? -90.0f * 0.017453294f : 0.0f, 1.0f);
}

} // namespace

void Tilemap_Draw(const CullRect& view, const CLayer* layer, const CLayerTilemapElement* tilemap, float x, float y,
                  float z)
{
    const CBackground* set = Background_GetBackground(tilemap->tileSet);
    TileSetDrawInfo info;
    if (!set || !tilemap->cells || !TileSet_GetDrawInfo(set, info))
        return;
    const TileSetInfo& t = set->tileSet;
    if (t.tileWidth <= 0 || t.tileHeight <= 0)
        return;
    if (layer) {
        x = tilemap->x + layer->x;
        y = tilemap->y + layer->y;
    }
    const uint32_t mask = Tilemap_GlobalMask & tilemap->mask;
    const int32_t frame = int32_t(tilemap->frame);
    if (!info.plainQuads) {
        for (int32_t row = 0; row < tilemap->height; ++row) {
            for (int32_t column = 0; column < tilemap->width; ++column) {
                const uint32_t d = tilemap->cells[size_t(row) * size_t(tilemap->width) + size_t(column)] & mask;
                if (const uint32_t shown = ShownTile(t, d, frame))
                    DrawPart(set, info, d, shown, x + float(column * t.tileWidth), y + float(row * t.tileHeight));
            }
        }
        return;
    }
    const int32_t ix = int32_t(x), iy = int32_t(y);
    const int32_t firstColumn = std::max(0, (view.left - ix) / t.tileWidth);
    const int32_t endColumn = std::min(tilemap->width, (view.right - ix + t.tileWidth) / t.tileWidth);
    const int32_t firstRow = std::max(0, (view.top - iy) / t.tileHeight);
    const int32_t endRow = std::min(tilemap->height, (view.bottom - iy + t.tileHeight) / t.tileHeight);
    if (firstRow >= endRow || firstColumn >= endColumn)
        return;
    const int64_t columns = endColumn - firstColumn;
    Vertex24* v = nullptr;
    int32_t reserved = 0;
    for (int32_t row = firstRow; row < endRow; ++row) {
        for (int32_t column = firstColumn; column < endColumn; ++column) {
            const uint32_t d = tilemap->cells[size_t(row) * size_t(tilemap->width) + size_t(column)] & mask;
            const uint32_t shown = ShownTile(t, d, frame);
            if (!shown)
                continue;
            if (reserved == 0) {
                const int64_t left = int64_t(endRow - row) * columns - (column - firstColumn);
                reserved = int32_t(std::min<int64_t>(left, kQuadsPerReservation));
                v = static_cast<Vertex24*>(Batch_Alloc(PrimType_TriangleList, info.texture, 24, reserved * 6));
                if (!v)
                    return;
            }
            WriteQuad(v, t, info, d, shown, x + float(column * t.tileWidth), y + float(row * t.tileHeight), z);
            v += 6;
            --reserved;
        }
    }
    if (reserved > 0)
        Batch_Unreserve(reserved * 6);
}

void Tile_Draw(int32_t tileSet, uint32_t data, int32_t frame, float x, float y, float z)
{
    const CBackground* set = Background_GetBackground(tileSet);
    TileSetDrawInfo info;
    if (!set || !TileSet_GetDrawInfo(set, info))
        return;
    const TileSetInfo& t = set->tileSet;
    if (t.framesPerTile > 0)
        frame %= t.framesPerTile;
    const uint32_t d = data & Tilemap_GlobalMask;
    const uint32_t shown = ShownTile(t, d, frame);
    if (!shown)
        return;
    if (!info.plainQuads) {
        DrawPart(set, info, d, shown, x, y);
        return;
    }
    if (auto* v = static_cast<Vertex24*>(Batch_Alloc(PrimType_TriangleList, info.texture, 24, 6)))
        WriteQuad(v, t, info, d, shown, x, y, z);
}
