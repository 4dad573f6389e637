// Writes the demonstration data file the program carries until the game's own data exists (one room
// with a coloured background, a tiled floor, sprites at three depths, a bouncing ball and a caption),
// and the source file that embeds it: demodata <data file> <source file>.
#include "platform/Shell_DemoGame.h"
#include "tools/datafile/DataFile_Writer.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>

#include <cstdio>
#include <fstream>
#include <vector>

namespace {

// 0xBBGGRR: the colours the program's tests look for in a screenshot.
constexpr uint32_t kRoomColour = 0x804020;
constexpr uint32_t kBlockColour = 0xFF2020D0u;   // 0xAABBGGRR
constexpr uint32_t kGemColour = 0xFF30C030u;
constexpr uint32_t kBallColour = 0xFF20E0F0u;
// The floor's two tiles and the grout along their top and left edges.
constexpr uint32_t kFloorLight = 0xFF406080u;
constexpr uint32_t kFloorDark = 0xFF304860u;
constexpr uint32_t kGroutColour = 0xFF203040u;

enum Sprite : int32_t { kBlock, kGem, kBall };
enum Object : int32_t { kDemoBlock, kDemoGem, kDemoBall, kDemoCaption };

constexpr int kPageWidth = 128, kPageHeight = 96;

// The floor's tile set: three 16 x 16 tiles (0 is the empty one) with 2-pixel borders that repeat
// their edges, in one row below the sprites on the page.
constexpr int kTileSize = 16, kTileBorder = 2, kTileCount = 3, kTileSetY = 64;
constexpr int kTileCell = kTileSize + 2 * kTileBorder;

// The floor: a tile map of 32 x 6 cells, a checkerboard of the two tiles, under every instance.
constexpr int kFloorX = 320, kFloorY = 416, kFloorColumns = 32, kFloorRows = 6;

struct Art {
    int x, size;
    uint32_t colour;
    // Whether pixel (px, py) of a size x size image is covered.
    bool (*covers)(int px, int py, int size);
};

bool Square(int, int, int)
{
    return true;
}

bool Diamond(int px, int py, int size)
{
    const int h = size / 2;
    return std::abs(px - h) + std::abs(py - h) <= h;
}

bool Disc(int px, int py, int size)
{
    const float r = float(size) / 2.0f, dx = float(px) + 0.5f - r, dy = float(py) + 0.5f - r;
    return dx * dx + dy * dy <= r * r;
}

const Art kArt[] = {{0, 48, kBlockColour, Square}, {48, 32, kGemColour, Diamond}, {80, kDemoBallSize, kBallColour, Disc}};

void DrawTileSet(std::vector<uint32_t>& page)
{
    for (int tile = 1; tile < kTileCount; ++tile) {
        const uint32_t colour = tile == 1 ? kFloorLight : kFloorDark;
        for (int y = -kTileBorder; y < kTileSize + kTileBorder; ++y) {
            for (int x = -kTileBorder; x < kTileSize + kTileBorder; ++x) {
                // The border repeats the nearest edge pixel, so filtering never reaches a neighbour.
                const int ex = std::clamp(x, 0, kTileSize - 1), ey = std::clamp(y, 0, kTileSize - 1);
                const int px = tile * kTileCell + kTileBorder + x, py = kTileSetY + kTileBorder + y;
                page[size_t(py) * kPageWidth + size_t(px)] = ex == 0 || ey == 0 ? kGroutColour : colour;
            }
        }
    }
}

std::vector<uint8_t> EncodePng(const std::vector<uint32_t>& pixels, int width, int height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = uint32_t(width);
    image.height = uint32_t(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr))
        out.clear();
    out.resize(size);
    return out;
}

std::vector<uint8_t> DemoGame()
{
    std::vector<uint32_t> page(size_t(kPageWidth) * kPageHeight, 0u);
    std::vector<DFRegion> regions;
    std::vector<DFSprite> sprites;
    const char* names[] = {"spr_Block", "spr_Gem", "spr_Ball"};
    for (int i = 0; i < 3; ++i) {
        const Art& a = kArt[i];
        const int rowBytes = (a.size + 7) / 8;
        std::vector<uint8_t> mask(size_t(rowBytes) * size_t(a.size), 0);
        for (int y = 0; y < a.size; ++y) {
            for (int x = 0; x < a.size; ++x) {
                if (!a.covers(x, y, a.size))
                    continue;
                page[size_t(y) * kPageWidth + size_t(a.x + x)] = a.colour;
                mask[size_t(y) * size_t(rowBytes) + size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
            }
        }
        DFRegion r;
        r.x = int16_t(a.x);
        r.width = r.height = int16_t(a.size);
        r.targetWidth = r.boundingWidth = int16_t(a.size);
        r.targetHeight = r.boundingHeight = int16_t(a.size);
        regions.push_back(r);
        DFSprite s;
        s.name = names[i];
        s.width = s.height = a.size;
        s.bboxRight = s.bboxBottom = a.size - 1;
        s.frames = {i};
        s.masks = {mask};
        sprites.push_back(s);
    }

    DrawTileSet(page);
    DFRegion tiles;
    tiles.y = kTileSetY;
    tiles.width = tiles.targetWidth = tiles.boundingWidth = kTileCell * kTileCount;
    tiles.height = tiles.targetHeight = tiles.boundingHeight = kTileCell;
    regions.push_back(tiles);
    DFBackground floor;
    floor.name = "bg_Floor";
    floor.region = int32_t(regions.size()) - 1;
    floor.tileWidth = floor.tileHeight = kTileSize;
    floor.tileBorderX = floor.tileBorderY = kTileBorder;
    floor.tileFields = {kTileCount, 1, kTileCount};   // columns, frames per tile, tiles
    for (uint32_t t = 0; t < kTileCount; ++t)
        floor.tileIds.push_back(t);

    auto object = [](const char* name, int32_t sprite, int32_t depth, std::vector<DFEvent> events) {
        DFObject o;
        o.name = name;
        o.sprite = uint32_t(sprite);
        o.depth = depth;
        o.events = std::move(events);
        return o;
    };
    const std::vector<DFObject> objects = {
        object("DemoBlock", kBlock, 100, {}),
        object("DemoGem", kGem, 0, {}),
        object("DemoBall", kBall, -100, {{0, 0, kDemoBallCreate}, {3, 0, kDemoBallStep}}),
        object("DemoCaption", -1, -200, {{8, 0, kDemoCaptionDraw}}),
    };

    // Blocks behind, gems in the middle (one over a block), the ball and the caption in front: each
    // depth is a layer of its own.
    struct Placed {
        int32_t object, x, y, layer;
    };
    const Placed placed[] = {{kDemoBlock, 200, 200, 0}, {kDemoBlock, 600, 320, 0}, {kDemoGem, 232, 232, 1},
                             {kDemoGem, 700, 120, 1},   {kDemoBall, 120, 400, 2},  {kDemoCaption, 32, 24, 2}};
    DFRoom room;
    room.name = "DemoRoom";
    room.width = kDemoRoomWidth;
    room.height = kDemoRoomHeight;
    room.colour = kRoomColour;
    room.showColour = true;
    room.views.resize(8);
    const char* layerNames[] = {"Back", "Middle", "Front"};
    const int32_t layerDepths[] = {100, 0, -100};
    for (int32_t l = 0; l < 3; ++l) {
        DFLayer layer;
        layer.name = layerNames[l];
        layer.id = l + 1;
        layer.depth = layerDepths[l];
        room.layers.push_back(layer);
    }
    DFLayer floorLayer;
    floorLayer.name = "Floor";
    floorLayer.id = 4;
    floorLayer.kind = 4;   // a tile map
    floorLayer.depth = 200;
    floorLayer.x = kFloorX;
    floorLayer.y = kFloorY;
    floorLayer.tileSet = 0;
    floorLayer.cellsWide = kFloorColumns;
    floorLayer.cellsHigh = kFloorRows;
    for (int r = 0; r < kFloorRows; ++r)
        for (int c = 0; c < kFloorColumns; ++c)
            floorLayer.cells.push_back(1u + uint32_t((r + c) & 1));
    room.layers.push_back(floorLayer);
    int32_t id = 100001;
    for (const Placed& p : placed) {
        DFRoomInstance d;
        d.object = p.object;
        d.x = p.x;
        d.y = p.y;
        d.id = id++;
        room.instances.push_back(d);
        room.layers[size_t(p.layer)].instanceIds.push_back(d.id);
    }

    DFGeneral general;
    general.fileName = "Demo";
    general.displayName = "Orrery";
    general.windowWidth = kDemoRoomWidth;
    general.windowHeight = kDemoRoomHeight;
    general.gameSpeed = 60;
    general.lastInstanceId = uint32_t(id);
    general.roomOrder = {0};
    DFOptions options;
    options.windowColour = kRoomColour;
    CDataFileWriter w;
    w.WriteGeneral(general);
    w.WriteOptions(options);
    w.WriteSprites(sprites);
    w.WriteBackgrounds({floor});
    w.WriteObjects(objects);
    w.WriteRooms({room});
    w.WriteRegions(regions);
    w.WriteStrings();
    w.WriteTexturePages({DFTexturePage{false, 0, 0, EncodePng(page, kPageWidth, kPageHeight)}});
    return w.Finish();
}

bool WriteSource(const char* path, const std::vector<uint8_t>& bytes)
{
    std::FILE* file = std::fopen(path, "w");
    if (!file)
        return false;
    std::fprintf(file, "// Generated by demodata: the embedded demonstration data file.\n"
                       "#include \"platform/Shell_EmbeddedGame.h\"\n\n"
                       "namespace {\nalignas(16) const uint8_t kGame[] = {");
    for (size_t i = 0; i < bytes.size(); ++i)
        std::fprintf(file, "%s%u,", i % 24 == 0 ? "\n" : "", unsigned(bytes[i]));
    std::fprintf(file, "\n};\n}\n\nconst uint8_t* Shell_EmbeddedGame(uint32_t* size)\n{\n"
                       "    *size = uint32_t(sizeof kGame);\n    return kGame;\n}\n");
    return std::fclose(file) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: demodata <data file> <source file>\n");
        return 2;
    }
    const std::vector<uint8_t> bytes = DemoGame();
    std::ofstream data(argv[1], std::ios::binary);
    data.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    data.close();
    if (!data || !WriteSource(argv[2], bytes)) {
        std::fprintf(stderr, "demodata: cannot write its output\n");
        return 1;
    }
    return 0;
}
