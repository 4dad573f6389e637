// zip_unzip and the extractor behind it (names confined to the destination, links skipped, sizes
// bounded), and load_csv.
#include "engine/Function/Function_Data_Structures/Ds_Grid.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/Run/Run_Unzip.h"
#include "tests/File/File_Harness.h"

#include <sys/stat.h>
#include <zip.h>

using ZipCsv = FileHarness;

namespace {

struct ZipEntry {
    std::string name;
    std::string bytes;
    bool folder = false;
    bool link = false;
};

// Writes an archive of the entries (deflated) at the full path.
void WriteZip(const std::string& path, const std::vector<ZipEntry>& entries)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const ZipEntry& entry : entries) {
        zip_int64_t index;
        if (entry.folder) {
            index = zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_RAW);
        } else {
            zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
            index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_RAW);
        }
        ASSERT_GE(index, 0) << entry.name;
        if (entry.link)
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777) << 16);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

} // namespace

TEST_F(ZipCsv, ExtractsABundleArchiveIntoTheSaveArea)
{
    WriteZip(areas.bundle + "pack.zip",
             {{"maps/", "", true}, {"maps/a.txt", "alpha"}, {"b.txt", "beta"}, {"empty.txt", ""}, {"lonely/", "", true}});
    EXPECT_EQ(Real("zip_unzip", {"pack.zip", "out"}), 5) << "folder entries count";
    EXPECT_FALSE(SaveExists("out/lonely")) << "a folder entry writes nothing";
    EXPECT_EQ(SaveFile("out/maps/a.txt"), "alpha");
    EXPECT_EQ(SaveFile("out/b.txt"), "beta");
    EXPECT_TRUE(SaveExists("out/empty.txt"));
    EXPECT_EQ(Real("zip_unzip", {"missing.zip", "out"}), -1);
    EXPECT_TRUE(Logged("Unable to open"));
    EXPECT_EQ(Real("zip_unzip", {"pack.zip", "../out"}), -1) << "the destination is confined too";
}

TEST_F(ZipCsv, EntriesCannotLeaveTheDestination)
{
    const std::string longName = std::string(1100, 'n');
    WriteZip(areas.save + "evil.zip", {{"../x.txt", "up"},
                                        {"/abs.txt", "abs"},
                                        {"a/../../y.txt", "up2"},
                                        {"..\\z.txt", "up3"},
                                        {"link", "/etc/passwd", false, true},
                                        {longName, "long"},
                                        {"fine.txt", "ok"}});
    EXPECT_EQ(Real("zip_unzip", {"evil.zip", "dest"}), 1);
    EXPECT_EQ(SaveFile("dest/fine.txt"), "ok");
    EXPECT_FALSE(SaveExists("dest/link"));
    EXPECT_FALSE(SaveExists("x.txt"));
    EXPECT_FALSE(SaveExists("y.txt"));
    EXPECT_FALSE(SaveExists("z.txt"));
    EXPECT_FALSE(SaveExists("dest/abs.txt"));
    EXPECT_FALSE(std::filesystem::exists(areas.save + "../x.txt"));
    // Nothing at all was written beside the one good file (no temporary files left behind).
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(areas.save + "dest"))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1u);
}

TEST_F(ZipCsv, SizesAreCountedAsTheyAreRead)
{
    const std::string bomb(3 << 20, '\0');
    WriteZip(areas.save + "bomb.zip", {{"small.txt", "s"}, {"bomb.bin", bomb}, {"after.txt", "a"}});
    ASSERT_LT(std::filesystem::file_size(areas.save + "bomb.zip"), 64u * 1024) << "it compresses well";
    char* names[3];
    char slots[2][64];
    names[0] = slots[0];
    names[1] = slots[1];
    int32_t extracted = Command_Unzip((areas.save + "bomb.zip").c_str(), (areas.save + "b").c_str(), 2, 64, names,
                                      UnzipLimits{1 << 20, 4 << 20});
    EXPECT_EQ(extracted, 2);
    EXPECT_FALSE(SaveExists("b/bomb.bin"));
    EXPECT_EQ(SaveFile("b/after.txt"), "a");
    EXPECT_EQ(std::string(slots[1]), areas.save + "b/bomb.bin") << "name slots are filled in entry order";

    // The total over all entries is bounded as well.
    WriteZip(areas.save + "many.zip", {{"1", std::string(600, 'x')}, {"2", std::string(600, 'y')}, {"3", "z"}});
    EXPECT_EQ(Command_Unzip((areas.save + "many.zip").c_str(), (areas.save + "m").c_str(), 0, 0, nullptr,
                            UnzipLimits{1000, 1000}),
              2);
    EXPECT_FALSE(SaveExists("m/2"));
}

TEST_F(ZipCsv, CsvGridsAreAsWideAsTheFirstLine)
{
    PutBundle("table.csv", "a,b,c\r\n1,\"x, \"\"y\"\"\",3,4\r\n");
    int32_t grid = int32_t(Real("load_csv", {"table.csv"}));
    ASSERT_GE(grid, 0);
    CDsGrid* g = g_DsGridTable.Get(grid);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->m_width, 3);
    EXPECT_EQ(g->m_height, 2);
    EXPECT_EQ(std::string(g->Cell(1, 1).str->text), "x, \"y\"");
    EXPECT_EQ(std::string(g->Cell(2, 1).str->text), "3");
    EXPECT_EQ(Real("load_csv", {"nowhere.csv"}), -1);
    EXPECT_EQ(Real("load_csv", {5}), -1);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"load_csv - parameter should be a filename"});
}
