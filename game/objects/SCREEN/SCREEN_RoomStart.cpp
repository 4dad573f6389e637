// SCREEN's room start: the one place a room is made ready for play. The order matters: the per-room
// lists are cleared before the level file fills the room, and the path-finding grids and the entry
// search come after it and see what it placed.
#include "game/objects/SCREEN/SCREEN_Shared.h"

#include "game/scripts/Deactivation.h"
#include "game/scripts/FrameHelpers.h"
#include "game/scripts/Input.h"
#include "game/scripts/Layers.h"
#include "game/scripts/LevelLoad.h"
#include "game/scripts/LevelQueries.h"
#include "game/scripts/MathHelpers.h"
#include "game/scripts/ObjectPools.h"
#include "game/scripts/Platform.h"
#include "game/scripts/SceneryLists.h"
#include "game/scripts/Views.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(saveAchievTrigger);
QXS_VAR(pool_imageFade);
QXS_VAR(pool_smoke);
QXS_VAR(pool_sparkflash);
QXS_VAR(pool_FadeDebri);
QXS_VAR(pool_BounceSpark);
QXS_VAR(pool_deathdust);
QXS_VAR(pool_goggletrail);
QXS_VAR(SC_ins);
QXS_VAR(SC_outs);
QXS_VAR(tabletsActivated);
QXS_VAR(deadEnemies);
QXS_VAR(usedHealthKits);
QXS_VAR(roomsVisited);
QXS_VAR(bgFadeSprite);
QXS_VAR(tutPhrase);
QXS_VAR(goalTutPhrase);
QXS_VAR(fadeRate);
QXS_VAR(introState);
QXS_VAR(INS_NONE);
QXS_VAR(INS_BDMAP);
QXS_VAR(INS_RESETFADE);
QXS_VAR(screenBlend);
QXS_VAR(bgFade);
QXS_VAR(rankedEnemies);
QXS_VAR(rankedEnemiesMax);
QXS_VAR(rankList);
QXS_VAR(t);
QXS_VAR(roomT);
QXS_VAR(refreshPathFinding);
QXS_VAR(awokeHallucinationsInRoom);
QXS_VAR(hallucinating);
QXS_VAR(halFuzzLoop);
QXS_VAR(halLevel);
QXS_VAR(song);
QXS_VAR(volume);
QXS_VAR(initFadeIn);
QXS_VAR(fadeIn);
QXS_VAR(fadeOut);
QXS_VAR(flashT);
QXS_VAR(nameString);
QXS_VAR(downhold);
QXS_VAR(uphold);
QXS_VAR(playerName);
QXS_VAR(charPos);
QXS_VAR(effectsList);
QXS_VAR(bodiesList);
QXS_VAR(roomKills);
QXS_VAR(transobj);
QXS_VAR(transcid);
QXS_VAR(transX);
QXS_VAR(transY);
QXS_VAR(transManualDir);
QXS_VAR(lastCharDir);
QXS_VAR(charWalkAtStart);
QXS_VAR(focus);
QXS_VAR(camState);
QXS_VAR(roommaxvscale);
QXS_VAR(maxvscale);
QXS_VAR(roomWid);
QXS_VAR(roomHei);
QXS_VAR(vw);
QXS_VAR(vh);
QXS_VAR(overDepthBoost);
QXS_VAR(obj_layer);
QXS_VAR(allowItemDrops);
QXS_VAR(pathFindingGrid);
QXS_VAR(pathFindingGridWalls);
QXS_VAR(cellsize);
QXS_VAR(justExited);
QXS_VAR(exitDir);
QXS_VAR(walkOut);
QXS_VAR(state);
QXS_VAR(inDir);
QXS_VAR(shadowAngle);
QXS_VAR(packshow);
QXS_VAR(S_INVISIBLE);
QXS_VAR(S_SETMAP);
QXS_VAR(S_WORK);
QXS_VAR(badassRoverLevel);
QXS_VAR(badassOfficeState);
QXS_VAR(playT);
QXS_VAR(dt_alarm_factor);
QXS_VAR(room_is_elevator);
QXS_VAR(givePistol);
QXS_VAR(doBakeStep);
QXS_VAR(move_tutorial_active);
QXS_VAR(brkDeveloperMode);
QXS_VAR(room);
QXS_VAR(room_width);
QXS_VAR(room_height);
QXS_VAR(x);
QXS_VAR(y);
QXS_VAR(object_index);
QXS_BUILTIN(layer_get_id);
QXS_BUILTIN(layer_destroy);
QXS_BUILTIN(array_create);
QXS_BUILTIN(ds_list_size);
QXS_BUILTIN(ds_exists);
QXS_BUILTIN(ds_list_clear);
QXS_BUILTIN(ds_map_clear);
QXS_BUILTIN(ds_list_find_index);
QXS_BUILTIN(instance_number);
QXS_BUILTIN(instance_find);
QXS_BUILTIN(mp_grid_destroy);
QXS_BUILTIN(mp_grid_create);
QXS_BUILTIN(mp_grid_clear_all);
QXS_BUILTIN(mp_grid_add_instances);
QXS_SCRIPT_REF(op_log_time);
QXS_SCRIPT_REF(op_room_start);
QXS_SCRIPT_REF(achievementsSave);
QXS_SCRIPT_REF(EarnAchievement);
QXS_SCRIPT_REF(EditorRoomStart);
QXS_SCRIPT_REF(ResetFloor0Layer);
QXS_SCRIPT_REF(MakeFloor0Layer);
QXS_SCRIPT_REF(set_camera_pos);
QXS_SCRIPT_REF(TakeSecondary);
QXS_SCRIPT_REF(preBakeOutlineTextures);
QXS_SCRIPT_REF(dbg_write_real);

constexpr int32_t ds_type_list = 2;

} // namespace

QXS_EVENT(SCREEN, Other, 4)
{
    QXS_LINE(); op_log_time(0, "SCREEN-RoomStart");
    QXS_LINE(); op_log_time(0, "LevelStart");
    QXS_LINE(); layer_destroy(layer_get_id("Compatibility_Colour"));
    QXS_LINE(); initialize_layers();
    QXS_LINE(); op_room_start();
    QXS_LINE(); if (global[saveAchievTrigger] == 1) {
        QXS_LINE(); achievementsSave();
        QXS_LINE(); global[saveAchievTrigger] = 0;
    }
    QXS_LINE(); gamepad_rumble_off();

    // Effect pools: frequent effects are taken from these instead of being created.
    QXS_LINE(); global[pool_imageFade] = create_pool(obj_imageFade, 100, 1);
    QXS_LINE(); global[pool_smoke] = create_pool(obj_smoke, 50, 1);
    QXS_LINE(); global[pool_sparkflash] = create_pool(obj_sparkflash, 50, 1);
    QXS_LINE(); global[pool_FadeDebri] = create_pool(obj_FadeDebri, 100, 1);
    QXS_LINE(); global[pool_BounceSpark] = create_pool(obj_BounceSpark, 100, 1);
    QXS_LINE(); global[pool_deathdust] = create_pool(obj_deathdust, 50, 1);
    QXS_LINE(); global[pool_goggletrail] = create_pool(obj_goggletrail, 15, 1);

    // View 0 covers the whole room until the camera places it.
    QXS_LINE(); FGR_view_set(0, 0, 0);
    QXS_LINE(); FGR_view_set(1, 0, 0);
    QXS_LINE(); FGR_view_set(2, 0, self[room_width]);
    QXS_LINE(); FGR_view_set(3, 0, self[room_height]);

    QXS_LINE(); SceneryLists_New();
    QXS_LINE(); global[SC_ins] = array_create(1);
    QXS_LINE(); global[SC_outs] = array_create(1);

    QXS_LINE(); if (ds_list_size(of(obj_DATA)[tabletsActivated]) >= 16) EarnAchievement("ALLTABLETS");
    QXS_LINE(); self[bgFadeSprite] = spr_HalBG;
    QXS_LINE(); self[tutPhrase] = -4;
    QXS_LINE(); self[goalTutPhrase] = -4;
    QXS_LINE(); if (self[room] == rm_IN_Roverfire) {
        QXS_LINE(); self[fadeRate] = 0.0078740157480315;
        QXS_LINE(); self[introState] = self[INS_BDMAP];
    }
    QXS_LINE(); self[screenBlend] = 16777215;
    QXS_LINE(); self[bgFade] = 0;
    QXS_LINE(); for (Value i = 0; i <= global[rankedEnemiesMax]; i += 1) {
        QXS_LINE(); Value list = global[rankList][global[rankedEnemies][i]];
        QXS_LINE(); if (ds_exists(list, ds_type_list)) ds_list_clear(list);
    }
    QXS_LINE(); self[t] = 0;
    QXS_LINE(); global[roomT] = 0;
    QXS_LINE(); global[refreshPathFinding] = 1;
    QXS_LINE(); self[awokeHallucinationsInRoom] = 0;
    QXS_LINE(); self[hallucinating] = 0;
    QXS_LINE(); self[halFuzzLoop] = -999999;
    QXS_LINE(); self[halLevel] = 0;

    // The front-end rooms play the menu music.
    QXS_LINE(); const Value r = self[room];
    QXS_LINE(); if (r >= 5 && r <= 8) {
        QXS_LINE(); Value box = instance_create(0, 0, obj_BoomBox);
        QXS_LINE(); WITH (box) {
            Instance& music = qxsFrame.self;
            QXS_LINE(); music[song] = MUS_GAUNTLET_14;
            QXS_LINE(); music[volume] = 100;
            QXS_LINE(); music[initFadeIn] = 8;
            QXS_LINE(); music[fadeIn] = 8;
            QXS_LINE(); music[fadeOut] = 8;
            QXS_LINE(); if (r == 7 || r == 8) {
                QXS_LINE(); music[song] = MUS_GAUNTLET_15;
                QXS_LINE(); music[initFadeIn] = 2;
                QXS_LINE(); music[fadeIn] = 2;
            }
        }
    }

    QXS_LINE(); self[flashT] = 0;
    QXS_LINE(); self[nameString] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ_";
    QXS_LINE(); for (int32_t i = 0; i <= 4; ++i) {
        QXS_LINE(); self[downhold].Set(i, 0);
        QXS_LINE(); self[uphold].Set(i, 0);
        QXS_LINE(); global[playerName].Set(i, "");
        QXS_LINE(); self[charPos].Set(i, 1);
    }
    QXS_LINE(); ds_list_clear(global[effectsList]);
    QXS_LINE(); ds_list_clear(global[bodiesList]);
    QXS_LINE(); for (Value i = 0; i <= global[rankedEnemiesMax]; i += 1) {
        QXS_LINE(); ds_list_clear(global[rankList][i]);
    }
    QXS_LINE(); if (r > 12) global[roomKills] = 0;
    // Enemies and health kits come back after a warp.
    QXS_LINE(); if (global[transobj] == obj_WarpPad) {
        QXS_LINE(); ds_map_clear(of(obj_DATA)[deadEnemies]);
        QXS_LINE(); ds_list_clear(of(obj_DATA)[usedHealthKits]);
    }

    QXS_LINE(); global[roommaxvscale] = global[maxvscale];
    QXS_LINE(); if (global[roommaxvscale] > global[roomWid] / global[vw]) global[roommaxvscale] = global[roomWid] / global[vw];
    QXS_LINE(); if (global[roommaxvscale] > global[roomHei] / global[vh]) global[roommaxvscale] = global[roomHei] / global[vh];
    QXS_LINE(); global[overDepthBoost] = -500 / global[roomHei];

    QXS_LINE(); WITH (all) {
        QXS_LINE(); qxsFrame.self[obj_layer] = -999999;
    }
    QXS_LINE(); global[allowItemDrops] = 0;
    QXS_LINE(); EditorRoomStart();

    QXS_LINE(); op_log_time(0, "LevelLoad");
    QXS_LINE(); ResetFloor0Layer();
    QXS_LINE(); LevelLoad(1);
    QXS_LINE(); MakeFloor0Layer();
    QXS_LINE(); op_log_time(1, "LevelLoad");

    // Path finding: every obstacle in the first grid, only the walls in the second.
    QXS_LINE(); mp_grid_destroy(global[pathFindingGrid]);
    QXS_LINE(); mp_grid_destroy(global[pathFindingGridWalls]);
    QXS_LINE(); const Value cells = self[cellsize];
    QXS_LINE(); global[pathFindingGrid] = mp_grid_create(0, 0, global[roomWid] / cells, global[roomHei] / cells, cells, cells);
    QXS_LINE(); global[pathFindingGridWalls] = mp_grid_create(0, 0, global[roomWid] / cells, global[roomHei] / cells, cells, cells);
    QXS_LINE(); mp_grid_clear_all(global[pathFindingGrid]);
    QXS_LINE(); mp_grid_add_instances(global[pathFindingGrid], obj_block, 1);
    QXS_LINE(); mp_grid_add_instances(global[pathFindingGrid], obj_PathFindObstacle, 1);
    QXS_LINE(); mp_grid_clear_all(global[pathFindingGridWalls]);
    QXS_LINE(); mp_grid_add_instances(global[pathFindingGridWalls], obj_block, 1);

    QXS_LINE(); global[camState] = 0;

    // Where the player enters, and the camera there.
    QXS_LINE(); if (r != rm_title && r != rm_Controller) {
        QXS_LINE(); if (global[transcid] != -999999) global[transobj] = FindObjFromCid(global[transcid]);
        QXS_LINE(); if (op_instance_exists(global[transobj])) {
            QXS_LINE(); const Value entry = global[transobj];
            QXS_LINE(); const Value kind = of(entry)[object_index];
            QXS_LINE(); if (kind == obj_door) {
                QXS_LINE(); of(entry)[justExited] = 1;
                QXS_LINE(); global[lastCharDir] = of(entry)[exitDir];
                QXS_LINE(); global[charWalkAtStart] = of(entry)[walkOut];
            } else if (kind == obj_Televator) {
                QXS_LINE(); of(entry)[state] = 4;
                QXS_LINE(); of(entry)[inDir] = global[lastCharDir];
            }
            QXS_LINE(); global[transX] = of(entry)[x];
            QXS_LINE(); global[transY] = of(entry)[y];
            QXS_LINE(); if (entry == obj_WarpPad) {
                QXS_LINE(); global[transX] += 40;
                QXS_LINE(); global[transY] += 32;
            } else if (kind == obj_Teleporter) {
                QXS_LINE(); global[transX] += 16;
                QXS_LINE(); global[transY] += 16;
            }
        }
        QXS_LINE(); if (global[transX] == -999999) {
            QXS_LINE(); if (op_instance_exists(obj_charmaker)) {
                QXS_LINE(); global[transX] = of(obj_charmaker)[x];
                QXS_LINE(); global[transY] = of(obj_charmaker)[y];
                QXS_LINE(); global[transManualDir] = 270;
            } else {
                QXS_LINE(); global[transX] = global[vw] / 2;
                QXS_LINE(); global[transY] = global[vh] / 2;
            }
        }
        QXS_LINE(); global[focus] = obj_char;
        QXS_LINE(); set_camera_pos(global[transX], global[transY]);
    } else {
        QXS_LINE(); global[focus] = obj_titleFGR;
        QXS_LINE(); set_camera_pos(global[roomWid] / 2, global[roomHei] / 2);
    }

    QXS_LINE(); global[shadowAngle] = rchunk(global[shadowAngle], 45);
    QXS_LINE(); self[packshow] = 0;

    // The recurring visitor, in the workshop after the intro and now and then in the offices.
    QXS_LINE(); bool visitDone = false;
    QXS_LINE(); if (r == rm_C_RoverWorkshop && self[introState] == self[INS_BDMAP] && op_instance_exists(obj_BadassInApartment) &&
                    of(obj_BadassInApartment)[state] == of(obj_BadassInApartment)[S_INVISIBLE]) {
        QXS_LINE(); of(obj_BadassInApartment)[state] = of(obj_BadassInApartment)[S_SETMAP];
        QXS_LINE(); of(obj_BadassInApartment)[t] = 0;
        QXS_LINE(); visitDone = true;
    }
    QXS_LINE(); if (!visitDone) {
        QXS_LINE(); const Value officeState = global[badassOfficeState];
        QXS_LINE(); if (global[badassRoverLevel] < 3 && ds_list_find_index(of(obj_DATA)[roomsVisited], r) != -1 &&
                        (officeState == 1 || (officeState == 2 && dice(4 * global[dt_alarm_factor]) == 0)) && global[playT] >= 10) {
            QXS_LINE(); const Value k = dice(instance_number(obj_BadassInOffice));
            QXS_LINE(); WITH (instance_find(obj_BadassInOffice, k)) {
                Instance& visitor = qxsFrame.self;
                QXS_LINE(); visitor[state] = visitor[S_WORK];
                QXS_LINE(); visitor[t] = 0;
            }
            QXS_LINE(); global[badassOfficeState] = 1;
        } else {
            QXS_LINE(); global[badassOfficeState] = 0;
        }
    }
    QXS_LINE(); if (r > 6 && r != rm_C_RoverWorkshop && r != rm_C_Central) global[badassOfficeState] = 2;

    QXS_LINE(); global[room_is_elevator] = IsAny(r, rm_TelevatorShaft, rm_A_ElevatorShaftUpper, rm_A_ElevatorShaft);
    QXS_LINE(); if (self[introState] == self[INS_RESETFADE]) {
        QXS_LINE(); self[fadeRate] = 0.0833333333333333;
        QXS_LINE(); self[introState] = self[INS_NONE];
    }
    QXS_LINE(); if (r >= rm_C_Central) self[introState] = self[INS_NONE];
    QXS_LINE(); if (self[givePistol]) {
        QXS_LINE(); TakeSecondary(1);
        QXS_LINE(); self[givePistol] = 0;
    }
    QXS_LINE(); if (self[doBakeStep]) preBakeOutlineTextures();
    QXS_LINE(); global[move_tutorial_active] = 0;
    QXS_LINE(); op_log_time(1, "SCREEN-RoomStart");
    QXS_LINE(); if (global[brkDeveloperMode] && OSReal(OnComputer)) dbg_write_real("start", "room", r);
}

} // namespace game
