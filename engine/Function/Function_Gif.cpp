// Recordings are giflib encoders whose output goes into an engine buffer. The engine chooses each
// frame's palette (the fixed 3-3-2 palette, or a quantised one of its own), converts the pixels to
// palette indices and adds the looping and timing extensions; giflib writes the file in one go.
#include "engine/Function/Function_Gif.h"

#include "engine/Buffer/Buffer_Binary.h"
#include "engine/Buffer/Buffer_Table.h"
#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_NeuQuant.h"
#include "engine/Graphics/Graphics_Surface.h"
#include "engine/Platform/Platform_TBitmap.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kPaletteSize = 256;
constexpr int32_t kBufferStartSize = 16384;
// Frames of this many pixels or fewer are too small to quantise.
constexpr int32_t kSmallestQuantisedFrame = 502;
constexpr int32_t kMaxGifSide = 65535;
constexpr int64_t kMaxGifPixels = int64_t(4096) * 4096;
// Set as an encoder's buffer once the recording is dropped unsaved: its writes go nowhere.
constexpr intptr_t kNoBuffer = -1;

struct Recording {
    GifFileType* encoder;
    int32_t buffer;
    int32_t backgroundIndex;
};

std::vector<Recording*> g_Recordings;

// A frame being built; freed unless the encoder took it over (also when a fatal error unwinds).
struct FrameRecord {
    SavedImage image{};
    bool handedOver = false;
    FrameRecord() = default;
    FrameRecord(const FrameRecord&) = delete;
    FrameRecord& operator=(const FrameRecord&) = delete;
    ~FrameRecord()
    {
        if (handedOver)
            return;
        GifFreeMapObject(image.ImageDesc.ColorMap);
        GifFreeExtensions(&image.ExtensionBlockCount, &image.ExtensionBlocks);
        std::free(image.RasterBits);
    }
};

int Gif_WriteToBuffer(GifFileType* encoder, const GifByteType* bytes, int length)
{
    const auto index = reinterpret_cast<intptr_t>(encoder->UserData);
    IBuffer* buffer = index == kNoBuffer ? nullptr : Buffer_Get(int32_t(index));
    if (!buffer || buffer->WriteRaw(buffer_u8, bytes, length) != 0)
        return 0;
    return length;
}

ColorMapObject* MakeFixedPalette()
{
    GifColorType colours[kPaletteSize];
    for (int r = 0; r < 8; ++r)
        for (int g = 0; g < 8; ++g)
            for (int b = 0; b < 4; ++b) {
                GifColorType& c = colours[r * 32 + g * 4 + b];
                c.Red = GifByteType(r * 31.875 + 15.9375);
                c.Green = GifByteType(g * 31.875 + 15.9375);
                c.Blue = GifByteType(31 + 64 * b);
            }
    return GifMakeMapObject(kPaletteSize, colours);
}

Recording* RecordingAt(int32_t id)
{
    return id >= 0 && size_t(id) < g_Recordings.size() ? g_Recordings[size_t(id)] : nullptr;
}

// The slot a new recording takes: the first empty one, else the first of a doubled table.
size_t ClaimSlot()
{
    for (size_t i = 0; i < g_Recordings.size(); ++i)
        if (!g_Recordings[i])
            return i;
    const size_t first = g_Recordings.size();
    g_Recordings.resize(first == 0 ? 1 : first * 2, nullptr);
    return first;
}

// Looping forever, then the frame's delay in hundredths of a second; no transparent colour.
bool AddFrameExtensions(SavedImage* frame, int32_t delay)
{
    static const GifByteType kApplication[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType kLoopForever[] = {1, 0, 0};
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSAL_UNSPECIFIED;
    control.UserInputFlag = false;
    control.DelayTime = delay;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType controlBytes[4];
    const size_t controlLength = EGifGCBToExtension(&control, controlBytes);
    return GifAddExtensionBlock(&frame->ExtensionBlockCount, &frame->ExtensionBlocks, APPLICATION_EXT_FUNC_CODE,
                                sizeof kApplication, const_cast<GifByteType*>(kApplication)) == GIF_OK &&
           GifAddExtensionBlock(&frame->ExtensionBlockCount, &frame->ExtensionBlocks, CONTINUE_EXT_FUNC_CODE,
                                sizeof kLoopForever, const_cast<GifByteType*>(kLoopForever)) == GIF_OK &&
           GifAddExtensionBlock(&frame->ExtensionBlockCount, &frame->ExtensionBlocks, GRAPHICS_EXT_FUNC_CODE,
                                unsigned(controlLength), controlBytes) == GIF_OK;
}

// The surface's pixels (red in the lowest byte), its full size; empty when they cannot be read.
std::vector<uint32_t> ReadSurface(int surface, int width, int height)
{
    std::vector<uint32_t> pixels;
    TBitmap* bitmap = Surface_GrabToBitmap(surface, 0, 0, width, height);
    if (!bitmap)
        return pixels;
    pixels.resize(size_t(width) * size_t(height));
    for (int row = 0; row < height; ++row) {
        int pitch = 0;
        if (const uint8_t* line = bitmap->Lock(row, &pitch))
            std::memcpy(&pixels[size_t(row) * size_t(width)], line, size_t(width) * 4);
        bitmap->Unlock();
    }
    delete bitmap;
    return pixels;
}

// Fills the raster and the frame's palette from a quantiser trained on the frame; pixels without a
// source count as black.
void QuantiseFrame(const std::vector<uint32_t>& frame, GifByteType* raster, ColorMapObject* palette)
{
    CNeuQuant quantiser(frame.data(), int32_t(frame.size()));
    quantiser.Learn();
    quantiser.Fix();
    quantiser.BuildIndex();
    for (int i = 0; i < kPaletteSize; ++i)
        palette->Colors[i] = {GifByteType(quantiser.Red(i)), GifByteType(quantiser.Green(i)),
                              GifByteType(quantiser.Blue(i))};
    for (size_t i = 0; i < frame.size(); ++i) {
        const uint32_t p = frame[i];
        raster[i] = GifByteType(quantiser.Search(int32_t((p >> 16) & 0xFF), int32_t((p >> 8) & 0xFF), int32_t(p & 0xFF)));
    }
}

// Writes the whole file into the recording's buffer, closes it and empties its slot: the buffer's
// index, or -1 for a bad or empty slot.
int32_t FinishRecording(int32_t id)
{
    Recording* recording = RecordingAt(id);
    if (!recording)
        return -1;
    GifFileType* encoder = recording->encoder;
    const int32_t buffer = recording->buffer;
    // Closing leaves the frames and the fixed palette to us: the writer copies the palette it puts
    // into the file, and the frames are never its own.
    GifFileType frames{};
    frames.SavedImages = encoder->SavedImages;
    frames.ImageCount = encoder->ImageCount;
    ColorMapObject* palette = encoder->SColorMap;
    if (EGifSpew(encoder) == GIF_ERROR) {
        // It stopped before closing: close it here (which frees the palette it still holds).
        if (encoder->SColorMap == palette)
            palette = nullptr;
        int error = 0;
        EGifCloseFile(encoder, &error);
    }
    GifFreeMapObject(palette);
    GifFreeSavedImages(&frames);
    delete recording;
    g_Recordings[size_t(id)] = nullptr;
    return buffer;
}

} // namespace

int32_t Gif_FixedPaletteIndex(uint32_t colour)
{
    const uint32_t red = colour & 0xFF, green = (colour >> 8) & 0xFF, blue = (colour >> 16) & 0xFF;
    return int32_t((red >> 5) * 32 + (green >> 5) * 4 + (blue >> 6));
}

BUILTIN(F_GifOpen)
{
    Result_SetReal(result, -1.0);
    if (argc < 2) {
        Error_ShowRuntime("gif_open: must specify dimensions for gif", false);
        return;
    }
    const int32_t width = QVGI32(args, 0);
    const int32_t height = QVGI32(args, 1);
    // The file keeps each size in 16 bits, and every frame is held whole until the save.
    if (width <= 0 || height <= 0 || width > kMaxGifSide || height > kMaxGifSide ||
        int64_t(width) * int64_t(height) > kMaxGifPixels)
        return;
    const size_t slot = ClaimSlot();
    const int32_t buffer = Buffer_Create(kBufferStartSize, buffer_grow, 1);
    int error = 0;
    GifFileType* encoder =
        EGifOpen(reinterpret_cast<void*>(intptr_t(buffer)), Gif_WriteToBuffer, &error);
    if (!encoder) {
        Buffer_Release(buffer);
        return;
    }
    encoder->SWidth = width;
    encoder->SHeight = height;
    encoder->SColorResolution = 8;
    encoder->ExtensionBlockCount = 0;
    encoder->SColorMap = MakeFixedPalette();
    const int32_t background = argc > 2 ? Gif_FixedPaletteIndex(uint32_t(QVGI32(args, 2))) : 0;
    encoder->SBackGroundColor = background;
    g_Recordings[slot] = new Recording{encoder, buffer, background};
    Result_SetReal(result, double(slot));
}

BUILTIN(F_GifAddSurface)
{
    Result_SetReal(result, -1.0);
    Recording* recording = RecordingAt(QVGI32(args, 0));
    const int surface = QVGI32(args, 1);
    if (!recording || !Surface_Exists(surface))
        return;
    const int32_t delay = QVGI32(args, 2);
    const int32_t x = argc > 3 ? QVGI32(args, 3) : 0;
    const int32_t y = argc > 4 ? QVGI32(args, 4) : 0;
    const bool ownPalette = argc < 6 || QVGI32(args, 5) != 0;

    GifFileType* encoder = recording->encoder;
    const int width = encoder->SWidth, height = encoder->SHeight;
    const size_t pixelCount = size_t(std::max(width, 0)) * size_t(std::max(height, 0));

    FrameRecord record;
    SavedImage& frame = record.image;
    frame.ImageDesc = {0, 0, width, height, false, nullptr};
    frame.ImageDesc.ColorMap = ownPalette ? GifMakeMapObject(kPaletteSize, nullptr)
                                          : GifMakeMapObject(kPaletteSize, encoder->SColorMap->Colors);
    frame.RasterBits = static_cast<GifByteType*>(std::malloc(pixelCount ? pixelCount : 1));
    if (!frame.ImageDesc.ColorMap || !frame.RasterBits || !AddFrameExtensions(&frame, delay))
        return;
    std::memset(frame.RasterBits, recording->backgroundIndex, pixelCount);

    const int surfaceWidth = Surface_GetWidth(surface), surfaceHeight = Surface_GetHeight(surface);
    const std::vector<uint32_t> source = ReadSurface(surface, surfaceWidth, surfaceHeight);
    if (source.empty() && surfaceWidth > 0 && surfaceHeight > 0) {
        // Unreadable pixels skip the frame; the call itself still succeeds.
        Result_SetReal(result, 0.0);
        return;
    }
    // Frame pixel (j, i) comes from surface pixel (x + j, y + i), when that lies on the surface.
    auto sourceAt = [&](int j, int i, uint32_t* pixel) {
        const int64_t sx = int64_t(x) + j, sy = int64_t(y) + i;
        if (sx < 0 || sy < 0 || sx >= surfaceWidth || sy >= surfaceHeight)
            return false;
        *pixel = source[size_t(sy) * size_t(surfaceWidth) + size_t(sx)];
        return true;
    };
    if (ownPalette) {
        std::vector<uint32_t> pixels(pixelCount, 0);
        for (int i = 0; i < height; ++i)
            for (int j = 0; j < width; ++j)
                sourceAt(j, i, &pixels[size_t(i) * size_t(width) + size_t(j)]);
        if (pixelCount <= size_t(kSmallestQuantisedFrame))
            Error_Fatal("Gif too small");
        QuantiseFrame(pixels, frame.RasterBits, frame.ImageDesc.ColorMap);
    } else {
        uint32_t pixel = 0;
        for (int i = 0; i < height; ++i)
            for (int j = 0; j < width; ++j)
                if (sourceAt(j, i, &pixel))
                    frame.RasterBits[size_t(i) * size_t(width) + size_t(j)] = GifByteType(Gif_FixedPaletteIndex(pixel));
    }
    // The encoder takes the frame over (its copying form would share the extension bytes).
    SavedImage* added = GifMakeSavedImage(encoder, nullptr);
    if (!added)
        return;
    *added = frame;
    record.handedOver = true;
    Result_SetReal(result, 0.0);
}

BUILTIN(F_GifSaveBuffer)
{
    Result_SetReal(result, double(FinishRecording(QVGI32(args, 0))));
}

BUILTIN(F_GifSave)
{
    Result_SetReal(result, -1.0);
    const int32_t buffer = FinishRecording(QVGI32(args, 0));
    if (buffer < 0)
        return;
    if (IBuffer* written = Buffer_Get(buffer))
        written->Save(QVGS(args, 1), 0, -1);
    Buffer_Release(buffer);
    Result_SetReal(result, 0.0);
}

void Gif_FreeAll()
{
    for (Recording*& recording : g_Recordings) {
        if (!recording)
            continue;
        recording->encoder->UserData = reinterpret_cast<void*>(kNoBuffer);
        GifFreeSavedImages(recording->encoder);
        int error = 0;
        EGifCloseFile(recording->encoder, &error);
        delete recording;
        recording = nullptr;
    }
    g_Recordings.clear();
}
