// The game controller SCREEN: its set-up, the boot to the first room, room starts with their entry
// points, and the game phases that carry room changes, deaths and respawns, run on the stand-in
// world's level files.
#include "tests/Game/Game_World.h"

#include "engine/Code/Code_Function.h"
#include "engine/Graphics/Graphics_Camera.h"
#include "engine/IO/IO_Async.h"
#include "engine/IO/IO_Input.h"
#include "engine/IO/IO_Touch.h"
#include "engine/Object/Object_Event.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Room/Room_List.h"
#include "engine/Run/Run_GameState.h"
#include "engine/Run/Run_Room.h"
#include "engine/Sprite/Sprite_Main.h"
#include "standin/Standin_Resources.h"
#include "standin/generator/Standin_Levels.h"
#include "tests/Game/Game_StandIns.h"
#include "tests/support/Test_FileAreas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <tuple>

namespace game {
namespace {

QXS_BUILTIN(ds_map_create);
QXS_BUILTIN(ds_map_size);
QXS_BUILTIN(ds_map_replace);
QXS_BUILTIN(ds_list_create);
QXS_BUILTIN(ds_list_size);
QXS_BUILTIN(ds_exists);
QXS_BUILTIN(ds_map_find_value);
QXS_BUILTIN(array_length_1d);

DynValue* Nothing(CGameInstance*, CGameInstance*, DynValue* result, int32_t, DynValue**)
{
    result->Assign(DynValue_Real(0));
    return result;
}

DynValue* World(CGameInstance*, CGameInstance*, DynValue* result, int32_t, DynValue**)
{
    result->Assign(DynValue_Real(6));
    return result;
}

// The window and the clock the controller reads.
double g_WindowWidth = 960, g_WindowHeight = 540;
double g_Microseconds = 0;

void F_WindowWidth(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    result->Assign(DynValue_Real(g_WindowWidth));
}
void F_WindowHeight(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    result->Assign(DynValue_Real(g_WindowHeight));
}
void F_Timer(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    result->Assign(DynValue_Real(g_Microseconds));
}

// A room of the test world by name (its rooms are not in the stand-in data's order).
int32_t RoomOf(const char* name)
{
    return Room_FindByName(name);
}

// The objects that live through a room change.
const std::set<int32_t> kPersistent = {obj_SCREEN, obj_DATA, obj_deadchar, obj_iOSBezel, obj_InputForPlayer1, obj_InputForPlayer2};

class ControllerTest : public GameWorld {
protected:
    void SetUp() override
    {
        controllerEvents = true;
        GameWorld::SetUp();
        g_WindowWidth = 960;
        g_WindowHeight = 540;
        g_Microseconds = 0;
        Code_Function_Replace("window_get_width", F_WindowWidth);
        Code_Function_Replace("window_get_height", F_WindowHeight);
        Code_Function_Replace("get_timer", F_Timer);
        for (const char* s : {"GetTextureCacheRegion", "DoTextureCacheRegion", "SetOverlaysFromBG", "SetOverlaysFromOverlay",
                              "GetRegionColor", "init_camera_control", "fgr_set_presence", "SurfaceFree", "SurfaceCreate",
                              "SpriteDelete", "draw_set_blend_mode_FGR"})
            StandInScript(s, Nothing);
        StandInScript("GetWorldRegion", World);
        // The start-up room's view: 480 x 270 at the origin.
        CViewCamera* camera = g_CameraTable.CreateCamera();
        camera->viewWidth = 480;
        camera->viewHeight = 270;
        room.views[0].camera = camera->id;
        room.width = 640;
        room.height = 360;
        // The background fade's palette is 11 by 2 pixels.
        while (Sprite_Count() <= spr_HalFadeCols)
            Sprite(16, 16);
        Sprite_GetSprite(spr_HalFadeCols)->width = 11;
        Sprite_GetSprite(spr_HalFadeCols)->height = 2;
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
        for (const auto& [name, value] : std::initializer_list<std::pair<const char*, double>>{
                 {"os_real", 3}, {"os_fake", -1}, {"QX_version_1", 7}, {"QX_version_2", 1}, {"surface_set_cnt", 0},
                 {"CASE_NOOBJECTS", 1}, {"CASE_TOUCHOBJECT", 2}, {"RS_floor_surface", -4}, {"currentWorldRegion", -999999},
                 {"TexCacheRegion", 0}, {"canEdit", 0}, {"textureTexCacheMode", 0}, {"h_Luma", 1}, {"h_Bright", 2},
                 {"h_Luma_val", 0}, {"h_Bright_val", 1}, {"wallSprite", -999999}, {"floorSprite", -999999},
                 {"sketchSprite", -999999}, {"wallSketchObj", -999999}, {"floorSketchObj", -999999},
                 {"sketchSprObj", -999999}, {"invertFloorSprite", -999999}, {"invertFloorObj", -999999},
                 {"pathFindingGrid", -1}, {"pathFindingGridWalls", -1}, {"frametime_base", 30}})
            SetGlobal(name, value);
        for (const char* band : {"flr0", "flr1", "flr05", "bg0", "bg1", "fg0", "fg1"}) {
            SetGlobal((std::string("ScDraw_") + band).c_str(), -999999);
            SetGlobal((std::string(band) + "Index").c_str(), 0);
        }
        // Player one's keyboard bindings as their defaults give them.
        const double kbm[22] = {1, 32, 69, 49, 81, 67, 0, 2, 80, 9, 162, 87, 83, 65, 68, 90, -999999, 69, 81, 88, 69, 81};
        Value bindings;
        for (int32_t i = 0; i < 22; ++i)
            bindings.Set(i, i == 6 ? Value("Mouse") : Value(kbm[i]));
        SetGlobal("kbmControlSet", bindings);
        roomBefore = Run_CurrentRoomIndex;
        Run_CurrentRoomIndex = rm__rm_INIT;
        screen = Create(obj_SCREEN, 32, 0);
        ASSERT_NE(screen, nullptr);
        for (CGameInstance* i = room.firstActive; i; i = i->next)
            if (i->object && i->object->objectIndex == obj_DATA)
                data = i;
        ASSERT_NE(data, nullptr);
        GameFrame frame("test", screen, screen, 0, nullptr);
        for (const char* name : {"deadEnemies", "deadDestructables"})
            if (!Get(data, name).IsReal() || !ds_exists(Get(data, name), 1))
                Set(data, name, ds_map_create());
        for (const char* name : {"usedHealthKits", "roomsVisited", "tabletsActivated"})
            if (!Get(data, name).IsReal() || !ds_exists(Get(data, name), 2))
                Set(data, name, ds_list_create());
        std::string error;
        ASSERT_TRUE(Standin_ReadManifest(ORRERY_STANDIN_MANIFEST, manifest, error)) << error;
        ASSERT_TRUE(Standin_WriteLevels(manifest, areas.bundle, error)) << error;
        SetGlobal("LvlFilePaths", ds_map_create());
        Script("MapLvlFilePaths", screen);
        Script("EditorInit", screen);
        GameStandIns_RoomRequests().clear();
    }

    // The set-up's touch controls and input objects reach into the engine's input state.
    // The room index is the engine's own, beyond the world's tear-down: it goes back as it was.
    void TearDown() override
    {
        Touch_Reset();
        IO_Free();
        Run_CurrentRoomIndex = roomBefore;
        GameWorld::TearDown();
    }

    // What the engine does with a requested room change at the end of the frame: the room ends,
    // what is not persistent goes, the next room starts.
    void ChangeRoom()
    {
        auto& requests = GameStandIns_RoomRequests();
        ASSERT_FALSE(requests.empty());
        const int32_t to = requests.back();
        requests.clear();
        PerformEvent_All(EVENT_OTHER, 5);
        StartRoom(to);
    }
    // A room of that index starts with only the persistent instances carried into it.
    void StartRoom(int32_t index, const std::function<void()>& placed = {})
    {
        for (CGameInstance* i = room.firstActive; i; i = i->next)
            if (!i->object || !kPersistent.count(i->object->objectIndex))
                i->flags |= INSTANCE_DESTROYED;
        RemoveDestroyed();
        Run_CurrentRoomIndex = index;
        if (placed)
            placed();
        PerformEvent_All(EVENT_OTHER, 4);
        RemoveDestroyed();
    }
    // The player's death as the player's own code makes it: the body stays, the player goes, the
    // game enters the death phase.
    void CharDie(CGameInstance* player)
    {
        CGameInstance* body = Create(obj_deadchar, player->x, player->y);
        Set(body, "image_xscale", 1);
        player->flags |= INSTANCE_DESTROYED;
        RemoveDestroyed();
        SetGlobal("globalphase", 4);
    }
    void RemoveDestroyed()
    {
        CGameInstance* next = nullptr;
        for (CGameInstance* instance = room.firstActive; instance; instance = next) {
            next = instance->next;
            if (instance->flags & INSTANCE_DESTROYED) {
                room.UnlinkActive(instance);
                InstanceIdTable->Remove(instance->id);
                delete instance;
            }
        }
    }
    // One frame of the controller: its step and end step.
    void Frame(int32_t n = 1)
    {
        for (int32_t i = 0; i < n; ++i) {
            Step();
            PerformEvent_All(EVENT_STEP, 2);
        }
    }
    std::vector<CGameInstance*> All(int32_t object)
    {
        std::vector<CGameInstance*> found;
        for (CGameInstance* i = room.firstActive; i; i = i->next)
            if (i->object && i->object->objectIndex == object && !(i->flags & INSTANCE_DESTROYED))
                found.push_back(i);
        return found;
    }
    CGameInstance* One(int32_t object)
    {
        std::vector<CGameInstance*> found = All(object);
        return found.size() == 1 ? found[0] : nullptr;
    }
    double Phase() { return Global("globalphase").real(); }
    // Enters a room of the stand-in world as the first arrival does, and plays on until play resumes.
    void Arrive(int32_t roomIndex)
    {
        GameStandIns_RoomRequests().push_back(roomIndex);
        ChangeRoom();
        for (int32_t i = 0; i < 200 && Phase() != 1; ++i)
            Frame();
        ASSERT_EQ(Phase(), 1);
    }

    TestFileAreas areas;
    StandinManifest manifest;
    int32_t roomBefore = 0;
    CGameInstance* screen = nullptr;
    CGameInstance* data = nullptr;
};

TEST_F(ControllerTest, TheCreateEventSetsTheGameUp)
{
    EXPECT_EQ(Real(screen, "obj_depth"), 2251);
    EXPECT_EQ(Real(screen, "fadeRate"), 0.0833333333333333);
    EXPECT_EQ(Real(screen, "tutState"), -99);
    EXPECT_EQ(Real(screen, "tutTextState"), 0);
    EXPECT_EQ(Real(screen, "TS_BEFOREWARPPAD"), 6.1);
    EXPECT_EQ(Global("globalphase").real(), 2);
    EXPECT_EQ(Real(screen, "GLB_TELEPORT"), 50);
    EXPECT_EQ(Real(screen, "fade"), 1);
    EXPECT_EQ(Real(screen, "justDied"), 1);
    EXPECT_EQ(Global("transtype").real(), 1);
    EXPECT_EQ(Global("transobj").real(), obj_charmaker);
    EXPECT_EQ(Global("transroom").real(), rm__rm_INIT);
    EXPECT_EQ(Global("XView_0").real(), 0);
    EXPECT_EQ(Global("WView_0").real(), 480);
    EXPECT_EQ(Global("HView_0").real(), 270);
    EXPECT_EQ(Global("roommaxvscale").real(), 2.66666666666667);
    EXPECT_EQ(Real(screen, "INS_NONE"), 100);
    EXPECT_EQ(Real(screen, "INS_BDMAP"), 101);
    EXPECT_EQ(Real(screen, "INS_RESETFADE"), 102);
    EXPECT_EQ(Real(screen, "introState"), 100);
    EXPECT_EQ(Global("overDepthBoost").real(), -31.25);   // while the room is still 16 pixels high
    EXPECT_EQ(Global("roomHei").real(), 270);
    EXPECT_EQ(std::string(Global("caseName")[2].v.str->text), "Touch Object");
    EXPECT_EQ(Real(screen, "preferredControllerType"), 104);
    EXPECT_EQ(Real(screen, "coopPlayerTwoControlMode"), 104);
    EXPECT_EQ(Global("gameStartMode").real(), 1);
    // The caption and phrase imports ran; this world has neither file.
    EXPECT_EQ(Real(screen, "menuTextImportedSuccess"), 0);
    EXPECT_EQ(Real(screen, "phrase"), -999999);
    EXPECT_EQ(Global("TYPE_NEWLINE").real(), 3);
    // The region colours are the pixels of their picture (the test surface answers x * 1000 + y).
    const std::pair<const char*, double> colours[] = {{"BGCOLOR_N", 4001}, {"BGCOLOR_NLAB", 4002}, {"BGCOLOR_W", 1004},
                                                      {"BGCOLOR_WLAB", 1005}, {"BGCOLOR_E", 7004}, {"BGCOLOR_ELAB", 7005},
                                                      {"BGCOLOR_S", 4007}, {"BGCOLOR_SLAB", 4008}, {"BGCOLOR_C", 4004},
                                                      {"BGCOLOR_CLAB", 4005}};
    for (const auto& [name, colour] : colours)
        EXPECT_EQ(Real(screen, name), colour) << name;
    EXPECT_EQ(Global("surface_set_cnt").real(), 0);
    // The background fade's colour sequences: one element per column of their 11 by 2 picture.
    {
        GameFrame frame("test", screen, screen, 0, nullptr);
        EXPECT_EQ(array_length_1d(Get(screen, "bgFadeColorSequence")).real(), 11);
        EXPECT_EQ(Get(screen, "bgFadeColorSequence")[0].real(), 0);      // pixel (0, 0), not the preset
        EXPECT_EQ(Get(screen, "bgFadeColorSequenceB")[10].real(), 10001);
        EXPECT_EQ(array_length_1d(Get(screen, "skillFlashT")).real(), 6);
    }
    EXPECT_EQ(Real(screen, "touch_flash_time"), 0);
    EXPECT_EQ(Real(screen, "touchPulseT"), 0);
    EXPECT_EQ(Real(screen, "touchMapFinger"), -1);
    // Each companion once, the input objects bound.
    for (const int32_t object : {obj_DATA, obj_MUSIC, obj_ANALYTICS, obj_BG, obj_BGScenery, obj_InputForPlayer1,
                                 obj_InputForPlayer2, obj_iOSBezel})
        EXPECT_EQ(All(object).size(), 1u) << object;
    EXPECT_EQ(Global("inputP1").real(), One(obj_InputForPlayer1)->id);
    EXPECT_EQ(Global("inputP2").real(), One(obj_InputForPlayer2)->id);
    // 25 ranked enemies: the objects 272 to 300 without the four region markers, a list each.
    EXPECT_EQ(Global("rankedEnemiesMax").real(), 24);
    std::set<double> ranked;
    GameFrame frame("test", screen, screen, 0, nullptr);
    for (int32_t i = 0; i < 25; ++i) {
        const double object = Global("rankedEnemies")[i].real();
        ranked.insert(object);
        EXPECT_TRUE(object >= 272 && object <= 300) << object;
        EXPECT_TRUE(ds_exists(Global("rankList")[object], 2)) << object;
    }
    EXPECT_EQ(ranked.size(), 25u);
    // Name tables both ways.
    EXPECT_EQ(ds_map_find_value(Global("citizenCharacter"), "Tanooki").real(), 8);
    EXPECT_EQ(std::string(ds_map_find_value(Global("citizenCharacterNames"), -999999).v.str->text), "Unique");
    EXPECT_TRUE(ds_map_find_value(Global("citizenCharacterNames"), 6).IsUndefined());
    EXPECT_EQ(std::string(ds_map_find_value(Global("DD_SecondaryNames"), 23).v.str->text), "RailGunBlast");
    for (int32_t marker : {obj_FOLDER_EnemyW, obj_FOLDER_EnemyE, obj_FOLDER_EnemyN, obj_FOLDER_EnemyS})
        EXPECT_EQ(ranked.count(marker), 0u);
}

TEST_F(ControllerTest, AWindowOf1136By640GivesItsRatio)
{
    g_WindowWidth = 1136;
    g_WindowHeight = 640;
    CGameInstance* again = Create(obj_SCREEN, 32, 0);
    EXPECT_DOUBLE_EQ(Global("viewRatio").real(), 1.775);
    EXPECT_EQ(Real(again, "obj_depth"), 2251);
}

TEST_F(ControllerTest, TheFirstRoomWaitsForThePreferencesOrFiveSeconds)
{
    // No answer: nothing until 5 s after the preferences were asked for.
    g_Microseconds = 4999999;
    PerformEvent_All(EVENT_STEP, 2);
    EXPECT_TRUE(GameStandIns_RoomRequests().empty());
    EXPECT_EQ(Global("room_goto_val").real(), rm_Kestrelworks);
    g_Microseconds = 5000000;
    PerformEvent_All(EVENT_STEP, 2);
    ASSERT_EQ(GameStandIns_RoomRequests().size(), 1u);
    EXPECT_EQ(GameStandIns_RoomRequests()[0], rm_Kestrelworks);
    EXPECT_EQ(Global("PlayTestMode").real(), 1);
    EXPECT_EQ(Global("room_goto_val").real(), noone);
    PerformEvent_All(EVENT_STEP, 2);
    EXPECT_EQ(GameStandIns_RoomRequests().size(), 1u);

    // The preferences answering at once: the next end step goes.
    GameStandIns_RoomRequests().clear();
    screen->flags |= INSTANCE_DESTROYED;
    RemoveDestroyed();
    screen = Create(obj_SCREEN, 32, 0);
    PerformEvent_All(EVENT_STEP, 2);
    EXPECT_TRUE(GameStandIns_RoomRequests().empty());
    SetGlobal("fully_initialized", 1);
    PerformEvent_All(EVENT_STEP, 2);
    ASSERT_EQ(GameStandIns_RoomRequests().size(), 1u);
    EXPECT_EQ(GameStandIns_RoomRequests()[0], rm_Kestrelworks);
}

TEST_F(ControllerTest, ANewGameArrivesAtTheSpawnMarker)
{
    // As the title's new game does it.
    GameFrame frame("test", screen, screen, 0, nullptr);
    Script("GoToRoom", screen, {RoomOf("rm_IN_01_brokenshallows"), 1, obj_charmaker, "obj"});
    EXPECT_EQ(Phase(), 3);
    std::vector<double> phases{Phase()};
    for (int32_t i = 0; i < 200 && Phase() != 1; ++i) {
        if (!GameStandIns_RoomRequests().empty())
            ChangeRoom();
        Frame();
        if (phases.back() != Phase())
            phases.push_back(Phase());
    }
    EXPECT_EQ(phases, (std::vector<double>{3, 2, 1}));
    EXPECT_EQ(Run_CurrentRoomIndex, RoomOf("rm_IN_01_brokenshallows"));
    CGameInstance* player = One(obj_char);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->x, 96);
    EXPECT_EQ(player->y, 160);
    EXPECT_EQ(Global("char0").real(), player->id);
    EXPECT_EQ(Real(player, "p"), 0);
    EXPECT_EQ(Global("transX").real(), -999999);
    EXPECT_EQ(Real(screen, "fade"), 0);
    EXPECT_EQ(Real(screen, "justDied"), 0);
}

TEST_F(ControllerTest, TheFadeOutChangesRoomOnItsFifthStepAboveOneThenItsFourth)
{
    Arrive(RoomOf("rm_IN_01_brokenshallows"));
    for (int32_t change = 0; change < 2; ++change) {
        GameFrame frame("test", screen, screen, 0, nullptr);
        Script("GoToRoom", screen, {RoomOf("rm_IN_03_Tut_Combat"), 1, 2, "cid"});
        EXPECT_EQ(Real(screen, "t"), 0);
        int32_t above = 0, requested = 0;
        for (int32_t step = 1; step <= 40 && !requested; ++step) {
            Frame();
            if (!above && Real(screen, "fade") > 1)
                above = step;
            if (!GameStandIns_RoomRequests().empty())
                requested = step;
        }
        EXPECT_EQ(above, 13);
        EXPECT_EQ(requested, change == 0 ? 17 : 16);
        EXPECT_EQ(GameStandIns_RoomRequests().back(), RoomOf("rm_IN_03_Tut_Combat"));
        EXPECT_EQ(Phase(), 2);
        EXPECT_EQ(Real(screen, "preFade"), 1);
        EXPECT_EQ(Global("pretrans_room").real(), RoomOf("rm_IN_01_brokenshallows"));
        ChangeRoom();
        // After an ordinary door the second cover clears in 5 steps.
        for (int32_t step = 1; step <= 5; ++step) {
            EXPECT_GT(Real(screen, "preFade"), 1e-9) << step;
            Frame();
        }
        EXPECT_NEAR(Real(screen, "preFade"), 0, 1e-9);
        for (int32_t i = 0; i < 100 && Phase() != 1; ++i)
            Frame();
        EXPECT_EQ(Phase(), 1);
        Run_CurrentRoomIndex = RoomOf("rm_IN_01_brokenshallows");
    }
}

TEST_F(ControllerTest, ADeathRespawnsAtTheCheckpointWithItsHealth)
{
    for (const bool bossRush : {false, true}) {
        SCOPED_TRACE(bossRush);
        SetGlobal("globalphase", 2);
        Arrive(RoomOf("rm_IN_01_brokenshallows"));
        SetGlobal("checkpointRoom", RoomOf("rm_IN_01_brokenshallows"));
        SetGlobal("checkpointX", 200);
        SetGlobal("checkpointY", 180);
        SetGlobal("checkpointHP", 3);
        SetGlobal("checkpointHealthStash", 2);
        if (bossRush)
            Create(obj_BossRush, 0, 0);
        double journalled = 0;
        {
            GameFrame frame("test", data, data, 0, nullptr);
            Script("UnsavedEvent", data, {"Room99", "Room", 99});
            journalled = ds_map_size(Get(data, "unsavedEvents")).real();
        }
        ASSERT_GT(journalled, 0);
        ASSERT_NE(One(obj_char), nullptr);
        CharDie(One(obj_char));
        int32_t i = 0;
        for (; i < 400 && GameStandIns_RoomRequests().empty(); ++i)
            Frame();
        ASSERT_FALSE(GameStandIns_RoomRequests().empty());
        EXPECT_EQ(Real(screen, "justDied"), 1);
        EXPECT_EQ(Real(screen, "redFade"), 0);   // cleared as the room is left
        // Progress since the last save is undone, except in a boss rush.
        {
            GameFrame frame("test", data, data, 0, nullptr);
            EXPECT_EQ(ds_map_size(Get(data, "unsavedEvents")).real(), bossRush ? journalled : 0);
        }
        ChangeRoom();
        // The second cover clears slowly after a death: 34 steps.
        int32_t steps = 0;
        while (Real(screen, "preFade") > 1e-9 && steps < 100) {
            Frame();
            ++steps;
        }
        EXPECT_EQ(steps, 34);
        CGameInstance* player = One(obj_char);
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->x, 200);
        EXPECT_EQ(player->y, 180);
        EXPECT_EQ(Real(player, "hp"), 3);
        EXPECT_EQ(Real(player, "healthStash"), 2);
        EXPECT_EQ(Real(player, "invincible"), 60);
        for (int32_t k = 0; k < 100 && Phase() != 1; ++k)
            Frame();
        EXPECT_EQ(Phase(), 1);
        EXPECT_TRUE(All(obj_deadchar).empty());
        for (CGameInstance* rush : All(obj_BossRush))
            rush->flags |= INSTANCE_DESTROYED;
        RemoveDestroyed();
    }
}

TEST_F(ControllerTest, RoomStartFindsTheEntry)
{
    GameFrame frame("test", screen, screen, 0, nullptr);
    // A warp: 40 right of and 32 below the pad, and the dead come back.
    ds_map_replace(Get(data, "deadEnemies"), "k", 1);
    SetGlobal("transobj", obj_WarpPad);
    SetGlobal("transcid", -999999);
    SetGlobal("transX", -999999);
    SetGlobal("transY", -999999);
    SetGlobal("shadowAngle", 113);
    SetGlobal("roomKills", 4);
    StartRoom(RoomOf("rm_IN_03_Tut_Combat"), [this] { Create(obj_WarpPad, 300, 100); });
    EXPECT_EQ(Global("transX").real(), 340);
    EXPECT_EQ(Global("transY").real(), 132);
    EXPECT_EQ(ds_map_size(Get(data, "deadEnemies")).real(), 0);
    EXPECT_EQ(Global("shadowAngle").real(), 135);
    EXPECT_EQ(Global("roomKills").real(), 0);

    // No entry instance, no point, no spawn marker: the middle of the view.
    ds_map_replace(Get(data, "deadEnemies"), "k", 1);
    SetGlobal("transobj", obj_charmaker);
    SetGlobal("transX", -999999);
    SetGlobal("transY", -999999);
    SetGlobal("shadowAngle", 100);
    StartRoom(RoomOf("rm_C_Central"));
    EXPECT_EQ(Global("transX").real(), 240);
    EXPECT_EQ(Global("transY").real(), 135);
    EXPECT_EQ(ds_map_size(Get(data, "deadEnemies")).real(), 1);
    EXPECT_EQ(Global("shadowAngle").real(), 90);

    // A cid names the door: its facing and walk-in come with it.
    SetGlobal("transobj", noone);
    SetGlobal("transcid", 2);
    SetGlobal("transX", -999999);
    StartRoom(RoomOf("rm_IN_01_brokenshallows"));
    EXPECT_EQ(Global("transX").real(), 448);
    EXPECT_EQ(Global("transY").real(), 136);
    ASSERT_NE(Instance_Find(Global("transobj").i32()), nullptr);
    EXPECT_EQ(Real(Instance_Find(Global("transobj").i32()), "justExited"), 1);
}

TEST_F(ControllerTest, ADoorLeadsThroughTheFadeToTheDoorOfTheNextRoom)
{
    Arrive(RoomOf("rm_IN_01_brokenshallows"));
    {
        // What the door does when the player walks through it: the next room's door back is the entry.
        GameFrame frame("test", screen, screen, 0, nullptr);
        Script("GoToRoom", screen, {RoomOf("rm_IN_03_Tut_Combat"), 1, 14, "cid"});
    }
    for (int32_t i = 0; i < 200 && (Phase() != 1 || Run_CurrentRoomIndex != RoomOf("rm_IN_03_Tut_Combat")); ++i) {
        if (!GameStandIns_RoomRequests().empty())
            ChangeRoom();
        Frame();
    }
    ASSERT_EQ(Run_CurrentRoomIndex, RoomOf("rm_IN_03_Tut_Combat"));
    ASSERT_EQ(Phase(), 1);
    CGameInstance* player = One(obj_char);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->x, 24);
    EXPECT_EQ(player->y, 136);
    CGameInstance* door = Instance_Find(Global("transobj").i32());
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(Real(door, "cid"), 14);
    EXPECT_EQ(Real(door, "justExited"), 1);
    // Wherever the player goes, the view stays inside the room.
    for (const auto& [px, py] : {std::pair{470.0, 260.0}, std::pair{5.0, 5.0}, std::pair{240.0, 135.0}}) {
        player->x = px;
        player->y = py;
        for (int32_t i = 0; i < 40; ++i) {
            Frame();
            const double x = Global("XView_0").real(), y = Global("YView_0").real();
            ASSERT_GE(x, 0);
            ASSERT_GE(y, 0);
            ASSERT_LE(x + Global("WView_0").real(), Global("roomWid").real());
            ASSERT_LE(y + Global("HView_0").real(), Global("roomHei").real());
        }
    }
    EXPECT_EQ(Global("roomWid").real(), 480);
    EXPECT_EQ(Global("WView_0").real(), 480);
}

} // namespace
} // namespace game

namespace game {
namespace {

// The calls made to the player's and the enemies' scripts, by name and first argument.
std::vector<std::pair<std::string, double>> g_Calls;

DynValue* RecordChangeState(CGameInstance*, CGameInstance*, DynValue* result, int32_t argc, DynValue** args)
{
    g_Calls.emplace_back("Char_ChangeState", argc > 0 ? args[0]->real : 0);
    result->Assign(DynValue_Real(0));
    return result;
}
DynValue* RecordReset(CGameInstance*, CGameInstance*, DynValue* result, int32_t, DynValue**)
{
    g_Calls.emplace_back("Char_Reset", 0);
    result->Assign(DynValue_Real(0));
    return result;
}
DynValue* RecordTakeDmg(CGameInstance*, CGameInstance*, DynValue* result, int32_t argc, DynValue** args)
{
    g_Calls.emplace_back("Enemy_TakeDmg", argc > 2 ? args[2]->real : 0);
    result->Assign(DynValue_Real(0));
    return result;
}

class ControllerFlowTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        g_Calls.clear();
        StandInScript("Char_ChangeState", RecordChangeState);
        StandInScript("Char_Reset", RecordReset);
        StandInScript("Enemy_TakeDmg", RecordTakeDmg);
    }
    // The controller's begin step alone (the input managers' need a whole input layer).
    void BeginStep() { Call("qxs_Object_SCREEN_Step_1", screen); }
    // An enemy with the fields the enemies' own base gives it.
    CGameInstance* Enemy(double x, double y)
    {
        CGameInstance* enemy = Create(gworld::Walker, x, y);
        for (const auto& [name, value] : std::initializer_list<std::pair<const char*, double>>{
                 {"boss", 0}, {"enemyState", 0}, {"camImportance", 0}, {"deactivateInstance", 0}, {"crystalizedByGun", 0},
                 {"spriteSize", 16}, {"type", 0}, {"bloodcolor", 255}, {"hp", 5}, {"critDeath", 0}})
            Set(enemy, name, value);
        return enemy;
    }
};

TEST_F(ControllerFlowTest, TheBeginStepCountsThePauseDownAndSeesEnemiesOnScreen)
{
    SetGlobal("allPause", 2.5);
    const double expected[][2] = {{1.5, 0}, {0.5, 0}, {0, 1}, {0, 0}};
    for (const auto& [pause, stall] : expected) {
        BeginStep();
        EXPECT_DOUBLE_EQ(Global("allPause").real(), pause);
        EXPECT_EQ(Real(screen, "oneFramePauseStall"), stall);
    }
    // The view is at (0, 0): an enemy 32 pixels left of it is on screen, 33 is not.
    CGameInstance* player = Create(obj_char, 100, 100);
    CGameInstance* enemy = Enemy(-32, 100);
    BeginStep();
    EXPECT_EQ(Real(screen, "enemiesOnscreen"), 1);
    EXPECT_EQ(Global("char0").real(), player->id);
    EXPECT_EQ(Global("char1").real(), noone);
    enemy->x = -33;
    BeginStep();
    EXPECT_EQ(Real(screen, "enemiesOnscreen"), 0);
    // The room-change timer runs 1, 2, 0.
    SetGlobal("roomchangetimeractive", 1);
    BeginStep();
    EXPECT_EQ(Global("roomchangetimeractive").real(), 2);
    BeginStep();
    EXPECT_EQ(Global("roomchangetimeractive").real(), 0);
}

TEST_F(ControllerFlowTest, TheBeginStepFreesTheStructuresOfOwnersThatAreGone)
{
    GameFrame frame("test", screen, screen, 0, nullptr);
    CGameInstance* owner = Create(gworld::Mover, 10, 10);
    const Value kept = [&] {
        GameFrame as("owner", owner, owner, 0, nullptr);
        return Script("ds_list_createSafe", owner);
    }();
    const Value tagged = [&] {
        GameFrame as("owner", owner, owner, 0, nullptr);
        return Script("ds_list_createSafe", owner, {1});
    }();
    const Value orphan = Script("ds_list_createSafe", screen);
    // The controller owns the orphan's row; make its owner one that is gone.
    Value rows = Global("allSafeLists");
    Value row = rows[2];
    row.Set(1, noone);
    rows.Set(2, row);
    SetGlobal("allSafeLists", rows);
    BeginStep();
    EXPECT_TRUE(ds_exists(kept, 2));
    EXPECT_FALSE(ds_exists(tagged, 2));
    EXPECT_FALSE(ds_exists(orphan, 2));
    ASSERT_TRUE(Global("allSafeLists").v.Kind() == KIND_ARRAY);
    EXPECT_EQ(Global("allSafeLists")[0][0].real(), kept.real());
}

TEST_F(ControllerFlowTest, ACameraCueOfOneSecondStagesTakes90Steps)
{
    Create(obj_char, 500, 500);
    SetGlobal("globalphase", 1);
    for (const auto& [name, value] : std::initializer_list<std::pair<const char*, double>>{
             {"roomWid", 2000}, {"roomHei", 2000}, {"roommaxvscale", 2},
             {"camState", 1}, {"camCueState", 0}, {"camCueLerper", 0}, {"camCueHoldT", 0}, {"camCueTimeStart", 1},
             {"camCueTimeHold", 1}, {"camCueTimeEnd", 1}, {"camCueStartX", 500}, {"camCueStartY", 500},
             {"camCueX", 800}, {"camCueY", 600}, {"camCueStartZoom", 1}, {"camCueZoom", 1.5}})
        SetGlobal(name, value);
    int32_t steps = 0;
    while (Global("camState").real() == 1 && steps < 200) {
        Frame();
        ++steps;
        if (steps == 30) {
            EXPECT_EQ(Global("camCueState").real(), 1);
            EXPECT_NEAR(Global("camx").real(), 800, 1e-9);
            EXPECT_NEAR(Global("vscale").real(), 1.5, 1e-9);
        }
    }
    EXPECT_EQ(steps, 90);
    EXPECT_EQ(Real(screen, "letterboxT"), 2);
    // The players stand still from the first step and take control back at the end.
    ASSERT_GE(g_Calls.size(), 2u);
    EXPECT_EQ(g_Calls.front(), (std::pair<std::string, double>{"Char_ChangeState", 0}));
    EXPECT_EQ(g_Calls.back(), (std::pair<std::string, double>{"Char_ChangeState", 1}));
}

TEST_F(ControllerFlowTest, TheWakeUpClearsTheScreenAndGetsThePlayerUpAtEitherFrameRate)
{
    for (const double dt : {1.0, 0.5}) {
        SCOPED_TRACE(dt);
        g_Calls.clear();
        SetGlobal("dt_factor", dt);
        SetGlobal("dt_alarm_factor", 1 / dt);
        CGameInstance* player = Create(obj_char, 100, 100);
        CGameInstance* enemy = Enemy(200, 120);
        CGameInstance* far = Enemy(900, 120);
        SetGlobal("globalphase", 7);
        Set(screen, "t", 0);
        Set(screen, "fade", 0);
        double clearedAt = -1, upAt = -1;
        int32_t steps = 0;
        while (Phase() == 7 && steps < 400) {
            const double t = Real(screen, "t");
            Frame();
            ++steps;
            if (clearedAt < 0 && !g_Calls.empty())
                clearedAt = t;
            if (upAt < 0 && Get(player, "gettingUp").IsReal())
                upAt = t;
        }
        EXPECT_EQ(clearedAt, 17);
        EXPECT_EQ(upAt, 60);
        EXPECT_EQ(Phase(), 1);
        EXPECT_NEAR(Real(screen, "fade"), 0, 1e-9);
        EXPECT_EQ(g_Calls, (std::vector<std::pair<std::string, double>>{{"Enemy_TakeDmg", 999}}));
        EXPECT_EQ(Real(enemy, "hp"), 0);
        EXPECT_EQ(Real(enemy, "critDeath"), 1);
        EXPECT_EQ(Real(far, "hp"), 5);
        EXPECT_EQ(All(obj_bloodpart).size(), 28u);
        for (CGameInstance* i = room.firstActive; i; i = i->next)
            if (i != screen && i != data)
                i->flags |= INSTANCE_DESTROYED;
        RemoveDestroyed();
    }
}

} // namespace
} // namespace game

namespace game {
namespace {

QXS_BUILTIN(ds_map_add);

// What the saving scripts and the engine were asked during a completion.
struct SaveCalls {
    std::vector<double> applied;   // maps handed to an apply script
    std::vector<double> deleted;   // buffers deleted
} g_Save;

// Buffers read back: the cloud copy's 700 and the loaded 100 are maps, 666 is not.
DynValue* CloudToBuffer(CGameInstance*, CGameInstance*, DynValue* result, int32_t, DynValue** args)
{
    result->Assign(DynValue_Real(std::string(args[0]->str->text) == "bad" ? 666 : 700));
    return result;
}
DynValue* BufferToMap(CGameInstance*, CGameInstance*, DynValue* result, int32_t, DynValue** args)
{
    const double buffer = args[0]->real;
    result->Assign(DynValue_Real(buffer == 666 ? -4 : buffer * 10 + 1));
    return result;
}
DynValue* ApplyMap(CGameInstance*, CGameInstance*, DynValue* result, int32_t, DynValue** args)
{
    g_Save.applied.push_back(args[0]->real);
    result->Assign(DynValue_Real(1));
    return result;
}
void F_BufferDelete(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    g_Save.deleted.push_back(args[0].real);
}

class ControllerAsyncTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        g_Save = SaveCalls{};
        StandInScript("scr_cloud_str2buff", CloudToBuffer);
        StandInScript("scr_ds_map_secure_load_buffer_EX", BufferToMap);
        StandInScript("scr_ds_map_destroy_EX", Nothing);
        StandInScript("LoadDataMap", ApplyMap);
        StandInScript("LoadGamePrefMap", ApplyMap);
        Code_Function_Replace("buffer_delete", F_BufferDelete);
    }
    // The engine's asynchronous save and load event for a finished request.
    void Finish(double id, double status)
    {
        GameFrame frame("test", screen, screen, 0, nullptr);
        Value map = ds_map_create();
        ds_map_add(map, "id", id);
        ds_map_add(map, "status", status);
        g_AsyncLoad = map.i32();
        Call("qxs_Object_SCREEN_Other_72", screen);
        g_AsyncLoad = -1;
    }
};

TEST_F(ControllerAsyncTest, LoadsTakeAValidCloudCopyFirstAndTheLoadedBufferSecond)
{
    const struct {
        Value cloud;
        double status;
        std::vector<double> applied, deleted;
    } cases[] = {
        {"", 1, {1001}, {100}},           // an empty cloud text is no copy
        {"x", 1, {1001}, {100}},          // nor is one character
        {"abc", 1, {7001}, {700, 100}},   // a cloud copy wins; the loaded buffer still goes
        {-1, 0, {}, {100}},               // a failed load with no copy applies nothing
        {"bad", 1, {1001}, {666, 100}},   // a copy that is no map counts as absent
        {"abc", 0, {7001}, {700, 100}},   // a failed load still takes the cloud copy
    };
    for (const auto& c : cases) {
        g_Save = SaveCalls{};
        SetGlobal("loadGameAsyncID", 5);
        SetGlobal("loadGameAsyncBuffer", 100);
        SetGlobal("loadGameAsyncBufferCloud", c.cloud);
        Finish(5, c.status);
        EXPECT_EQ(g_Save.applied, c.applied) << c.status;
        EXPECT_EQ(g_Save.deleted, c.deleted) << c.status;
        EXPECT_EQ(Global("loadGameAsyncID").real(), -1);
        EXPECT_EQ(Global("loadGameAsyncBufferCloud").real(), -1);
    }
    // An event for no pending request changes nothing.
    g_Save = SaveCalls{};
    Finish(5, 1);
    Finish(-1, 1);
    EXPECT_TRUE(g_Save.applied.empty());
    EXPECT_TRUE(g_Save.deleted.empty());
}

TEST_F(ControllerAsyncTest, AFailedSaveIsReportedAndStaysForAnotherTry)
{
    SetGlobal("saveGameAsyncID", 9);
    SetGlobal("hudSavingT", 30);
    Finish(9, 0);
    EXPECT_EQ(Global("saveFailed").real(), 1);
    EXPECT_EQ(Global("saveGameAsyncID").real(), 9);
    SetGlobal("saveFailed", 0);
    Finish(9, 1);
    EXPECT_EQ(Global("saveFailed").real(), 0);
    EXPECT_EQ(Global("saveGameAsyncID").real(), -1);
    EXPECT_EQ(Global("hudSavingT").real(), 0);
}

TEST_F(ControllerAsyncTest, ThePreferencesLoadReleasesTheFirstRoomEvenWhenItFails)
{
    SetGlobal("loadPrefAsyncID", 11);
    SetGlobal("loadPrefAsyncBuffer", 100);
    Set(data, "lastSaveSlotPlayed", 2);
    PerformEvent_All(EVENT_STEP, 2);
    EXPECT_TRUE(GameStandIns_RoomRequests().empty());
    Finish(11, 0);
    EXPECT_EQ(Real(data, "lastSaveSlotPlayed"), 0);
    EXPECT_EQ(Global("fully_initialized").real(), 1);
    EXPECT_EQ(Global("loadPrefAsyncID").real(), -1);
    EXPECT_TRUE(g_Save.applied.empty());
    PerformEvent_All(EVENT_STEP, 2);
    ASSERT_EQ(GameStandIns_RoomRequests().size(), 1u);
    EXPECT_EQ(GameStandIns_RoomRequests()[0], rm_Kestrelworks);
}

} // namespace
} // namespace game

namespace game {
namespace {

QXS_BUILTIN(ds_grid_get);
QXS_BUILTIN(ds_grid_set);
QXS_BUILTIN(ds_grid_width);
QXS_BUILTIN(ds_grid_height);

// The calls made to scripts the set-up and the events hand work to, by name with their arguments.
std::vector<std::pair<std::string, std::vector<double>>> g_Handed;

template <const char* Name>
DynValue* Handed(CGameInstance*, CGameInstance*, DynValue* result, int32_t argc, DynValue** args)
{
    std::vector<double> reals;
    for (int32_t i = 0; i < argc; ++i)
        reals.push_back(args[i]->kind == KIND_REAL ? args[i]->real : -1);
    g_Handed.emplace_back(Name, reals);
    result->Assign(DynValue_Real(0));
    return result;
}
std::vector<std::string> HandedNames()
{
    std::vector<std::string> names;
    for (const auto& [name, args] : g_Handed)
        names.push_back(name);
    return names;
}

constexpr char kAchievementsInit[] = "achievementsInit", kAchievementsLoad[] = "achievementsLoad",
               kAchievementsSave[] = "achievementsSave", kLoadDevPrefs[] = "LoadDevPrefs",
               kXB1SystemEvents[] = "XB1SystemEvents", kXboxPair[] = "XboxPairUserToController",
               kScreenShake[] = "ScreenShake", kScreenOffset[] = "ScreenOffset", kS2d[] = "S2d_";

// Shader handles: each (shader, name) asked for gets the next number, uniforms from 1, samplers from 500.
std::map<std::pair<int32_t, std::string>, double> g_Uniforms, g_Samplers;
void HandleOf(std::map<std::pair<int32_t, std::string>, double>& table, double first, DynValue* result, DynValue* args)
{
    const auto key = std::make_pair(int32_t(args[0].real), std::string(args[1].str->text));
    if (!table.count(key))
        table[key] = first + double(table.size());
    result->Assign(DynValue_Real(table[key]));
}
void F_Uniform(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    HandleOf(g_Uniforms, 1, result, args);
}
void F_Sampler(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    HandleOf(g_Samplers, 500, result, args);
}

// What random(n) was asked for, in order; it answers 0, so every chance comes true.
std::vector<double> g_RandomRanges;
void F_RandomZero(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    g_RandomRanges.push_back(args[0].real);
    result->Assign(DynValue_Real(0));
}

// The keys pressed in this step.
std::set<double> g_KeysPressed;
void F_KeyPressed(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    result->Assign(DynValue_Real(g_KeysPressed.count(args[0].real) ? 1 : 0));
}

// Room names, with one room whose name marks it hidden from the developers' room selector.
constexpr int32_t kHiddenRoom = 9000;
void F_RoomName(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    result->AssignCString(args[0].real == kHiddenRoom ? "_rm_Hidden" : Room_GetName(int32_t(args[0].real)));
}

class ControllerSetUpTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        g_Handed.clear();
        g_Uniforms.clear();
        g_Samplers.clear();
        StandInScript("achievementsInit", Handed<kAchievementsInit>);
        StandInScript("achievementsLoad", Handed<kAchievementsLoad>);
        StandInScript("achievementsSave", Handed<kAchievementsSave>);
        StandInScript("LoadDevPrefs", Handed<kLoadDevPrefs>);
        StandInScript("XB1SystemEvents", Handed<kXB1SystemEvents>);
        StandInScript("XboxPairUserToController", Handed<kXboxPair>);
        Code_Function_Replace("shader_get_uniform", F_Uniform);
        Code_Function_Replace("shader_get_sampler_index", F_Sampler);
    }
    // The controller made again, as at start-up (its companions come again with it).
    CGameInstance* CreateAgain()
    {
        g_Handed.clear();
        return Create(obj_SCREEN, 32, 0);
    }
    // The high-score table as (score, name) rows.
    std::vector<std::pair<double, std::string>> Scores()
    {
        GameFrame frame("test", screen, screen, 0, nullptr);
        std::vector<std::pair<double, std::string>> rows;
        const Value grid = Global("highScoreGrid");
        for (int32_t r = 0; r < ds_grid_height(grid).real(); ++r) {
            const Value name = ds_grid_get(grid, 1, r);
            rows.emplace_back(ds_grid_get(grid, 0, r).real(), name.v.Kind() == KIND_STRING ? name.v.str->text : "?");
        }
        return rows;
    }
    void Event(int32_t number, const std::vector<std::pair<const char*, Value>>& fields)
    {
        GameFrame frame("test", screen, screen, 0, nullptr);
        Value map = ds_map_create();
        for (const auto& [key, value] : fields)
            ds_map_add(map, key, value);
        g_AsyncLoad = map.i32();
        Call(("qxs_Object_SCREEN_Other_" + std::to_string(number)).c_str(), screen);
        g_AsyncLoad = -1;
    }
};

TEST_F(ControllerSetUpTest, TheSetUpGivesRecordsTablesAndHandlesTheirFirstValues)
{
    // A high-score file and a leftover file exist; the device is a phone.
    TestFileAreas::Write(areas.save + "highscores.dat", "55\nAce\n");
    TestFileAreas::Write(areas.save + "data.dat", "x");
    screen = CreateAgain();
    GameFrame frame("test", screen, screen, 0, nullptr);
    EXPECT_EQ(HandedNames(), (std::vector<std::string>{"LoadDevPrefs", "achievementsInit", "achievementsLoad"}));

    // Counters, prompts and presentation.
    const std::pair<const char*, double> fields[] = {
        {"brklogoAlpha", 0},     {"finalGearBitNumber", 186}, {"rumbleAmount", 1},      {"mapPrompt", noone},
        {"swapWeaponPrompt", noone}, {"menuTextImportedSuccess", 0}, {"screenShotCount", 0}, {"framecount", 0},
        {"fadeStall", 0},        {"hasLevelPreview", 0},       {"checkpointAtRoomStart", 0}, {"rightClickDeletes", 1},
        {"musicMuted", 0},       {"lightFlickerTimer", 0},     {"screenBlend", 16777215}, {"showOverlays", 1},
        {"oneFramePauseStall", 0}, {"roomSelect", 0},          {"instSelected", noone}, {"editorSavedRoom", rm__rm_INIT}};
    for (const auto& [name, value] : fields)
        EXPECT_EQ(Real(screen, name), value) << name;
    const std::pair<const char*, double> globals[] = {
        {"globalCreditsMusic", noone}, {"video_render_surface", noone}, {"video_skip_txt_gamepad", noone},
        {"playT_tics", 0},           {"PlayTestMode", 1},             {"savePlayData", 1},
        {"masterMuffleSound", 0},    {"vMouseX", 480},                {"vMouseY", 270},
        {"h_Luma_val", 0},           {"h_Bright_val", 1},             {"shadowAlpha", 0.333333333333333},
        {"shadowAngle", 45},         {"screenHardLight", -999999},    {"parallaxDodge", -999999},
        {"overlayBrightnessOverride", -999999}, {"GammaValue", 1},   {"gamePause", 0},
        {"allPause", 0},             {"canEdit", 0},                  {"brkGodMode", 0},
        {"editorHasBeenInit", 1},    {"showDebugTools", 0}};
    for (const auto& [name, value] : globals)
        EXPECT_EQ(Global(name).real(), value) << name;
    // The display metrics beside the view: the GUI layer against the view, the application surface.
    EXPECT_EQ(Global("borderAlpha").real(), 1);
    EXPECT_EQ(Global("appSurfaceScale").real(), 1);
    EXPECT_GT(Global("guiW").real(), 0);
    EXPECT_EQ(Global("guiRatio").real(), Global("guiW").real() / 480);
    EXPECT_EQ(array_length_1d(Global("lastApplicationPos")).real(), 4);
    EXPECT_EQ(Global("appW").real(), Global("appPos")[2].real() - Global("appPos")[0].real());
    EXPECT_EQ(Global("appH").real(), Global("appPos")[3].real() - Global("appPos")[1].real());
    EXPECT_EQ(std::string(Global("fileSaveDirectory").v.str->text), "NONE");
    EXPECT_EQ(std::string(Global("menuAction").v.str->text), "none");
    EXPECT_EQ(std::string(Global("playerName")[3].v.str->text), "");
    EXPECT_TRUE(Global("distortSurface").IsUndefined());
    EXPECT_TRUE(ds_exists(Get(screen, "langToID"), 1));
    EXPECT_EQ(ds_map_size(Get(screen, "langToID")).real(), 0);   // no menu text file
    // A copy of the empty sprite receives the level preview.
    ASSERT_TRUE(Sprite_Exists(Global("spr_LevelPreview").i32()));
    EXPECT_NE(Global("spr_LevelPreview").real(), spr_none);
    EXPECT_EQ(Sprite_GetSprite(Global("spr_LevelPreview").i32())->width, Sprite_GetSprite(spr_none)->width);
    for (const char* overlay : {"showRankList", "surveryWalls", "showShootResponse", "showSoundsPlayed"})
        EXPECT_EQ(Real(screen, overlay), 0) << overlay;

    // The sound tables, the sprite heights, and the sound registry made the safe way.
    EXPECT_DOUBLE_EQ(Global("globalSoundVolumes")[snd_HalFireBall].real(), 200);
    EXPECT_EQ(Global("globalSoundPitches")[snd_HalDiamondSummon].real(), 3);
    EXPECT_EQ(ds_map_size(Global("spriteZheights")).real(), 5);
    bool registered = false;
    const Value maps = Global("allSafeMaps");
    for (int32_t i = 0; i < array_length_1d(maps).real(); ++i)
        registered |= maps[i][0].real() == Global("globalSoundsPlayed").real();
    EXPECT_TRUE(registered);

    // On a phone the high-score table stays empty whatever files exist, and the leftover file stays.
    EXPECT_EQ(ds_grid_width(Global("highScoreGrid")).real(), 2);
    EXPECT_EQ(Scores(), (std::vector<std::pair<double, std::string>>(20, {0, ""})));
    EXPECT_TRUE(std::filesystem::exists(areas.save + "data.dat"));

    // Each shader handle from its own shader and name; the same name in two shaders is two handles.
    const struct {
        const char* var;
        bool onScreen, sampler;
        int32_t shader;
        const char* name;
    } handles[] = {{"shaderHue", true, false, shd_Invincible, "hue"},
                   {"shadowObjSize", false, false, shd_DecorShadow, "in_shadowObjSize"},
                   {"overlayCharSampler", false, true, shd_ScreenOverlays, "in_Char"},
                   {"in_activeOverlays", false, false, shd_ScreenOverlays, "in_activeOverlays"},
                   {"shaderBloom", true, false, shd_ScreenOverlays, "in_bloom"},
                   {"shaderPulse", true, false, shd_ScreenOverlays, "in_pulse"},
                   {"shdOutlineSampler", false, true, shd_Outline, "in_OutlineSampler"},
                   {"shdDistortScreenColorB", true, false, shd_DistortScreen, "in_DistortColorB"},
                   {"shdGammaGammaValue", false, false, shd_Gamma, "in_gamma"},
                   {"SC_Leeway", false, false, shd_CharPaletteSwap, "in_leeway"},
                   {"SC_00a", false, false, shd_CharPaletteSwap, "in_paletteSwapColor0a"},
                   {"SC_13b", false, false, shd_CharPaletteSwap, "in_paletteSwapColor13b"},
                   {"u_blur_texel_size", false, false, shd_Blur_fixed, "texel_size"},
                   {"u_mirror_texel_size", false, false, shd_Mirror, "texel_size"},
                   {"u_mirror_fade_dir", false, false, shd_Mirror, "fade_dir"}};
    for (const auto& h : handles) {
        const auto& table = h.sampler ? g_Samplers : g_Uniforms;
        const auto found = table.find({h.shader, h.name});
        ASSERT_NE(found, table.end()) << h.var;
        EXPECT_EQ(h.onScreen ? Real(screen, h.var) : Global(h.var).real(), found->second) << h.var;
    }
    EXPECT_EQ(g_Uniforms.size(), 1u + 6 + 5 + 2 + 1 + 6 + 3 + 1 + 29 + 7);
    EXPECT_EQ(g_Samplers.size(), 4u + 1 + 1);
    EXPECT_NE(Global("u_blur_texel_size").real(), Global("u_mirror_texel_size").real());
    EXPECT_EQ(array_length_1d(Global("SC_ins")).real(), 1);
    EXPECT_EQ(array_length_1d(Global("SC_outs")).real(), 1);

    // Two voices for each kind of speaker, the one ending in 1 first; the dying badass is none of them.
    const std::pair<const char*, const char*> voices[] = {
        {"badassVoices", "snd_NPCBadass"},        {"botVoices", "snd_NPCBot"},
        {"birdFemaleVoices", "snd_NPCBird_Female"}, {"frogFemaleVoices", "snd_NPCFrog_Female"},
        {"lizardFemaleVoices", "snd_NPCLizard_Female"}, {"otterFemaleVoices", "snd_NPCOtter_Female"},
        {"tanookiFemaleVoices", "snd_NPCTanooki_Female"}, {"genericFemaleVoices", "snd_NPCGeneric_Female"},
        {"birdMaleVoices", "snd_NPCBird_Male"},   {"frogMaleVoices", "snd_NPCFrog_Male"},
        {"lizardMaleVoices", "snd_NPCLizard_Male"}, {"otterMaleVoices", "snd_NPCOtter_Male"},
        {"tanookiMaleVoices", "snd_NPCTanooki_Male"}, {"genericMaleVoices", "snd_NPCGeneric_Male"}};
    std::map<std::string, int32_t> soundByName;
    for (size_t i = 0; i < manifest.sounds.size(); ++i)
        soundByName[manifest.sounds[i].name] = int32_t(i);
    for (const auto& [name, prefix] : voices) {
        const Value table = Get(screen, name);
        ASSERT_EQ(array_length_1d(table).real(), 2) << name;
        for (int32_t i = 0; i < 2; ++i) {
            EXPECT_EQ(table[i].real(), soundByName.at(prefix + std::to_string(i + 1))) << name;
            EXPECT_NE(table[i].real(), snd_NPCBadassDie) << name;
        }
    }
}

TEST_F(ControllerSetUpTest, OnAComputerTheHighScoresGoOutAtGameEndAndComeBackAtStart)
{
    // A phone writes no table; it saves its achievements all the same.
    Call("qxs_Object_SCREEN_Other_3", screen);
    EXPECT_FALSE(std::filesystem::exists(areas.save + "highscores.dat"));
    EXPECT_EQ(HandedNames(), (std::vector<std::string>{"achievementsSave"}));

    // A faked computer writes all 20 rows, two lines each, whatever they hold.
    SetGlobal("os_fake", 1);
    {
        GameFrame frame("test", screen, screen, 0, nullptr);
        ds_grid_set(Global("highScoreGrid"), 0, 0, 1250.5);
        ds_grid_set(Global("highScoreGrid"), 1, 0, "Drifter");
        ds_grid_set(Global("highScoreGrid"), 0, 19, 3);
        ds_grid_set(Global("highScoreGrid"), 1, 19, "Last");
    }
    g_Handed.clear();
    Call("qxs_Object_SCREEN_Other_3", screen);
    EXPECT_EQ(HandedNames(), (std::vector<std::string>{"achievementsSave"}));
    std::ifstream file(areas.save + "highscores.dat");
    ASSERT_TRUE(file.good());
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    EXPECT_EQ(lines.size(), 40u);

    // Read back into the same rows by the next start on a computer.
    screen = CreateAgain();
    std::vector<std::pair<double, std::string>> expected(20, {0, ""});
    expected[0] = {1250.5, "Drifter"};
    expected[19] = {3, "Last"};
    EXPECT_EQ(Scores(), expected);
    EXPECT_EQ(Real(screen, "i"), 20);

    // The leftover file goes only when the real platform is a computer, whatever is faked.
    TestFileAreas::Write(areas.save + "data.dat", "x");
    CreateAgain();
    EXPECT_TRUE(std::filesystem::exists(areas.save + "data.dat"));
    SetGlobal("os_fake", -1);
    SetGlobal("os_real", 0);
    CreateAgain();
    EXPECT_FALSE(std::filesystem::exists(areas.save + "data.dat"));
}

TEST_F(ControllerSetUpTest, TheSystemDialogAndSocialEventsServeOnlyTheConsoleThatAsks)
{
    SetGlobal("account_picker_event_id", 7);
    SetGlobal("showing_account_picker", 1);
    SetGlobal("title_advance_state", 0);
    SetGlobal("force_p2_spawn", 0);
    const Value user = 4242;
    const std::vector<std::pair<const char*, Value>> picked = {{"id", 7}, {"user", user}, {"pad_index", 3}};
    // On the phone nothing changes.
    Event(75, {});
    Event(63, picked);
    Event(70, {{"id", 1}, {"score", 10}});
    SetGlobal("enableLog", 1);
    Event(70, {{"id", 1}});
    EXPECT_TRUE(g_Handed.empty());
    EXPECT_EQ(Global("showing_account_picker").real(), 1);
    EXPECT_EQ(Global("force_p2_spawn").real(), 0);
    EXPECT_EQ(Global("jid")[1].real(), -1);

    // On the console: its system events go to its handler; a picker result for another dialog is ignored.
    SetGlobal("os_real", 15);
    Event(75, {});
    EXPECT_EQ(HandedNames(), (std::vector<std::string>{"XB1SystemEvents"}));
    Event(63, {{"id", 8}, {"user", user}, {"pad_index", 3}});
    EXPECT_EQ(Global("showing_account_picker").real(), 1);
    // No user picked: the picker only closes.
    Event(63, {{"id", 7}, {"user", Global("pointer_null")}, {"pad_index", 3}});
    EXPECT_EQ(Global("showing_account_picker").real(), 0);
    EXPECT_EQ(Global("force_p2_spawn").real(), 0);
    // In the front end the user takes the pad.
    g_Handed.clear();
    SetGlobal("showing_account_picker", 1);
    Run_CurrentRoomIndex = 6;
    Event(63, picked);
    EXPECT_EQ(g_Handed, (std::vector<std::pair<std::string, std::vector<double>>>{{"XboxPairUserToController", {3, 4242}}}));
    EXPECT_EQ(Global("title_advance_state").real(), 1);
    EXPECT_EQ(Global("force_p2_spawn").real(), 0);
    // In the game they join as player two on that pad.
    Run_CurrentRoomIndex = RoomOf("rm_IN_01_brokenshallows");
    Event(63, picked);
    EXPECT_EQ(Global("jid")[1].real(), 3);
    EXPECT_EQ(Global("active_coop_user").real(), 4242);
    EXPECT_EQ(Global("force_p2_spawn").real(), 1);
    EXPECT_EQ(Global("title_advance_state").real(), 1);
}

TEST_F(ControllerSetUpTest, TheFinaleShakesTheWorldWhileTheHeroDies)
{
    StandInScript("ScreenShake", Handed<kScreenShake>);
    StandInScript("ScreenOffset", Handed<kScreenOffset>);
    StandInScript("S2d_", Handed<kS2d>);
    Arrive(RoomOf("rm_IN_01_brokenshallows"));
    CGameInstance* player = One(obj_char);
    ASSERT_NE(player, nullptr);
    Code_Function_Replace("random", F_RandomZero);
    // Dust, roof debris, and crumbs (the pool's pieces are all there; a crumb is one given that sprite).
    const auto effects = [&] {
        size_t crumbs = 0;
        for (CGameInstance* piece : All(obj_FadeDebri))
            crumbs += Real(piece, "sprite_index") == spr_RoofDebriBreak;
        return std::array<size_t, 3>{All(obj_SimpleEffect).size(), All(obj_BreakDebri).size(), crumbs};
    };
    const auto shaken = [&] {
        for (const auto& [name, args] : g_Handed)
            if (name == "ScreenShake" || name == "ScreenOffset")
                return true;
        return false;
    };
    const auto quake = [&](double dying, double rumble) {
        Set(data, "charIsDying", dying);
        Set(screen, "rumbleAmount", rumble);
        g_Handed.clear();
        g_RandomRanges.clear();
        Frame();
    };
    // No dying hero or no rumble: nothing at all.
    const std::array<size_t, 3> before = effects();
    for (const auto& [dying, rumble] : {std::pair{0.0, 1.0}, std::pair{1.0, 0.0}}) {
        SetGlobal("roomT", 10);
        quake(dying, rumble);
        EXPECT_FALSE(shaken());
        EXPECT_EQ(effects(), before);
    }

    // Every chance comes true: a shake and a kick, dust on an even frame, roof debris and a crumb.
    // Their chances are 1 in 3, 7, 23 and 15 at full strength, and wait longer at half.
    for (const auto& [rumble, debris, crumbs] : {std::tuple{1.0, 23.0, 15.0}, std::tuple{0.5, 28.0, 20.0}}) {
        SetGlobal("roomT", 10);
        const std::array<size_t, 3> was = effects();
        quake(1, rumble);
        EXPECT_EQ(HandedNames(), (std::vector<std::string>{"ScreenShake", "ScreenOffset"}));   // no flicker here
        for (const double range : {3.0, 7.0, debris, crumbs})
            EXPECT_NE(std::find(g_RandomRanges.begin(), g_RandomRanges.end(), range), g_RandomRanges.end()) << range;
        EXPECT_EQ(effects(), (std::array<size_t, 3>{was[0] + 1, was[1] + 1, was[2] + 1}));
    }
    CGameInstance* dust = All(obj_SimpleEffect).back();
    EXPECT_EQ(Real(dust, "sprite_index"), spr_EarthquakeDust);
    EXPECT_EQ(dust->y, Global("YView_0").real());
    EXPECT_EQ(Real(dust, "obj_depth"), 2240);
    CGameInstance* debris = All(obj_BreakDebri).back();
    EXPECT_EQ(Real(debris, "sprite_index"), spr_RoofDebri);
    EXPECT_EQ(Real(debris, "z"), debris->y - Global("YView_0").real() - 24);

    // An odd frame has no dust; a player in state 9 gets no roof debris; only the ember room flickers.
    Set(player, "charState", 9);
    SetGlobal("roomT", 11);
    std::array<size_t, 3> was = effects();
    quake(1, 1);
    EXPECT_EQ(effects(), (std::array<size_t, 3>{was[0], was[1], was[2] + 1}));
    EXPECT_EQ(Real(screen, "lightFlickerTimer"), 0);
    EXPECT_EQ(Global("overlayBrightnessOverride").real(), -999999);
    const int32_t played = Run_CurrentRoomIndex;
    Run_CurrentRoomIndex = rm_A_EmberRoom;
    quake(1, 1);
    Run_CurrentRoomIndex = played;
    EXPECT_EQ(g_Handed.front(), (std::pair<std::string, std::vector<double>>{"S2d_", {snd_Flicker, 40, 0, 2, 0.4}}));
    EXPECT_EQ(Real(screen, "lightFlickerTimer"), 2);   // 3 frames, one gone
    EXPECT_EQ(Global("overlayBrightnessOverride").real(), 1);

    // Shut behind the inventory like the camera.
    Set(screen, "inventoryShow", 1);
    Set(data, "playerHasMap", 1);
    was = effects();
    quake(1, 1);
    EXPECT_FALSE(shaken());
    EXPECT_EQ(effects(), was);
}

TEST_F(ControllerSetUpTest, TheRoomSelectorWalksFoldersAndSkipsHiddenRooms)
{
    g_KeysPressed.clear();
    Code_Function_Replace("keyboard_check_pressed", F_KeyPressed);
    SetGlobal("globalphase", 1);
    Code_Function_Replace("room_get_name", F_RoomName);
    const int32_t shown = RoomOf("rm_IN_01_brokenshallows"), hidden = kHiddenRoom;
    // Folder 0: rooms 0-29 with hidden ones at 0, 3 and 29; folder 1: a single room.
    {
        GameFrame frame("test", screen, screen, 0, nullptr);
        Value folders;
        for (int32_t e = 0; e < 30; ++e)
            folders.Set(at(0, e), e == 0 || e == 3 || e == 29 ? hidden : shown);
        folders.Set(at(1, 0), shown);
        Set(screen, "roomFolder", folders);
        Value names;
        names.Set(0, "Intro");
        names.Set(1, "Abyss");
        Set(screen, "roomFolderName", names);
    }
    Set(screen, "currentRoomFolder", 0);
    Set(screen, "currentRoomFolderElement", -1);
    CGameInstance* input = nullptr;
    for (CGameInstance* i = room.firstActive; i; i = i->next)
        if (i->id == Global("inputP1").i32())
            input = i;
    ASSERT_NE(input, nullptr);
    // The open chord: down held, back pressed.
    const auto chord = [&](bool on) {
        GameFrame frame("test", input, input, 0, nullptr);
        Value down = Get(input, "inputsDown_a"), last = Get(input, "inputsDownLastFrame_a");
        down.Set(4, on ? 1 : 0);
        down.Set(8, on ? 1 : 0);
        last.Set(8, 0);
        Set(input, "inputsDown_a", down);
        Set(input, "inputsDownLastFrame_a", last);
    };
    const auto step = [&](std::initializer_list<double> keys = {}) {
        g_KeysPressed = keys;
        Call("qxs_Object_SCREEN_Step_0", screen);
        g_KeysPressed.clear();
    };

    // Both developer switches off (as always): neither the chord nor the keys do anything.
    chord(true);
    step({13});
    EXPECT_EQ(Real(screen, "roomSelect"), 0);
    Set(screen, "roomSelect", 1);
    step({40});
    EXPECT_EQ(Real(screen, "currentRoomFolder"), 0);

    // Forced on: the chord opens it.
    SetGlobal("developerMode", 1);
    Set(screen, "roomSelect", 0);
    step();
    EXPECT_EQ(Real(screen, "roomSelect"), 1);
    chord(false);
    step();
    EXPECT_EQ(Global("frameskip_idlecnt").real(), 3);

    const struct {
        double key, folder, element, open;
    } walk[] = {
        {40, 1, -1, 1},   // down the folder list
        {40, 1, -1, 1},   // not past its end
        {38, 0, -1, 1},   // and up
        {38, 0, -1, 1},   // not above its start
        {39, 0, 1, 1},    // into the folder: its first room is hidden, so the second
        {40, 0, 2, 1},
        {40, 0, 4, 1},    // over the hidden room
        {38, 0, 2, 1},    // and back over it
        {37, 0, -1, 1},   // a page left from below 26 is the folder list
        {13, 0, 1, 1},    // confirm enters too
        {39, 0, 27, 1},   // a page right
        {39, 0, 28, 1},   // stops on the last room, which is hidden: one back
        {27, 0, -1, 1},   // back inside a folder returns to the list
        {27, 0, -1, 0},   // and from the list closes
    };
    for (const auto& w : walk) {
        step({w.key});
        EXPECT_EQ(Real(screen, "currentRoomFolder"), w.folder) << w.key << " " << w.element;
        EXPECT_EQ(Real(screen, "currentRoomFolderElement"), w.element) << w.key << " " << w.element;
        EXPECT_EQ(Real(screen, "roomSelect"), w.open) << w.key << " " << w.element;
    }
    EXPECT_EQ(Phase(), 1);

    // Confirm on a room goes there and closes.
    Set(screen, "roomSelect", 1);
    Set(screen, "currentRoomFolderElement", 2);
    step({13});
    EXPECT_EQ(Real(screen, "roomSelect"), 0);
    EXPECT_EQ(Phase(), 3);
    EXPECT_EQ(Global("transroom").real(), shown);
}

} // namespace
} // namespace game

namespace game {
namespace {

TEST_F(ControllerTest, TheInventoryOpensOnlyOnceThePlayerHasTheMap)
{
    Arrive(RoomOf("rm_IN_01_brokenshallows"));
    CGameInstance* player = One(obj_char);
    ASSERT_NE(player, nullptr);
    Set(screen, "select", 1);
    Frame();
    EXPECT_EQ(Real(screen, "inventoryShow"), 0);
    Set(data, "playerHasMap", 1);
    Set(screen, "select", 1);
    Frame();
    EXPECT_EQ(Real(screen, "inventoryShow"), 1);
    EXPECT_EQ(Real(player, "nowalk"), 2);   // the player stands still while it is shown
    // The same button shuts it; it stays shut while the screen fades.
    Set(screen, "select", 1);
    Frame();
    EXPECT_EQ(Real(screen, "inventoryShow"), 0);
    Set(screen, "fade", 0.5);
    Set(screen, "select", 1);
    Frame();
    EXPECT_EQ(Real(screen, "inventoryShow"), 0);
}

TEST_F(ControllerTest, StartOpensThePauseMenuInPlayButNotInTheStartUpRooms)
{
    Arrive(RoomOf("rm_IN_01_brokenshallows"));
    Set(screen, "start", 1);
    Run_CurrentRoomIndex = 5;
    Frame();
    EXPECT_TRUE(All(obj_Menus).empty());
    Run_CurrentRoomIndex = RoomOf("rm_IN_01_brokenshallows");
    Set(screen, "start", 1);   // the step maps the buttons anew each time
    Frame();
    ASSERT_EQ(All(obj_Menus).size(), 1u);
    EXPECT_EQ(Real(One(obj_Menus), "state"), Real(One(obj_Menus), "S_INGAME"));
    Frame();
    EXPECT_EQ(All(obj_Menus).size(), 1u);   // not while one is open
}

} // namespace
} // namespace game

namespace game {
namespace {

int g_P2Spawns = 0;

DynValue* CountP2Spawn(CGameInstance*, CGameInstance*, DynValue* result, int32_t, DynValue**)
{
    ++g_P2Spawns;
    result->Assign(DynValue_Real(1));
    return result;
}

TEST_F(ControllerTest, ASecondPlayerJoinsOnlyWhenTheFirstCanSpareIt)
{
    g_P2Spawns = 0;
    StandInScript("P2Spawn", CountP2Spawn);
    Arrive(RoomOf("rm_IN_01_brokenshallows"));
    Frame(12);
    CGameInstance* player = One(obj_char);
    ASSERT_NE(player, nullptr);
    Set(player, "charState", 1);
    SetGlobal("twoPlayerSetting", 1);
    SetGlobal("twoPlayerAllowed", 1);
    const struct {
        double hp, noCoop;
        int spawns;
        double mode;
    } cases[] = {{1, 0, 0, 0}, {3, 5, 0, 0}, {3, 0, 1, 1}};
    for (const auto& c : cases) {
        Set(player, "hp", c.hp);
        SetGlobal("noCoop", c.noCoop);
        SetGlobal("force_p2_spawn", 1);
        Frame();
        EXPECT_EQ(Global("force_p2_spawn").real(), 0) << c.hp;
        EXPECT_EQ(g_P2Spawns, c.spawns) << c.hp;
        EXPECT_EQ(Global("twoPlayerMode").real(), c.mode) << c.hp;
    }
}

} // namespace
} // namespace game

namespace game {
namespace {

TEST_F(ControllerTest, CoopIsHeldOffAfterTheTitleRoomsAndASecondPlayerIsCounted)
{
    Arrive(RoomOf("rm_IN_01_brokenshallows"));
    for (const double dt : {1.0, 0.5}) {
        SetGlobal("dt_factor", dt);
        Run_CurrentRoomIndex = 5;
        Frame();
        EXPECT_EQ(Global("noCoop").real(), 10);
        Run_CurrentRoomIndex = RoomOf("rm_IN_01_brokenshallows");
        int32_t steps = 0;
        while (Global("noCoop").real() > 0 && steps < 100) {
            Frame();
            ++steps;
        }
        EXPECT_EQ(steps, dt == 1 ? 10 : 20);
    }
    EXPECT_EQ(Global("twoPlayers").real(), 0);
    CGameInstance* second = Create(obj_char, 10, 10);
    Set(second, "p", 1);
    Frame();
    EXPECT_EQ(Global("twoPlayers").real(), 1);
    second->flags |= INSTANCE_DESTROYED;
    RemoveDestroyed();
    Create(obj_deadP2, 10, 10);
    Frame();
    EXPECT_EQ(Global("twoPlayers").real(), 1);
}

} // namespace
} // namespace game

namespace game {
namespace {

TEST_F(ControllerTest, AHeldConfirmFillsTheMeterIn22StepsAndBuysForItsCost)
{
    Arrive(RoomOf("rm_IN_01_brokenshallows"));
    Set(data, "playerHasMap", 1);
    Set(data, "gearbitsPerGear", 10);
    Set(data, "gearbitInventory", 100);
    Set(data, "healthStashUpgrades", 1);
    Set(data, "healthStashMaxUpgrades", 3);
    // A health-stash shop, as an upgrade station opens it.
    Set(screen, "inventoryLoadoutMode", 3);
    Set(screen, "mapOpenPlease", 0);
    Set(screen, "select", 0);
    Set(screen, "inventoryShow", 1);
    Set(screen, "inventoryPage", 0);
    Set(screen, "inventoryShowCounter", 2);   // shown for a while (the drawing counts it)
    int32_t steps = 0;
    for (; steps < 40 && Real(data, "healthStashUpgrades") == 1; ++steps) {
        Set(screen, "buttonLoadoutSelect", steps == 0 ? 1 : 2);
        Frame();
    }
    EXPECT_EQ(steps, 22);
    EXPECT_EQ(Real(data, "healthStashUpgrades"), 2);
    EXPECT_EQ(Real(data, "gearbitInventory"), 100 - (2 + 1) * 10);   // the cost in gears, 2 + upgrades so far
    EXPECT_EQ(Real(screen, "loadoutPressT"), 0);
    // Holding on does not buy again until the button is pressed anew.
    for (int32_t i = 0; i < 30; ++i)
        Frame();
    EXPECT_EQ(Real(data, "healthStashUpgrades"), 2);
    // Without the gearbits the meter does not start (the page finds that out in the step before).
    Set(data, "gearbitInventory", 5);
    Set(screen, "buttonLoadoutSelect", 0);
    Frame(12);
    Set(screen, "buttonLoadoutSelect", 1);
    Frame();
    EXPECT_EQ(Real(screen, "loadoutGearbitShowCounter"), 3);
    EXPECT_EQ(Real(screen, "loadoutPressT"), 0);
}

} // namespace
} // namespace game

namespace game {
namespace {

// The tutorial prompts, the map reveal, the map page and the touch actions. The prompt scripts are
// stood in as their contract reads (the controller's only view of them); phrases are one-element
// lists naming their row; sounds and the touched region are recorded and chosen by the test.
class ControllerMenuTest : public ControllerTest {
protected:
    struct Sound {
        double sound, pitch;
        int32_t frame;
    };

    void SetUp() override
    {
        ControllerTest::SetUp();
        s_Screen = screen;
        s_Sounds.clear();
        s_TutCalls.clear();
        s_TouchAction = 0;
        s_Frame = 0;
        ReplaceScript("TutStateChange", TutStateChange);
        ReplaceScript("TutTextStateChange", TutTextStateChange);
        ReplaceScript("TutCompleteState", TutCompleteState);
        ReplaceScript("ReadPhrase", ReadPhrase);
        ReplaceScript("S2d_", S2d);
        ReplaceScript("scr_touch_region_check", TouchRegionCheck);
        while (Sprite_Count() <= spr_Map)
            Sprite(16, 16);
        Sprite_GetSprite(spr_Map)->width = 1646;
        Sprite_GetSprite(spr_Map)->height = 1169;
    }

    // A frame, with the inventory's age counted as its drawing counts it.
    void Shown(int32_t n = 1)
    {
        for (int32_t i = 0; i < n; ++i) {
            ++s_Frame;
            Frame();
            const double dt = Global("dt_factor").real();
            const double c = Real(screen, "inventoryShowCounter");
            Set(screen, "inventoryShowCounter", Real(screen, "inventoryShow") > 0 ? c + dt : std::max(0.0, std::min(c, 17.0) - dt));
        }
    }
    // The frame in which the sound first played, 0 when it did not.
    static int32_t Played(double sound)
    {
        for (const Sound& s : s_Sounds)
            if (s.sound == sound)
                return s.frame;
        return 0;
    }
    static Value Phrase(double row)
    {
        Value phrase;
        phrase.Set(0, 1000 + row);
        return phrase;
    }
    // The row of the phrase a field holds.
    static double Row(const char* name) { return Get(s_Screen, name)[0].real() - 1000; }
    static constexpr double kCompleted = 1e6;

    static void ChangeTut(CGameInstance* self, double state)
    {
        if (Real(s_Screen, "tutState") != state) {
            Set(s_Screen, "tutState", state);
            Set(s_Screen, "tsTimer", 0);
            Set(s_Screen, "activeButtonPromptID", state == -99 ? noone : self->id);
        }
    }
    static void ChangeText(double state)
    {
        if (Real(s_Screen, "tutTextState") != state) {
            Set(s_Screen, "tutTextState", state);
            Set(s_Screen, "ttTimer", 0);
        }
    }
    static DynValue* TutStateChange(CGameInstance* self, CGameInstance*, DynValue* result, int32_t, DynValue** args)
    {
        s_TutCalls.push_back(args[0]->real);
        ChangeTut(self, args[0]->real);
        result->Assign(DynValue_Real(0));
        return result;
    }
    static DynValue* TutTextStateChange(CGameInstance*, CGameInstance*, DynValue* result, int32_t, DynValue** args)
    {
        ChangeText(args[0]->real);
        result->Assign(DynValue_Real(0));
        return result;
    }
    static DynValue* TutCompleteState(CGameInstance* self, CGameInstance*, DynValue* result, int32_t, DynValue**)
    {
        s_TutCalls.push_back(kCompleted);
        ChangeText(4);
        ChangeTut(self, -99);
        result->Assign(DynValue_Real(0));
        return result;
    }
    static DynValue* ReadPhrase(CGameInstance*, CGameInstance*, DynValue* result, int32_t, DynValue** args)
    {
        result->Assign(Phrase(args[0]->real).v);
        return result;
    }
    static DynValue* S2d(CGameInstance*, CGameInstance*, DynValue* result, int32_t argc, DynValue** args)
    {
        s_Sounds.push_back({args[0]->real, argc > 3 ? args[3]->real : 1, s_Frame});
        result->Assign(DynValue_Real(0));
        return result;
    }
    // The region the finger is on reports itself once and remembers the finger.
    static DynValue* TouchRegionCheck(CGameInstance*, CGameInstance*, DynValue* result, int32_t, DynValue**)
    {
        if (s_TouchAction > 0)
            Set(s_Screen, "touch_region_last_finger", 0);
        result->Assign(DynValue_Real(s_TouchAction));
        return result;
    }
    static DynValue* Tactile(CGameInstance*, CGameInstance*, DynValue* result, int32_t, DynValue**)
    {
        result->Assign(DynValue_Real(1));
        return result;
    }

    static inline CGameInstance* s_Screen = nullptr;
    static inline std::vector<Sound> s_Sounds;
    static inline std::vector<double> s_TutCalls;   // states changed to, and completions
    static inline double s_TouchAction = 0;
    static inline int32_t s_Frame = 0;
};

TEST_F(ControllerMenuTest, PromptsStartReplaceOneAnotherAndEndWhenDone)
{
    Arrive(RoomOf("rm_IN_01_brokenshallows"));
    CGameInstance* player = One(obj_char);
    ASSERT_NE(player, nullptr);
    Run_CurrentRoomIndex = rm_IN_01_brokenshallows + 3;   // an intro room
    CGameInstance* gearbit = Create(obj_Gearbit, 40, 40);
    Set(gearbit, "canUse", 1);
    for (const auto& [name, value] : std::initializer_list<std::pair<const char*, double>>{
             {"charState", 1}, {"hp", 2}, {"healthStash", 1}, {"brkAnimwait", 0}, {"batteryEnergy", 100},
             {"nearestInteractiveObj", double(gearbit->id)}, {"buttonWeaponSwap", 0}})
        Set(player, name, value);
    SetGlobal("maxBatteryEnergy", 100);
    for (const char* name : {"successfulHealTimes", "successfulCollectTimes", "gunReminderTimes", "swordHitsWithFullBattery", "capePalette"})
        Set(data, name, 0);
    Set(screen, "tutState", -99);
    Set(screen, "tutTextState", 0);
    s_TutCalls.clear();
    // Hurt beside a gearbit: the heal prompt, then the collect prompt replaces it in the same step.
    Shown();
    EXPECT_EQ(s_TutCalls, (std::vector<double>{0, 1}));
    EXPECT_EQ(Real(screen, "tutState"), 1);
    EXPECT_EQ(Real(screen, "tutInteractible"), gearbit->id);
    EXPECT_EQ(Row("tutPhrase"), 1);
    EXPECT_EQ(Real(screen, "tutTextState"), 1);   // appearing
    // Taken: counted and completed; the text had no time to show and hides in the same step.
    Set(gearbit, "canUse", 0);
    Shown();
    EXPECT_EQ(Real(data, "successfulCollectTimes"), 1);
    EXPECT_EQ(Real(screen, "tutState"), -99);
    EXPECT_EQ(Real(screen, "tutInteractible"), noone);
    EXPECT_EQ(Real(screen, "tutTextState"), 0);
    // Still hurt: the heal prompt. An empty stash only hides its text, and no other prompt starts.
    Shown();
    EXPECT_EQ(Real(screen, "tutState"), 0);
    EXPECT_EQ(Row("goalTutPhrase"), 0);
    Set(player, "healthStash", 0);
    Set(data, "swordHitsWithFullBattery", 40);
    Shown(20);
    EXPECT_EQ(Real(screen, "tutState"), 0);
    EXPECT_EQ(Real(screen, "tutTextState"), 0);
    EXPECT_EQ(Real(data, "gunReminderTimes"), 0);
    // The next heal completes it.
    Set(player, "charState", 17);
    Shown();
    EXPECT_EQ(Real(data, "successfulHealTimes"), 1);
    EXPECT_EQ(Real(screen, "tutState"), -99);
    EXPECT_EQ(s_TutCalls.back(), kCompleted);
    // Back in control with a full battery after 40 sword hits: the gun reminder; spending energy
    // completes it. Below full the count starts again.
    Set(player, "charState", 1);
    Set(player, "hp", 5);
    Shown();
    EXPECT_EQ(Real(screen, "tutState"), 8);
    EXPECT_EQ(Real(data, "gunReminderTimes"), 1);
    EXPECT_EQ(Real(data, "swordHitsWithFullBattery"), 0);
    Set(player, "batteryEnergy", 50);
    Set(data, "swordHitsWithFullBattery", 12);
    Shown();
    EXPECT_EQ(Real(screen, "tutState"), -99);
    Shown(10);
    EXPECT_EQ(Real(data, "swordHitsWithFullBattery"), 0);
    // Without the player the prompt clock stands still; the text's clock runs on.
    Set(screen, "tutState", 9);
    Set(screen, "tsTimer", 7);
    player->flags |= INSTANCE_DESTROYED;
    RemoveDestroyed();
    const double textClock = Real(screen, "ttTimer");
    Shown();
    EXPECT_EQ(Real(screen, "tsTimer"), 7);
    EXPECT_EQ(Real(screen, "ttTimer"), textClock + 1);
}

TEST_F(ControllerMenuTest, PromptClocksFireOnTheStepTheyLandOnAtEitherFrameRate)
{
    Arrive(RoomOf("rm_IN_01_brokenshallows"));
    CGameInstance* player = One(obj_char);
    ASSERT_NE(player, nullptr);
    Set(player, "charState", 1);
    Set(player, "hp", 5);
    Set(player, "buttonWeaponSwap", 0);
    Set(player, "nearestInteractiveObj", noone);
    Set(data, "newcomerHoardeMessageShown", 0);
    // (state, clock at the start, the clock when its text is set or -1, the clock when it ends, the state it ends in)
    const struct {
        double state, from, textAt, endAt, endState;
    } cases[] = {{10, 80, 90, 300.5, -99}, {14, 20, 30, 330.5, -99}, {9, 290, -1, 300.5, -99}, {13, 200, -1, 210.5, -99},
                 {6, 230, -1, 238.5, -99},  {6.1, 140, -1, 150.5, 6}};
    for (const double dt : {1.0, 0.5}) {
        SetGlobal("dt_factor", dt);
        for (const auto& c : cases) {
            Set(screen, "tutState", c.state);
            Set(screen, "tsTimer", c.from);
            Set(screen, "goalTutPhrase", noone);
            double textAt = -1;
            int32_t steps = 0;
            while (Real(screen, "tutState") == c.state && steps < 1000) {
                Shown();
                ++steps;
                if (textAt < 0 && Real(screen, "tutState") == c.state && Get(screen, "goalTutPhrase").v.Kind() == KIND_ARRAY)
                    textAt = c.from + steps * dt;
            }
            EXPECT_EQ(textAt, c.textAt) << c.state << " at " << dt;
            // A range test ends in the first step past its limit.
            EXPECT_EQ(c.from + steps * dt, dt == 1 ? std::ceil(c.endAt) : c.endAt) << c.state << " at " << dt;
            EXPECT_EQ(Real(screen, "tutState"), c.endState) << c.state;
        }
    }
    EXPECT_EQ(Real(data, "newcomerHoardeMessageShown"), 1);
    EXPECT_EQ(Row("goalTutPhrase"), 6);   // the warp pad prompt followed its wait
}

TEST_F(ControllerMenuTest, PromptTextFadesInHoldsAndFadesOut)
{
    Arrive(RoomOf("rm_IN_01_brokenshallows"));
    Set(One(obj_char), "hp", 5);
    Set(One(obj_char), "nearestInteractiveObj", noone);
    Set(screen, "tutState", -99);
    Set(screen, "tutTextState", 0);
    Set(screen, "tutPhrase", noone);
    SetGlobal("tutTextAlpha", 0);
    // Each row: what the test changes before the steps, how many steps, the text state and opacity after.
    enum Change { None, GoalA, GoalB, Affirm, Disappear };
    const struct {
        Change change;
        int32_t steps;
        double state, alpha;
    } rows[] = {
        {GoalA, 1, 1, 0},          // a new goal: shown at once, appearing
        {None, 9, 1, 0.9},         // ... a tenth a step
        {None, 1, 2, 1},           // full after 10 steps
        {GoalB, 1, 3, 1},          // a new goal: the old text goes ...
        {None, 4, 3, 1},           // ... after a hold of 4 steps ...
        {None, 1, 3, 0.5},         // ... half a step
        {None, 1, 0, 0},           // hidden
        {None, 1, 1, 0},           // and the new one appears
        {None, 10, 2, 1},
        {Affirm, 4, 4, 0.2},       // a completed prompt fades in 5 steps
        {None, 1, 0, 0},
        {Disappear, 1, 0, 0},      // nothing shown: hidden in the same step
    };
    for (const auto& r : rows) {
        if (r.change == GoalA || r.change == GoalB)
            Set(screen, "goalTutPhrase", Phrase(r.change == GoalA ? 3 : 11));
        if (r.change == Affirm)
            Set(screen, "tutTextState", 4);
        if (r.change == Disappear)
            Set(screen, "tutTextState", 3);
        if (r.change != None)
            Set(screen, "ttTimer", 0);
        Shown(r.steps);
        EXPECT_EQ(Real(screen, "tutTextState"), r.state) << &r - rows;
        EXPECT_NEAR(Global("tutTextAlpha").real(), r.alpha, 1e-9) << &r - rows;
    }
    EXPECT_EQ(Row("tutPhrase"), 11);
    // A goal of none while hidden: nothing is shown.
    Set(screen, "goalTutPhrase", noone);
    Set(screen, "ttTimer", 0);
    Shown();
    EXPECT_EQ(Real(screen, "tutPhrase"), noone);
    EXPECT_EQ(Real(screen, "tutTextState"), 0);
}

} // namespace
} // namespace game

namespace game {
namespace {

class ControllerMapTest : public ControllerMenuTest {
protected:
    void SetUp() override
    {
        ControllerMenuTest::SetUp();
        Arrive(RoomOf("rm_IN_01_brokenshallows"));
        Set(data, "playerHasMap", 1);
        Set(One(obj_char), "hp", 5);   // no prompt of its own
    }
    void StartReveal(double delay, double x, double y, double abyss)
    {
        s_Sounds.clear();
        s_Frame = 0;
        for (const auto& [name, value] : std::initializer_list<std::pair<const char*, double>>{
                 {"mapSequenceState", 1}, {"mapSequenceT", 0}, {"mapSequenceDelay", delay}, {"mapSequenceX", x},
                 {"mapSequenceY", y}, {"mapSequenceAbyssOpening", abyss}})
            SetGlobal(name, value);
    }
    // Runs until the inventory opens (or closes); answers the frame, 0 when it did not.
    int32_t Until(double shown, int32_t limit = 700)
    {
        for (int32_t i = 0; i < limit; ++i) {
            Shown();
            if (Real(screen, "inventoryShow") == shown)
                return s_Frame;
        }
        return 0;
    }
    // The inventory open on the map page with the cursor at (x, y), as a few steps after opening.
    void OnMapPage(double x, double y)
    {
        for (const auto& [name, value] : std::initializer_list<std::pair<const char*, double>>{
                 {"inventoryShow", 1}, {"inventoryPage", 1}, {"inventoryShowCounter", 2}, {"canControlMap", 1},
                 {"fullWorldMap", 0}, {"mapLabMap", 0}, {"mapOpenPlease", 0}, {"mapFocusX", x}, {"mapFocusY", y},
                 {"mapLongPressT", 0}, {"joystick", 0}})
            Set(screen, name, value);
    }
    // Confirm held (1 in the first step) or up for n steps, with the other buttons as given.
    void Hold(double select, int32_t n, const std::initializer_list<std::pair<const char*, double>>& buttons = {})
    {
        for (int32_t i = 0; i < n; ++i) {
            Set(screen, "buttonLoadoutSelect", select > 0 ? (i == 0 ? select : 2) : 0);
            for (const auto& [name, value] : buttons)
                Set(screen, name, value);
            Shown();
        }
    }
};

TEST_F(ControllerMapTest, ARevealWithoutAGlideOpensTheMapHoldsStampsAndClosesAtEitherFrameRate)
{
    for (const double dt : {1.0, 0.5}) {
        SetGlobal("dt_factor", dt);
        StartReveal(15, -1, -1, 0);
        const int32_t opened = Until(1);
        EXPECT_EQ(opened, dt == 1 ? 16 : 32);
        EXPECT_EQ(Global("gamePause").real(), 1);
        EXPECT_EQ(Real(screen, "inventoryPage"), 1);
        EXPECT_EQ(Real(screen, "canControlMap"), 0);
        const double x = Real(screen, "mapFocusX"), y = Real(screen, "mapFocusY");
        const int32_t closed = Until(0);
        EXPECT_EQ(Played(snd_Autosave), dt == 1 ? 161 : 321);
        EXPECT_EQ(closed, dt == 1 ? 221 : 441);
        EXPECT_EQ(Real(screen, "mapFocusX"), x);
        EXPECT_EQ(Real(screen, "mapFocusY"), y);
        EXPECT_EQ(Global("gamePause").real(), 0);
        EXPECT_EQ(Global("mapSequenceState").real(), 0);
        EXPECT_EQ(Real(screen, "canControlMap"), 1);
        Shown(40);   // fully closed again
    }
    // A pause holds the delay; the reveal counts on from where it stopped.
    StartReveal(15, -1, -1, 0);
    SetGlobal("dt_factor", 1);
    Shown(5);
    SetGlobal("gamePause", 1);
    Shown(20);
    EXPECT_EQ(Global("mapSequenceT").real(), 5);
    SetGlobal("gamePause", 0);
    Shown(10);
    EXPECT_EQ(Global("mapSequenceState").real(), 2);
}

TEST_F(ControllerMapTest, ARevealGlidesToItsIconAndTheAbyssOpeningEndsLater)
{
    StartReveal(1, 0, 0, 1);
    ASSERT_NE(Until(1), 0);
    const double x0 = Real(screen, "mapFocusX"), y0 = Real(screen, "mapFocusY");
    SetGlobal("mapSequenceX", x0 + 300);
    SetGlobal("mapSequenceY", y0);
    std::vector<double> moves;
    double x = x0;
    while (Global("mapSequenceState").real() == 2 && moves.size() < 200) {
        Shown();
        moves.push_back(Real(screen, "mapFocusX") - x);
        x = Real(screen, "mapFocusX");
    }
    ASSERT_EQ(Global("mapSequenceState").real(), 3);
    // Still for 25 frames, a rise over 20 frames to 6 pixels a frame, arriving within 6 pixels.
    EXPECT_NEAR(Real(screen, "mapFocusY"), y0, 1e-9);
    EXPECT_LT(x0 + 300 - x, 6);
    EXPECT_GE(x0 + 300 - (x - moves.back()), 6);
    for (size_t i = 0; i + 1 < moves.size(); ++i) {
        EXPECT_LE(moves[i], moves[i + 1] + 1e-9) << i;
        EXPECT_LE(moves[i + 1], 6 + 1e-9) << i;
    }
    EXPECT_NEAR(moves.back(), 6, 1e-9);
    EXPECT_EQ(std::count_if(moves.begin(), moves.end(), [](double m) { return m > 0 && m < 6 - 1e-9; }), 19);
    // The stamp, then 60 frames on, the long ending: a flash, a heartbeat, the close.
    const int32_t arrived = s_Frame;
    EXPECT_NE(Until(0), 0);
    const int32_t stamp = Played(snd_Autosave);
    EXPECT_EQ(stamp, arrived + 121);
    EXPECT_EQ(Played(snd_HalFlash), stamp + 61);
    EXPECT_EQ(Played(snd_Heartbeat_v2), stamp + 90);
    EXPECT_EQ(s_Frame, stamp + 180);
    EXPECT_EQ(Global("mapSequenceAbyssOpening").real(), 0);
    EXPECT_EQ(Global("gamePause").real(), 0);
}

TEST_F(ControllerMapTest, AForcedCloseEndsARevealAndGivesItsPauseBack)
{
    const struct {
        const char* field;
        double paused;   // the pause after the close
    } cases[] = {{"fade", 0}, {"pauseMenuShow", 1}};   // the pause menu keeps the game paused
    for (const auto& c : cases) {
        StartReveal(1, -1, -1, 0);
        ASSERT_NE(Until(1), 0);
        Shown(30);
        EXPECT_EQ(Global("mapSequenceState").real(), 3);
        Set(screen, c.field, 0.5);
        Shown();
        EXPECT_EQ(Real(screen, "inventoryShow"), 0) << c.field;
        EXPECT_EQ(Global("mapSequenceState").real(), 0) << c.field;
        EXPECT_EQ(Global("gamePause").real(), c.paused) << c.field;
        Set(screen, c.field, 0);
        SetGlobal("gamePause", 0);
        Shown(30);
    }
}

TEST_F(ControllerMapTest, HoldingConfirmOnAPadFor30FramesWarpsThere)
{
    SetGlobal("PlayTestMode", 0);   // every pad on the map
    Value pads;
    {
        GameFrame frame("test", screen, screen, 0, nullptr);
        pads = Script("GetMapWarpPads", screen);
    }
    const double padRoom = pads[at(0, 0)].real(), px = pads[at(0, 1)].real(), py = pads[at(0, 2)].real();
    Set(data, "successfulWarpTimes", 0);
    // Released half way, the hold drains in 7.5 frames.
    OnMapPage(px + 5, py);
    Hold(1, 15);
    EXPECT_NEAR(Real(screen, "mapLongPressT"), 0.5, 1e-9);
    EXPECT_EQ(Real(screen, "mapFocusX"), px);   // pulled onto the pad at 1.5 pixels a frame
    EXPECT_EQ(Real(screen, "touchMapWarpAvailable"), 1);
    Hold(0, 7);
    EXPECT_GT(Real(screen, "mapLongPressT"), 0);
    Hold(0, 1);
    EXPECT_EQ(Real(screen, "mapLongPressT"), 0);
    // Where warping is refused the hold neither fills nor drains, and the press beeps.
    CGameInstance* noWarp = Create(obj_NoWarp, 0, 0);
    Set(noWarp, "check", 1);
    Set(screen, "mapLongPressT", 0.25);
    s_Sounds.clear();
    Hold(1, 3);
    EXPECT_EQ(Real(screen, "mapLongPressT"), 0.25);
    EXPECT_EQ(Real(screen, "canMapWarp"), 0);
    EXPECT_EQ(std::count_if(s_Sounds.begin(), s_Sounds.end(), [](const Sound& s) { return s.sound == snd_GenericError; }), 1);
    noWarp->flags |= INSTANCE_DESTROYED;
    RemoveDestroyed();
    // 30 frames of confirm.
    Set(screen, "mapLongPressT", 0);
    s_Sounds.clear();
    s_Frame = 0;
    int32_t frames = 0;
    s_TutCalls.clear();
    while (Phase() == 1 && frames < 60) {
        Hold(1, 1);
        ++frames;
    }
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(Phase(), 3);
    EXPECT_EQ(Global("transroom").real(), padRoom);
    EXPECT_EQ(Global("transobj").real(), obj_WarpPad);
    EXPECT_EQ(Real(screen, "inventoryShow"), 0);
    EXPECT_EQ(Real(screen, "mapLongPressT"), 0);
    EXPECT_EQ(Real(data, "successfulWarpTimes"), 1);
    EXPECT_EQ(Played(snd_MenuLoadComplete), 30);
    EXPECT_EQ(Played(snd_CompanionPing), 30);
    // The first warp ever ticks off the warp prompt.
    EXPECT_EQ(s_TutCalls, (std::vector<double>{7, kCompleted}));
}

TEST_F(ControllerMapTest, TheCursorMovesByKeysOrStickAndTheFullMapHasNone)
{
    SetGlobal("PlayTestMode", 1);   // no pads to snap to
    CGameInstance* input = One(obj_InputForPlayer1);   // whose stick the cursor follows
    ASSERT_NE(input, nullptr);
    const struct {
        double joystick, axis;
        const char* key1;
        const char* key2;
        double moved;
    } cases[] = {{1, 0.2, nullptr, nullptr, 0}, {1, 0.65, nullptr, nullptr, 4}, {1, 1.0, nullptr, nullptr, 8},
                 {0, 0, "right", nullptr, 6.4}, {0, 0, "left", "right", 6.4}, {0, 0, "left", nullptr, -6.4}};
    for (const auto& c : cases) {
        OnMapPage(500, 500);
        Set(screen, "joystick", c.joystick);
        Set(input, "haxis", c.axis);
        Set(input, "vaxis", 0);
        for (const char* key : {"left", "right", "up", "down"})
            Set(screen, key, 0);
        if (c.key1)
            Set(screen, c.key1, 2);
        if (c.key2)
            Set(screen, c.key2, 2);
        Shown();
        EXPECT_NEAR(Real(screen, "mapFocusX"), 500 + c.moved, 1e-9) << c.axis << " " << (c.key1 ? c.key1 : "");
        EXPECT_EQ(Real(screen, "mapFocusY"), 500);
    }
    // Kept on the picture.
    OnMapPage(2, 2);
    Hold(0, 1, {{"left", 2}, {"up", 2}});
    EXPECT_EQ(Real(screen, "mapFocusX"), 0);
    EXPECT_EQ(Real(screen, "mapFocusY"), 0);
    // The full map: no cursor, and the hold keeps its value.
    OnMapPage(500, 500);
    Set(screen, "mapLongPressT", 0.4);
    Hold(0, 1, {{"ltrigger", 1}});
    EXPECT_EQ(Real(screen, "fullWorldMap"), 1);
    EXPECT_EQ(Real(screen, "inventoryShowCounter"), 6);
    Hold(1, 3, {{"right", 2}, {"rtrigger", 1}});
    EXPECT_EQ(Real(screen, "mapFocusX"), 500);
    EXPECT_EQ(Real(screen, "mapLongPressT"), 0.4);
    EXPECT_EQ(Real(screen, "mapLabMap"), 0);
    // While a reveal drives the map nothing switches.
    OnMapPage(500, 500);
    Set(screen, "canControlMap", 0);
    Hold(0, 1, {{"ltrigger", 1}, {"rtrigger", 1}, {"right", 2}});
    EXPECT_EQ(Real(screen, "fullWorldMap"), 0);
    EXPECT_EQ(Real(screen, "mapLabMap"), 0);
    EXPECT_EQ(Real(screen, "mapFocusX"), 500);
}

class ControllerTouchTest : public ControllerMapTest {
protected:
    void SetUp() override
    {
        ControllerMapTest::SetUp();
        ReplaceScript("scr_tactileControlActive", Tactile);
        SetGlobal("useControllerVibration", 0);
        Finger(0, 100, 100);
    }
    void Finger(double press, double x, double y)
    {
        Value pressed, xs, ys, xStart, yStart;
        pressed.Set(0, press);
        xs.Set(0, x);
        ys.Set(0, y);
        xStart.Set(0, 100);
        yStart.Set(0, 100);
        SetGlobal("touch_input_press", pressed);
        SetGlobal("touch_input_x", xs);
        SetGlobal("touch_input_y", ys);
        SetGlobal("touch_input_x_start", xStart);
        SetGlobal("touch_input_y_start", yStart);
    }
    // One frame with the finger on the region of that action (-4: none new).
    void Touch(double action)
    {
        s_TouchAction = action;
        Frame();
    }
};

TEST_F(ControllerTouchTest, AFingerDragsTheMapAndItsLastMoveGlidesOn)
{
    Set(screen, "mapFocusX", 500);
    Set(screen, "mapFocusY", 400);
    // Not while a reveal holds the map.
    Set(screen, "canControlMap", 0);
    Finger(1, 100, 100);
    Touch(28);
    EXPECT_EQ(Real(screen, "touchMapLocked"), 0);
    Set(screen, "canControlMap", 1);
    Touch(28);
    EXPECT_EQ(Real(screen, "touchMapLocked"), 1);
    EXPECT_EQ(Real(screen, "touchMapFinger"), 0);
    Touch(-4);
    const double steps[][3] = {{90, 110, 510}, {80, 120, 520}, {75, 130, 525}};   // finger x, y; focus x
    for (const auto& s : steps) {
        Finger(1, s[0], s[1]);
        Touch(-4);
        EXPECT_EQ(Real(screen, "mapFocusX"), s[2]);
        EXPECT_EQ(Real(screen, "mapFocusY"), 400 - (s[1] - 100));
    }
    // Lifted: the last step's move (5, -10) glides on, four fifths as far each step.
    Finger(0, -1, -1);
    Touch(-4);
    EXPECT_EQ(Real(screen, "touchMapLocked"), 0);
    EXPECT_EQ(Real(screen, "touchMapFinger"), -1);
    // (The engine's distance and direction are single precision.)
    const double length = std::sqrt(125.0);
    EXPECT_NEAR(Real(screen, "mapFocusX"), 530, 1e-5);
    EXPECT_NEAR(Real(screen, "mapFocusY"), 360, 1e-5);
    EXPECT_NEAR(Real(screen, "touchMapInertiaSpeed"), length * 0.8, 1e-5);
    Touch(-4);
    EXPECT_NEAR(Real(screen, "mapFocusX"), 534, 1e-5);
    EXPECT_NEAR(Real(screen, "mapFocusY"), 352, 1e-5);
    // Dragged beyond the picture the focus stops 32 pixels outside it.
    Finger(1, 100, 100);
    Touch(28);
    Touch(-4);
    Finger(1, 100 + 5000, 100);
    Touch(-4);
    EXPECT_EQ(Real(screen, "mapFocusX"), -32);
}

TEST_F(ControllerTouchTest, TouchedRegionsPressTheInventorysButtons)
{
    Set(screen, "inventoryShow", 0);
    Set(screen, "inventoryPage", 0);
    Set(screen, "inventoryLoadoutMode", 0);
    Set(screen, "inventoryLoadoutSlot", -1);
    Set(screen, "loadoutPurchaseFlourish", -1);
    // Page tabs: the other page opens; the shown one only jumps to the end of its cascade.
    Touch(25);
    EXPECT_EQ(Real(screen, "inventoryPage"), 1);
    EXPECT_EQ(Real(screen, "inventoryShowCounter"), 5);
    EXPECT_EQ(Real(screen, "mapButtonFlashT"), 20);
    EXPECT_EQ(s_Sounds.back().sound, snd_MenuOpen);
    Set(screen, "touch_flash_time", 50);
    Touch(25);
    EXPECT_EQ(Real(screen, "inventoryPage"), 1);
    EXPECT_EQ(Real(screen, "inventoryShowCounter"), 15);
    EXPECT_EQ(Real(screen, "touch_flash_time"), 0);
    Touch(24);
    EXPECT_EQ(Real(screen, "inventoryPage"), 0);
    Touch(24);
    EXPECT_EQ(Real(screen, "inventoryShowCounter"), 21);
    // A weapon slot selects it, or with a slot picked cancels.
    Touch(23);
    EXPECT_EQ(Real(screen, "inventoryLoadoutSelection"), 1);
    EXPECT_EQ(Real(screen, "buttonLoadoutSelect"), 1);
    EXPECT_EQ(Real(screen, "inventoryWeaponFlash2T"), 20);
    Set(screen, "inventoryLoadoutSlot", 0);
    Touch(22);
    EXPECT_EQ(Real(screen, "buttonLoadoutCancel"), 1);
    EXPECT_EQ(Real(screen, "buttonLoadoutSelect"), 0);
    EXPECT_EQ(Real(screen, "inventoryWeaponFlash1T"), 20);
    // A skill acts once while it stays touched, and not during a purchase flourish.
    s_Sounds.clear();
    Touch(12);
    EXPECT_EQ(Real(screen, "inventoryLoadoutSelection"), 1);   // second row, middle
    EXPECT_EQ(Get(screen, "skillFlashT")[4].real(), 20);
    Set(screen, "inventoryLoadoutSelection", 2);
    Touch(12);
    EXPECT_EQ(Real(screen, "inventoryLoadoutSelection"), 2);
    EXPECT_EQ(std::count_if(s_Sounds.begin(), s_Sounds.end(), [](const Sound& s) { return s.sound == snd_MenuScroll; }), 1);
    Set(screen, "loadoutPurchaseFlourish", 3);
    Touch(9);
    EXPECT_EQ(Real(screen, "inventoryLoadoutSelection"), 2);
    // The hold-to-buy button: pressed, held, let go; the flash only in a shop.
    Set(screen, "inventoryLoadoutMode", 3);
    const double held[][2] = {{7, 1}, {7, 2}, {7, 2}, {-4, 0}};
    for (const auto& h : held) {
        Touch(h[0]);
        EXPECT_EQ(Real(screen, "touchSelect"), h[1]);
        EXPECT_EQ(Real(screen, "buttonLoadoutSelect"), h[0] == 7 ? h[1] : 0);
    }
    EXPECT_EQ(Real(screen, "gearbitUpgradeFlashT"), 20);
    EXPECT_EQ(Real(screen, "touch_region_last"), noone);
    // A loadout item in the plain inventory selects it like a held button, once per touch.
    Set(screen, "inventoryLoadoutMode", 0);
    Touch(17);
    EXPECT_EQ(Real(screen, "inventoryLoadoutSelection"), 3);
    EXPECT_EQ(Real(screen, "buttonLoadoutSelect"), 1);
    Touch(17);
    EXPECT_EQ(Real(screen, "buttonLoadoutSelect"), 0);
    // The zoom and layer triggers.
    Touch(26);
    EXPECT_EQ(Real(screen, "ltrigger"), 1);
    EXPECT_EQ(Real(screen, "mapZoomFlashT"), 20);
    Touch(27);
    EXPECT_EQ(Real(screen, "rtrigger"), 1);
    EXPECT_EQ(Real(screen, "mapLayerFlashT"), 20);
}

} // namespace
} // namespace game
