// Textured quads: where region and texture quads land, their clipping, tiling and corner colours.
#include "tests/Graphics/Graphics_GpuFixture.h"

#include <cmath>
#include <cstring>

namespace {

class QuadDrawTest : public GpuTest {
protected:
    void SetUp() override
    {
        GpuTest::SetUp();
        DefaultShader_BuildAll();
        Gpu_WarmBatch();
        m_page = Texture_CreateFromPixels(64, 64, std::vector<uint8_t>(64 * 64 * 4, 255).data(), 64 * 64 * 4);
        Batch_Flush();
    }

    // The region of the checks: stored at (20, 30) on the page, 10 x 12, crop offset (4, 6) in a
    // 32 x 32 frame.
    TexturePageRegion Region() const
    {
        return TexturePageRegion{20, 30, 10, 12, 4, 6, 10, 12, 32, 32, int16_t(m_page)};
    }

    static std::vector<Vertex24> Queued() { return Gpu_QueuedVertices(); }

    // Bounding box of the queued vertices: left, top, right, bottom.
    static std::vector<float> Box()
    {
        std::vector<float> box = {1e9f, 1e9f, -1e9f, -1e9f};
        for (const Vertex24& v : Queued()) {
            box[0] = std::min(box[0], v.x);
            box[1] = std::min(box[1], v.y);
            box[2] = std::max(box[2], v.x);
            box[3] = std::max(box[3], v.y);
        }
        return box;
    }

    int m_page = -1;
};

TEST_F(QuadDrawTest, RegionsLandAtTheirCropOffset)
{
    TexturePageRegion region = Region();
    EXPECT_EQ(TexturePageRegion_Draw(&region, 100, 50), 1);
    EXPECT_EQ(Box(), (std::vector<float>{104, 56, 114, 68}));
    const std::vector<Vertex24> v = Queued();
    ASSERT_EQ(v.size(), 6u);
    // TL, TR, BR, BR, BL, TL with the stored rectangle's coordinates.
    EXPECT_FLOAT_EQ(v[0].u, 20.0f / 64);
    EXPECT_FLOAT_EQ(v[0].v, 30.0f / 64);
    EXPECT_FLOAT_EQ(v[2].u, 30.0f / 64);
    EXPECT_FLOAT_EQ(v[2].v, 42.0f / 64);
    EXPECT_EQ(v[4].x, 104.0f);
    EXPECT_EQ(v[4].y, 68.0f);
    EXPECT_EQ(v[0].colour, 0xFFFFFFFFu);
    Batch_Reset();

    EXPECT_EQ(TexturePageRegion_DrawExt(&region, 0xFFFFFF, 16, 16, 100, 100, 2, 1, 0, 1), 1);
    EXPECT_EQ(Box(), (std::vector<float>{76, 90, 96, 102}));
    Batch_Reset();

    // A quarter turn about the anchor.
    EXPECT_EQ(TexturePageRegion_DrawExt(&region, 0xFFFFFF, 0, 0, 0, 0, 1, 1, float(M_PI / 2), 1), 1);
    const std::vector<float> box = Box();
    EXPECT_NEAR(box[0], 6, 1e-4);
    EXPECT_NEAR(box[1], -14, 1e-4);
    EXPECT_NEAR(box[2], 18, 1e-4);
    EXPECT_NEAR(box[3], -4, 1e-4);
}

TEST_F(QuadDrawTest, InvalidTexturesDrawNothing)
{
    TexturePageRegion region = Region();
    region.page = 77;
    EXPECT_EQ(TexturePageRegion_Draw(&region, 0, 0), 0);
    EXPECT_EQ(TexturePageRegion_DrawExt(nullptr, 0, 0, 0, 0, 0, 1, 1, 0, 1), 0);
    EXPECT_EQ(Texture_Draw(-1, 0, 0), 0);
    Texture_Free(m_page);
    EXPECT_EQ(Texture_DrawExt(m_page, 0, 0, 0, 0, 0, 1, 1, 0, 1), 0);
    EXPECT_EQ(g_DrawBatch.count, 0);
}

TEST_F(QuadDrawTest, PartsClipToTheStoredRectangle)
{
    TexturePageRegion region = Region();
    // Entirely inside the trimmed-away border: nothing, yet success.
    EXPECT_EQ(TexturePageRegion_DrawPart(&region, 0xFFFFFF, 0, 0, 4, 6, 0, 0, 1, 1, 1), 1);
    EXPECT_EQ(g_DrawBatch.count, 0);

    // From the frame's corner: the cut part moves the quad by the crop, scaled.
    EXPECT_EQ(TexturePageRegion_DrawPart(&region, 0xFFFFFF, 0, 0, 8, 8, 10, 10, 2, 2, 1), 1);
    EXPECT_EQ(Box(), (std::vector<float>{18, 22, 26, 26}));
    const std::vector<Vertex24> v = Queued();
    // TL, TR, BL, TR, BR, BL; texture from the stored rectangle's corner, 4 x 2 texels.
    EXPECT_FLOAT_EQ(v[0].u, 20.0f / 64);
    EXPECT_FLOAT_EQ(v[4].u, 24.0f / 64);
    EXPECT_FLOAT_EQ(v[4].v, 32.0f / 64);
    EXPECT_EQ(v[2].x, 18.0f);
    EXPECT_EQ(v[2].y, 26.0f);
}

TEST_F(QuadDrawTest, TilingCoversTheVisibleArea)
{
    TexturePageRegion region = Region();
    EXPECT_EQ(TexturePageRegion_DrawTiled(&region, true, false, 0xFFFFFF, 0, 0, 0, 0, 0.00005f, 1, 1), 0);

    // Culling rectangle 0..100: frames of 32 from x = -32 + fmod(5, 32), over a span of
    // (31 + 100) / 32 + 2 = 6 frames.
    g_CullRect = CullRect{0, 0, 100, 100};
    EXPECT_EQ(TexturePageRegion_DrawTiled(&region, true, false, 0xFFFFFF, 0, 0, 5, 0, 1, 1, 1), 1);
    const std::vector<Vertex24> v = Queued();
    EXPECT_EQ(v.size(), 6u * 6);
    // BL, TL, TR, TR, BR, BL: the first tile's TL is the second vertex.
    EXPECT_EQ(v[1].x, -27.0f + 4);
    EXPECT_EQ(v[1].y, 6.0f);
    EXPECT_EQ(v[6 + 1].x, 5.0f + 4);
    Batch_Reset();

    // Whole textures: the first column starts on the grid through x, at or left of the area.
    struct Case {
        float areaLeft;
        float firstX;
    } cases[] = {{0, -7}, {5, 3}};
    for (const Case& c : cases) {
        Batch_Reset();
        FakeGL_Clear();
        // A 10 x 10 texture id for a step of 10.
        const int id = Texture_CreateFromPixels(10, 10, std::vector<uint8_t>(400, 255).data(), 400);
        EXPECT_EQ(Texture_DrawTiled(id, true, false, 0xFFFFFF, 0, 0, -7, 0, 1, 1, c.areaLeft, 0, 20, 10, 1), 1);
        Batch_Flush();
        ASSERT_FALSE(FakeGL_Draws().empty());
        // Each tile is a fan of its own.
        EXPECT_EQ(FakeGL_Draws()[0].mode, GLenum(GL_TRIANGLE_FAN));
        float x;
        std::memcpy(&x, FakeGL_Draws()[0].bytes.data(), 4);
        EXPECT_EQ(x, c.firstX) << c.areaLeft;
    }
}

TEST_F(QuadDrawTest, CornerIdsMarkEveryVertex)
{
    g_DrawCornerIds = true;
    TexturePageRegion region = Region();
    // Expected ids by corner TL, TR, BR, BL in the low bits of red and blue.
    const uint32_t ids[4] = {0x000000, 0x000001, 0x010000, 0x010001};
    auto corner = [](const Vertex24& v, const std::vector<Vertex24>& all) {
        // TL is the smallest x and y, BR the largest.
        float minX = 1e9f, minY = 1e9f;
        for (const Vertex24& a : all) {
            minX = std::min(minX, a.x);
            minY = std::min(minY, a.y);
        }
        const bool left = v.x == minX, top = v.y == minY;
        return top ? (left ? 0 : 1) : (left ? 3 : 2);
    };
    EXPECT_EQ(TexturePageRegion_DrawExt(&region, 0x808080, 0, 0, 0, 0, 1, 1, 0, 0.5f), 1);
    EXPECT_EQ(TexturePageRegion_DrawGeneral(&region, 0x808080, 0x808080, 0x808080, 0x808080, 0, 0, 32, 32, 50, 0, 1,
                                            1, 0, 1),
              1);
    const std::vector<Vertex24> all = Queued();
    ASSERT_EQ(all.size(), 12u);
    for (int q = 0; q < 2; ++q) {
        const std::vector<Vertex24> quad(all.begin() + q * 6, all.begin() + q * 6 + 6);
        for (const Vertex24& v : quad)
            EXPECT_EQ(v.colour & 0x010101u, ids[corner(v, quad)]) << q;
    }
    EXPECT_EQ(all[0].colour >> 24, 127u);
    EXPECT_EQ(all[6].colour >> 24, 255u);
}

} // namespace
