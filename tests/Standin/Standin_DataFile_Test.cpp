// The generated stand-in data file through the real loader: every manifest resource at its index,
// the index and order rules the game depends on, a second load to the same state, and a generator
// that gives the same bytes every time.
#include "standin/Standin_Embedded.h"
#include "standin/Standin_Resources.h"
#include "standin/generator/Standin_Data.h"
#include "tests/support/Test_GameWorld.h"
#include "tests/support/Test_HeadlessWindow.h"

#include "engine/Graphics_API/Graphics_API_PNG.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Runner/Runner_FormLayout.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

namespace {

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int16_t RegionField(DataFileRegion region, uint32_t offset)
{
    int16_t v;
    std::memcpy(&v, region + offset, 2);
    return v;
}

std::string Text(const char* text)
{
    return text ? text : "(null)";
}

// Texture ids count from 1 in each load, as after a fresh graphics start.
int g_NextTexture = 0;
int FakeTexture(const uint8_t*, uint32_t, uint32_t, uint32_t)
{
    return ++g_NextTexture;
}

// Every compiled function unwritten: each binds to the stub that logs its name.
std::vector<CodeTableEntry> StubTable()
{
    std::vector<CodeTableEntry> table;
    for (const char* name : Standin::CodeNames)
        table.push_back({name, nullptr});
    table.push_back({nullptr, nullptr});
    return table;
}

VariableRef* g_NoVariables[] = {nullptr};

// A program of one of the file's shaders with its attributes bound in order; 0 when it does not link.
GLuint LinkProgram(const DataFileShader& s)
{
    GLuint program = glCreateProgram();
    const char* sources[2] = {s.glslesVertex, s.glslesFragment};
    const GLenum kinds[2] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
    for (int k = 0; k < 2; k++) {
        GLuint stage = glCreateShader(kinds[k]);
        glShaderSource(stage, 1, &sources[k], nullptr);
        glCompileShader(stage);
        glAttachShader(program, stage);
        glDeleteShader(stage);
    }
    for (uint32_t a = 0; a < s.attributeCount; a++)
        glBindAttribLocation(program, a, s.attributes[a]);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        glDeleteProgram(program);
        return 0;
    }
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "qx_BaseTexture"), 0);
    float matrices[5 * 16] = {};
    for (int m = 0; m < 5; m++)
        for (int d = 0; d < 4; d++)
            matrices[m * 16 + d * 5] = 1;
    glUniformMatrix4fv(glGetUniformLocation(program, "qx_Matrices"), 5, GL_FALSE, matrices);
    return program;
}

// A texture of w x h RGBA texels, sampled nearest, bound to stage 0.
GLuint NearestTexture(const uint8_t* rgba, int w, int h)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return texture;
}

// Clears the target to black and draws a white strip over all of it, texture coordinates 0 to 1.
void DrawFullTarget()
{
    const float quad[] = {-1, -1, 0, 1, 1, 1, 1, 0, 0, 1, -1, 0, 1, 1, 1, 1, 1, 0, -1, 1, 0, 1, 1, 1, 1, 0, 1,
                          1,  1,  0, 1, 1, 1, 1, 1, 1};
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    for (GLuint a = 0; a < 3; a++)
        glEnableVertexAttribArray(a);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 9 * sizeof(float), quad);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 9 * sizeof(float), quad + 3);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 9 * sizeof(float), quad + 7);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    for (GLuint a = 0; a < 3; a++)
        glDisableVertexAttribArray(a);
}

} // namespace

class StandinDataFile : public GameWorldTest {
protected:
    void SetUp() override
    {
        Test_ClearErrors();
        g_ErrorHeadless = true;
        Console_SetCaptureHook([](const char*) {});
        Instance_StaticInit();
        Event_Init();
        Variable_InitGlobalFlags();
        DataFile_SetTextureCreator(FakeTexture);
        std::string error;
        ASSERT_TRUE(Standin_ReadManifest(ORRERY_STANDIN_MANIFEST, manifest, error)) << error;
        codeTable = StubTable();
        StartWorld(uint32_t(Standin::CodeCount), g_NoVariables, codeTable.data());
        file = ReadBytes(ORRERY_STANDIN_DATA);
        ASSERT_FALSE(file.empty());
    }
    void TearDown() override
    {
        StopWorld();
        DataFile_SetTextureCreator(nullptr);
        ResetErrorState();
    }

    void LoadFile()
    {
        g_NextTexture = 0;
        ASSERT_TRUE(Code_Load(file.data(), uint32_t(file.size())));
        ASSERT_TRUE(LoadGameData());
    }

    // What the loader made of the file, as text, to compare two loads.
    static std::string State()
    {
        const DataFileState& d = g_DataFile;
        std::ostringstream s;
        s << d.objectCount << ' ' << d.spriteCount << ' ' << d.soundCount << ' ' << d.roomCount << ' '
          << d.backgroundCount << ' ' << d.fontCount << ' ' << d.shaderCount << ' ' << d.scriptCount << ' '
          << d.pageCount << ' ' << d.regionCount << ' ' << d.audioCount << '\n';
        for (uint32_t i = 0; i < d.objectCount; i++) {
            const DataFileObject& o = d.objects[i];
            s << Text(o.name) << ' ' << o.parent << ' ' << o.sprite << ' ' << o.mask << ' ' << o.visible << o.solid
              << o.persistent << ' ' << o.depth;
            for (uint32_t e = 0; e < o.eventCount; e++)
                s << ' ' << o.events[e].type << ':' << o.events[e].number << '=' << o.events[e].codeIndex;
            s << '\n';
        }
        for (uint32_t i = 0; i < d.spriteCount; i++) {
            const DataFileSprite& p = d.sprites[i];
            s << Text(p.name) << ' ' << p.width << 'x' << p.height << ' ' << p.frameCount << ' ' << p.originX << ','
              << p.originY << ' ' << p.maskCount << '\n';
        }
        for (uint32_t i = 0; i < d.soundCount; i++)
            s << Text(d.sounds[i].name) << ' ' << d.sounds[i].audioIndex << '\n';
        for (uint32_t i = 0; i < d.roomCount; i++)
            s << Text(d.rooms[i].name) << ' ' << d.rooms[i].width << 'x' << d.rooms[i].height << '\n';
        for (uint32_t i = 0; i < d.regionCount; i++)
            s << (d.regions[i] ? RegionField(d.regions[i], kTPAG_Page) : -1) << ' ';
        return s.str();
    }

    StandinManifest manifest;
    std::vector<CodeTableEntry> codeTable;
    std::vector<uint8_t> file;
};

TEST_F(StandinDataFile, EveryManifestResourceSitsAtItsIndex)
{
    LoadFile();
    const DataFileState& d = g_DataFile;

    ASSERT_EQ(d.objectCount, manifest.objects.size());
    for (uint32_t i = 0; i < d.objectCount; i++) {
        const DataFileObject& o = d.objects[i];
        const StandinObject& m = manifest.objects[i];
        SCOPED_TRACE(m.name);
        ASSERT_TRUE(o.present);
        EXPECT_EQ(Text(o.name), m.name);
        EXPECT_EQ(o.parent, m.parent >= 0 ? m.parent : -100);
        EXPECT_EQ(o.sprite, m.sprite);
        EXPECT_EQ(o.mask, m.mask);
        EXPECT_EQ(o.visible, m.visible);
        EXPECT_EQ(o.solid, m.solid);
        EXPECT_EQ(o.persistent, m.persistent);
        EXPECT_EQ(o.depth, m.depth);
        ASSERT_EQ(o.eventCount, m.events.size());
        // Each event's code index names its compiled function by the object, event and number.
        for (uint32_t e = 0; e < o.eventCount; e++) {
            const DataFileEvent& event = o.events[e];
            ASSERT_GE(event.codeIndex, 0);
            ASSERT_LT(event.codeIndex, Standin::CodeCount);
            const std::string prefix = "qxs_Object_" + m.name + "_" + Standin_EventWord(event.type) + "_";
            EXPECT_EQ(std::string(Standin::CodeNames[event.codeIndex]).rfind(prefix, 0), 0u)
                << Standin::CodeNames[event.codeIndex];
        }
    }

    ASSERT_EQ(d.spriteCount, manifest.sprites.size());
    for (uint32_t i = 0; i < d.spriteCount; i++) {
        const DataFileSprite& s = d.sprites[i];
        const StandinSprite& m = manifest.sprites[i];
        SCOPED_TRACE(m.name);
        EXPECT_EQ(Text(s.name), m.name);
        EXPECT_EQ(s.width, m.width);
        EXPECT_EQ(s.height, m.height);
        EXPECT_EQ(s.frameCount, m.frames);
        EXPECT_EQ(s.originX, m.originX);
        EXPECT_EQ(s.originY, m.originY);
        // Every frame is drawn at the sprite's full size.
        ASSERT_EQ(s.regionCount, uint32_t(m.frames));
        for (uint32_t f = 0; f < s.regionCount; f++) {
            ASSERT_NE(s.regions[f], nullptr);
            EXPECT_EQ(RegionField(s.regions[f], kTPAG_BoundWidth), m.width);
            EXPECT_EQ(RegionField(s.regions[f], kTPAG_BoundHeight), m.height);
        }
    }

    ASSERT_EQ(d.soundCount, manifest.sounds.size());
    for (uint32_t i = 0; i < d.soundCount; i++) {
        EXPECT_EQ(Text(d.sounds[i].name), manifest.sounds[i].name);
        ASSERT_GE(d.sounds[i].audioIndex, 0);
        ASSERT_LT(uint32_t(d.sounds[i].audioIndex), d.audioCount);
        EXPECT_EQ(std::memcmp(d.audio[d.sounds[i].audioIndex].data, "OggS", 4), 0);
    }

    ASSERT_EQ(d.roomCount, manifest.rooms.size());
    ASSERT_EQ(d.general.roomCount, manifest.rooms.size());
    for (uint32_t i = 0; i < d.roomCount; i++) {
        const DataFileRoom& r = d.rooms[i];
        const StandinRoom& m = manifest.rooms[i];
        EXPECT_EQ(d.general.roomOrder[i], int32_t(i));
        EXPECT_EQ(Text(r.name), m.name);
        EXPECT_EQ(r.width, m.width);
        EXPECT_EQ(r.height, m.height);
        EXPECT_EQ(r.persistent, m.persistent);
        EXPECT_EQ(r.creationCode, m.creationCode);
        ASSERT_EQ(r.instanceCount, m.instances.size());
        for (uint32_t k = 0; k < r.instanceCount; k++)
            EXPECT_EQ(r.instances[k].object, m.instances[k].object);
        if (m.creationCode >= 0) {
            EXPECT_EQ(std::string(Standin::CodeNames[m.creationCode]), "qxs_Room_" + m.name + "_Create");
        }
    }

    ASSERT_EQ(d.backgroundCount, manifest.backgrounds.size());
    for (uint32_t i = 0; i < d.backgroundCount; i++)
        EXPECT_EQ(Text(d.backgrounds[i].name), manifest.backgrounds[i].name);
    ASSERT_EQ(d.fontCount, manifest.fonts.size());
    for (uint32_t i = 0; i < d.fontCount; i++)
        EXPECT_EQ(Text(d.fonts[i].name), manifest.fonts[i].name);
    ASSERT_EQ(d.shaderCount, manifest.shaders.size());
    for (uint32_t i = 0; i < d.shaderCount; i++)
        EXPECT_EQ(Text(d.shaders[i].name), manifest.shaders[i].name);
    ASSERT_EQ(d.scriptCount, manifest.scripts.size());
    for (uint32_t i = 0; i < d.scriptCount; i++) {
        ASSERT_EQ(d.scripts[i].present, !manifest.scripts[i].name.empty());
        if (d.scripts[i].present) {
            EXPECT_EQ(std::string(Standin::CodeNames[d.scripts[i].code]), "qxs_Script_" + manifest.scripts[i].name);
        }
    }
    ASSERT_EQ(d.extensions.functionCount, manifest.extensionFunctions.size());
    for (uint32_t i = 0; i < d.extensions.functionCount; i++) {
        EXPECT_EQ(Text(d.extensions.functions[i].name), manifest.extensionFunctions[i].name);
        EXPECT_EQ(d.extensions.functions[i].id, manifest.extensionFunctions[i].id);
    }
    EXPECT_TRUE(Test_Errors().empty());
}

TEST_F(StandinDataFile, TheIndexAndOrderRulesOfTheGameHold)
{
    LoadFile();
    const DataFileState& d = g_DataFile;
    struct Fixed {
        const char* kind;
        uint32_t index;
        const char* name;
    };
    const Fixed fixed[] = {
        {"sprite", 3, "spr_point"},          {"sprite", 5, "spr_WhitePixel"},     {"sprite", 12, "spr_Block16"},
        {"sprite", 13, "spr_none"},          {"sprite", 565, "spr_HalBossHurtMask"}, {"sprite", 808, "spr_CharStartledAwake"},
        {"sprite", 869, "spr_CharWarpDepart"}, {"sprite", 943, "spr_Layer"},      {"sprite", 955, "spr_ONLayer"},
        {"sound", 2, "snd_BossDefeatedTone"}, {"sound", 65, "MUS_A_BOSS_1"},     {"sound", 94, "MUS_A_PREBOSS"},
        {"sound", 162, "MUS_AMB_VOID_SMALL_1"}, {"sound", 424, "snd_Autosave"},  {"sound", 677, "snd_RoverSavedAtNight"},
        {"object", 0, "MasterClass"},        {"object", 12, "DATA"},              {"object", 17, "enemy"},
        {"object", 32, "SCREEN"},            {"object", 271, "FOLDER_EnemyG"},    {"object", 282, "FOLDER_EnemyW"},
        {"object", 288, "FOLDER_EnemyE"},    {"object", 293, "FOLDER_EnemyN"},    {"object", 297, "FOLDER_EnemyS"},
        {"object", 301, "FOLDER_END"},       {"object", 408, "block"},            {"object", 420, "DrawPoint"},
        {"object", 424, "DrawText"},         {"object", 427, "char"},             {"object", 515, "InputForPlayer1"},
        {"object", 516, "InputForPlayer2"},  {"object", 535, "TutorialArrow"},    {"room", 0, "rm_splash"},
        {"room", 1, "_rm_INIT"},             {"room", 2, "FOLDER_MENU"},          {"room", 3, "rm_AutoSaveMessage"},
        {"room", 4, "rm_Controller"},        {"room", 5, "rm_Kestrelworks"},      {"room", 6, "rm_title"},
        {"room", 11, "rm_WIPWarning"},       {"room", 12, "FOLDER_ENDmenu"},      {"room", 46, "FOLDER_INTRO"},
        {"room", 47, "rm_IN_01_brokenshallows"}, {"room", 48, "rm_IN_02_Tutorial"}, {"room", 49, "rm_IN_03_Tut_Combat"},
        {"room", 50, "rm_IN_HorizonCliff"},  {"room", 51, "rm_IN_HalucinationDeath"}, {"room", 53, "rm_IN_BlackWaitRoom"},
        {"room", 62, "rm_C_Central"},        {"room", 159, "rm_S_GauntletLinkup"}, {"room", 260, "rm_A_Downward"},
        {"room", 263, "rm_A_EmberRoom"},     {"room", 275, "rm_BossRush_FinalScreen"}, {"room", 277, "FOLDER_BRACKWATER"},
        {"room", 290, "rm_PA_Forest"},       {"room", 291, "FOLDER_ENDaby"},      {"shader", 12, "shd_Outline"},
        {"shader", 13, "shd_PreMultiplyAlpha"}, {"shader", 16, "shader_yuv"},     {"shader", 18, "shd_WhiteToAlpha"},
        {"shader", 19, "shd_RepeatScale"},   {"font", 3, "f_editorSmall"},        {"font", 4, "f_editor"},
        {"font", 5, "f_Imagine"},            {"script", 597, "Destroy"},
    };
    for (const Fixed& f : fixed) {
        const std::string kind = f.kind;
        const char* name = kind == "sprite"   ? (f.index < d.spriteCount ? d.sprites[f.index].name : nullptr)
                           : kind == "sound"  ? (f.index < d.soundCount ? d.sounds[f.index].name : nullptr)
                           : kind == "object" ? (f.index < d.objectCount ? d.objects[f.index].name : nullptr)
                           : kind == "room"   ? (f.index < d.roomCount ? d.rooms[f.index].name : nullptr)
                           : kind == "shader" ? (f.index < d.shaderCount ? d.shaders[f.index].name : nullptr)
                           : kind == "font"   ? (f.index < d.fontCount ? d.fonts[f.index].name : nullptr)
                                              : (f.index < d.scriptCount ? d.scripts[f.index].name : nullptr);
        EXPECT_EQ(Text(name), f.name) << f.kind << ' ' << f.index;
    }

    // Counts: 544 objects, 681 sounds, 292 rooms (0 .. 291), 3660 sprites.
    EXPECT_EQ(d.objectCount, 544u);
    EXPECT_EQ(d.soundCount, 681u);
    EXPECT_EQ(d.roomCount, 292u);
    EXPECT_EQ(d.spriteCount, 3660u);
    EXPECT_EQ(d.shaderCount, 23u);

    // The new audio engine reads the sounds; one audio group; no background resources.
    EXPECT_TRUE(d.options.flags & 4);
    EXPECT_EQ(d.audioGroupCount, 1u);
    EXPECT_EQ(d.backgroundCount, 0u);

    // spr_none: 1 x 1 with an empty bounding box and no mask, out of every collision test.
    const DataFileSprite& none = d.sprites[13];
    EXPECT_EQ(none.width, 1);
    EXPECT_EQ(none.height, 1);
    EXPECT_EQ(none.bboxRight, -1);
    EXPECT_EQ(none.bboxBottom, -1);
    EXPECT_EQ(none.maskCount, 0u);

    // Parents: every object descends from MasterClass except four start-up and notice objects and
    // the folder markers, which have none; enemy has 64 direct children, none of them a parent.
    const std::set<std::string> orphans = {"obj_game_restart", "ObjPoolBase", "AchievementNotice", "obj_splash"};
    int enemyChildren = 0;
    for (uint32_t i = 0; i < d.objectCount; i++) {
        const DataFileObject& o = d.objects[i];
        const std::string name = o.name;
        const bool folder = name.find("FOLDER") != std::string::npos;
        if (folder || orphans.count(name) || i == 0) {
            EXPECT_EQ(o.parent, -100) << name;
            continue;
        }
        int32_t root = int32_t(i);
        for (int steps = 0; steps < 64 && d.objects[root].parent >= 0; steps++)
            root = d.objects[root].parent;
        EXPECT_EQ(root, 0) << name;
        if (o.parent == 17) {
            enemyChildren++;
            for (uint32_t j = 0; j < d.objectCount; j++)
                EXPECT_NE(d.objects[j].parent, int32_t(i)) << name << " has a child";
        }
    }
    EXPECT_EQ(enemyChildren, 64);

    // The eight tower rooms are consecutive; every room's view 0 is on.
    const char* const towers[] = {"rm_T_Maze",          "rm_T_TowerBase",       "rm_T_TowerBaseElevator",
                                  "rm_T_TowerMidle",    "rm_T_TowerMidleElevator", "rm_T_TowerMidleRoom",
                                  "rm_T_TowerTop",      "rm_T_TowerBroken"};
    uint32_t first = 0;
    while (first < d.roomCount && std::strcmp(d.rooms[first].name, towers[0]) != 0)
        first++;
    ASSERT_LT(first + 7, d.roomCount);
    for (uint32_t i = 0; i < 8; i++)
        EXPECT_STREQ(d.rooms[first + i].name, towers[i]);
    for (uint32_t i = 0; i < d.roomCount; i++)
        EXPECT_TRUE(d.rooms[i].viewCount > 0 && d.rooms[i].views[0].visible) << d.rooms[i].name;

    // spr_bezelback2 fills a texture page of its own.
    int32_t bezel = -1;
    for (uint32_t i = 0; i < d.spriteCount; i++)
        if (std::strcmp(d.sprites[i].name, "spr_bezelback2") == 0)
            bezel = int32_t(i);
    ASSERT_GE(bezel, 0);
    const DataFileRegion region = d.sprites[bezel].regions[0];
    EXPECT_EQ(RegionField(region, 0), 0);
    EXPECT_EQ(RegionField(region, 2), 0);
    EXPECT_EQ(RegionField(region, kTPAG_SourceWidth), 128);
    EXPECT_EQ(RegionField(region, kTPAG_SourceHeight), 64);

    // The first room holds only obj_splash at (0, 0); the start-up room only SCREEN at (32, 0).
    struct Placed {
        uint32_t room;
        int32_t object, x, y;
    };
    for (const Placed& p : {Placed{0, 543, 0, 0}, Placed{1, 32, 32, 0}}) {
        ASSERT_EQ(d.rooms[p.room].instanceCount, 1u) << p.room;
        const DataFileRoomInstance& i = d.rooms[p.room].instances[0];
        EXPECT_EQ(i.object, p.object);
        EXPECT_EQ(i.x, p.x);
        EXPECT_EQ(i.y, p.y);
        EXPECT_LE(uint32_t(i.id), d.general.lastInstanceId);
    }

    // Extension functions: VideoToSurface 1 to 10, iOSext 11 to 33.
    ASSERT_EQ(d.extensions.functionCount, 33u);
    for (uint32_t i = 0; i < 33; i++)
        EXPECT_EQ(d.extensions.functions[i].id, int32_t(i + 1));
}

TEST_F(StandinDataFile, LoadsTwiceToTheSameState)
{
    LoadFile();
    const std::string first = State();
    DataFile_Release();
    LoadFile();
    // Compared whole: a difference would print the megabyte of both states.
    EXPECT_TRUE(State() == first);
}

TEST_F(StandinDataFile, TheGeneratorGivesTheSameBytesEveryTime)
{
    std::vector<std::vector<uint8_t>> oggs;
    for (size_t i = 0; i < Standin_Tones().size(); i++) {
        oggs.push_back(ReadBytes(std::string(ORRERY_STANDIN_DATA) + ".tones/tone" + std::to_string(i) + ".ogg"));
        ASSERT_FALSE(oggs.back().empty());
    }
    const std::vector<uint8_t> once = Standin_BuildDataFile(manifest, oggs);
    const std::vector<uint8_t> twice = Standin_BuildDataFile(manifest, oggs);
    EXPECT_TRUE(once == twice);
    EXPECT_TRUE(once == file);
}

TEST_F(StandinDataFile, TheProgramCarriesTheSameFile)
{
    ASSERT_EQ(Standin_EmbeddedSize(), file.size());
    EXPECT_EQ(std::memcmp(Standin_EmbeddedData(), file.data(), file.size()), 0);
}

TEST_F(StandinDataFile, PagesDecodeAndFramesLookAsTheyShould)
{
    LoadFile();
    const DataFileState& d = g_DataFile;
    struct Page {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
    };
    std::vector<Page> pages(d.pageCount);
    for (uint32_t i = 0; i < d.pageCount; i++) {
        uint8_t* pixels = PNG_Decode(d.pages[i].image, d.pages[i].imageLength, &pages[i].width, &pages[i].height, false);
        ASSERT_NE(pixels, nullptr) << "page " << i;
        pages[i].rgba.assign(pixels, pixels + size_t(pages[i].width) * size_t(pages[i].height) * 4);
        PNG_FreeDecoded(pixels);
    }
    // A frame's pixels as drawn from its page (the page field holds the texture id, one past the page).
    auto frame = [&](const DataFileSprite& s, uint32_t f) {
        const DataFileRegion r = s.regions[f];
        const Page& page = pages[size_t(RegionField(r, kTPAG_Page) - 1)];
        const int x = RegionField(r, 0), y = RegionField(r, 2);
        const int w = RegionField(r, kTPAG_SourceWidth), h = RegionField(r, kTPAG_SourceHeight);
        EXPECT_LE(x + w, page.width);
        EXPECT_LE(y + h, page.height);
        std::vector<uint8_t> out;
        for (int row = 0; row < h; row++) {
            const uint8_t* at = &page.rgba[(size_t(y + row) * size_t(page.width) + size_t(x)) * 4];
            out.insert(out.end(), at, at + size_t(w) * 4);
        }
        return out;
    };
    EXPECT_EQ(frame(d.sprites[5], 0), std::vector<uint8_t>(4, 255));   // spr_WhitePixel: one white pixel
    EXPECT_EQ(frame(d.sprites[13], 0), std::vector<uint8_t>(4, 0));    // spr_none: nothing to see
    // Frames of one sprite differ; sprites of one size differ by shape or colour.
    for (uint32_t i = 0; i < d.spriteCount; i++)
        if (d.sprites[i].frameCount > 1) {
            EXPECT_NE(frame(d.sprites[i], 0), frame(d.sprites[i], 1)) << d.sprites[i].name;
        }
    EXPECT_NE(frame(d.sprites[12], 0), frame(d.sprites[3], 0));
}

// The file's shaders on a real GL ES context: a 16 x 16 headless window, the file loaded.
class StandinShaders : public StandinDataFile {
protected:
    void SetUp() override
    {
        StandinDataFile::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(window.Open(16, 16));
        LoadFile();
    }
    void TearDown() override
    {
        window.Close();
        StandinDataFile::TearDown();
    }

    TestHeadlessWindow window;
};

TEST_F(StandinShaders, EveryShaderCompilesAndLinksOnGlEs2)
{
    const DataFileState& d = g_DataFile;
    ASSERT_EQ(d.shaderCount, 23u);
    for (uint32_t i = 0; i < d.shaderCount; i++) {
        const DataFileShader& s = d.shaders[i];
        GLuint program = glCreateProgram();
        GLuint stages[2];
        const char* sources[2] = {s.glslesVertex, s.glslesFragment};
        const GLenum kinds[2] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
        for (int k = 0; k < 2; k++) {
            stages[k] = glCreateShader(kinds[k]);
            glShaderSource(stages[k], 1, &sources[k], nullptr);
            glCompileShader(stages[k]);
            GLint ok = 0;
            glGetShaderiv(stages[k], GL_COMPILE_STATUS, &ok);
            EXPECT_TRUE(ok) << s.name << (k ? " fragment" : " vertex");
            glAttachShader(program, stages[k]);
        }
        for (uint32_t a = 0; a < s.attributeCount; a++)
            glBindAttribLocation(program, a, s.attributes[a]);
        glLinkProgram(program);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        EXPECT_TRUE(linked) << s.name;
        // The engine's uniforms reach the program under their names.
        EXPECT_GE(glGetUniformLocation(program, "qx_Matrices"), 0) << s.name;
        EXPECT_GE(glGetUniformLocation(program, "qx_BaseTexture"), 0) << s.name;
        glDeleteShader(stages[0]);
        glDeleteShader(stages[1]);
        glDeleteProgram(program);
    }
}

// The presentation's gamma program: a mid-grey texel drawn through it with the power the brightness
// option gives (setting 5: power 1, 10: 0.5, 2: 2.5; the option over 10 times 2, inverted).
TEST_F(StandinShaders, GammaProgramRaisesColourToItsPower)
{
    const GLuint program = LinkProgram(g_DataFile.shaders[shd_Gamma]);
    ASSERT_NE(program, 0u);
    const uint8_t grey[4] = {128, 128, 128, 255};
    GLuint texture = NearestTexture(grey, 1, 1);
    const GLint gamma = glGetUniformLocation(program, "in_gamma");
    ASSERT_GE(gamma, 0);
    const struct {
        double brightness;
        int expected;
    } cases[] = {{5, 128}, {10, 181}, {2, 46}};
    for (const auto& c : cases) {
        const double setting = c.brightness / 10 * 2;
        glUniform1f(gamma, float(1 / std::clamp(setting, 0.1, 2.0)));
        DrawFullTarget();
        uint8_t pixel[4] = {};
        glReadPixels(8, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        EXPECT_NEAR(pixel[0], c.expected, 1) << c.brightness;
        EXPECT_NEAR(pixel[2], c.expected, 1) << c.brightness;
        EXPECT_EQ(pixel[3], 255) << c.brightness;
    }
    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
}

// The outline of sketch layers on an 8 x 8 sprite filling its texture, opaque grey but for its two
// right columns, drawn over the 16 x 16 target (a texel is 2 x 2 pixels). The wall outline paints
// texels with an empty texel 3 to their right; column 5 has its neighbour past the texture, where
// nothing is looked at. The gentle outline lightens column 5, next to the empty column.
TEST_F(StandinShaders, OutlineProgramMarksTexelsNextToEmptyOnes)
{
    const GLuint program = LinkProgram(g_DataFile.shaders[shd_Outline]);
    ASSERT_NE(program, 0u);
    const uint8_t grey[4] = {128, 128, 128, 255};
    uint8_t texels[8 * 8 * 4] = {};
    for (int i = 0; i < 64; i++)
        if (i % 8 < 6)
            std::memcpy(&texels[i * 4], grey, 4);
    GLuint texture = NearestTexture(texels, 8, 8);
    glUniform2f(glGetUniformLocation(program, "in_TextureSize"), 1, 1);
    glUniform2f(glGetUniformLocation(program, "in_SpriteSize"), 8, 8);
    glUniform4f(glGetUniformLocation(program, "in_SpriteUVs"), 0, 0, 1, 1);
    glUniform3f(glGetUniformLocation(program, "in_OutlineColor"), 1, 0, 0);
    const struct {
        float mode;
        int column;
        uint8_t red, green;
    } cases[] = {{3, 2, 128, 128}, {3, 3, 255, 0},   {3, 4, 255, 0},   {3, 5, 128, 128}, {3, 6, 0, 0},
                 {1, 4, 128, 128}, {1, 5, 147, 147}, {0, 4, 128, 128}, {0, 5, 128, 128}};
    for (const auto& c : cases) {
        glUniform1f(glGetUniformLocation(program, "in_OutlineMode"), c.mode);
        DrawFullTarget();
        uint8_t pixel[4] = {};
        glReadPixels(2 * c.column + 1, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        EXPECT_NEAR(pixel[0], c.red, 1) << c.mode << " " << c.column;
        EXPECT_NEAR(pixel[1], c.green, 1) << c.mode << " " << c.column;
    }
    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
}
