// The start-up tables: world regions and map positions, warp pads, wells, module rooms and region
// colours; weapon shots, energy, the health stash, shop prices and overlay brightness; sound volumes
// and pitches; breakable scenery and sprite heights.
#include "tests/Game/Game_World.h"

#include "engine/Room/Room_List.h"
#include "engine/Run/Run_GameState.h"
#include "engine/Sprite/Sprite_Main.h"
#include "standin/Standin_Resources.h"
#include "tests/Game/Game_StandIns.h"

#include <array>
#include <cmath>
#include <memory>

namespace game {
namespace {

QXS_BUILTIN(ds_list_add);
QXS_BUILTIN(ds_list_clear);
QXS_BUILTIN(ds_list_find_index);
QXS_BUILTIN(ds_map_create);
QXS_BUILTIN(array_length_1d);
QXS_BUILTIN(array_height_2d);
QXS_BUILTIN(is_array);

int32_t RoomNamed(const char* name)
{
    const int32_t r = Room_FindByName(name);
    EXPECT_GE(r, 0) << name;
    return r;
}

std::vector<double> Reals(const Value& array)
{
    std::vector<double> out;
    for (int32_t i = 0; i < array_length_1d(array).i32(); ++i)
        out.push_back(array[i].real());
    return out;
}

// Row i of a two-dimensional array, columns 0 to 4.
std::vector<double> Row(const Value& rows, int32_t i)
{
    std::vector<double> out;
    for (int32_t k = 0; k < 5; ++k)
        out.push_back(rows[at(i, k)].real());
    return out;
}

class TablesTest : public GameWorld {
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        screen = Create(obj_SCREEN, 0, 0);
        Set(screen, "introState", 0);
        Set(screen, "INS_BDMAP", 7);
        Set(screen, "enemiesOnscreen", 0);
        Set(screen, "fullWorldMap", 0);
        Set(screen, "cheat_infiniteBattery", 0);
        SetGlobal("surface_set_cnt", 0);
        SetGlobal("PlayTestMode", 1);
        SetGlobal("mapSequenceState", 0);
        SetGlobal("mapSequenceType", 0);
        SetGlobal("mapSequenceRegion", -999999);
        SetGlobal("brkWorldRegion", -999999);
        SetGlobal("lastBrkWorldRegion", -999999);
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
        frame = std::make_unique<GameFrame>("test", screen, screen, 0, nullptr);
    }
    void TearDown() override
    {
        frame.reset();
        GameWorld::TearDown();
    }
    Value Call(const char* script, const std::vector<Value>& args = {}) { return Script(script, screen, args); }
    // Puts the regions into one of DATA's progress lists.
    void List(const char* name, std::initializer_list<double> regions)
    {
        const Value list = Get(data, name);
        ds_list_clear(list);
        for (double r : regions)
            ds_list_add(list, r);
    }

    CGameInstance* screen = nullptr;
    CGameInstance* data = nullptr;
    std::unique_ptr<GameFrame> frame;
};

// ---- world regions and map positions

TEST_F(TablesTest, RegionsComeFromTheNamePrefixFirstMatchWinning)
{
    const std::pair<const char*, double> cases[] = {
        {"rm_C_Central", 4},         {"rm_CH_GauntletOpening", 3}, {"rm_StagingArea02", 3},   {"rm_ZEZ_arena1", 4},
        {"rm_NX_Cave01", 1},         {"rm_EB_CleanersHole", 0},    {"rm_EnemyMuseum", 0},     {"rm_WA_EntSwitch", 2},
        {"rm_IN_01_brokenshallows", 6}, {"rm_AutoSaveMessage", 7}, {"rm_A_EmberRoom", 7},     {"rm_T_TowerBase", 1},
        {"rm_T_ZEZ_Teleporter", 4},  {"rm_PA_Corridor", 1},        {"rm_0OrbinsPlayground", 1}, {"rm_0TuleoPlayground", 5},
        {"rm_Credits", 4},           {"rm_Controller", 4},         {"rm_title", 5},           {"rm_BossSouth", 5},
        {"rm_BossRush_Hub", 5}};
    for (const auto& [name, region] : cases)
        EXPECT_EQ(Call("GetWorldRegion", {RoomNamed(name), 0}).real(), region) << name;
    // An index that is no room has no name to match.
    EXPECT_EQ(Call("GetWorldRegion", {9999, 0}).real(), 5);
    EXPECT_EQ(Global("brkWorldRegion").real(), -999999);   // untracked calls change nothing
}

TEST_F(TablesTest, TrackingRollsTheTowerTag)
{
    const struct {
        const char* room;
        double tag;
    } steps[] = {{"rm_T_TowerBase", 8}, {"rm_PA_Corridor", 10}, {"rm_T_ZEZ_Teleporter", -4}, {"rm_C_Central", -4}};
    double last = -999999;
    for (const auto& s : steps) {
        Call("GetWorldRegion", {RoomNamed(s.room), 1});
        EXPECT_EQ(Global("brkWorldRegion").real(), s.tag) << s.room;
        EXPECT_EQ(Global("lastBrkWorldRegion").real(), last) << s.room;
        last = s.tag;
    }
}

TEST_F(TablesTest, RoomPositionsListedOrByRegion)
{
    const struct {
        const char* room;
        std::vector<double> at;
    } cases[] = {
        {"rm_EA_FrogBoss", {1463, 453}},
        {"rm_EB_CleanersHole", {1324, 585}},      // unlisted east room: the plaza's place
        {"rm_CH_GauntletOpening", {782, 945}},    // unlisted south room, not the south tower's 783, 943
        {"rm_SX_TowerSouth", {783, 943}},
        {"rm_BossRush_Hub", {809, 618}},
        {"rm_Credits", {809, 618}},
        {"rm_ZEZ_arena1", {847, 695}},
        {"rm_A_ElevatorShaft", {810, 636}},
        {"rm_A_EmberRoom", {810, 620}},
        {"rm_T_TowerBase", {892, 740}},
        {"rm_PA_Corridor", {902, 740}},
        {"rm_0OrbinsPlayground", {873, 602}},
        {"rm_IN_03_Tut_Combat", {677, 460}},
        {"rm_NX_Cave01", {864, 192}},
        {"rm_title", {809, 618}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Reals(Call("GetMapRoomCoordinates", {RoomNamed(c.room)})), c.at) << c.room;
    EXPECT_EQ(Reals(Call("GetMapRoomCoordinates", {9999})), (std::vector<double>{809, 618}));
    // Without an argument: the current room.
    Run_CurrentRoomIndex = RoomNamed("rm_C_Central");
    EXPECT_EQ(Reals(Call("GetMapRoomCoordinates")), (std::vector<double>{755, 586}));
}

// ---- warp pads and wells

TEST_F(TablesTest, WarpPadsFollowProgressInPlayTestMode)
{
    EXPECT_EQ(Call("GetMapWarpPads").real(), -999999);
    List("warpsActivated", {1, 0});
    const Value rows = Call("GetMapWarpPads");
    ASSERT_EQ(array_height_2d(rows).real(), 2);
    // Table order, not the order gained.
    EXPECT_EQ(Row(rows, 0), (std::vector<double>{double(RoomNamed("rm_EC_ThePlaza")), 1324, 585, 0, 0}));
    EXPECT_EQ(Row(rows, 1), (std::vector<double>{double(RoomNamed("rm_NX_MoonCourtyard")), 831, 105, 0, 1}));
}

TEST_F(TablesTest, WarpPadsAllShownOutsidePlayTestModeWithTheTestRoom)
{
    SetGlobal("PlayTestMode", 0);
    const char* rooms[] = {"rm_C_Central", "rm_WA_EntSwitch", "rm_EC_ThePlaza", "rm_NX_MoonCourtyard", "rm_SX_TowerSouth",
                           "rm_0OrbinsPlayground"};
    const double regions[] = {4, 2, 0, 1, 3, 1};
    const double full[][2] = {{139, 110}, {71, 138}, {263, 120}, {162, 22}, {153, 194}, {174, 110}};
    Value rows = Call("GetMapWarpPads");
    ASSERT_EQ(array_height_2d(rows).real(), 6);
    EXPECT_EQ(Row(rows, 5), (std::vector<double>{double(RoomNamed("rm_0OrbinsPlayground")), 873, 602, 0, 1}));
    Set(screen, "fullWorldMap", 1);
    rows = Call("GetMapWarpPads");
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(Row(rows, i), (std::vector<double>{double(RoomNamed(rooms[i])), full[i][0], full[i][1], 0, regions[i]})) << i;
    // A warp-pad reveal in the west marks that pad only; a well reveal marks none.
    SetGlobal("mapSequenceState", 1);
    SetGlobal("mapSequenceRegion", 2);
    rows = Call("GetMapWarpPads");
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(rows[at(i, 3)].real(), i == 1 ? 1 : 0) << i;
    SetGlobal("mapSequenceType", 1);
    rows = Call("GetMapWarpPads");
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(rows[at(i, 3)].real(), 0) << i;
}

TEST_F(TablesTest, WellStates)
{
    const auto states = [&] {
        const Value rows = Call("GetMapWells");
        std::vector<double> s;
        for (int32_t i = 0; i < 4; ++i)
            s.push_back(rows[at(i, 0)].real());
        return s;
    };
    EXPECT_EQ(states(), (std::vector<double>{0, 0, 0, 0}));
    SetGlobal("PlayTestMode", 0);
    EXPECT_EQ(states(), (std::vector<double>{1, 1, 1, 1}));
    SetGlobal("PlayTestMode", 1);
    // North, east, south, west: east activated, south on the map; reveals of both run.
    List("wellsActivated", {0});
    List("wellsOnMap", {3, 0});
    SetGlobal("mapSequenceState", 1);
    SetGlobal("mapSequenceType", 1);
    SetGlobal("mapSequenceRegion", 0);
    EXPECT_EQ(states(), (std::vector<double>{0, 2, 1, 0}));   // activated stays 2 during its reveal
    SetGlobal("mapSequenceRegion", 3);
    EXPECT_EQ(states(), (std::vector<double>{0, 2, 3, 0}));
    SetGlobal("mapSequenceType", 0);   // a pad's reveal
    EXPECT_EQ(states(), (std::vector<double>{0, 2, 1, 0}));

    Value rows = Call("GetMapWells");
    EXPECT_EQ(Row(rows, 0), (std::vector<double>{0, 831, 57, double(RoomNamed("rm_NX_TowerLock")), 1}));
    EXPECT_EQ(Row(rows, 3), (std::vector<double>{0, 134, 458, double(RoomNamed("rm_WA_TowerEnter")), 2}));
    Set(screen, "fullWorldMap", 1);
    rows = Call("GetMapWells");
    EXPECT_EQ(Row(rows, 1), (std::vector<double>{2, 291, 88, double(RoomNamed("rm_EC_TempleIshVault")), 0}));
    EXPECT_EQ(Row(rows, 2), (std::vector<double>{1, 167, 186, double(RoomNamed("rm_S_GauntletTitanFinale")), 3}));
}

TEST_F(TablesTest, ModuleRoomsAndRegionColours)
{
    const double linkup = RoomNamed("rm_S_GauntletLinkup");
    EXPECT_EQ(Reals(Call("GetMapModuleRooms", {3})),
              (std::vector<double>{double(RoomNamed("rm_CH_CEndHall")), linkup, linkup, double(RoomNamed("rm_CH_CSpiral"))}));
    for (double region : {4.0, -1.0, 0.5})
        EXPECT_FALSE(is_array(Call("GetMapModuleRooms", {region}))) << region;
    EXPECT_EQ(Call("GetMapModuleRooms", {4}).real(), 0);

    const char* names[] = {"E", "N", "W", "S", "C"};   // regions 0 to 4
    for (int32_t r = 0; r < 5; ++r) {
        Set(screen, (std::string("BGCOLOR_") + names[r]).c_str(), 100 + r);
        Set(screen, (std::string("BGCOLOR_") + names[r] + "LAB").c_str(), 200 + r);
    }
    for (double lab : {0, 1}) {
        SetGlobal("roomIsLab", lab);
        for (int32_t r = 0; r < 5; ++r) {
            SetGlobal("currentWorldRegion", r);
            EXPECT_EQ(Call("GetRegionColor").real(), (lab ? 200 : 100) + r) << r << " " << lab;
        }
        for (double other : {-999999.0, 5.0, 6.0, 7.0}) {
            SetGlobal("currentWorldRegion", other);
            EXPECT_EQ(Call("GetRegionColor").real(), 0) << other;
        }
    }
}

// ---- gameplay

TEST_F(TablesTest, WeaponShotsWithUpgrades)
{
    const std::pair<double, double> plain[] = {{1, 6}, {2, 4}, {7, 5}, {8, 3}, {21, 4}, {23, 2}, {41, 3}, {43, 3}, {99, -1}, {0, -1}};
    for (const auto& [type, shots] : plain)
        EXPECT_EQ(Call("GetWeaponShots", {type}).real(), shots) << type;
    CGameInstance* pistol = Create(obj_Secondary, 0, 0);
    Set(pistol, "type", 1);
    Set(pistol, "upgraded", 0);
    EXPECT_EQ(Call("GetWeaponShots", {1}).real(), 6);
    Set(pistol, "upgraded", 1);
    EXPECT_EQ(Call("GetWeaponShots", {1}).real(), 9);
    for (double type : {7, 8, 99}) {
        CGameInstance* w = Create(obj_Secondary, 0, 0);
        Set(w, "type", type);
        Set(w, "upgraded", 1);
    }
    EXPECT_EQ(Call("GetWeaponShots", {7}).real(), 5);
    EXPECT_EQ(Call("GetWeaponShots", {8}).real(), 3);
    EXPECT_EQ(Call("GetWeaponShots", {99}).real(), -1);   // the gauge reads -1 as no battery weapon
}

TEST_F(TablesTest, EnergyPerShotEmptiesAFullBatteryInTheTablesShots)
{
    EXPECT_DOUBLE_EQ(Call("GetEnergyUse", {23}).real(), 49.99);
    CGameInstance* pistol = Create(obj_Secondary, 0, 0);
    Set(pistol, "type", 1);
    Set(pistol, "upgraded", 1);
    const double cost = Call("GetEnergyUse", {1}).real();
    EXPECT_DOUBLE_EQ(cost, 100.0 / 9 - 0.01);
    double battery = 100;
    int32_t shots = 0;
    while (battery >= cost) {
        battery -= cost;
        ++shots;
    }
    EXPECT_EQ(shots, 9);
    EXPECT_NEAR(battery, 0.09, 1e-9);
    // A type that takes no battery is never paid for, even with a full one.
    SetGlobal("maxBatteryEnergy", 150);
    EXPECT_GT(Call("GetEnergyUse", {99}).real(), 150);
    EXPECT_DOUBLE_EQ(Call("GetEnergyUse", {23}).real(), 74.99);
    Set(screen, "cheat_infiniteBattery", 1);
    for (double type : {23, 1, 99})
        EXPECT_EQ(Call("GetEnergyUse", {type}).real(), 0) << type;
    EXPECT_EQ(ErrorOf([&] { Call("GetEnergyUse"); }), "");   // the argument is not read then
}

TEST_F(TablesTest, HealthStashAndShopPrices)
{
    Set(data, "healthStashUpgrades", 1);
    EXPECT_EQ(Call("GetHealthStashMax").real(), 4);
    const std::pair<double, double> levels[] = {{0, 3}, {1, 4}, {2, 5}, {7, 5}, {-1, 5}};
    for (const auto& [level, kits] : levels)
        EXPECT_EQ(Call("GetHealthStashMax", {level}).real(), kits) << level;

    Set(data, "specialUpgrades", 3);
    const std::pair<Value, double> prices[] = {{"S", 5}, {"H", 3}, {"W", 2}, {"w", 0}, {"1", 0}, {"", 0},
                                               {1, 3},   {3, 3},   {6, 3},   {7, 0},   {0, 0},   {-999999, 0}};
    for (const auto& [offer, price] : prices)
        EXPECT_EQ(Call("GetUpgradeCost", {offer}).real(), price);
    // DATA's counters are read at the call.
    Set(data, "specialUpgrades", 1);
    EXPECT_EQ(Call("GetUpgradeCost", {"S"}).real(), 3);
}

TEST_F(TablesTest, OverlayBrightnessFromModeAndLights)
{
    const std::pair<double, double> modes[] = {{1, 1}, {2, 0.84}, {3, 0.14}, {4, 0}, {5, 1}, {0, 1}};
    for (const auto& [mode, bright] : modes) {
        SetGlobal("overlayBrightMode", mode);
        EXPECT_EQ(Call("GetOverlayBrightness").real(), bright) << mode;
    }
    // The lights only ever lower it, the lowest winning.
    SetGlobal("overlayBrightMode", 2);
    CGameInstance* socket = Create(obj_ModuleSocket, 0, 0);
    Set(socket, "OUT", 2);
    Set(socket, "state", 1);
    CGameInstance* lights = Create(obj_ApartmentLightSwitch, 0, 0);
    Set(lights, "OFF", 0);
    Set(lights, "state", 1);
    CGameInstance* diagram = Create(obj_ApartmentDiagram, 0, 0);
    Set(diagram, "onT", 0);
    EXPECT_DOUBLE_EQ(Call("GetOverlayBrightness").real(), 0.84);
    Set(socket, "state", 2);
    EXPECT_DOUBLE_EQ(Call("GetOverlayBrightness").real(), 0.65);
    Set(diagram, "onT", 3);
    EXPECT_DOUBLE_EQ(Call("GetOverlayBrightness").real(), 0.21);
    Set(lights, "state", 0);
    EXPECT_DOUBLE_EQ(Call("GetOverlayBrightness").real(), 0.14);
    SetGlobal("overlayBrightMode", 4);
    EXPECT_EQ(Call("GetOverlayBrightness").real(), 0);
}

// ---- sounds

TEST_F(TablesTest, SoundVolumesAndPitches)
{
    EXPECT_EQ(Call("GetSoundVolume", {snd_HalFireBall}).real(), 1);   // no table yet
    Call("SetSoundVolumes");
    const Value volumes = Global("globalSoundVolumes");
    ASSERT_EQ(array_length_1d(volumes).real(), 678);
    int32_t listed = 0, tuned = 0;
    for (int32_t i = 0; i < 678; ++i) {
        const double v = volumes[i].real();
        listed += v != 0;
        tuned += v != 0 && v != 100;
    }
    EXPECT_EQ(listed, 384);
    EXPECT_EQ(tuned, 52);
    const std::pair<double, double> cases[] = {
        {snd_HalFireBall, 2},        {snd_FireFlyBuzz, 0.09},  {snd_FootstepSnow2, 0.1}, {snd_ModuleWindowPip, 1.25},
        {snd_XP, 1},                 {snd_DedirerHitWall, 1},  {snd_BirdBossHit1, 1},    {-1, 1},
        {678, 1},                    {680, 1},                 {snd_HalFireBall + 0.7, 2}, {snd_FireFlyBuzz + 0.99, 0.09}};
    for (const auto& [sound, factor] : cases)
        EXPECT_DOUBLE_EQ(Call("GetSoundVolume", {sound}).real(), factor) << sound;
    EXPECT_EQ(Call("GetSoundVolume", {33.7}).real(), Call("GetSoundVolume", {33}).real());

    Call("SetSoundPitches");
    EXPECT_EQ(ds_list_find_index(Global("globalSoundPitchList"), snd_HalDiamondSummon).real(), 0);
    EXPECT_EQ(Global("globalSoundPitches")[snd_HalDiamondSummon].real(), 3);
    EXPECT_EQ(Global("globalSoundPitchRange")[snd_HalDiamondSummon].real(), 0.1);
}

// ---- scenery

TEST_F(TablesTest, BreakableSceneryRowsRewrittenFromRowZero)
{
    for (int32_t pass = 0; pass < 2; ++pass) {
        Call("InitDestructableScenery");
        EXPECT_EQ(Global("DESTRUCTINDEX").real(), 48);
        const Value rows = Global("destructibleScenery");
        EXPECT_EQ(array_height_2d(rows).real(), 48);
        const auto row = [&](int32_t i) {
            return std::vector<double>{rows[at(i, 0)].real(), rows[at(i, 1)].real(), rows[at(i, 2)].real()};
        };
        EXPECT_EQ(row(0), (std::vector<double>{spr_A_Chair, spr_CrateDebri, 0}));
        EXPECT_EQ(row(3), (std::vector<double>{spr_ScnSkeleton, spr_SkeletonBones, 4}));
        EXPECT_EQ(row(25), (std::vector<double>{spr_E_Vat_FlameJar, spr_GlassShard, 1}));
        EXPECT_EQ(row(28), (std::vector<double>{spri_E_ModuleRover, spr_SkeletonBones, 4}));
        EXPECT_EQ(row(47), (std::vector<double>{spr_CutShrub2, spr_ShrubDebris2, 2}));
    }
    // Each scenery sprite has one row.
    const Value rows = Global("destructibleScenery");
    for (int32_t i = 0; i < 48; ++i)
        for (int32_t j = i + 1; j < 48; ++j)
            EXPECT_NE(rows[at(i, 0)].real(), rows[at(j, 0)].real()) << i << " " << j;
    EXPECT_EQ(ErrorOf([&] { Call("AddDestructableScenery", {spr_A_Chair, spr_CrateDebri}); }),
              "referencing argument index out of range 2");
}

TEST_F(TablesTest, SpriteHeightsDefaultTo10000)
{
    while (Sprite_Count() <= spr_WRRock)
        Sprite(32, 32);
    SetGlobal("spriteZheights", ds_map_create());
    Call("InitSpriteZheights");
    const std::pair<int32_t, double> cases[] = {{spr_ScnGauntlet_BenchBlock, 8}, {spr_ScnGauntletCubeSmall, 16},
                                                {spr_ScnGauntlet_OBJ_cube_24x_01, 24}, {spr_MtnBush, 4},
                                                {spr_WRRock, 6}, {spr_A_Chair, 10000}, {-1, 10000}};
    for (const auto& [sprite, height] : cases)
        EXPECT_EQ(Call("sprite_get_zheight", {sprite}).real(), height) << sprite;
    // Without an argument: the caller's sprite; an instance without one is not 0 high.
    CGameInstance* rock = Create(gworld::Mover, 0, 0);
    Set(rock, "sprite_index", spr_WRRock);
    EXPECT_EQ(Script("sprite_get_zheight", rock).real(), 6);
    EXPECT_EQ(Script("sprite_get_zheight", rock, {spr_MtnBush}).real(), 4);
    Set(rock, "sprite_index", -1);
    EXPECT_EQ(Script("sprite_get_zheight", rock).real(), 10000);
}

} // namespace
} // namespace game
