// CSprite: the data model, reading a SPRT entry, the bounding box and radius, frame textures,
// regions and bitmaps.
#include "engine/Sprite/Sprite_Class.h"

#include "engine/Animation/Animation_Skeleton.h"

#include "engine/Graphics/Graphics_Bitmap32.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Textures.h"
#include "engine/Graphics_API/Graphics_API_PNG.h"
#include "engine/Platform/Platform_TBitmap.h"
#include "engine/Runner/Runner_FormRecords.h"
#include "engine/Sprite/Sprite_Vector.h"
#include "engine/Support/Support_Console.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <cstring>

float Math_WrapFloat(float x, float n)
{
    return n > 0.0f ? x - std::floor(x / n) * n : x;
}

CSprite::CSprite()
{
    Clear();
}

CSprite::~CSprite()
{
    Clear();
}

void CSprite::FreeMasks()
{
    masks.clear();
    masksBuilt = false;
}

void CSprite::FreeBitmaps()
{
    for (CBitmap32* bitmap : bitmaps)
        delete bitmap;
    bitmaps.clear();
}

void CSprite::FreeOwnRegions()
{
    for (TexturePageRegion* region : ownRegions)
        delete region;
    ownRegions.clear();
    if (ownsRegions)
        frames.clear();
    ownsRegions = false;
}

void CSprite::Clear()
{
    delete skeletonAsset;
    skeletonAsset = nullptr;
    Vector_Free(vector);
    vector = nullptr;
    vectorFromDataFile = false;
    FreeOwnRegions();
    FreeBitmaps();
    FreeTextures();
    textures.clear();
    FreeMasks();
    // The packed bits belong to the frames that go here: a sprite refilled with other frames must
    // never unpack them at its new size.
    maskBits = nullptr;
    maskBitsSize = 0;
    dataFileMaskCount = 0;
    frames.clear();
    frameCount = 0;
    bboxLeft = bboxTop = bboxRight = bboxBottom = 0;
    transparent = true;
    smooth = false;
    preload = true;
    bboxMode = 0;
    precise = true;
    width = height = 1;
    xorigin = yorigin = 0;
    name = nullptr;
    index = 0;
    type = SPRITE_TYPE_BITMAP;
}

void CSprite::ComputeBoundingRadius()
{
    int64_t largest = 0;
    for (int64_t dx : {int64_t(xorigin), int64_t(width) - xorigin})
        for (int64_t dy : {int64_t(yorigin), int64_t(height) - yorigin})
            largest = std::max(largest, dx * dx + dy * dy);
    boundingRadius = int32_t(std::ceil(std::sqrt(float(largest))));
}

bool CSprite::LoadFromChunk(const DataFileSprite& entry, uint32_t major)
{
    Clear();
    width = entry.width;
    height = entry.height;
    bboxLeft = entry.bboxLeft;
    bboxTop = entry.bboxTop;
    bboxRight = entry.bboxRight;
    bboxBottom = entry.bboxBottom;
    transparent = entry.transparent;
    smooth = entry.smooth;
    preload = entry.preload;
    bboxMode = entry.bboxMode;
    precise = entry.collisionKind == 1;
    rotatedRect = entry.collisionKind == 2;
    xorigin = entry.originX;
    yorigin = entry.originY;
    if (entry.currentLayout) {
        type = entry.type;
        if (major >= 2) {
            playbackSpeed = entry.speed;
            speedType = entry.speedType;
        }
    }
    switch (type) {
    case SPRITE_TYPE_SKELETAL:
        frameCount = entry.frameCount;
        LoadSkeleton(entry);
        break;
    case SPRITE_TYPE_VECTOR:
        frames.resize(entry.regionCount);
        for (size_t i = 0; i < frames.size(); i++)
            frames[i] = reinterpret_cast<const TexturePageRegion*>(entry.regions[i]);
        vectorFromDataFile = true;
        Vector_Load(*this, entry.vectorData, entry.vectorLimit, xorigin, yorigin);
        break;
    case SPRITE_TYPE_BITMAP:
        frameCount = entry.frameCount;
        frames.resize(entry.regionCount);
        for (size_t i = 0; i < frames.size(); i++)
            frames[i] = reinterpret_cast<const TexturePageRegion*>(entry.regions[i]);
        dataFileMaskCount = int32_t(entry.maskCount);
        maskBits = entry.maskCount ? entry.maskBits : nullptr;
        maskBitsSize = entry.maskSize;
        separateMasks = dataFileMaskCount == frameCount;
        break;
    default: return true;
    }
    ComputeBoundingRadius();
    return true;
}

void CSprite::LoadSkeleton(const DataFileSprite& entry)
{
    skeletonAsset = new CSkeletonAsset;
    if (skeletonAsset->LoadFromSpriteData(entry.skeletonVersion, entry.skeletonWords, entry.skeletonData,
                                          entry.skeletonLength, entry.atlasLength, entry.skeletonLimit))
        return;
    const std::string bangs(77, '!');
    for (int i = 0; i < 2; ++i)
        DebugOutput("%s\n", bangs.c_str());
    DebugOutput("Spine Error Detected: %s - %s\n", entry.name ? entry.name : "", skeletonAsset->Error().c_str());
    for (int i = 0; i < 2; ++i)
        DebugOutput("%s\n", bangs.c_str());
}

void CSprite::ComputeBoundingBox()
{
    ComputeBoundingRadius();
    if (bboxMode == 2)
        return;
    if (bboxMode == 1 || !transparent) {
        bboxLeft = bboxTop = 0;
        bboxRight = width - 1;
        bboxBottom = height - 1;
    }
    if (frameCount <= 0) {
        bboxLeft = bboxTop = bboxRight = bboxBottom = 0;
        return;
    }
    if (type == SPRITE_TYPE_VECTOR) {
        const SpriteBox bounds = Vector_Bounds(vector);
        bboxLeft = bounds.left;
        bboxTop = bounds.top;
        bboxRight = bounds.right;
        bboxBottom = bounds.bottom;
        return;
    }
    if (bboxMode == 1)
        return;
    if (bitmaps.empty())
        ReadFrameBitmaps();
    if (bitmaps.empty())
        return;
    int32_t left = width - 1, top = height - 1, right = 0, bottom = 0;
    for (const CBitmap32* bitmap : bitmaps) {
        if (!bitmap || !bitmap->IsValid())
            continue;
        const BitmapBounds b = bitmap->GetOpaqueBounds();
        if (b.left > b.right)
            continue;
        left = std::min(left, b.left);
        top = std::min(top, b.top);
        right = std::max(right, b.right);
        bottom = std::max(bottom, b.bottom);
    }
    bboxLeft = left;
    bboxTop = top;
    bboxRight = right;
    bboxBottom = bottom;
}

void CSprite::SetBBox(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (bboxMode != 2)
        return;
    bboxLeft = left;
    bboxTop = top;
    bboxRight = right;
    bboxBottom = bottom;
}

void CSprite::SetBBoxMode(int32_t mode)
{
    if (mode < 0 || mode > 2 || mode == bboxMode)
        return;
    bboxMode = mode;
    ComputeBoundingBox();
}

int32_t CSprite::WrapFrame(int32_t frame) const
{
    if (frameCount <= 0)
        return 0;
    int32_t n = frame % frameCount;
    return n < 0 ? n + frameCount : n;
}

const TexturePageRegion* CSprite::FrameRegion(int32_t frame) const
{
    if (frames.empty() || frameCount <= 0)
        return nullptr;
    const size_t n = size_t(WrapFrame(frame));
    return n < frames.size() ? frames[n] : nullptr;
}

SpriteFrameTexture CSprite::GetFrameTexture(int32_t frame) const
{
    if (type != SPRITE_TYPE_BITMAP || frameCount <= 0)
        return {nullptr, -1};
    if (!frames.empty())
        return {FrameRegion(frame), -1};
    const size_t n = size_t(WrapFrame(frame));
    return {nullptr, n < textures.size() ? textures[n] : -1};
}

SpriteBox CSprite::GetFrameRect(int32_t frame) const
{
    if (frame < 0 || frame >= frameCount)
        return {0, 0, 0, 0};
    if (type == SPRITE_TYPE_VECTOR)
        return Vector_FrameBounds(vector, frame);
    if (size_t(frame) < frames.size() && frames[size_t(frame)]) {
        TexturePageRegion r;
        std::memcpy(&r, frames[size_t(frame)], sizeof r);
        return {r.cropX, r.cropY, int32_t(r.cropX) + r.width, int32_t(r.cropY) + r.height};
    }
    if (size_t(frame) < bitmaps.size() && bitmaps[size_t(frame)]) {
        const BitmapBounds b = bitmaps[size_t(frame)]->GetOpaqueBounds();
        return {b.left, b.top, b.right, b.bottom};
    }
    return {0, 0, 0, 0};
}

TBitmap* CSprite::GetFrameBitmap(int32_t frame) const
{
    if (type != SPRITE_TYPE_BITMAP || frame < 0 || size_t(frame) >= bitmaps.size() || !bitmaps[size_t(frame)])
        return nullptr;
    return bitmaps[size_t(frame)]->ToTBitmap();
}

bool CSprite::ReadFrameBitmaps()
{
    FreeBitmaps();
    for (int32_t i = 0; i < frameCount; i++) {
        const TexturePageRegion* at = size_t(i) < frames.size() ? frames[size_t(i)] : nullptr;
        if (!at)
            return false;
        TexturePageRegion r;
        std::memcpy(&r, at, sizeof r);
        GLTexture* texture = Texture_GetGL(r.page);
        bool owned = false;
        const uint8_t* page = GLTexture_GetPixels(texture, &owned);
        if (!page)
            return false;
        const int pageWidth = texture->width, pageHeight = texture->height;
        // Pages may be stored reduced: the frame is rebuilt at the page's scale.
        const int s = r.width > 0 ? r.targetWidth / r.width : 0;
        const int w = s > 0 ? r.boundWidth / s : 0, h = s > 0 ? r.boundHeight / s : 0;
        CBitmap32* bitmap = w > 0 && h > 0 ? CBitmap32::CreateFilled(w, h, 0) : new CBitmap32();
        if (bitmap->IsValid()) {
            uint32_t* pixels = bitmap->GetPixelBlock().second;
            std::memset(pixels, 0, size_t(w) * size_t(h) * 4);
            const int tx = r.cropX / s, ty = r.cropY / s;
            for (int row = 0; row < r.height; row++) {
                const int sy = r.y + row, dy = ty + row;
                if (sy < 0 || sy >= pageHeight || dy < 0 || dy >= h)
                    continue;
                for (int col = 0; col < r.width; col++) {
                    const int sx = r.x + col, dx = tx + col;
                    if (sx < 0 || sx >= pageWidth || dx < 0 || dx >= w)
                        continue;
                    std::memcpy(&pixels[size_t(dy) * w + dx], page + (size_t(sy) * pageWidth + sx) * 4, 4);
                }
            }
        }
        if (owned)
            PNG_FreeDecoded(const_cast<uint8_t*>(page));
        bitmaps.push_back(bitmap);
    }
    return true;
}

void CSprite::FreeTextures()
{
    for (int32_t& id : textures) {
        if (id != -1)
            Texture_Free(id);
        id = -1;
    }
}

void CSprite::CreateTextures()
{
    FreeTextures();
    if (HasDataFileRegions())
        return;
    textures.assign(size_t(std::max(frameCount, 0)), -1);
    for (size_t i = 0; i < bitmaps.size() && i < textures.size(); i++) {
        textures[i] = Texture_CreateFromBitmap32(bitmaps[i]);
        if (preload)
            Texture_Preload(textures[i]);
    }
}

void CSprite::BuildOwnRegions()
{
    if (HasDataFileRegions())
        return;
    FreeOwnRegions();
    frames.clear();
    for (size_t i = 0; i < bitmaps.size(); i++) {
        auto* r = new TexturePageRegion{};
        const CBitmap32* bitmap = bitmaps[i];
        const int16_t w = int16_t(bitmap ? bitmap->GetWidth() : 0), h = int16_t(bitmap ? bitmap->GetHeight() : 0);
        r->width = r->targetWidth = r->boundWidth = w;
        r->height = r->targetHeight = r->boundHeight = h;
        r->page = int16_t(i < textures.size() ? textures[i] : -1);
        ownRegions.push_back(r);
        frames.push_back(r);
    }
    ownsRegions = true;
}

void CSprite::DetachRegions()
{
    FreeOwnRegions();
    frames.clear();
}

void CSprite::Rebuild()
{
    CreateTextures();
    BuildOwnRegions();
    ComputeBoundingBox();
    BuildMasks();
}
