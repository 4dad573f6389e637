// Tilemap drawing against the recording batch: only the cells that can touch the view, in row order,
// each two triangles with the tile's texture coordinates turned by mirror, flip and rotate.
#include "engine/Background/Background_Main.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Room/Room_Draw.h"
#include "engine/Room/Room_Layer.h"
#include "engine/Room/Room_Tilemap.h"
#include "tests/Graphics/Graphics_GpuFixture.h"

#include <array>

namespace {

constexpr int kCells = 10;

class TilemapDrawTest : public GpuTest {
protected:
    void SetUp() override
    {
        GpuTest::SetUp();
        Gpu_WarmBatch();
        m_page = Texture_CreateFromPixels(64, 64, std::vector<uint8_t>(64 * 64 * 4, 255).data(), 64 * 64 * 4);
        m_region = TexturePageRegion{0, 0, 64, 64, 0, 0, 64, 64, 64, 64, int16_t(m_page)};
        auto* set = new CBackground(64, 64);
        set->region = &m_region;
        set->tileSet.tileWidth = set->tileSet.tileHeight = 16;
        set->tileSet.columns = 4;
        set->tileSet.framesPerTile = 1;
        set->tileSet.tileCount = 16;
        for (uint32_t i = 0; i < 16; ++i)
            set->tileSet.frameTable.push_back(i);
        m_map.tileSet = Background_Register(set);
        m_map.width = m_map.height = kCells;
        m_cells.fill(1);
        m_map.cells = m_cells.data();
    }
    void TearDown() override
    {
        Background_FreeAll();
        Batch_Reset();
        GpuTest::TearDown();
    }

    uint32_t& Cell(int column, int row) { return m_cells[size_t(row * kCells + column)]; }

    int m_page = -1;
    TexturePageRegion m_region{};
    std::array<uint32_t, kCells * kCells> m_cells{};
    CLayerTilemapElement m_map;
    CLayer m_layer;
};

TEST_F(TilemapDrawTest, OnlyTheCellsThatCanTouchTheViewAreQueued)
{
    // Columns 1..3 and rows 1..2 can touch (20, 20)-(50, 40); one of them is empty, one names a tile
    // the set does not have.
    Cell(2, 2) = 0;
    Cell(3, 2) = 20;
    Tilemap_Draw(CullRect{20, 20, 50, 40}, &m_layer, &m_map, 0, 0, 0.5f);
    const std::vector<Vertex24> v = Gpu_QueuedVertices();
    ASSERT_EQ(v.size(), 4u * 6u);
    const float firstCorners[6][2] = {{16, 16}, {32, 16}, {16, 32}, {16, 32}, {32, 16}, {32, 32}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(v[size_t(i)].x, firstCorners[i][0]) << i;
        EXPECT_EQ(v[size_t(i)].y, firstCorners[i][1]) << i;
        EXPECT_EQ(v[size_t(i)].z, 0.5f);
        EXPECT_EQ(v[size_t(i)].colour, 0xFFFFFFFFu);
    }
    // Row order: the last quad is column 1 of row 2.
    EXPECT_EQ(v[18].x, 16.0f);
    EXPECT_EQ(v[18].y, 32.0f);
}

TEST_F(TilemapDrawTest, MirrorFlipAndRotateTurnTheTextureCoordinates)
{
    // Tile 1 lies at u 0.25..0.5, v 0..0.25. Corners in vertex order TL, TR, BL, BL, TR, BR.
    const float l = 0.25f, r = 0.5f, t = 0.0f, b = 0.25f;
    const struct {
        uint32_t flags;
        float uv[4][2];   // TL, TR, BL, BR
    } cases[] = {
        {0, {{l, t}, {r, t}, {l, b}, {r, b}}},
        {TILE_MIRROR, {{r, t}, {l, t}, {r, b}, {l, b}}},
        {TILE_FLIP, {{l, b}, {r, b}, {l, t}, {r, t}}},
        {TILE_ROTATE, {{l, b}, {l, t}, {r, b}, {r, t}}},
        {TILE_ROTATE | TILE_MIRROR, {{r, b}, {r, t}, {l, b}, {l, t}}},
    };
    const int corner[6] = {0, 1, 2, 2, 1, 3};
    for (const auto& c : cases) {
        Batch_Reset();
        Cell(0, 0) = 1 | c.flags;
        Tilemap_Draw(CullRect{0, 0, 1, 1}, &m_layer, &m_map, 0, 0, 0);
        const std::vector<Vertex24> v = Gpu_QueuedVertices();
        ASSERT_EQ(v.size(), 6u) << c.flags;
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(v[size_t(i)].u, c.uv[corner[i]][0]) << c.flags << " vertex " << i;
            EXPECT_EQ(v[size_t(i)].v, c.uv[corner[i]][1]) << c.flags << " vertex " << i;
        }
    }
    // A tilemap mask without the flag bits draws the tile unturned; the global mask 0 draws nothing.
    Batch_Reset();
    m_map.mask = TILE_INDEX_MASK;
    Tilemap_Draw(CullRect{0, 0, 1, 1}, &m_layer, &m_map, 0, 0, 0);
    EXPECT_EQ(Gpu_QueuedVertices()[0].u, l);
    Batch_Reset();
    Tilemap_GlobalMask = 0;
    Tilemap_Draw(CullRect{0, 0, 1, 1}, &m_layer, &m_map, 0, 0, 0);
    EXPECT_TRUE(Gpu_QueuedVertices().empty());
    Tilemap_GlobalMask = TILEMAP_DEFAULT_MASK;
}

TEST_F(TilemapDrawTest, TheLayerOffsetMovesTheGrid)
{
    m_layer.x = 200;
    // The view shows x 150..470: the first cell is drawn at x 200.
    Tilemap_Draw(CullRect{150, 0, 470, 10}, &m_layer, &m_map, 0, 0, 0);
    const std::vector<Vertex24> v = Gpu_QueuedVertices();
    ASSERT_EQ(v.size(), size_t(kCells) * 6u);
    EXPECT_EQ(v[0].x, 200.0f);
}

} // namespace
