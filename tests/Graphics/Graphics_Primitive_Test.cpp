// Untextured shapes: draw colour and alpha, circle precision, and the vertices shapes queue.
#include "tests/Graphics/Graphics_GpuFixture.h"

#include "engine/Support/Support_Colour.h"

#include <array>
#include <cstring>

namespace {

class PrimitiveTest : public GpuTest {
protected:
    void SetUp() override
    {
        GpuTest::SetUp();
        DefaultShader_BuildAll();
        Gpu_WarmBatch();
        g_WhiteTextureId = Texture_CreateFromPixels(1, 1, std::vector<uint8_t>(4, 255).data(), 4);
        Batch_Flush();
        FakeGL_Clear();
    }

    // What the shapes drew, batch by batch, as (x, y, colour) per vertex.
    struct Drawn {
        GLenum mode;
        std::vector<std::array<float, 2>> positions;
        std::vector<uint32_t> colours;
    };
    static std::vector<Drawn> Flush()
    {
        Batch_Flush();
        std::vector<Drawn> out;
        for (const FakeDraw& d : FakeGL_Draws()) {
            Drawn drawn{d.mode, {}, {}};
            for (size_t at = 0; at + size_t(d.stride) <= d.bytes.size(); at += size_t(d.stride)) {
                float xy[2];
                uint32_t colour;
                std::memcpy(xy, d.bytes.data() + at, 8);
                std::memcpy(&colour, d.bytes.data() + at + 12, 4);
                drawn.positions.push_back({xy[0], xy[1]});
                drawn.colours.push_back(colour);
            }
            out.push_back(drawn);
        }
        FakeGL_Clear();
        return out;
    }
};

TEST_F(PrimitiveTest, ColourAlphaAndPrecisionAreClamped)
{
    struct {
        double alpha;
        uint8_t stored;
    } alphas[] = {{1.5, 255}, {-0.2, 0}, {0.5, 127}};
    Draw_SetColour(0x123456);
    for (const auto& a : alphas) {
        Draw_SetAlpha(a.alpha);
        EXPECT_EQ(Draw_GetColour(), uint32_t(a.stored) << 24 | 0x123456u) << a.alpha;
    }
    struct {
        int asked, kept;
    } precisions[] = {{3, 4}, {30, 28}, {100, 64}, {24, 24}};
    for (const auto& p : precisions) {
        Draw_SetCirclePrecision(p.asked);
        EXPECT_EQ(Draw_GetCirclePrecision(), p.kept) << p.asked;
    }
}

TEST_F(PrimitiveTest, RectanglesCoverTheirLastPixel)
{
    Draw_Rectangle(false, 9, 9, 0, 0);
    std::vector<Drawn> drawn = Flush();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].positions.front(), (std::array<float, 2>{0, 0}));
    EXPECT_EQ(drawn[0].positions[2], (std::array<float, 2>{10, 10}));

    // The outline runs through pixel centres nudged by 0.01 and sets the four corners as points.
    Draw_Rectangle(true, 0, 0, 9, 9);
    drawn = Flush();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].mode, GLenum(GL_LINE_STRIP));
    EXPECT_EQ(drawn[0].positions.size(), 5u);
    EXPECT_EQ(drawn[1].mode, GLenum(GL_POINTS));
    EXPECT_EQ(drawn[1].positions[2], (std::array<float, 2>{9.01f, 9.01f}));
}

TEST_F(PrimitiveTest, DegenerateShapesDrawNothing)
{
    Draw_LineWidth(5, 5, 5, 5, 3);
    Draw_LineWidthColour(0, 0, 5, 5, 5, 5, 3);
    Draw_Arrow(1, 1, 1, 1, 4);
    Draw_Healthbar(0, 0, 0, 0, 0, false, true, 0, 0, 100, 10, 0);
    EXPECT_TRUE(Flush().empty());
}

TEST_F(PrimitiveTest, HealthbarGrowsWithTheAmount)
{
    const uint32_t minColour = 0x0000FF, midColour = 0x00FFFF, maxColour = 0x00FF00;
    Draw_Healthbar(0, minColour, midColour, maxColour, 0, false, false, 0, 0, 100, 10, 75);
    const std::vector<Drawn> drawn = Flush();
    ASSERT_EQ(drawn.size(), 1u);
    float right = 0;
    for (const auto& p : drawn[0].positions)
        right = std::max(right, p[0]);
    EXPECT_FLOAT_EQ(right, 76.01f);   // x 75, the pixel offset and the nudge of a whole edge
    EXPECT_EQ(drawn[0].colours[0], 0xFF000000u | Colour_Merge(midColour, maxColour, 0.5));
}

TEST_F(PrimitiveTest, PrimitiveListsCopyEveryVertex)
{
    Draw_PrimitiveBegin(PrimType_TriangleList, -1, nullptr);
    for (int i = 0; i < 5; ++i)
        Draw_VertexColour(float(i), 0, 0x00FF00, 1);
    Draw_PrimitiveEnd();
    std::vector<Drawn> drawn = Flush();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].positions.size(), 5u);
    EXPECT_EQ(drawn[0].colours[4], 0xFF00FF00u);

    // At most 1001 vertices are kept; a strip of one vertex draws nothing.
    Draw_PrimitiveBegin(PrimType_LineStrip, -1, nullptr);
    for (int i = 0; i < 1100; ++i)
        Draw_Vertex(float(i), 0);
    Draw_PrimitiveEnd();
    drawn = Flush();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].positions.size(), 1001u);
    Draw_PrimitiveBegin(PrimType_TriangleStrip, -1, nullptr);
    Draw_Vertex(0, 0);
    Draw_PrimitiveEnd();
    EXPECT_TRUE(Flush().empty());
}

} // namespace
