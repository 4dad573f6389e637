// SCREEN, the game's one persistent controller: its pre-create, its create event (the whole game
// set-up, block by block in the order the game needs them) and its two empty handlers.
#include "game/objects/SCREEN/SCREEN_Shared.h"

#include "game/scripts/Compat.h"
#include "game/scripts/Deactivation.h"
#include "game/scripts/Layers.h"
#include "game/scripts/Localisation.h"
#include "game/scripts/MathHelpers.h"
#include "game/scripts/Platform.h"
#include "game/scripts/SafeDs.h"
#include "game/scripts/SceneryLists.h"
#include "game/scripts/SceneryTables.h"
#include "game/scripts/SoundTables.h"
#include "game/scripts/StartUp.h"
#include "game/scripts/Surfaces.h"
#include "game/scripts/Views.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(obj_depth);
QXS_VAR(XView_0);
QXS_VAR(YView_0);
QXS_VAR(WView_0);
QXS_VAR(HView_0);
QXS_VAR(doBakeStep);
QXS_VAR(override_room_path);
QXS_VAR(username);
QXS_VAR(developerMode);
QXS_VAR(brkDeveloperMode);
QXS_VAR(brackwaterGodMode);
QXS_VAR(gameStartMode);
QXS_VAR(PlayTestMode);
QXS_VAR(fadeRate);
QXS_VAR(justLoadedGame);
QXS_VAR(givePistol);
QXS_VAR(pixelPerfectGame);
QXS_VAR(appScale);
QXS_VAR(vw);
QXS_VAR(vh);
QXS_VAR(windowWidth);
QXS_VAR(windowHeight);
QXS_VAR(viewRatio);
QXS_VAR(vscale);
QXS_VAR(lastvscale);
QXS_VAR(vscalespd);
QXS_VAR(maxvscale);
QXS_VAR(roommaxvscale);
QXS_VAR(zoomtarget);
QXS_VAR(twoPlayerAllowed);
QXS_VAR(twoPlayerSetting);
QXS_VAR(twoPlayerMode);
QXS_VAR(twoPlayers);
QXS_VAR(noCoop);
QXS_VAR(force_p2_spawn);
QXS_VAR(allowItemDrops);
QXS_VAR(char0);
QXS_VAR(char1);
QXS_VAR(charStartingState);
QXS_VAR(roomKills);
QXS_VAR(checkpointRoom);
QXS_VAR(checkpointX);
QXS_VAR(checkpointY);
QXS_VAR(checkpointHP);
QXS_VAR(checkpointBattery);
QXS_VAR(checkpointAmmo);
QXS_VAR(checkpointHealthStash);
QXS_VAR(p2Checkpoint);
QXS_VAR(camOffsetX);
QXS_VAR(camOffsetY);
QXS_VAR(camOffsetXGoal);
QXS_VAR(camOffsetYGoal);
QXS_VAR(camOffsetExternalXGoal);
QXS_VAR(camOffsetExternalYGoal);
QXS_VAR(doCamLean);
QXS_VAR(camXRemainder);
QXS_VAR(camYRemainder);
QXS_VAR(t);
QXS_VAR(charWalkAtStart);
QXS_VAR(globalphase);
QXS_VAR(pretrans_room);
QXS_VAR(transroom);
QXS_VAR(transtype);
QXS_VAR(transobj);
QXS_VAR(transcid);
QXS_VAR(transX);
QXS_VAR(transY);
QXS_VAR(transManualDir);
QXS_VAR(longTelevatorRoom);
QXS_VAR(longTelevatorCID);
QXS_VAR(longTelevatorDir);
QXS_VAR(longTelevatorSpriteOverride);
QXS_VAR(GLB_TELEPORT);
QXS_VAR(justDied);
QXS_VAR(fadeSprite);
QXS_VAR(fade);
QXS_VAR(redFade);
QXS_VAR(preFade);
QXS_VAR(fadeDeadCharScreenX);
QXS_VAR(fadeDeadCharScreenY);
QXS_VAR(wasCrossfading);
QXS_VAR(soundFade);
QXS_VAR(letterboxT);
QXS_VAR(letterboxCounter);
QXS_VAR(screenFlashT);
QXS_VAR(screenFlashColor);
QXS_VAR(screenFlashAlpha);
QXS_VAR(bgFade);
QXS_VAR(bgFadeColor);
QXS_VAR(bgFadeSprite);
QXS_VAR(bgFadeFrame);
QXS_VAR(bgi);
QXS_VAR(lastCharDir);
QXS_VAR(fritzfadestall);
QXS_VAR(focus);
QXS_VAR(camState);
QXS_VAR(camx);
QXS_VAR(camy);
QXS_VAR(screenshake);
QXS_VAR(screenoff);
QXS_VAR(screenshakedir);
QXS_VAR(inventoryShow);
QXS_VAR(enemiesOnscreen);
QXS_VAR(pauseMenuShow);
QXS_VAR(game_loops);
QXS_VAR(appT);
QXS_VAR(gameT);
QXS_VAR(roomT);
QXS_VAR(playT_tics);
QXS_VAR(playT);
QXS_VAR(introState);
QXS_VAR(INS_NONE);
QXS_VAR(INS_BDMAP);
QXS_VAR(INS_RESETFADE);
QXS_VAR(bossRushElapsedTime);
QXS_VAR(bossRushLoadout);
QXS_VAR(bossRushUnlockMessage);
QXS_VAR(fully_initialized);
QXS_VAR(room_goto_val);
QXS_VAR(prefsAskedAt);
QXS_BUILTIN(get_timer);
QXS_VAR(room);
QXS_VAR(inputP1);
QXS_VAR(inputP2);
QXS_VAR(jid);
QXS_VAR(p);
QXS_VAR(hallucinating);
QXS_VAR(halFuzzLoop);
QXS_VAR(halLevel);
QXS_VAR(buttonA);
QXS_VAR(buttonX);
QXS_VAR(buttonY);
QXS_VAR(TS_NONE);
QXS_VAR(TS_HEAL);
QXS_VAR(TS_COLLECT);
QXS_VAR(TS_AIM);
QXS_VAR(TS_AIMGAMEPAD);
QXS_VAR(TS_MAP);
QXS_VAR(TS_WARPPAD);
QXS_VAR(TS_BEFOREWARPPAD);
QXS_VAR(TS_WARP);
QXS_VAR(TS_REMINDERGUN);
QXS_VAR(TS_CAPE);
QXS_VAR(TS_SWAP);
QXS_VAR(TS_REMINDLOADOUT);
QXS_VAR(TS_NOACHIEVEMENTS);
QXS_VAR(TS_NEWCOMER_HOARDE);
QXS_VAR(TS_NEWCOMER_HOARDE_PS4);
QXS_VAR(TS_VIDEOSKIP_TACTILE);
QXS_VAR(TS_VIDEOSKIP_GAMEPAD);
QXS_VAR(TS_MOVETUTORIAL);
QXS_VAR(TS_MOVETUTORIALPAD);
QXS_VAR(TT_HIDE);
QXS_VAR(TT_APPEAR);
QXS_VAR(TT_SHOW);
QXS_VAR(TT_DISAPPEAR);
QXS_VAR(TT_AFFIRM);
QXS_VAR(tutState);
QXS_VAR(tsTimer);
QXS_VAR(tutTextState);
QXS_VAR(ttTimer);
QXS_VAR(achievementDisabledWarning);
QXS_VAR(triggeredDashAchievement);
QXS_VAR(tutTextAlpha);
QXS_VAR(goalTutPhrase);
QXS_VAR(activeButtonPromptID);
QXS_VAR(tutInteractible);
QXS_VAR(showWarpPadText);
QXS_VAR(warpPadPhrase);
QXS_VAR(warpPadPhraseLang);
QXS_VAR(allSafeLists);
QXS_VAR(allSafeMaps);
QXS_VAR(allSafeQueues);
QXS_VAR(allSafeStacks);
QXS_VAR(hallucinationEffects);
QXS_VAR(roomHasDashBlock);
QXS_VAR(roomHasBloodRiver);
QXS_VAR(roomHasOverWall);
QXS_VAR(globalSoundsPlayed);
QXS_VAR(roomchangetimer);
QXS_VAR(roomchangetimeractive);
QXS_VAR(move_tutorial_active);
QXS_VAR(video_started);
QXS_VAR(lvlSaveLoad);
QXS_VAR(lvlObjSerialized);
QXS_VAR(lvlDateTime);
QXS_VAR(objsWithSpawners);
QXS_VAR(currentWorldRegion);
QXS_VAR(lastWorldRegion);
QXS_VAR(brkWorldRegion);
QXS_VAR(lastBrkWorldRegion);
QXS_VAR(roomIsLab);
QXS_VAR(ScDraw_flr0_spr);
QXS_VAR(RS_floor_surface);
QXS_VAR(enemyStateSelected);
QXS_SCRIPT_REF(SurfaceCreate);
QXS_SCRIPT_REF(SurfaceFree);
QXS_VAR(focusID);
QXS_VAR(focusLerp);
QXS_VAR(focusSpd);
QXS_VAR(camLockX);
QXS_VAR(camLockY);
QXS_VAR(camLimitX);
QXS_VAR(camLimitY);
QXS_VAR(camWasLockedX);
QXS_VAR(camWasLockedY);
QXS_VAR(lockMemoryVal);
QXS_VAR(oldFocusID);
QXS_VAR(camx_old);
QXS_VAR(camy_old);
QXS_VAR(screendir);
QXS_VAR(zoomspeed);
QXS_VAR(defaultzoomspeed);
QXS_VAR(camCueState);
QXS_VAR(camCueLerper);
QXS_VAR(engageScreenModeTimer);
QXS_BUILTIN(event_inherited);
QXS_VAR(enableLog);
QXS_VAR(debugObjs);
QXS_VAR(logDebugObjs);
QXS_VAR(logDebugBounds);
QXS_VAR(debugShowFPS);
QXS_VAR(fakeGamepadLayout);
QXS_VAR(fakeGamepadMode);
QXS_VAR(bezel_editor_enabled);
QXS_VAR(bezeledOpen);
QXS_VAR(debugString);
QXS_VAR(wallSketchOffset);
QXS_VAR(lockSketchDirection);
QXS_VAR(lockSketchPoint);
QXS_VAR(editorType);
QXS_VAR(cheats);
QXS_VAR(cheat_infiniteBattery);
QXS_VAR(cheat_startWithZodSword);
QXS_VAR(cheat_startWithCrystalGun);
QXS_VAR(debugFPS);
QXS_VAR(debugUnlockFPS);
QXS_VAR(whereAmI);
QXS_VAR(video_playing);
QXS_VAR(bgFadeColorSequence);
QXS_VAR(bgFadeColorSequenceB);
QXS_VAR(reversedYesNoButtons);
QXS_VAR(buildString);
QXS_VAR(coopEnabled);
QXS_VAR(title_advance_state);
QXS_VAR(vk_lClick);
QXS_VAR(preferredControllerType);
QXS_VAR(thirdPartyControls);
QXS_VAR(coopPlayerOneControlMode);
QXS_VAR(coopPlayerOneThirdPartyControls);
QXS_VAR(coopPlayerTwoControlMode);
QXS_VAR(coopPlayerTwoThirdPartyControls);
QXS_VAR(vk_rClick);
QXS_BUILTIN(window_get_width);
QXS_BUILTIN(sprite_get_width);
QXS_BUILTIN(sprite_get_height);
QXS_BUILTIN(draw_sprite);
QXS_BUILTIN(surface_getpixel);
QXS_BUILTIN(show_debug_overlay);
QXS_BUILTIN(audio_debug);
QXS_BUILTIN(texture_debug_messages);
QXS_BUILTIN(qxs_release_mode);
QXS_BUILTIN(window_set_caption);
QXS_BUILTIN(window_set_cursor);
QXS_BUILTIN(application_surface_draw_enable);
QXS_BUILTIN(window_get_height);
QXS_BUILTIN(ds_list_create);
QXS_BUILTIN(instance_create_depth);
QXS_SCRIPT_REF(op_init);
QXS_SCRIPT_REF(SurfaceControlInit);
QXS_SCRIPT_REF(InitTextureCacheRegion);
QXS_SCRIPT_REF(init_camera_control);
QXS_SCRIPT_REF(scr_ios_rateme_init);
QXS_SCRIPT_REF(PS4Init);
QXS_SCRIPT_REF(XB1Init);
QXS_SCRIPT_REF(SwitchInit);
QXS_SCRIPT_REF(iOSInit);
QXS_SCRIPT_REF(SetKeyboardMouseDefaults);
QXS_SCRIPT_REF(ConfigureBaseControlMode);
QXS_SCRIPT_REF(ResetBasicConfig);
QXS_SCRIPT_REF(scr_borderInit);
QXS_VAR(brklogoAlpha);
QXS_VAR(font_offset_y);
QXS_VAR(langToID);
QXS_VAR(menuTextImportedSuccess);
QXS_VAR(finalGearBitNumber);
QXS_VAR(rumbleAmount);
QXS_VAR(globalCreditsMusic);
QXS_VAR(room_is_elevator);
QXS_VAR(screenShotCount);
QXS_VAR(video_render_input);
QXS_VAR(video_render_cnt);
QXS_VAR(video_render_alpha);
QXS_VAR(video_render_surface);
QXS_VAR(video_render_buffer);
QXS_VAR(video_skip_txt_tactile);
QXS_VAR(video_skip_txt_gamepad);
QXS_VAR(framecount);
QXS_VAR(starttime);
QXS_VAR(curfps);
QXS_VAR(fadeStall);
QXS_VAR(mapPrompt);
QXS_VAR(swapWeaponPrompt);
QXS_VAR(spr_LevelPreview);
QXS_VAR(hasLevelPreview);
QXS_VAR(spriteZheights);
QXS_VAR(masterMuffleSound);
QXS_VAR(vMouseX);
QXS_VAR(vMouseY);
QXS_VAR(lastApplicationPos);
QXS_VAR(borderColor);
QXS_VAR(borderAlpha);
QXS_VAR(guiW);
QXS_VAR(guiH);
QXS_VAR(guiRatio);
QXS_VAR(appPos);
QXS_VAR(appW);
QXS_VAR(appH);
QXS_VAR(appSurfaceScale);
QXS_BUILTIN(application_get_position);
QXS_BUILTIN(display_get_gui_width);
QXS_BUILTIN(display_get_gui_height);
QXS_BUILTIN(ds_map_create);
QXS_BUILTIN(sprite_duplicate);

} // namespace

QXS_EVENT(SCREEN, PreCreate, 0)
{
    QXS_LINE(); event_inherited();
}

QXS_EVENT(SCREEN, Create, 0)
{
    // Touch regions and the touch highlight.
    QXS_LINE(); SCREEN_TouchState(qxsFrame, self);

    QXS_LINE(); self[brklogoAlpha] = 0;
    QXS_LINE(); global[font_offset_y] = 0;

    // Developer and debug switches: all off, and nothing turns them on.
    for (const GameVar* v : {&developerMode, &brkDeveloperMode, &enableLog, &debugObjs, &logDebugObjs, &logDebugBounds,
                             &debugShowFPS, &brackwaterGodMode, &fakeGamepadLayout, &fakeGamepadMode, &bezel_editor_enabled}) {
        QXS_LINE(); global[*v] = 0;
    }
    QXS_LINE(); self[bezeledOpen] = 0;
    QXS_LINE(); self[debugString] = "";
    QXS_LINE(); self[wallSketchOffset] = 0;
    QXS_LINE(); self[lockSketchDirection] = 0;
    QXS_LINE(); self[lockSketchPoint] = 0;
    QXS_LINE(); const bool debugSwitch = global[developerMode] || global[brkDeveloperMode];
    QXS_LINE(); show_debug_overlay(debugSwitch && false);
    QXS_LINE(); audio_debug(debugSwitch && false);
    QXS_LINE(); texture_debug_messages(debugSwitch);
    QXS_LINE(); qxs_release_mode(!debugSwitch);

    // The compatibility layer, the optimisation state and the fixed depth layers; then the root's
    // fields, and the controller on the frontmost layer.
    QXS_LINE(); __init_global(480, 270);
    QXS_LINE(); op_init();
    QXS_LINE(); SurfaceControlInit();
    QXS_LINE(); self[obj_depth] = -1;
    QXS_LINE(); initialize_layers();
    QXS_LINE(); InitTextureCacheRegion();
    QXS_LINE(); event_inherited();
    QXS_LINE(); layer_set_direct(2251);

    // View 0 as the start-up room has it, re-applied through the game's own setter.
    QXS_LINE(); global[XView_0] = __view_get(0, 0);
    QXS_LINE(); global[YView_0] = __view_get(1, 0);
    QXS_LINE(); global[WView_0] = __view_get(2, 0);
    QXS_LINE(); global[HView_0] = __view_get(3, 0);
    QXS_LINE(); FGR_view_set(0, 0, global[XView_0]);
    QXS_LINE(); self[doBakeStep] = 0;
    QXS_LINE(); self[override_room_path] = "";
    QXS_LINE(); self[username] = "";

    QXS_LINE(); global[move_tutorial_active] = 0;
    QXS_LINE(); global[roomchangetimer] = 0;
    QXS_LINE(); global[roomchangetimeractive] = 0;
    QXS_LINE(); self[fritzfadestall] = 0;
    QXS_LINE(); self[givePistol] = 0;

    // The menu captions by id and language, and their English wording back to the id.
    QXS_LINE(); self[langToID] = ds_map_create();
    QXS_LINE(); self[menuTextImportedSuccess] = 0;
    QXS_LINE(); ImportMenuText();
    QXS_LINE(); window_set_caption("Farglow Rover");
    QXS_LINE(); self[engageScreenModeTimer] = 0;
    QXS_LINE(); self[finalGearBitNumber] = 186;
    QXS_LINE(); self[rumbleAmount] = 1;
    QXS_LINE(); global[globalCreditsMusic] = noone;
    QXS_LINE(); global[room_is_elevator] = 0;

    // The kind of controller the prompts and menus assume, by platform, copied to both co-op players.
    QXS_LINE(); self[preferredControllerType] = 100;
    QXS_LINE(); self[thirdPartyControls] = 0;
    const std::pair<Value (*)(), double> controllerTypes[] = {{OnComputer, 100}, {OnSwitch, 103}, {OnPS4, 102},
                                                              {OnXbox, 101},     {OnMobile, 104}, {OnTvOS, 105}};
    for (const auto& [test, code] : controllerTypes) {
        QXS_LINE(); if (test()) {
            QXS_LINE(); self[preferredControllerType] = code;
            QXS_LINE(); self[thirdPartyControls] = 0;
        }
    }
    QXS_LINE(); self[coopPlayerOneControlMode] = self[preferredControllerType];
    QXS_LINE(); self[coopPlayerOneThirdPartyControls] = self[thirdPartyControls];
    QXS_LINE(); self[coopPlayerTwoControlMode] = self[preferredControllerType];
    QXS_LINE(); self[coopPlayerTwoThirdPartyControls] = self[thirdPartyControls];
    QXS_LINE(); window_set_cursor(-1);
    QXS_LINE(); self[editorType] = 0;
    QXS_LINE(); self[fadeRate] = 0.0833333333333333;
    QXS_LINE(); self[justLoadedGame] = 0;
    QXS_LINE(); self[screenShotCount] = 0;
    for (const GameVar* v : {&video_started, &video_playing, &video_render_input, &video_render_cnt, &video_render_alpha}) {
        QXS_LINE(); global[*v] = 0;
    }
    for (const GameVar* v : {&video_render_surface, &video_render_buffer, &video_skip_txt_tactile, &video_skip_txt_gamepad}) {
        QXS_LINE(); global[*v] = noone;
    }

    // The build's version text, the order of dialog buttons, co-op.
    QXS_LINE(); global[reversedYesNoButtons] = 0;
    QXS_LINE(); if (OnConsole()) {
        QXS_LINE(); global[buildString] = OnPS4() ? Value("v01.03") : OnXbox() ? Value("v1.0.0.7") : OnSwitch() ? Value("1.3.0")
                                                                                                        : Value("v1.0");
    } else if (OnIOS() || OnTvOS()) {
        QXS_LINE(); const Value version = "1.1.6";
        QXS_LINE(); global[buildString] = global[developerMode] ? version + " (ED)" : version;
        QXS_LINE(); global[reversedYesNoButtons] = 1;
    } else {
        QXS_LINE(); global[buildString] = "1.0 dev";
    }
    QXS_LINE(); global[coopEnabled] = 1;
    QXS_LINE(); global[title_advance_state] = 0;

    // The running platform's own start-up.
    QXS_LINE(); if (OnPS4()) {
        QXS_LINE(); PS4Init();
    } else if (OnXbox()) {
        QXS_LINE(); XB1Init();
    } else if (OnSwitch()) {
        QXS_LINE(); SwitchInit();
    } else if (OnIOS() || OnTvOS()) {
        QXS_LINE(); iOSInit();
    }
    QXS_LINE(); global[cheats] = 0;
    QXS_LINE(); SCREEN_AsyncBookkeeping(qxsFrame);
    QXS_LINE(); global[gameStartMode] = global[developerMode] ? 0 : 1;
    for (const GameVar* v : {&cheat_infiniteBattery, &cheat_startWithZodSword, &cheat_startWithCrystalGun, &debugFPS,
                             &debugUnlockFPS, &whereAmI}) {
        QXS_LINE(); self[*v] = 0;
    }
    QXS_LINE(); self[framecount] = 0;
    QXS_LINE(); self[starttime] = 0;
    QXS_LINE(); self[curfps] = 0;
    QXS_LINE(); global[vk_lClick] = -100;
    QXS_LINE(); global[vk_rClick] = -101;
    QXS_LINE(); SetKeyboardMouseDefaults();
    QXS_LINE(); self[fadeRate] = 0.0833333333333333;
    QXS_LINE(); self[fadeStall] = 0;
    QXS_LINE(); self[mapPrompt] = noone;
    QXS_LINE(); self[swapWeaponPrompt] = noone;
    QXS_LINE(); global[spr_LevelPreview] = sprite_duplicate(spr_none);
    QXS_LINE(); self[hasLevelPreview] = 0;
    QXS_LINE(); application_surface_draw_enable(0);

    // Play-time counters.
    QXS_LINE(); global[appT] = 0;
    QXS_LINE(); global[gameT] = 0;
    QXS_LINE(); global[roomT] = 0;
    QXS_LINE(); global[playT] = 0;
    QXS_LINE(); global[playT_tics] = global[playT] * 1800;
    QXS_LINE(); global[game_loops] = 0;

    // Room drawing defaults and path-finding grids for a room of 16 by 16 until a level says otherwise.
    QXS_LINE(); SCREEN_RoomDrawingDefaults(qxsFrame, self);
    QXS_LINE(); SCREEN_CaseIds(qxsFrame);
    QXS_LINE(); global[lvlSaveLoad] = 0;
    QXS_LINE(); global[lvlObjSerialized] = "";
    QXS_LINE(); global[lvlDateTime] = 0;
    QXS_LINE(); global[spriteZheights] = ds_map_create();
    QXS_LINE(); InitSpriteZheights();
    QXS_LINE(); global[objsWithSpawners] = ds_list_create();

    // Display metrics.
    QXS_LINE(); global[pixelPerfectGame] = 0;
    QXS_LINE(); global[appScale] = 1;
    QXS_LINE(); global[vw] = global[WView_0];
    QXS_LINE(); global[vh] = global[HView_0];
    QXS_LINE(); global[windowWidth] = window_get_width();
    QXS_LINE(); global[windowHeight] = window_get_height();
    QXS_LINE(); global[viewRatio] = global[windowWidth] / global[windowHeight];
    QXS_LINE(); global[vscale] = 1;
    QXS_LINE(); global[lastvscale] = global[vscale];
    QXS_LINE(); global[vscalespd] = 0;
    QXS_LINE(); global[maxvscale] = 2;
    QXS_LINE(); global[roommaxvscale] = 2.66666666666667;
    QXS_LINE(); global[lastApplicationPos] = application_get_position();
    QXS_LINE(); global[borderColor] = 0;
    QXS_LINE(); global[borderAlpha] = 1;
    QXS_LINE(); global[guiW] = display_get_gui_width();
    QXS_LINE(); global[guiH] = display_get_gui_height();
    QXS_LINE(); global[guiRatio] = global[guiW] / global[WView_0];
    QXS_LINE(); global[appPos] = application_get_position();
    QXS_LINE(); global[appW] = Value(global[appPos])[2] - Value(global[appPos])[0];
    QXS_LINE(); global[appH] = Value(global[appPos])[3] - Value(global[appPos])[1];
    QXS_LINE(); global[appSurfaceScale] = 1;
    QXS_LINE(); global[zoomtarget] = 1;
    QXS_LINE(); global[defaultzoomspeed] = 0.02;
    QXS_LINE(); global[zoomspeed] = global[defaultzoomspeed];

    // Players, two-player play and the room's bookkeeping.
    QXS_LINE(); global[twoPlayerAllowed] = 0;
    QXS_LINE(); global[twoPlayerSetting] = 0;
    QXS_LINE(); global[twoPlayerMode] = 0;
    QXS_LINE(); global[twoPlayers] = 0;
    QXS_LINE(); global[noCoop] = 0;
    QXS_LINE(); global[force_p2_spawn] = 0;
    QXS_LINE(); global[allowItemDrops] = 0;
    QXS_LINE(); global[char0] = noone;
    QXS_LINE(); global[char1] = noone;
    QXS_LINE(); global[charStartingState] = -999999;
    QXS_LINE(); global[roomKills] = 0;
    QXS_LINE(); SCREEN_DeveloperPrefs(qxsFrame, self);
    QXS_LINE(); global[checkpointRoom] = noone;
    QXS_LINE(); global[checkpointX] = 0;
    QXS_LINE(); global[checkpointY] = 0;
    QXS_LINE(); global[checkpointHP] = 0;
    QXS_LINE(); global[checkpointBattery] = 0;
    QXS_LINE(); global[checkpointAmmo] = 0;
    QXS_LINE(); global[checkpointHealthStash] = 0;
    QXS_LINE(); global[p2Checkpoint] = 0;

    // Camera lean.
    QXS_LINE(); self[camOffsetX] = 0;
    QXS_LINE(); self[camOffsetY] = 0;
    QXS_LINE(); self[camOffsetXGoal] = 0;
    QXS_LINE(); self[camOffsetYGoal] = 0;
    QXS_LINE(); self[camOffsetExternalXGoal] = 0;
    QXS_LINE(); self[camOffsetExternalYGoal] = 0;
    QXS_LINE(); global[doCamLean] = 1;
    QXS_LINE(); global[camXRemainder] = 0;
    QXS_LINE(); global[camYRemainder] = 0;

    // Per-room feature flags, and the registries of structures freed with their owners.
    QXS_LINE(); global[hallucinationEffects] = 0;
    QXS_LINE(); self[halFuzzLoop] = -999999;
    QXS_LINE(); global[roomHasDashBlock] = 0;
    QXS_LINE(); global[roomHasBloodRiver] = 0;
    QXS_LINE(); global[roomHasOverWall] = 0;
    QXS_LINE(); global[allSafeLists] = -999999;
    QXS_LINE(); global[allSafeMaps] = -999999;
    QXS_LINE(); global[allSafeQueues] = -999999;
    QXS_LINE(); global[allSafeStacks] = -999999;
    QXS_LINE(); global[currentWorldRegion] = -999999;
    QXS_LINE(); global[lastWorldRegion] = -999999;
    QXS_LINE(); global[brkWorldRegion] = -999999;
    QXS_LINE(); global[lastBrkWorldRegion] = -999999;
    QXS_LINE(); global[roomIsLab] = 0;
    QXS_LINE(); SceneryLists_Clear();
    QXS_LINE(); global[ScDraw_flr0_spr] = -999999;
    QXS_LINE(); global[RS_floor_surface] = noone;
    QXS_LINE(); global[enemyStateSelected] = -1;

    // Tutorial prompts: the prompt ids (each also its phrase id), the text states, the first values.
    QXS_LINE(); self[TS_NONE] = -99;
    QXS_LINE(); self[TS_HEAL] = 0;
    QXS_LINE(); self[TS_COLLECT] = 1;
    QXS_LINE(); self[TS_AIM] = 3;
    QXS_LINE(); self[TS_AIMGAMEPAD] = 18;
    QXS_LINE(); self[TS_MAP] = 5;
    QXS_LINE(); self[TS_WARPPAD] = 6;
    QXS_LINE(); self[TS_BEFOREWARPPAD] = 6.1;
    QXS_LINE(); self[TS_WARP] = 7;
    QXS_LINE(); self[TS_REMINDERGUN] = 8;
    QXS_LINE(); self[TS_CAPE] = 9;
    QXS_LINE(); self[TS_SWAP] = 10;
    QXS_LINE(); self[TS_REMINDLOADOUT] = 11;
    QXS_LINE(); self[TS_NOACHIEVEMENTS] = 13;
    QXS_LINE(); self[TS_NEWCOMER_HOARDE] = 14;
    QXS_LINE(); self[TS_NEWCOMER_HOARDE_PS4] = 15;
    QXS_LINE(); self[TS_VIDEOSKIP_TACTILE] = 16;
    QXS_LINE(); self[TS_VIDEOSKIP_GAMEPAD] = 17;
    QXS_LINE(); self[TS_MOVETUTORIAL] = 19;
    QXS_LINE(); self[TS_MOVETUTORIALPAD] = 24;
    QXS_LINE(); self[tutState] = self[TS_NONE];
    QXS_LINE(); self[tsTimer] = 0;
    QXS_LINE(); self[TT_HIDE] = 0;
    QXS_LINE(); self[TT_APPEAR] = 1;
    QXS_LINE(); self[TT_SHOW] = 2;
    QXS_LINE(); self[TT_DISAPPEAR] = 3;
    QXS_LINE(); self[TT_AFFIRM] = 4;
    QXS_LINE(); self[tutTextState] = self[TT_HIDE];
    QXS_LINE(); self[ttTimer] = 0;
    QXS_LINE(); self[achievementDisabledWarning] = 0;
    QXS_LINE(); global[triggeredDashAchievement] = 0;
    QXS_LINE(); global[tutTextAlpha] = 0;
    QXS_LINE(); self[goalTutPhrase] = noone;
    QXS_LINE(); self[activeButtonPromptID] = noone;
    QXS_LINE(); self[tutInteractible] = noone;
    QXS_LINE(); self[showWarpPadText] = 0;
    QXS_LINE(); self[warpPadPhrase] = "";
    QXS_LINE(); self[warpPadPhraseLang] = -999999;

    // The tutorial and dialogue phrases.
    QXS_LINE(); ImportPhrases();

    // Input objects come later; the controller's own player index and buttons; the virtual mouse in
    // the middle of the window; the sound tables.
    QXS_LINE(); global[inputP1] = noone;
    QXS_LINE(); global[inputP2] = noone;
    QXS_LINE(); global[jid].Set(0, 0);
    QXS_LINE(); global[jid].Set(1, -1);
    QXS_LINE(); self[p] = 0;
    QXS_LINE(); ConfigureBaseControlMode();
    QXS_LINE(); global[masterMuffleSound] = 0;
    QXS_LINE(); global[vMouseX] = window_get_width() / 2;
    QXS_LINE(); global[vMouseY] = window_get_height() / 2;
    QXS_LINE(); ResetBasicConfig();
    QXS_LINE(); SetSoundVolumes();
    QXS_LINE(); SetSoundPitches();
    QXS_LINE(); global[globalSoundsPlayed] = ds_map_createSafe();
    QXS_LINE(); self[buttonA] = 0;
    QXS_LINE(); self[buttonX] = 0;
    QXS_LINE(); self[buttonY] = 0;
    QXS_LINE(); self[inventoryShow] = 0;
    QXS_LINE(); SCREEN_InventoryDefaults(qxsFrame, self);
    QXS_LINE(); self[enemiesOnscreen] = 0;
    QXS_LINE(); self[pauseMenuShow] = 0;

    // The game begins as an arrival after a plain fade: a black screen that clears on the level's
    // spawn marker, the player restored the way a respawn restores it.
    QXS_LINE(); self[t] = 0;
    QXS_LINE(); global[charWalkAtStart] = 0;
    QXS_LINE(); global[globalphase] = 2;
    QXS_LINE(); global[pretrans_room] = self[room];
    QXS_LINE(); global[transroom] = self[room];
    QXS_LINE(); global[transtype] = 1;
    QXS_LINE(); global[transobj] = obj_charmaker;
    QXS_LINE(); global[transcid] = -999999;
    QXS_LINE(); global[transX] = -999999;
    QXS_LINE(); global[transY] = -999999;
    QXS_LINE(); global[transManualDir] = -999999;
    QXS_LINE(); global[longTelevatorRoom] = -999999;
    QXS_LINE(); global[longTelevatorCID] = -999999;
    QXS_LINE(); global[longTelevatorDir] = 0;
    QXS_LINE(); global[longTelevatorSpriteOverride] = noone;
    QXS_LINE(); self[GLB_TELEPORT] = 50;
    QXS_LINE(); self[justDied] = 1;
    QXS_LINE(); global[fadeSprite] = -999999;
    QXS_LINE(); self[fade] = 1;
    QXS_LINE(); self[redFade] = 0;
    QXS_LINE(); self[preFade] = 0;
    QXS_LINE(); self[fadeDeadCharScreenX] = 0;
    QXS_LINE(); self[fadeDeadCharScreenY] = 0;
    QXS_LINE(); self[wasCrossfading] = 0;
    QXS_LINE(); self[soundFade] = 1;
    QXS_LINE(); self[letterboxT] = 0;
    QXS_LINE(); self[letterboxCounter] = 0;
    QXS_LINE(); global[screenFlashT] = 0;
    QXS_LINE(); global[screenFlashColor] = 16777215;
    QXS_LINE(); global[screenFlashAlpha] = 0.13;
    QXS_LINE(); self[bgFade] = 0;
    QXS_LINE(); self[bgFadeColor] = 0;
    QXS_LINE(); self[bgFadeSprite] = spr_HalBG;
    QXS_LINE(); self[bgFadeFrame] = 0;
    QXS_LINE(); self[bgFadeColorSequence].Set(0, 16711935);
    QXS_LINE(); self[bgFadeColorSequence].Set(1, 0);
    QXS_LINE(); self[bgFadeColorSequenceB].Set(0, 16711935);
    QXS_LINE(); self[bgFadeColorSequenceB].Set(1, 0);
    QXS_LINE(); self[bgi] = 0;
    // The background fade's two colour sequences are the rows of their palette picture.
    {
        QXS_LINE(); const Value w = sprite_get_width(spr_HalFadeCols), h = sprite_get_height(spr_HalFadeCols);
        QXS_LINE(); const Value strip = SurfaceCreate(w, h);
        QXS_LINE(); surface_set_target_dbg(strip);
        QXS_LINE(); draw_sprite(spr_HalFadeCols, 0, 0, 0);
        QXS_LINE(); surface_reset_target_dbg();
        QXS_LINE(); for (Value i = 0; i < w; i += 1) {
            QXS_LINE(); self[bgFadeColorSequence].Set(i, surface_getpixel(strip, i, 0));
            QXS_LINE(); self[bgFadeColorSequenceB].Set(i, surface_getpixel(strip, i, 1));
        }
        QXS_LINE(); SurfaceFree(strip, 0);
    }
    QXS_LINE(); global[lastCharDir] = 90;
    QXS_LINE(); self[hallucinating] = 0;
    QXS_LINE(); self[halFuzzLoop] = -999999;
    QXS_LINE(); self[halLevel] = 0;
    QXS_LINE(); global[focus] = obj_char;
    QXS_LINE(); global[camState] = 0;
    QXS_LINE(); global[camx] = 0;
    QXS_LINE(); global[camy] = 0;
    QXS_LINE(); global[screenshake] = 0;
    QXS_LINE(); global[screenoff] = 0;
    QXS_LINE(); global[screenshakedir] = 0;
    QXS_LINE(); global[screendir] = 0;
    // The follow's state until the camera control gives its own.
    QXS_LINE(); global[focusID] = -999999;
    QXS_LINE(); global[focusLerp] = 0;
    QXS_LINE(); global[focusSpd] = 0.2;
    QXS_LINE(); global[camLockX] = -999999;
    QXS_LINE(); global[camLockY] = -999999;
    QXS_LINE(); global[camLimitX] = -999999;
    QXS_LINE(); global[camLimitY] = -999999;
    QXS_LINE(); global[camWasLockedX] = 0;
    QXS_LINE(); global[camWasLockedY] = 0;
    QXS_LINE(); global[lockMemoryVal] = 30;
    QXS_LINE(); global[camCueState] = 0;
    QXS_LINE(); global[camCueLerper] = 0;
    QXS_LINE(); self[oldFocusID] = -999999;
    QXS_LINE(); self[camx_old] = 0;
    QXS_LINE(); self[camy_old] = 0;
    QXS_LINE(); init_camera_control();

    // Ranked enemies: the 25 enemy objects between the region markers, a list each.
    QXS_LINE(); SCREEN_NameTables(qxsFrame);
    QXS_LINE(); SCREEN_WeaponTables(qxsFrame);
    QXS_LINE(); SCREEN_RankEnemies(qxsFrame);
    QXS_LINE(); SCREEN_EditorState(qxsFrame, self);
    QXS_LINE(); SCREEN_RoomTable(qxsFrame, self);
    QXS_LINE(); SCREEN_ShaderHandles(qxsFrame, self);

    // The other persistent controllers: the progress record first.
    QXS_LINE(); global[fully_initialized] = 0;
    QXS_LINE(); global[room_goto_val] = noone;
    QXS_LINE(); global[prefsAskedAt] = get_timer();
    QXS_LINE(); SCREEN_Companions(qxsFrame, self);
    QXS_LINE(); SCREEN_WorldTables(qxsFrame, self);
    QXS_LINE(); SCREEN_VoiceTables(qxsFrame, self);

    // The first room, once the preferences are in.
    QXS_LINE(); if (global[gameStartMode] == 1) {
        QXS_LINE(); global[PlayTestMode] = 1;
        QXS_LINE(); scr_room_goto(rm_Kestrelworks);
    } else if (global[gameStartMode] == 0) {
        QXS_LINE(); global[PlayTestMode] = 1;
        QXS_LINE(); scr_room_goto(rm_title);
    }
    QXS_LINE(); EnumStart();
    QXS_LINE(); self[INS_NONE] = Enum();
    QXS_LINE(); self[INS_BDMAP] = Enum();
    QXS_LINE(); self[INS_RESETFADE] = Enum();
    QXS_LINE(); self[introState] = self[INS_NONE];
    QXS_LINE(); global[bossRushElapsedTime] = 0;
    QXS_LINE(); global[bossRushLoadout] = 100;
    QXS_LINE(); global[bossRushUnlockMessage] = "";
    QXS_LINE(); instance_create_depth(0, 0, 0, obj_iOSBezel);
    QXS_LINE(); scr_ios_rateme_init();
    QXS_LINE(); scr_borderInit();
}

// Moving blocks and platforms have a begin-step hook as user event 3; the controller has none.
QXS_EVENT(SCREEN, Other, 13)
{
}

// The controller never sleeps, wherever view 0 is: this replaces the root's outside-view rule.
QXS_EVENT(SCREEN, Other, 40)
{
}

} // namespace game
