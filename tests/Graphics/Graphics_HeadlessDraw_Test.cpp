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

// With the usual blending, an opaque page (drawn unblended) and a page with a transparent texel or a
// half-transparent draw (blended) each give the pixels blending asks for.
TEST_F(HeadlessDrawTest, OpaqueAndTranslucentDrawsGiveTheBlendedPixels)
{
    // 2 x 2 pages: red, green, blue and white; the second page's white texel is transparent.
    const uint8_t opaque[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    uint8_t holed[16];
    std::memcpy(holed, opaque, sizeof holed);
    holed[15] = 0;
    const int opaquePage = Texture_CreateFromPixels(2, 2, opaque, int(sizeof opaque));
    const int holedPage = Texture_CreateFromPixels(2, 2, holed, int(sizeof holed));
    constexpr uint32_t kGrey = 0xFF404040u, kBlue = 0xFFFF0000u, kWhite = 0xFFFFFFFFu;
    struct Case {
        int page;
        float alpha;
        uint32_t top, bottom;   // texel rows 0 and 1 at column 0, row 1 at column 1
        uint32_t bottomRight;
    } cases[] = {
        {opaquePage, 1.0f, kRed, kBlue, kWhite},
        {holedPage, 1.0f, kRed, kBlue, kGrey},
        // Half of each over grey: red 0xFF -> 0x9F or 0xA0, and 0x40 -> 0x20 + 0x20.
        {opaquePage, 0.5f, 0xFF2020A0u, 0xFFA02020u, 0xFFA0A0A0u},
    };
    Gfx_SetupLegacyView(0, 0, kSize, kSize, 0);
    g_GpuState.SetState(RenderState_BlendEnable, 1);
    Gfx_SetBlendMode(0);
    for (const Case& c : cases) {
        Draw_Clear(kGrey);
        TexturePageRegion region{0, 0, 2, 2, 0, 0, 2, 2, 2, 2, int16_t(c.page)};
        EXPECT_EQ(TexturePageRegion_DrawExt(&region, 0xFFFFFF, 0, 0, 0, 0, 8, 8, 0, c.alpha), 1);
        const std::vector<uint32_t> pixels = ReadBack();
        auto near = [](uint32_t got, uint32_t want) {
            for (int shift = 0; shift < 24; shift += 8) {
                const int a = int((got >> shift) & 0xFF), b = int((want >> shift) & 0xFF);
                if (a - b > 1 || b - a > 1)
                    return false;
            }
            return true;
        };
        EXPECT_PRED2(near, pixels[size_t(3) * kSize + 3], c.top) << c.page << " " << c.alpha;
        EXPECT_PRED2(near, pixels[size_t(12) * kSize + 3], c.bottom) << c.page << " " << c.alpha;
        EXPECT_PRED2(near, pixels[size_t(12) * kSize + 12], c.bottomRight) << c.page << " " << c.alpha;
        EXPECT_EQ(pixels[size_t(20) * kSize + 20], kGrey);
    }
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
