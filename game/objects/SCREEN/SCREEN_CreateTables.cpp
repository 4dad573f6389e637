// The tables the controller's create event builds once for the whole run: room drawing defaults and
// the placeholder path-finding grids, case ids and name tables, the ranked enemies, every room's view,
// the non-floor platforms, the region colours read off their picture, the companion objects and the
// NPC voices.
#include "game/objects/SCREEN/SCREEN_Shared.h"

#include "game/scripts/Input.h"
#include "game/scripts/Layers.h"
#include "game/scripts/Platform.h"
#include "game/scripts/Surfaces.h"
#include "game/scripts/Views.h"
#include "standin/Standin_Resources.h"

#include <tuple>
#include <utility>

namespace game {
namespace {

QXS_VAR(roomWid);
QXS_VAR(roomHei);
QXS_VAR(maskLayers);
QXS_VAR(wallSprite);
QXS_VAR(floorSprite);
QXS_VAR(sketchSprite);
QXS_VAR(invertFloorSprite);
QXS_VAR(wallSketchObj);
QXS_VAR(floorSketchObj);
QXS_VAR(invertFloorObj);
QXS_VAR(sketchSprObj);
QXS_VAR(drawWallsOnTop);
QXS_VAR(drawNotesAsShadows);
QXS_VAR(outlineFloor);
QXS_VAR(outlineFloorColor);
QXS_VAR(outlineFloorSprite);
QXS_VAR(outlineLabWall);
QXS_VAR(background);
QXS_VAR(floorBakedBackground);
QXS_VAR(roomPrinting);
QXS_VAR(roomPrintSurf);
QXS_VAR(str);
QXS_VAR(cellsize);
QXS_VAR(refreshPathFinding);
QXS_VAR(pathFindingGrid);
QXS_VAR(pathFindingGridWalls);
QXS_VAR(CASE_NULL);
QXS_VAR(CASE_NOOBJECTS);
QXS_VAR(CASE_TOUCHOBJECT);
QXS_VAR(CASE_LINKCASEREACT);
QXS_VAR(CASE_LINKBROKEN);
QXS_VAR(caseName);
QXS_VAR(citizenCharacter);
QXS_VAR(citizenCharacterNames);
QXS_VAR(DD_SecondaryTypes);
QXS_VAR(DD_SecondaryNames);
QXS_VAR(rankedEnemies);
QXS_VAR(rankedEnemiesMax);
QXS_VAR(rankList);
QXS_VAR(overDepthBoost);
QXS_VAR(LvlFilePaths);
QXS_VAR(app_game_surface);
QXS_VAR(badassVoices);
QXS_VAR(botVoices);
QXS_VAR(birdFemaleVoices);
QXS_VAR(frogFemaleVoices);
QXS_VAR(lizardFemaleVoices);
QXS_VAR(otterFemaleVoices);
QXS_VAR(tanookiFemaleVoices);
QXS_VAR(genericFemaleVoices);
QXS_VAR(birdMaleVoices);
QXS_VAR(frogMaleVoices);
QXS_VAR(lizardMaleVoices);
QXS_VAR(otterMaleVoices);
QXS_VAR(tanookiMaleVoices);
QXS_VAR(genericMaleVoices);
QXS_VAR(app_game_surface_overlay);
QXS_VAR(app_game_surface_fx_0);
QXS_VAR(app_game_surface_fx_1);
QXS_VAR(app_back_buffer_w);
QXS_VAR(app_back_buffer_h);
QXS_VAR(app_back_surface);
QXS_VAR(screen_written_this_frame);
QXS_VAR(app_surface_set);
QXS_VAR(backgroundColor);
QXS_VAR(vw);
QXS_VAR(vh);
QXS_VAR(room_last);
QXS_VAR(application_surface);
QXS_VAR(nonFloorPlatforms);
QXS_VAR(shadowsToDraw);
QXS_VAR(BGCOLOR_N);
QXS_VAR(BGCOLOR_NLAB);
QXS_VAR(BGCOLOR_W);
QXS_VAR(BGCOLOR_WLAB);
QXS_VAR(BGCOLOR_E);
QXS_VAR(BGCOLOR_ELAB);
QXS_VAR(BGCOLOR_S);
QXS_VAR(BGCOLOR_SLAB);
QXS_VAR(BGCOLOR_C);
QXS_VAR(BGCOLOR_CLAB);
QXS_VAR(attackList);
QXS_VAR(collectHealth);
QXS_VAR(batteryFromDestructibles);
QXS_VAR(crazyRainbowMode);
QXS_VAR(showTimer);
QXS_VAR(inputP1);
QXS_VAR(inputP2);
QXS_BUILTIN(ds_list_create);
QXS_BUILTIN(ds_map_create);
QXS_BUILTIN(ds_map_add);
QXS_BUILTIN(mp_grid_create);
QXS_BUILTIN(object_get_name);
QXS_BUILTIN(string_count);
QXS_BUILTIN(array_length_1d);
QXS_BUILTIN(surface_resize);
QXS_BUILTIN(display_set_gui_maximise);
QXS_BUILTIN(room_set_view_enabled);
QXS_BUILTIN(room_set_background_colour);
QXS_BUILTIN(draw_sprite);
QXS_BUILTIN(surface_getpixel);
QXS_SCRIPT_REF(LiveVarInit);
QXS_SCRIPT_REF(scr_touch_regions_init);
QXS_SCRIPT_REF(scr_touch_flash_init);
QXS_SCRIPT_REF(MapLvlFilePaths);
QXS_SCRIPT_REF(SurfaceCreate);
QXS_SCRIPT_REF(SurfaceFree);
QXS_SCRIPT_REF(InitDestructableScenery);
QXS_SCRIPT_REF(SpriteSetBulPos);
QXS_SCRIPT_REF(LoadGamePref);

QXS_VAR(pauseMenuShowCounter);
QXS_VAR(inventoryShowCounter);
QXS_VAR(inventoryPage);
QXS_VAR(inventoryLoadoutMode);
QXS_VAR(inventoryLoadoutCenter);
QXS_VAR(inventoryLoadoutSlot);
QXS_VAR(inventoryLoadoutSelection);
QXS_VAR(lastInventoryLoadoutSlot);
QXS_VAR(loadoutPressT);
QXS_VAR(loadoutPressGate);
QXS_VAR(loadoutCanPress);
QXS_VAR(loadoutUpdateMaxedOut);
QXS_VAR(loadoutPreviewT);
QXS_VAR(loadoutGearbitShowCounter);
QXS_VAR(loadoutPurchaseFlourish);
QXS_VAR(mapOpenPlease);
QXS_VAR(inventoryMapSurface);
QXS_VAR(mapFocusX);
QXS_VAR(mapFocusY);
QXS_VAR(mapWindowWid);
QXS_VAR(mapWindowHei);
QXS_VAR(mapLongPressT);
QXS_VAR(canMapWarp);
QXS_VAR(mapModuleType);
QXS_VAR(mapModuleShowCounter);
QXS_VAR(fullWorldMap);
QXS_VAR(mapLabMap);
QXS_VAR(canControlMap);
QXS_VAR(mapCursorT);
QXS_VAR(touch_flash_time);
QXS_VAR(select);
QXS_VAR(start);
QXS_VAR(buttonLoadoutCancel);
QXS_VAR(buttonLoadoutSelect);
QXS_VAR(rbumper);
QXS_VAR(lbumper);
QXS_VAR(joystick);
QXS_VAR(up);
QXS_VAR(down);
QXS_VAR(left);
QXS_VAR(right);
QXS_VAR(mapSequenceType);
QXS_VAR(mapSequenceState);
QXS_VAR(mapSequenceT);
QXS_VAR(mapSequenceRegion);
QXS_VAR(mapSequenceX);
QXS_VAR(mapSequenceY);
QXS_VAR(mapSequenceDelay);
QXS_VAR(mapSequenceAbyssOpening);
QXS_VAR(patinaAlpha);
QXS_VAR(almostDeadPatinaAlpha);
QXS_VAR(damagePatinaAlpha);
QXS_VAR(hpShowEnemyCounter);
QXS_VAR(touchSelect);
QXS_VAR(touchCancel);
QXS_VAR(touchMapLocked);
QXS_VAR(touchMapTime);
QXS_VAR(touchMapStartX);
QXS_VAR(touchMapStartY);
QXS_VAR(touchMapPreviousX);
QXS_VAR(touchMapPreviousY);
QXS_VAR(touchMapLastX);
QXS_VAR(touchMapLastY);
QXS_VAR(touchMapInertiaDirection);
QXS_VAR(touchMapInertiaSpeed);
QXS_VAR(touchMapWarpAvailable);
QXS_VAR(inventoryWeaponFlash1T);
QXS_VAR(inventoryWeaponFlash2T);
QXS_VAR(mapZoomFlashT);
QXS_VAR(mapLayerFlashT);
QXS_VAR(mapButtonFlashT);
QXS_VAR(inventoryButtonFlashT);
QXS_VAR(gearbitUpgradeFlashT);
QXS_VAR(touchLast);
QXS_VAR(touchMapFinger);
QXS_VAR(skillFlashT);
QXS_VAR(touchPulseT);
QXS_VAR(useAsyncSaving);
QXS_VAR(useAsyncLoading);
QXS_VAR(developerMode);
QXS_VAR(cloudActive);
QXS_VAR(saveAchievTrigger);
QXS_VAR(loadSlotsAsyncID);
QXS_VAR(saveFilesExist);
QXS_VAR(saveFailed);
QXS_VAR(hudSavingT);
QXS_VAR(hudSavingPrefT);
QXS_VAR(hudSavingBossRushT);
QXS_VAR(hudSavingHoardeT);
QXS_VAR(saveGameAsyncID);
QXS_VAR(loadGameAsyncID);
QXS_VAR(loadGameAsyncBuffer);
QXS_VAR(loadGameAsyncBufferCloud);
QXS_VAR(saveHoardeAsyncID);
QXS_VAR(loadHoardeAsyncID);
QXS_VAR(loadHoardeAsyncBuffer);
QXS_VAR(loadHoardeAsyncBufferCloud);
QXS_VAR(savePrefAsyncID);
QXS_VAR(loadPrefAsyncID);
QXS_VAR(loadPrefAsyncBuffer);
QXS_VAR(loadPrefAsyncBufferCloud);
QXS_VAR(saveAchievAsyncID);
QXS_VAR(loadAchievAsyncID);
QXS_VAR(loadAchievAsyncBuffer);
QXS_VAR(loadAchievAsyncBufferCloud);
QXS_VAR(saveBossRushAsyncID);
QXS_VAR(loadBossRushAsyncID);
QXS_VAR(loadBossRushAsyncBuffer);
QXS_VAR(loadBossRushAsyncBufferCloud);
QXS_VAR(loadSlotsAsyncBuffer);
QXS_VAR(loadSlotsAsyncBufferCloud);
QXS_VAR(loadSlotDirty);
QXS_VAR(saveFireplace);
QXS_VAR(saveCharacter);
QXS_VAR(dateTimeSaved);
QXS_VAR(saveTime);
QXS_VAR(saveName);
QXS_VAR(saveCompShell);
QXS_VAR(saveCapePal);

} // namespace

void SCREEN_TouchState(GameFrame& qxsFrame, Instance& self)
{
    QXS_LINE(); scr_touch_regions_init();
    QXS_LINE(); self[touchSelect] = 0;
    QXS_LINE(); self[touchCancel] = 0;
    QXS_LINE(); self[touchLast] = noone;
    QXS_LINE(); self[touchMapLocked] = 0;
    QXS_LINE(); self[touchMapFinger] = -1;
    QXS_LINE(); self[touchMapTime] = 0;
    QXS_LINE(); self[touchMapStartX] = 0;
    QXS_LINE(); self[touchMapStartY] = 0;
    QXS_LINE(); self[touchMapPreviousX] = 0;
    QXS_LINE(); self[touchMapPreviousY] = 0;
    QXS_LINE(); self[touchMapLastX] = 0;
    QXS_LINE(); self[touchMapLastY] = 0;
    QXS_LINE(); self[touchMapInertiaDirection] = 0;
    QXS_LINE(); self[touchMapInertiaSpeed] = 0;
    QXS_LINE(); self[touchMapWarpAvailable] = 0;
    QXS_LINE(); self[inventoryWeaponFlash1T] = 0;
    QXS_LINE(); self[inventoryWeaponFlash2T] = 0;
    QXS_LINE(); self[mapZoomFlashT] = 0;
    QXS_LINE(); self[mapLayerFlashT] = 0;
    QXS_LINE(); self[mapButtonFlashT] = 0;
    QXS_LINE(); self[inventoryButtonFlashT] = 0;
    QXS_LINE(); self[gearbitUpgradeFlashT] = 0;
    QXS_LINE(); for (int32_t i = 0; i <= 5; ++i) self[skillFlashT].Set(i, 0);
    QXS_LINE(); scr_touch_flash_init();
    QXS_LINE(); self[touch_flash_time] = 0;
    QXS_LINE(); self[touchPulseT] = 0;
}

void SCREEN_InventoryDefaults(GameFrame& qxsFrame, Instance& self)
{
    QXS_LINE(); self[patinaAlpha] = 0.2;
    QXS_LINE(); self[almostDeadPatinaAlpha] = 0;
    QXS_LINE(); global[damagePatinaAlpha] = 0;
    QXS_LINE(); global[hpShowEnemyCounter] = 0;
    QXS_LINE(); self[pauseMenuShowCounter] = 0;
    QXS_LINE(); self[inventoryShowCounter] = 0;
    QXS_LINE(); self[inventoryPage] = 1;
    QXS_LINE(); self[inventoryLoadoutMode] = 0;
    QXS_LINE(); self[inventoryLoadoutCenter] = 0;
    QXS_LINE(); self[inventoryLoadoutSlot] = -1;
    QXS_LINE(); self[inventoryLoadoutSelection] = 0;
    QXS_LINE(); self[lastInventoryLoadoutSlot] = -1;
    QXS_LINE(); self[loadoutPressT] = 0;
    QXS_LINE(); self[loadoutPressGate] = 0;
    QXS_LINE(); self[loadoutCanPress] = 1;
    QXS_LINE(); self[loadoutUpdateMaxedOut] = 0;
    QXS_LINE(); self[loadoutPreviewT] = 0;
    QXS_LINE(); self[loadoutGearbitShowCounter] = 0;
    QXS_LINE(); self[loadoutPurchaseFlourish] = -1;
    QXS_LINE(); self[mapOpenPlease] = 0;
    QXS_LINE(); self[inventoryMapSurface] = -4;
    QXS_LINE(); self[mapFocusX] = 0;
    QXS_LINE(); self[mapFocusY] = 0;
    QXS_LINE(); self[mapWindowWid] = 320;
    QXS_LINE(); self[mapWindowHei] = 240;
    QXS_LINE(); self[mapLongPressT] = 0;
    QXS_LINE(); self[canMapWarp] = 1;
    QXS_LINE(); self[mapModuleType] = -999999;
    QXS_LINE(); self[mapModuleShowCounter] = 0;
    QXS_LINE(); self[fullWorldMap] = 0;
    QXS_LINE(); self[mapLabMap] = 0;
    QXS_LINE(); self[canControlMap] = 1;
    QXS_LINE(); self[mapCursorT] = 0;
    QXS_LINE(); self[select] = 0;
    QXS_LINE(); self[start] = 0;
    QXS_LINE(); self[buttonLoadoutCancel] = 0;
    QXS_LINE(); self[buttonLoadoutSelect] = 0;
    QXS_LINE(); self[rbumper] = 0;
    QXS_LINE(); self[lbumper] = 0;
    QXS_LINE(); self[joystick] = 0;
    QXS_LINE(); self[up] = 0;
    QXS_LINE(); self[down] = 0;
    QXS_LINE(); self[left] = 0;
    QXS_LINE(); self[right] = 0;
    QXS_LINE(); global[mapSequenceType] = -1;
    QXS_LINE(); global[mapSequenceState] = 0;
    QXS_LINE(); global[mapSequenceT] = 0;
    QXS_LINE(); global[mapSequenceRegion] = 5;
    QXS_LINE(); global[mapSequenceX] = 500;
    QXS_LINE(); global[mapSequenceY] = 500;
    QXS_LINE(); global[mapSequenceDelay] = 15;
    QXS_LINE(); global[mapSequenceAbyssOpening] = 0;
}

void SCREEN_AsyncBookkeeping(GameFrame& qxsFrame)
{
    QXS_LINE(); global[useAsyncSaving] = !OnWindows() ? Value(1) : Value(global[developerMode] && global[cloudActive] ? 1 : 0);
    QXS_LINE(); global[useAsyncLoading] = global[useAsyncSaving];
    for (const GameVar* v : {&saveGameAsyncID, &loadGameAsyncID, &loadGameAsyncBuffer, &loadGameAsyncBufferCloud,
                             &saveHoardeAsyncID, &loadHoardeAsyncID, &loadHoardeAsyncBuffer, &loadHoardeAsyncBufferCloud,
                             &savePrefAsyncID, &loadPrefAsyncID, &loadPrefAsyncBuffer, &loadPrefAsyncBufferCloud}) {
        QXS_LINE(); global[*v] = -1;
    }
    QXS_LINE(); global[saveAchievTrigger] = 0;
    for (const GameVar* v : {&saveAchievAsyncID, &loadAchievAsyncID, &loadAchievAsyncBuffer, &loadAchievAsyncBufferCloud,
                             &saveBossRushAsyncID, &loadBossRushAsyncID, &loadBossRushAsyncBuffer,
                             &loadBossRushAsyncBufferCloud, &loadSlotsAsyncID}) {
        QXS_LINE(); global[*v] = -1;
    }
    QXS_LINE(); for (int32_t slot = 0; slot <= 3; ++slot) {
        QXS_LINE(); global[loadSlotsAsyncBuffer].Set(slot, -1);
        QXS_LINE(); global[loadSlotsAsyncBufferCloud].Set(slot, -1);
        QXS_LINE(); global[loadSlotDirty].Set(slot, 1);
        QXS_LINE(); global[saveFireplace].Set(slot, 0);
        QXS_LINE(); global[saveCharacter].Set(slot, 0);
        QXS_LINE(); global[dateTimeSaved].Set(slot, 0);
        QXS_LINE(); global[saveTime].Set(slot, 0);
        QXS_LINE(); global[saveName].Set(slot, -999999);
        QXS_LINE(); global[saveCompShell].Set(slot, 0);
        QXS_LINE(); global[saveCapePal].Set(slot, 0);
    }
    QXS_LINE(); global[saveFilesExist] = 0;
    QXS_LINE(); global[saveFailed] = 0;
    for (const GameVar* v : {&hudSavingT, &hudSavingPrefT, &hudSavingBossRushT, &hudSavingHoardeT}) {
        QXS_LINE(); global[*v] = 0;
    }
}

void SCREEN_RoomDrawingDefaults(GameFrame& qxsFrame, Instance& self)
{
    QXS_LINE(); global[roomWid] = 16;
    QXS_LINE(); global[roomHei] = 16;
    QXS_LINE(); global[maskLayers] = 3;
    for (const GameVar* v : {&wallSprite, &floorSprite, &sketchSprite, &invertFloorSprite, &wallSketchObj, &floorSketchObj,
                             &invertFloorObj, &sketchSprObj}) {
        QXS_LINE(); global[*v] = -999999;
    }
    QXS_LINE(); self[drawWallsOnTop] = 1;
    QXS_LINE(); global[drawNotesAsShadows] = 0;
    QXS_LINE(); self[outlineFloor] = 1;
    QXS_LINE(); self[outlineFloorColor] = 16777215;
    QXS_LINE(); self[outlineFloorSprite] = -999999;
    QXS_LINE(); self[outlineLabWall] = 0;
    QXS_LINE(); global[background].Set(0, -999999);
    QXS_LINE(); global[floorBakedBackground] = -999999;
    QXS_LINE(); LiveVarInit(2);
    QXS_LINE(); global[roomPrinting] = 0;
    QXS_LINE(); self[roomPrintSurf] = -1;
    QXS_LINE(); global[str] = "";
    QXS_LINE(); self[cellsize] = 16;
    QXS_LINE(); global[refreshPathFinding] = 0;
    // Placeholders for a 16 by 16 room; every room start makes them again for its own size.
    QXS_LINE(); global[pathFindingGrid] = mp_grid_create(0, 0, global[roomWid] / self[cellsize], global[roomHei] / self[cellsize],
                                                         self[cellsize], self[cellsize]);
    QXS_LINE(); global[pathFindingGridWalls] = mp_grid_create(0, 0, global[roomWid] / self[cellsize],
                                                              global[roomHei] / self[cellsize], self[cellsize], self[cellsize]);
}

void SCREEN_CaseIds(GameFrame& qxsFrame)
{
    const std::pair<const GameVar*, const char*> cases[] = {{&CASE_NULL, "-None-"},
                                                            {&CASE_NOOBJECTS, "Objects Gone"},
                                                            {&CASE_TOUCHOBJECT, "Touch Object"},
                                                            {&CASE_LINKCASEREACT, "Link's Case True"},
                                                            {&CASE_LINKBROKEN, "Link Broken"}};
    int32_t n = 0;
    for (const auto& [id, name] : cases) {
        QXS_LINE(); global[*id] = n++;
        QXS_LINE(); global[caseName].Set(global[*id], name);
    }
}

void SCREEN_NameTables(GameFrame& qxsFrame)
{
    QXS_LINE(); global[citizenCharacter] = ds_map_create();
    QXS_LINE(); global[citizenCharacterNames] = ds_map_create();
    const std::pair<const char*, double> races[] = {{"Unique", -999999}, {"Birdman", 0}, {"Otter", 1}, {"Lizardman", 2},
                                                    {"Tanooki", 8},      {"Froggy", 3},  {"Guard", 4}, {"Bot", 5}};
    for (const auto& [name, number] : races) {
        QXS_LINE(); ds_map_add(global[citizenCharacter], name, number);
        QXS_LINE(); ds_map_add(global[citizenCharacterNames], number, name);
    }
}

void SCREEN_WeaponTables(GameFrame& qxsFrame)
{
    QXS_LINE(); global[DD_SecondaryTypes] = ds_map_create();
    QXS_LINE(); global[DD_SecondaryNames] = ds_map_create();
    const std::pair<const char*, double> weapons[] = {{"Pistol", 1},          {"Dedirer", 2},
                                                      {"RailGun", 21},        {"RailGunBlast", 23},
                                                      {"DiamondShotGun", 41}, {"DiamondBlunderbuss", 43},
                                                      {"ZodSword", 7},        {"CrystalGun", 8}};
    for (const auto& [name, type] : weapons) {
        QXS_LINE(); ds_map_add(global[DD_SecondaryTypes], name, type);
        QXS_LINE(); ds_map_add(global[DD_SecondaryNames], type, name);
    }
}

// The enemy objects whose kills are ranked lie between 272 and 300, with region markers among them;
// each of the 25 takes the next element, and a list of its own.
void SCREEN_RankEnemies(GameFrame& qxsFrame)
{
    QXS_LINE(); Value ranked;
    QXS_LINE(); int32_t n = 0;
    QXS_LINE(); for (int32_t object = 272; object <= 300; ++object) {
        QXS_LINE(); if (string_count("FOLDER", object_get_name(object)) <= 0) ranked.Set(n++, object);
    }
    QXS_LINE(); global[rankedEnemies] = ranked;
    QXS_LINE(); global[rankedEnemiesMax] = array_length_1d(global[rankedEnemies]) - 1;
    QXS_LINE(); for (Value i = 0; i <= global[rankedEnemiesMax]; i += 1)
        global[rankList].Set(global[rankedEnemies][i], ds_list_create());
    QXS_LINE(); global[overDepthBoost] = -500 / global[roomHei];
}

void SCREEN_RoomTable(GameFrame& qxsFrame, Instance& self)
{
    QXS_LINE(); global[LvlFilePaths] = ds_map_create();
    QXS_LINE(); surface_resize(self[application_surface], global[vw], global[vh]);
    QXS_LINE(); global[app_game_surface] = Value();
    QXS_LINE(); global[app_game_surface_overlay] = Value();
    QXS_LINE(); global[app_game_surface_fx_0] = Value();
    QXS_LINE(); global[app_game_surface_fx_1] = Value();
    QXS_LINE(); global[app_back_buffer_w] = global[vw];
    QXS_LINE(); global[app_back_buffer_h] = global[vh];
    QXS_LINE(); global[app_back_surface] = Value();
    QXS_LINE(); global[screen_written_this_frame] = 0;
    QXS_LINE(); global[app_surface_set].Set(0, Value());
    QXS_LINE(); global[app_surface_set].Set(1, Value());
    QXS_LINE(); display_set_gui_maximise(1, 1, 0, 0);
    // Every room shows the game's view 0 at the display size.
    QXS_LINE(); for (Value r = 0; r <= self[room_last]; r += 1) {
        QXS_LINE(); room_set_view_enabled(r, 1);
        QXS_LINE(); room_set_view(r, 0, 1, 0, 0, global[vw], global[vh], 0, 0, global[vw], global[vh], 0, 0, 0, 0, noone);
        QXS_LINE(); room_set_background_colour(r, 255, 0);
    }
    QXS_LINE(); self[backgroundColor] = 0;
    QXS_LINE(); MapLvlFilePaths();
}

void SCREEN_Companions(GameFrame& qxsFrame, Instance& self)
{
    // Muzzle points of the pistol enemy's aiming sprites.
    QXS_LINE(); SpriteSetBulPos(spr_TanukiPistolAimUp, 32, 18);
    QXS_LINE(); SpriteSetBulPos(spr_TanukiPistolAimUpSide, 38, 18);
    QXS_LINE(); SpriteSetBulPos(spr_TanukiPistolAimSide, 44, 27);
    QXS_LINE(); SpriteSetBulPos(spr_TanukiPistolAimDownSide, 41, 35);
    QXS_LINE(); SpriteSetBulPos(spr_TanukiPistolAimDown, 34, 38);
    QXS_LINE(); global[showTimer] = 0;
    QXS_LINE(); global[roomWid] = global[vw];
    QXS_LINE(); global[roomHei] = global[vh];
    for (const int32_t object : {obj_DATA, obj_MUSIC, obj_ANALYTICS, obj_BG, obj_BGScenery}) {
        QXS_LINE(); instance_create(0, 0, object);
    }
    QXS_LINE(); if (!OnXbox()) LoadGamePref();
    QXS_LINE(); controlset();
    QXS_LINE(); touch_initialize();
    QXS_LINE(); global[inputP1] = instance_create(0, 0, obj_InputForPlayer1);
    QXS_LINE(); global[inputP2] = instance_create(0, 0, obj_InputForPlayer2);
}

void SCREEN_WorldTables(GameFrame& qxsFrame, Instance& self)
{
    QXS_LINE(); const int32_t platforms[] = {obj_MovingPlatform, obj_RisingPlatform, obj_PhasePlatform, obj_DropPlatform,
                                             obj_Button,         obj_StairsRight,    obj_StairsLeft,    obj_StairsUp};
    for (int32_t i = 0; i < 8; ++i) {
        QXS_LINE(); global[nonFloorPlatforms].Set(i, platforms[i]);
    }
    QXS_LINE(); self[shadowsToDraw] = ds_list_create();
    // The region colours are the pixels of a small picture, one per region and laboratory variant.
    QXS_LINE(); const Value surface = SurfaceCreate(9, 9);
    QXS_LINE(); surface_set_target_dbg(surface);
    QXS_LINE(); draw_sprite(spr_BgColors, 0, 0, 0);
    QXS_LINE(); surface_reset_target_dbg();
    const std::tuple<const GameVar*, int32_t, int32_t> colours[] = {
        {&BGCOLOR_N, 4, 1}, {&BGCOLOR_NLAB, 4, 2}, {&BGCOLOR_W, 1, 4}, {&BGCOLOR_WLAB, 1, 5}, {&BGCOLOR_E, 7, 4},
        {&BGCOLOR_ELAB, 7, 5}, {&BGCOLOR_S, 4, 7}, {&BGCOLOR_SLAB, 4, 8}, {&BGCOLOR_C, 4, 4}, {&BGCOLOR_CLAB, 4, 5}};
    for (const auto& [field, px, py] : colours) {
        QXS_LINE(); self[*field] = surface_getpixel(surface, px, py);
    }
    QXS_LINE(); SurfaceFree(surface);
    QXS_LINE(); global[attackList] = ds_list_create();
    QXS_LINE(); global[collectHealth] = 1;
    QXS_LINE(); global[batteryFromDestructibles] = 3;
    QXS_LINE(); self[crazyRainbowMode] = 0;
    QXS_LINE(); InitDestructableScenery();
}

// Two voices per kind of speaker, the one numbered 1 first.
void SCREEN_VoiceTables(GameFrame& qxsFrame, Instance& self)
{
    const std::tuple<const GameVar*, int32_t, int32_t> tables[] = {
        {&badassVoices, snd_NPCBadass1, snd_NPCBadass2},
        {&botVoices, snd_NPCBot1, snd_NPCBot2},
        {&birdFemaleVoices, snd_NPCBird_Female1, snd_NPCBird_Female2},
        {&frogFemaleVoices, snd_NPCFrog_Female1, snd_NPCFrog_Female2},
        {&lizardFemaleVoices, snd_NPCLizard_Female1, snd_NPCLizard_Female2},
        {&otterFemaleVoices, snd_NPCOtter_Female1, snd_NPCOtter_Female2},
        {&tanookiFemaleVoices, snd_NPCTanooki_Female1, snd_NPCTanooki_Female2},
        {&genericFemaleVoices, snd_NPCGeneric_Female1, snd_NPCGeneric_Female2},
        {&birdMaleVoices, snd_NPCBird_Male1, snd_NPCBird_Male2},
        {&frogMaleVoices, snd_NPCFrog_Male1, snd_NPCFrog_Male2},
        {&lizardMaleVoices, snd_NPCLizard_Male1, snd_NPCLizard_Male2},
        {&otterMaleVoices, snd_NPCOtter_Male1, snd_NPCOtter_Male2},
        {&tanookiMaleVoices, snd_NPCTanooki_Male1, snd_NPCTanooki_Male2},
        {&genericMaleVoices, snd_NPCGeneric_Male1, snd_NPCGeneric_Male2}};
    for (const auto& [field, first, second] : tables) {
        QXS_LINE(); self[*field].Set(0, first);
        QXS_LINE(); self[*field].Set(1, second);
    }
}

} // namespace game
