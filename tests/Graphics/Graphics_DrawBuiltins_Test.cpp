// The drawing built-ins called by name as compiled game code calls them: colour arithmetic and
// state, the blend-mode table and clearing read back from a real GL context, sprites and the
// typed entries, text measuring and drawing.
#include "engine/Buffer/Buffer_Binary.h"
#include "engine/Buffer/Buffer_Table.h"
#include "engine/Font/Font_Class.h"
#include "engine/Function/Function_Gif.h"
#include "engine/Function/Function_Graphics.h"
#include "engine/Graphics/Graphics_Surface.h"
#include "engine/Graphics/Graphics_Window.h"
#include "engine/Run/Run_Frame.h"
#include "engine/Sprite/Sprite_Class.h"
#include "tests/Graphics/Graphics_HeadlessFixture.h"
#include "tests/support/Test_Builtins.h"
#include "tests/support/Test_FileAreas.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

using namespace headless;

// The headless context with the drawing set registered and errors recorded.
class DrawBuiltinsTest : public HeadlessDrawTest {
protected:
    void SetUp() override
    {
        HeadlessDrawTest::SetUp();
        Code_Function_Clear();
        Test_ClearErrors();
        Error_ClearAbort();
        Test_SetThrowOnFatal(false);
        Graphics_RegisterFunctions();
        Gfx_SetupLegacyView(0, 0, kSize, kSize, 0);
    }
    void TearDown() override
    {
        Test_SetThrowOnFatal(true);
        Test_ClearErrors();
        Error_ClearAbort();
        Code_Function_Clear();
        Code_ResetTempStrings();
        HeadlessDrawTest::TearDown();
    }
    static Value Call(const char* name, std::initializer_list<Value> args = {})
    {
        return Test_CallBuiltin(name, args.begin(), args.size());
    }
    static double Real(const char* name, std::initializer_list<Value> args = {}) { return Call(name, args).real(); }
    static uint32_t PixelAt(int x, int y) { return ReadBack()[size_t(y) * kSize + size_t(x)]; }
    // The runtime errors reported since the last call (their messages, in order), cleared.
    static std::vector<std::string> TakeReports()
    {
        std::vector<std::string> reports;
        for (const std::string& line : Gpu_ConsoleLines()) {
            if (line.rfind("ERROR!!! :: ", 0) != 0)
                continue;
            const size_t end = line.rfind("\n\n\n");
            const size_t start = end == std::string::npos ? 12 : end + 3;
            reports.push_back(line.substr(start, line.find('\n', start) - start));
        }
        Gpu_ConsoleLines().clear();
        Error_ClearAbort();
        return reports;
    }
};

TEST_F(DrawBuiltinsTest, ColourArithmetic)
{
    const struct {
        const char* name;
        std::initializer_list<Value> args;
        double expected;
    } cases[] = {
        {"make_colour_rgb", {300, 0, 0}, 300},   // red spills into green, unmasked
        {"make_color", {0, 0, 256}, 16777216},
        {"make_colour_rgb", {1, 2, 3}, 1 + 2 * 256 + 3 * 65536},
        {"colour_get_red", {-1}, 255},
        {"color_get_blue", {0x123456}, 0x12},
        {"colour_get_green", {0x123456}, 0x34},
        {"merge_colour", {0x000000, 0x0000C8, 0.0}, 0x000000},
        {"merge_colour", {0x000010, 0x0000C8, 1.0}, 0x0000C8},
        {"merge_color", {0, 200, 2.0}, 144},   // 400 keeps its low 8 bits
        {"colour_get_value", {0x0000FF}, 255},
        {"colour_get_saturation", {0x808080}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Test_CallBuiltin(c.name, c.args.begin(), c.args.size()).real(), c.expected) << c.name;
    EXPECT_EQ(Real("make_colour_hsv", {-10, 300, 128}), Real("make_colour_hsv", {0, 255, 128}));
    EXPECT_EQ(Colour_MakeRGB(300, 0, 0), 300);
    EXPECT_EQ(Colour_GetRed(0xFFFFFFFFu), 255);
    EXPECT_EQ(Colour_GetBlue(0x123456u), 0x12);
}

TEST_F(DrawBuiltinsTest, DrawStateReadsBack)
{
    Call("draw_set_alpha", {0.5});
    Call("draw_set_colour", {0x123456});
    EXPECT_EQ(Real("draw_get_colour"), 0x123456);   // never the alpha byte
    EXPECT_FLOAT_EQ(float(Real("draw_get_alpha")), 127 * 0.003921569f);
    Call("draw_set_alpha", {1.5});
    EXPECT_EQ(Real("draw_get_alpha"), 1.0);
    for (const auto& [asked, kept] : {std::pair{1, 4}, {30, 28}, {100, 64}, {8, 8}}) {
        Call("draw_set_circle_precision", {asked});
        EXPECT_EQ(Real("draw_get_circle_precision"), kept) << asked;
    }
    Call("draw_set_alpha_test", {1});
    Call("draw_set_alpha_test_ref_value", {40});
    EXPECT_EQ(Real("draw_get_alpha_test"), 1);
    EXPECT_EQ(Real("draw_get_alpha_test_ref_value"), 40);
    Call("draw_set_alpha_test", {0});
    EXPECT_EQ(Real("draw_get_alpha_test"), 0);
}

TEST_F(DrawBuiltinsTest, ClearAndAlphaReadBack)
{
    // draw_clear is always opaque; draw_clear_alpha puts the alpha in the top byte.
    Call("draw_clear_alpha", {0x0000FF, 0.0});
    EXPECT_EQ(PixelAt(0, 0), 0x000000FFu);
    Call("draw_clear", {0x00FF00});
    EXPECT_EQ(PixelAt(5, 5), 0xFF00FF00u);

    // Half-alpha white over black: every channel half-way.
    Call("draw_clear", {0});
    Call("draw_set_colour", {0xFFFFFF});
    Call("draw_set_alpha", {0.5});
    Call("draw_rectangle", {0, 0, 15, 15, 0});
    const uint32_t p = PixelAt(4, 4);
    EXPECT_NEAR(int(p & 0xFF), 127, 1);
    EXPECT_NEAR(int((p >> 16) & 0xFF), 127, 1);
    Call("draw_set_alpha", {1});
}

// The four blend modes of 0x808080 over 0x404040, each channel (one colour unit of rounding).
TEST_F(DrawBuiltinsTest, BlendModeTable)
{
    const struct {
        int mode;
        int expected;
    } cases[] = {{0, 128}, {1, 192}, {2, 160}, {3, 32}};
    for (const auto& c : cases) {
        Call("draw_set_blend_mode", {0});
        Call("draw_clear", {0x404040});
        Call("draw_set_blend_mode", {c.mode});
        Call("draw_set_colour", {0x808080});
        Call("draw_rectangle", {0, 0, 7, 7, 0});
        Call("draw_set_blend_mode", {0});
        const uint32_t p = PixelAt(3, 3);
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(int((p >> shift) & 0xFF), c.expected, 1) << "mode " << c.mode << " shift " << shift;
    }
    // The ext form with the normal factors gives the normal result.
    Call("draw_clear", {0x404040});
    Call("draw_set_blend_mode_ext", {5, 6});
    Call("draw_rectangle", {0, 0, 7, 7, 0});
    EXPECT_NEAR(int(PixelAt(2, 2) & 0xFF), 128, 1);
}

TEST_F(DrawBuiltinsTest, PrimitivesAndLists)
{
    Call("draw_clear", {0});
    Call("draw_set_colour", {0x0000FF});
    Call("draw_primitive_begin", {4});
    Call("draw_vertex", {0, 0});
    Call("draw_vertex", {32, 0});
    Call("draw_vertex", {0, 32});
    Call("draw_primitive_end");
    EXPECT_EQ(PixelAt(4, 4), kRed);
    EXPECT_EQ(PixelAt(40, 40), kBlack);

    // Triangle and round-rectangle outlines read a real (0.3 is true), the others a boolean.
    Call("draw_clear", {0});
    Call("draw_triangle", {0, 0, 40, 0, 0, 40, 0.3});
    EXPECT_EQ(PixelAt(8, 8), kBlack);
    Call("draw_rectangle", {0, 0, 20, 20, 0.3});
    EXPECT_EQ(PixelAt(8, 8), kRed);

    // A texture value that names nothing is refused.
    TakeReports();
    Call("draw_primitive_begin_texture", {4, 9999});
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"Illegal texture supplied."});
}

TEST_F(DrawBuiltinsTest, MissingResourcesReportAndDrawNothing)
{
    Sprite_Init();
    TakeReports();
    Call("draw_path", {99, 0, 0, 0});
    Call("draw_sprite", {42, 0, 0, 0});
    Call("draw_sprite_pos", {42, 0, 0, 0, 1, 0, 1, 1, 0, 1, 1});
    LayerGameFlag = true;
    Call("draw_background", {42, 0, 0});
    const std::vector<std::string> expected = {
        "Trying to drawn non-existing path.", "Trying to draw non-existing sprite.",
        "Trying to draw non-existing sprite.", "Trying to draw non-existing background."};
    EXPECT_EQ(TakeReports(), expected);
    // The typed entries stop the game instead.
    Draw_SpriteExt(nullptr, 42, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
    ASSERT_EQ(Test_Errors().size(), 1u);
    EXPECT_NE(Test_Errors()[0].find("Unable to render sprite 42"), std::string::npos);
}

TEST_F(DrawBuiltinsTest, BitmapOnlyBuiltinsRefuseOtherSprites)
{
    Sprite_Init();
    auto* sprite = new CSprite();
    sprite->type = SPRITE_TYPE_SKELETAL;
    const int32_t skeletal = Sprite_Register(sprite);
    sprite = new CSprite();
    sprite->type = SPRITE_TYPE_VECTOR;
    const int32_t vector = Sprite_Register(sprite);
    TakeReports();
    Call("draw_sprite_part", {skeletal, 0, 0, 0, 4, 4, 0, 0});
    Call("draw_sprite_general", {vector, 0, 0, 0, 4, 4, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1});
    Call("draw_sprite_stretched", {skeletal, 0, 0, 0, 4, 4});   // not refused
    const std::vector<std::string> expected = {"draw_sprite_part: not supported for skeleton based sprites",
                                               "draw_sprite_general: not supported for vector sprites"};
    EXPECT_EQ(TakeReports(), expected);
    Sprite_Init();
}

TEST_F(DrawBuiltinsTest, TextStateMeasureAndDraw)
{
    Sprite_Init();
    Font_Init();
    LayerGameFlag = true;
    Call("draw_set_halign", {5});
    EXPECT_EQ(Real("draw_get_halign"), 0);
    Call("draw_set_valign", {2});
    EXPECT_EQ(Real("draw_get_valign"), 2);
    Call("draw_set_valign", {0});
    Call("draw_set_font", {77});
    EXPECT_EQ(Real("draw_get_font"), -1);

    const int32_t line = Text_SelectFont()->lineHeight;
    ASSERT_GT(line, 0);
    EXPECT_EQ(Real("string_height", {""}), 0);
    EXPECT_EQ(Real("string_height", {"A\nB"}), 2 * line);
    EXPECT_EQ(Real("string_height_ext", {"A\nB", 20, -1}), line + 20);
    EXPECT_EQ(Real("string_height", {"A#B"}), line);   // # is a plain character here
    EXPECT_EQ(Real("string_width_ext", {"AB CD", 5, -1}), Real("string_width_ext", {"AB CD", 50, -1}));
    // Numbers draw as their text: 3 is one glyph wide, 3.5 is "3.50".
    EXPECT_EQ(Real("string_width", {"3"}), Real("string_width", {3}));
    EXPECT_EQ(Real("string_width", {"3.50"}), Real("string_width", {3.5}));

    // draw_text of any value draws; the measure built-ins refuse an undefined one.
    Call("draw_clear", {0});
    Call("draw_set_colour", {0xFFFFFF});
    Call("draw_text", {8, 8, Value()});
    int lit = 0;
    for (uint32_t p : ReadBack())
        lit += p != kBlack;
    EXPECT_GT(lit, 0);
    EXPECT_TRUE(Test_Errors().empty());
    Call("string_width", {Value()});
    EXPECT_EQ(Test_Errors().size(), 1u);

    char* text = nullptr;
    Value_ToNewText(Value(2.25), 4, &text);
    EXPECT_STREQ(text, "2.25");
    MEM_FREE(text);
    Text_Shutdown();
    Font_FreeAll();
}

} // namespace

namespace {

class SurfaceBuiltinsTest : public DrawBuiltinsTest {
protected:
    void SetUp() override
    {
        DrawBuiltinsTest::SetUp();
        Surface_InitMap();
    }
    void TearDown() override
    {
        Surface_FreeAll();
        DrawBuiltinsTest::TearDown();
    }
    // Fills a surface with one colour and alpha through the built-ins.
    static void Fill(double id, int colour, double alpha)
    {
        Call("surface_set_target", {id});
        Call("draw_clear_alpha", {colour, alpha});
        Call("surface_reset_target");
    }
};

TEST_F(SurfaceBuiltinsTest, PixelsReadBackWithAndWithoutAlpha)
{
    const double s = Real("surface_create", {16, 8});
    ASSERT_GE(s, 0);
    EXPECT_EQ(Real("surface_get_width", {s}), 16);
    Fill(s, 0x336699, 0.0);
    EXPECT_EQ(Real("surface_getpixel", {s, 3, 3}), 0x336699);
    EXPECT_EQ(Real("surface_getpixel_ext", {s, 3, 3}), 0x00336699);
    Fill(s, 0x336699, 1.0);
    EXPECT_EQ(Real("surface_getpixel_ext", {s, 3, 3}), double(0xFF336699u));

    // A missing surface: the error, 0 for the plain read, undefined for the ext one.
    TakeReports();
    EXPECT_EQ(Call("surface_getpixel", {77, 0, 0}).real(), 0);
    EXPECT_EQ(Call("surface_getpixel_ext", {77, 0, 0}).kind(), uint32_t(KIND_UNDEFINED));
    EXPECT_EQ(TakeReports(), std::vector<std::string>(2, "Trying to use non-existing surface."));
}

// The copy replaces the destination's pixels (a transparent source clears them) and leaves the
// blend state as it found it.
TEST_F(SurfaceBuiltinsTest, CopyReplacesPixelsAndRestoresState)
{
    const double destination = Real("surface_create", {16, 16});
    const double source = Real("surface_create", {4, 4});
    Fill(destination, 0x0000FF, 1.0);
    Fill(source, 0x00FF00, 0.0);
    const uint32_t blendBefore = g_GpuState.GetState(RenderState_BlendEnable);
    const uint32_t depthBefore = g_GpuState.GetState(RenderState_ZTestEnable);
    Call("surface_copy", {destination, 2, 2, source});
    EXPECT_EQ(Real("surface_getpixel_ext", {destination, 3, 3}), double(0x0000FF00u));
    EXPECT_EQ(Real("surface_getpixel_ext", {destination, 8, 8}), double(0xFF0000FFu));
    EXPECT_EQ(g_GpuState.GetState(RenderState_BlendEnable), blendBefore);
    EXPECT_EQ(g_GpuState.GetState(RenderState_ZTestEnable), depthBefore);
    EXPECT_EQ(Real("surface_get_target"), -1);

    // A part: the source's 2 x 2 corner at (10, 10).
    Fill(source, 0xFFFFFF, 1.0);
    Call("surface_copy_part", {destination, 10, 10, source, 0, 0, 2, 2});
    EXPECT_EQ(Real("surface_getpixel", {destination, 11, 11}), 0xFFFFFF);
    EXPECT_EQ(Real("surface_getpixel", {destination, 12, 12}), 0x0000FF);

    TakeReports();
    Call("surface_copy", {destination, 0, 0, 99});
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"Trying to use non-existing surface."});
}

TEST_F(SurfaceBuiltinsTest, LifeCycleAndTargets)
{
    // Size 0 stops the game and makes no surface.
    EXPECT_EQ(Real("surface_create", {0, 8}), -1);
    ASSERT_EQ(Test_Errors().size(), 1u);
    EXPECT_EQ(Test_Errors()[0], "Can't create a surface with either a width or height of 0");
    Test_ClearErrors();

    const double s = Real("surface_create", {8, 8});
    EXPECT_EQ(Real("surface_get_target"), -1);
    EXPECT_EQ(Real("surface_set_target", {s}), 1);
    EXPECT_EQ(Real("surface_get_target"), s);
    EXPECT_EQ(Real("surface_get_target_ext", {4}), -1);

    // In use: neither freed nor resized.
    TakeReports();
    Call("surface_free", {s});
    EXPECT_EQ(Real("surface_exists", {s}), 1);
    EXPECT_EQ(Real("surface_resize", {s, 4, 4}), 0);
    EXPECT_EQ(Test_Errors().size(), 1u);
    Test_ClearErrors();
    const std::vector<std::string> inUse = {
        "Surface in use via surface_set_target(). It can not be freed until it has been removed from the surface "
        "stack.",
        "Surface in use via surface_set_target(). It can not be resized until it has been removed from the surface "
        "stack."};
    EXPECT_EQ(TakeReports(), inUse);
    EXPECT_EQ(Real("surface_reset_target"), 1);

    // Sizes run 1..8192; a refusal answers 0.
    const struct {
        int w, h;
        double answer;
    } sizes[] = {{8192, 4, 1}, {8193, 4, 0}, {0, 4, 0}, {4, -1, 0}};
    for (const auto& c : sizes)
        EXPECT_EQ(Real("surface_resize", {s, c.w, c.h}), c.answer) << c.w << " x " << c.h;
    EXPECT_EQ(TakeReports(), std::vector<std::string>(3, "Invalid surface dimensions"));
    EXPECT_EQ(Real("surface_get_width", {s}), 8192);

    Call("surface_free", {-1});
    Call("surface_free", {s});
    EXPECT_EQ(Real("surface_exists", {s}), 0);
    EXPECT_EQ(Real("surface_get_width", {s}), -1);
    EXPECT_EQ(Call("surface_get_texture", {s}).kind(), uint32_t(KIND_PTR));
    EXPECT_EQ(Real("surface_resize", {s, 4, 4}), 0);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"Surface does not exist"});
}

} // namespace

namespace {

TEST_F(SurfaceBuiltinsTest, TextureValuesAndSizes)
{
    const double s = Real("surface_create", {16, 8});
    const Value texture = Call("surface_get_texture", {s});
    EXPECT_EQ(Real("texture_exists", {texture}), 1);
    const Value uvs = Call("texture_get_uvs", {texture});
    ASSERT_EQ(uvs.length(), 8);
    const double defaults[8] = {0, 0, 1, 1, 0, 0, 1, 1};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(uvs.at(i), defaults[i]) << i;
    const int id = Texture_IdFromValue(texture);
    ASSERT_GE(id, 0);
    EXPECT_EQ(Real("texture_get_width", {texture}), double(Texture_GetUVWidth(id)));
    EXPECT_EQ(Real("texture_get_width", {12345}), 1);
    EXPECT_EQ(Real("texture_exists", {12345}), 0);

    for (int scale : {1, 2, 8})
        Call("texture_global_scale", {scale});
    EXPECT_TRUE(Test_Errors().empty());
    for (int scale : {0, 3, -2}) {
        Call("texture_global_scale", {scale});
        ASSERT_EQ(Test_Errors().size(), 1u) << scale;
        EXPECT_EQ(Test_Errors()[0],
                  "texture global scale needs to be a positive power of 2 integer (i.e. 1, 2, 4, 8....)");
        Test_ClearErrors();
        Error_ClearAbort();
    }
    Call("texture_global_scale", {1});
}

TEST_F(DrawBuiltinsTest, DisplayAndWindowSettings)
{
    Call("display_set_timing_method", {1});
    Call("display_set_timing_method", {2});
    EXPECT_EQ(Real("display_get_timing_method"), 1);
    Call("display_set_timing_method", {0});
    EXPECT_EQ(Real("display_get_timing_method"), 0);
    Call("window_set_cursor", {5});
    EXPECT_EQ(Real("window_get_cursor"), 0);
    Call("window_set_colour", {0x123456});
    EXPECT_EQ(Real("window_get_color"), 0x123456);
    EXPECT_EQ(Real("window_get_width"), Real("display_get_width"));
    Call("window_set_caption", {"Orrery"});
    EXPECT_EQ(Call("window_get_caption").text(), "Orrery");
    EXPECT_EQ(Call("window_get_visible_rects", {0, 0, 1, 1}).kind(), uint32_t(KIND_ARRAY));

    // Asked twice in a frame, the reset still runs once, before the next frame.
    Run_FrameState.graphicsResetCountdown = 0;
    Call("display_reset", {0, 1});
    Call("display_reset", {0, 1});
    EXPECT_EQ(Run_FrameState.graphicsResetCountdown, 1);
    EXPECT_EQ(Run_FrameState.baseSwapInterval, 1);
    Run_FrameState.graphicsResetCountdown = 0;
    Window_SetCaption(nullptr);
}

TEST_F(DrawBuiltinsTest, ScreenPixelsKeepOrDropTheAlpha)
{
    Call("draw_clear_alpha", {0x336699, 0.0});
    EXPECT_EQ(Real("draw_getpixel", {4, 4}), 0x336699);
    EXPECT_EQ(Real("draw_getpixel_ext", {4, 4}), 0x00336699);
}

} // namespace

namespace {

// Animated-image recording from surfaces, read back through giflib's decoder.
class GifRecordingTest : public SurfaceBuiltinsTest {
protected:
    void SetUp() override
    {
        SurfaceBuiltinsTest::SetUp();
        Code_Function_Add("gif_add_surface", F_GifAddSurface, 3);
        Code_Function_Add("gif_save", F_GifSave, 2);
        Code_Function_Add("gif_save_buffer", F_GifSaveBuffer, 1);
        Code_Function_Add("gif_open", F_GifOpen, -1);
    }
    void TearDown() override
    {
        Gif_FreeAll();
        Buffer_FreeAll();
        SurfaceBuiltinsTest::TearDown();
    }

    struct Decoded {
        std::string bytes;
        GifFileType* gif = nullptr;
        size_t at = 0;
        ~Decoded()
        {
            int error = 0;
            if (gif)
                DGifCloseFile(gif, &error);
        }
    };
    // The finished file in a buffer, decoded whole; the buffer is released.
    static void Decode(int32_t buffer, Decoded& out)
    {
        IBuffer* b = Buffer_Get(buffer);
        ASSERT_NE(b, nullptr);
        out.bytes.assign(reinterpret_cast<const char*>(b->data), size_t(b->usedSize));
        Buffer_Release(buffer);
        int error = 0;
        out.gif = DGifOpen(&out, [](GifFileType* gif, GifByteType* to, int n) {
            auto* d = static_cast<Decoded*>(gif->UserData);
            const int take = int(std::min(size_t(n), d->bytes.size() - d->at));
            std::memcpy(to, d->bytes.data() + d->at, size_t(take));
            d->at += size_t(take);
            return take;
        }, &error);
        ASSERT_NE(out.gif, nullptr);
        ASSERT_EQ(DGifSlurp(out.gif), GIF_OK);
    }
    static size_t Count(const std::string& text, const std::string& part)
    {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }
};

TEST_F(GifRecordingTest, SlotsAreReusedAndBadCallsAnswerMinusOne)
{
    EXPECT_EQ(Real("gif_open", {8, 8}), 0);
    EXPECT_EQ(Real("gif_open", {8, 8}), 1);
    const double buffer = Real("gif_save_buffer", {0});
    EXPECT_GE(buffer, 0);
    Buffer_Release(int32_t(buffer));
    EXPECT_EQ(Real("gif_open", {8, 8}), 0);
    EXPECT_EQ(Real("gif_open", {8, 8}), 2);   // the table doubled to four slots

    TakeReports();
    EXPECT_EQ(Real("gif_open", {8}), -1);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"gif_open: must specify dimensions for gif"});
    // Sizes a GIF cannot hold, or frames too large to keep, open nothing.
    for (const auto& [w, h] : std::vector<std::pair<double, double>>{{0, 8}, {8, -1}, {70000, 8}, {65535, 65535}})
        EXPECT_EQ(Real("gif_open", {w, h}), -1) << w << " x " << h;
    const double s = Real("surface_create", {8, 8});
    for (const double bad : {-1.0, 3.0, 9.0}) {
        EXPECT_EQ(Real("gif_add_surface", {bad, s, 1}), -1) << bad;
        EXPECT_EQ(Real("gif_save_buffer", {bad}), -1) << bad;
        EXPECT_EQ(Real("gif_save", {bad, "x.gif"}), -1) << bad;
    }
    EXPECT_EQ(Real("gif_add_surface", {0, 77, 1}), -1);   // no such surface
}

TEST_F(GifRecordingTest, FixedPaletteFramesLoopAndKeepTheirDelay)
{
    const double s = Real("surface_create", {16, 8});
    Fill(s, 0xFFFFFF, 1.0);
    // Pure red as background: index 7 * 32.
    const double gif = Real("gif_open", {16, 8, 0x0000FF});
    EXPECT_EQ(Real("gif_add_surface", {gif, s, 5, 0, 0, 0}), 0);
    EXPECT_EQ(Real("gif_add_surface", {gif, s, 6, 100, 100, 0}), 0);   // no pixel has a source
    EXPECT_EQ(Real("gif_add_surface", {gif, s, 7, 12, 0, 0}), 0);       // four columns have one
    Decoded d;
    Decode(int32_t(Real("gif_save_buffer", {gif})), d);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(d.bytes.substr(0, 6), "GIF89a");
    EXPECT_EQ(uint8_t(d.bytes[11]), 224);
    EXPECT_EQ(Count(d.bytes, "NETSCAPE2.0"), 3u);
    EXPECT_EQ(d.bytes.back(), ';');
    ASSERT_EQ(d.gif->ImageCount, 3);
    const GifColorType& white = d.gif->SColorMap->Colors[255];
    EXPECT_EQ(std::vector<int>({white.Red, white.Green, white.Blue}), std::vector<int>({239, 239, 223}));
    for (int f = 0; f < 3; ++f) {
        const SavedImage& frame = d.gif->SavedImages[f];
        ASSERT_NE(frame.ImageDesc.ColorMap, nullptr);   // every frame has its own table
        EXPECT_EQ(frame.ImageDesc.ColorMap->Colors[255].Blue, 223);
        GraphicsControlBlock control{};
        ASSERT_EQ(DGifSavedExtensionToGCB(d.gif, f, &control), GIF_OK);
        EXPECT_EQ(control.DelayTime, 5 + f);
        EXPECT_EQ(control.TransparentColor, NO_TRANSPARENT_COLOR);
    }
    const GifByteType* raster[3] = {d.gif->SavedImages[0].RasterBits, d.gif->SavedImages[1].RasterBits,
                                    d.gif->SavedImages[2].RasterBits};
    for (int i = 0; i < 16 * 8; ++i) {
        EXPECT_EQ(raster[0][i], 255) << i;
        EXPECT_EQ(raster[1][i], 224) << i;
        EXPECT_EQ(raster[2][i], i % 16 < 4 ? 255 : 224) << i;
    }
}

TEST_F(GifRecordingTest, OwnPalettesAreQuantisedAndSmallFramesAreRefused)
{
    const double s = Real("surface_create", {32, 32});
    Fill(s, 0x336699, 1.0);
    const double gif = Real("gif_open", {32, 32});
    EXPECT_EQ(Real("gif_add_surface", {gif, s, 2}), 0);
    Decoded d;
    Decode(int32_t(Real("gif_save_buffer", {gif})), d);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(d.gif->ImageCount, 1);
    const SavedImage& frame = d.gif->SavedImages[0];
    const GifColorType& c = frame.ImageDesc.ColorMap->Colors[frame.RasterBits[0]];
    EXPECT_EQ(std::vector<int>({c.Red, c.Green, c.Blue}), std::vector<int>({0x99, 0x66, 0x33}));
    for (int i = 0; i < 32 * 32; ++i)
        EXPECT_EQ(frame.RasterBits[i], frame.RasterBits[0]) << i;

    // 16 x 8 pixels are too few to quantise: a fatal message, and the recording goes on.
    const double small = Real("gif_open", {16, 8});
    EXPECT_EQ(Real("gif_add_surface", {small, s, 2}), 0);
    EXPECT_EQ(Test_Errors(), std::vector<std::string>{"Gif too small"});
}

TEST_F(GifRecordingTest, SavingWritesTheFileAndDropsTheBuffer)
{
    TestFileAreas areas;
    const int32_t buffers = Buffer_CountInUse();
    const double gif = Real("gif_open", {4, 4});
    EXPECT_EQ(Buffer_CountInUse(), buffers + 1);
    EXPECT_EQ(Real("gif_add_surface", {gif, Real("surface_create", {4, 4}), 1, 0, 0, 0}), 0);
    EXPECT_EQ(Real("gif_save", {gif, "clip.gif"}), 0);
    EXPECT_EQ(Buffer_CountInUse(), buffers);
    std::ifstream in(areas.save + "clip.gif", std::ios::binary);
    std::string head(6, '\0');
    in.read(head.data(), 6);
    EXPECT_EQ(head, "GIF89a");
}

} // namespace
