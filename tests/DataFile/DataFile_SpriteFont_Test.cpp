// SPRT and FONT through the writer, the loader's two passes and the sprite and font tables.
#include "tests/DataFile/DataFile_Fixture.h"

#include "engine/Font/Font_Main.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Sprite/Sprite_Main.h"

namespace {

DFRegion Region(int16_t x, int16_t w, int16_t h)
{
    DFRegion r;
    r.x = x;
    r.width = r.targetWidth = r.boundingWidth = w;
    r.height = r.targetHeight = r.boundingHeight = h;
    return r;
}

class SpriteFontFileTest : public DataFileTest {
protected:
    void TearDown() override
    {
        Sprite_FreeNames();
        Font_FreeAll();
        DataFileTest::TearDown();
    }

    // Both passes over a file of these sprites, fonts and regions.
    static void LoadFile(const std::vector<DFSprite>& sprites, const std::vector<DFFont>& fonts,
                         const std::vector<DFRegion>& regions, uint32_t major = 2)
    {
        CDataFileWriter w;
        DFGeneral g;
        g.major = major;
        w.WriteGeneral(g);
        for (const DFSprite& s : sprites)
            if (!s.hole)
                w.AddString(s.name);
        for (const DFFont& f : fonts) {
            w.AddString(f.name);
            w.AddString(f.faceName);
        }
        w.WriteStrings();
        w.WriteSprites(sprites);
        w.WriteFonts(fonts);
        w.WriteRegions(regions);
        const std::vector<uint8_t> bytes = w.Finish();
        ASSERT_TRUE(Load(bytes));
        ASSERT_TRUE(LoadGameData());
        ASSERT_TRUE(Test_Errors().empty());
    }
};

// Three sprites and a hole: one mask for two frames, 3 x 3 masks with padding before the next
// entry, a rotated-rectangle sprite without masks; names, radii, speeds and frame regions.
TEST_F(SpriteFontFileTest, SpritesReadFromTheChunk)
{
    DFSprite two;
    two.name = "spr_two";
    two.originX = two.originY = 8;
    two.frames = {0, 1};
    std::vector<uint8_t> mask(32, 0);
    mask[0] = 0x80;   // row 0: pixel 0
    mask[1] = 0x01;   // row 0: pixel 15
    two.masks = {mask};
    two.speed = 15.0f;
    two.speedType = 0;
    DFSprite hole;
    hole.hole = true;
    DFSprite small;
    small.name = "spr_small";
    small.width = small.height = 3;
    small.frames = {2};
    small.masks = {{0xA0, 0x40, 0xA0}};
    DFSprite after;
    after.name = "spr_after";
    after.collisionKind = 2;
    after.bboxLeft = 1;
    after.bboxRight = 14;
    after.bboxTop = 2;
    after.bboxBottom = 13;
    after.frames = {0};
    LoadFile({two, hole, small, after}, {}, {Region(0, 16, 16), Region(16, 16, 16), Region(32, 3, 3)});

    EXPECT_EQ(Sprite_Count(), 4);
    EXPECT_EQ(Sprite_CountDefined(), 3);
    EXPECT_STREQ(Sprite_GetName(1), "<undefined>");
    EXPECT_STREQ(Sprite_GetName(4), "<undefined>");
    EXPECT_EQ(Sprite_FindByName("spr_small"), 2);
    EXPECT_EQ(Sprite_FindByName("spr_none"), -1);

    CSprite* s = Sprite_GetSprite(0);
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->name, "spr_two");
    EXPECT_EQ(s->frameCount, 2);
    EXPECT_EQ(s->boundingRadius, 12);
    EXPECT_EQ(s->playbackSpeed, 15.0f);
    EXPECT_EQ(s->speedType, 0);
    EXPECT_FALSE(s->separateMasks);
    EXPECT_EQ(s->GetFrameTexture(-1).region, reinterpret_cast<const TexturePageRegion*>(g_DataFile.regions[1]));
    EXPECT_EQ(s->GetFrameTexture(2).region, reinterpret_cast<const TexturePageRegion*>(g_DataFile.regions[0]));
    s->EnsureMasks();
    ASSERT_TRUE(s->masksBuilt);
    EXPECT_EQ(s->masks.size(), 1u);
    const uint8_t* m = s->MaskFor(1);   // the one mask serves both frames
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m[0], 1);
    EXPECT_EQ(m[1], 0);
    EXPECT_EQ(m[15], 1);
    EXPECT_EQ(m[16], 0);

    CSprite* tiny = Sprite_GetSprite(2);
    tiny->EnsureMasks();
    const uint8_t* t = tiny->MaskFor(0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(t, t + 9), (std::vector<uint8_t>{1, 0, 1, 0, 1, 0, 1, 0, 1}));

    const CSprite* last = Sprite_GetSprite(3);
    EXPECT_STREQ(last->name, "spr_after");
    EXPECT_TRUE(last->rotatedRect);
    EXPECT_FALSE(last->precise);
    EXPECT_EQ(last->boundingRadius, 23);
    EXPECT_EQ((std::vector<int32_t>{last->bboxLeft, last->bboxTop, last->bboxRight, last->bboxBottom}),
              (std::vector<int32_t>{1, 2, 14, 13}));
    EXPECT_EQ(last->dataFileMaskCount, 0);
}

// Files of major version 1 carry no speed: every sprite plays at 30 frames per second.
TEST_F(SpriteFontFileTest, MajorVersionOneKeepsTheDefaultSpeed)
{
    DFSprite s;
    s.name = "spr_old";
    s.currentLayout = false;
    s.frames = {0};
    LoadFile({s}, {}, {Region(0, 16, 16)}, 1);
    EXPECT_EQ(Sprite_GetSprite(0)->playbackSpeed, 30.0f);
    EXPECT_EQ(Sprite_GetSprite(0)->speedType, 0);
}

// A font entry: identity, range word, scale, in-place glyphs, measuring and the missing-glyph
// stand-in; a hole between fonts.
TEST_F(SpriteFontFileTest, FontsReadFromTheChunk)
{
    DFFont f;
    f.name = "fnt_main";
    f.faceName = "Face";
    f.size = 8.0f;
    f.region = 0;
    f.scaleX = 1.5f;
    f.ascender = 3;
    DFGlyph a, b, box;
    a.code = 'A';
    a.shift = 3;
    a.height = 12;
    b.code = 'B';
    b.shift = 3;
    box.code = 0x25AF;
    box.shift = 5;
    f.glyphs = {a, b, box};
    DFFont plain;
    plain.name = "fnt_plain";
    plain.glyphs = {a};
    LoadFile({}, {f, plain}, {Region(0, 64, 32)});

    ASSERT_EQ(Font_Count(), 2);
    EXPECT_EQ(Font_FindByName("fnt_plain"), 1);
    EXPECT_EQ(Font_FindByName("Fnt_plain"), -1);
    CFont* font = Font_GetFont(0);
    ASSERT_NE(font, nullptr);
    EXPECT_STREQ(font->GetName(), "Face");
    EXPECT_EQ(font->GetSize(), 8.0f);
    EXPECT_EQ(font->GetFirst(), 32);
    EXPECT_EQ(font->charset, 0);
    EXPECT_EQ(font->antialias, 0);
    EXPECT_EQ(font->ascenderOffset, 3);
    EXPECT_EQ(font->textureWidth, 64);
    EXPECT_EQ(font->textureHeight, 32);
    EXPECT_EQ(font->GetRegion(), reinterpret_cast<const TexturePageRegion*>(g_DataFile.regions[0]));
    EXPECT_EQ(font->lineHeight, 12);
    // The records are the data file's own.
    EXPECT_TRUE(DataFile_Contains(font->FindGlyph('A')));
    const uint32_t ab[] = {'A', 'B', 0};
    EXPECT_EQ(font->TextWidth(ab), 8);   // 4.5 truncated to 4, then 8.5 to 8
    const uint32_t missing[] = {'Z', 0};
    EXPECT_EQ(font->TextWidth(missing), 7);   // the U+25AF glyph stands in
    EXPECT_EQ(font->TextWidth(nullptr), 0);
    EXPECT_EQ(Font_GetFont(1)->FindGlyph('Z'), nullptr);
}

} // namespace
