// CSprite: one image resource: frames of one size, origin, bounding box, collision masks and
// playback speed, with frames on the data file's texture pages or of its own.
#pragma once

#include <cstdint>
#include <vector>

class CSkeletonAsset;

class CBitmap32;
class CGameInstance;
class TBitmap;
class CDibImage;
struct DataFileSprite;
struct TexturePageRegion;

constexpr int32_t SPRITE_TYPE_BITMAP = 0;
constexpr int32_t SPRITE_TYPE_VECTOR = 1;
constexpr int32_t SPRITE_TYPE_SKELETAL = 2;

// A box in pixels, inclusive on every side.
struct SpriteBox {
    int32_t left, top, right, bottom;
};

// What a frame is drawn from: a page region when the sprite has regions, else a texture id.
struct SpriteFrameTexture {
    const TexturePageRegion* region;   // null when the sprite has no regions
    int32_t texture;                   // -1 when there is a region or nothing at all
};

// One byte per pixel, row by row: 1 solid, 0 empty.
struct CollisionMask {
    int32_t size;
    std::vector<uint8_t> data;
};

// Data kept by a vector sprite (its shapes and frame table), defined with the vector code.
struct VectorSpriteData;

class CSprite {
public:
    CSprite();
    virtual ~CSprite();
    CSprite(const CSprite&) = delete;
    CSprite& operator=(const CSprite&) = delete;

    // Releases everything the sprite owns and puts every field back to its start value.
    void Clear();
    // Fills the sprite from a parsed SPRT entry (whose regions and mask bits stay in the data file);
    // `major` is the header's major version. Always true.
    bool LoadFromChunk(const DataFileSprite& entry, uint32_t major);
    void ComputeBoundingBox();
    void SetBBox(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void SetBBoxMode(int32_t mode);
    SpriteFrameTexture GetFrameTexture(int32_t frame) const;
    SpriteBox GetFrameRect(int32_t frame) const;
    // A new 32-bit copy of frame bitmap n (the caller deletes it); null when there is none.
    TBitmap* GetFrameBitmap(int32_t frame) const;
    bool ReadFrameBitmaps();
    void CreateTextures();
    void BuildOwnRegions();
    void FreeTextures();
    // Frame n wrapped into 0 .. frame count - 1 (negative n counts from the end); 0 without frames.
    int32_t WrapFrame(int32_t frame) const;
    // True while the frames are regions of the data file's pages (not owned).
    bool HasDataFileRegions() const { return !frames.empty() && !ownsRegions; }
    const TexturePageRegion* FrameRegion(int32_t frame) const;

    // Collision masks.
    void EnsureMasks();
    void BuildMasks();
    void SetPrecise(bool on);
    // `tolerance` is the alpha threshold already shifted into the top byte.
    void SetCollisionMask(bool separate, int32_t bboxMode, SpriteBox box, int32_t kind, uint32_t tolerance);
    void FillMask(const CollisionMask* previous, CollisionMask& mask, const CBitmap32& bitmap, int32_t kind,
                  uint32_t tolerance) const;
    bool CollidePoint(int32_t frame, const SpriteBox& box, int32_t x, int32_t y, int32_t px, int32_t py, float xscale,
                      float yscale, float angle) const;
    bool CollideRectangle(int32_t frame, const SpriteBox& box, int32_t x, int32_t y, const SpriteBox& rectangle,
                          float xscale, float yscale, float angle) const;
    bool CollideEllipse(int32_t frame, const SpriteBox& box, int32_t x, int32_t y, const SpriteBox& ellipse,
                        float xscale, float yscale, float angle) const;
    bool CollideLine(int32_t frame, const SpriteBox& box, int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t x2,
                     int32_t y2, float xscale, float yscale, float angle) const;
    // The mask byte array of frame n, or null when the sprite has no built masks.
    const uint8_t* MaskFor(int32_t frame) const;

    // Frames of its own at run time.
    bool LoadFromFile(const char* path, int32_t frames, bool precise, bool transparent, bool smooth, bool preload,
                      int32_t xorig, int32_t yorig, bool keepAlpha);
    bool LoadFromJPEG(const uint8_t* bytes, uint32_t length, int32_t frames, bool precise, bool transparent,
                      bool smooth, bool preload, int32_t xorig, int32_t yorig, bool keepAlpha);
    bool LoadFromGIF(const uint8_t* bytes, uint32_t length, int32_t frames, bool precise, bool transparent,
                     bool smooth, bool preload, int32_t xorig, int32_t yorig, bool keepAlpha);
    bool LoadFromPNG(const uint8_t* bytes, uint32_t length, int32_t frames, bool precise, bool transparent,
                     bool smooth, bool preload, int32_t xorig, int32_t yorig, bool keepAlpha);
    bool LoadFromPixels(const uint8_t* pixels, int32_t w, int32_t h, int32_t frames, bool precise, bool transparent,
                        bool smooth, int32_t xorig, int32_t yorig, bool keepAlpha);
    void LoadStrip(const CDibImage& image, bool transparent, bool smooth, int32_t frames, bool keepAlpha);
    void LoadFrames(const CDibImage& image, bool transparent, bool smooth);
    void CreateFromBitmap(TBitmap* bitmap, bool precise, bool transparent, bool smooth, bool preload, int32_t xorig,
                          int32_t yorig, bool keepAlpha);
    void AddFrameFromBitmap(TBitmap* bitmap, bool transparent, bool smooth, bool keepAlpha);
    void Merge(const CSprite& other);
    void SetAlphaFromSprite(const CSprite& other);
    void CopyFrom(const CSprite& other);
    // Drops the frame regions (freeing owned ones) and the texture array.
    void DetachRegions();

    // Drawing (Sprite_Draw.cpp). Frames wrap like WrapFrame; colours are 0xBBGGRR (-1 white);
    // angles are degrees. Vector and skeletal sprites draw nothing here.
    void DrawInstance(const CGameInstance* instance);
    void DrawInstanceSimple(const CGameInstance* instance);
    void DrawStretched(int32_t frame, uint32_t colour, float x, float y, float w, float h, float alpha);
    void DrawPart(int32_t frame, uint32_t colour, float left, float top, float w, float h, float x, float y,
                  float xscale, float yscale, float alpha);
    void DrawGeneral(int32_t frame, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float left, float top, float w,
                     float h, float x, float y, float xscale, float yscale, float angle, float alpha);
    void DrawTiled(int32_t frame, bool htile, bool vtile, uint32_t colour, float x, float y, float xscale, float yscale,
                   float areaLeft, float areaTop, float areaWidth, float areaHeight, float alpha);
    // Corners TL, TR, BR, BL.
    void DrawPos(int32_t frame, uint32_t colour, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                 float y4, float alpha);

    // Fields.
    std::vector<CollisionMask> masks;
    std::vector<CBitmap32*> bitmaps;                 // owned
    std::vector<int32_t> textures;                   // own textures, -1 once freed
    std::vector<const TexturePageRegion*> frames;    // one per frame, null for a frame without one
    std::vector<TexturePageRegion*> ownRegions;      // owned, one per bitmap when ownsRegions
    const uint8_t* maskBits = nullptr;               // packed bits in the data file
    uint32_t maskBitsSize = 0;                       // bytes of one packed mask
    const char* name = nullptr;                      // the table's text
    VectorSpriteData* vector = nullptr;              // owned
    int32_t bboxMode = 0;
    int32_t bboxLeft = 0, bboxTop = 0, bboxRight = 0, bboxBottom = 0;   // frame pixels, inclusive
    int32_t frameCount = 0;
    int32_t width = 1, height = 1;
    int32_t xorigin = 0, yorigin = 0;
    int32_t boundingRadius = 0;
    int32_t index = 0;
    int32_t dataFileMaskCount = 0;
    float playbackSpeed = 30.0f;
    int32_t speedType = 0;
    int32_t type = SPRITE_TYPE_BITMAP;
    bool vectorFromDataFile = false;
    bool precise = true;        // collision kind 1
    bool rotatedRect = false;   // collision kind 2
    bool masksBuilt = false;
    bool transparent = true;
    bool smooth = false;
    bool preload = true;
    bool separateMasks = true;
    bool ownsRegions = false;
    // A skeletal sprite's skeleton data (owned); null for other sprites and when it did not load.
    bool skeletal = false;
    CSkeletonAsset* skeletonAsset = nullptr;

private:
    void ComputeBoundingRadius();
    // The skeleton of a skeletal entry; a failure is reported and the sprite stays.
    void LoadSkeleton(const struct DataFileSprite& entry);
    void FreeMasks();
    void FreeBitmaps();
    void FreeOwnRegions();
    bool LoadDecoded(const struct DecodedImage& image, int32_t frames, bool precise, bool transparent, bool smooth,
                     int32_t xorig, int32_t yorig, bool keepAlpha);
    // The four rebuild steps every run-time change of the frames ends with.
    void Rebuild();
    // A bitmap converted as CreateFromBitmap does; null when the bitmap holds nothing.
    static CBitmap32* ConvertBitmap(TBitmap* bitmap, bool transparent, bool smooth, bool keepAlpha);
};

// x - floor(x / n) * n when n > 0, else x.
float Math_WrapFloat(float x, float n);

// Frame floor(frame) with origin, scales, angle, colour and alpha; culled by the bounding radius
// times the larger scale.
void SpriteDraw(CSprite* sprite, uint32_t colour, float frame, float x, float y, float xscale, float yscale,
                float angle, float alpha);
// Frame at (x - origin x, y - origin y) in white with the draw alpha; culled by the bounding radius.
void SpriteDrawSimple(CSprite* sprite, int32_t frame, float x, float y);
