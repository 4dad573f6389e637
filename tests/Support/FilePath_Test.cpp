// Path splitting, folder creation, the save prefix and the small text and number helpers.
#include "engine/Support/Support_FilePath.h"

#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Helpers.h"
#include "tests/support/Test_FileAreas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

std::string Take(char* text)
{
    std::string out = text ? text : "(null)";
    MEM_FREE(text);
    return out;
}

} // namespace

TEST(FilePath, SplitsPaths)
{
    struct Case {
        const char* path;
        const char* directory;
        const char* name;
        const char* extension;
    };
    const Case cases[] = {
        {"a/b/c.txt", "a/b", "c.txt", ".txt"},
        {"a\\b\\c.txt", "a\\b", "c.txt", ".txt"},
        {"a/b\\c", "a/b", "c", ""},
        {"/c.txt", "", "c.txt", ".txt"},
        {"c.tar.gz", "", "c.tar.gz", ".gz"},
        {"dir.d/file", "dir.d", "file", ".d/file"}, // the last dot of the whole path
        {"caf\xC3\xA9/\xC3\xA9t\xC3\xA9.png", "caf\xC3\xA9", "\xC3\xA9t\xC3\xA9.png", ".png"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Take(FilePath_GetDirectory(c.path)), c.directory) << c.path;
        EXPECT_EQ(Take(FilePath_GetFileName(c.path)), c.name) << c.path;
        EXPECT_EQ(Take(FilePath_GetExtension(c.path)), c.extension) << c.path;
        EXPECT_EQ(Take(FilePath_GetDrive(c.path)), c.path);
    }
}

TEST(FilePath, CreatesFoldersWithTheirParents)
{
    TestFileAreas areas;
    std::string deep = areas.save + "one/two/three/";
    std::vector<char> text(deep.begin(), deep.end());
    text.push_back('\0');
    EXPECT_TRUE(FilePath_CreateDirectory(text.data()));
    EXPECT_EQ(std::string(text.data()), areas.save + "one/two/three"); // trailing separator removed
    EXPECT_TRUE(std::filesystem::is_directory(areas.save + "one/two/three"));
    EXPECT_TRUE(FilePath_CreateDirectory(text.data())); // already there

    char empty[] = "";
    EXPECT_FALSE(FilePath_CreateDirectory(empty));
    EXPECT_FALSE(FilePath_CreateDirectory(nullptr));
    char shortPath[] = "ab";
    EXPECT_TRUE(FilePath_CreateDirectory(shortPath));
    EXPECT_FALSE(std::filesystem::exists("ab"));

    TestFileAreas::Write(areas.save + "file", "x");
    std::string underFile = areas.save + "file/sub";
    std::vector<char> blocked(underFile.begin(), underFile.end());
    blocked.push_back('\0');
    EXPECT_FALSE(FilePath_CreateDirectory(blocked.data()));
}

TEST(FilePath, AreaDirectoriesAndTheSavePrefix)
{
    TestFileAreas areas;
    EXPECT_EQ(std::string(FilePath_GetBundleDirectory()), areas.bundle);
    EXPECT_EQ(std::string(FilePath_GetSaveDirectory()), areas.save);

    // A prefix of 2038 characters is taken; both areas become its folder.
    std::string folder = areas.root + "/other/";
    std::string prefix = folder + std::string(2038 - folder.size(), 'p');
    FilePath_SetSavePrefix(prefix.c_str());
    ASSERT_NE(FilePath_GetBundleDirectory(), nullptr);
    EXPECT_EQ(std::string(FilePath_GetBundleDirectory()), folder);
    EXPECT_EQ(std::string(FilePath_GetSaveDirectory()), folder);
    EXPECT_EQ(Host_GetSaveDirectory(), folder);

    // One more character is refused.
    prefix += "p";
    FilePath_SetSavePrefix(prefix.c_str());
    EXPECT_EQ(FilePath_GetBundleDirectory(), nullptr);

    FilePath_SetSavePrefix(nullptr);
    EXPECT_EQ(std::string(FilePath_GetSaveDirectory()), areas.save);
    EXPECT_EQ(Host_GetSaveDirectory(), areas.save);
}

TEST(Helpers, HashNewlines)
{
    struct Case {
        const char* text;
        const char* expected;
        int count;
    };
    const Case cases[] = {
        {"a#b", "a\nb", 3},
        {"a\\#b", "a#b", 3},
        {"##", "\n\n", 2},
        {"\xC3\xA9#", "\xC3\xA9\n", 2},
        {"\\\\#", "\\#", 2},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(String_HashNewlines(text.data()), c.count) << c.text;
        EXPECT_STREQ(text.c_str(), c.expected);
    }
    EXPECT_EQ(String_HashNewlines(nullptr), 0);

    LayerGameFlag = true;
    std::string text = "\xC3\xA9\\#b#";
    EXPECT_EQ(String_HashNewlines(text.data()), 5);
    EXPECT_EQ(text, "\xC3\xA9\\#b#");
    LayerGameFlag = false;
}

TEST(Helpers, NextPowerOfTwoEnvironmentAndByteOrder)
{
    const std::pair<uint32_t, uint32_t> cases[] = {
        {0, 0}, {1, 1}, {2, 2}, {3, 4}, {5, 8}, {8, 8}, {1025, 2048}, {0x80000000u, 0x80000000u}, {0x80000001u, 0}};
    for (auto [n, expected] : cases)
        EXPECT_EQ(NextPowerOfTwo(n), expected) << n;

    setenv("ORRERY_TEST_VALUE", "v=1", 1);
    char* value = Platform_GetEnv("ORRERY_TEST_VALUE");
    EXPECT_STREQ(value, "v=1");
    MEM_FREE(value);
    unsetenv("ORRERY_TEST_VALUE");
    EXPECT_EQ(Platform_GetEnv("ORRERY_TEST_VALUE"), nullptr);
    EXPECT_EQ(Platform_GetEnv(nullptr), nullptr);
    EXPECT_FALSE(Platform_IsBigEndian());
}
