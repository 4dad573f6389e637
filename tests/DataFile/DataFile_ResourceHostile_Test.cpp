// Damaged resource chunks: a lying count, an offset outside its chunk, a region outside TPAG or a
// blob outside the file refuses the file with a message naming the chunk, and nothing stays loaded.
#include "tests/DataFile/DataFile_Fixture.h"

#include "engine/Runner/Runner_FormLayout.h"

#include <functional>

namespace {

struct ResourceFile {
    CDataFileWriter w;
    std::vector<uint8_t> bytes;

    ResourceFile()
    {
        w.WriteGeneral(DFGeneral{});
        DFSprite sprite;
        sprite.name = "spr";
        sprite.frames = {0};
        sprite.masks = {std::vector<uint8_t>(32, 1)};
        DFSprite skeleton;
        skeleton.name = "skel";
        skeleton.type = kSpriteType_Skeletal;
        skeleton.skeleton = "{}";
        skeleton.atlas = "a.png";
        w.WriteSprites({sprite, skeleton});
        DFBackground back;
        back.name = "bg";
        back.region = 0;
        w.WriteBackgrounds({back});
        w.WritePaths({{false, "path", 0, false, 4, {{1, 2, 100}}}});
        DFShader shader;
        shader.name = "shd";
        shader.attributes = {"in_Position"};
        shader.hlsl11Vertex = {1};
        shader.blobs[0] = {1, 2, 3};
        w.WriteShaders({shader});
        DFFont font;
        font.name = "fnt";
        font.glyphs = {{32, 0, 0, 4, 8, 4, 0, {}}, {65, 4, 0, 4, 8, 4, 0, {}}};
        w.WriteFonts({font});
        w.WriteTimeLines({{false, "tl", {{0, 1}}}});
        DFRoom room;
        room.name = "rm";
        room.views.resize(2);
        room.instances.resize(1);
        DFLayer instances;
        instances.instanceIds = {100000};
        DFLayer map;
        map.kind = kLayerKind_Tiles;
        map.cellsWide = map.cellsHigh = 2;
        map.cells = {1, 2, 3, 4};
        room.layers = {instances, map};
        w.WriteRooms({room});
        w.BeginChunk("DAFL");
        w.PatchHere(w.List(1));
        w.U32(0);
        w.EndChunk();
        w.WriteRegions({DFRegion{}});
        w.WriteStrings();
        w.WriteTexturePages({{false, 0, 0, {1, 2, 3, 4}}});
        bytes = w.Finish();
    }
    uint32_t Body(const char* tag) const { return w.ChunkBody(tag); }
    uint32_t End(const char* tag) const { return Body(tag) + Get32(bytes, Body(tag) - 4); }
    // Entry i of the list chunk `tag`.
    uint32_t Entry(const char* tag, uint32_t i = 0) const { return Get32(bytes, Body(tag) + 4 + 4 * i); }
    // Entry i of the nested list whose offset is stored at `field`.
    uint32_t Nested(uint32_t field, uint32_t i = 0) const { return Get32(bytes, Get32(bytes, field) + 4 + 4 * i); }
};

std::string Corrupt(const char* tag, const std::string& text)
{
    return std::string("Data file corrupt: chunk ") + tag + ": " + text;
}
std::string Count(const char* tag, uint64_t n)
{
    return Corrupt(tag, "count " + std::to_string(n) + " does not fit in the chunk");
}
std::string Outside(const char* tag, uint32_t offset)
{
    return Corrupt(tag, "offset " + std::to_string(offset) + " lies outside the chunk");
}
std::string Field(const char* tag, uint32_t offset)
{
    return Corrupt(tag, "field at offset " + std::to_string(offset) + " lies outside the chunk");
}
std::string OutsideTPAG(const char* tag, uint32_t offset)
{
    return Corrupt(tag, "region at offset " + std::to_string(offset) + " lies outside TPAG");
}
std::string OutsideFile(uint32_t offset)
{
    return Corrupt("SHDR", "offset " + std::to_string(offset) + " lies outside the file");
}

// The bitmap data of a current-layout sprite of major version 2: frame count, then the regions.
constexpr uint32_t kFrames = kSPRT_DataWithSpeed;

} // namespace

TEST_F(DataFileTest, TheResourceFileLoads)
{
    ResourceFile f;
    ASSERT_TRUE(Load(f.bytes));
    EXPECT_EQ(g_DataFile.spriteCount, 2u);
    EXPECT_EQ(g_DataFile.rooms[0].layers[1].cellsWide, 2);
    EXPECT_EQ(g_DataFile.dataFileCount, 1u);
    EXPECT_TRUE(LoadGameData());
    EXPECT_TRUE(Test_Errors().empty());
}

TEST_F(DataFileTest, DamagedResourceChunksAreRefused)
{
    using Bytes = std::vector<uint8_t>;
    struct Case {
        const char* what;
        std::function<std::string(const ResourceFile&, Bytes&)> damage;  // answers the message
    };
    const std::vector<Case> cases = {
        // SPRT
        {"sprite count", [](const ResourceFile& f, Bytes& b) {
             Put32(b, f.Body("SPRT"), 0x10000000);
             return Count("SPRT", 0x10000000);
         }},
        {"sprite past the chunk", [](const ResourceFile& f, Bytes& b) {
             Put32(b, f.Body("SPRT") + 4, f.End("SPRT"));
             return Outside("SPRT", f.End("SPRT"));
         }},
        {"frame count", [](const ResourceFile& f, Bytes& b) {
             Put32(b, f.Entry("SPRT") + kFrames, 100000);
             return Count("SPRT", 100000);
         }},
        {"negative frame count", [](const ResourceFile& f, Bytes& b) {
             Put32(b, f.Entry("SPRT") + kFrames, uint32_t(-3));
             return Count("SPRT", 4294967293u);
         }},
        {"frame region outside TPAG", [](const ResourceFile& f, Bytes& b) {
             Put32(b, f.Entry("SPRT") + kFrames + 4, f.Body("SPRT"));
             return OutsideTPAG("SPRT", f.Body("SPRT"));
         }},
        {"frame region straddling TPAG's end", [](const ResourceFile& f, Bytes& b) {
             const uint32_t at = f.End("TPAG") - 10;
             Put32(b, f.Entry("SPRT") + kFrames + 4, at);
             return OutsideTPAG("SPRT", at);
         }},
        {"mask count", [](const ResourceFile& f, Bytes& b) {
             Put32(b, f.Entry("SPRT") + kFrames + 8, 1000);
             return Corrupt("SPRT", "mask count 1000 is neither 0, 1 nor the frame count 1");
         }},
        {"masks too wide for the chunk", [](const ResourceFile& f, Bytes& b) {
             Put32(b, f.Entry("SPRT") + kSPRT_Width, 0x7FFFFFFF);
             return Count("SPRT", 1);
         }},
        {"masks of a negative size", [](const ResourceFile& f, Bytes& b) {
             Put32(b, f.Entry("SPRT") + kSPRT_Width, uint32_t(-16));
             return Corrupt("SPRT", "masks of -16 x 16 pixels have a negative size");
         }},
        {"skeleton length", [](const ResourceFile& f, Bytes& b) {
             const uint32_t data = f.Entry("SPRT", 1) + kSPRT_DataWithSpeed;
             Put32(b, data + 4, 1000000);
             return Corrupt("SPRT", "length 1000005 at offset " + std::to_string(data + 16) + " runs past the chunk");
         }},
        // BGND
        {"background count", [](const ResourceFile& f, Bytes& b) {
             Put32(b, f.Body("BGND"), 5000);
             return Count("BGND", 5000);
         }},
        {"background region outside TPAG", [](const ResourceFile& f, Bytes& b) {
             Put32(b, f.Entry("BGND") + kBGND_Region, f.Entry("BGND"));
             return OutsideTPAG("BGND", f.Entry("BGND"));
         }},
        // PATH
        {"point count", [](const ResourceFile& f, Bytes& b) {
             Put32(b, f.Entry("PATH") + kPATH_PointCount, 5000);
             return Count("PATH", 5000);
         }},
        {"path before the chunk", [](const ResourceFile& f, Bytes& b) {
             Put32(b, f.Body("PATH") + 4, 8);
             return Outside("PATH", 8);
         }},
        // TMLN
        {"moment count", [](const ResourceFile& f, Bytes& b) {
             Put32(b, f.Entry("TMLN") + kTMLN_MomentCount, 5000);
             return Count("TMLN", 5000);
         }},
        {"moment actions past the chunk", [](const ResourceFile& f, Bytes& b) {
             Put32(b, f.Entry("TMLN") + kTMLN_Moments + 4, f.End("TMLN"));
             return Outside("TMLN", f.End("TMLN"));
         }},
        // FONT
        {"glyph count", [](const ResourceFile& f, Bytes& b) {
             Put32(b, f.Entry("FONT") + kFONT_GlyphsSince17, 100000);
             return Count("FONT", 100000);
         }},
        {"glyph past the chunk", [](const ResourceFile& f, Bytes& b) {
             Put32(b, f.Entry("FONT") + kFONT_GlyphsSince17 + 4, f.End("FONT") + 4);
             return Outside("FONT", f.End("FONT") + 4);
         }},
        {"glyph without a record", [](const ResourceFile& f, Bytes& b) {
             Put32(b, f.Entry("FONT") + kFONT_GlyphsSince17 + 4, 0);
             return Corrupt("FONT", "glyph 0 of font 0 has no record");
         }},
        {"glyphs out of order", [](const ResourceFile& f, Bytes& b) {
             const uint32_t second = Get32(b, f.Entry("FONT") + kFONT_GlyphsSince17 + 8);
             b[second + kGlyph_Code] = 31;
             b[second + kGlyph_Code + 1] = 0;
             return Corrupt("FONT", "glyph 1 of font 0 is out of order (code 31)");
         }},
        {"kerning pairs past the chunk", [](const ResourceFile& f, Bytes& b) {
             const uint32_t glyph = Get32(b, f.Entry("FONT") + kFONT_GlyphsSince17 + 4);
             b[glyph + kGlyph_KerningCount] = 0xFF;
             b[glyph + kGlyph_KerningCount + 1] = 0xFF;
             return Field("FONT", glyph);
         }},
        // SHDR
        {"attribute count", [](const ResourceFile& f, Bytes& b) {
             Put32(b, f.Entry("SHDR") + kSHDR_AttributeCount, 100000);
             return Count("SHDR", 100000);
         }},
        {"blob running past the file", [](const ResourceFile& f, Bytes& b) {
             const uint32_t at = uint32_t(b.size()) - 2;
             Put32(b, f.Entry("SHDR") + kSHDR_Attributes + 4 + 4, at);  // the first pair, 3 bytes long
             return OutsideFile(at);
         }},
        {"blob past the file", [](const ResourceFile& f, Bytes& b) {
             const uint32_t at = uint32_t(b.size());
             Put32(b, f.Entry("SHDR") + kSHDR_Sources + kSHDR_TextSources * 4, at);
             return OutsideFile(at);
         }},
        // ROOM
        {"instance count", [](const ResourceFile& f, Bytes& b) {
             Put32(b, Get32(b, f.Entry("ROOM") + kROOM_Instances), 70000);
             return Count("ROOM", 70000);
         }},
        {"view list past the chunk", [](const ResourceFile& f, Bytes& b) {
             Put32(b, f.Entry("ROOM") + kROOM_Views, f.End("ROOM") + 16);
             return Outside("ROOM", f.End("ROOM") + 16);
         }},
        {"instance straddling the end", [](const ResourceFile& f, Bytes& b) {
             const uint32_t at = f.End("ROOM") - 8;
             Put32(b, Get32(b, f.Entry("ROOM") + kROOM_Instances) + 4, at);
             return Field("ROOM", at);
         }},
        {"instance layer count", [](const ResourceFile& f, Bytes& b) {
             Put32(b, f.Nested(f.Entry("ROOM") + kROOM_Layers, 0) + kLayerInst_Count, 9000);
             return Count("ROOM", 9000);
         }},
        {"tile map cells", [](const ResourceFile& f, Bytes& b) {
             Put32(b, f.Nested(f.Entry("ROOM") + kROOM_Layers, 1) + kLayerMap_Width, 100000);
             return Corrupt("ROOM", "tile map of 100000 x 2 cells does not fit in the chunk");
         }},
        // DAFL
        {"included file count", [](const ResourceFile& f, Bytes& b) {
             Put32(b, f.Body("DAFL"), 100);
             return Count("DAFL", 100);
         }},
        {"included file past the chunk", [](const ResourceFile& f, Bytes& b) {
             Put32(b, f.Body("DAFL") + 4, f.End("DAFL"));
             return Outside("DAFL", f.End("DAFL"));
         }},
    };
    for (const Case& c : cases) {
        ResourceFile f;
        Bytes bytes = f.bytes;
        const std::string expected = c.damage(f, bytes);
        Test_ClearErrors();
        EXPECT_EQ(Refusal(bytes), expected) << c.what;
        EXPECT_EQ(Test_Errors().size(), 1u) << c.what;
        EXPECT_EQ(g_DataFile.data, nullptr) << c.what;
        EXPECT_EQ(g_DataFile.spriteCount, 0u) << c.what;
        EXPECT_EQ(g_DataFile.rooms, nullptr) << c.what;
    }
}

// Entries of a list that all name one entry: each would build that entry's arrays again, so a small
// chunk could stand for any number of records. Two sharing is within the chunk's means; hundreds not.
TEST_F(DataFileTest, SharedResourceEntriesCannotMultiplyTheirArrays)
{
    auto sprites = [](uint32_t entries, uint32_t frames) {
        CDataFileWriter w;
        w.WriteGeneral(DFGeneral{});
        std::vector<DFSprite> list(entries);
        for (uint32_t i = 1; i < entries; i++)
            list[i].hole = true;
        list[0].name = "spr";
        list[0].frames.assign(frames, 0);
        w.WriteSprites(list);
        w.WriteRegions({DFRegion{}});
        w.WriteStrings();
        std::vector<uint8_t> bytes = w.Finish();
        const uint32_t body = w.ChunkBody("SPRT");
        for (uint32_t i = 1; i < entries; i++)
            Put32(bytes, body + 4 + 4 * i, Get32(bytes, body + 4));
        return bytes;
    };
    auto rooms = [](uint32_t entries, uint32_t instances) {
        CDataFileWriter w;
        w.WriteGeneral(DFGeneral{});
        std::vector<DFRoom> list(entries);
        for (uint32_t i = 1; i < entries; i++)
            list[i].hole = true;
        list[0].name = "rm";
        list[0].instances.resize(instances);
        w.WriteRooms(list);
        w.WriteStrings();
        std::vector<uint8_t> bytes = w.Finish();
        const uint32_t body = w.ChunkBody("ROOM");
        for (uint32_t i = 1; i < entries; i++)
            Put32(bytes, body + 4 + 4 * i, Get32(bytes, body + 4));
        return bytes;
    };
    ASSERT_TRUE(Load(sprites(2, 10)));
    EXPECT_EQ(g_DataFile.sprites[1].regionCount, 10u);
    EXPECT_EQ(Refusal(sprites(300, 300)), Count("SPRT", 300));
    EXPECT_EQ(g_DataFile.data, nullptr);

    ASSERT_TRUE(Load(rooms(2, 10)));
    EXPECT_EQ(g_DataFile.rooms[1].instanceCount, 10u);
    EXPECT_EQ(Refusal(rooms(300, 300)), Count("ROOM", 300));
    EXPECT_EQ(g_DataFile.data, nullptr);
}
