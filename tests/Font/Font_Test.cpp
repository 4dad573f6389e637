// Fonts: the built-in fonts, FreeType fonts and their glyph cache, the font table and sprite fonts.
#include "engine/Font/Font_Builtin.h"
#include "engine/Font/Font_Main.h"
#include "engine/Graphics/Graphics_Batch.h"
#include "engine/Graphics/Graphics_FrameState.h"
#include "engine/Graphics/Graphics_Text.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Textures.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Support/Support_Console.h"
#include "tests/support/Test_FileAreas.h"
#include "tests/support/Test_Support.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

const char* const kMonoFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// A sprite of `frames` frames, each w x h and fully opaque.
int32_t BlockSprite(int32_t frames, int32_t w, int32_t h)
{
    std::vector<uint32_t> pixels(size_t(w) * frames * h, 0xFFFFFFFFu);
    auto* sprite = new CSprite;
    sprite->LoadFromPixels(reinterpret_cast<const uint8_t*>(pixels.data()), w * frames, h, frames, true, true, false,
                           0, 0, true);
    return Sprite_Register(sprite);
}

class FontTest : public testing::Test {
protected:
    void SetUp() override
    {
        console.clear();
        Console_SetCaptureHook([](const char* text) { console += text; });
        Sprite_Init();
        Font_Init();
        Font_DynamicTextureSize = 1024;
        Font_AddAntialias = true;
    }
    void TearDown() override
    {
        Text_Shutdown();
        Font_FreeAll();
        Sprite_FreeNames();
        Texture_FreeAll();
        Console_SetCaptureHook(nullptr);
        Font_DynamicTextureSize = 1024;
        Font_AddAntialias = true;
    }
    void AddMonoFont() { std::filesystem::copy_file(kMonoFont, files.bundle + "mono.ttf"); }

    static inline std::string console;
    TestFileAreas files;
};

TEST_F(FontTest, BuiltinFonts)
{
    CFont font;
    font.InitBuiltin();
    EXPECT_STREQ(font.GetName(), "Roboto Mono");
    EXPECT_EQ(font.GetSize(), 11.0f);
    EXPECT_TRUE(font.GetBold());
    EXPECT_EQ(font.GetFirst(), 32);
    EXPECT_EQ(font.GetLast(), 127);
    EXPECT_EQ(font.charset, 1);
    EXPECT_EQ(font.antialias, 2);
    EXPECT_EQ(font.glyphCount, 96);
    ASSERT_NE(font.GetRegion(), nullptr);
    EXPECT_EQ(font.GetRegion()->width, 256);
    EXPECT_EQ(font.GetRegion()->height, 128);
    EXPECT_EQ(font.textureWidth, 256);
    EXPECT_GT(font.lineHeight, 8);
    EXPECT_GT(font.GlyphAdvance('W'), 0);
    EXPECT_EQ(font.GlyphAdvance('W'), font.GlyphAdvance('i'));   // a monospaced face

    CFont legacy;
    legacy.InitBuiltinLegacy(kDebugFontRects, kDebugFontFirst, kDebugFontLast, -1);
    EXPECT_STREQ(legacy.GetName(), "debug");
    EXPECT_EQ(legacy.glyphCount, 105);
    EXPECT_EQ(legacy.texelInset, 0.5f);
    EXPECT_EQ(legacy.antialias, 3);
    const CFontGlyph* a = legacy.FindGlyph('a');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->shift, int16_t(a->width));
    EXPECT_EQ(a->offset, 0);
}

TEST_F(FontTest, FreeTypeGlyphsRenderIntoTheCacheOnFirstUse)
{
    AddMonoFont();
    const int32_t index = Font_Add("mono.ttf", false, false, 32, 300, 12);
    EXPECT_EQ(index, 0);
    EXPECT_STREQ(Font_GetName(index), "__newfont0");
    CFont* font = Font_GetFont(index);
    EXPECT_EQ(font->GetLast(), 255);
    EXPECT_GT(font->glyphCount, 96);
    EXPECT_TRUE(console.find("Font character (0021)") != std::string::npos);
    EXPECT_NE(font->GetTextureId(), -1);
    CFontGlyph* b = font->FindGlyph('B');
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b->x, kGlyphNotCached);
    GLTexture* texture = Texture_GetGL(font->GetTextureId());
    ASSERT_NE(texture, nullptr);
    std::set<uint32_t> alphas;
    for (int32_t y = b->y; y < b->y + b->height; y++)
        for (int32_t x = b->x; x < b->x + b->width; x++)
            alphas.insert(texture->pixels[(size_t(y) * texture->width + x) * 4 + 3]);
    EXPECT_GT(alphas.size(), 2u);   // anti-aliased: more than on and off

    // With the setting off glyphs are one bit per pixel.
    Font_AddAntialias = false;
    CFont* mono = Font_GetFont(Font_Add("mono.ttf", false, false, 32, 127, 12));
    const CFontGlyph* m = mono->FindGlyph('B');
    GLTexture* monoTexture = Texture_GetGL(mono->GetTextureId());
    alphas.clear();
    for (int32_t y = m->y; y < m->y + m->height; y++)
        for (int32_t x = m->x; x < m->x + m->width; x++)
            alphas.insert(monoTexture->pixels[(size_t(y) * monoTexture->width + x) * 4 + 3]);
    EXPECT_EQ(alphas, (std::set<uint32_t>{0, 255}));
}

TEST_F(FontTest, CacheTextureSizeAndMissingFiles)
{
    // 95 characters plus the space glyph, advance and line height 12: 1024 and 512 hold more than
    // four cells per glyph, 256 does not.
    EXPECT_EQ(Font_CacheTextureSize(1024, 12, 12, 96), 256);
    EXPECT_EQ(Font_CacheTextureSize(1024, 60, 60, 2000), 1024);
    const int32_t index = Font_Add("absent.ttf", false, false, 32, 127, 12);
    EXPECT_TRUE(console.find("FreeType :: unable to find font file absent.ttf\n") != std::string::npos);
    EXPECT_EQ(Font_GetFont(index)->glyphCount, 0);
    EXPECT_EQ(Font_GetFont(index)->FindGlyph('A'), nullptr);
}

// More distinct glyphs in one frame than the cache has cells: every reuse flushes the batch first.
TEST_F(FontTest, ReusingACellDrawnThisFrameFlushesTheBatch)
{
    AddMonoFont();
    Font_DynamicTextureSize = 16;   // room for one cell
    CFont* font = Font_GetFont(Font_Add("mono.ttf", false, false, 32, 127, 8));
    ASSERT_EQ(font->cache.cellCount, 1);
    CFontGlyph* a = font->FindGlyph('A');
    g_DrawBatch.primitiveType = 4;
    const int before = g_DrawBatch.flushCount;
    CFontGlyph* b = font->FindGlyph('B');
    EXPECT_EQ(g_DrawBatch.flushCount, before + 1);
    EXPECT_EQ(a->x, kGlyphNotCached);
    EXPECT_NE(b->x, kGlyphNotCached);
    // A cell last used in an earlier frame is reused without a flush.
    Gfx_FrameNumber++;
    g_DrawBatch.primitiveType = 4;
    font->FindGlyph('A');
    EXPECT_EQ(g_DrawBatch.flushCount, before + 1);
    EXPECT_EQ(b->x, kGlyphNotCached);
    g_DrawBatch.primitiveType = -1;
}

TEST_F(FontTest, TableSlotsNamesAndDeletion)
{
    const int32_t sprite = BlockSprite(3, 4, 6);
    EXPECT_STREQ(Font_GetName(-1), "<undefined>");
    const int32_t a = Font_AddSprite(sprite, 'a', false, 0);
    const int32_t b = Font_AddSprite(sprite, 'x', false, 0);
    EXPECT_EQ(Font_FindByName("__newfont1"), b);
    EXPECT_EQ(Font_Delete(a), 1);
    EXPECT_EQ(Font_Delete(a), 0);
    EXPECT_FALSE(Font_Exists(a));
    EXPECT_STREQ(Font_GetName(a), "<undefined>");
    EXPECT_EQ(Font_FindByName("__newfont0"), -1);
    EXPECT_EQ(Font_AddSprite(sprite, 'a', false, 0), 2);
    EXPECT_EQ(Font_CountDefined(), 2);
    EXPECT_EQ(Font_ReplaceSpriteExt(1, sprite, "Q", false, 0), 1);
    EXPECT_EQ(Font_GetFont(1)->glyphs[0]->code, ' ');
    EXPECT_EQ(Font_GetFont(1)->glyphs[1]->code, 'Q');
    EXPECT_STREQ(Font_GetName(1), "__newfont1");
    EXPECT_EQ(Font_ReplaceSprite(9, sprite, 'a', false, 0), 0);
}

struct SpriteFontCase {
    const char* text;
    int32_t frames;
    std::vector<uint16_t> codes;   // sorted
    int16_t spaceShift;
};

TEST_F(FontTest, SpriteFonts)
{
    const SpriteFontCase cases[] = {
        {"ABC", 10, {' ', 'A', 'B', 'C'}, 18},          // a space is appended with the widest shift
        {"AB C", 10, {' ', 'A', 'B', 'C'}, 18},         // the text's own space
        {"", 10, {' '}, -999},                          // only the appended space
        {"ABCDEF", 3, {' ', 'A', 'B', 'C'}, 18},        // no more characters than frames
    };
    for (const SpriteFontCase& c : cases) {
        const int32_t sprite = BlockSprite(c.frames, 16, 5);
        CFont* font = Font_GetFont(Font_AddSpriteExt(sprite, c.text, false, 2));
        std::vector<uint16_t> codes;
        for (int32_t i = 0; i < font->glyphCount; i++)
            codes.push_back(font->glyphs[i]->code);
        EXPECT_EQ(codes, c.codes) << c.text;
        EXPECT_EQ(font->FindGlyph(' ')->shift, c.spaceShift) << c.text;
        if (c.codes.size() > 1)
            EXPECT_EQ(font->GlyphAdvance('A'), 18) << c.text;   // 16 wide, separation 2
        EXPECT_EQ(font->lineHeight, 5);
    }
    // Frame per character in text order; proportional glyphs take the frame's extent.
    const int32_t sprite = BlockSprite(4, 8, 8);
    CFont* font = Font_GetFont(Font_AddSpriteExt(sprite, "ba", true, 1));
    EXPECT_EQ(font->FindGlyph('b')->width, 0);
    EXPECT_EQ(font->FindGlyph('a')->width, 1);
    EXPECT_EQ(font->GlyphAdvance('a'), 9);
    EXPECT_EQ(Font_GetFont(Font_AddSpriteExt(99, "ab", true, 1))->glyphCount, 0);
}

} // namespace
