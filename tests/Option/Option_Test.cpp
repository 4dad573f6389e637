// Game options from the OPTN chunk, the launch settings of the options file, and the LANG tables.
#include "engine/Base/Base_IniFile.h"
#include "engine/Code/Code_Error.h"
#include "engine/Graphics_API/Graphics_API_Image.h"
#include "engine/Language/Language_Manager.h"
#include "engine/Option/Option_Main.h"
#include "engine/Platform/Platform_Display.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Runner/Runner_FormLayout.h"
#include "tests/support/Test_Support.h"
#include "tools/datafile/DataFile_Writer.h"

namespace {

class OptionTest : public testing::Test {
protected:
    void SetUp() override
    {
        MemoryManager_Init();
        Options_Free();
        Platform_ResetDisplay();
    }
    void TearDown() override
    {
        DataFile_Release();
        Options_Free();
        Platform_ResetDisplay();
        g_RunnerInAWindow = false;
        ChainedGameFlag = false;
    }

    // Both passes over a file holding the header and the options.
    static void LoadOptions(const DFOptions& options, uint8_t version = 17, uint32_t major = 2)
    {
        DFGeneral g;
        g.version = version;
        g.major = major;
        CDataFileWriter w;
        w.WriteGeneral(g);
        w.WriteOptions(options);
        w.WriteStrings();
        std::vector<uint8_t> bytes = w.Finish();
        ASSERT_TRUE(Code_Load(bytes.data(), uint32_t(bytes.size())));
        ASSERT_TRUE(LoadGameData());
    }
    static CIniFile* Ini(const char* text)
    {
        auto* ini = new CIniFile();
        ini->LoadFromText(text);
        return ini;
    }
};

uint64_t Bits(std::initializer_list<uint32_t> bits)
{
    uint64_t flags = 0;
    for (uint32_t b : bits)
        flags |= 1ull << b;
    return flags;
}

} // namespace

TEST_F(OptionTest, ConstantsCarryEngineSettings)
{
    DFOptions o;
    o.flags = Bits({kOption_NewAudio, 19, 22});
    o.constants = {{"@@SleepMargin", "0"}, {"Lives", "3"},   {"@@DrawColour", "4294967295"},
                   {"VersionMajor", "2"},  {"@@DrawColour", "0x10"}, {"VersionMinor", "15"}};
    LoadOptions(o);
    EXPECT_EQ(g_Options.sleepMargin, 0);
    // The last "@@DrawColour" wins; both leave the constants.
    EXPECT_EQ(g_Options.drawColour, 0x10u);
    EXPECT_EQ(g_Options.startDrawColour, 0x10u);
    ASSERT_EQ(g_Options.constantCount, 3u);
    EXPECT_STREQ(g_Options.constantNames[0], "Lives");
    EXPECT_STREQ(g_Options.constantValues[0], "3");
    EXPECT_STREQ(g_Options.constantNames[2], "VersionMinor");
    EXPECT_EQ(g_Options.versionMajor, 2);
    EXPECT_EQ(g_Options.versionMinor, 15);
    EXPECT_TRUE(Options_Flag(kOption_NewAudio));
    EXPECT_FALSE(Options_Flag(kOption_ShowCursor));

    DFOptions white;
    white.constants = {{"@@DrawColour", "4294967295"}, {"@@DrawColour", "017"}};
    LoadOptions(white);
    EXPECT_EQ(g_Options.drawColour, 017u);
    EXPECT_EQ(g_Options.constantCount, 0u);
    white.constants = {{"@@DrawColour", "4294967295"}};
    LoadOptions(white);
    EXPECT_EQ(g_Options.drawColour, 0xFFFFFFFFu);
    EXPECT_EQ(g_Options.sleepMargin, kOption_DefaultSleepMargin);
}

TEST_F(OptionTest, FlagsFollowTheLayoutTheHeaderAndTheCommandLine)
{
    struct Case {
        const char* what;
        uint8_t version;
        uint32_t major;
        bool inAWindow;
        uint64_t written;
        uint64_t expected;
    };
    const Case cases[] = {
        {"a layer game always has the tree and rounded boxes", 17, 2, false, Bits({0, 4}),
         Bits({0, 4, kOption_CollisionTree, kOption_RoundedBoxes})},
        {"an older game takes them as written", 17, 1, false, Bits({kOption_RoundedBoxes, 21}),
         Bits({kOption_RoundedBoxes, 21})},
        {"in a window the game never starts full screen", 17, 1, true, Bits({0, 7}), Bits({7})},
        {"bit 23 needs version 5", 4, 1, false, Bits({23, 2}), Bits({2})},
        {"bit 23 from version 5", 5, 1, false, Bits({23}), Bits({23})},
    };
    for (const Case& c : cases) {
        Options_Free();
        g_RunnerInAWindow = c.inAWindow;
        DFOptions o;
        o.flags = c.written;
        LoadOptions(o, c.version, c.major);
        EXPECT_EQ(g_Options.flags, c.expected) << c.what;
    }
}

TEST_F(OptionTest, OldLayoutAndIgnoredLayouts)
{
    // The old layout keeps the tree and rounded boxes as they were and clears 24 and 25.
    g_Options.flags = Bits({kOption_CollisionTree, 24, 25});
    DFOptions old;
    old.newLayout = false;
    old.oldWords[kOPTNOld_NewAudio / 4] = 1;
    old.oldWords[kOPTNOld_WindowColour / 4] = 0x00FF00;
    old.oldWords[kOPTNOld_ErrorsAbort / 4] = 1;
    old.constants = {{"A", "1"}};
    LoadOptions(old, 17, 1);
    EXPECT_EQ(g_Options.flags, Bits({kOption_CollisionTree, kOption_NewAudio, kOption_ErrorsAbort}));
    EXPECT_EQ(g_Options.windowColour, 0x00FF00u);
    EXPECT_EQ(g_Options.constantCount, 1u);

    // A new layout of another version changes nothing; the defaults still ran at the loop's start.
    g_Options.flags |= Bits({kOption_RoundedBoxes});
    DFOptions other;
    other.layoutVersion = 3;
    other.flags = ~0ull;
    other.windowColour = 0x123;
    LoadOptions(other, 17, 1);
    EXPECT_EQ(g_Options.flags,
              Bits({kOption_CollisionTree, kOption_RoundedBoxes, kOption_NewAudio, kOption_ShowCursor}));
    EXPECT_EQ(g_Options.windowColour, kOption_DefaultWindowColour);
    EXPECT_EQ(g_Options.constantCount, 0u);
    EXPECT_FALSE(Options_Load(g_DataFile.options));
}

TEST_F(OptionTest, LaunchSettings)
{
    std::unique_ptr<CIniFile> ini(Ini("[tvOS]\nSplashTime=2\nhalfipad1Textures=-1\n"
                                      "[iOS]\niosSplashTime=3\niosHomeIndicatorDefer=1\nOrientPortraitFlipped=True\n"
                                      "Debug=1\n"));
    Options_ApplyLaunchSettings(ini.get());
    EXPECT_EQ(g_LaunchSettings.splashTime, 3000000);
    EXPECT_TRUE(Platform_GetSystemGestureMode());
    EXPECT_EQ(Platform_GetAllowedOrientations(), kOrientation_PortraitFlipped);
    EXPECT_FALSE(Platform_IsOrientationLocked());
    EXPECT_TRUE(g_LaunchSettings.debug);
    EXPECT_EQ(g_LaunchSettings.audioDebugLevel, 2);
    EXPECT_FALSE(g_LaunchSettings.trace);
    EXPECT_EQ(g_TextureGlobalScale, 1);  // the window's scale factor is 1: pages keep their size

    // Absent keys keep their values; all false allows every orientation; a later start locks.
    g_LaunchSettings.firstStartDone = true;
    std::unique_ptr<CIniFile> second(Ini("[tvOS]\nSplashTime=2\n[iOS]\nOrientPortraitFlipped=0\nTrace=7\n"));
    Options_ApplyLaunchSettings(second.get());
    EXPECT_EQ(g_LaunchSettings.splashTime, 2000000);
    EXPECT_EQ(Platform_GetAllowedOrientations(), kOrientation_All);
    EXPECT_TRUE(Platform_IsOrientationLocked());
    EXPECT_TRUE(g_LaunchSettings.trace);
    EXPECT_FALSE(Platform_GetSystemGestureMode());

    std::unique_ptr<CIniFile> none(Ini(""));
    Options_ApplyLaunchSettings(none.get());
    EXPECT_EQ(g_LaunchSettings.splashTime, kOption_DefaultSplashTime);

    std::unique_ptr<CIniFile> landscape(Ini("[iOS]\nOrientLandscape=True\nOrientPortrait=False\nOther=1\n"));
    std::unique_ptr<CIniFile> held(Ini("[iOS]\nOrientPortrait=True\nOrientLandscapeFlipped=1\n"));
    Options_CopyOrientationKeys(held.get(), landscape.get());
    EXPECT_STREQ(held->ReadString("iOS", "OrientLandscape", nullptr), "True");
    EXPECT_STREQ(held->ReadString("iOS", "OrientPortrait", nullptr), "False");
    EXPECT_STREQ(held->ReadString("iOS", "OrientLandscapeFlipped", nullptr), "1");
    EXPECT_EQ(held->FindKey("iOS", "Other"), nullptr);
}

TEST_F(OptionTest, LanguagesFromTheChunk)
{
    DFLanguages l;
    l.entries = {"hello", "bye"};
    l.languages = {{"English", "GB", {"Hello", "Bye"}}, {"Deutsch", "DE", {"Hallo", "Tschuess"}}};
    CDataFileWriter w;
    w.WriteLanguages(l);
    w.WriteStrings();
    std::vector<uint8_t> bytes = w.Finish();
    ASSERT_TRUE(Code_Load(bytes.data(), uint32_t(bytes.size())));
    ASSERT_TRUE(LoadGameData());
    ASSERT_EQ(g_LanguageCount, 2u);
    ASSERT_EQ(g_LanguageEntryCount, 2u);
    EXPECT_EQ(g_CurrentLanguage, 0);
    EXPECT_STREQ(g_LanguageEntryNames[1], "bye");
    EXPECT_STREQ(g_Languages[1].region, "DE");
    EXPECT_STREQ(g_Languages[1].texts[1], "Tschuess");

    // Languages without entries make no table; a file without LANG leaves none from before.
    DFLanguages empty;
    empty.languages = {{"English", "GB", {}}};
    CDataFileWriter w2;
    w2.WriteLanguages(empty);
    w2.WriteStrings();
    bytes = w2.Finish();
    ASSERT_TRUE(Code_Load(bytes.data(), uint32_t(bytes.size())));
    EXPECT_EQ(g_LanguageCount, 0u);  // the records went with the old image
    ASSERT_TRUE(LoadGameData());
    EXPECT_EQ(g_LanguageCount, 0u);
    EXPECT_EQ(g_CurrentLanguage, -1);
    EXPECT_EQ(g_Languages, nullptr);
}
