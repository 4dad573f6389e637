// Whole files, folders, searches and file names over the save area and the bundle; program
// parameters and the environment.
#include "engine/Runner/Runner_Arguments.h"
#include "platform/host/Host_Compose.h"
#include "tests/File/File_Harness.h"

using FileSystem = FileHarness;

TEST_F(FileSystem, BundleFilesCanBeReadButNeverChanged)
{
    PutBundle("rules.txt", "bundle");
    EXPECT_EQ(Real("file_exists", {"rules.txt"}), 1);
    EXPECT_EQ(Real("file_delete", {"rules.txt"}), 0);
    EXPECT_EQ(Real("file_rename", {"rules.txt", "moved.txt"}), 0);
    EXPECT_EQ(Real("file_exists", {"rules.txt"}), 1);
    EXPECT_EQ(Real("file_exists", {"moved.txt"}), 0);

    EXPECT_EQ(Real("file_copy", {"rules.txt", "deep/er/copy.txt"}), 0);
    EXPECT_EQ(SaveFile("deep/er/copy.txt"), "bundle");
    EXPECT_EQ(Real("file_rename", {"deep/er/copy.txt", "renamed.txt"}), 1);
    EXPECT_EQ(SaveFile("renamed.txt"), "bundle");
    EXPECT_EQ(Real("file_delete", {"renamed.txt"}), 1);
    EXPECT_EQ(Real("file_exists", {"renamed.txt"}), 0);

    EXPECT_EQ(Real("file_copy", {"absent.txt", "x.txt"}), -1);
    EXPECT_TRUE(Logged("Unable to open source file absent.txt"));
    EXPECT_EQ(Real("file_copy", {"rules.txt", "../x.txt"}), -1);
    EXPECT_TRUE(Logged("Unable to open destination file ../x.txt"));
    EXPECT_EQ(Real("file_rename", {"../../etc/hosts", "h.txt"}), 0);
}

TEST_F(FileSystem, Folders)
{
    std::filesystem::create_directories(areas.bundle + "levels");
    EXPECT_EQ(Real("directory_exists", {"levels"}), 1);
    EXPECT_EQ(Real("directory_exists", {"saves"}), 0);
    EXPECT_EQ(Real("directory_create", {"saves/slot1"}), 1);
    EXPECT_TRUE(std::filesystem::is_directory(areas.save + "saves/slot1"));
    EXPECT_EQ(Real("directory_exists", {"saves/slot1"}), 1);
    EXPECT_EQ(Real("directory_create", {"../outside"}), 0);
    Call("directory_destroy", {"saves"});
    EXPECT_TRUE(std::filesystem::is_directory(areas.save + "saves")) << "folders are never removed";
    EXPECT_EQ(Real("file_attributes", {"saves", 0}), 0);
}

TEST_F(FileSystem, SearchesListSaveNamesThenNewBundleNames)
{
    PutSave("b.sav", "");
    PutSave("a.sav", "");
    PutSave("note.txt", "");
    PutBundle("b.sav", "");
    PutBundle("c.sav", "");
    PutSave("sub/d.sav", "");
    EXPECT_EQ(Text("file_find_first", {"*.sav", 0}), "a.sav");
    EXPECT_EQ(Text("file_find_next"), "b.sav");
    EXPECT_EQ(Text("file_find_next"), "c.sav");
    EXPECT_EQ(Text("file_find_next"), "");
    EXPECT_EQ(Text("file_find_next"), "");
    EXPECT_EQ(Text("file_find_first", {"sub/?.sav", 0}), "d.sav");
    Call("file_find_close");
    EXPECT_EQ(Text("file_find_next"), "");
    // Wildcards only in the last part; folders above the areas are never listed.
    EXPECT_EQ(Text("file_find_first", {"*/d.sav", 0}), "");
    EXPECT_EQ(Text("file_find_first", {"../*", 0}), "");
    EXPECT_EQ(Text("file_find_first", {"/etc/*", 0}), "");

    // A decomposed name is listed composed, once even when the bundle holds the composed form.
    PutSave("cafe\xCC\x81.txt", "");
    PutBundle("caf\xC3\xA9.txt", "");
    EXPECT_EQ(Text("file_find_first", {"caf*.txt", 0}), "caf\xC3\xA9.txt");
    EXPECT_EQ(Text("file_find_next"), "");
}

TEST_F(FileSystem, DecomposedTextIsComposed)
{
    const std::pair<std::string, std::string> cases[] = {
        {"plain.txt", "plain.txt"},
        {"e\xCC\x81", "\xC3\xA9"},                           // e + acute
        {"e\xCC\xA3\xCC\x82", "\xE1\xBB\x87"},               // e + dot below + circumflex, both taken
        {"a\xCC\x81\xCC\x81", "\xC3\xA1\xCC\x81"},            // no composite for the second acute
        {"\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8", "\xEA\xB0\x81"}, // Hangul jamo to one syllable
        {"\xE0\xA4\x95\xE0\xA4\xBC", "\xE0\xA4\x95\xE0\xA4\xBC"}, // excluded from composition
        {"\xCC\x81a", "\xCC\x81a"},                         // a mark with no letter before it
        {"bad\xFF\xCC\x81", "bad\xFF\xCC\x81"},             // not UTF-8: unchanged
    };
    for (const auto& [decomposed, composed] : cases)
        EXPECT_EQ(Host_ComposeUtf8(decomposed), composed) << decomposed;
}

TEST_F(FileSystem, FileNames)
{
    struct Case {
        const char* builtin;
        std::vector<Value> args;
        std::string expected;
    };
    PutSave("here.txt", "");
    const std::string saveFolder = areas.save.substr(0, areas.save.size() - 1);
    const Case cases[] = {
        {"filename_name", {"a/b\\c.txt"}, "c.txt"},
        {"filename_name", {"a/b/"}, ""},
        {"filename_path", {"a/b/c.txt"}, "a/b/"},
        {"filename_dir", {"a/b/c.txt"}, "a/b"},
        {"filename_path", {"here.txt"}, saveFolder + "/"},
        {"filename_dir", {"here.txt"}, saveFolder},
        {"filename_path", {"nowhere.txt"}, ""},
        {"filename_drive", {"c:/x"}, "c:/x"},
        {"filename_ext", {"dir.v2/readme"}, ".v2/readme"},
        {"filename_ext", {"readme"}, ""},
        {"filename_change_ext", {"save.txt", "dat"}, "savedat"},
        {"filename_change_ext", {"save.txt", ".dat"}, "save.dat"},
        {"filename_change_ext", {"save", "dat"}, "save.dat"},
        {"filename_change_ext", {"save", ""}, "save"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Call(c.builtin, c.args).text(), c.expected) << c.builtin << " " << c.args[0].text();
}

TEST_F(FileSystem, ProgramsParametersAndEnvironment)
{
    EXPECT_EQ(Real("execute_shell", {"sh", "-c true"}), -1);
    EXPECT_EQ(Real("execute_program", {"/bin/true", "", 1}), -1);
    EXPECT_TRUE(Logged("Cannot execute sh"));
    EXPECT_TRUE(Logged("Cannot execute /bin/true"));

    const char* tokens[] = {"-game", "game.win", "-debug"};
    Runner_SetArguments(3, tokens);
    EXPECT_EQ(Real("parameter_count"), 3);
    EXPECT_EQ(Text("parameter_string", {1}), "game.win");
    EXPECT_EQ(Text("parameter_string", {3}), "");
    EXPECT_EQ(Text("parameter_string", {-1}), "");
    Runner_SetArguments(0, nullptr);

    setenv("ORRERY_TEST_VARIABLE", "value 1", 1);
    EXPECT_EQ(Text("environment_get_variable", {"ORRERY_TEST_VARIABLE"}), "value 1");
    unsetenv("ORRERY_TEST_VARIABLE");
    EXPECT_EQ(Text("environment_get_variable", {"ORRERY_TEST_VARIABLE"}), "");
}
