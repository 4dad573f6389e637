// The embedded images (EMBI) and texture groups (TGIN): read back as written, page indices made
// texture ids whatever the chunk order, and damaged tables refused.
#include "tests/DataFile/DataFile_Fixture.h"

#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/Graphics_TextureGroup.h"
#include "engine/Runner/Runner_FormLayout.h"

#include <functional>

namespace {

std::vector<uint32_t> Words(const uint8_t* values, int32_t count)
{
    std::vector<uint32_t> out(static_cast<size_t>(count));
    if (count > 0)
        std::memcpy(out.data(), values, size_t(count) * 4);
    return out;
}

DFRegion Region(int16_t page, int16_t x)
{
    DFRegion r;
    r.x = x;
    r.width = r.height = 8;
    r.page = page;
    return r;
}

struct TablesFile {
    CDataFileWriter w;
    std::vector<uint8_t> bytes;

    // `groupsLast`: TGIN after TXTR, else in the game's order (before STRG and TXTR).
    explicit TablesFile(bool groupsLast, uint32_t embiVersion = 1, uint32_t tginVersion = 1)
    {
        DFEmbeddedImages e;
        e.version = embiVersion;
        e.images = {{"pt_shape_flare", 1}, {"pt_shape_pixel", 0}, {std::nullopt, -1}, {"flare", 2}};
        DFTextureGroups t;
        t.version = tginVersion;
        DFTextureGroup hole;
        hole.hole = true;
        t.groups = {{false, "Default", {1, 0, 5, 0xFFFFFFFFu}, {3, 4}, {}, {7}, {}}, hole,
                    {false, "Other", {2}, {}, {}, {}, {9, 10}}};
        w.WriteGeneral(DFGeneral{});
        w.WriteEmbeddedImages(e);
        w.WriteRegions({Region(0, 10), Region(1, 20), Region(2, 30)});
        if (!groupsLast)
            w.WriteTextureGroups(t);
        w.AddString("Default");
        w.AddString("Other");
        w.WriteStrings();
        w.WriteTexturePages({{false, 0, 0, {1}}, {false, 0, 0, {2}}, {false, 0, 0, {3}}});
        if (groupsLast)
            w.WriteTextureGroups(t);
        bytes = w.Finish();
    }
};

} // namespace

TEST_F(DataFileTest, EmbeddedImagesAndTextureGroupsRoundTrip)
{
    for (bool groupsLast : {false, true}) {
        created.clear();
        TablesFile f(groupsLast);
        ASSERT_TRUE(Load(f.bytes));
        ASSERT_TRUE(LoadGameData());

        ASSERT_EQ(g_EmbeddedImageCount, 4);
        EXPECT_STREQ(g_EmbeddedImages[0].name, "pt_shape_flare");
        EXPECT_EQ(g_EmbeddedImages[0].region->x, 20);
        EXPECT_EQ(g_EmbeddedImages[1].region->x, 10);
        EXPECT_EQ(g_EmbeddedImages[2].name, nullptr);
        EXPECT_EQ(g_EmbeddedImages[2].region, nullptr);
        // The regions are TPAG's own: their pages are texture ids now (the fake creator's ids are 1..3).
        EXPECT_EQ(g_EmbeddedImages[3].region->page, 3);
        EXPECT_EQ(EmbeddedImages_Find("flare", 0), &g_EmbeddedImages[3]);
        EXPECT_EQ(EmbeddedImages_Find("flare", 1), &g_EmbeddedImages[0]);
        EXPECT_EQ(EmbeddedImages_Find("pixel", 1), &g_EmbeddedImages[1]);
        EXPECT_EQ(EmbeddedImages_Find("pixel", 0), nullptr);
        EXPECT_EQ(EmbeddedImages_Find(nullptr, 1), nullptr);

        ASSERT_EQ(g_TextureGroupCount, 3);
        const TextureGroup& g = g_TextureGroups[0];
        EXPECT_STREQ(g.name, "Default");
        // Pages 1 and 0 became their ids; indices outside the page list stay as written.
        ASSERT_EQ(g.textureCount, 4);
        EXPECT_EQ(g.textures[0], 2) << groupsLast;
        EXPECT_EQ(g.textures[1], 1) << groupsLast;
        EXPECT_EQ(g.textures[2], 5);
        EXPECT_EQ(g.textures[3], -1);
        EXPECT_EQ(Words(g.sprites, g.spriteCount), (std::vector<uint32_t>{3, 4}));
        EXPECT_EQ(g.skeletonCount, 0);
        EXPECT_EQ(Words(g.fonts, g.fontCount), std::vector<uint32_t>{7});
        EXPECT_EQ(g_TextureGroups[1].name, nullptr);  // the hole
        EXPECT_EQ(g_TextureGroups[1].textureCount, 0);
        EXPECT_EQ(Words(g_TextureGroups[2].tilesets, g_TextureGroups[2].tilesetCount), (std::vector<uint32_t>{9, 10}));
        EXPECT_EQ(TextureGroup_FindByName("Other"), &g_TextureGroups[2]);
        EXPECT_EQ(TextureGroup_FindByName("other"), nullptr);
        EXPECT_EQ(TextureGroup_FindByTexture(3), &g_TextureGroups[2]);
        EXPECT_EQ(TextureGroup_FindByTexture(1), &g_TextureGroups[0]);
        EXPECT_EQ(TextureGroup_FindByTexture(99), nullptr);

        // Another loop starts from the file's page indices, not from the ids.
        created.clear();
        ASSERT_TRUE(LoadGameData());
        EXPECT_EQ(g_TextureGroups[0].textures[0], 2);
        EXPECT_EQ(g_TextureGroups[2].textures[0], 3);
    }
}

TEST_F(DataFileTest, OtherTableVersionsLeaveTheTablesEmpty)
{
    TablesFile f(false, 2, 2);
    ASSERT_TRUE(Load(f.bytes));
    EXPECT_EQ(EmbeddedImages_Read(g_DataFile.embeddedImages), 0);
    EXPECT_EQ(TextureGroups_Read(g_DataFile.textureGroups), 0);
    ASSERT_TRUE(LoadGameData());
    EXPECT_EQ(g_EmbeddedImageCount, 0);
    EXPECT_EQ(g_TextureGroupCount, 0);
    EXPECT_EQ(EmbeddedImages_Find("flare", 1), nullptr);

    TablesFile zero(false, 1, 0);  // a version below 1 is still read
    ASSERT_TRUE(Load(zero.bytes));
    ASSERT_TRUE(LoadGameData());
    EXPECT_EQ(g_TextureGroupCount, 3);
    // The image went with the old load: nothing still points at it.
    DataFile_Release();
    EXPECT_EQ(g_TextureGroupCount, 0);
    EXPECT_EQ(g_EmbeddedImageCount, 0);
}

TEST_F(DataFileTest, DamagedTextureTablesAreRefused)
{
    struct Case {
        const char* what;
        std::function<std::string(const TablesFile&, std::vector<uint8_t>&)> damage;
    };
    const std::vector<Case> cases = {
        {"embedded image count",
         [](const TablesFile& f, std::vector<uint8_t>& b) {
             Put32(b, f.w.ChunkBody("EMBI") + kEMBI_Count, 100);
             return std::string("Data file corrupt: chunk EMBI: count 100 does not fit in the chunk");
         }},
        {"embedded image past the file",
         [](const TablesFile& f, std::vector<uint8_t>& b) {
             uint32_t at = uint32_t(b.size()) - 10;
             Put32(b, f.w.ChunkBody("EMBI") + kEMBI_Entries + 4, at);
             return "Data file corrupt: chunk EMBI: offset " + std::to_string(at) + " lies outside the file";
         }},
        {"group outside its chunk",
         [](const TablesFile& f, std::vector<uint8_t>& b) {
             Put32(b, f.w.ChunkBody("TGIN") + kTGIN_Groups + 4, 16);
             return std::string("Data file corrupt: chunk TGIN: offset 16 lies outside the chunk");
         }},
        {"lying page count",
         [](const TablesFile& f, std::vector<uint8_t>& b) {
             uint32_t group = Get32(b, f.w.ChunkBody("TGIN") + kTGIN_Groups + 4);
             Put32(b, Get32(b, group + kTexGroup_Pages), 0x40000000);
             return std::string("Data file corrupt: chunk TGIN: count 1073741824 does not fit in the chunk");
         }},
        {"list offset past the chunk",
         [](const TablesFile& f, std::vector<uint8_t>& b) {
             uint32_t group = Get32(b, f.w.ChunkBody("TGIN") + kTGIN_Groups + 4);
             uint32_t end = f.w.ChunkBody("TGIN") + Get32(b, f.w.ChunkBody("TGIN") - 4);
             Put32(b, group + kTexGroup_Tilesets, end);
             return "Data file corrupt: chunk TGIN: offset " + std::to_string(end) + " lies outside the chunk";
         }},
    };
    for (const Case& c : cases) {
        TablesFile f(false);
        std::vector<uint8_t> bytes = f.bytes;
        std::string expected = c.damage(f, bytes);
        EXPECT_EQ(Refusal(bytes), expected) << c.what;
        EXPECT_EQ(g_DataFile.data, nullptr) << c.what;
        EXPECT_EQ(g_TextureGroupCount, 0) << c.what;
    }
}
