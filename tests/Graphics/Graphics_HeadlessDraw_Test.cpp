// The draw pipeline on a real GL ES context (Mesa, headless, 64 x 64): device start, quads and
// shapes through the batch and the default programs, read back; PNG saving of the screen.
#include "tests/Graphics/Graphics_HeadlessFixture.h"

#include <GLES2/gl2.h>

namespace {

using namespace headless;

TEST_F(HeadlessDrawTest, DeviceStartsWithWhiteTextureAndBuildsDefaultProgramsAtFirstUse)
{
    EXPECT_TRUE(g_DeviceInitialised);
    EXPECT_EQ(g_WhiteTextureId, 0);
    for (int e = 0; e < kDefaultProgramCount; ++e)
        EXPECT_EQ(g_DefaultPrograms[e], -1) << e;
    // A white rectangle (the white texture, untinted) builds none of them; a green one builds the
    // unlit textured program and no other.
    Draw_Clear(kBlack);
    Draw_SetColour(0xFFFFFF);
    Draw_Rectangle(false, 0, 0, 8, 8);
    Batch_Flush();
    for (int e = 0; e < kDefaultProgramCount; ++e)
        EXPECT_EQ(g_DefaultPrograms[e], -1) << e;
    Draw_SetColour(0x00FF00);
    Draw_Rectangle(false, 0, 0, 8, 8);
    Batch_Flush();
    for (int e = 0; e < kDefaultProgramCount; ++e)
        EXPECT_EQ(g_DefaultPrograms[e] >= 0, e == 0) << e;
    // Every one of them compiles and links on the real driver.
    DefaultShader_BuildAll();
    for (int e = 0; e < kDefaultProgramCount; ++e)
        EXPECT_GE(g_DefaultPrograms[e], 0) << e;
    for (const std::string& line : Gpu_ConsoleLines())
        EXPECT_EQ(line.find("Error compiling"), std::string::npos) << line;
    EXPECT_EQ(g_CullRect.left, 0);
    EXPECT_EQ(g_CullRect.right, kSize);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(HeadlessDrawTest, RegionAndRectangleCoverExactlyTheirPixels)
{
    std::vector<uint8_t> red(32 * 32 * 4);
    for (size_t i = 0; i < red.size(); i += 4) {
        red[i] = 255;
        red[i + 3] = 255;
    }
    const int page = Texture_CreateFromPixels(32, 32, red.data(), int(red.size()));

    // Room area (96, 48)..(160, 112) on the screen: the region at (100, 50) with crop (4, 6) covers
    // room (104, 56)..(114, 68), pixels (8, 8)..(18, 20).
    Gfx_SetupLegacyView(96, 48, kSize, kSize, 0);
    Draw_Clear(kBlack);
    TexturePageRegion region{0, 0, 10, 12, 4, 6, 10, 12, 32, 32, int16_t(page)};
    EXPECT_EQ(TexturePageRegion_Draw(&region, 100, 50), 1);
    ExpectBox(ReadBack(), 8, 8, 18, 20, kRed, kBlack);

    // A filled rectangle (0, 0)..(9, 9) is ten pixels each way.
    Gfx_SetupLegacyView(0, 0, kSize, kSize, 0);
    Draw_Clear(kBlack);
    Draw_SetColour(0x00FF00);
    Draw_Rectangle(false, 0, 0, 9, 9);
    ExpectBox(ReadBack(), 0, 0, 10, 10, 0xFF00FF00u, kBlack);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The viewport is given to GL from the bottom: a port at the top of the screen draws into the
// first rows read back.
TEST_F(HeadlessDrawTest, ViewportAtTheTopDrawsTheTopRows)
{
    Gfx_SetupLegacyView(0, 0, kSize, kSize, 0);
    Draw_Clear(kBlack);
    Gfx_SetViewport(0, 0, 32, 16);
    Gfx_SetupLegacyView(0, 0, 32, 16, 0);
    Draw_SetColour(0x00FF00);
    Draw_Rectangle(false, 0, 0, 31, 15);
    Gfx_SetViewport(0, 0, kSize, kSize);
    ExpectBox(ReadBack(), 0, 0, 32, 16, 0xFF00FF00u, kBlack);
}

// White text in the built-in font on black: every pixel of the glyph's cell shows the page's
// coverage there, and nothing is drawn outside the cell.
TEST_F(HeadlessDrawTest, TextInTheBuiltInFontShowsItsGlyph)
{
    Sprite_Init();
    Font_Init();
    LayerGameFlag = true;
    Gfx_SetupLegacyView(0, 0, kSize, kSize, 0);
    Draw_Clear(kBlack);
    Draw_SetColour(0xFFFFFF);
    Text_Draw("R", -1, -1, 8, 8);
    const std::vector<uint32_t> pixels = ReadBack();
    const CFont* font = Text_SelectFont();
    const CFontGlyph& g = *const_cast<CFont*>(font)->FindGlyph('R');
    int pageWidth = 0, pageHeight = 0;
    uint8_t* page = PNG_Decode(kBuiltinFontPng, kBuiltinFontPngLength, &pageWidth, &pageHeight, false);
    ASSERT_NE(page, nullptr);
    // The cell with its one-pixel border.
    const int left = 8 - 1 + g.offset, top = 8 - 1 - font->ascenderOffset;
    const int right = left + g.width + 2, bottom = top + g.height + 2;
    int wrong = 0, lit = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            int expected = 0;
            if (x >= left && x < right && y >= top && y < bottom) {
                const uint8_t* texel = page + (size_t(g.y - 1 + y - top) * pageWidth + size_t(g.x - 1 + x - left)) * 4;
                expected = texel[0] * texel[3] / 255;
            }
            const int red = int(pixels[size_t(y) * kSize + x] & 0xFF);
            lit += red > 0;
            if (std::abs(red - expected) > 2 && wrong++ < 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << red << ", not " << expected;
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(lit, 10);
    PNG_FreeDecoded(page);
    Text_Shutdown();
    Font_FreeAll();
    LayerGameFlag = false;
}

TEST_F(HeadlessDrawTest, CompileErrorKeepsTheDriversLog)
{
    char* error = nullptr;
    EXPECT_EQ(ShaderProgram_Add("void main() { gl_Position = vec4(0.0); }", "void main() { undefined_thing; }", &error,
                                0, nullptr),
              -1);
    ASSERT_NE(error, nullptr);
    EXPECT_NE(std::string(error).find("undefined_thing"), std::string::npos) << error;
    MEM_FREE(error);
}

TEST_F(HeadlessDrawTest, SavedScreenReadsBackRowForRow)
{
    TestFileAreas areas;
    Gfx_SetupLegacyView(0, 0, kSize, kSize, 0);
    Draw_Clear(kBlack);
    // A different colour on every row, so a flipped or shifted image shows.
    for (int y = 0; y < kSize; ++y) {
        Draw_SetColour(Colour_Pack(uint8_t(y * 4), uint8_t(255 - y * 4), uint8_t(y)));
        Draw_Rectangle(false, 0, float(y), kSize - 1, float(y));
    }
    uint8_t* block = Gfx_ReadScreenPixels(0, 0, kSize, kSize);
    ASSERT_TRUE(write_png_file("shots/screen.png", block, kSize, kSize));
    uint32_t length = 0;
    void* file = LoadSave_ReadSaveFile("shots/screen.png", &length);
    ASSERT_NE(file, nullptr);
    int width = 0, height = 0;
    uint8_t* decoded = PNG_Decode(static_cast<const uint8_t*>(file), length, &width, &height, false);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(width, kSize);
    EXPECT_EQ(height, kSize);
    EXPECT_EQ(std::memcmp(decoded, block, size_t(kSize) * kSize * 4), 0);
    EXPECT_EQ(decoded[0], 0);
    EXPECT_EQ(decoded[(size_t(kSize) * 10) * 4], 40);
    PNG_FreeDecoded(decoded);
    MEM_FREE(file);
    MEM_FREE(block);
}

} // namespace
