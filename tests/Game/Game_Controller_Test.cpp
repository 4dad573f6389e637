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

#include <array>
#include <functional>
#include <set>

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
const std::set<int32_t> kPersistent = {obj_SCREEN, obj_DATA, obj_deadchar, obj_iOSBezel};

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
