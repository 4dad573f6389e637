// The data file of the game test world and the engine set-up around it, shared by the game tests
// and the game benchmarks.
#include "tests/Game/Game_WorldFile.h"

#include "engine/Code/Code_CodeObject.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Data_Structures/Ds_Builtins.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/Function/Function_File.h"
#include "engine/Function/Function_Game.h"
#include "engine/Function/Function_Resource.h"
#include "engine/Function/Function_Graphics.h"
#include "engine/Function/Function_Interaction.h"
#include "engine/Function/Function_Platform.h"
#include "engine/Function/Function_Layer.h"
#include "engine/Function/Function_Math.h"
#include "engine/Graphics/Graphics_Camera.h"
#include "engine/Function/Function_Misc.h"
#include "engine/Function/Function_Vertex.h"
#include "engine/Graphics/Graphics_VertexFormat.h"
#include "engine/Object/Object_Event.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Option/Option_Main.h"
#include "engine/Run/Run_GameState.h"
#include "engine/Run/Run_Room.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Script/Script_Main.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Support/Support_Helpers.h"
#include "engine/Variable/Variable_Access.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/Variable/Variable_Names.h"
#include "game/api/Game_Api.h"
#include "game/api/Game_Link.h"
#include "game/api/Game_Registry.h"
#include "standin/Standin_Resources.h"
#include "tests/Game/Game_StandIns.h"
#include "tools/datafile/DataFile_Writer.h"

#include <algorithm>
#include <map>
#include <string>

namespace {

struct WorldObject {
    int32_t index;
    const char* name;
    int32_t parent;
};

// The game's objects these tests meet, at their indices, and the test objects.
const WorldObject kObjects[] = {
    {obj_MasterClass, "MasterClass", -100},
    {obj_doorsToVisit, "doorsToVisit", obj_MasterClass},
    {obj_PauseDelayObj, "PauseDelayObj", obj_MasterClass},
    {obj_enemy, "enemy", obj_MasterClass},
    {obj_MovingBlock, "MovingBlock", obj_block},
    {obj_PathFindObstacle, "PathFindObstacle", obj_MasterClass},
    {obj_CrushBlock, "CrushBlock", obj_MovingBlock},
    {obj_MovingPlatform, "MovingPlatform", obj_ProtectionPlatform},
    {obj_Citizen, "Citizen", obj_MasterClass},
    {obj_block, "block", obj_PathFindObstacle},
    {obj_SafePlatform, "SafePlatform", obj_MasterClass},
    {obj_ProtectionPlatform, "ProtectionPlatform", obj_SafePlatform},
    {obj_char, "char", obj_MasterClass},
    {gworld::Mover, "Mover", obj_MasterClass},
    {gworld::Walker, "Walker", obj_enemy},
    {gworld::Bouncer, "Bouncer", obj_MasterClass},
    {obj_ObjPoolBase, "ObjPoolBase", -100},
    {obj_obj_game_restart, "obj_game_restart", -100},
    {obj_smoke, "smoke", obj_MasterClass},
    {obj_EditorObj, "EditorObj", obj_MasterClass},
    {obj_EmptyObject, "EmptyObject", obj_EditorObj},
    {obj_FootstepRegion, "FootstepRegion", obj_EmptyObject},
    {obj_Region, "Region", obj_EditorObj},
    {obj_BoomBox, "BoomBox", obj_EditorObj},
    {obj_Spawner, "Spawner", obj_MasterClass},
    {obj_Button, "Button", obj_MasterClass},
    {obj_FloorButton, "FloorButton", obj_MasterClass},
    {obj_SwitchParent, "SwitchParent", obj_MasterClass},
    {obj_ToggleSwitch, "ToggleSwitch", obj_SwitchParent},
    {obj_InteractiveObj, "InteractiveObj", obj_MasterClass},
    {obj_RoverBones, "RoverBones", obj_InteractiveObj},
    {gworld::Watcher, "Watcher", obj_MasterClass},
    {obj_ExecuteDelayedObj, "ExecuteDelayedObj", obj_MasterClass},
    {obj_MUSIC, "MUSIC", obj_MasterClass},
    {obj_Scenery, "Scenery", obj_MasterClass},
    {obj_SCREEN, "SCREEN", obj_MasterClass},
    {obj_destructable, "destructable", obj_block},
    {obj_Crate, "Crate", obj_destructable},
    {obj_SoccerBall, "SoccerBall", obj_MasterClass},
    {obj_RecessingScenery, "RecessingScenery", obj_Scenery},
    {obj_Televator, "Televator", obj_InteractiveObj},
    {obj_DATA, "DATA", obj_MasterClass},
    {obj_Secondary, "Secondary", obj_MasterClass},
    {obj_Menus, "Menus", obj_MasterClass},
    {obj_BossRush, "BossRush", obj_EditorObj},
    {obj_ghost, "ghost", obj_MasterClass},
    {obj_ModuleSocket, "ModuleSocket", obj_InteractiveObj},
    {obj_ApartmentLightSwitch, "ApartmentLightSwitch", obj_InteractiveObj},
    {obj_ApartmentDiagram, "ApartmentDiagram", obj_InteractiveObj},
    {obj_InputManager, "InputManager", obj_MasterClass},
    {obj_InputForPlayer1, "InputForPlayer1", obj_InputManager},
    {obj_InputForPlayer2, "InputForPlayer2", obj_InputManager},
    {obj_Credits, "Credits", obj_MasterClass},
    {obj_CapeChooser, "CapeChooser", obj_InteractiveObj},
    {obj_door, "door", obj_EditorObj},
    {obj_charmaker, "charmaker", obj_EditorObj},
    {obj_dirk, "dirk", obj_enemy},
    {obj_Gearbit, "Gearbit", obj_InteractiveObj},
    {obj_GearbitCrate, "GearbitCrate", obj_Crate},
    {obj_HealthKit, "HealthKit", obj_InteractiveObj},
    {obj_SketchBlock, "SketchBlock", obj_MasterClass},
    {obj_DashBlock, "DashBlock", obj_MasterClass},
    {obj_OverWall, "OverWall", obj_MasterClass},
    {obj_InvisiblePlatform, "InvisiblePlatform", obj_InteractiveObj},
    {obj_WaterFloor, "WaterFloor", obj_MasterClass},
    {obj_StateScenery, "StateScenery", obj_Scenery},
    // The controller's room changes: the player's body, the entries, the effect pools, the
    // companions and what the phases look for.
    {obj_deadchar, "deadchar", obj_MasterClass},
    {obj_WarpPad, "WarpPad", obj_InteractiveObj},
    {obj_Teleporter, "Teleporter", obj_InteractiveObj},
    {obj_imageFade, "imageFade", obj_MasterClass},
    {obj_sparkflash, "sparkflash", obj_MasterClass},
    {obj_FadeDebri, "FadeDebri", obj_MasterClass},
    {obj_BounceSpark, "BounceSpark", obj_MasterClass},
    {obj_deathdust, "deathdust", obj_MasterClass},
    {obj_goggletrail, "goggletrail", obj_MasterClass},
    {obj_titleFGR, "titleFGR", obj_MasterClass},
    {obj_CharFireShadow, "CharFireShadow", obj_MasterClass},
    {obj_Hoarde, "Hoarde", obj_EditorObj},
    {obj_bullet, "bullet", obj_MasterClass},
    {obj_BadassInApartment, "BadassInApartment", obj_MasterClass},
    {obj_BadassInOffice, "BadassInOffice", obj_MasterClass},
    {obj_bloodpart, "bloodpart", obj_MasterClass},
    {obj_iOSBezel, "iOSBezel", obj_MasterClass},
    {obj_RoverBones_Weapon, "RoverBones_Weapon", obj_RoverBones},
    {obj_ANALYTICS, "ANALYTICS", obj_MasterClass},
    {obj_BG, "BG", obj_MasterClass},
    {obj_BGScenery, "BGScenery", obj_MasterClass},
    {obj_deadP2, "deadP2", obj_MasterClass},
    {obj_NoWarp, "NoWarp", obj_EditorObj},
    // The finale's falling dust and roof debris.
    {obj_SimpleEffect, "SimpleEffect", obj_MasterClass},
    {obj_BreakDebri, "BreakDebri", obj_MasterClass},
    // The region markers between the ranked enemies.
    {obj_FOLDER_EnemyW, "FOLDER_EnemyW", -100},
    {obj_FOLDER_EnemyE, "FOLDER_EnemyE", -100},
    {obj_FOLDER_EnemyN, "FOLDER_EnemyN", -100},
    {obj_FOLDER_EnemyS, "FOLDER_EnemyS", -100},
    {obj_ChainDashScoreBoard, "ChainDashScoreBoard", obj_MasterClass},
    // The start-up object of the first room.
    {obj_obj_splash, "obj_splash", -100},
};

// Rooms without creation code that the level files name, after the rooms with creation code.
const char* const kLevelRooms[] = {"rm_title", "rm_C_Central", "rm_NX_Cave01", "rm_IN_01_brokenshallows",
                                   "rm_IN_03_Tut_Combat", "rm_EA_FrogBoss", "rm_EB_CleanersHole"};

// Rooms the map tables and the region names are tried on (Game_Tables_Test), after the level rooms.
const char* const kMapRooms[] = {"rm_BossRush_Hub", "rm_Credits", "rm_ZEZ_arena1", "rm_A_ElevatorShaft", "rm_A_EmberRoom",
                                 "rm_WA_EntSwitch", "rm_EC_ThePlaza", "rm_NX_MoonCourtyard", "rm_SX_TowerSouth",
                                 "rm_NX_TowerLock", "rm_EC_TempleIshVault", "rm_S_GauntletTitanFinale", "rm_WA_TowerEnter",
                                 "rm_CH_CEndHall", "rm_S_GauntletLinkup", "rm_CH_CSpiral", "rm_T_ZEZ_Teleporter",
                                 "rm_T_TowerBase", "rm_PA_Corridor", "rm_AutoSaveMessage", "rm_EnemyMuseum", "rm_Controller"};

const std::map<std::string, uint32_t> kEventTypes = {
    {"Create", EVENT_CREATE}, {"Destroy", EVENT_DESTROY}, {"Alarm", EVENT_ALARM},  {"Step", EVENT_STEP},
    {"Other", EVENT_OTHER},   {"Mouse", EVENT_MOUSE},   {"Draw", EVENT_DRAW},       {"CleanUp", EVENT_CLEANUP}, {"PreCreate", EVENT_PRECREATE},
};

// The data file: every registered script, and the objects with every registered event of theirs,
// code indices in registration order.
std::vector<uint8_t> WriteWorldFile()
{
    std::vector<DFScript> scripts;
    std::vector<DFObject> objects;
    std::vector<DFRoom> rooms;   // the rooms with creation code, in registration order
    int32_t count = 0;
    for (const WorldObject& o : kObjects)
        count = std::max(count, o.index + 1);
    objects.resize(size_t(count));
    for (DFObject& o : objects)
        o.hole = true;
    for (const WorldObject& o : kObjects) {
        objects[size_t(o.index)].hole = false;
        objects[size_t(o.index)].name = o.name;
        objects[size_t(o.index)].parent = o.parent;
    }
    objects[size_t(obj_block)].visible = false;   // as the game's blocks
    int32_t code = 0;
    for (const CodeTableEntry& f : game::Game_Functions()) {
        const std::string name = f.name;
        if (name.rfind("qxs_Script_", 0) == 0) {
            scripts.push_back({false, name.substr(11), code++});
            continue;
        }
        if (name.rfind("qxs_Room_", 0) == 0) {
            DFRoom room;
            room.name = name.substr(9, name.size() - 9 - 7);   // qxs_Room_<room>_Create
            room.creationCode = code++;
            // Each places a block and a Watcher, whose room start adds another block as the level file would.
            const int32_t id = 190001 + 2 * int32_t(rooms.size());
            room.instances = {DFRoomInstance{}, DFRoomInstance{}};
            room.instances[0].object = obj_block;
            room.instances[0].id = id;
            room.instances[1].object = gworld::Watcher;
            room.instances[1].id = id + 1;
            rooms.push_back(room);
            continue;
        }
        if (name.rfind("qxs_Object_", 0) != 0)
            continue;
        // qxs_Object_<object>_<Event>_<number>: object names may hold underscores.
        const size_t numberAt = name.rfind('_');
        const size_t eventAt = name.rfind('_', numberAt - 1);
        const std::string object = name.substr(11, eventAt - 11);
        const std::string event = name.substr(eventAt + 1, numberAt - eventAt - 1);
        for (const WorldObject& o : kObjects) {
            if (object == o.name && kEventTypes.count(event))
                objects[size_t(o.index)].events.push_back(
                    {kEventTypes.at(event), uint32_t(std::stoul(name.substr(numberAt + 1))), code++});
        }
    }
    for (const char* name : kLevelRooms) {
        DFRoom room;
        room.name = name;
        room.width = 640;
        room.height = 360;
        rooms.push_back(room);
    }
    for (const char* name : kMapRooms) {
        DFRoom room;
        room.name = name;
        rooms.push_back(room);
    }
    // The scripts game code calls by reference that no game function of ours is yet.
    for (const game::ScriptRef* ref : game::Game_ScriptRefs()) {
        const std::string name = ref->name();
        bool known = false;
        for (const DFScript& s : scripts)
            known = known || s.name == name;
        if (!known)
            scripts.push_back({false, name, code++});
    }
    CDataFileWriter writer;
    DFGeneral general;
    for (int32_t r = 0; r < int32_t(rooms.size()); ++r)
        general.roomOrder.push_back(r);   // the rooms in index order, as room_first and room_next walk them
    writer.WriteGeneral(general);
    writer.WriteScripts(scripts);
    writer.WriteObjects(objects);
    writer.WriteRooms(rooms);
    writer.WriteStrings();
    return writer.Finish();
}

void SetGlobalValue(const char* name, const game::Value& value)
{
    game::Slot(Variable_GlobalObject, Code_Variable_AddInstanceName(name)) = value;
}

} // namespace

std::vector<uint8_t> GameWorld_WriteFile()
{
    return WriteWorldFile();
}

void GameWorld_StartModules()
{
    GameStandIns_RoomRequests().clear();
    Instance_StaticInit();
    Event_Init();
    Sprite_Init();
    Variable_InitGlobalFlags();
    Variable_InitNameMap();
    Command_InitCaptions();
    g_Options.flags = 0;
    LayerGameFlag = false;
    Code_Function_Clear();
    Builtins_RegisterMath();
    Builtins_RegisterMisc();
    Ds_Free();
    Ds_Init();
    Ds_RegisterBuiltins();
    Builtins_RegisterLayer();
    g_CameraTable.Free();
    g_CameraTable.Init();
    Camera_RegisterFunctions();
    Builtins_RegisterFile();
    Resource_RegisterAssets();
    VertexFormat_InitTable();
    VertexFormat_RegisterFunctions();
    Vertex_RegisterFunctions();
    D3D_RegisterFunctions();
    Builtins_RegisterInteraction();
    Builtins_RegisterPlanning();
    Gui_RegisterDeviceMouseFunctions();
    Gui_RegisterAppSurfaceFunctions();
    GameStandIns_Register();
}

bool GameWorld_Load(const std::vector<uint8_t>& bytes)
{
    Game_InstallLink();
    Run_LastInstanceId = 100000;
    return Code_Load(bytes.data(), uint32_t(bytes.size())) && LoadGameData() && Script_Prepare(nullptr, 0);
}

void GameWorld_SetRoomGlobals()
{
    SetGlobalValue("dt_factor", 1);
    SetGlobalValue("dt_alarm_factor", 1);
    SetGlobalValue("deactTime", 3);
    SetGlobalValue("deactTimeStart", 5);
    SetGlobalValue("deactBounds", 96);
    SetGlobalValue("roomT", 0);
    SetGlobalValue("editorNoClip", 0);
    SetGlobalValue("gamePause", 0);
    SetGlobalValue("allPause", 0);
    game::Value layers;
    for (int32_t i = 2251; i >= 0; --i)
        DynValue::SetIndexed(layers.v, DynValue_Real(1000 + i), i);
    SetGlobalValue("layers", layers);
}
