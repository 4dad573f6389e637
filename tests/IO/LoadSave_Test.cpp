// The file layer: paths of the two areas, confinement, whole-file reads and writes, the
// replace-on-rename save, and in-memory file objects.
#include "engine/Buffer/Buffer_Binary.h"
#include "engine/Platform/Platform_LoadSave.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "tests/support/Test_FileAreas.h"
#include "tests/support/Test_Support.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

namespace {

std::string SavePath(const char* name)
{
    char path[LOADSAVE_PATH_SIZE] = "stale";
    int32_t result = LoadSave_SavePath(path, sizeof path, name);
    EXPECT_EQ(result == 0, path[0] != 0) << (name ? name : "(null)");
    return path;
}

std::string BundlePath(const char* name)
{
    char path[LOADSAVE_PATH_SIZE] = "stale";
    int32_t result = LoadSave_BundlePath(path, sizeof path, name);
    EXPECT_EQ(result == 0, path[0] != 0) << (name ? name : "(null)");
    return path;
}

int FilesIn(const std::string& folder)
{
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        (void)entry;
        ++n;
    }
    return n;
}

} // namespace

TEST(LoadSave, PathsOfTheTwoAreas)
{
    TestFileAreas areas;
    const std::string& s = areas.save;
    const std::string& b = areas.bundle;
    EXPECT_EQ(SavePath("Slot1.sav"), s + "Slot1.sav");
    EXPECT_EQ(SavePath("saves\\Slot 2.sav"), s + "saves/Slot 2.sav");
    // A name under the working directory (the data file's folder) maps into the save area.
    EXPECT_EQ(SavePath((b + "options.ini").c_str()), s + "options.ini");
    EXPECT_EQ(SavePath((s + "x/y.dat").c_str()), s + "x/y.dat");
    EXPECT_EQ(BundlePath("Level Data/Room 1.txt"), b + "level_data/room_1.txt");
    EXPECT_EQ(BundlePath((b + "Music/Theme A.ogg").c_str()), b + "music/theme_a.ogg");

    // Refused names give an empty path: they behave as files that cannot be opened.
    const char* refused[] = {"", "../x", "a/../../x", "/etc/passwd", "..\\..\\etc\\passwd"};
    for (const char* name : refused) {
        EXPECT_EQ(SavePath(name), "") << name;
        EXPECT_EQ(BundlePath(name), "") << name;
    }
    EXPECT_EQ(SavePath(nullptr), "");
    EXPECT_EQ(SavePath((b + "../escape").c_str()), "");
    EXPECT_EQ(BundlePath((s + "slot.sav").c_str()), "");
    // Prefixes compare whole folder names: a sibling folder whose name extends the bundle's is outside.
    std::string sibling = areas.root + "/bundle2/x.txt";
    EXPECT_EQ(SavePath(sibling.c_str()), "");
    EXPECT_EQ(BundlePath(sibling.c_str()), "");
    // A path that does not fit the caller's text is refused, not cut.
    char small[8];
    EXPECT_EQ(LoadSave_SavePath(small, sizeof small, "Slot1.sav"), -1);
    EXPECT_STREQ(small, "");
}

TEST(LoadSave, WholeFilesInAndOut)
{
    TestFileAreas areas;
    ASSERT_EQ(LoadSave_WriteSaveFile("deep/er/slot.sav", "abc\0def", 7), 1);
    EXPECT_EQ(TestFileAreas::Read(areas.save + "deep/er/slot.sav"), std::string("abc\0def", 7));
    uint32_t length = 99;
    uint8_t* bytes = static_cast<uint8_t*>(LoadSave_ReadSaveFile("deep/er/slot.sav", &length));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(length, 7u);
    EXPECT_EQ(bytes[7], 0);  // a zero after the data
    MEM_FREE(bytes);
    EXPECT_TRUE(LoadSave_SaveFileExists("deep/er/slot.sav"));
    EXPECT_FALSE(LoadSave_BundleFileExists("deep/er/slot.sav"));

    // An empty file is a file.
    ASSERT_EQ(LoadSave_WriteSaveFile("empty.dat", nullptr, 0), 1);
    EXPECT_TRUE(LoadSave_SaveFileExists("empty.dat"));

    TestFileAreas::Write(areas.bundle + "level_data/room_1.txt", "room");
    bytes = static_cast<uint8_t*>(LoadSave_ReadBundleFile("Level Data\\Room 1.txt", &length));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), length), "room");
    MEM_FREE(bytes);

    EXPECT_TRUE(LoadSave_DeleteSaveFile("deep/er/slot.sav"));
    EXPECT_FALSE(LoadSave_DeleteSaveFile("deep/er/slot.sav"));
    EXPECT_EQ(LoadSave_ReadSaveFile("missing.sav", &length), nullptr);
    EXPECT_EQ(length, 0u);

    // Writes never leave the save area and never use the bundle.
    TestFileAreas::Write(areas.root + "/outside.txt", "keep");
    EXPECT_EQ(LoadSave_WriteSaveFile("../../outside.txt", "x", 1), 0);
    EXPECT_EQ(LoadSave_WriteSaveFile((areas.root + "/outside.txt").c_str(), "x", 1), 0);
    EXPECT_EQ(LoadSave_WriteSaveFile((areas.bundle + "level_data/room_1.txt").c_str(), "x", 1), 1);
    EXPECT_EQ(TestFileAreas::Read(areas.bundle + "level_data/room_1.txt"), "room");
    EXPECT_EQ(TestFileAreas::Read(areas.save + "level_data/room_1.txt"), "x");
    EXPECT_FALSE(LoadSave_DeleteSaveFile("../../outside.txt"));
    EXPECT_EQ(TestFileAreas::Read(areas.root + "/outside.txt"), "keep");
    EXPECT_EQ(LoadSave_ReadSaveFile("../../outside.txt", &length), nullptr);
}

TEST(LoadSave, LinksOutOfTheSaveAreaAreRefused)
{
    TestFileAreas areas;
    std::filesystem::create_directories(areas.root + "/elsewhere");
    TestFileAreas::Write(areas.root + "/elsewhere/secret.txt", "secret");
    std::filesystem::create_directory_symlink(areas.root + "/elsewhere", areas.save + "out");

    EXPECT_EQ(LoadSave_WriteSaveFile("out/file.sav", "x", 1), 0);
    EXPECT_EQ(LoadSave_WriteSaveFile("out/new/file.sav", "x", 1), 0);
    EXPECT_FALSE(std::filesystem::exists(areas.root + "/elsewhere/file.sav"));
    EXPECT_FALSE(std::filesystem::exists(areas.root + "/elsewhere/new"));
    EXPECT_FALSE(LoadSave_SaveFileExists("out/secret.txt"));
    EXPECT_EQ(LoadSave_Open("out/secret.txt", "r"), nullptr);
    EXPECT_EQ(LoadSave_Open("out/new.txt", "w"), nullptr);
}

// A save cut short (here the file-size limit stops it before its rename) leaves the previous
// file whole and readable, and no partial file beside it.
TEST(LoadSave, InterruptedSaveKeepsThePreviousFile)
{
    TestFileAreas areas;
    std::string before(1000, 'a');
    ASSERT_EQ(LoadSave_WriteSaveFile("slot.sav", before.data(), int32_t(before.size())), 1);

    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previousAction;
    sigaction(SIGXFSZ, &ignore, &previousAction);
    struct rlimit previousLimit;
    getrlimit(RLIMIT_FSIZE, &previousLimit);
    struct rlimit limit = previousLimit;
    limit.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &limit);

    std::string after(100000, 'b');
    int32_t written = LoadSave_WriteSaveFile("slot.sav", after.data(), int32_t(after.size()));

    setrlimit(RLIMIT_FSIZE, &previousLimit);
    sigaction(SIGXFSZ, &previousAction, nullptr);

    EXPECT_EQ(written, 0);
    EXPECT_EQ(TestFileAreas::Read(areas.save + "slot.sav"), before);
    EXPECT_EQ(FilesIn(areas.save), 1);
    uint32_t length = 0;
    void* bytes = LoadSave_ReadSaveFile("slot.sav", &length);
    EXPECT_EQ(length, before.size());
    MEM_FREE(bytes);
}

TEST(LoadSave, FileObjectsReadAndWriteBack)
{
    TestFileAreas areas;
    EXPECT_EQ(LoadSave_Open("missing.txt", "r"), nullptr);
    EXPECT_EQ(LoadSave_Open("../missing.txt", "a"), nullptr);

    // Append to a missing file: an empty object that creates the file when closed.
    LoadSaveFile* file = LoadSave_Open("notes/log.txt", "a");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(LoadSave_Eof(file));
    EXPECT_EQ(LoadSave_WriteString(file, "a\nb\r\nc"), 7);
    EXPECT_TRUE(LoadSave_Close(file));
    EXPECT_EQ(TestFileAreas::Read(areas.save + "notes/log.txt"), "a\r\nb\r\nc");

    // The save area is read before the bundle; 'a' then continues at the end.
    TestFileAreas::Write(areas.bundle + "notes/log.txt", "bundle copy");
    file = LoadSave_Open("notes/log.txt", "a");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(LoadSave_Tell(file), 7);
    LoadSave_Write("!", 1, 1, file);
    LoadSave_Close(file);
    EXPECT_EQ(TestFileAreas::Read(areas.save + "notes/log.txt"), "a\r\nb\r\nc!");

    // Text mode skips a byte-order mark; a byte 0xFF is data, the end gives -1 once past it.
    TestFileAreas::Write(areas.bundle + "bom.txt", "\xEF\xBB\xBFx\xFF\n 2.5e1 next");
    file = LoadSave_Open("bom.txt", "rt");
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(file->writeBack);
    EXPECT_EQ(LoadSave_GetChar(file), 'x');
    EXPECT_EQ(LoadSave_GetChar(file), 255);
    EXPECT_TRUE(LoadSave_Eoln(file));
    double real = 0;
    EXPECT_EQ(LoadSave_ReadReal(file, &real), 7);
    EXPECT_EQ(real, 25.0);
    EXPECT_EQ(LoadSave_ReadReal(file, &real), 0);
    EXPECT_EQ(real, 0.0);
    char word[6] = {};
    EXPECT_EQ(LoadSave_Read(word, 1, 10, file), 5);
    EXPECT_STREQ(word, " next");
    EXPECT_TRUE(LoadSave_Eof(file));
    int32_t end = LoadSave_Tell(file);
    EXPECT_EQ(LoadSave_GetChar(file), -1);
    EXPECT_EQ(LoadSave_Tell(file), end + 1);
    EXPECT_EQ(LoadSave_Seek(file, 1, 0), 1);
    EXPECT_EQ(LoadSave_Seek(file, -5, 1), 0);
    EXPECT_EQ(LoadSave_Seek(file, 0, 7), 0);
    EXPECT_TRUE(LoadSave_Close(file));
    EXPECT_FALSE(std::filesystem::exists(areas.save + "bom.txt"));

    // Binary mode keeps the mark; "w" starts empty whatever was there.
    file = LoadSave_Open("bom.txt", "rb");
    EXPECT_EQ(LoadSave_GetChar(file), 0xEF);
    LoadSave_Close(file);
    file = LoadSave_Open("notes/log.txt", "wb");
    LoadSave_Close(file);
    EXPECT_EQ(TestFileAreas::Read(areas.save + "notes/log.txt"), "");
}
