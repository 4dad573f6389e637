// The table of background resources, as far as the rest of the engine asks about it: whether an
// index names one, and its image size.
#pragma once

#include <cstdint>
#include <vector>

struct TexturePageRegion;

// What a background used as a tile set adds: the tile grid of its image and the animation table.
struct TileSetInfo {
    int32_t tileWidth = 0;
    int32_t tileHeight = 0;
    int32_t borderX = 0;
    int32_t borderY = 0;
    int32_t columns = 0;           // tiles per row of the image
    int32_t framesPerTile = 0;
    int32_t tileCount = 0;         // valid tile indices are 0 .. count - 1
    int64_t frameTime = 0;         // microseconds per animation frame
    std::vector<uint32_t> frameTable;   // [index x frames per tile + frame]: the tile shown
};

class CBackground {
public:
    CBackground(int32_t width, int32_t height) : m_width(width), m_height(height) {}
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }

    TileSetInfo tileSet;
    // The image on its texture page (in the data file; not owned); null for none.
    const TexturePageRegion* region = nullptr;

private:
    int32_t m_width;
    int32_t m_height;
};

// Appends a background (the table owns it) and answers its index.
int32_t Background_Register(CBackground* background);
bool Background_Exists(int32_t index);
// Null outside the table.
CBackground* Background_GetBackground(int32_t index);
void Background_FreeAll();
