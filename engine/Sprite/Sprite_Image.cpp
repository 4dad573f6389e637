// Frames of a sprite's own, made at run time: from image files and decoded pixels, from bitmaps
// grabbed from the screen or a surface, by merging, alpha transfer and copying.
#include "engine/Code/Code_Error.h"
#include "engine/Graphics/Graphics_Bitmap32.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/Graphics_API_GIF.h"
#include "engine/Graphics_API/Graphics_API_JPEG.h"
#include "engine/Graphics_API/Graphics_API_PNG.h"
#include "engine/Platform/Platform_LoadSave.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Platform/Platform_TBitmap.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Support/Support_Console.h"

#include <cstring>
#include <memory>

// Pixels from one of the decoders, released the way that decoder's blocks are.
struct DecodedImage {
    uint8_t* pixels = nullptr;
    bool png = false;
    int width = 0, height = 0;
    ~DecodedImage()
    {
        if (png)
            PNG_FreeDecoded(pixels);
        else
            MEM_FREE(pixels);
    }
};

namespace {

using Decoded = DecodedImage;

// The decoders by signature: JPEG, GIF, and PNG for anything else or when those fail.

void DecodeAny(const uint8_t* bytes, uint32_t length, Decoded& out)
{
    if (length >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        out.pixels = JPEG_Decode(bytes, length, &out.width, &out.height);
    else if (length >= 4 && std::memcmp(bytes, "GIF8", 4) == 0)
        out.pixels = GIF_Decode(bytes, length, &out.width, &out.height);
    if (out.pixels)
        return;
    out.pixels = PNG_Decode(bytes, length, &out.width, &out.height, false);
    out.png = out.pixels != nullptr;
}

} // namespace

bool CSprite::LoadDecoded(const DecodedImage& image, int32_t frames, bool precise, bool transparent, bool smooth,
                          int32_t xorig, int32_t yorig, bool keepAlpha)
{
    return image.pixels && LoadFromPixels(image.pixels, image.width, image.height, frames, precise, transparent,
                                          smooth, xorig, yorig, keepAlpha);
}

CBitmap32* CSprite::ConvertBitmap(TBitmap* bitmap, bool transparent, bool smooth, bool keepAlpha)
{
    auto* converted = new CBitmap32();
    converted->FromTBitmapExt(bitmap, transparent, smooth, keepAlpha);
    return converted;
}

bool CSprite::LoadFromFile(const char* path, int32_t frames, bool precise, bool transparent, bool smooth,
                           bool preload, int32_t xorig, int32_t yorig, bool keepAlpha)
{
    // Skeleton files need the skeleton runtime, which this build does not carry: a ".json" file
    // is read as an image, as one that is not valid skeleton data is.
    uint32_t length = 0;
    auto* bytes = static_cast<uint8_t*>(LoadSave_ReadSaveOrBundleFile(path, &length));
    if (!bytes)
        return false;
    Decoded image;
    DecodeAny(bytes, length, image);
    MEM_FREE(bytes);
    return LoadDecoded(image, frames, precise, transparent, smooth, xorig, yorig, keepAlpha);
}

bool CSprite::LoadFromJPEG(const uint8_t* bytes, uint32_t length, int32_t frames, bool precise, bool transparent,
                           bool smooth, bool preload, int32_t xorig, int32_t yorig, bool keepAlpha)
{
    Decoded image;
    image.pixels = JPEG_Decode(bytes, length, &image.width, &image.height);
    return LoadDecoded(image, frames, precise, transparent, smooth, xorig, yorig, keepAlpha);
}

bool CSprite::LoadFromGIF(const uint8_t* bytes, uint32_t length, int32_t frames, bool precise, bool transparent,
                          bool smooth, bool preload, int32_t xorig, int32_t yorig, bool keepAlpha)
{
    Decoded image;
    image.pixels = GIF_Decode(bytes, length, &image.width, &image.height);
    return LoadDecoded(image, frames, precise, transparent, smooth, xorig, yorig, keepAlpha);
}

bool CSprite::LoadFromPNG(const uint8_t* bytes, uint32_t length, int32_t frames, bool precise, bool transparent,
                          bool smooth, bool preload, int32_t xorig, int32_t yorig, bool keepAlpha)
{
    Decoded image;
    image.pixels = PNG_Decode(bytes, length, &image.width, &image.height, false);
    image.png = true;
    return LoadDecoded(image, frames, precise, transparent, smooth, xorig, yorig, keepAlpha);
}

bool CSprite::LoadFromPixels(const uint8_t* pixels, int32_t w, int32_t h, int32_t frames, bool precise,
                             bool transparent, bool smooth, int32_t xorig, int32_t yorig, bool keepAlpha)
{
    std::unique_ptr<CDibImage> image(CDibImage::Create(pixels, w, h));
    if (!image) {
        Clear();
        DebugOutput("CSprite::LoadStrip :: Unable to load sprite data\n");
    } else if (image->Reserved() != 0) {
        LoadFrames(*image, transparent, smooth);
    } else {
        LoadStrip(*image, transparent, smooth, frames, keepAlpha);
    }
    bboxMode = 0;
    preload = true;
    this->precise = precise;
    xorigin = xorig;
    yorigin = yorig;
    Rebuild();
    return true;
}

void CSprite::LoadStrip(const CDibImage& image, bool transparent, bool smooth, int32_t frames, bool keepAlpha)
{
    std::unique_ptr<TBitmap> source(image.GetFrame(0));
    Clear();
    this->transparent = transparent;
    this->smooth = smooth;
    frameCount = frames;
    if (!source) {
        DebugOutput("CSprite::LoadStrip :: Unable to load sprite data\n");
        frameCount = 0;
        return;
    }
    if (frameCount < 1)
        frameCount = 1;
    width = source->GetWidth() / frameCount;
    height = source->GetHeight();
    CBitmap32 whole;
    whole.FromTBitmapExt(source.get(), !keepAlpha && transparent, !keepAlpha && smooth, keepAlpha);
    for (int32_t i = 0; i < frameCount; i++)
        bitmaps.push_back(CBitmap32::CreateFromRect(whole, i * width, 0, width, height));
}

void CSprite::LoadFrames(const CDibImage& image, bool transparent, bool smooth)
{
    Clear();
    this->transparent = transparent;
    this->smooth = smooth;
    frameCount = image.GetFrameCount();
    for (int32_t i = 0; i < frameCount; i++) {
        std::unique_ptr<TBitmap> frame(image.GetFrame(i));
        if (i == 0 && frame) {
            width = frame->GetWidth();
            height = frame->GetHeight();
        }
        auto* bitmap = new CBitmap32();
        if (frame)
            bitmap->FromTBitmapExt(frame.get(), transparent, smooth, false);
        bitmaps.push_back(bitmap);
    }
}

void CSprite::CreateFromBitmap(TBitmap* bitmap, bool precise, bool transparent, bool smooth, bool preload,
                               int32_t xorig, int32_t yorig, bool keepAlpha)
{
    const char* keptName = name;
    Clear();
    name = keptName;
    frameCount = 1;
    width = bitmap ? bitmap->GetWidth() : 0;
    height = bitmap ? bitmap->GetHeight() : 0;
    bboxMode = 0;
    this->precise = precise;
    this->transparent = transparent;
    this->smooth = smooth;
    this->preload = preload;
    xorigin = xorig;
    yorigin = yorig;
    bitmaps.push_back(ConvertBitmap(bitmap, transparent, smooth, keepAlpha));
    Rebuild();
}

void CSprite::AddFrameFromBitmap(TBitmap* bitmap, bool transparent, bool smooth, bool keepAlpha)
{
    // Frames on the data file's pages have no bitmaps to append to: such a sprite stays as it is.
    if (HasDataFileRegions() && int32_t(bitmaps.size()) != frameCount)
        return;
    if (frameCount <= 0) {
        width = bitmap ? bitmap->GetWidth() : 0;
        height = bitmap ? bitmap->GetHeight() : 0;
    }
    CBitmap32* frame = ConvertBitmap(bitmap, transparent, smooth, keepAlpha);
    frame->Stretch(width, height);
    bitmaps.push_back(frame);
    frameCount = int32_t(bitmaps.size());
    DetachRegions();
    Rebuild();
}

void CSprite::Merge(const CSprite& other)
{
    if (frameCount <= 0) {
        width = other.width;
        height = other.height;
    }
    if (bitmaps.empty()) {
        Error_ShowRuntime("sprite_merge() requires the destination sprite to have been duplicated", false);
        return;
    }
    if (other.bitmaps.empty()) {
        Error_ShowRuntime("sprite_merge() requires the source sprite to have been duplicated", false);
        return;
    }
    const std::vector<CBitmap32*> appended = other.bitmaps;   // the other may be this sprite
    for (const CBitmap32* bitmap : appended) {
        auto* copy = new CBitmap32();
        if (bitmap)
            copy->CloneFrom(*bitmap);
        copy->Stretch(width, height);
        bitmaps.push_back(copy);
    }
    frameCount = int32_t(bitmaps.size());
    Rebuild();
}

void CSprite::SetAlphaFromSprite(const CSprite& other)
{
    if (other.frameCount <= 0)
        return;
    if (HasDataFileRegions() || bitmaps.empty()) {
        Error_ShowRuntime("sprite_set_alpha_from_sprite() requires the destination sprite to have been duplicated",
                          false);
        return;
    }
    if (other.HasDataFileRegions() || other.bitmaps.empty()) {
        Error_ShowRuntime("sprite_set_alpha_from_sprite() requires the source sprite to have been duplicated", false);
        return;
    }
    const size_t count = other.bitmaps.size();
    for (size_t i = 0; i < bitmaps.size(); i++)
        if (bitmaps[i] && other.bitmaps[i % count])
            bitmaps[i]->SetAlphaFromBitmap(*other.bitmaps[i % count]);
    CreateTextures();
    BuildOwnRegions();
}

void CSprite::CopyFrom(const CSprite& other)
{
    if (other.type != SPRITE_TYPE_BITMAP || &other == this)
        return;
    Clear();
    width = other.width;
    height = other.height;
    bboxLeft = other.bboxLeft;
    bboxTop = other.bboxTop;
    bboxRight = other.bboxRight;
    bboxBottom = other.bboxBottom;
    transparent = other.transparent;
    smooth = other.smooth;
    preload = other.preload;
    bboxMode = other.bboxMode;
    precise = other.precise;
    xorigin = other.xorigin;
    yorigin = other.yorigin;
    frameCount = other.frameCount;
    boundingRadius = other.boundingRadius;
    const bool lent = !other.ownsRegions;
    if (lent)
        frames = other.frames;
    for (const CBitmap32* bitmap : other.bitmaps) {
        auto* copy = new CBitmap32();
        if (bitmap)
            copy->CloneFrom(*bitmap);
        bitmaps.push_back(copy);
    }
    CreateTextures();
    if (!lent)
        BuildOwnRegions();
    BuildMasks();
}
