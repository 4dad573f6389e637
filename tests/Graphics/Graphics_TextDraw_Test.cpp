// Text drawing into the batch with the built-in font and a sprite font: glyph quads, alignment,
// transformed lines, corner colours and corner ids.
#include "engine/Font/Font_Class.h"
#include "engine/Font/Font_Main.h"
#include "engine/Graphics/Graphics_Text.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Support/Support_Helpers.h"
#include "tests/Graphics/Graphics_GpuFixture.h"

#include <cstring>

namespace {

class TextDrawTest : public GpuTest {
protected:
    void SetUp() override
    {
        GpuTest::SetUp();
        DefaultShader_BuildAll();
        Gpu_WarmBatch();
        Sprite_Init();
        Font_Init();
        LayerGameFlag = true;
        Text_SetFont(-1);
        m_font = Text_SelectFont();
        Gfx_SetupLegacyView(0, 0, 640, 480, 0);
        Batch_Flush();
    }
    void TearDown() override
    {
        Text_Shutdown();
        Font_FreeAll();
        Sprite_FreeNames();
        g_DrawCornerIds = false;
        LayerGameFlag = false;
        GpuTest::TearDown();
    }

    static std::vector<Vertex24> Queued() { return Gpu_QueuedVertices(); }

    const CFontGlyph& Glyph(uint32_t code) const { return *m_font->FindGlyph(code); }

    int32_t Width(const char* text) const
    {
        std::vector<uint32_t> codes(text, text + std::strlen(text));
        codes.push_back(0);
        return m_font->TextWidth(codes.data());
    }

    CFont* m_font = nullptr;
};

// Each glyph is its rectangle with a one-pixel border, its texture coordinates the same rectangle
// on the page; the pen moves by the glyph's shift.
TEST_F(TextDrawTest, GlyphQuadsOfALine)
{
    ASSERT_NE(m_font, nullptr);
    Draw_SetColour(0x00FF00);
    Draw_SetAlpha(0.5);
    Text_Draw("Hi", -1, -1, 10, 20);
    const std::vector<Vertex24> v = Queued();
    ASSERT_EQ(v.size(), 12u);
    const TextureSlot* slot = Texture_GetSlot(m_font->GetRegion()->page);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(g_DrawBatch.texture, slot->texture);
    const CFontGlyph& h = Glyph('H');
    const CFontGlyph& i = Glyph('i');
    const float top = 20.0f - float(m_font->ascenderOffset) - 1.0f;
    struct Corner {
        float x, y, u, v;
    };
    const float left0 = 10.0f - 1.0f + float(h.offset);
    const float left1 = 10.0f + float(h.shift) - 1.0f + float(i.offset);
    const Corner expected[] = {
        {left0, top, float(h.x - 1), float(h.y - 1)},
        {left0 + float(h.width + 2), top, float(h.x + h.width + 1), float(h.y - 1)},
        {left0 + float(h.width + 2), top + float(h.height + 2), float(h.x + h.width + 1), float(h.y + h.height + 1)},
        {left0 + float(h.width + 2), top + float(h.height + 2), float(h.x + h.width + 1), float(h.y + h.height + 1)},
        {left0, top + float(h.height + 2), float(h.x - 1), float(h.y + h.height + 1)},
        {left0, top, float(h.x - 1), float(h.y - 1)},
        {left1, top, float(i.x - 1), float(i.y - 1)},
    };
    for (size_t k = 0; k < std::size(expected); ++k) {
        EXPECT_EQ(v[k].x, expected[k].x) << k;
        EXPECT_EQ(v[k].y, expected[k].y) << k;
        EXPECT_FLOAT_EQ(v[k].u, expected[k].u * slot->invWidth) << k;
        EXPECT_FLOAT_EQ(v[k].v, expected[k].v * slot->invHeight) << k;
        EXPECT_EQ(v[k].colour, 0x7F00FF00u) << k;
        EXPECT_EQ(v[k].z, 0.0f) << k;
    }
    Batch_Flush();

    // Nothing for an empty text, a width limit of 0, or a text of line breaks.
    for (int32_t limit : {-1, 0}) {
        Text_Draw("", -1, limit, 10, 20);
        EXPECT_EQ(g_DrawBatch.count, 0);
    }
    Text_Draw("Hi", -1, 0, 10, 20);
    Text_Draw("\n\n", -1, -1, 10, 20);
    EXPECT_EQ(g_DrawBatch.count, 0);
}

// Where the first glyph of the first line lands for each alignment: lines step by the separation;
// centring moves a line back by half its width (integer), bottom by the whole block.
TEST_F(TextDrawTest, AlignmentOfLines)
{
    const float left = -1.0f + float(Glyph('H').offset);
    const float top = -float(m_font->ascenderOffset) - 1.0f;
    const int32_t w = Width("HH");
    struct Case {
        int32_t halign, valign;
        float dx, dy;
    } cases[] = {
        {0, 0, 0, 0},
        {1, 0, float(-(w / 2)), 0},
        {2, 0, float(-w), 0},
        {0, 1, 0, -19},   // three lines of 13: 39 / 2
        {0, 2, 0, -39},
    };
    for (const Case& c : cases) {
        Text_SetHAlign(c.halign);
        Text_SetVAlign(c.valign);
        Text_Draw("HH\nH\nH", 13, -1, 100, 50);
        const std::vector<Vertex24> v = Queued();
        ASSERT_EQ(v.size(), 24u);
        EXPECT_EQ(v[0].x, 100 + c.dx + left) << c.halign << c.valign;
        EXPECT_EQ(v[0].y, 50 + c.dy + top) << c.halign << c.valign;
        // The second line is 13 further down.
        EXPECT_EQ(v[12].y - v[0].y, 13.0f);
        Batch_Flush();
    }

    // Transformed lines step by separation x y scale, and the middle moves back by half the block
    // in floating point: 19.5 x 2.
    Text_SetHAlign(0);
    Text_SetVAlign(1);
    Text_DrawTransformed("HH\nH\nH", 13, -1, 100, 50, 1, 2, 0);
    std::vector<Vertex24> v = Queued();
    ASSERT_EQ(v.size(), 24u);
    const float penTop = 50 - 39.0f - 2.0f * float(m_font->ascenderOffset);
    EXPECT_EQ(v[0].y, penTop - 2.0f);
    EXPECT_EQ(v[12].y - v[0].y, 26.0f);
    // The scaled glyph keeps its scaled border: (height + 2) x 2 high.
    EXPECT_EQ(v[2].y - v[0].y, float(Glyph('H').height + 2) * 2.0f);
    Batch_Flush();

    // Turned by 90 degrees the line runs upwards and the glyph's width along -y.
    Text_SetVAlign(0);
    Text_DrawTransformed("H", -1, -1, 100, 50, 1, 1, 90);
    v = Queued();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_NEAR(v[1].x - v[0].x, 0.0f, 1e-4f);
    EXPECT_NEAR(v[1].y - v[0].y, -float(Glyph('H').width + 2), 1e-4f);
    Batch_Flush();
}

// The colour forms blend the corner colours across the line; corner ids mark the low bits.
TEST_F(TextDrawTest, CornerColoursAndCornerIds)
{
    Text_DrawColour("HH", -1, -1, 0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, 10, 20, 1);
    std::vector<Vertex24> v = Queued();
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(v[0].colour, 0xFF0000FFu);    // top-left of the first glyph: colour 1
    EXPECT_EQ(v[7].colour, 0xFF00FF00u);    // top-right of the last: colour 2
    EXPECT_EQ(v[8].colour, 0xFFFF0000u);    // bottom-right of the last: colour 3
    EXPECT_EQ(v[4].colour, 0xFFFFFFFFu);    // bottom-left of the first: colour 4
    EXPECT_EQ(v[1].colour, 0xFF008080u);    // half way along the top
    Batch_Flush();

    g_DrawCornerIds = true;
    Draw_SetColour(0x808080);
    Text_Draw("H", -1, -1, 10, 20);
    v = Queued();
    ASSERT_EQ(v.size(), 6u);
    const uint32_t corners[4] = {v[0].colour, v[1].colour, v[2].colour, v[4].colour};
    EXPECT_EQ(corners[0] & 0x010001u, 0u);
    EXPECT_EQ(corners[1] & 0x010001u, 0x000001u);
    EXPECT_EQ(corners[2] & 0x010001u, 0x010000u);
    EXPECT_EQ(corners[3] & 0x010001u, 0x010001u);
    for (uint32_t c : corners)
        EXPECT_EQ(c & ~0x010001u, 0xFF808080u & ~0x010001u);
    Batch_Flush();
}

// Sprite fonts draw the frame a glyph names; a space advances without drawing.
TEST_F(TextDrawTest, SpriteFontsDrawFrames)
{
    std::vector<uint32_t> pixels(size_t(4) * 3 * 6, 0xFFFFFFFFu);
    auto* sprite = new CSprite;
    sprite->LoadFromPixels(reinterpret_cast<const uint8_t*>(pixels.data()), 4 * 3, 6, 3, true, true, false, 0, 0, true);
    const int32_t index = Sprite_Register(sprite);
    Text_SetFont(Font_AddSpriteExt(index, "ab ", false, 1));
    FakeGL_Clear();
    Text_Draw("ba a", -1, -1, 10, 20);
    Batch_Flush();
    std::vector<float> lefts;
    for (const FakeDraw& draw : FakeGL_Draws())
        for (size_t at = 0; at < draw.bytes.size(); at += size_t(6 * draw.stride)) {
            float x;
            std::memcpy(&x, draw.bytes.data() + at, 4);
            lefts.push_back(x);
        }
    // Advances of width 4 + separation 1.
    EXPECT_EQ(lefts, (std::vector<float>{10, 15, 25}));

    // Once the sprite is gone the font draws nothing.
    Sprite_Delete(index);
    Text_Draw("ab", -1, -1, 10, 20);
    EXPECT_EQ(g_DrawBatch.count, 0);
}

} // namespace
