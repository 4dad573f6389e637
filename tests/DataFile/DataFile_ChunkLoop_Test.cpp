// The chunk loop: unknown and empty chunks, header generations, texture pages and their regions.
#include "tests/DataFile/DataFile_Fixture.h"

#include "engine/Runner/Runner_FormLayout.h"
#include "engine/Support/Support_Helpers.h"

namespace {

int16_t RegionPage(uint32_t i)
{
    int16_t page;
    std::memcpy(&page, g_DataFile.regions[i] + kTPAG_Page, 2);
    return page;
}

DFRegion Region(int16_t page)
{
    DFRegion r;
    r.width = r.height = 16;
    r.page = page;
    return r;
}

} // namespace

TEST_F(DataFileTest, UnknownChunksFailTheLoadButTheWalkGoesOn)
{
    CDataFileWriter w;
    w.WriteGeneral(DFGeneral{});
    w.WriteRaw("HELP", {1, 2, 3, 4});  // known and skipped
    w.WriteRegions({Region(0)});
    w.WriteStrings();
    w.WriteTexturePages({{false, 0, 0, {1, 2, 3}}});
    w.WriteRaw("ZZZZ", {});            // empty (only the last chunk has no filler): skipped whatever its tag
    std::vector<uint8_t> clean = w.Finish();
    ASSERT_EQ(Get32(clean, uint32_t(clean.size()) - 4), 0u);
    ASSERT_TRUE(Load(clean));
    EXPECT_TRUE(LoadGameData());
    EXPECT_TRUE(console.empty());

    created.clear();
    CDataFileWriter bad;
    bad.WriteGeneral(DFGeneral{});
    bad.WriteRaw("QQQQ", {0, 0, 0, 0});
    bad.WriteRegions({Region(0)});
    bad.WriteStrings();
    bad.WriteTexturePages({{false, 0, 0, {1, 2, 3}}});
    ASSERT_TRUE(Load(bad.Finish()));
    EXPECT_FALSE(LoadGameData());
    EXPECT_TRUE(ConsoleHas("unknown Chunk QQQQ:" + std::to_string(int32_t(Form_Tag("QQQQ"))) + "\n"));
    // The pages after the unknown chunk were still made and the region resolved.
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(RegionPage(0), 1);
}

TEST_F(DataFileTest, OlderHeaderTagsRegisterAsGeneration800ThenLoopAs700)
{
    for (const char* tag : {"GEN7", "GENL"}) {
        CDataFileWriter w;
        w.WriteGeneral(DFGeneral{}, tag);
        w.WriteStrings();
        ASSERT_TRUE(Load(w.Finish()));
        EXPECT_EQ(g_DataFile.headerGeneration, 800u) << tag;
        EXPECT_TRUE(g_DataFile.layerGame);
        EXPECT_TRUE(LayerGameFlag);
        ASSERT_TRUE(LoadGameData());
        EXPECT_EQ(g_DataFile.headerGeneration, 700u) << tag;
    }
}

TEST_F(DataFileTest, NoFileMeansNoGame)
{
    EXPECT_FALSE(Code_Load(nullptr, 0));
    EXPECT_FALSE(LoadGameData());
}

// Pages become textures in page order; every region then names its page's texture id, whatever the
// chunk order, and a page number outside the list is reported and kept.
TEST_F(DataFileTest, RegionsNameTextureIdsAfterTheWalk)
{
    std::vector<DFTexturePage> pages = {{false, 1, 0, {0x89, 'P', 'N', 'G', 1}},
                                        {false, 0, 3, {0x89, 'P', 'N', 'G', 2, 2}},
                                        {false, 0, 0, {0x89, 'P', 'N', 'G', 3, 3, 3}}};
    std::vector<DFRegion> regions = {Region(2), Region(0), Region(-1), Region(3), Region(1)};
    for (bool regionsFirst : {true, false}) {
        created.clear();
        console.clear();
        CDataFileWriter w;
        w.WriteGeneral(DFGeneral{});
        if (regionsFirst)
            w.WriteRegions(regions);
        w.WriteStrings();
        w.WriteTexturePages(pages);
        if (!regionsFirst)
            w.WriteRegions(regions);
        std::vector<uint8_t> bytes = w.Finish();
        ASSERT_TRUE(Load(bytes));
        ASSERT_TRUE(LoadGameData());

        ASSERT_EQ(created.size(), 3u);
        const DataFileChunk* txtr = FindChunk(kTag_TXTR);
        ASSERT_NE(txtr, nullptr);
        for (size_t i = 0; i < 3; i++) {
            EXPECT_EQ(std::memcmp(created[i].image, pages[i].image.data(), pages[i].image.size()), 0) << i;
            EXPECT_EQ(created[i].clamp, pages[i].flags & 1) << i;
            EXPECT_EQ(created[i].mip, pages[i].mip) << i;
        }
        // Each image is bounded by the next one, the last by the end of the chunk.
        EXPECT_EQ(created[0].lengthBound, 128u);
        EXPECT_EQ(created[1].lengthBound, 128u);
        EXPECT_EQ(created[2].image + created[2].lengthBound, g_DataFile.data + txtr->start + txtr->length);

        const int16_t expected[] = {3, 1, -1, 3, 2};
        for (uint32_t i = 0; i < 5; i++)
            EXPECT_EQ(RegionPage(i), expected[i]) << i << (regionsFirst ? " regions first" : " regions last");
        int whats = 0;
        for (const std::string& line : console)
            whats += line == "what!!!!\n";
        EXPECT_EQ(whats, 2);

        // A second loop over the same image starts again from the file's page numbers.
        ASSERT_TRUE(LoadGameData());
        for (uint32_t i = 0; i < 5; i++)
            EXPECT_EQ(RegionPage(i), i == 2 || i == 3 ? expected[i] : expected[i] + 3) << i;
    }
}

// The loader patches its own copy: the caller's bytes stay as they were, so loading them again
// finds the page numbers, not ids.
TEST_F(DataFileTest, EachLoadPatchesAFreshCopy)
{
    CDataFileWriter w;
    w.WriteGeneral(DFGeneral{});
    w.WriteRegions({Region(0)});
    w.WriteStrings();
    w.WriteTexturePages({{false, 0, 0, {1}}});
    const std::vector<uint8_t> bytes = w.Finish();
    const std::vector<uint8_t> before = bytes;
    for (int run = 0; run < 2; run++) {
        created.clear();
        ASSERT_TRUE(Load(bytes));
        ASSERT_TRUE(LoadGameData());
        EXPECT_EQ(RegionPage(0), 1) << run;
        EXPECT_EQ(g_DataFile.regionPages[0], 0) << run;
    }
    EXPECT_EQ(bytes, before);
}

TEST_F(DataFileTest, DebugInformationFileIsTakenWholeOrNotAtAll)
{
    CDataFileWriter w;
    w.WriteRaw("DBGI", {2, 0, 0, 0, 0xAA, 0, 0, 0});
    w.WriteRaw("INST", {3, 0, 0, 0, 0xBB});
    w.WriteRaw("SCPT", {1, 0, 0, 0, 0xCC});
    std::vector<uint8_t> bytes = w.Finish();
    ASSERT_TRUE(DataFile_MapDebugInfo(bytes.data(), uint32_t(bytes.size())));
    EXPECT_EQ(g_DataFile.debug.info[0], 0xAA);
    EXPECT_EQ(g_DataFile.debug.instances[0], 0xBB);
    EXPECT_EQ(g_DataFile.debug.instanceCount, 3u);
    EXPECT_EQ(g_DataFile.debug.source[0], 0xCC);

    // Loading the data file afterwards keeps it.
    CDataFileWriter data;
    data.WriteGeneral(DFGeneral{});
    data.WriteStrings();
    ASSERT_TRUE(Load(data.Finish()));
    ASSERT_NE(g_DataFile.debug.info, nullptr);
    EXPECT_EQ(g_DataFile.debug.info[0], 0xAA);

    std::vector<uint8_t> wrongLength = bytes;
    Put32(wrongLength, 4, Get32(bytes, 4) + 1);
    std::vector<uint8_t> overrun = bytes;
    Put32(overrun, w.ChunkBody("SCPT") - 4, 1000);
    Put32(overrun, 4, Get32(bytes, 4));
    for (const auto& bad : {wrongLength, overrun}) {
        EXPECT_FALSE(DataFile_MapDebugInfo(bad.data(), uint32_t(bad.size())));
        EXPECT_EQ(g_DataFile.debug.info, nullptr);
        EXPECT_EQ(g_DataFile.debug.data, nullptr);
    }
    EXPECT_TRUE(Test_Errors().empty());
}
