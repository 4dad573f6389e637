// The one path resolver: names stay inside the save area or the bundle, or are refused.
#include "platform/host/Host_Paths.h"

#include "engine/Platform/Platform_LoadSave.h"
#include "engine/Platform/Platform_System.h"
#include "tests/support/Test_FileAreas.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

using namespace std::string_literals;

TEST(HostPaths, AreasFollowTheEnvironmentAndTheGameFile)
{
    TestFileAreas areas;
    EXPECT_EQ(Host_GetSaveDirectory(), areas.save);
    EXPECT_EQ(Host_GetBundleDirectory(), areas.bundle);

    // An unset or relative XDG_DATA_HOME falls back to ~/.local/share.
    std::string home = getenv("HOME") ? getenv("HOME") : "";
    setenv("HOME", areas.root.c_str(), 1);
    for (const char* xdg : {"", "relative/data"}) {
        setenv("XDG_DATA_HOME", xdg, 1);
        Host_InitPaths(nullptr);
        EXPECT_EQ(Host_GetSaveDirectory(), areas.root + "/.local/share/orrery/") << xdg;
    }
    setenv("HOME", home.c_str(), 1);

    // Without a game file the bundle is the folder beside the executable.
    std::string exe = Host_GetExecutablePath();
    ASSERT_FALSE(exe.empty());
    EXPECT_EQ(Host_GetBundleDirectory(), exe.substr(0, exe.find_last_of('/')) + "/assets/");
}

TEST(HostPaths, HostileNamesStayInsideOrAreRefused)
{
    TestFileAreas areas;
    const std::string& s = areas.save;
    std::string saveRoot = s.substr(0, s.size() - 1);
    struct Case {
        std::string name;
        HostArea area;
        std::string expected; // empty: refused
    };
    const Case cases[] = {
        {"slot1.sav", HostArea::Save, s + "slot1.sav"},
        {"Level Data/Room 1.txt", HostArea::Save, s + "Level Data/Room 1.txt"},
        {"a/../b", HostArea::Save, s + "b"},
        {"./a//b/.", HostArea::Save, s + "a/b"},
        {"a\\b.txt", HostArea::Save, s + "a/b.txt"},
        {".", HostArea::Save, saveRoot},
        {s + "x/y", HostArea::Save, s + "x/y"},
        {s + "x/../y", HostArea::Save, s + "y"},
        {areas.bundle + "level.txt", HostArea::Bundle, areas.bundle + "level.txt"},
        {"../x", HostArea::Save, ""},
        {"..", HostArea::Save, ""},
        {"a/../../b", HostArea::Save, ""},
        {"..\\..\\etc\\passwd", HostArea::Save, ""},
        {"a/../../orrery/b", HostArea::Save, ""},
        {"/etc/passwd", HostArea::Save, ""},
        {"/etc/passwd", HostArea::Bundle, ""},
        {s + "../escape", HostArea::Save, ""},
        {saveRoot + "2/x", HostArea::Save, ""}, // shares the text, not the folder
        {areas.bundle + "level.txt", HostArea::Save, ""}, // writes never go to the bundle
        {"a\0b"s, HostArea::Save, ""},
        {"x\0/../../../etc/passwd"s, HostArea::Bundle, ""},
        {"", HostArea::Save, ""},
    };
    for (const Case& c : cases) {
        std::string out = "stale";
        bool ok = Host_ResolvePath(c.name, c.area, out);
        EXPECT_EQ(ok, !c.expected.empty()) << testing::PrintToString(c.name);
        EXPECT_EQ(out, c.expected) << testing::PrintToString(c.name);
    }
}

TEST(HostPaths, ParentsThatLinkOutOfTheSaveAreaAreRefused)
{
    TestFileAreas areas;
    std::filesystem::create_directories(areas.root + "/elsewhere");
    std::filesystem::create_directories(areas.save + "real");
    std::filesystem::create_directory_symlink(areas.root + "/elsewhere", areas.save + "out");
    std::filesystem::create_directory_symlink(areas.save + "real", areas.save + "in");
    std::filesystem::create_directory_symlink(areas.root + "/missing", areas.save + "dangling");

    std::string out;
    EXPECT_FALSE(Host_ResolvePath("out/file.sav", HostArea::Save, out));
    EXPECT_FALSE(Host_ResolvePath("out/new/deeper/file.sav", HostArea::Save, out));
    EXPECT_FALSE(Host_ResolvePath("dangling/file.sav", HostArea::Save, out));
    EXPECT_TRUE(Host_ResolvePath("in/file.sav", HostArea::Save, out));
    EXPECT_TRUE(Host_ResolvePath("new/deeper/file.sav", HostArea::Save, out));

    // The save area itself may be a link (a data folder kept on another disk).
    std::filesystem::remove_all(areas.root + "/data");
    std::filesystem::create_directories(areas.root + "/disk/orrery");
    std::filesystem::create_directory_symlink(areas.root + "/disk", areas.root + "/data");
    EXPECT_TRUE(Host_ResolvePath("sub/file.sav", HostArea::Save, out));
    EXPECT_EQ(out, areas.save + "sub/file.sav");

    // No save area yet: nothing below it can be a link.
    std::filesystem::remove_all(areas.root + "/data");
    EXPECT_TRUE(Host_ResolvePath("file.sav", HostArea::Save, out));
}

TEST(HostPaths, ReadsLookInTheSaveAreaThenTheBundle)
{
    TestFileAreas areas;
    TestFileAreas::Write(areas.save + "both.txt", "save");
    TestFileAreas::Write(areas.bundle + "both.txt", "bundle");
    TestFileAreas::Write(areas.bundle + "levels/one.txt", "bundle");
    std::filesystem::create_directories(areas.save + "folder");

    std::string out;
    EXPECT_TRUE(Host_ResolveReadPath("both.txt", out));
    EXPECT_EQ(out, areas.save + "both.txt");
    EXPECT_TRUE(Host_ResolveReadPath("levels/one.txt", out));
    EXPECT_EQ(out, areas.bundle + "levels/one.txt");
    EXPECT_FALSE(Host_ResolveReadPath("folder", out));
    EXPECT_FALSE(Host_ResolveReadPath("missing.txt", out));
    EXPECT_FALSE(Host_ResolveReadPath("../bundle/levels/one.txt", out));
}

TEST(PlatformFiles, ExistenceChecks)
{
    TestFileAreas areas;
    TestFileAreas::Write(areas.save + "saved.dat", "1");
    TestFileAreas::Write(areas.bundle + "levels/one.txt", "1");
    TestFileAreas::Write(areas.root + "/outside.txt", "1");
    std::filesystem::create_directories(areas.save + "folder");

    struct Case {
        const char* name;
        bool inSave, inBundle;
    };
    const Case cases[] = {
        {"saved.dat", true, false},
        {"levels/one.txt", false, true},
        {"levels\\one.txt", false, true},
        {"missing.txt", false, false},
        {"folder", false, false},
        {"../../outside.txt", false, false},
        {"../outside.txt", false, false},
        {nullptr, false, false},
    };
    for (const Case& c : cases) {
        const char* label = c.name ? c.name : "(null)";
        EXPECT_EQ(LoadSave_SaveFileExists(c.name), c.inSave) << label;
        EXPECT_EQ(LoadSave_BundleFileExists(c.name), c.inBundle) << label;
        EXPECT_EQ(File_Exists(c.name), c.inSave || c.inBundle) << label;
    }
    std::string absolute = areas.bundle + "levels/one.txt";
    EXPECT_TRUE(File_Exists(absolute.c_str()));
    absolute = areas.root + "/outside.txt";
    EXPECT_FALSE(File_Exists(absolute.c_str()));
}

TEST(PlatformFiles, ProcessesAreNeverStarted)
{
    TestFileAreas areas;
    std::string marker = areas.root + "/ran";
    std::string command = "touch " + marker;
    EXPECT_FALSE(Platform_ExecuteShell("/bin/sh", ("-c '" + command + "'").c_str()));
    EXPECT_FALSE(Platform_ExecuteShell(command.c_str(), ""));
    EXPECT_FALSE(Platform_ExecuteProgram("/usr/bin/touch", marker.c_str(), true));
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_EQ(Platform_TempDirectory(), nullptr);

    std::filesystem::create_directories(areas.save + "keep");
    Platform_DirectoryDestroy((areas.save + "keep").c_str());
    EXPECT_TRUE(std::filesystem::is_directory(areas.save + "keep"));
    Platform_DsInit();
    Platform_DsShutdown();
}
