// Tilemaps: the tile data word, resizing, the room-pixel to cell mapping and the per-step tile
// animation. Drawing lives with the room drawing.
#pragma once

#include <cstdint>

struct CLayer;
struct CLayerTilemapElement;
struct TileSetInfo;

// Bits of a tile data word.
constexpr uint32_t TILE_INDEX_MASK = 0x7FFFFu;     // 0: empty cell
constexpr uint32_t TILE_MIRROR = 0x10000000u;
constexpr uint32_t TILE_FLIP = 0x20000000u;
constexpr uint32_t TILE_ROTATE = 0x40000000u;

// The drawing module's entries for the drawing built-ins: a tilemap (with no layer: at x and y) and
// a single tile, at the depth z. Null until the drawing module installs them.
struct TilemapDrawFunctions {
    void (*drawTilemap)(const CLayer* layer, const CLayerTilemapElement* tilemap, float x, float y, float z);
    void (*drawTile)(int32_t tileSet, uint32_t data, int32_t frame, float x, float y, float z);
};
extern TilemapDrawFunctions Tilemap_DrawFunctions;

// New cell array of at least one column and row; the overlapping cells are kept, the rest empty.
void Tilemap_Resize(CLayerTilemapElement* tilemap, int32_t width, int32_t height);
// The column and row under a room position (the tilemap's and its layer's offsets taken off),
// unclamped; false outside the grid (NaN is outside).
bool Tilemap_CellAtPixel(const CLayerTilemapElement* tilemap, const CLayer* layer, const TileSetInfo& set, float x,
                         float y, int32_t* column, int32_t* row);
// The frame after one step: frame + 1,000,000 / (game speed x frame time), wrapped into the frames
// per tile. A tile set without a frame time or frames, or a game speed of 0, leaves it.
float Tilemap_AdvanceFrame(float frame, double gameSpeed, const TileSetInfo& set);
