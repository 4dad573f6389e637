// Writer to loader for the resource chunks: sprites, backgrounds, paths, time lines, fonts, shaders,
// rooms and the included-file list come back as written, in the layouts their versions select.
#include "tests/DataFile/DataFile_Fixture.h"

#include "engine/Runner/Runner_FormLayout.h"

namespace {

int16_t Field16(const uint8_t* p, uint32_t at)
{
    int16_t v;
    std::memcpy(&v, p + at, 2);
    return v;
}
uint32_t Word(const uint8_t* p, uint32_t i)
{
    uint32_t v;
    std::memcpy(&v, p + i * 4, 4);
    return v;
}

DFRegion Region(int16_t x, int16_t width, int16_t height, int16_t page)
{
    DFRegion r;
    r.x = x;
    r.width = width;
    r.height = height;
    r.targetWidth = width;
    r.targetHeight = height;
    r.boundingWidth = int16_t(width + 2);
    r.boundingHeight = int16_t(height + 4);
    r.page = page;
    return r;
}

// A file of the given header with one resource chunk written by `write`, then TPAG, STRG and TXTR.
template <typename Write>
std::vector<uint8_t> FileWith(Write write, uint8_t version = 17, uint32_t major = 2, CDataFileWriter* out = nullptr)
{
    CDataFileWriter local;
    CDataFileWriter& w = out ? *out : local;
    DFGeneral g;
    g.version = version;
    g.major = major;
    w.WriteGeneral(g);
    write(w);
    w.WriteRegions({Region(0, 16, 16, 0), Region(16, 8, 12, 1), Region(32, 4, 4, 0)});
    w.WriteStrings();
    w.WriteTexturePages({{false, 0, 0, {0x89, 'P', 'N', 'G'}}, {false, 0, 0, {0x89, 'P', 'N', 'G'}}});
    return w.Finish();
}

} // namespace

TEST_F(DataFileTest, SpritesRoundTrip)
{
    DFSprite bitmap;
    bitmap.name = "spr_player";
    bitmap.bboxLeft = 1;
    bitmap.bboxRight = 14;
    bitmap.bboxBottom = 13;
    bitmap.bboxTop = 2;
    bitmap.smooth = true;
    bitmap.bboxMode = 2;
    bitmap.collisionKind = 2;
    bitmap.originX = 8;
    bitmap.originY = 7;
    bitmap.speed = 15.0f;
    bitmap.speedType = 0;
    bitmap.frames = {1, -1, 0};
    bitmap.masks = {std::vector<uint8_t>(32, 0xA5)};
    DFSprite hole;
    hole.hole = true;
    // 3 x 3 pixels: one byte a row, three a mask; two masks take 6 bytes, then 2 of padding.
    DFSprite small;
    small.name = "spr_small";
    small.width = small.height = 3;
    small.frames = {2, 2};
    small.masks = {{0xE0, 0x40, 0xE0}, {0x20, 0x40, 0x80}};
    DFSprite vector;
    vector.name = "spr_vector";
    vector.type = kSpriteType_Vector;
    vector.vectorRegions = {1};
    vector.vectorData = {1, 2, 3, 4, 5};
    DFSprite skeleton;
    skeleton.name = "spr_skeleton";
    skeleton.type = kSpriteType_Skeletal;
    skeleton.skeletonWords = {7};
    skeleton.skeleton = "{\"bones\":[]}";
    skeleton.atlas = "a.png";
    skeleton.skeletonExtra = {9, 9};
    DFSprite oldSkeleton = skeleton;
    oldSkeleton.name = "spr_old_skeleton";
    oldSkeleton.skeletonVersion = 1;
    oldSkeleton.skeletonWords = {4, 5, 6};
    DFSprite unknown;
    unknown.name = "spr_unknown";
    unknown.type = 5;
    DFSprite older;
    older.name = "spr_older";
    older.currentLayout = false;
    older.frames = {0};
    DFSprite olderInWord = older;
    olderInWord.name = "spr_older_word";
    olderInWord.countInWord = true;
    olderInWord.frames = {0, 1};

    CDataFileWriter w;
    std::vector<uint8_t> bytes = FileWith([&](CDataFileWriter& c) {
        c.WriteSprites({bitmap, hole, small, vector, skeleton, oldSkeleton, unknown, older, olderInWord});
    }, 17, 2, &w);
    ASSERT_TRUE(Load(bytes));
    const DataFileState& s = g_DataFile;
    ASSERT_EQ(s.spriteCount, 9u);
    const uint8_t* tpag0 = s.regions[0];
    const uint8_t* tpag1 = s.regions[1];
    const uint8_t* tpag2 = s.regions[2];

    const DataFileSprite& b = s.sprites[0];
    EXPECT_TRUE(b.present);
    EXPECT_STREQ(b.name, "spr_player");
    EXPECT_EQ(b.width, 16);
    EXPECT_EQ(b.height, 16);
    EXPECT_EQ(b.bboxLeft, 1);
    EXPECT_EQ(b.bboxTop, 2);
    EXPECT_EQ(b.bboxRight, 14);
    EXPECT_EQ(b.bboxBottom, 13);
    EXPECT_TRUE(b.transparent && b.smooth && b.preload);
    EXPECT_EQ(b.bboxMode, 2);
    EXPECT_EQ(b.collisionKind, 2);
    EXPECT_EQ(b.originX, 8);
    EXPECT_EQ(b.originY, 7);
    EXPECT_TRUE(b.currentLayout);
    EXPECT_EQ(b.layoutVersion, 1);
    EXPECT_EQ(b.type, kSpriteType_Bitmap);
    EXPECT_EQ(b.speed, 15.0f);
    EXPECT_EQ(b.speedType, 0);
    ASSERT_EQ(b.frameCount, 3);
    ASSERT_EQ(b.regionCount, 3u);
    EXPECT_EQ(b.regions[0], tpag1);
    EXPECT_EQ(b.regions[1], nullptr);
    EXPECT_EQ(b.regions[2], tpag0);
    EXPECT_EQ(b.maskCount, 1u);
    EXPECT_EQ(b.maskSize, 32u);
    EXPECT_FALSE(b.separateMasks);  // one mask serves every frame
    EXPECT_EQ(b.maskBits[31], 0xA5);
    EXPECT_FALSE(s.sprites[1].present);

    const DataFileSprite& sm = s.sprites[2];
    ASSERT_EQ(sm.maskCount, 2u);
    EXPECT_EQ(sm.maskSize, 3u);
    EXPECT_TRUE(sm.separateMasks);
    EXPECT_EQ(sm.maskBits[3], 0x20);
    EXPECT_EQ(sm.regions[1], tpag2);
    // The next entry starts after the masks and two bytes of padding.
    const uint32_t next = Get32(bytes, w.ChunkBody("SPRT") + 4 + 3 * 4);
    EXPECT_EQ(uint32_t(sm.maskBits - s.data) + 6 + 2, next);

    const DataFileSprite& v = s.sprites[3];
    EXPECT_EQ(v.type, kSpriteType_Vector);
    EXPECT_EQ(v.vectorVersion, 8u);
    ASSERT_EQ(v.regionCount, 1u);
    EXPECT_EQ(v.regions[0], tpag1);
    EXPECT_EQ(v.frameCount, 0);
    ASSERT_GE(v.vectorLimit, 5u);
    EXPECT_EQ(std::memcmp(v.vectorData, "\1\2\3\4\5", 5), 0);
    EXPECT_EQ(v.vectorData + v.vectorLimit, s.data + FindChunk(kTag_SPRT)->start + FindChunk(kTag_SPRT)->length);

    const DataFileSprite& k = s.sprites[4];
    EXPECT_EQ(k.type, kSpriteType_Skeletal);
    EXPECT_EQ(k.frameCount, kSprite_SkeletalFrameCount);
    EXPECT_EQ(k.regionCount, 0u);
    EXPECT_EQ(k.skeletonVersion, 2u);
    ASSERT_EQ(k.skeletonWordCount, 1u);
    EXPECT_EQ(k.skeletonWords[0], 7u);
    EXPECT_EQ(k.skeletonLength, 12u);
    EXPECT_EQ(k.atlasLength, 5u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(k.skeletonData), 17), "{\"bones\":[]}a.png");
    EXPECT_EQ(k.skeletonData[17], 9);
    const DataFileSprite& k0 = s.sprites[5];
    ASSERT_EQ(k0.skeletonWordCount, 3u);
    EXPECT_EQ(k0.skeletonWords[2], 6u);
    EXPECT_EQ(k0.skeletonData[0], '{');

    const DataFileSprite& u = s.sprites[6];
    EXPECT_TRUE(u.present);
    EXPECT_EQ(u.type, 5);
    EXPECT_EQ(u.frameCount, 0);
    EXPECT_EQ(u.regionCount, 0u);

    const DataFileSprite& o = s.sprites[7];
    EXPECT_FALSE(o.currentLayout);
    EXPECT_EQ(o.type, kSpriteType_Bitmap);
    EXPECT_EQ(o.speed, 30.0f);  // the older layout keeps the defaults
    EXPECT_EQ(o.speedType, 0);
    ASSERT_EQ(o.frameCount, 1);
    EXPECT_EQ(o.regions[0], tpag0);
    EXPECT_EQ(o.maskCount, 0u);
    EXPECT_EQ(o.maskBits, nullptr);
    const DataFileSprite& ow = s.sprites[8];
    ASSERT_EQ(ow.frameCount, 2);  // +56 held 0: the count word follows
    EXPECT_EQ(ow.regions[1], tpag1);

    // Once the pages are made, the frames' regions name texture ids (the fake creator's are 1, 2).
    ASSERT_TRUE(LoadGameData());
    EXPECT_EQ(Field16(b.regions[0], kTPAG_Page), 2);
    EXPECT_EQ(Field16(b.regions[2], kTPAG_Page), 1);
}

// Files of major version 1 carry no speed and no frame count word: sprites keep 30 frames per second.
TEST_F(DataFileTest, SpriteLayoutsOfMajorVersionOne)
{
    DFSprite current;
    current.name = "spr_current";
    current.speed = 2.0f;
    DFSprite older;
    older.name = "spr_older";
    older.currentLayout = false;
    older.frames = {0, 2};
    older.masks = {std::vector<uint8_t>(32, 1), std::vector<uint8_t>(32, 2)};
    ASSERT_TRUE(Load(FileWith([&](CDataFileWriter& w) { w.WriteSprites({current, older}); }, 17, 1)));
    const DataFileSprite& c = g_DataFile.sprites[0];
    EXPECT_EQ(c.speed, 30.0f);
    EXPECT_EQ(c.speedType, 0);
    EXPECT_EQ(c.frameCount, 0);
    const DataFileSprite& o = g_DataFile.sprites[1];
    ASSERT_EQ(o.frameCount, 2);
    EXPECT_EQ(o.regions[1], g_DataFile.regions[2]);
    EXPECT_TRUE(o.separateMasks);
    EXPECT_EQ(o.maskBits[32], 2);
}

TEST_F(DataFileTest, BackgroundsRoundTrip)
{
    DFBackground tiles;
    tiles.name = "bg_tiles";
    tiles.transparent = true;
    tiles.preload = true;
    tiles.region = 1;
    tiles.tileWidth = 32;
    tiles.tileHeight = 24;
    tiles.tileBorderX = 1;
    tiles.tileBorderY = 3;
    tiles.tileFields = {4, 5, 6};
    tiles.frameTime = -1234567890123ll;
    tiles.tileIds = {7, 8, 9};
    DFBackground bare;
    bare.name = "bg_bare";
    bare.smooth = true;
    bare.format = 1;
    DFBackground hole;
    hole.hole = true;
    for (uint32_t major : {2u, 1u}) {
        ASSERT_TRUE(Load(FileWith([&](CDataFileWriter& w) { w.WriteBackgrounds({tiles, bare, hole}); }, 17, major)));
        ASSERT_EQ(g_DataFile.backgroundCount, 3u);
        const DataFileBackground& t = g_DataFile.backgrounds[0];
        EXPECT_STREQ(t.name, "bg_tiles");
        EXPECT_TRUE(t.transparent && t.preload && !t.smooth);
        EXPECT_EQ(t.region, g_DataFile.regions[1]);
        EXPECT_EQ(t.width, 10);   // the region's bound size
        EXPECT_EQ(t.height, 16);
        EXPECT_EQ(t.format, 2);
        // Tile-set fields are read in layer games only.
        EXPECT_EQ(t.tileSet, major == 2) << major;
        if (major == 2) {
            EXPECT_EQ(t.tileWidth, 32);
            EXPECT_EQ(t.tileHeight, 24);
            EXPECT_EQ(t.tileBorderX, 1);
            EXPECT_EQ(t.tileBorderY, 3);
            EXPECT_EQ(t.tileFields[2], 6);
            EXPECT_EQ(t.frameTime, -1234567890123ll);
            ASSERT_GE(t.tileIdLimit, 12u);
            EXPECT_EQ(Word(t.tileIds, 0), 7u);
            EXPECT_EQ(Word(t.tileIds, 2), 9u);
        } else {
            EXPECT_EQ(t.tileWidth, 0);
            EXPECT_EQ(t.tileIds, nullptr);
        }
        const DataFileBackground& b = g_DataFile.backgrounds[1];
        EXPECT_TRUE(b.smooth);
        EXPECT_EQ(b.region, nullptr);  // no region: a 0 x 0 background
        EXPECT_EQ(b.width, 0);
        EXPECT_EQ(b.height, 0);
        EXPECT_FALSE(b.tileSet);
        EXPECT_FALSE(g_DataFile.backgrounds[2].present);
        // The chunk loop fills the background table from the records.
        ASSERT_TRUE(LoadGameData());
        ASSERT_EQ(Background_Count(), 3);
        EXPECT_FALSE(Background_Exists(2));
        EXPECT_EQ(Background_FindByName("bg_bare"), 1);
        const CBackground* set = Background_GetBackground(0);
        EXPECT_EQ(set->GetWidth(), 10);
        EXPECT_TRUE(set->transparent && set->preload);
        EXPECT_EQ(set->region, reinterpret_cast<const TexturePageRegion*>(g_DataFile.regions[1]));
        EXPECT_EQ(set->GetTextureId(), -1) << "a data-file background has no texture of its own";
        EXPECT_EQ(set->tileSet.tileWidth, major == 2 ? 32 : 0);
        if (major == 2) {
            EXPECT_EQ(set->tileSet.tileCount, 6);
            ASSERT_GE(set->tileSet.frameTable.size(), 3u);
            EXPECT_EQ(set->tileSet.frameTable[2], 9u);
        }
        EXPECT_EQ(Background_GetBackground(1)->GetWidth(), 0);
    }
}

TEST_F(DataFileTest, PathsAndTimeLinesRoundTrip)
{
    DFPath smooth{false, "path_loop", 1, true, 12, {{0.0f, 0.0f, 100.0f}, {100.0f, 0.0f, 50.0f}, {50.5f, -8.0f, 25.0f}}};
    DFPath empty{false, "path_empty", 0, false, 4, {}};
    DFTimeLine timeLine;
    timeLine.name = "tl_intro";
    timeLine.moments = {{0, 5}, {10, -1, false}, {30, 7}};
    DFTimeLine hole;
    hole.hole = true;
    ASSERT_TRUE(Load(FileWith([&](CDataFileWriter& w) {
        w.WritePaths({smooth, {true}, empty});
        w.WriteTimeLines({hole, timeLine});
    })));
    const DataFileState& s = g_DataFile;
    ASSERT_EQ(s.pathCount, 3u);
    const DataFilePath& p = s.paths[0];
    EXPECT_STREQ(p.name, "path_loop");
    EXPECT_EQ(p.kind, 1);
    EXPECT_TRUE(p.closed);
    EXPECT_EQ(p.precision, 12);  // as written: the path module clamps
    ASSERT_EQ(p.pointCount, 3u);
    EXPECT_EQ(p.points[5], 50.0f);
    EXPECT_EQ(p.points[6], 50.5f);
    EXPECT_EQ(p.points[7], -8.0f);
    EXPECT_FALSE(s.paths[1].present);
    EXPECT_EQ(s.paths[2].pointCount, 0u);
    EXPECT_FALSE(s.paths[2].closed);

    ASSERT_EQ(s.timeLineCount, 2u);
    EXPECT_FALSE(s.timeLines[0].present);
    const DataFileTimeLine& t = s.timeLines[1];
    EXPECT_STREQ(t.name, "tl_intro");
    ASSERT_EQ(t.momentCount, 3u);
    const int32_t expected[3][2] = {{0, 5}, {10, -1}, {30, 7}};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(t.moments[i].time, expected[i][0]) << i;
        EXPECT_EQ(t.moments[i].codeIndex, expected[i][1]) << i;
    }
}

TEST_F(DataFileTest, FontsRoundTrip)
{
    DFFont font;
    font.name = "fnt_menu";
    font.faceName = "Roboto Mono";
    font.size = 8.5f;   // written as the bits of -8.5
    font.bold = true;
    font.first = 32;
    font.charset = 1;
    font.antialias = 2;
    font.last = 127;
    font.region = 1;
    font.scaleX = 1.5f;
    font.scaleY = 0.5f;
    font.ascender = 3;
    font.glyphs = {{32, 0, 0, 4, 9, 5, 0, {}}, {65, 4, 0, 7, 12, 8, -1, {{66, -2}, {86, -1}}}, {66, 11, 0, 7, 11, 8, 0, {}}};
    DFFont plain;
    plain.name = "fnt_plain";
    plain.size = 12.0f;
    plain.glyphs = {{48, 0, 0, 6, 10, 6, 0, {}}};
    for (uint8_t version : {17, 16}) {
        ASSERT_TRUE(Load(FileWith([&](CDataFileWriter& w) { w.WriteFonts({font, {true}, plain}); }, version)));
        ASSERT_EQ(g_DataFile.fontCount, 3u);
        const DataFileFont& f = g_DataFile.fonts[0];
        EXPECT_STREQ(f.name, "fnt_menu");
        EXPECT_STREQ(f.faceName, "Roboto Mono");
        // Version 16 holds a plain integer and no ascender.
        EXPECT_EQ(f.size, version == 17 ? 8.5f : 8.0f) << int(version);
        EXPECT_EQ(f.ascender, version == 17 ? 3 : 0);
        EXPECT_TRUE(f.bold);
        EXPECT_FALSE(f.italic);
        EXPECT_EQ(f.first, 32);
        EXPECT_EQ(f.charset, 1);
        EXPECT_EQ(f.antialias, 2);
        EXPECT_EQ(f.last, 127);
        EXPECT_EQ(f.region, g_DataFile.regions[1]);
        EXPECT_EQ(f.textureWidth, 8);  // the region's source size
        EXPECT_EQ(f.textureHeight, 12);
        EXPECT_EQ(f.scaleX, 1.5f);
        EXPECT_EQ(f.scaleY, 0.5f);
        EXPECT_EQ(f.lineHeight, 12);
        ASSERT_EQ(f.glyphCount, 3u);
        const uint8_t* a = f.glyphs[1];
        EXPECT_EQ(uint16_t(Field16(a, kGlyph_Code)), 65);
        EXPECT_EQ(Field16(a, 12), -1);
        EXPECT_EQ(Field16(a, kGlyph_KerningCount), 2);
        EXPECT_EQ(Field16(a, kGlyph_Size + 4), 86);  // the kerning pairs follow in place
        EXPECT_EQ(Field16(a, kGlyph_Size + 6), -1);
        EXPECT_TRUE(DataFile_Contains(a));
        EXPECT_FALSE(g_DataFile.fonts[1].present);
        const DataFileFont& p = g_DataFile.fonts[2];
        EXPECT_EQ(p.size, 12.0f);
        EXPECT_EQ(p.charset, 0);   // a range word of 0x20 keeps the defaults
        EXPECT_EQ(p.antialias, 0);
        EXPECT_EQ(p.first, 32);
        EXPECT_EQ(p.region, nullptr);
        EXPECT_EQ(p.textureWidth, 0);
    }
}

TEST_F(DataFileTest, ShadersRoundTrip)
{
    DFShader full;
    full.name = "shd_Outline";
    full.glslesVertex = "attribute vec3 in_Position;";
    full.glslesFragment = "void main() {}";
    full.hlsl9Vertex = "hlsl";
    full.hlsl11Vertex = {0xDE, 0xAD};
    full.attributes = {"in_Position", "in_Colour", "in_TextureCoord"};
    full.blobs[0] = {1, 2, 3};
    full.blobs[3] = {4, 5};
    full.blobs[5] = {6, 6, 6};
    DFShader bare;
    bare.name = "shd_Bare";
    bare.type = 2;
    bare.extended = false;
    bare.attributes = {"in_Position"};
    DFShader one = full;
    one.name = "shd_One";
    one.extensionVersion = 1;
    CDataFileWriter w;
    std::vector<uint8_t> bytes = FileWith([&](CDataFileWriter& c) { c.WriteShaders({full, {true}, bare, one}); }, 17, 2, &w);
    ASSERT_TRUE(Load(bytes));
    ASSERT_EQ(g_DataFile.shaderCount, 4u);
    const DataFileShader& s = g_DataFile.shaders[0];
    EXPECT_STREQ(s.name, "shd_Outline");
    EXPECT_EQ(s.type, 1u);
    EXPECT_TRUE(s.extended);
    EXPECT_STREQ(s.glslesVertex, "attribute vec3 in_Position;");
    EXPECT_STREQ(s.glslesFragment, "void main() {}");
    EXPECT_STREQ(s.glslVertex, "");
    EXPECT_STREQ(s.hlsl9Vertex, "hlsl");
    ASSERT_NE(s.hlsl11Vertex, nullptr);
    EXPECT_EQ(s.hlsl11Vertex[1], 0xAD);
    EXPECT_EQ(s.hlsl11Fragment, nullptr);
    ASSERT_EQ(s.attributeCount, 3u);
    EXPECT_STREQ(s.attributes[2], "in_TextureCoord");
    EXPECT_EQ(s.extensionVersion, 2u);
    ASSERT_EQ(s.blobCount, 6u);
    EXPECT_EQ(s.blobs[0].length, 3u);
    EXPECT_EQ(s.blobs[0].data[2], 3);
    EXPECT_EQ(s.blobs[1].data, nullptr);
    EXPECT_EQ(s.blobs[3].length, 2u);
    EXPECT_EQ(s.blobs[5].data[0], 6);
    EXPECT_EQ(s.blobs[5].length, 0u);  // the last two lengths are not read
    // 11 + N + 13 words.
    const uint32_t entry = Get32(bytes, w.ChunkBody("SHDR") + 4);
    EXPECT_EQ(Get32(bytes, w.ChunkBody("SHDR") + 12), entry + (11 + 3 + 13) * 4);

    EXPECT_FALSE(g_DataFile.shaders[1].present);
    const DataFileShader& b = g_DataFile.shaders[2];
    EXPECT_EQ(b.type, 2u);
    EXPECT_FALSE(b.extended);
    EXPECT_EQ(b.blobCount, 0u);
    EXPECT_STREQ(b.attributes[0], "in_Position");
    EXPECT_EQ(g_DataFile.shaders[3].blobCount, 4u);
    EXPECT_EQ(g_DataFile.shaders[3].blobs[3].length, 2u);
}

namespace {

DFRoom FullRoom()
{
    DFRoom room;
    room.name = "rm_level";
    room.caption = std::string("Level");
    room.width = 1920;
    room.height = 1080;
    room.speed = 60;
    room.persistent = true;
    room.colour = 0x112233;
    room.showColour = false;
    room.creationCode = 3402;
    room.flags = 0x20005;
    DFRoomBackground back;
    back.visible = true;
    back.index = 2;
    back.x = -5;
    back.tileV = false;
    back.speedH = 3;
    back.stretch = true;
    room.backgrounds = {back};
    room.views.resize(8);
    room.views[1].visible = true;
    room.views[1].viewX = 10;
    room.views[1].portHeight = 540;
    room.views[1].follow = 4;
    DFRoomInstance first;
    first.x = 32;
    first.y = -16;
    first.object = 4;
    first.id = 100000;
    first.creationCode = 3403;
    first.scaleX = -1.0f;
    first.imageSpeed = 0.5f;
    first.imageIndex = 2;
    first.colour = 0xFE00FF00u;
    first.angle = 90.0f;
    first.preCreateCode = 3404;
    DFRoomInstance skipped;
    skipped.object = -1;
    skipped.id = 100001;
    room.instances = {first, skipped};
    DFRoomTile tile;
    tile.x = 64;
    tile.background = 1;
    tile.sourceX = 16;
    tile.depth = 1000000;
    tile.id = 10000001;
    tile.scaleY = 2.0f;
    tile.colour = 0x80FFFFFFu;
    room.tiles = {tile};
    room.physics = true;
    room.gravityX = 0.5f;
    room.gravityY = 9.8f;
    room.metreScale = 0.1f;

    DFLayer colour;
    colour.name = "Compatibility_Colour";
    colour.id = 1;
    colour.kind = kLayerKind_Background;
    colour.depth = 2147483600;
    colour.backSprite = 3;
    colour.backStretch = true;
    colour.backColour = 0xFF102030u;
    colour.backFirstFrame = 1.0f;
    colour.backSpeed = 0.25f;
    colour.backSpeedKind = 1;
    DFLayer instances;
    instances.name = "Compatibility_Instances_Depth_0";
    instances.id = 2;
    instances.instanceIds = {100000, 100001};
    DFLayer assets;
    assets.name = "Assets";
    assets.id = 3;
    assets.kind = kLayerKind_Assets;
    assets.x = 1.5f;
    assets.tiles = {tile};
    DFLayerSprite sprite;
    sprite.name = "graphic_1";
    sprite.sprite = 7;
    sprite.x = 10;
    sprite.rotation = 45.0f;
    assets.sprites = {sprite};
    DFLayer map;
    map.name = "Tiles";
    map.id = 4;
    map.kind = kLayerKind_Tiles;
    map.visible = false;
    map.tileSet = 1;
    map.cellsWide = 3;
    map.cellsHigh = 2;
    map.cells = {1, 2, 3, 4, 5, 0x80000006u};
    DFLayer hole;
    hole.hole = true;
    room.layers = {colour, instances, hole, assets, map};
    return room;
}

} // namespace

TEST_F(DataFileTest, RoomsRoundTrip)
{
    DFRoom plain;
    plain.name = "rm_plain";
    plain.flags = 0x3;  // below 0x20000: no layers
    ASSERT_TRUE(Load(FileWith([&](CDataFileWriter& w) { w.WriteRooms({FullRoom(), {true}, plain}); })));
    ASSERT_EQ(g_DataFile.roomCount, 3u);
    const DataFileRoom& r = g_DataFile.rooms[0];
    EXPECT_STREQ(r.name, "rm_level");
    EXPECT_STREQ(r.caption, "Level");
    EXPECT_EQ(r.width, 1920);
    EXPECT_EQ(r.height, 1080);
    EXPECT_EQ(r.speed, 60);
    EXPECT_TRUE(r.persistent);
    EXPECT_EQ(r.colour, 0x112233u);
    EXPECT_FALSE(r.showColour);
    EXPECT_EQ(r.creationCode, 3402);
    EXPECT_EQ(r.flags, 0x20005u);
    EXPECT_TRUE(DataFile_Contains(r.entry));

    ASSERT_EQ(r.backgroundCount, 1u);
    const DataFileRoomBackground& b = r.backgrounds[0];
    EXPECT_TRUE(b.present && b.visible && !b.foreground && b.tileH && !b.tileV && b.stretch);
    EXPECT_EQ(b.index, 2);
    EXPECT_EQ(b.x, -5);
    EXPECT_EQ(b.speedH, 3);
    ASSERT_EQ(r.viewCount, 8u);
    const DataFileRoomView& v = r.views[1];
    EXPECT_TRUE(v.visible);
    EXPECT_EQ(v.viewX, 10);
    EXPECT_EQ(v.viewWidth, 640);
    EXPECT_EQ(v.portHeight, 540);
    EXPECT_EQ(v.borderV, 32);
    EXPECT_EQ(v.speedH, -1);
    EXPECT_EQ(v.follow, 4);
    EXPECT_FALSE(r.views[0].visible);

    ASSERT_EQ(r.instanceCount, 2u);
    const DataFileRoomInstance& d = r.instances[0];
    EXPECT_EQ(d.x, 32);
    EXPECT_EQ(d.y, -16);
    EXPECT_EQ(d.object, 4);
    EXPECT_EQ(d.id, 100000);
    EXPECT_EQ(d.creationCode, 3403);
    EXPECT_EQ(d.preCreateCode, 3404);
    EXPECT_EQ(d.scaleX, -1.0f);
    EXPECT_EQ(d.scaleY, 1.0f);
    EXPECT_EQ(d.imageSpeed, 0.5f);
    EXPECT_EQ(d.imageIndex, 2);
    EXPECT_EQ(d.colour, 0xFE00FF00u);
    EXPECT_EQ(d.angle, 90.0f);
    // The entry is the room module's to patch: its code words lie in the loader's own image.
    EXPECT_EQ(Word(d.entry + kRoomInst_CreationCode, 0), 3403u);
    EXPECT_EQ(r.instances[1].object, -1);
    EXPECT_EQ(r.instances[1].id, 100001);
    ASSERT_EQ(r.tileCount, 1u);
    const DataFileRoomTile& t = r.tiles[0];
    EXPECT_EQ(t.x, 64);
    EXPECT_EQ(t.background, 1);
    EXPECT_EQ(t.sourceX, 16);
    EXPECT_EQ(t.width, 16);
    EXPECT_EQ(t.depth, 1000000);
    EXPECT_EQ(t.id, 10000001);
    EXPECT_EQ(t.scaleY, 2.0f);
    EXPECT_EQ(t.colour, 0x80FFFFFFu);

    EXPECT_TRUE(r.physicsGiven && r.physics);
    EXPECT_EQ(r.gravityX, 0.5f);  // as written: the room module truncates
    EXPECT_EQ(r.gravityY, 9.8f);
    EXPECT_EQ(r.metreScale, 0.1f);

    ASSERT_TRUE(r.hasLayers);
    ASSERT_EQ(r.layerCount, 5u);
    const DataFileLayer& c = r.layers[0];
    EXPECT_STREQ(c.name, "Compatibility_Colour");
    EXPECT_EQ(c.kind, kLayerKind_Background);
    EXPECT_EQ(c.depth, 2147483600);
    EXPECT_TRUE(c.visible && c.backVisible && c.backStretch && !c.backTileH);
    EXPECT_EQ(c.backSprite, 3);
    EXPECT_EQ(c.backColour, 0xFF102030u);
    EXPECT_EQ(c.backFirstFrame, 1.0f);
    EXPECT_EQ(c.backSpeed, 0.25f);
    EXPECT_EQ(c.backSpeedKind, 1);
    const DataFileLayer& i = r.layers[1];
    EXPECT_EQ(i.kind, kLayerKind_Instances);
    ASSERT_EQ(i.instanceCount, 2u);
    EXPECT_EQ(Word(i.instanceIds, 1), 100001u);
    EXPECT_FALSE(r.layers[2].present);
    const DataFileLayer& a = r.layers[3];
    EXPECT_EQ(a.x, 1.5f);
    ASSERT_EQ(a.tileCount, 1u);
    EXPECT_EQ(a.tiles[0].id, 10000001);
    ASSERT_EQ(a.spriteCount, 1u);
    EXPECT_STREQ(a.sprites[0].name, "graphic_1");
    EXPECT_EQ(a.sprites[0].sprite, 7);
    EXPECT_EQ(a.sprites[0].x, 10);
    EXPECT_EQ(a.sprites[0].scaleX, 1.0f);
    EXPECT_EQ(a.sprites[0].rotation, 45.0f);
    const DataFileLayer& m = r.layers[4];
    EXPECT_FALSE(m.visible);
    EXPECT_EQ(m.tileSet, 1);
    EXPECT_EQ(m.cellsWide, 3);
    EXPECT_EQ(m.cellsHigh, 2);
    EXPECT_EQ(Word(m.cells, 5), 0x80000006u);

    EXPECT_FALSE(g_DataFile.rooms[1].present);
    const DataFileRoom& p = g_DataFile.rooms[2];
    EXPECT_TRUE(p.present);
    EXPECT_FALSE(p.hasLayers);
    EXPECT_EQ(p.layerCount, 0u);
    EXPECT_EQ(p.caption, nullptr);
    EXPECT_EQ(p.instanceCount, 0u);
}

// Before version 6 the physics block is not read.
TEST_F(DataFileTest, RoomPhysicsFollowsTheVersion)
{
    ASSERT_TRUE(Load(FileWith([&](CDataFileWriter& w) { w.WriteRooms({FullRoom()}); }, 5)));
    const DataFileRoom& r = g_DataFile.rooms[0];
    EXPECT_FALSE(r.physicsGiven || r.physics);
    EXPECT_EQ(r.gravityY, 0.0f);
    EXPECT_EQ(r.layerCount, 5u);  // the layer list hangs on the flags alone
}

TEST_F(DataFileTest, IncludedFileListIsCheckedAndSkipped)
{
    auto withEntries = [](CDataFileWriter& w) {
        w.BeginChunk("DAFL");
        uint32_t list = w.List(2);
        w.PatchHere(list);
        w.U32(0xAAAA);
        w.PatchHere(list + 4);
        w.U32(0xBBBB);
        w.EndChunk();
    };
    ASSERT_TRUE(Load(FileWith(withEntries)));
    EXPECT_EQ(g_DataFile.dataFileCount, 2u);
    EXPECT_TRUE(LoadGameData());
    ASSERT_TRUE(Load(FileWith([](CDataFileWriter& w) { w.WriteEmptyList("DAFL"); })));
    EXPECT_EQ(g_DataFile.dataFileCount, 0u);
}
