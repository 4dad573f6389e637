// Rooms filled from their level files: the room-to-path table, the loader's settings, instances,
// links and progress records, the input it refuses, the sketch masks, and the stand-in world's
// rooms as the generator writes them.
#include "tests/Game/Game_World.h"

#include "engine/Object/Object_Instance.h"
#include "engine/Room/Room_List.h"
#include "engine/Runner/Runner_FormRecords.h"
#include "engine/Run/Run_GameState.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Variable/Variable_Access.h"
#include "engine/Variable/Variable_Names.h"
#include "standin/Standin_Resources.h"
#include "standin/generator/Standin_Levels.h"
#include "tests/Game/Game_StandIns.h"
#include "tests/support/Test_FileAreas.h"

#include <array>
#include <cstdio>
#include <filesystem>

namespace game {
namespace {

QXS_BUILTIN(ds_map_create);
QXS_BUILTIN(ds_map_add);
QXS_BUILTIN(ds_map_replace);
QXS_BUILTIN(ds_map_exists);
QXS_BUILTIN(ds_map_size);

Value GlobalNamed(const char* name)
{
    return Value(Slot(Variable_GlobalObject, Code_Variable_AddInstanceName(name)).get());
}

// What the stand-ins of the other parts' scripts were asked.
struct LevelCalls {
    std::vector<double> brightnessModes;   // overlayBrightMode at each GetOverlayBrightness
    std::vector<int32_t> effects;          // the corpses Effect_Simple made
} g_Calls;

DynValue* Put(DynValue* result, double v)
{
    result->Assign(DynValue_Real(v));
    return result;
}

DynValue* Nothing(CGameInstance*, CGameInstance*, DynValue* result, int32_t, DynValue**)
{
    return Put(result, 0);
}

DynValue* Brightness(CGameInstance*, CGameInstance*, DynValue* result, int32_t, DynValue**)
{
    const double mode = GlobalNamed("overlayBrightMode").real();
    g_Calls.brightnessModes.push_back(mode);
    return Put(result, mode / 10);
}

// The save key: the room and the cid in one number.
DynValue* Key(CGameInstance*, CGameInstance*, DynValue* result, int32_t, DynValue** args)
{
    return Put(result, Run_CurrentRoomIndex * 10000.0 + args[0]->real);
}

DynValue* Corpse(CGameInstance*, CGameInstance*, DynValue* result, int32_t, DynValue** args)
{
    CGameInstance* effect = GameStandIns_CreateInRoom(gworld::Mover, args[0]->real, args[1]->real, -1, int32_t(args[2]->real));
    g_Calls.effects.push_back(effect->id);
    return Put(result, effect->id);
}

DynValue* World(CGameInstance*, CGameInstance*, DynValue* result, int32_t, DynValue**)
{
    return Put(result, 6);
}

class LevelsTest : public GameWorld {
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        g_Calls = LevelCalls{};
        for (const char* s : {"GetTextureCacheRegion", "DoTextureCacheRegion", "SetOverlaysFromBG", "SetOverlaysFromOverlay",
                              "init_camera_control", "fgr_set_presence", "SpriteDelete"})
            StandInScript(s, Nothing);
        for (const char* s : {"SurfaceFree", "SurfaceCreate", "draw_set_blend_mode_FGR"})
            ReplaceScript(s, Nothing);
        // The game's own tables answer these elsewhere (Game_Tables_Test); here they report the calls.
        ReplaceScript("GetRegionColor", Nothing);
        ReplaceScript("GetWorldRegion", World);
        ReplaceScript("GetOverlayBrightness", Brightness);
        StandInScript("UniversalCID", Key);
        StandInScript("Effect_Simple", Corpse);
        screen = Create(obj_SCREEN, 0, 0);
        Set(screen, "override_room_path", "");
        Set(screen, "introState", 0);
        Set(screen, "INS_BDMAP", 7);
        Set(screen, "enemiesOnscreen", 0);
        SetGlobal("surface_set_cnt", 0);
        SetGlobal("PlayTestMode", 0);
        // The progress record reads its palettes off these sprites when it is made.
        const std::array<int32_t, 4> palettes[] = {
            {spr_uiCapeIcon, 32, 32, 3}, {spr_UiSwordIcon, 32, 32, 2}, {spr_RoverPalette, 58, 34, 2}, {spr_NPCOtterColors, 40, 40, 2}};
        for (const auto& [index, w, h, frames] : palettes) {
            while (Sprite_Count() <= index)
                Sprite(w, h);
            Sprite_GetSprite(index)->width = w;
            Sprite_GetSprite(index)->height = h;
            Sprite_GetSprite(index)->frameCount = frames;
        }
        data = Create(obj_DATA, 0, 0);
        GameFrame frame("test", screen, screen, 0, nullptr);
        Set(data, "deadEnemies", ds_map_create());
        Set(data, "deadDestructables", ds_map_create());
        for (const auto& [name, value] : std::initializer_list<std::pair<const char*, double>>{
                 {"os_real", 3}, {"os_fake", -1}, {"QX_version_1", 7}, {"QX_version_2", 1}, {"playT", 100},
                 {"CASE_NOOBJECTS", 1}, {"CASE_TOUCHOBJECT", 2}, {"RS_floor_surface", -4}, {"currentWorldRegion", -999999},
                 {"TexCacheRegion", 0}, {"developerMode", 0}, {"canEdit", 0}, {"textureTexCacheMode", 0},
                 {"surface_set_cnt", 0}, {"h_Luma", 1}, {"h_Bright", 2}, {"h_Luma_val", 0}, {"h_Bright_val", 1},
                 {"wallSprite", -999999}, {"floorSprite", -999999}, {"sketchSprite", -999999}, {"wallSketchObj", -999999},
                 {"floorSketchObj", -999999}, {"sketchSprObj", -999999}, {"invertFloorSprite", -999999},
                 {"invertFloorObj", -999999}, {"pretrans_room", -1}})
            SetGlobal(name, value);
        for (const char* band : {"flr0", "flr1", "flr05", "bg0", "bg1", "fg0", "fg1"}) {
            SetGlobal((std::string("ScDraw_") + band).c_str(), -999999);
            SetGlobal((std::string(band) + "Index").c_str(), 0);
        }
        SetGlobal("LvlFilePaths", ds_map_create());
        Script("MapLvlFilePaths", screen);
        Script("EditorInit", screen);
        room.width = 640;
        room.height = 360;
    }

    // Enters the room of that name (the current room as `room` answers it) and loads its level.
    void Load(const char* roomName, bool masks = false)
    {
        Run_CurrentRoomIndex = Room_FindByName(roomName);
        ASSERT_GE(Run_CurrentRoomIndex, 0) << roomName;
        Script("LevelLoad", screen, {masks ? 1 : 0});
    }

    // The live instances of an object with their cid, x and y.
    static std::vector<std::array<double, 3>> Placed(int32_t object)
    {
        std::vector<std::array<double, 3>> found;
        for (CGameInstance* i = Run_CurrentRoom->firstActive; i; i = i->next)
            if (i->object && i->object->objectIndex == object && !(i->flags & INSTANCE_DESTROYED))
                found.push_back({Real(i, "cid"), i->x, i->y});
        return found;
    }
    static CGameInstance* WithCid(double cid)
    {
        for (CGameInstance* i = Run_CurrentRoom->firstActive; i; i = i->next)
            if (!(i->flags & INSTANCE_DESTROYED) && Get(i, "cid").IsReal() && Real(i, "cid") == cid)
                return i;
        return nullptr;
    }

    TestFileAreas areas;
    CGameInstance* screen = nullptr;
    CGameInstance* data = nullptr;
};

TEST_F(LevelsTest, RoomsResolveToTheirLevelPaths)
{
    const struct {
        const char* room;   // nullptr: the key -1
        double os;
        const char* expected;
    } cases[] = {
        {"rm_C_Central", 3, "central/rm_c_central"},
        {"rm_C_Central", 20, "central/rm_c_central"},
        {"rm_C_Central", 1, "Central/rm_C_Central"},
        {"rm_CH_GauntletEnd", 3, "challenges/rm_ch_gauntletend"},   // its first row wins
        {nullptr, 3, "challenges/rm_ch_aslashdash"},   // the first row whose name is no room of this world
        {"rm_title", 3, "NoLVL"},
        {"rm_title", 1, "NoLVL"},
    };
    for (const auto& c : cases) {
        SetGlobal("os_real", c.os);
        const double index = c.room ? Room_FindByName(c.room) : -1;
        EXPECT_EQ(std::string(Script("LevelGetFilePath", screen, {index}).v.str->text), c.expected) << (c.room ? c.room : "-1");
    }
    // Without an argument: the current room.
    SetGlobal("os_real", 3);
    Run_CurrentRoomIndex = Room_FindByName("rm_C_Central");
    EXPECT_EQ(std::string(Script("LevelGetFilePath", screen).v.str->text), "central/rm_c_central");
    // The override answers for every room as it stands.
    Set(screen, "override_room_path", "north/rm_nx_cave01");
    for (const double index : {double(Room_FindByName("rm_title")), double(Room_FindByName("rm_C_Central"))})
        EXPECT_EQ(std::string(Script("LevelGetFilePath", screen, {index}).v.str->text), "north/rm_nx_cave01");
}

TEST_F(LevelsTest, ConvertPathKeepsNonTextsAndLowersForThePhone)
{
    EXPECT_EQ(Script("ConvertPath", screen, {12}).real(), 12);
    EXPECT_EQ(std::string(Script("ConvertPath", screen, {""}).v.str->text), "");
    const struct {
        double major, minor;
        const char* expected;
    } cases[] = {{2, 3, "rm_in_02_tutorial.lvl"}, {2, 4, "intro/rm_in_02_tutorial.lvl"}, {7, 1, "intro/rm_in_02_tutorial.lvl"}};
    for (const auto& c : cases) {
        SetGlobal("QX_version_1", c.major);
        SetGlobal("QX_version_2", c.minor);
        EXPECT_EQ(std::string(Script("ConvertPath", screen, {"Intro/rm_IN_02_Tutorial.lvl"}).v.str->text), c.expected);
    }
}

TEST_F(LevelsTest, ARoomWithoutAFileGetsItsOwnSizeAndTheDefaultGroups)
{
    Load("rm_title");
    EXPECT_EQ(Global("roomWid").real(), 640);
    EXPECT_EQ(Global("roomHei").real(), 360);
    EXPECT_EQ(Global("numLayers").real(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(std::string(Global("layerName")[i].v.str->text), "Group " + std::to_string(i));
    EXPECT_EQ(Global("currentWorldRegion").real(), 6);
    EXPECT_EQ(Real(screen, "drawWallsOnTop"), 1);
    EXPECT_EQ(Real(screen, "outlineFloorColor"), 16777215);
}

TEST_F(LevelsTest, SettingsFollowTheFileInOrder)
{
    const struct {
        const char* line;
        double mode, brightness, wid;
        std::vector<double> modesAsked;
    } cases[] = {
        {"     bri,0.5,", 2, 0.2, 0, {2}},
        {"     bri,1,", 1, 0.1, 0, {1}},
        {"     bri,1,liteOff,1,", 1, 0.3, 0, {1, 3}},   // mode 3's brightness, the mode kept
        {"w,1024,h,768,", 1, 1, 1024, {}},
        {"//ROOM SETTINGS//", 1, 1, 0, {}},
    };
    for (const auto& c : cases) {
        g_Calls.brightnessModes.clear();
        TestFileAreas::Write(areas.bundle + "central/rm_c_central.lvl", std::string("DATE,43512.57,\n") + c.line + "\n");
        Load("rm_C_Central");
        EXPECT_EQ(Global("overlayBrightMode").real(), c.mode) << c.line;
        EXPECT_DOUBLE_EQ(Global("overlayBrightness").real(), c.brightness) << c.line;
        EXPECT_EQ(Global("roomWid").real(), c.wid) << c.line;
        EXPECT_EQ(g_Calls.brightnessModes, c.modesAsked) << c.line;
        EXPECT_DOUBLE_EQ(Global("lvlDateTime").real(), 43512.57);
    }
}

TEST_F(LevelsTest, InstancesGetTheirFieldsLinksAndCases)
{
    TestFileAreas::Write(areas.bundle + "central/rm_c_central.lvl",
                         "//EDITOR SETTINGS//\n"
                         "     layerName,7,Lights,\n"
                         "//Mover//\n"
                         "     obj,Mover,5,100.7,50,2,2,6,7,caseScript,2,0,char,3,++,\n"
                         "     obj,Mover,6,10,20,0,-999999,++,\n"
                         "     obj,Spawner,7,30,40,0,0,caseScript,3,1,12,0,++,\n");
    Load("rm_C_Central");
    CGameInstance* first = WithCid(5);
    CGameInstance* second = WithCid(6);
    CGameInstance* third = WithCid(7);
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->x, 100);
    EXPECT_EQ(first->y, 50);
    EXPECT_EQ(Real(first, "obj_layer"), 2);
    // A link cid that names no instance becomes -999999; the other the instance's id.
    EXPECT_EQ(Get(first, "linkID")[0].real(), -999999);
    EXPECT_EQ(Get(first, "linkID")[1].real(), third->id);
    EXPECT_EQ(Real(first, "caseScript"), 2);
    EXPECT_EQ(Real(first, "caseCheck"), 0);
    EXPECT_EQ(Real(first, "caseArg"), obj_char);
    EXPECT_EQ(Real(first, "caseDelay"), 3);
    EXPECT_EQ(Real(second, "linkID"), -999999);   // no links: the default stays
    EXPECT_EQ(Real(third, "caseArg"), 12);
    EXPECT_EQ(std::string(Global("layerName")[7].v.str->text), "Lights");
    EXPECT_EQ(Global("numLayers").real(), 8);
}

TEST_F(LevelsTest, UnsafeInputIsSkippedNeverFollowed)
{
    TestFileAreas::Write(areas.bundle + "central/rm_c_central.lvl",
                         "     layerName,99999999,Huge,\n"
                         "     layerName,-1,Negative,\n"
                         "     obj,spr_WhitePixel,1,0,0,0,-999999,++,\n"   // a sprite's name, not an object's
                         "     obj,Mover,2,0,0,0,999999999,3,\n"           // a count far beyond its fields
                         "     obj,Mover,3,x,y,0,-999999,caseScript,1,1,spr_WhitePixel,0,++,\n"
                         "     obj\n"
                         ",,,//|]]\n"
                         "     obj,Mover,4,abc,-,0,2,\n");
    Load("rm_C_Central");
    EXPECT_EQ(Placed(gworld::Mover).size(), 3u);
    EXPECT_EQ(Global("numLayers").real(), 6);
    CGameInstance* capped = WithCid(2);
    ASSERT_TRUE(capped);
    EXPECT_EQ(Get(capped, "linkID")[0].real(), -999999);   // cid 3 is not an editor instance
    CGameInstance* named = WithCid(3);
    ASSERT_TRUE(named);
    EXPECT_EQ(named->x, 0);                               // an unreadable number reads 0
    EXPECT_EQ(Real(named, "caseArg"), -1);                // a sprite is no object to touch
    EXPECT_EQ(Real(WithCid(4), "linkID"), -999999);   // a count with no fields left reads no links
    EXPECT_EQ(WithCid(4)->y, 0);
}

TEST_F(LevelsTest, ProgressRecordsExpireAndSpawnersOfTheDeadAreSpent)
{
    Run_CurrentRoomIndex = Room_FindByName("rm_C_Central");
    const double key = Run_CurrentRoomIndex * 10000.0 + 12;
    GameFrame frame("test", screen, screen, 0, nullptr);
    Value enemies = Get(data, "deadEnemies"), broken = Get(data, "deadDestructables");
    Value dead;   // a dirk killed 60 units ago, with its corpse
    double n = 0;
    const std::string corpseName = Sprite_GetSprite(Sprite(8, 8))->name;
    for (const Value& v : {Value(Run_CurrentRoomIndex), Value(40), Value(corpseName.c_str()), Value(3), Value(200), Value(120), Value(-1)})
        dead.Set(n++, v);
    ds_map_add(enemies, key, dead);
    Value old;
    old.Set(0, 1);
    old.Set(1, 39);   // 61 units ago
    ds_map_add(enemies, 5, old);
    ds_map_add(broken, 6, 7);   // a plain number
    Value kept;
    kept.Set(0, 1);
    kept.Set(1, 99);
    ds_map_add(broken, 8, kept);
    TestFileAreas::Write(areas.bundle + "central/rm_c_central.lvl",
                         "     obj,Spawner,12,10,20,0,-999999,++,-1=dirk,-4=2,\n"
                         "     obj,Spawner,13,10,20,0,-999999,++,-1=dirk,\n");
    Load("rm_C_Central");
    EXPECT_TRUE(ds_map_exists(enemies, key));
    EXPECT_FALSE(ds_map_exists(enemies, 5));
    EXPECT_FALSE(ds_map_exists(broken, 6));
    EXPECT_TRUE(ds_map_exists(broken, 8));
    CGameInstance* spent = WithCid(12);
    CGameInstance* fresh = WithCid(13);
    ASSERT_TRUE(spent && fresh);
    EXPECT_EQ(Real(spent, "myObj"), obj_dirk);
    EXPECT_EQ(Real(spent, "spawnAmount"), 2);
    EXPECT_EQ(Real(spent, "spawned"), 1);
    EXPECT_EQ(Get(spent, "spawnedAmount").v.kind, KIND_INT64);
    EXPECT_EQ(Get(spent, "spawnedAmount").v.i64, 999999999999999);
    EXPECT_EQ(Real(fresh, "spawned"), 0);
    ASSERT_EQ(g_Calls.effects.size(), 1u);
    CGameInstance* corpse = Instance_Find(g_Calls.effects[0]);
    EXPECT_EQ(corpse->x, 200);
    EXPECT_EQ(Real(corpse, "image_index"), 3);
    EXPECT_EQ(Real(corpse, "xs"), -1);
    EXPECT_EQ(Real(corpse, "manualLife"), -999999);
    // A record naming no sprite leaves no corpse.
    g_Calls.effects.clear();
    dead.Set(2, "spr_NoSuchCorpse");
    ds_map_replace(enemies, key, dead);
    for (CGameInstance* i = room.firstActive; i; i = i->next)
        if (i != screen && i != data)
            i->flags |= INSTANCE_DESTROYED;
    Step();
    Load("rm_C_Central");
    EXPECT_TRUE(g_Calls.effects.empty());
    EXPECT_EQ(Real(WithCid(12), "spawned"), 1);
}

std::vector<double> g_DeletedSprites;

DynValue* DeleteSprite(CGameInstance*, CGameInstance*, DynValue* result, int32_t, DynValue** args)
{
    g_DeletedSprites.push_back(args[0]->real);
    return Put(result, 0);
}

TEST_F(LevelsTest, MasksLetGoOfTheLastRoomsSpritesButNeverOfTheGameData)
{
    ReplaceScript("SpriteDelete", DeleteSprite);
    g_DeletedSprites.clear();
    // The game data's floor for this room, under the resource name the masks look for first.
    DataFileSprite named{};
    named.present = true;
    named.name = "rm_C_Central_layer1_sketch";
    named.width = 640;
    named.height = 360;
    named.bboxRight = 639;
    named.bboxBottom = 359;
    named.frameCount = 1;
    Sprite_Load(&named, 1, 2);
    Set(screen, "drawWallsOnTop", 1);
    Set(screen, "outlineFloor", 1);
    Set(screen, "outlineLabWall", 0);
    SetGlobal("roomWid", 640);
    SetGlobal("roomHei", 360);
    Run_CurrentRoomIndex = Room_FindByName("rm_C_Central");
    Script("MaskLoad", screen);
    EXPECT_EQ(Global("floorSprite").real(), 0);
    EXPECT_EQ(Real(Instance_Find(Global("floorSketchObj").i32()), "sprite_index"), 0);
    EXPECT_EQ(Global("wallSprite").real(), -999999);   // no image: no sprite
    CGameInstance* walls = Instance_Find(Global("wallSketchObj").i32());
    ASSERT_TRUE(walls);
    EXPECT_EQ(walls->y, 16);
    EXPECT_EQ(Real(walls, "sprite_index"), spr_none);
    const double inverse = Global("invertFloorSprite").real();
    EXPECT_TRUE(Sprite_Exists(int32_t(inverse)));
    const int32_t obstacle = Global("invertFloorObj").i32();
    EXPECT_EQ(Instance_Find(obstacle)->object->objectIndex, obj_PathFindObstacle);

    // The next room has no images: the run-time sprites go, the game data's stays.
    const int32_t painted = Sprite(4, 4);
    SetGlobal("wallSprite", painted);
    Run_CurrentRoomIndex = Room_FindByName("rm_title");
    Script("MaskLoad", screen);
    EXPECT_EQ(g_DeletedSprites, (std::vector<double>{double(painted), inverse}));
    for (const char* layer : {"wallSprite", "floorSprite", "sketchSprite", "invertFloorSprite", "invertFloorObj"})
        EXPECT_EQ(Global(layer).real(), -999999) << layer;
    EXPECT_TRUE(Instance_Find(obstacle) == nullptr || (Instance_Find(obstacle)->flags & INSTANCE_DESTROYED));
    EXPECT_TRUE(Sprite_Exists(0));
}

// The stand-in world as the generator writes it, in the bundle.
class StandinWorldTest : public LevelsTest {
protected:
    void SetUp() override
    {
        LevelsTest::SetUp();
        std::string error;
        ASSERT_TRUE(Standin_ReadManifest(ORRERY_STANDIN_MANIFEST, manifest, error)) << error;
        ASSERT_TRUE(Standin_WriteLevels(manifest, areas.bundle, error)) << error;
    }
    const StandinRoom& ManifestRoom(const char* name)
    {
        for (const StandinRoom& r : manifest.rooms)
            if (r.name == name)
                return r;
        ADD_FAILURE() << name;
        return manifest.rooms[0];
    }
    StandinManifest manifest;
};

TEST_F(StandinWorldTest, EachRoomLoadsItsInstancesFloorAndWalls)
{
    const struct {
        const char* room;
        std::vector<std::pair<int32_t, std::array<double, 3>>> instances;   // object, (cid, x, y)
    } rooms[] = {
        {"rm_IN_01_brokenshallows", {{obj_charmaker, {1, 96, 160}}, {obj_door, {2, 448, 136}}}},
        {"rm_IN_03_Tut_Combat",
         {{obj_Spawner, {10, 200, 120}}, {obj_Spawner, {11, 260, 200}}, {obj_Spawner, {12, 140, 220}},
          {obj_HealthKit, {13, 400, 220}}, {obj_door, {14, 24, 136}}, {obj_door, {15, 448, 136}}}},
        {"rm_EA_FrogBoss", {{obj_charmaker, {1, 96, 160}}, {obj_door, {2, 24, 136}}}},
    };
    for (const auto& r : rooms) {
        // The room before goes, but for the controller and the progress record.
        for (CGameInstance* i = room.firstActive; i; i = i->next)
            if (i != screen && i != data)
                i->flags |= INSTANCE_DESTROYED;
        Step();
        Load(r.room, true);
        for (const auto& [object, placed] : r.instances) {
            CGameInstance* i = WithCid(placed[0]);
            ASSERT_TRUE(i) << r.room << " cid " << placed[0];
            EXPECT_EQ(i->object->objectIndex, object) << r.room;
            EXPECT_EQ(i->x, placed[1]) << r.room;
            EXPECT_EQ(i->y, placed[2]) << r.room;
        }
        const StandinRoom& m = ManifestRoom(r.room);
        EXPECT_EQ(Global("roomWid").real(), m.width);
        EXPECT_EQ(Global("roomHei").real(), m.height);
        Value size = Script("GetRoomDimensions", screen, {Run_CurrentRoomIndex});
        EXPECT_EQ(size[0].real(), m.width);
        EXPECT_EQ(size[1].real(), m.height);
        // The floor everywhere but its pit; the walls a band along the top, drawn 16 px lower.
        CGameInstance* walker = Create(gworld::Mover, 0, 0);
        const struct {
            double x, y, ground;
        } points[] = {{100, 60, 1}, {330, 120, 0}, {319, 120, 1}, {352, 120, 1}, {330, 170, 1}};
        for (const auto& p : points)
            EXPECT_EQ(Script("OnGround", walker, {p.x, p.y}).real(), p.ground) << r.room << " " << p.x << "," << p.y;
        CGameInstance* walls = Instance_Find(Global("wallSketchObj").i32());
        ASSERT_TRUE(walls);
        EXPECT_EQ(walls->object->objectIndex, obj_block);
        EXPECT_EQ(walls->y, 16);
        EXPECT_TRUE(walls->CollidesWithPoint(true, 10, 40));
        EXPECT_FALSE(walls->CollidesWithPoint(true, 10, 8));
        EXPECT_FALSE(walls->CollidesWithPoint(true, 10, 60));
        // The door back holds the spawners it is linked to.
        if (std::string(r.room) == "rm_IN_03_Tut_Combat") {
            const Value links = Get(WithCid(14), "linkID");
            EXPECT_EQ(links[0].real(), WithCid(10)->id);
            EXPECT_EQ(links[1].real(), WithCid(11)->id);
        }
    }
}

TEST_F(StandinWorldTest, QueriesFindTheSpawnersAndTheGeneratorRepeatsItself)
{
    Run_CurrentRoomIndex = Room_FindByName("rm_IN_03_Tut_Combat");
    Value found = Script("FindObjectsInRoom", screen, {Run_CurrentRoomIndex, obj_dirk});
    ASSERT_EQ(found.v.Kind(), KIND_ARRAY);
    const std::vector<std::string> expected = {"10", "200", "120", "11", "260", "200"};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(std::string(found[double(i)].v.str->text), expected[i]);
    Value gearbits = Script("FindObjectsInRoom", screen, {Run_CurrentRoomIndex, obj_HealthKit});
    EXPECT_EQ(gearbits[0].real(), 13);
    EXPECT_EQ(Script("FindRoomIsLab", screen, {Run_CurrentRoomIndex}).real(), 0);
    EXPECT_EQ(Script("FindRoomBG", screen, {Run_CurrentRoomIndex}).real(), spr_Block16);
    // Two runs write the same bytes.
    TestFileAreas again;
    std::string error;
    ASSERT_TRUE(Standin_WriteLevels(manifest, again.bundle, error)) << error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(areas.bundle)) {
        if (!entry.is_regular_file())
            continue;
        const std::string relative = std::filesystem::relative(entry.path(), areas.bundle).string();
        EXPECT_EQ(TestFileAreas::Read(entry.path().string()), TestFileAreas::Read(again.bundle + relative)) << relative;
    }
    EXPECT_TRUE(std::filesystem::exists(areas.bundle + "intro/rm_in_01_brokenshallows.lvl"));
    EXPECT_TRUE(std::filesystem::exists(areas.bundle + "east/rm_ea_frogboss_layer2_sketch.png"));
}

TEST_F(LevelsTest, PrefetchListsFollowTheRegionTheRoomAndTheCacheMode)
{
    const struct {
        double region;
        int32_t room;   // the index the game's constants give
        double cacheMode;
        std::vector<int32_t> extra;   // after the seven every room has
        bool asked;
    } cases[] = {
        {5, rm_C_Central, 2, {}, true},
        {1, rm_NX_TitanVista, 2, {spr_snow, spr_N_SP_TitanVista}, true},
        {3, rm_IN_HorizonCliff, 2, {spr_SouthDrone, spr_IN_Pink_Hor_BG, spr_IN_SP_HorBG2}, true},
        {7, rm_C_Central, 2, {spr_A_EmberDoor, spr_A_Wall_1}, true},
        {-999999, rm_title, 2, {}, true},
        {1, rm_C_Central, 1, {}, false},
    };
    for (const auto& c : cases) {
        GameStandIns_Calls().prefetches.clear();
        SetGlobal("currentWorldRegion", c.region);
        SetGlobal("textureTexCacheMode", c.cacheMode);
        Run_CurrentRoomIndex = c.room;
        Script("PreFetchSprites", screen);
        if (!c.asked) {
            EXPECT_TRUE(GameStandIns_Calls().prefetches.empty());
            continue;
        }
        ASSERT_EQ(GameStandIns_Calls().prefetches.size(), 1u);
        std::vector<double> expected = {spr_ghost,       spr_CrateDebri,  spr_WhitePixel, spr_PipeDebris,
                                        spr_TurretDebri, spr_PlantDebris, spr_ShrubDebris};
        expected.insert(expected.end(), c.extra.begin(), c.extra.end());
        expected.resize(256, spr_WhitePixel);
        EXPECT_EQ(GameStandIns_Calls().prefetches[0], expected) << c.region << " " << c.room;
    }
}

TEST_F(StandinWorldTest, ASavedRoomLoadsAgainToTheSameInstances)
{
    Load("rm_IN_03_Tut_Combat", true);
    // Nothing is written while editing is off.
    Script("DoLevelSave", screen);
    EXPECT_FALSE(std::filesystem::exists(areas.save + "intro/rm_in_03_tut_combat.lvl"));
    SetGlobal("canEdit", 1);
    SetGlobal("maskLayers", 3);
    SetGlobal("sketchEdited", 0);
    // A placement without an id, and one with a door's range of ids on an object that may not keep it.
    CGameInstance* fresh = Create(obj_Spawner, 77.9, 33.2);
    Set(fresh, "cid", 0);
    CGameInstance* high = Create(obj_Spawner, 5, 6);
    Set(high, "cid", 12345);
    CGameInstance* door = WithCid(15);
    Set(door, "cid", 10001);
    Set(door, "editorType", 1);
    Set(WithCid(14), "editorType", 1);
    Script("DoLevelSave", screen);
    const std::string saved = TestFileAreas::Read(areas.save + "intro/rm_in_03_tut_combat.lvl");
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved.rfind("DATE,", 0), 0u) << saved;
    EXPECT_NE(saved.find(",\r\n//EDITOR SETTINGS//\r\n     layerName,0,Group 0,\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("w,480,h,270,sketchalpha,1,1,1,\r\n"), std::string::npos) << saved;
    // The spawner keeps what was left of its fields (its child's, here none) and writes it back.
    EXPECT_NE(saved.find("     obj,Spawner,10,200,120,0,-999999,++,-1=dirk,-2=-999999,-4=1,-5=0,-6=-1,-7=0,-8=0,,\r\n"),
              std::string::npos) << saved;
    EXPECT_NE(saved.find("     obj,door,14,24,136,0,2,10,11,++,\r\n"), std::string::npos) << saved;
    const double freshId = Real(fresh, "cid"), highId = Real(high, "cid");
    EXPECT_GE(freshId, 1);
    EXPECT_LE(freshId, 8000 + 20 * 8);
    EXPECT_LT(highId, 10000);
    EXPECT_EQ(Real(door, "cid"), 10001);
    // The layer images go beside the level file.
    std::vector<std::string> images;
    for (const auto& [name, sprite] : GameStandIns_Calls().savedSprites)
        images.push_back(name);
    EXPECT_EQ(images, (std::vector<std::string>{"intro/rm_in_03_tut_combat_layer1_sketch.png",
                                                "intro/rm_in_03_tut_combat_layer2_sketch.png"}));

    // Loading the saved file (the save area comes first) gives back every placement.
    std::vector<std::array<double, 4>> before;
    for (CGameInstance* i = room.firstActive; i; i = i->next)
        if (Get(i, "editorType").IsReal() && Real(i, "editorType") && i != screen)
            before.push_back({double(i->object->objectIndex), Real(i, "cid"), std::floor(i->x), std::floor(i->y)});
    for (CGameInstance* i = room.firstActive; i; i = i->next)
        if (i != screen && i != data)
            i->flags |= INSTANCE_DESTROYED;
    Step();
    Load("rm_IN_03_Tut_Combat", true);
    std::vector<std::array<double, 4>> after;
    for (const auto& b : before) {
        CGameInstance* i = WithCid(b[1]);
        ASSERT_TRUE(i) << b[1];
        after.push_back({double(i->object->objectIndex), Real(i, "cid"), i->x, i->y});
    }
    EXPECT_EQ(after, before);
    EXPECT_EQ(Get(WithCid(14), "linkID")[1].real(), WithCid(11)->id);
}

TEST_F(LevelsTest, DirectoriesAndBackupsByPlatform)
{
    const struct {
        double os;
        const char* path;
        const char* expected;
    } cases[] = {{0, "C:\\levels\\rm_x.lvl", "C:\\levels\\"}, {3, "/Users/a/rm_x.lvl", "/Users/a/"}, {1, "/Users/a/rm_x.lvl", "/Users/a/"}};
    for (const auto& c : cases) {
        SetGlobal("os_real", c.os);
        EXPECT_EQ(std::string(Script("GetFileDirectory", screen, {c.path}).v.str->text), c.expected);
    }
    // On the phone no desktop copy is made.
    SetGlobal("os_real", 3);
    TestFileAreas::Write(areas.save + "rm_x.lvl", "x\n");
    Script("BackupFile", screen, {"rm_x.lvl"});
    EXPECT_FALSE(std::filesystem::exists(areas.save + "FGR_BACKUPS"));
}

TEST_F(StandinWorldTest, TheInstanceReportCountsByRoomAndRegion)
{
    Script("PrintInstanceReport", screen, {obj_dirk});
    const std::string separator(200, '=');
    EXPECT_EQ(TestFileAreas::Read(areas.save + "FGR Instance Report - dirk.txt"),
              "//rm_IN_03_Tut_Combat//  2\r\n     200 , 120\r\n     260 , 200\r\n\r\n\r\n\r\n\r\n" + separator +
                  "\r\nTOTAL: 2\r\nCENTRAL: 0\r\nNORTH: 0\r\nSOUTH: 0\r\nEAST: 0\r\nWEST: 0\r\nINTRO: 2\r\nABYSS: 0\r\n");
    // Gearbits count with their crates; an index that is no object writes nothing.
    Script("PrintInstanceReport", screen, {obj_GearbitCrate});
    EXPECT_NE(TestFileAreas::Read(areas.save + "FGR Instance Report - GearbitCrate.txt").find("     140 , 220\r\n"), std::string::npos);
    Script("PrintInstanceReport", screen, {9999});
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(areas.save))
        ++files;
    EXPECT_EQ(files, 2);
}

} // namespace
} // namespace game
