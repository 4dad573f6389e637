// Tilemaps: resizing, the room-pixel to cell mapping and the per-step tile animation.
#include "engine/Room/Room_Tilemap.h"

#include "engine/Background/Background_Main.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Room/Room_Layer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void Tilemap_Resize(CLayerTilemapElement* tilemap, int32_t width, int32_t height)
{
    if (!tilemap || (width == tilemap->width && height == tilemap->height))
        return;
    width = std::max(width, 1);
    height = std::max(height, 1);
    const size_t bytes = sizeof(uint32_t) * size_t(width) * size_t(height);
    auto* cells = static_cast<uint32_t*>(MEM_ALLOC(bytes));
    std::memset(cells, 0, bytes);
    if (tilemap->cells) {
        const int32_t rows = std::min(height, tilemap->height);
        const int32_t columns = std::min(width, tilemap->width);
        for (int32_t r = 0; r < rows; ++r) {
            std::memcpy(cells + size_t(r) * size_t(width), tilemap->cells + size_t(r) * size_t(tilemap->width),
                        sizeof(uint32_t) * size_t(std::max(columns, 0)));
        }
        if (tilemap->ownsCells)
            MEM_FREE(tilemap->cells);
    }
    tilemap->cells = cells;
    tilemap->ownsCells = true;
    tilemap->width = width;
    tilemap->height = height;
}

bool Tilemap_CellAtPixel(const CLayerTilemapElement* tilemap, const CLayer* layer, const TileSetInfo& set, float x,
                         float y, int32_t* column, int32_t* row)
{
    const float lx = x - tilemap->x - layer->x;
    const float ly = y - tilemap->y - layer->y;
    const float right = float(int64_t(tilemap->width) * set.tileWidth);
    const float bottom = float(int64_t(tilemap->height) * set.tileHeight);
    // Written so that NaN compares outside.
    if (!(lx >= 0 && lx < right && ly >= 0 && ly < bottom))
        return false;
    *column = int32_t(std::floor(lx * (1.0f / float(set.tileWidth))));
    *row = int32_t(std::floor(ly * (1.0f / float(set.tileHeight))));
    return true;
}

float Tilemap_AdvanceFrame(float frame, double gameSpeed, const TileSetInfo& set)
{
    const double perFrame = gameSpeed * double(set.frameTime);
    if (!(perFrame > 0) || set.framesPerTile <= 0)
        return frame;
    return std::fmod(frame + float(1000000.0 / perFrame), float(set.framesPerTile));
}
