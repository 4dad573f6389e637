// Writer to loader: every chunk the loader keeps a record of comes back as it was written.
#include "tests/DataFile/DataFile_Fixture.h"

#include "engine/Runner/Runner_FormLayout.h"

namespace {

// One file in the game's chunk order, with a little of everything.
struct GameFile {
    DFGeneral general;
    DFOptions options;
    DFLanguages languages;
    std::vector<DFExtPackage> extensions;
    std::vector<DFSound> sounds;
    std::vector<std::string> groups;
    std::vector<DFScript> scripts;
    std::vector<int32_t> glob;
    std::vector<DFObject> objects;
    std::vector<DFRegion> regions;
    std::vector<DFTexturePage> pages;
    std::vector<DFAudio> audio;
    std::vector<int32_t> gmen;
    std::vector<uint8_t> bytes;
    CDataFileWriter writer;

    GameFile()
    {
        general.fileName = "FarGame";
        general.displayName = "Far Game";
        general.lastInstanceId = 100022;
        general.guid = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
        general.minor = 3;
        general.build = 77;
        general.field104 = 0x0000000180000000ull;  // the low word has its top bit set
        general.featureBits = 0x80000000ull;
        general.field120 = 120;
        general.field124 = 124;
        general.roomOrder = {4, 0, 2};
        general.gameSpeed = 60;

        options.flags = (1ull << kOption_NewAudio) | (1ull << 19) | (1ull << 22) | (1ull << kOption_RoundedBoxes);
        options.scale = 1;
        options.windowColour = 0x123456;
        options.text = std::nullopt;
        options.constants = {{"@@SleepMargin", "0"}, {"@@DrawColour", "4294967295"}};

        languages.entries = {"hello", "bye"};
        languages.languages = {{"English", "GB", {"Hello", "Bye"}}, {"Deutsch", "DE", {"Hallo", "Tschuess"}}};

        DFExtFunction play{"video_play", 1, 11, 2, "videoPlay", {1, 2}};
        std::vector<int32_t> many(18, 1);
        many[16] = 2;
        DFExtFunction wide{"wide", 2, 4, 1, "wideCall", many};
        DFExtFile file{false, "VideoToSurface.ext", "", "", 4, {play, wide}};
        DFExtFile hole;
        hole.hole = true;
        extensions = {{false, "", "VideoToSurface", "VideoToSurface", {file, hole}},
                      {true, "", "", "", {}},
                      {false, "", "iOSext", "iOSext", {{false, "iOSext.ext", "ext_final", "ext_init", 4,
                                                        {{"ios_rate", 3, 11, 2, "rate", {}}}}}}};

        DFSound streamed{false, "snd_music", 100, std::nullopt, "music.ogg", 0, 0.5f, 0.0f, 0, -1};
        DFSound wave{false, "snd_hit", 101, std::string("x"), "hit.wav", 7, 1.0f, -0.25f, 1, 0};
        DFSound hole2;
        hole2.hole = true;
        sounds = {streamed, wave, hole2};
        groups = {"audiogroup_default"};

        scripts = {{false, "Char_Dash", 0}, {true, "", 0}, {false, "NoCode", -1}};
        glob = {5, 6};

        DFObject master;
        master.name = "MasterClass";
        master.events = {{0, 0, 970}, {3, 0, 971}, {14, 0, 972}};
        DFObject child;
        child.name = "enemy";
        child.sprite = 0x80000007u;
        child.visible = false;
        child.solid = true;
        child.persistent = true;
        child.depth = -20;
        child.parent = 0;
        child.mask = 3;
        child.usesPhysics = true;
        child.sensor = true;
        child.shapeKind = 2;
        child.density = 0.75f;
        child.restitution = 0.5f;
        child.group = -3;
        child.linearDamping = 0.25f;
        child.angularDamping = 0.125f;
        child.friction = 0.625f;
        child.awake = false;
        child.kinematic = true;
        child.shapePoints = {{1.5f, 2.5f}, {-3.0f, 4.0f}};
        child.events = {{4, 0, 980}, {2, 3, 981}, {2, 11, 982}, {8, 64, 983, false}};
        DFObject hole3;
        hole3.hole = true;
        objects = {master, child, hole3};

        regions = {{false, 1, 2, 16, 16, 0, 0, 16, 16, 16, 16, 0},
                   {false, 17, 0, 8, 8, 4, 4, 8, 8, 16, 16, 1},
                   {true},
                   {false, 0, 0, 1, 1, 0, 0, 1, 1, 1, 1, -1},
                   {false, 0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 2}};
        pages = {{false, 0, 0, {0x89, 'P', 'N', 'G', 1, 2, 3}}, {false, 1, 4, {0x89, 'P', 'N', 'G', 4, 5}}};
        audio = {{false, {'R', 'I', 'F', 'F', 1}}, {true, {}}, {false, {'O', 'g', 'g', 'S', 9, 9, 9}}};
        gmen = {9};

        CDataFileWriter& w = writer;
        w.WriteGeneral(general);
        w.WriteOptions(options);
        w.WriteLanguages(languages);
        w.WriteExtensions(extensions);
        w.WriteSounds(sounds);
        w.WriteAudioGroups(groups);
        w.WriteEmptyList("SPRT");
        w.WriteEmptyList("BGND");
        w.WriteEmptyList("PATH");
        w.WriteScripts(scripts);
        w.WriteCodeList("GLOB", glob);
        w.WriteEmptyList("SHDR");
        w.WriteEmptyList("FONT");
        w.WriteEmptyList("TMLN");
        w.WriteObjects(objects);
        w.WriteEmptyList("ROOM");
        w.WriteEmptyList("DAFL");
        w.WriteEmbeddedImages(DFEmbeddedImages{});
        w.WriteRegions(regions);
        w.WriteTextureGroups(DFTextureGroups{});
        w.WriteStrings();
        w.WriteTexturePages(pages);
        w.WriteAudio(audio);
        w.WriteCodeList("GMEN", gmen);
        bytes = w.Finish();
    }
};

} // namespace

TEST_F(DataFileTest, ChunksAreLaidOutOnTheirBoundaries)
{
    GameFile f;
    ASSERT_TRUE(Load(f.bytes));
    const DataFileState& s = g_DataFile;
    ASSERT_EQ(s.chunkCount, 24u);
    EXPECT_EQ(s.chunks[0].start, 16u);  // right after the FORM header
    for (uint32_t i = 1; i < s.chunkCount; i++)
        EXPECT_EQ((s.chunks[i].start - 8) % 16, 0u) << i;
    // The chunk bodies tile the file: each but the last carries the filler to the next boundary.
    for (uint32_t i = 0; i + 1 < s.chunkCount; i++)
        EXPECT_EQ(s.chunks[i].start + s.chunks[i].length + 8, s.chunks[i + 1].start) << i;
    EXPECT_EQ(s.chunks[s.chunkCount - 1].start + s.chunks[s.chunkCount - 1].length, f.bytes.size());
    // An empty list chunk is its count and the filler.
    EXPECT_EQ(s.chunks[7].tag, kTag_BGND);
    EXPECT_EQ(s.chunks[7].length, 8u);
    for (uint32_t i = 0; i < s.pageCount; i++) {
        EXPECT_EQ((s.pages[i].image - s.data) % 128, 0) << i;
    }
    for (uint32_t i = 0; i < s.audioCount; i++) {
        if (s.audio[i].entry) {
            EXPECT_EQ((s.audio[i].entry - s.data) % 4, 0) << i;
        }
    }
}

TEST_F(DataFileTest, HeaderOptionsAndLanguagesRoundTrip)
{
    GameFile f;
    ASSERT_TRUE(Load(f.bytes));
    const DataFileState& s = g_DataFile;
    const DataFileGeneral& g = s.general;
    ASSERT_TRUE(s.hasGeneral);
    EXPECT_EQ(g.debuggerOff, 1);
    EXPECT_EQ(g.version, 17);
    EXPECT_STREQ(g.fileName, "FarGame");
    EXPECT_STREQ(g.config, "iOS");
    EXPECT_STREQ(g.displayName, "Far Game");
    EXPECT_EQ(g.lastInstanceId, 100022u);
    EXPECT_EQ(g.lastTileId, 10000000u);
    EXPECT_EQ(std::memcmp(g.guid, f.general.guid.data(), 16), 0);
    EXPECT_EQ(g.major, 2u);
    EXPECT_EQ(g.minor, 3u);
    EXPECT_EQ(g.build, 77u);
    EXPECT_EQ(g.windowWidth, 960u);
    EXPECT_EQ(g.windowHeight, 540u);
    EXPECT_EQ(g.infoFlags, 0x10u);
    // Zero-extended low words: no high bit switched on by the low word's sign.
    EXPECT_EQ(g.field104, 0x0000000180000000ull);
    EXPECT_EQ(g.featureBits, 0x80000000ull);
    EXPECT_EQ(g.field120, 120u);
    EXPECT_EQ(g.field124, 124u);
    ASSERT_EQ(g.roomCount, 3u);
    EXPECT_EQ(g.roomOrder[0], 4);
    EXPECT_EQ(g.roomOrder[2], 2);
    EXPECT_EQ(g.gameSpeed, 60u);
    // First-pass flags.
    EXPECT_TRUE(s.layerGame);
    EXPECT_TRUE(s.debuggerOff);
    EXPECT_FALSE(s.externalCallsOff);
    EXPECT_FALSE(s.collectorOn);
    EXPECT_TRUE(s.bytecodeAfter14);
    EXPECT_EQ(s.headerGeneration, 800u);

    const DataFileOptions& o = s.options;
    EXPECT_TRUE(o.present && o.newLayout && !o.ignored);
    EXPECT_EQ(o.flags, f.options.flags);
    EXPECT_TRUE(o.newAudio);
    EXPECT_TRUE(o.roundedBoxes);
    EXPECT_FALSE(o.showCursor || o.fullScreen || o.collisionTree || o.errorsAbort || o.displayModeSwitch);
    EXPECT_EQ(o.windowColour, 0x123456u);
    ASSERT_EQ(o.constantCount, 2u);
    EXPECT_STREQ(o.constants[0], "@@SleepMargin");
    EXPECT_STREQ(o.constants[1], "0");
    EXPECT_STREQ(o.constants[3], "4294967295");

    const DataFileLanguages& l = s.languages;
    ASSERT_EQ(l.languageCount, 2u);
    ASSERT_EQ(l.entryCount, 2u);
    EXPECT_STREQ(l.entryNames[1], "bye");
    EXPECT_STREQ(l.languages[1].name, "Deutsch");
    EXPECT_STREQ(l.languages[1].region, "DE");
    EXPECT_STREQ(l.languages[1].texts[1], "Tschuess");
    EXPECT_STREQ(l.languages[0].texts[0], "Hello");

    EXPECT_STREQ(DataFile_String(0), "FarGame");
    EXPECT_EQ(DataFile_String(s.stringCount), nullptr);
    // Texts are read in place: they lie in the image and are no memory-manager blocks.
    for (const char* text : {g.fileName, g.displayName, o.constants[2], l.languages[1].texts[0]}) {
        EXPECT_TRUE(DataFile_Contains(text));
        EXPECT_FALSE(MemoryManager_IsAllocated(text));
    }
}

TEST_F(DataFileTest, ExtensionsSoundsAndScriptsRoundTrip)
{
    GameFile f;
    ASSERT_TRUE(Load(f.bytes));
    const DataFileExtensions& x = g_DataFile.extensions;
    ASSERT_EQ(x.packageCount, 3u);
    EXPECT_TRUE(x.packages[0].present);
    EXPECT_FALSE(x.packages[1].present);
    EXPECT_STREQ(x.packages[2].className, "iOSext");
    EXPECT_STREQ(x.packages[0].folder, "");
    ASSERT_EQ(x.packages[0].fileCount, 2u);
    const DataFileExtFile& file = x.files[x.packages[0].firstFile];
    EXPECT_STREQ(file.name, "VideoToSurface.ext");
    EXPECT_EQ(file.kind, 4u);
    EXPECT_FALSE(x.files[x.packages[0].firstFile + 1].present);  // the hole keeps its slot
    ASSERT_EQ(file.functionCount, 2u);
    const DataFileExtFunction& play = x.functions[file.firstFunction];
    EXPECT_STREQ(play.name, "video_play");
    EXPECT_STREQ(play.externalName, "videoPlay");
    EXPECT_EQ(play.id, 1);
    EXPECT_EQ(play.argCount, 2u);
    EXPECT_EQ(play.argTypes[0], 1);
    EXPECT_EQ(play.argTypes[1], 2);
    EXPECT_EQ(play.argTypes[2], 2);  // not given: real
    const DataFileExtFunction& wide = x.functions[file.firstFunction + 1];
    EXPECT_EQ(wide.argCount, 18u);    // the count stays as declared, 16 types are kept
    EXPECT_EQ(wide.returnType, 1);
    EXPECT_EQ(wide.kind, 4);
    EXPECT_EQ(wide.argTypes[15], 1);
    const DataFileExtFile& ios = x.files[x.packages[2].firstFile];
    EXPECT_STREQ(ios.initName, "ext_init");
    EXPECT_STREQ(ios.finalName, "ext_final");
    EXPECT_EQ(x.functions[ios.firstFunction].id, 3);

    const DataFileState& s = g_DataFile;
    ASSERT_EQ(s.soundCount, 3u);
    EXPECT_STREQ(s.sounds[0].name, "snd_music");
    EXPECT_EQ(s.sounds[0].kind, 100);
    EXPECT_EQ(s.sounds[0].extra, nullptr);
    EXPECT_STREQ(s.sounds[0].fileName, "music.ogg");
    EXPECT_EQ(s.sounds[0].volume, 0.5f);
    EXPECT_EQ(s.sounds[0].audioIndex, -1);
    EXPECT_STREQ(s.sounds[1].extra, "x");
    EXPECT_EQ(s.sounds[1].effects, 7u);
    EXPECT_EQ(s.sounds[1].pan, -0.25f);
    EXPECT_EQ(s.sounds[1].group, 1);
    EXPECT_EQ(s.sounds[1].audioIndex, 0);
    EXPECT_FALSE(s.sounds[2].present);

    ASSERT_EQ(s.audioCount, 3u);
    EXPECT_EQ(s.audio[0].length, 5u);
    EXPECT_EQ(std::memcmp(s.audio[0].data, "RIFF", 4), 0);
    EXPECT_EQ(s.audio[1].entry, nullptr);
    EXPECT_EQ(s.audio[2].length, 7u);
    EXPECT_EQ(Get32(f.bytes, uint32_t(s.audio[2].entry - s.data)), 7u);  // entries point at the length word
    ASSERT_EQ(s.audioGroupCount, 1u);
    EXPECT_STREQ(s.audioGroups[0], "audiogroup_default");

    ASSERT_EQ(s.scriptCount, 3u);
    EXPECT_STREQ(s.scripts[0].name, "Char_Dash");
    EXPECT_EQ(s.scripts[0].code, 0);
    EXPECT_FALSE(s.scripts[1].present);
    EXPECT_EQ(s.scripts[2].code, -1);
    ASSERT_EQ(s.glob.count, 2u);
    EXPECT_EQ(s.glob.codes[1], 6);
    ASSERT_EQ(s.gmen.count, 1u);
    EXPECT_EQ(s.gmen.codes[0], 9);
}

TEST_F(DataFileTest, ObjectsRoundTrip)
{
    GameFile f;
    ASSERT_TRUE(Load(f.bytes));
    const DataFileState& s = g_DataFile;
    ASSERT_EQ(s.objectCount, 3u);
    const DataFileObject& master = s.objects[0];
    EXPECT_STREQ(master.name, "MasterClass");
    EXPECT_EQ(master.sprite, -1);
    EXPECT_FALSE(master.spriteMarker);
    EXPECT_EQ(master.parent, -100);
    EXPECT_TRUE(master.visible);
    EXPECT_EQ(master.shapePointCount, 0u);
    ASSERT_EQ(master.eventCount, 3u);
    EXPECT_EQ(master.events[2].type, 14u);
    EXPECT_EQ(master.events[2].codeIndex, 972);

    const DataFileObject& e = s.objects[1];
    EXPECT_STREQ(e.name, "enemy");
    EXPECT_EQ(e.sprite, 7);  // the marker bit is taken off the index
    EXPECT_TRUE(e.spriteMarker);
    EXPECT_FALSE(e.visible);
    EXPECT_TRUE(e.solid && e.persistent && e.usesPhysics && e.sensor && e.kinematic);
    EXPECT_FALSE(e.awake);
    EXPECT_EQ(e.depth, -20);
    EXPECT_EQ(e.parent, 0);
    EXPECT_EQ(e.mask, 3);
    EXPECT_EQ(e.shapeKind, 2);
    EXPECT_EQ(e.density, 0.75f);
    EXPECT_EQ(e.restitution, 0.5f);
    EXPECT_EQ(e.group, -3);
    EXPECT_EQ(e.linearDamping, 0.25f);
    EXPECT_EQ(e.angularDamping, 0.125f);
    EXPECT_EQ(e.friction, 0.625f);
    ASSERT_EQ(e.shapePointCount, 2u);
    EXPECT_EQ(e.shapePoints[2], -3.0f);
    EXPECT_EQ(e.shapePoints[3], 4.0f);
    // Events come by type, in file order within a type; an event without actions has no code.
    ASSERT_EQ(e.eventCount, 4u);
    const uint32_t expected[4][3] = {{2, 3, 981}, {2, 11, 982}, {4, 0, 980}, {8, 64, uint32_t(-1)}};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(e.events[i].type, expected[i][0]) << i;
        EXPECT_EQ(e.events[i].number, expected[i][1]) << i;
        EXPECT_EQ(uint32_t(e.events[i].codeIndex), expected[i][2]) << i;
    }
    EXPECT_FALSE(s.objects[2].present);
}

// Older versions drop the physics block or its last fields; the sprite marker only counts with
// bits 28-30 clear.
TEST_F(DataFileTest, ObjectLayoutFollowsTheVersion)
{
    struct Case {
        uint8_t version;
        float friction;
        bool awake, kinematic;
        uint32_t points;
        bool physics;
    };
    for (Case c : {Case{9, 0.625f, false, true, 1, true}, Case{8, 0.2f, true, false, 1, true},
                   Case{5, 0.2f, true, false, 0, false}}) {
        DFGeneral g;
        g.version = c.version;
        DFObject o;
        o.name = "thing";
        o.sprite = 0xF0000005u;
        o.usesPhysics = true;
        o.friction = 0.625f;
        o.awake = false;
        o.kinematic = true;
        o.shapePoints = {{8.0f, 9.0f}};
        o.events = {{3, 1, 42}};
        CDataFileWriter w;
        w.WriteGeneral(g);
        w.WriteObjects({o});
        w.WriteStrings();
        ASSERT_TRUE(Load(w.Finish())) << int(c.version);
        const DataFileObject& r = g_DataFile.objects[0];
        EXPECT_EQ(r.sprite, int32_t(0xF0000005u)) << int(c.version);
        EXPECT_FALSE(r.spriteMarker);
        EXPECT_EQ(r.usesPhysics, c.physics) << int(c.version);
        EXPECT_EQ(r.friction, c.friction) << int(c.version);
        EXPECT_EQ(r.awake, c.awake) << int(c.version);
        EXPECT_EQ(r.kinematic, c.kinematic) << int(c.version);
        ASSERT_EQ(r.shapePointCount, c.points) << int(c.version);
        if (c.points) {
            EXPECT_EQ(r.shapePoints[1], 9.0f);
        }
        ASSERT_EQ(r.eventCount, 1u) << int(c.version);
        EXPECT_EQ(r.events[0].codeIndex, 42);
    }
}

// Fields newer than the file's version are not read: feature bits all ones below 12, window size
// and flags only from version 8.
TEST_F(DataFileTest, HeaderFieldsFollowTheVersion)
{
    struct Case {
        uint8_t version;
        uint64_t field104, featureBits;
        uint32_t field120, field124;
        bool window;
    };
    for (Case c : {Case{14, 104, 112, 120, 124, true}, Case{13, 104, 112, 120, 0, true},
                   Case{11, 104, ~0ull, 0, 0, true}, Case{10, 0, ~0ull, 0, 0, true}, Case{7, 0, ~0ull, 0, 0, false}}) {
        DFGeneral g;
        g.version = c.version;
        g.field104 = 104;
        g.featureBits = 112;
        g.field120 = 120;
        g.field124 = 124;
        g.infoFlags = 0x1001;
        CDataFileWriter w;
        w.WriteGeneral(g);
        w.WriteStrings();
        ASSERT_TRUE(Load(w.Finish())) << int(c.version);
        const DataFileGeneral& r = g_DataFile.general;
        EXPECT_EQ(r.field104, c.field104) << int(c.version);
        EXPECT_EQ(r.featureBits, c.featureBits) << int(c.version);
        EXPECT_EQ((r.featureBits >> kFeatureBit_CollisionPairs) & 1, c.version < 12 ? 1u : 0u);
        EXPECT_EQ(r.field120, c.field120) << int(c.version);
        EXPECT_EQ(r.field124, c.field124) << int(c.version);
        EXPECT_EQ(r.windowGiven, c.window) << int(c.version);
        EXPECT_EQ(g_DataFile.windowWidth, c.window ? 960u : 0u) << int(c.version);
        EXPECT_EQ(g_DataFile.infoFlags, c.window ? 0x1001u : 0u) << int(c.version);
        EXPECT_EQ(g_DataFile.externalCallsOff, c.window);
    }
}

TEST_F(DataFileTest, InAWindowClearsFullScreenInBothPasses)
{
    DFGeneral g;
    g.infoFlags = 0x11;
    CDataFileWriter w;
    w.WriteGeneral(g);
    w.WriteStrings();
    std::vector<uint8_t> bytes = w.Finish();
    ASSERT_TRUE(Load(bytes));
    EXPECT_EQ(g_DataFile.infoFlags, 0x11u);
    g_RunnerInAWindow = true;
    ASSERT_TRUE(Load(bytes));
    EXPECT_EQ(g_DataFile.infoFlags, 0x10u);
    ASSERT_TRUE(LoadGameData());
    EXPECT_EQ(g_DataFile.infoFlags, 0x10u);
}

TEST_F(DataFileTest, OptionLayouts)
{
    // The old layout: whole words, constants at +140.
    DFOptions old;
    old.newLayout = false;
    old.oldWords[0] = 1;    // full screen
    old.oldWords[4] = 1;    // show cursor
    old.oldWords[8] = 0xABCDEF;
    old.oldWords[32] = 5;   // errors always abort
    old.constants = {{"VersionMajor", "3"}};
    CDataFileWriter w;
    w.WriteOptions(old);
    w.WriteStrings();
    ASSERT_TRUE(Load(w.Finish()));
    const DataFileOptions& o = g_DataFile.options;
    EXPECT_FALSE(o.newLayout);
    EXPECT_TRUE(o.fullScreen && o.showCursor && o.errorsAbort);
    EXPECT_FALSE(o.newAudio || o.displayModeSwitch || o.collisionTree || o.roundedBoxes);
    EXPECT_EQ(o.windowColour, 0xABCDEFu);
    EXPECT_EQ(o.oldWords[32], 5);
    ASSERT_EQ(o.constantCount, 1u);
    EXPECT_STREQ(o.constants[1], "3");

    // A new layout of another version is ignored whole, even with a constant count that would not fit.
    DFOptions other;
    other.layoutVersion = 3;
    other.flags = ~0ull;
    CDataFileWriter w2;
    w2.WriteOptions(other);
    w2.WriteStrings();
    std::vector<uint8_t> bytes = w2.Finish();
    Put32(bytes, w2.ChunkBody("OPTN") + kOPTN_Constants, 0x7FFFFFFF);
    ASSERT_TRUE(Load(bytes));
    EXPECT_TRUE(g_DataFile.options.present && g_DataFile.options.ignored);
    EXPECT_EQ(g_DataFile.options.flags, 0u);
    EXPECT_EQ(g_DataFile.options.constantCount, 0u);
}

TEST_F(DataFileTest, LanguagesWithoutEntriesMakeNoTable)
{
    DFLanguages l;
    l.languages = {{"English", "GB", {}}};
    CDataFileWriter w;
    w.WriteLanguages(l);
    w.WriteStrings();
    ASSERT_TRUE(Load(w.Finish()));
    EXPECT_TRUE(g_DataFile.languages.present);
    EXPECT_EQ(g_DataFile.languages.version, 1u);
    EXPECT_EQ(g_DataFile.languages.languageCount, 0u);
    EXPECT_EQ(g_DataFile.languages.entryCount, 0u);
}
