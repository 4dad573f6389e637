// PNG, JPEG and GIF decoding: exact pixels from files written in the test, and damaged files refused.
#include "engine/Graphics_API/Graphics_API_GIF.h"
#include "engine/Graphics_API/Graphics_API_Image.h"
#include "engine/Graphics_API/Graphics_API_JPEG.h"
#include "engine/Graphics_API/Graphics_API_PNG.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "tests/Graphics/Image_Fixtures.h"

#include <gtest/gtest.h>

namespace {

struct Decoded {
    uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    ~Decoded()
    {
        if (pixels)
            MEM_FREE(pixels);
    }
    uint32_t At(int x, int y) const { return PixelAt(pixels, width, x, y); }
};

// ---- PNG ----

struct PngCase {
    const char* name;
    int width, height, depth, colourType;
    Bytes rows;
    std::vector<png_color> palette;
    Bytes alphas;
    bool interlaced;
    std::vector<uint32_t> expected; // 0xRRGGBBAA, row by row
};

TEST(Image_Png, EveryLayoutDecodesToRgba8)
{
    const std::vector<png_color> palette{{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
    const std::vector<PngCase> cases{
        {"grey 8", 2, 1, 8, PNG_COLOR_TYPE_GRAY, {0x10, 0xF0}, {}, {}, false, {0x101010FF, 0xF0F0F0FF}},
        {"grey 2", 4, 1, 2, PNG_COLOR_TYPE_GRAY, {0x1B}, {}, {}, false,
         {0x000000FF, 0x555555FF, 0xAAAAAAFF, 0xFFFFFFFF}},
        {"grey 16", 1, 1, 16, PNG_COLOR_TYPE_GRAY, {0xAB, 0xCD}, {}, {}, false, {0xABABABFF}},
        {"grey alpha", 1, 1, 8, PNG_COLOR_TYPE_GRAY_ALPHA, {0x40, 0x80}, {}, {}, false, {0x40404080}},
        {"rgb", 1, 2, 8, PNG_COLOR_TYPE_RGB, {1, 2, 3, 4, 5, 6}, {}, {}, false, {0x010203FF, 0x040506FF}},
        {"rgba 16", 1, 1, 16, PNG_COLOR_TYPE_RGB_ALPHA, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0}, {}, {},
         false, {0x12569ADE}},
        {"palette 4 without alpha", 3, 1, 4, PNG_COLOR_TYPE_PALETTE, {0x01, 0x20}, palette, {}, false,
         {0x0A141EFF, 0x28323CFF, 0x46505AFF}},
        {"palette 8 with alpha", 3, 1, 8, PNG_COLOR_TYPE_PALETTE, {0, 1, 2}, palette, {0, 128}, false,
         {0x0A141E00, 0x28323C80, 0x46505AFF}},
        {"interlaced rgb", 3, 3, 8, PNG_COLOR_TYPE_RGB,
         {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9}, {}, {}, true,
         {0x010101FF, 0x020202FF, 0x030303FF, 0x040404FF, 0x050505FF, 0x060606FF, 0x070707FF, 0x080808FF,
          0x090909FF}},
    };
    for (const PngCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes png = EncodePng(c.width, c.height, c.depth, c.colourType, c.rows, c.palette, c.alphas, c.interlaced);
        ASSERT_FALSE(png.empty());
        Decoded d;
        d.pixels = PNG_Decode(png.data(), png.size(), &d.width, &d.height, false);
        ASSERT_NE(d.pixels, nullptr);
        ASSERT_EQ(d.width, c.width);
        ASSERT_EQ(d.height, c.height);
        for (int i = 0; i < c.width * c.height; i++)
            EXPECT_EQ(d.At(i % c.width, i / c.width), c.expected[size_t(i)]) << "pixel " << i;

        int w = 0, h = 0;
        EXPECT_TRUE(PNG_GetInfo(png.data(), png.size(), &w, &h));
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
    }
}

TEST(Image_Png, EachDecodeOwnsItsPixels)
{
    // Two decodes without a free between them are two different images.
    const Bytes first = EncodePng(1, 1, 8, PNG_COLOR_TYPE_GRAY, {7});
    const Bytes second = EncodePng(2, 1, 8, PNG_COLOR_TYPE_GRAY, {9, 9});
    Decoded a, b;
    a.pixels = PNG_Decode(first.data(), first.size(), &a.width, &a.height, false);
    b.pixels = PNG_Decode(second.data(), second.size(), &b.width, &b.height, false);
    ASSERT_NE(a.pixels, nullptr);
    ASSERT_NE(b.pixels, nullptr);
    EXPECT_NE(a.pixels, b.pixels);
    EXPECT_EQ(a.width, 1);
    EXPECT_EQ(b.width, 2);
    EXPECT_EQ(a.At(0, 0), 0x070707FFu);
    EXPECT_EQ(b.At(1, 0), 0x090909FFu);
    PNG_FreeDecoded(a.pixels);
    a.pixels = nullptr;
    EXPECT_EQ(b.At(0, 0), 0x090909FFu);
}

TEST(Image_Png, TextureScaleHalvesWhenAllowed)
{
    struct Case {
        int width, height, scale;
        bool allowed;
        int expectedWidth, expectedHeight;
    };
    const Case cases[] = {
        {5, 4, 2, true, 2, 2},   {5, 4, 3, true, 2, 2},  {8, 8, 4, true, 2, 2}, {16, 16, 8, true, 2, 2},
        {1, 600, 4, true, 1, 600}, {8, 1, 4, true, 8, 1}, {5, 4, 2, false, 5, 4}, {5, 4, 1, true, 5, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " scale " << c.scale);
        Bytes rows(size_t(c.width) * c.height);
        for (size_t i = 0; i < rows.size(); i++)
            rows[i] = uint8_t(i * 10);
        const Bytes png = EncodePng(c.width, c.height, 8, PNG_COLOR_TYPE_GRAY, rows);
        g_TextureGlobalScale = c.scale;
        Decoded d;
        d.pixels = PNG_Decode(png.data(), png.size(), &d.width, &d.height, c.allowed);
        g_TextureGlobalScale = 1;
        ASSERT_NE(d.pixels, nullptr);
        EXPECT_EQ(d.width, c.expectedWidth);
        EXPECT_EQ(d.height, c.expectedHeight);
    }

    // 5 x 4 to 2 x 2: source columns 0-1 and 2-3 (steps of 2.5 truncated), rows 0-1 and 2-3.
    Bytes rows(20);
    for (size_t i = 0; i < rows.size(); i++)
        rows[i] = uint8_t(i * 10);
    const Bytes png = EncodePng(5, 4, 8, PNG_COLOR_TYPE_GRAY, rows);
    g_TextureGlobalScale = 2;
    Decoded d;
    d.pixels = PNG_Decode(png.data(), png.size(), &d.width, &d.height, true);
    g_TextureGlobalScale = 1;
    ASSERT_NE(d.pixels, nullptr);
    EXPECT_EQ(d.At(0, 0), 0x1E1E1EFFu); // (0 + 10 + 50 + 60) / 4 = 30
    EXPECT_EQ(d.At(1, 0), 0x323232FFu); // (20 + 30 + 70 + 80) / 4 = 50
    EXPECT_EQ(d.At(0, 1), 0x828282FFu); // (100 + 110 + 150 + 160) / 4 = 130
    EXPECT_EQ(d.At(1, 1), 0x969696FFu); // (120 + 130 + 170 + 180) / 4 = 150
}

TEST(Image_Png, HalveTruncatesEachChannel)
{
    // In place, 4 x 2 to 2 x 1; a destination more than half the source is refused untouched.
    uint8_t pixels[32];
    for (int i = 0; i < 32; i++)
        pixels[i] = uint8_t(i % 4 == 3 ? 255 : (i / 4) + 1);
    Image_Halve(2, 1, pixels, 4, 2, pixels);
    EXPECT_EQ(PixelAt(pixels, 2, 0, 0), 0x030303FFu); // (1 + 2 + 5 + 6) / 4 = 3.5
    EXPECT_EQ(PixelAt(pixels, 2, 1, 0), 0x050505FFu); // (3 + 4 + 7 + 8) / 4 = 5.5
    uint8_t before[32];
    std::memcpy(before, pixels, 32);
    Image_Halve(3, 1, pixels, 4, 2, pixels);
    EXPECT_EQ(std::memcmp(before, pixels, 32), 0);
}

TEST(Image_Png, DamagedFilesAreRefusedWithTheirMessages)
{
    const Bytes good = EncodePng(4, 4, 8, PNG_COLOR_TYPE_RGB, Bytes(48, 0x55));
    Bytes badCrc = good;
    badCrc[good.size() / 2] ^= 0xFF; // inside the image data: its CRC no longer matches
    Bytes notPng = good;
    notPng[1] = 'Q';

    struct Case {
        const char* name;
        Bytes bytes;
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases{
        {"empty", {}, {"Not a PNG\n", "ReadPNG :: a PNG error occured\n"}},
        {"signature", notPng, {"Not a PNG\n", "ReadPNG :: a PNG error occured\n"}},
        {"truncated", Bytes(good.begin(), good.begin() + long(good.size() - 20)), {"ReadPNG :: a PNG error occured\n"}},
        {"corrupt data", badCrc, {"ReadPNG :: a PNG error occured\n"}},
        {"too wide", PngWithSize(good, 100000, 4),
         {"Image size 100000 x 4 refused: each side must be 1 to 16384\n", "ReadPNG :: a PNG error occured\n"}},
        {"too tall", PngWithSize(good, 4, 16385),
         {"Image size 4 x 16385 refused: each side must be 1 to 16384\n", "ReadPNG :: a PNG error occured\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleCapture console;
        int w = 5, h = 5;
        EXPECT_EQ(PNG_Decode(c.bytes.data(), c.bytes.size(), &w, &h, false), nullptr);
        EXPECT_EQ(w, -1);
        EXPECT_EQ(h, -1);
        EXPECT_EQ(console.lines(), c.messages);
    }

    // Every cut of a good file is refused, never read past.
    for (size_t n = 0; n < good.size(); n++) {
        ConsoleCapture console;
        Bytes cut(good.begin(), good.begin() + long(n));
        int w = 0, h = 0;
        EXPECT_EQ(PNG_Decode(cut.data(), cut.size(), &w, &h, false), nullptr) << n;
    }
}

TEST(Image_Png, GetInfoRefusesWithoutTouchingTheSize)
{
    const Bytes good = EncodePng(3, 2, 8, PNG_COLOR_TYPE_GRAY, Bytes(6, 0));
    Bytes notPng = good;
    notPng[0] = 0;
    struct Case {
        const char* name;
        Bytes bytes;
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases{
        {"signature", notPng, {"Not a PNG\n", "getTextureInfo :: a PNG error occured\n"}},
        {"cut in the header", Bytes(good.begin(), good.begin() + 20), {"getTextureInfo :: a PNG error occured\n"}},
        {"too large", PngWithSize(good, 20000, 20000),
         {"Image size 20000 x 20000 refused: each side must be 1 to 16384\n", "getTextureInfo :: a PNG error occured\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleCapture console;
        int w = 7, h = 8;
        EXPECT_FALSE(PNG_GetInfo(c.bytes.data(), c.bytes.size(), &w, &h));
        EXPECT_EQ(w, 7);
        EXPECT_EQ(h, 8);
        EXPECT_EQ(console.lines(), c.messages);
    }
}

// ---- JPEG ----

TEST(Image_Jpeg, GreyRgbAndCmykDecodeToRgba8)
{
    struct Case {
        const char* name;
        J_COLOR_SPACE space;
        Bytes pixel; // one flat colour over a 16 x 16 image
        uint32_t expected;
    };
    // libjpeg writes CMYK with the Adobe marker, which means inverted ink (255 = none).
    const Case cases[] = {
        {"grey", JCS_GRAYSCALE, {77}, 0x4D4D4DFF},
        {"rgb", JCS_RGB, {200, 40, 90}, 0xC8285AFF},
        {"cmyk red", JCS_CMYK, {255, 0, 0, 255}, 0xFF0000FF},
        {"cmyk half black", JCS_CMYK, {255, 255, 255, 128}, 0x808080FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes pixels;
        for (int i = 0; i < 16 * 16; i++)
            pixels.insert(pixels.end(), c.pixel.begin(), c.pixel.end());
        const Bytes jpeg = EncodeJpeg(16, 16, c.space, pixels);
        Decoded d;
        d.pixels = JPEG_Decode(jpeg.data(), jpeg.size(), &d.width, &d.height);
        ASSERT_NE(d.pixels, nullptr);
        ASSERT_EQ(d.width, 16);
        ASSERT_EQ(d.height, 16);
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 16; x++)
                ASSERT_EQ(d.At(x, y), c.expected) << x << "," << y;
    }
}

TEST(Image_Jpeg, DamagedFilesAreRefused)
{
    // Noise does not compress: most of the file is image data, so cuts land inside it.
    Bytes noise(64 * 64);
    uint32_t seed = 1;
    for (uint8_t& v : noise) {
        seed = seed * 1103515245u + 12345u;
        v = uint8_t(seed >> 16);
    }
    const Bytes good = EncodeJpeg(64, 64, JCS_GRAYSCALE, noise);
    // The same file claiming another size in its start of frame (height, then width).
    const auto resized = [&](int height, int width) {
        Bytes bytes = good;
        for (size_t i = 2; i + 8 < bytes.size(); i++) {
            if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
                bytes[i + 5] = uint8_t(height >> 8);
                bytes[i + 6] = uint8_t(height);
                bytes[i + 7] = uint8_t(width >> 8);
                bytes[i + 8] = uint8_t(width);
                break;
            }
        }
        return bytes;
    };
    const Bytes tooLarge = resized(20000, 20000);
    // 2016 x 1377 blocks need at least that many bits: far more than the file has.
    const Bytes tooLargeForItsData = resized(11011, 16128);
    struct Case {
        const char* name;
        Bytes bytes;
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases{
        {"empty", {}, {}},
        {"tables only", {0xFF, 0xD8, 0xFF, 0xD9}, {"JPEG error: JPEG datastream contains no image\n"}},
        {"not a jpeg", {'h', 'e', 'l', 'l', 'o'}, {"JPEG error: Not a JPEG file: starts with 0x68 0x65\n"}},
        {"cut in the header", Bytes(good.begin(), good.begin() + 100), {}},
        {"cut in the data", Bytes(good.begin(), good.begin() + long(good.size() * 3 / 5)),
         {"JPEG error: data ends early\n"}},
        {"too large", tooLarge, {"Image size 20000 x 20000 refused: each side must be 1 to 16384\n"}},
        {"too large for its data", tooLargeForItsData,
         {"JPEG error: 16128 x 11011 image cannot fit in " + std::to_string(good.size()) + " bytes\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleCapture console;
        int w = 0, h = 0;
        EXPECT_EQ(JPEG_Decode(c.bytes.data(), c.bytes.size(), &w, &h), nullptr);
        if (!c.messages.empty() || c.bytes.empty())
            EXPECT_EQ(console.lines(), c.messages);
        else
            EXPECT_EQ(console.lines().size(), 1u);
    }

    // Every cut is refused or, once only the end marker is missing, gives the whole image.
    const Bytes small = EncodeJpeg(16, 16, JCS_GRAYSCALE, Bytes(noise.begin(), noise.begin() + 256));
    for (size_t n = 0; n < small.size(); n++) {
        ConsoleCapture console;
        Decoded d;
        d.pixels = JPEG_Decode(small.data(), n, &d.width, &d.height);
        if (n < small.size() - 2) {
            EXPECT_EQ(d.pixels, nullptr) << n;
        } else if (d.pixels) {
            EXPECT_EQ(d.width, 16);
        }
    }
}

// ---- GIF ----

TEST(Image_Gif, FirstFrameOnItsScreen)
{
    const std::vector<uint32_t> global{0x102030, 0x405060, 0x708090, 0xA0B0C0};
    const std::vector<uint32_t> local{0x010203, 0x040506, 0x070809, 0x0A0B0C};
    const uint32_t clear = 0x00000000;
    struct Case {
        const char* name;
        int screenWidth, screenHeight;
        std::vector<uint32_t> globalMap;
        std::vector<GifFrame> frames;
        std::vector<uint32_t> expected;
    };
    const std::vector<Case> cases{
        {"transparent index, frame inside the screen", 4, 3, global,
         {{1, 1, 2, 2, {0, 1, 2, 3}, {}, 0}},
         {clear, clear, clear, clear,
          clear, 0x10203000, 0x405060FF, clear,
          clear, 0x708090FF, 0xA0B0C0FF, clear}},
        {"no transparency", 2, 1, global, {{0, 0, 2, 1, {3, 0}, {}, -1}}, {0xA0B0C0FF, 0x102030FF}},
        {"local map wins", 2, 1, global, {{0, 0, 2, 1, {1, 2}, local, -1}}, {0x040506FF, 0x070809FF}},
        {"frame past the right and bottom edges", 3, 2, global,
         {{2, 1, 2, 2, {1, 2, 3, 1}, {}, -1}},
         {clear, clear, clear, clear, clear, 0x405060FF}},
        {"frame wholly outside", 2, 2, global, {{5, 5, 1, 1, {1}, {}, -1}}, {clear, clear, clear, clear}},
        {"index past the colour map", 2, 1, {0x112233, 0x445566}, {{0, 0, 2, 1, {1, 3}, {}, -1}},
         {0x445566FF, clear}},
        {"only the first frame", 1, 1, global,
         {{0, 0, 1, 1, {1}, {}, -1}, {0, 0, 1, 1, {2}, {}, -1}}, {0x405060FF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes gif = EncodeGif(c.screenWidth, c.screenHeight, c.globalMap, c.frames);
        Decoded d;
        d.pixels = GIF_Decode(gif.data(), gif.size(), &d.width, &d.height);
        ASSERT_NE(d.pixels, nullptr);
        ASSERT_EQ(d.width, c.screenWidth);
        ASSERT_EQ(d.height, c.screenHeight);
        for (int i = 0; i < c.screenWidth * c.screenHeight; i++)
            EXPECT_EQ(d.At(i % c.screenWidth, i / c.screenWidth), c.expected[size_t(i)]) << "pixel " << i;
    }
}

TEST(Image_Gif, DamagedFilesAreRefused)
{
    const std::vector<uint32_t> map{0, 0xFFFFFF};
    const Bytes good = EncodeGif(2, 2, map, {{0, 0, 2, 2, {0, 1, 1, 0}, {}, -1}});
    struct Case {
        const char* name;
        Bytes bytes;
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases{
        {"empty", {}, {}},
        {"not a gif", {'G', 'I', 'F', '0', '0', '0', 0, 0, 0, 0, 0, 0, 0}, {}},
        {"no frame", EncodeGif(2, 2, map, {}), {}},
        {"screen of zero", EncodeGif(0, 0, map, {{0, 0, 1, 1, {1}, {}, -1}}),
         {"Image size 0 x 0 refused: each side must be 1 to 16384\n"}},
        {"screen too large", EncodeGif(30000, 2, map, {{0, 0, 1, 1, {1}, {}, -1}}),
         {"Image size 30000 x 2 refused: each side must be 1 to 16384\n"}},
        // Never handed to giflib, which would allocate the frame's raster before reading it.
        {"frame too large", EncodeGif(2, 2, map, {{0, 0, 60000, 60000, {1}, {}, -1}}),
         {"Image size 60000 x 60000 refused: each side must be 1 to 16384\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleCapture console;
        int w = 0, h = 0;
        EXPECT_EQ(GIF_Decode(c.bytes.data(), c.bytes.size(), &w, &h), nullptr);
        EXPECT_EQ(console.lines(), c.messages);
    }
    for (size_t n = 0; n < good.size(); n++) {
        Bytes cut(good.begin(), good.begin() + long(n));
        Decoded d;
        d.pixels = GIF_Decode(cut.data(), cut.size(), &d.width, &d.height);
        EXPECT_EQ(d.pixels, nullptr) << n;
    }
}

} // namespace
