// The room-to-level-file table, filled once at start-up, and the two steps that turn a room into
// the relative base path of its level file and sketch images.
#include "game/scripts/LevelPaths.h"

#include "game/scripts/Platform.h"
#include "standin/Standin_Resources.h"

#include <initializer_list>

namespace game {
namespace {

QXS_VAR(LvlFilePaths);
QXS_VAR(override_room_path);
QXS_VAR(os_real);
QXS_VAR(QX_version_1);
QXS_VAR(QX_version_2);
QXS_VAR(room);
QXS_BUILTIN(asset_get_index);
QXS_BUILTIN(ds_map_add);
QXS_BUILTIN(ds_map_find_value);
QXS_BUILTIN(is_string);
QXS_BUILTIN(is_undefined);
QXS_BUILTIN(room_get_name);
QXS_BUILTIN(string_copy);
QXS_BUILTIN(string_length);
QXS_BUILTIN(string_lower);
QXS_BUILTIN(string_pos);

// One region folder and its rooms, in table order.
struct Folder {
    const char* name;
    std::initializer_list<const char*> rooms;
};

const Folder kFolders[] = {
    {"Challenges",
     {"rm_CH_Aslashdash", "rm_CH_BDND", "rm_CH_BPunchBagPanic", "rm_CH_BTBestLevel", "rm_CH_CShootingGallery",
      "rm_CH_CTesting", "rm_CH_GauntletEnd", "rm_CH_GauntletOpening", "rm_CH_TRifleCircus", "rm_CH_TSuperCrateBlox",
      "rm_GauntletCollectable", "rm_GauntletLoadOut", "rm_PreGauntletLush", "rm_PreGauntletLushBig02"}},
    {"Central",
     {"rm_CArena", "rm_C_BackerTabletX", "rm_C_Central", "rm_C_Dregs_E", "rm_C_Dregs_N", "rm_C_Dregs_S",
      "rm_C_Dregs_W", "rm_C_RoverWorkshop", "rm_C_Ven_Apoth", "rm_C_Ven_Dash", "rm_C_Ven_Gun", "rm_C_Ven_SDojo",
      "rm_C_Ven_Spec", "rm_ZEZ_arena1", "rm_ZEZ_arena2", "rm_ZEZ_arenaAll", "rm_ZEZ_arenaE", "rm_ZEZ_arenaW",
      "rm_ZEZ_Staging", "rm_TelevatorShaft"}},
    {"South",
     {"rm_BossSouth", "rm_CH_ACorner", "rm_CH_APillarBird", "rm_CH_BDirkDeluge", "rm_CH_BDirkDemolition",
      "rm_CH_BFinal", "rm_CH_Bfps", "rm_CH_BGunDirkDash", "rm_CH_BGunPillars", "rm_CH_BLeaperFall",
      "rm_CH_BMadDash", "rm_CH_BPods", "rm_CH_CBigggns", "rm_CH_CEndHall", "rm_CH_CGateBlock",
      "rm_CH_CSpawnGround", "rm_CH_CSpiral", "rm_CH_CTemplate", "rm_CH_CTurnHall", "rm_CH_GauntletEnd",
      "rm_CH_TABigOne", "rm_CH_TBirdStandoff", "rm_CH_TLongestRoad", "rm_SX_NPC", "rm_SX_SouthOpening",
      "rm_SX_TowerSouth", "rm_S_BennyArrow", "rm_S_BulletBaker", "rm_S_CountAculard", "rm_S_GauntletEnd",
      "rm_S_GauntletLinkup", "rm_S_GauntletTitanFinale", "rm_S_Gauntlet_Elevator", "rm_S_MarkScythe"}},
    {"East",
     {"rm_EA_BogTempleCamp", "rm_EA_DockFightLab", "rm_EA_EastOpening", "rm_EA_FrogBoss", "rm_EA_WaterTunnelLAB",
      "rm_EB_BogStreet", "rm_EB_CleanersHole", "rm_EB_DeadOtterWalk", "rm_EB_FlamePitLAB",
      "rm_EB_DavuvLeaperArena", "rm_EB_DavuvMashArena", "rm_EB_UnderOtterBigRifleRumble", "rm_EC_BigBogLAB",
      "rm_EC_DocksLab", "rm_EC_EastLoop", "rm_EC_LoopLAB", "rm_EC_NPCDrugDen", "rm_EC_PlazaAccessLAB",
      "rm_EC_PlazaToDocks", "rm_EC_PlazaToLoop", "rm_EC_SwordBridge", "rm_EC_TempleIshVault", "rm_EC_ThePlaza",
      "rm_EL_FlameElevatorEnter", "rm_EL_FlameElevatorExit", "rm_EL_FrogArena", "rm_EL_MegaHugeLAB",
      "rm_EV_DocksBridge", "rm_EX_DocksCampfire", "rm_EX_TowerEast"}},
    {"West",
     {"rm_WA_CrsytalDescent", "rm_WA_Deadwood", "rm_WA_DeadwoodS1", "rm_WA_Entrance", "rm_WA_EntSwitch",
      "rm_WA_GrottoX", "rm_WA_Grotto_buffIntro", "rm_WA_MultiEntranceLab", "rm_WA_TitanFalls", "rm_WA_TowerEnter",
      "rm_WA_Vale", "rm_WB_BigBattle", "rm_WB_CrystalQueen", "rm_WB_PuzzlePalace", "rm_WB_TanukiTrouble",
      "rm_WB_TreeTreachery", "rm_WC_BigMeadow", "rm_WC_BigMeadowVAULT", "rm_WC_CliffsideCellsRedux",
      "rm_WC_CrystalLake", "rm_WC_CrystalLakeVault", "rm_WC_GrottoNPC", "rm_WC_MeadowCaveCrossing",
      "rm_WC_MeadowoodCorner", "rm_WC_MiniLab", "rm_WC_PrisonHAL", "rm_WC_PrisonHallEnd", "rm_WC_RuinClearing",
      "rm_WC_SimplePath", "rm_WC_ThinForest", "rm_WC_ThinForestLow", "rm_WC_ThinForestLowSecret",
      "rm_WC_WindingWood", "rm_WL_NPCTreehouse", "rm_WL_PrisonHALVAULT", "rm_WL_WestRoverVault", "rm_WT_ProtoGrid",
      "rm_WT_SlowLab", "rm_WT_TheWood", "rm_WX_Boss"}},
    {"North",
     {"rm_NC_CliffCampfire", "rm_NC_CrushArena", "rm_NC_NPCHatchery", "rm_NL_AltarThrone", "rm_NL_CaveVAULT",
      "rm_NL_CrushArena", "rm_NL_CrushBackLoop", "rm_NL_CrushTransition", "rm_NL_CrushWarpHall", "rm_NL_DropArena",
      "rm_NL_DropBlockCultFight", "rm_NL_DropPits", "rm_NL_DropSpiralOpen", "rm_NL_EntrancePath",
      "rm_NL_GapHallway", "rm_NL_GapOpening", "rm_NL_RisingArena", "rm_NL_ShrinePath2VAULT", "rm_NL_StairAscent",
      "rm_NL_ToBrokenShallows", "rm_NL_WarpRoom", "rm_NX_AfterTitan", "rm_NX_CathedralEntrance",
      "rm_NX_CathedralHall", "rm_NX_Cave01", "rm_NX_GapWide", "rm_NX_JerkPope", "rm_NX_LibrarianTablet",
      "rm_NX_MoonCourtyard", "rm_NX_NorthHall", "rm_NX_ShrinePath", "rm_NX_ShrinePath_2", "rm_NX_SpiralStaircase",
      "rm_NX_Stairs03", "rm_NX_TitanVista", "rm_NX_TowerLock"}},
    {"TestLevels",
     {"rm_0TuleoPlayground", "rm_0BrelPlayground", "rm_0VasksPlayground", "rm_0SelwoPlayground",
      "rm_0OrbinsPlayground", "rm_BattleRoom02", "rm_EnemyMuseum", "rm_Hoarde", "rm_RumaTest", "rm_StagingArea02"}},
    {"Abyss",
     {"rm_A_Downward", "rm_A_DownwardDead", "rm_A_DownwardDeadRevisit", "rm_A_ElevatorShaft",
      "rm_A_ElevatorShaftUpper", "rm_A_EmberRoom", "rm_A_PreDownward"}},
    {"Intro",
     {"rm_INL_Secrets", "rm_IN_01_brokenshallows", "rm_IN_02_Tutorial", "rm_IN_03_Tut_Combat", "rm_IN_BackerTablet",
      "rm_IN_BlackWaitRoom", "rm_IN_Roverfire", "rm_IN_HalucinationDeath", "rm_IN_HorizonCliff", "rm_LIN_Combat",
      "rm_LIN_Gaps"}},
    {"Extra",
     {"rm_BossRush_BennyArrow", "rm_BossRush_BulletBaker", "rm_BossRush_CountAculard", "rm_BossRush_Ember",
      "rm_BossRush_FrogBoss", "rm_BossRush_General", "rm_BossRush_Hub", "rm_BossRush_JerkPope",
      "rm_BossRush_MarkScythe"}},
    {"Brackwater",
     {"rm_0Quenro", "rm_0Quenro2", "rm_Tower0", "rm_T_ZEZ_Teleporter", "rm_T_Maze", "rm_T_TowerBase",
      "rm_T_TowerBaseElevator", "rm_T_TowerMidle", "rm_T_TowerMidleElevator", "rm_T_TowerMidleRoom",
      "rm_T_TowerTop", "rm_T_TowerBroken", "rm_PA_Corridor", "rm_PA_Forest"}},
};

} // namespace

// (): adds every row to the existing map; a room named twice keeps its first folder.
QXS_SCRIPT(MapLvlFilePaths)
{
    QXS_LINE(); Log("MapLvlFilePaths: BEGIN");
    QXS_LINE(); for (const Folder& folder : kFolders) {
        for (const char* name : folder.rooms)
            ds_map_add(global[LvlFilePaths], asset_get_index(name), Value(folder.name) + "/" + name);
    }
    QXS_LINE(); Log("MapLvlFilePaths: END");
    return 0;
}

// ([room]): the base path of the room's level files in platform form, or "NoLVL"; an override
// path on the controller answers for every room.
QXS_SCRIPT(LevelGetFilePath)
{
    QXS_LINE(); Value overridePath = of(obj_SCREEN)[override_room_path];
    QXS_LINE(); if (overridePath != "") return overridePath;
    QXS_LINE(); Value r = argument_count() > 0 ? arg(0) : Value(self[room]);
    QXS_LINE(); Value p = ds_map_find_value(global[LvlFilePaths], r);
    QXS_LINE(); if (is_undefined(p)) {
        QXS_LINE(); Log(Value("Failed to get path for requested room [") + room_get_name(r) + "]");
        QXS_LINE(); return "NoLVL";
    }
    QXS_LINE(); return ConvertPath(p);
}

// (value): a text in the platform's file-name form; any other value as it is.
QXS_SCRIPT(ConvertPath)
{
    QXS_LINE(); Value path = arg(0);
    QXS_LINE(); if (!is_string(path)) return path;
    QXS_LINE(); if (global[os_real] != 3 && global[os_real] != 20) return path;
    QXS_LINE(); if (global[QX_version_1] == 2 && global[QX_version_2] < 4) {
        // Older runtimes keep every level file in one folder: only the file name remains.
        QXS_LINE(); Value s = string_lower(path);
        QXS_LINE(); for (Value p = string_pos("/", s); p > 0; p = string_pos("/", s))
            s = string_copy(s, p + 1, string_length(s));
        QXS_LINE(); return s;
    }
    QXS_LINE(); return string_lower(path);
}

} // namespace game
