// The world map's fixed tables. Rooms are named here as the data file names them: a room's position
// is found by its name, and the pads, wells and module rooms hand back the indices those names have.
#include "game/scripts/MapTables.h"

#include "game/scripts/WorldRegion.h"
#include "standin/Standin_Resources.h"

#include <string_view>
#include <unordered_map>

namespace game {
namespace {

QXS_VAR(room);
QXS_VAR(fullWorldMap);
QXS_VAR(PlayTestMode);
QXS_VAR(mapSequenceState);
QXS_VAR(mapSequenceType);
QXS_VAR(mapSequenceRegion);
QXS_VAR(warpsActivated);
QXS_VAR(wellsActivated);
QXS_VAR(wellsOnMap);
QXS_VAR(currentWorldRegion);
QXS_VAR(roomIsLab);
QXS_VAR(BGCOLOR_E);
QXS_VAR(BGCOLOR_ELAB);
QXS_VAR(BGCOLOR_N);
QXS_VAR(BGCOLOR_NLAB);
QXS_VAR(BGCOLOR_W);
QXS_VAR(BGCOLOR_WLAB);
QXS_VAR(BGCOLOR_S);
QXS_VAR(BGCOLOR_SLAB);
QXS_VAR(BGCOLOR_C);
QXS_VAR(BGCOLOR_CLAB);
QXS_BUILTIN(asset_get_index);
QXS_BUILTIN(room_get_name);
QXS_BUILTIN(ds_list_find_index);

struct MapPoint {
    double x, y;
};

struct RoomPosition {
    const char* room;
    double x, y;
};

// Every room the map knows by its own position; the rest sit at their region's.
const RoomPosition kRoomPositions[] = {
    {"rm_IN_01_brokenshallows", 580, 421}, {"rm_IN_02_Tutorial", 666, 482}, {"rm_IN_03_Tut_Combat", 677, 460},
    {"rm_IN_HorizonCliff", 685, 394}, {"rm_IN_HalucinationDeath", 721, 421}, {"rm_IN_Roverfire", 734, 459},
    {"rm_IN_BackerTablet", 662, 389}, {"rm_C_RoverWorkshop", 762, 572}, {"rm_C_Central", 755, 586},
    {"rm_C_Dregs_N", 809, 490}, {"rm_C_Dregs_S", 812, 752}, {"rm_C_Dregs_E", 932, 610}, {"rm_C_Dregs_W", 679, 623},
    {"rm_C_Ven_Apoth", 859, 588}, {"rm_C_Ven_Dash", 824, 580}, {"rm_C_Ven_Gun", 792, 666},
    {"rm_C_Ven_Spec", 823, 654}, {"rm_C_Ven_SDojo", 793, 580}, {"rm_CArena", 752, 688}, {"rm_ZEZ_Staging", 847, 695},
    {"rm_ZEZ_arena1", 847, 695}, {"rm_ZEZ_arena2", 847, 695}, {"rm_ZEZ_arenaE", 847, 695},
    {"rm_ZEZ_arenaW", 847, 695}, {"rm_ZEZ_arenaAll", 847, 695}, {"rm_C_BackerTabletX", 838, 695},
    {"rm_NL_EntrancePath", 805, 417}, {"rm_NX_TitanVista", 830, 326}, {"rm_NX_NorthHall", 867, 343},
    {"rm_NL_CaveVAULT", 823, 324}, {"rm_NX_AfterTitan", 875, 303}, {"rm_NC_NPCHatchery", 924, 291},
    {"rm_NX_ShrinePath", 886, 256}, {"rm_NL_ShrinePath2VAULT", 865, 237}, {"rm_NX_Cave01", 864, 192},
    {"rm_NX_ShrinePath_2", 836, 177}, {"rm_NX_MoonCourtyard", 831, 105}, {"rm_NX_TowerLock", 831, 61},
    {"rm_NC_CliffCampfire", 789, 193}, {"rm_NL_ToBrokenShallows", 736, 328}, {"rm_NX_Stairs03", 866, 100},
    {"rm_NL_WarpRoom", 752, 165}, {"rm_NL_CrushWarpHall", 744, 194}, {"rm_NL_CrushTransition", 750, 220},
    {"rm_NL_CrushBackLoop", 764, 218}, {"rm_NC_CrushArena", 767, 199}, {"rm_NL_DropSpiralOpen", 801, 202},
    {"rm_NL_DropPits", 804, 178}, {"rm_NL_DropBlockCultFight", 809, 151}, {"rm_NL_DropArena", 800, 124},
    {"rm_NL_GapOpening", 874, 169}, {"rm_NX_GapWide", 894, 153}, {"rm_NL_GapHallway", 924, 185},
    {"rm_NL_RisingArena", 928, 161}, {"rm_NX_CathedralEntrance", 845, 136}, {"rm_NX_CathedralHall", 832, 172},
    {"rm_NL_AltarThrone", 832, 143}, {"rm_NX_SpiralStaircase", 832, 113}, {"rm_NX_LibrarianTablet", 850, 101},
    {"rm_NX_JerkPope", 832, 86}, {"rm_NL_StairAscent", 840, 177}, {"rm_SX_SouthOpening", 812, 861},
    {"rm_CH_CTemplate", 791, 880}, {"rm_SX_TowerSouth", 783, 943}, {"rm_SX_NPC", 861, 1063},
    {"rm_S_Gauntlet_Elevator", 666, 1068}, {"rm_CH_BGunPillars", 911, 842}, {"rm_CH_BFinal", 923, 823},
    {"rm_S_GauntletEnd", 923, 804}, {"rm_CH_BDirkDemolition", 736, 1014}, {"rm_CH_TABigOne", 728, 1038},
    {"rm_CH_CGateBlock", 709, 1006}, {"rm_CH_BMadDash", 698, 978}, {"rm_CH_TLongestRoad", 698, 962},
    {"rm_S_BulletBaker", 711, 940}, {"rm_CH_CEndHall", 712, 920}, {"rm_CH_CTurnHall", 758, 1013},
    {"rm_CH_Bfps", 759, 1040}, {"rm_CH_CBigggns", 765, 1106}, {"rm_CH_CSpawnGround", 781, 1082},
    {"rm_S_CountAculard", 802, 1083}, {"rm_CH_ACorner", 908, 944}, {"rm_CH_BDirkDeluge", 912, 980},
    {"rm_CH_BPods", 860, 1046}, {"rm_CH_BGunDirkDash", 820, 1026}, {"rm_S_MarkScythe", 820, 1044},
    {"rm_S_GauntletLinkup", 802, 1067}, {"rm_CH_APillarBird", 935, 938}, {"rm_CH_CSpiral", 975, 931},
    {"rm_CH_TBirdStandoff", 965, 912}, {"rm_CH_BLeaperFall", 979, 898}, {"rm_S_BennyArrow", 981, 878},
    {"rm_S_GauntletTitanFinale", 981, 857}, {"rm_EA_EastOpening", 1052, 602}, {"rm_EC_SwordBridge", 1208, 582},
    {"rm_EL_FlameElevatorEnter", 1222, 651}, {"rm_EA_WaterTunnelLAB", 1249, 654}, {"rm_EC_ThePlaza", 1324, 585},
    {"rm_EC_NPCDrugDen", 1324, 562}, {"rm_EX_TowerEast", 1425, 601}, {"rm_EB_BogStreet", 1332, 581},
    {"rm_EC_PlazaToLoop", 1324, 509}, {"rm_EL_MegaHugeLAB", 1440, 674}, {"rm_EB_DavuvMashArena", 1390, 724},
    {"rm_EB_FlamePitLAB", 1377, 753}, {"rm_EL_FlameElevatorExit", 1309, 756}, {"rm_EB_DeadOtterWalk", 1308, 711},
    {"rm_EC_PlazaAccessLAB", 1256, 551}, {"rm_EC_DocksLab", 1320, 435}, {"rm_EX_DocksCampfire", 1304, 401},
    {"rm_EV_DocksBridge", 1345, 443}, {"rm_EL_FrogArena", 1346, 486}, {"rm_EC_BigBogLAB", 1398, 593},
    {"rm_EA_BogTempleCamp", 1462, 520}, {"rm_EA_FrogBoss", 1463, 453}, {"rm_EC_TempleIshVault", 1463, 437},
    {"rm_EC_EastLoop", 1225, 483}, {"rm_EC_LoopLAB", 1213, 423}, {"rm_EB_DavuvLeaperArena", 1212, 399},
    {"rm_WA_Entrance", 545, 627}, {"rm_WL_PrisonHALVAULT", 523, 665}, {"rm_WA_Deadwood", 519, 616},
    {"rm_WA_DeadwoodS1", 514, 650}, {"rm_WA_Grotto_buffIntro", 487, 566}, {"rm_WC_WindingWood", 445, 626},
    {"rm_WC_GrottoNPC", 446, 590}, {"rm_WL_NPCTreehouse", 446, 584}, {"rm_WC_MiniLab", 445, 629},
    {"rm_WT_TheWood", 456, 670}, {"rm_WA_EntSwitch", 390, 677}, {"rm_WC_MeadowoodCorner", 370, 709},
    {"rm_WB_TreeTreachery", 408, 730}, {"rm_WL_WestRoverVault", 402, 706}, {"rm_WT_SlowLab", 390, 681},
    {"rm_WC_CliffsideCellsRedux", 375, 638}, {"rm_WC_PrisonHAL", 346, 653}, {"rm_WC_ThinForest", 342, 676},
    {"rm_WC_SimplePath", 348, 710}, {"rm_WC_CrystalLake", 304, 711}, {"rm_WC_CrystalLakeVault", 241, 718},
    {"rm_WC_PrisonHallEnd", 278, 764}, {"rm_WC_ThinForestLow", 278, 673}, {"rm_WC_ThinForestLowSecret", 262, 652},
    {"rm_WA_TitanFalls", 288, 627}, {"rm_WA_Vale", 284, 600}, {"rm_WC_BigMeadow", 228, 559},
    {"rm_WC_BigMeadowVAULT", 242, 556}, {"rm_WC_MeadowCaveCrossing", 198, 524}, {"rm_WB_BigBattle", 199, 561},
    {"rm_WB_TanukiTrouble", 143, 579}, {"rm_WC_RuinClearing", 144, 548}, {"rm_WX_Boss", 134, 509},
    {"rm_WA_TowerEnter", 144, 466}, {"rm_WA_MultiEntranceLab", 192, 473}, {"rm_WA_CrsytalDescent", 270, 566},
    {"rm_A_ElevatorShaftUpper", 810, 636}, {"rm_A_ElevatorShaft", 810, 636}, {"rm_A_PreDownward", 810, 636},
    {"rm_A_Downward", 810, 636}, {"rm_A_DownwardDead", 810, 636}, {"rm_A_DownwardDeadRevisit", 810, 636},
    {"rm_A_EmberRoom", 810, 620}, {"rm_T_Maze", 882, 740}, {"rm_T_TowerBase", 892, 740},
    {"rm_T_TowerBaseElevator", 892, 740}, {"rm_T_TowerMidle", 892, 740}, {"rm_T_TowerMidleElevator", 892, 740},
    {"rm_T_TowerMidleRoom", 892, 740}, {"rm_T_TowerTop", 892, 740}, {"rm_T_TowerBroken", 892, 740},
    {"rm_0OrbinsPlayground", 873, 602}, {"rm_PA_Corridor", 902, 740}, {"rm_PA_Forest", 902, 740},
};

MapPoint RegionDefault(const Value& region)
{
    if (region == 0) return {1324, 585};
    if (region == 1) return {831, 105};
    if (region == 2) return {390, 677};
    if (region == 3) return {782, 945};
    if (region == 6) return {580, 421};
    return {809, 618};
}

const MapPoint* ListedPosition(const Value& name)
{
    static const std::unordered_map<std::string_view, MapPoint> byName = [] {
        std::unordered_map<std::string_view, MapPoint> m;
        for (const RoomPosition& p : kRoomPositions)
            m.emplace(p.room, MapPoint{p.x, p.y});
        return m;
    }();
    if (name.v.Kind() != KIND_STRING || !name.v.str || !name.v.str->text)
        return nullptr;
    const auto found = byName.find(name.v.str->text);
    return found == byName.end() ? nullptr : &found->second;
}

Value Point(MapPoint p)
{
    Value a;
    a.Set(0, p.x);
    a.Set(1, p.y);
    return a;
}

struct WarpPad {
    const char* room;
    double region;
    MapPoint full;   // the icon's place on the full world map
};

// In the order the map lists them; the test room's pad only shows outside play-test mode.
const WarpPad kWarpPads[] = {{"rm_C_Central", 4, {139, 110}},
                             {"rm_WA_EntSwitch", 2, {71, 138}},
                             {"rm_EC_ThePlaza", 0, {263, 120}},
                             {"rm_NX_MoonCourtyard", 1, {162, 22}},
                             {"rm_SX_TowerSouth", 3, {153, 194}}};
const WarpPad kTestRoomPad = {"rm_0OrbinsPlayground", 1, {174, 110}};

struct Well {
    const char* room;
    double region;
    MapPoint at, full;
};

const Well kWells[] = {{"rm_NX_TowerLock", 1, {831, 57}, {162, 13}},
                       {"rm_EC_TempleIshVault", 0, {1462, 440}, {291, 88}},
                       {"rm_S_GauntletTitanFinale", 3, {856, 909}, {167, 186}},
                       {"rm_WA_TowerEnter", 2, {134, 458}, {18, 95}}};

struct ModuleRooms {
    double region;
    const char* rooms[4];
};

// Asked in this order; the south list names its linking room twice.
const ModuleRooms kModuleRooms[] = {
    {1, {"rm_NX_NorthHall", "rm_NX_TowerLock", "rm_NC_CrushArena", "rm_NL_DropArena"}},
    {0, {"rm_EA_WaterTunnelLAB", "rm_EL_MegaHugeLAB", "rm_EC_DocksLab", "rm_EA_BogTempleCamp"}},
    {3, {"rm_CH_CEndHall", "rm_S_GauntletLinkup", "rm_S_GauntletLinkup", "rm_CH_CSpiral"}},
    {2, {"rm_WL_PrisonHALVAULT", "rm_WC_MeadowoodCorner", "rm_WC_CliffsideCellsRedux", "rm_WC_BigMeadowVAULT"}}};

bool InList(const Value& list, double region)
{
    return ds_list_find_index(list, region) != -1;
}

// A reveal of that kind (0 a warp pad, 1 a well) is running for the region.
bool Revealing(double type, double region)
{
    return global[mapSequenceState] > 0 && global[mapSequenceType] == type && global[mapSequenceRegion] == region;
}

} // namespace

// (room, optional: the current one): its place on the world map, a new array [x, y].
QXS_SCRIPT(GetMapRoomCoordinates)
{
    QXS_LINE(); Value r = argument_count() > 0 ? arg(0) : Value(self[room]);
    QXS_LINE(); MapPoint p = RegionDefault(GetWorldRegion(r, false));
    QXS_LINE(); if (const MapPoint* listed = ListedPosition(room_get_name(r))) p = *listed;
    return Point(p);
}

// The warp pads the map shows, one row each: [room, x, y, newly revealed, region]; -999999 for none.
QXS_SCRIPT(GetMapWarpPads)
{
    QXS_LINE(); const WarpPad* shown[6];
    int32_t n = 0;
    QXS_LINE(); for (const WarpPad& pad : kWarpPads) {
        QXS_LINE(); if (!global[PlayTestMode] || InList(of(obj_DATA)[warpsActivated], pad.region)) shown[n++] = &pad;
    }
    QXS_LINE(); if (!global[PlayTestMode]) shown[n++] = &kTestRoomPad;
    QXS_LINE(); Value rows;
    QXS_LINE(); for (int32_t i = 0; i < n; ++i) {
        const WarpPad& pad = *shown[i];
        QXS_LINE(); Value padRoom = asset_get_index(pad.room);
        QXS_LINE(); Value pos = GetMapRoomCoordinates(padRoom);
        QXS_LINE(); if (self[fullWorldMap]) pos = Point(pad.full);
        QXS_LINE(); rows.Set(at(i, 0), padRoom);
        rows.Set(at(i, 1), pos[0]);
        rows.Set(at(i, 2), pos[1]);
        rows.Set(at(i, 3), Revealing(0, pad.region) ? 1 : 0);
        rows.Set(at(i, 4), pad.region);
    }
    QXS_LINE(); if (n == 0) return -999999;
    return rows;
}

// The four wells, one row each: [state, x, y, room, region]; the state is 0 hidden, 1 known,
// 2 activated, 3 the icon a running reveal is showing.
QXS_SCRIPT(GetMapWells)
{
    QXS_LINE(); Value rows;
    QXS_LINE(); for (int32_t i = 0; i < 4; ++i) {
        const Well& well = kWells[i];
        QXS_LINE(); double state = 0;
        QXS_LINE(); if (InList(of(obj_DATA)[wellsActivated], well.region))
            state = 2;
        else if (InList(of(obj_DATA)[wellsOnMap], well.region) || !global[PlayTestMode])
            state = Revealing(1, well.region) ? 3 : 1;
        QXS_LINE(); const MapPoint p = self[fullWorldMap] ? well.full : well.at;
        QXS_LINE(); rows.Set(at(i, 0), state);
        rows.Set(at(i, 1), p.x);
        rows.Set(at(i, 2), p.y);
        rows.Set(at(i, 3), asset_get_index(well.room));
        rows.Set(at(i, 4), well.region);
    }
    return rows;
}

// (region): the four rooms of the region whose module states the map keeps; 0 for a region
// other than 0 to 3.
QXS_SCRIPT(GetMapModuleRooms)
{
    QXS_LINE(); Value region = arg(0);
    QXS_LINE(); for (const ModuleRooms& m : kModuleRooms) {
        QXS_LINE(); if (region == m.region) {
            QXS_LINE(); Value rooms;
            QXS_LINE(); for (int32_t k = 0; k < 4; ++k) rooms.Set(k, asset_get_index(m.rooms[k]));
            return rooms;
        }
    }
    return 0;
}

// The background colour of the current room, from its region and whether it is a lab; black
// outside the five regions.
QXS_SCRIPT(GetRegionColor)
{
    struct Colours {
        double region;
        const GameVar& plain;
        const GameVar& lab;
    };
    static const Colours kColours[] = {{1, BGCOLOR_N, BGCOLOR_NLAB}, {2, BGCOLOR_W, BGCOLOR_WLAB},
                                       {3, BGCOLOR_S, BGCOLOR_SLAB}, {0, BGCOLOR_E, BGCOLOR_ELAB},
                                       {4, BGCOLOR_C, BGCOLOR_CLAB}};
    QXS_LINE(); Value region = global[currentWorldRegion];
    QXS_LINE(); for (const Colours& c : kColours) {
        QXS_LINE(); if (region == c.region) return of(obj_SCREEN)[global[roomIsLab] ? c.lab : c.plain];
    }
    return 0;
}

} // namespace game
