// TBitmap blocks and BMP reading, CDibImage frames, and CBitmap32 construction and pixel edits.
#include "engine/Graphics/Graphics_Bitmap32.h"
#include "engine/Platform/Platform_TBitmap.h"
#include "engine/Support/Support_Stream.h"
#include "tests/Graphics/Image_Fixtures.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

void Put16(Bytes& b, size_t at, uint32_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

void Put32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// A BMP file: 14-byte file header, 40-byte info header, palette, then `rows` (bottom row first,
// each already padded as in a file).
Bytes MakeBmp(int width, int height, int bits, const Bytes& palette, const Bytes& rows)
{
    Bytes b(54);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, uint32_t(54 + palette.size() + rows.size()));
    Put32(b, 10, uint32_t(54 + palette.size()));
    Put32(b, 14, 40);
    Put32(b, 18, uint32_t(width));
    Put32(b, 22, uint32_t(height));
    Put16(b, 26, 1);
    Put16(b, 28, uint32_t(bits));
    b.insert(b.end(), palette.begin(), palette.end());
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

// Loads a file's bytes through a stream over them.
bool LoadBmp(TBitmap& bitmap, const Bytes& file)
{
    Bytes copy = file;
    CStream stream;
    stream.Attach(copy.data(), int64_t(copy.size()));
    stream.SetExternal(true);
    return bitmap.LoadFromStream(&stream);
}

// Pixel of a CBitmap32 as 0xAABBGGRR (its own value).
uint32_t Px(const CBitmap32& bitmap, int x, int y)
{
    return bitmap.GetPixelBlock().second[size_t(y) * bitmap.GetWidth() + x];
}

// A w x h CBitmap32 holding the given pixel values, row by row.
std::unique_ptr<CBitmap32> MakeBitmap(int w, int h, const std::vector<uint32_t>& pixels)
{
    std::unique_ptr<CBitmap32> bitmap(CBitmap32::CreateFilled(w, h, 0));
    std::copy(pixels.begin(), pixels.end(), bitmap->GetPixelBlock().second);
    return bitmap;
}

std::vector<uint32_t> AllPixels(const CBitmap32& bitmap)
{
    const uint32_t* p = bitmap.GetPixelBlock().second;
    return std::vector<uint32_t>(p, p + size_t(bitmap.GetWidth()) * bitmap.GetHeight());
}

// ---- TBitmap ----

TEST(Bitmap_TBitmap, SizeFormatPitchAndLock)
{
    std::unique_ptr<TBitmap> bitmap(TBitmap::Create());
    EXPECT_EQ(bitmap->GetFormat(), 7);
    EXPECT_EQ(bitmap->GetWidth(), 0);
    EXPECT_EQ(bitmap->GetHeight(), 0);
    EXPECT_EQ(bitmap->GetChangeCount(), -1);
    EXPECT_EQ(bitmap->GetReserved(), 0);

    // Pitch by format for a width of 10: rows are never padded.
    const int pitches[] = {40, 1, 5, 10, 20, 20, 30, 40, 40};
    for (int format = 0; format <= 8; format++) {
        bitmap->SetFormat(format);
        bitmap->SetWidth(10);
        EXPECT_EQ(bitmap->GetPitch(), pitches[format]) << format;
    }
    EXPECT_EQ(bitmap->GetChangeCount(), 17);

    bitmap->SetFormat(6);
    bitmap->SetHeight(3);
    int pitch = 0;
    uint8_t* row0 = bitmap->Lock(0, &pitch);
    ASSERT_NE(row0, nullptr);
    EXPECT_EQ(pitch, 30);
    EXPECT_EQ(bitmap->GetBlockSize(), 3u * 30u + 52u);
    EXPECT_EQ(bitmap->Lock(2, &pitch), row0 + 60);
    EXPECT_EQ(bitmap->Lock(3, &pitch), nullptr);
    EXPECT_EQ(bitmap->Lock(-1, &pitch), nullptr);
    // Growing after the block was made must not hand out rows past its end.
    bitmap->SetHeight(4);
    EXPECT_EQ(bitmap->Lock(0, &pitch), nullptr);
    bitmap->Free();
    EXPECT_NE(bitmap->Lock(3, &pitch), nullptr);
}

TEST(Bitmap_TBitmap, CopyFromTakesFormatFromTheHeader)
{
    std::unique_ptr<TBitmap> source(TBitmap::Create());
    source->SetFormat(6);
    source->SetWidth(2);
    source->SetHeight(2);
    int pitch = 0;
    uint8_t* rows = source->Lock(0, &pitch);
    for (int i = 0; i < 12; i++)
        rows[i] = uint8_t(i + 1);

    std::unique_ptr<TBitmap> copy(TBitmap::Create());
    copy->CopyFrom(source.get());
    EXPECT_EQ(copy->GetFormat(), 6);
    EXPECT_EQ(copy->GetWidth(), 2);
    EXPECT_EQ(copy->GetHeight(), 2);
    uint8_t* copied = copy->Lock(0, &pitch);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, rows);
    EXPECT_EQ(pitch, 6);
    EXPECT_EQ(std::memcmp(copied, rows, 12), 0);
}

TEST(Bitmap_TBitmap, LoadsBmpImages)
{
    struct Case {
        const char* name;
        Bytes file;
        int format, width, height;
        Bytes expected; // unpadded rows, top row first
    };
    // File rows are bottom up and padded to 4 bytes; 24- and 32-bit pixels and the palette are
    // stored blue first.
    const std::vector<Case> cases{
        {"24-bit with padding",
         MakeBmp(3, 2, 24, {}, {0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0, 0,
                                1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0}),
         6, 3, 2, {3, 2, 1, 6, 5, 4, 9, 8, 7, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF}},
        {"32-bit", MakeBmp(1, 2, 32, {}, {10, 20, 30, 40, 50, 60, 70, 80}), 7, 1, 2,
         {70, 60, 50, 80, 30, 20, 10, 40}},
        {"8-bit through its palette", MakeBmp(2, 2, 8, {3, 2, 1, 0, 6, 5, 4, 0}, {1, 0, 0, 0, 0, 1, 0, 0}), 7, 2,
         2, {1, 2, 3, 255, 4, 5, 6, 255, 4, 5, 6, 255, 1, 2, 3, 255}},
        {"8-bit index past the palette", MakeBmp(1, 1, 8, {3, 2, 1, 0}, {7, 0, 0, 0}), 7, 1, 1, {0, 0, 0, 255}},
        {"16-bit", MakeBmp(1, 1, 16, {}, {0x34, 0x12, 0, 0}), 5, 1, 1, {0x34, 0x12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TBitmap> bitmap(TBitmap::Create());
        ASSERT_TRUE(LoadBmp(*bitmap, c.file));
        EXPECT_EQ(bitmap->GetFormat(), c.format);
        EXPECT_EQ(bitmap->GetWidth(), c.width);
        EXPECT_EQ(bitmap->GetHeight(), c.height);
        int pitch = 0;
        const uint8_t* rows = bitmap->Lock(0, &pitch);
        ASSERT_NE(rows, nullptr);
        ASSERT_EQ(size_t(pitch) * c.height, c.expected.size());
        EXPECT_EQ(Bytes(rows, rows + c.expected.size()), c.expected);
    }
}

TEST(Bitmap_TBitmap, DamagedBmpHeadersAreRefused)
{
    const Bytes good = MakeBmp(2, 2, 24, {}, Bytes(16, 7));
    auto with = [&](size_t at, uint32_t value, bool wide = true) {
        Bytes b = good;
        if (wide)
            Put32(b, at, value);
        else
            Put16(b, at, value);
        return b;
    };
    struct Case {
        const char* name;
        Bytes file;
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases{
        {"empty", {}, {}},
        {"not a bmp", {'P', 'K', 3, 4}, {}},
        {"header cut short", Bytes(good.begin(), good.begin() + 40), {"BMP refused: header incomplete\n"}},
        {"core header", with(14, 12), {"BMP refused: info header size out of range\n"}},
        {"info header past the end", with(14, 0x7FFFFFF0), {"BMP refused: info header size out of range\n"}},
        {"zero bits", with(28, 0, false), {"BMP refused: unsupported bits per pixel\n"}},
        {"zero width", with(18, 0),
         {"Image size 0 x 2 refused: each side must be 1 to 16384\n", "BMP refused: size out of range\n"}},
        {"top-down height", with(22, uint32_t(-2)),
         {"Image size 2 x -2 refused: each side must be 1 to 16384\n", "BMP refused: size out of range\n"}},
        {"huge width", with(18, 0x40000000),
         {"Image size 1073741824 x 2 refused: each side must be 1 to 16384\n", "BMP refused: size out of range\n"}},
        {"pixels inside the header", with(10, 20), {"BMP refused: pixel offset inside the header\n"}},
        {"pixels past the end", with(10, 0xFFFFFFF0), {"BMP refused: pixel rows run past the end of the data\n"}},
        {"more rows than data", with(22, 3), {"BMP refused: pixel rows run past the end of the data\n"}},
        {"rows cut short", Bytes(good.begin(), good.end() - 1),
         {"BMP refused: pixel rows run past the end of the data\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleCapture console;
        std::unique_ptr<TBitmap> bitmap(TBitmap::Create());
        EXPECT_FALSE(LoadBmp(*bitmap, c.file));
        EXPECT_EQ(bitmap->GetBlock(), nullptr);
        EXPECT_EQ(console.lines(), c.messages);
    }
}

TEST(Bitmap_DibImage, HandsOutCopiesOfItsFrame)
{
    const uint8_t pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    std::unique_ptr<CDibImage> image(CDibImage::Create(pixels, 2, 1));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetFrameCount(), 1);
    EXPECT_EQ(image->Reserved(), 0);
    EXPECT_EQ(image->GetFrame(1), nullptr);
    EXPECT_EQ(image->GetFrame(-1), nullptr);
    std::unique_ptr<TBitmap> frame(image->GetFrame(0));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetFormat(), 7);
    EXPECT_EQ(frame->GetWidth(), 2);
    EXPECT_EQ(frame->GetHeight(), 1);
    int pitch = 0;
    const uint8_t* rows = frame->Lock(0, &pitch);
    EXPECT_EQ(pitch, 8);
    EXPECT_EQ(std::memcmp(rows, pixels, 8), 0);
    EXPECT_EQ(CDibImage::Create(pixels, 0, 1), nullptr);
}

// ---- CBitmap32 ----

TEST(Bitmap_Bitmap32, CreateFilledAndFromRect)
{
    std::unique_ptr<CBitmap32> tiny(CBitmap32::CreateFilled(0, -5, 0x00123456));
    ASSERT_TRUE(tiny->IsValid());
    EXPECT_EQ(tiny->GetWidth(), 1);
    EXPECT_EQ(tiny->GetHeight(), 1);
    EXPECT_EQ(tiny->GetPixelBlock().first, 4);
    EXPECT_EQ(Px(*tiny, 0, 0), 0xFF123456u);
    EXPECT_FALSE(std::unique_ptr<CBitmap32>(CBitmap32::CreateFilled(100000, 2, 0))->IsValid());

    auto source = MakeBitmap(3, 2, {1, 2, 3, 4, 5, 6});
    struct Case {
        int x, y, w, h;
        bool valid;
        std::vector<uint32_t> pixels;
    };
    const Case cases[] = {
        {1, 0, 2, 2, true, {2, 3, 5, 6}},  // reaches the right edge exactly
        {2, 0, 2, 2, false, {}},           // one column past it
        {0, 1, 3, 1, true, {4, 5, 6}},
        {0, 1, 3, 2, false, {}},
        {-1, 0, 2, 1, false, {}},
        {0, 0, 0, 1, false, {}},
        {1, 0, 0x7FFFFFFF, 1, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
        std::unique_ptr<CBitmap32> rect(CBitmap32::CreateFromRect(*source, c.x, c.y, c.w, c.h));
        ASSERT_EQ(rect->IsValid(), c.valid);
        if (c.valid) {
            EXPECT_EQ(AllPixels(*rect), c.pixels);
        }
    }
    CBitmap32 empty;
    EXPECT_FALSE(std::unique_ptr<CBitmap32>(CBitmap32::CreateFromRect(empty, 0, 0, 0, 0))->IsValid());
}

TEST(Bitmap_Bitmap32, FromTBitmapKeepsOrDropsAlpha)
{
    // A 2 x 1 32-bit bitmap: one half-transparent pixel, one fully transparent.
    std::unique_ptr<TBitmap> rgba(TBitmap::Create());
    rgba->SetWidth(2);
    rgba->SetHeight(1);
    int pitch = 0;
    uint8_t* rows = rgba->Lock(0, &pitch);
    const uint8_t bytes[8] = {10, 20, 30, 128, 40, 50, 60, 0};
    std::memcpy(rows, bytes, 8);

    std::unique_ptr<CBitmap32> kept(CBitmap32::FromTBitmap32(rgba.get(), false, false));
    EXPECT_EQ(AllPixels(*kept), (std::vector<uint32_t>{0x801E140A, 0x003C3228}));
    std::unique_ptr<CBitmap32> opaque(CBitmap32::FromTBitmapFormat(rgba.get(), false, false));
    EXPECT_EQ(AllPixels(*opaque), (std::vector<uint32_t>{0xFF1E140A, 0xFF3C3228}));
    CBitmap32 ext;
    ext.FromTBitmapExt(rgba.get(), false, false, true);
    EXPECT_EQ(AllPixels(ext), AllPixels(*kept));
    ext.FromTBitmapExt(rgba.get(), false, false, false);
    EXPECT_EQ(AllPixels(ext), AllPixels(*opaque));

    std::unique_ptr<TBitmap> rgb(TBitmap::Create());
    rgb->SetFormat(6);
    rgb->SetWidth(1);
    rgb->SetHeight(1);
    std::memcpy(rgb->Lock(0, &pitch), bytes, 3);
    EXPECT_EQ(AllPixels(*std::unique_ptr<CBitmap32>(CBitmap32::FromAnyTBitmap(rgb.get(), false, false))),
              (std::vector<uint32_t>{0xFF1E140A}));
    EXPECT_FALSE(std::unique_ptr<CBitmap32>(CBitmap32::FromTBitmap32(rgb.get(), false, false))->IsValid());

    std::unique_ptr<TBitmap> grey(TBitmap::Create());
    grey->SetFormat(3);
    grey->SetWidth(4);
    grey->SetHeight(1);
    grey->Lock(0, &pitch);
    EXPECT_FALSE(std::unique_ptr<CBitmap32>(CBitmap32::FromAnyTBitmap(grey.get(), false, false))->IsValid());
    EXPECT_FALSE(std::unique_ptr<CBitmap32>(CBitmap32::FromTBitmapFormat(grey.get(), false, false))->IsValid());

    // And back: the same bytes.
    std::unique_ptr<TBitmap> back(kept->ToTBitmap());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetFormat(), 7);
    EXPECT_EQ(std::memcmp(back->Lock(0, &pitch), bytes, 8), 0);
    EXPECT_EQ(CBitmap32().ToTBitmap(), nullptr);
}

TEST(Bitmap_Bitmap32, RemoveBackgroundBleedAndSmooth)
{
    const uint32_t W = 0xFFFFFFFF, R = 0xFF0000FF, G = 0xFF00FF00;
    // White in the bottom-left corner: every white pixel goes, inner ones too, taking the colour
    // of the first opaque neighbour (left, right, above, below) with alpha 0.
    auto bitmap = MakeBitmap(3, 3, {R, W, G,
                                    W, W, R,
                                    W, G, W});
    bitmap->RemoveBackground();
    EXPECT_EQ(AllPixels(*bitmap), (std::vector<uint32_t>{R, 0x000000FF, G,
                                                          0x000000FF, 0x000000FF, R,
                                                          0x0000FF00, G, 0x0000FF00}));

    // Smoothing: pixels next to a transparent one lose 32 of alpha (none below 32 is touched); a
    // pixel brought to 0 spreads the loss when the pass reaches it.
    auto smooth = MakeBitmap(4, 1, {0x00000000, 0x40000000, 0x1F000000, 0xFF000000});
    smooth->SmoothEdges();
    EXPECT_EQ(AllPixels(*smooth), (std::vector<uint32_t>{0, 0x20000000, 0x1F000000, 0xFF000000}));
    auto cascade = MakeBitmap(3, 1, {0x00000000, 0x20000000, 0xFF000000});
    cascade->SmoothEdges();
    EXPECT_EQ(AllPixels(*cascade), (std::vector<uint32_t>{0, 0, 0xDF000000}));

    // Through a conversion: smoothing only comes with background removal.
    std::unique_ptr<TBitmap> rgb(TBitmap::Create());
    rgb->SetFormat(6);
    rgb->SetWidth(3);
    rgb->SetHeight(1);
    int pitch = 0;
    const uint8_t bytes[9] = {9, 9, 9, 50, 60, 70, 9, 9, 9};
    std::memcpy(rgb->Lock(0, &pitch), bytes, 9);
    EXPECT_EQ(AllPixels(*std::unique_ptr<CBitmap32>(CBitmap32::FromTBitmapFormat(rgb.get(), true, true))),
              (std::vector<uint32_t>{0x00463C32, 0xBF463C32, 0x00463C32}));
    EXPECT_EQ(AllPixels(*std::unique_ptr<CBitmap32>(CBitmap32::FromTBitmapFormat(rgb.get(), false, true))),
              (std::vector<uint32_t>{0xFF090909, 0xFF463C32, 0xFF090909}));
}

TEST(Bitmap_Bitmap32, AlphaStretchAndBounds)
{
    auto target = MakeBitmap(3, 1, {0xFF112233, 0x40112233, 0xFF112233});
    auto mask = MakeBitmap(2, 1, {0xFF303030, 0xFFFFFFFF}); // brightness 48, 255
    target->SetAlphaFromBitmap(*mask);
    EXPECT_EQ(AllPixels(*target), (std::vector<uint32_t>{0x30112233, 0x40112233, 0xFF112233}));

    auto small = MakeBitmap(2, 2, {1, 2, 3, 4});
    small->Stretch(4, 3);
    EXPECT_EQ(AllPixels(*small), (std::vector<uint32_t>{1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4}));
    small->Stretch(1, 1);
    EXPECT_EQ(AllPixels(*small), (std::vector<uint32_t>{1}));
    small->Stretch(0, 5);
    EXPECT_EQ(small->GetWidth(), 1);

    auto clear = MakeBitmap(10, 5, std::vector<uint32_t>(50, 0x00FFFFFF));
    BitmapBounds b = clear->GetOpaqueBounds();
    EXPECT_EQ((std::vector<int>{b.left, b.top, b.right, b.bottom}), (std::vector<int>{9, 4, 0, 0}));
    std::vector<uint32_t> two(50, 0);
    two[2 * 10 + 3] = 0x01000000;
    two[3 * 10 + 6] = 0xFF000000;
    b = MakeBitmap(10, 5, two)->GetOpaqueBounds();
    EXPECT_EQ((std::vector<int>{b.left, b.top, b.right, b.bottom}), (std::vector<int>{3, 2, 6, 3}));
}

TEST(Bitmap_Bitmap32, Gradients)
{
    const uint32_t black = 0x000000, white = 0xFFFFFF;
    struct Case {
        const char* name;
        int w, h, kind;
        uint32_t c1, c2;
        std::vector<uint32_t> expected; // grey levels, row by row
    };
    const std::vector<Case> cases{
        {"1 x 1 is colour 1", 1, 1, 0, 0x336699, white, {0x336699}},
        {"left to right", 4, 1, 0, black, white, {0, 64, 128, 191}},
        {"top to bottom", 1, 2, 1, white, black, {255, 128}},
        {"rectangle", 5, 5, 2, black, white,
         {0, 0, 0, 0, 0, 0, 102, 102, 102, 0, 0, 102, 204, 102, 0, 0, 102, 102, 102, 0, 0, 0, 0, 0, 0}},
        {"ellipse", 5, 5, 3, black, white,
         {0, 0, 0, 0, 0, 0, 102, 102, 102, 0, 0, 102, 204, 102, 0, 0, 102, 102, 102, 0, 0, 0, 0, 0, 0}},
        {"horizontal to the middle", 5, 1, 4, black, white, {0, 102, 204, 102, 0}},
        {"vertical to the middle", 1, 4, 5, black, white, {0, 128, 128, 0}},
        {"unknown kind", 2, 1, 9, white, white, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CBitmap32> bitmap(Gradient_CreateBitmap(c.w, c.h, c.c1, c.c2, c.kind));
        ASSERT_EQ(bitmap->GetWidth(), c.w);
        ASSERT_EQ(bitmap->GetHeight(), c.h);
        std::vector<uint32_t> expected;
        for (uint32_t v : c.expected)
            expected.push_back(0xFF000000 | (v > 0xFF ? v : v * 0x010101));
        EXPECT_EQ(AllPixels(*bitmap), expected);
    }
}

} // namespace
