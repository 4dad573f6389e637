// Records of the resources drawn from texture page regions: sprites (SPRT), backgrounds (BGND) and
// fonts (FONT).
#include "engine/Runner/Runner_FormLayout.h"
#include "engine/Runner/Runner_FormReader.h"
#include "engine/Runner/Runner_FormRecords.h"

#include <algorithm>
#include <cstring>

namespace {

// A field of a region Region() has checked whole.
int16_t RegionField(DataFileRegion region, uint32_t field)
{
    int16_t v;
    std::memcpy(&v, region + field, sizeof v);
    return v;
}

// The regions listed at `at`: `count` offsets of TPAG entries, 0 for a frame without one.
bool ParseRegions(CChunkReader& r, uint64_t at, uint32_t count, DataFileSprite& s)
{
    if (!r.CheckCount(count, at, kList_EntrySize) || !r.Spend(count))
        return false;
    s.regionCount = count;
    s.regions = Form_AllocArray<DataFileRegion>(count);
    for (uint32_t i = 0; i < count && r.Ok(); i++)
        s.regions[i] = r.Region(at + uint64_t(i) * 4);
    return r.Ok();
}

bool ParseBitmapData(CChunkReader& r, uint64_t at, uint32_t major, bool countKnown, DataFileSprite& s)
{
    if (!countKnown && major >= kSPRT_SpeedSinceMajor) {
        s.frameCount = r.I32(at);
        at += 4;
    }
    // A negative count reads as one that cannot fit.
    const uint32_t frames = uint32_t(s.frameCount);
    if (!ParseRegions(r, at, frames, s))
        return false;
    at += uint64_t(frames) * 4;
    const uint32_t masks = r.U32(at);
    at += 4;
    if (!r.Ok())
        return false;
    if (masks == 0)
        return true;
    // Masks serve all frames or one frame each; any other count names masks of no frame.
    if (masks != 1 && masks != frames)
        return r.Fail("mask count %u is neither 0, 1 nor the frame count %u", masks, frames);
    if (s.width < 0 || s.height < 0)
        return r.Fail("masks of %d x %d pixels have a negative size", s.width, s.height);
    const uint64_t size = uint64_t(s.height) * ((uint64_t(s.width) + 7) / 8);
    if (size > r.Length() || !r.CheckCount(masks, at, size))
        return r.Fail("count %u does not fit in the chunk", masks);
    s.maskCount = masks;
    s.maskSize = uint32_t(size);
    s.maskBits = r.Bytes(at, size * masks);
    s.separateMasks = masks == frames;
    return r.Ok();
}

bool ParseVectorData(CChunkReader& r, uint64_t at, DataFileSprite& s)
{
    s.vectorVersion = r.U32(at);
    at += 4;
    if (s.vectorVersion >= kSPRT_VectorRegionsSinceVersion) {
        const uint32_t count = r.U32(at);
        if (!ParseRegions(r, at + 4, count, s))
            return false;
        at += 4 + uint64_t(count) * 4;
    }
    s.vectorData = r.Bytes(at, 0);
    s.vectorLimit = r.Ok() ? uint32_t(r.End() - at) : 0;
    return r.Ok();
}

bool ParseSkeletalData(CChunkReader& r, uint64_t at, DataFileSprite& s)
{
    s.frameCount = kSprite_SkeletalFrameCount;
    s.skeletonVersion = r.U32(at);
    s.skeletonLength = r.U32(at + 4);
    s.atlasLength = r.U32(at + 8);
    at += kSPRT_SkeletonHeader;
    if (!r.Ok() || s.skeletonVersion > kSPRT_SkeletonHighestVersion)
        return r.Ok();
    s.skeletonWordCount = s.skeletonVersion < kSPRT_SkeletonHighestVersion ? 3 : 1;
    for (uint32_t i = 0; i < s.skeletonWordCount; i++)
        s.skeletonWords[i] = r.U32(at + uint64_t(i) * 4);
    at += uint64_t(s.skeletonWordCount) * 4;
    const uint64_t texts = uint64_t(s.skeletonLength) + s.atlasLength;
    if (r.Ok() && !r.Holds(at, texts))
        return r.Fail("length %llu at offset %llu runs past the chunk", (unsigned long long)texts,
                      (unsigned long long)at);
    s.skeletonData = r.Bytes(at, texts);
    s.skeletonLimit = r.Ok() ? uint32_t(r.End() - at) : 0;
    return r.Ok();
}

bool ParseSprite(CChunkReader& r, uint32_t at, uint32_t major, DataFileSprite& s)
{
    s.name = r.String(at + kSPRT_Name);
    s.width = r.I32(at + kSPRT_Width);
    s.height = r.I32(at + kSPRT_Height);
    // The entry gives the box as left, right, bottom, top.
    s.bboxLeft = r.I32(at + kSPRT_BBoxLeft);
    s.bboxRight = r.I32(at + kSPRT_BBoxRight);
    s.bboxBottom = r.I32(at + kSPRT_BBoxBottom);
    s.bboxTop = r.I32(at + kSPRT_BBoxTop);
    s.transparent = r.I32(at + kSPRT_Transparent) != 0;
    s.smooth = r.I32(at + kSPRT_Smooth) != 0;
    s.preload = r.I32(at + kSPRT_Preload) != 0;
    s.bboxMode = r.I32(at + kSPRT_BBoxMode);
    s.collisionKind = r.I32(at + kSPRT_CollisionKind);
    s.originX = r.I32(at + kSPRT_OriginX);
    s.originY = r.I32(at + kSPRT_OriginY);
    s.frameCount = r.I32(at + kSPRT_FrameCount);
    s.speed = kSprite_DefaultSpeed;
    if (s.frameCount != kSPRT_CurrentLayout)
        return ParseBitmapData(r, uint64_t(at) + kSPRT_OldData, major, s.frameCount != 0, s);

    s.currentLayout = true;
    s.frameCount = 0;
    s.layoutVersion = r.I32(at + kSPRT_LayoutVersion);
    s.type = r.I32(at + kSPRT_Type);
    uint64_t data = uint64_t(at) + kSPRT_DataWithoutSpeed;
    if (major >= kSPRT_SpeedSinceMajor) {
        s.speed = r.F32(at + kSPRT_Speed);
        s.speedType = r.I32(at + kSPRT_SpeedType);
        data = uint64_t(at) + kSPRT_DataWithSpeed;
    }
    switch (s.type) {
    case kSpriteType_Bitmap: return ParseBitmapData(r, data, major, false, s);
    case kSpriteType_Vector: return ParseVectorData(r, data, s);
    case kSpriteType_Skeletal: return ParseSkeletalData(r, data, s);
    default: return r.Ok();  // a type the engine does not know: a sprite without frames
    }
}

bool ParseBackground(CChunkReader& r, uint32_t at, uint32_t major, DataFileBackground& b)
{
    b.name = r.String(at + kBGND_Name);
    b.transparent = r.I32(at + kBGND_Transparent) != 0;
    b.smooth = r.I32(at + kBGND_Smooth) != 0;
    b.preload = r.I32(at + kBGND_Preload) != 0;
    b.region = r.Region(at + kBGND_Region);
    if (b.region) {
        b.width = RegionField(b.region, kTPAG_BoundWidth);
        b.height = RegionField(b.region, kTPAG_BoundHeight);
    }
    b.format = r.I32(at + kBGND_Format);
    if (b.format < kBGND_TileSetSinceFormat || major <= 1)
        return r.Ok();
    b.tileSet = true;
    b.tileWidth = r.I32(at + kBGND_TileWidth);
    b.tileHeight = r.I32(at + kBGND_TileHeight);
    b.tileBorderX = r.I32(at + kBGND_TileBorderX);
    b.tileBorderY = r.I32(at + kBGND_TileBorderY);
    for (uint32_t i = 0; i < 3; i++)
        b.tileFields[i] = r.I32(at + kBGND_TileFields + uint64_t(i) * 4);
    b.frameTime = int64_t(r.U64(at + kBGND_FrameTime));
    // The tile map code knows how many ids there are; it gets the bytes up to the chunk's end.
    b.tileIds = r.Bytes(uint64_t(at) + kBGND_TileIds, 0);
    b.tileIdLimit = r.Ok() ? uint32_t(r.End() - (uint64_t(at) + kBGND_TileIds)) : 0;
    return r.Ok();
}

bool ParseFont(CChunkReader& r, uint32_t at, uint32_t index, uint32_t version, DataFileFont& f)
{
    f.name = r.String(at + kFONT_Name);
    f.faceName = r.String(at + kFONT_FaceName);
    const int32_t size = r.I32(at + kFONT_Size);
    uint32_t glyphs = at + kFONT_GlyphsBefore17;
    f.size = float(size);
    if (version >= kFONT_AscenderSinceVersion) {
        if (size < 0) {
            // The bits of the float -size.
            float negative;
            std::memcpy(&negative, &size, sizeof negative);
            f.size = -negative;
        }
        f.ascender = r.I32(at + kFONT_Ascender);
        glyphs = at + kFONT_GlyphsSince17;
    }
    f.bold = r.U32(at + kFONT_Bold) != 0;
    f.italic = r.U32(at + kFONT_Italic) != 0;
    const uint32_t range = r.U32(at + kFONT_Range);
    f.first = int32_t(range & 0xFFFF);
    f.charset = int32_t((range >> 16) & 0xFF);
    f.antialias = range > 0xFFFFFF ? int32_t(range >> 24) - 1 : 0;
    f.last = r.I32(at + kFONT_Last);
    f.region = r.Region(at + kFONT_Region);
    if (f.region) {
        f.textureWidth = RegionField(f.region, kTPAG_SourceWidth);
        f.textureHeight = RegionField(f.region, kTPAG_SourceHeight);
    }
    f.scaleX = r.F32(at + kFONT_ScaleX);
    f.scaleY = r.F32(at + kFONT_ScaleY);

    const uint32_t count = r.Count(glyphs, kList_EntrySize);
    if (!r.Spend(count))
        return false;
    f.glyphCount = count;
    f.glyphs = Form_AllocArray<const uint8_t*>(count);
    for (uint32_t g = 0; g < count && r.Ok(); g++) {
        const uint32_t glyph = r.ListOffset(glyphs, g);
        // Glyphs are looked up by binary search over the table: it can hold no gaps.
        if (glyph == 0 && r.Ok())
            return r.Fail("glyph %u of font %u has no record", g, index);
        // ... and must rise by code, or the search finds wrong glyphs.
        const uint16_t code = r.U16(uint64_t(glyph) + kGlyph_Code);
        if (g > 0 && r.Ok() && code <= r.U16(uint64_t(r.ListOffset(glyphs, g - 1)) + kGlyph_Code))
            return r.Fail("glyph %u of font %u is out of order (code %u)", g, index, unsigned(code));
        const uint32_t pairs = r.U16(uint64_t(glyph) + kGlyph_KerningCount);
        f.glyphs[g] = r.Bytes(glyph, kGlyph_Size + uint64_t(pairs) * kGlyph_KerningPairSize);
        f.lineHeight = std::max<int32_t>(f.lineHeight, r.I16(uint64_t(glyph) + kGlyph_Height));
    }
    return r.Ok();
}

} // namespace

bool Form_ParseSprites(CChunkReader& r, uint32_t major, DataFileSprite*& sprites, uint32_t& count)
{
    count = r.Count(r.Start(), kList_EntrySize);
    sprites = Form_AllocArray<DataFileSprite>(count);
    for (uint32_t i = 0; i < count && r.Ok(); i++) {
        const uint32_t at = r.ListOffset(r.Start(), i);
        if (at != 0 && ParseSprite(r, at, major, sprites[i]))
            sprites[i].present = true;
    }
    return r.Ok();
}

bool Form_ParseBackgrounds(CChunkReader& r, uint32_t major, DataFileBackground*& backgrounds, uint32_t& count)
{
    count = r.Count(r.Start(), kList_EntrySize);
    backgrounds = Form_AllocArray<DataFileBackground>(count);
    for (uint32_t i = 0; i < count && r.Ok(); i++) {
        const uint32_t at = r.ListOffset(r.Start(), i);
        if (at != 0 && ParseBackground(r, at, major, backgrounds[i]))
            backgrounds[i].present = true;
    }
    return r.Ok();
}

bool Form_ParseFonts(CChunkReader& r, uint32_t version, DataFileFont*& fonts, uint32_t& count)
{
    count = r.Count(r.Start(), kList_EntrySize);
    fonts = Form_AllocArray<DataFileFont>(count);
    for (uint32_t i = 0; i < count && r.Ok(); i++) {
        const uint32_t at = r.ListOffset(r.Start(), i);
        if (at != 0 && ParseFont(r, at, i, version, fonts[i]))
            fonts[i].present = true;
    }
    return r.Ok();
}
