// SCREEN's step: the game's per-frame flow, one phase after another in a fixed order and with no
// early way out. The game-phase cases live in SCREEN_Phases.cpp.
#include "game/objects/SCREEN/SCREEN_Shared.h"

#include "game/scripts/Deactivation.h"
#include "game/scripts/FrameHelpers.h"
#include "game/scripts/Platform.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(globalphase);
QXS_VAR(GLB_TELEPORT);
QXS_VAR(gamePause);
QXS_VAR(dt_factor);
QXS_VAR(room);
QXS_VAR(inventoryShow);
QXS_VAR(pauseMenuShow);
QXS_VAR(t);
QXS_VAR(game_loops);
QXS_VAR(appT);
QXS_VAR(gameT);
QXS_VAR(roomT);
QXS_VAR(playT_tics);
QXS_VAR(playT);
QXS_VAR(engageScreenModeTimer);
QXS_VAR(shaderPulseAmount);
QXS_VAR(attackList);
QXS_VAR(effectsList);
QXS_VAR(bodiesList);
QXS_VAR(hallucinating);
QXS_VAR(halFuzzLoop);
QXS_VAR(halLevel);
QXS_VAR(bloom);
QXS_VAR(roomLightsOff);
QXS_VAR(turnRoomLightsOn);
QXS_VAR(forceOverlayBrightnessLerp);
QXS_VAR(overlayBrightness);
QXS_VAR(refreshPathFinding);
QXS_VAR(pathFindingGrid);
QXS_VAR(pathFindingGridWalls);
QXS_VAR(image_alpha);
QXS_VAR(twoPlayers);
QXS_VAR(noCoop);
QXS_VAR(charIsDying);
QXS_VAR(char0);
QXS_VAR(p);
QXS_VAR(x);
QXS_VAR(y);
QXS_BUILTIN(instance_exists);
QXS_BUILTIN(audio_falloff_set_model);
QXS_BUILTIN(audio_listener_orientation);
QXS_BUILTIN(audio_listener_position);
QXS_BUILTIN(instance_destroy);
QXS_BUILTIN(ds_list_size);
QXS_BUILTIN(ds_list_find_value);
QXS_BUILTIN(ds_list_delete);
QXS_BUILTIN(ds_list_replace);
QXS_BUILTIN(mp_grid_clear_all);
QXS_BUILTIN(mp_grid_add_instances);
QXS_SCRIPT_REF(EngageScreenMode);
QXS_SCRIPT_REF(XB1Update);
QXS_SCRIPT_REF(SwitchUpdate);
QXS_SCRIPT_REF(iOSUpdate);
QXS_SCRIPT_REF(achievementsStep);
QXS_SCRIPT_REF(scr_tactileControlActive);
QXS_SCRIPT_REF(S2d_);
QXS_SCRIPT_REF(GetOverlayBrightness);
QXS_SCRIPT_REF(EditorStep);

// The engine's falloff model in which a sound fades linearly with distance.
constexpr int32_t audio_falloff_linear_distance = 3;

// Attack tokens count down one a step; a spent one goes.
void CountAttackTokens(GameFrame& qxsFrame)
{
    QXS_LINE(); const Value list = global[attackList];
    QXS_LINE(); for (Value i = 0; i < ds_list_size(list); i += 1) {
        QXS_LINE(); const Value v = ds_list_find_value(list, i);
        QXS_LINE(); if (v <= 0) {
            QXS_LINE(); ds_list_delete(list, i);
        } else {
            QXS_LINE(); ds_list_replace(list, i, v - 1);
        }
    }
}

// Beyond its cap a list's oldest instance fades out and goes, one at a time.
void CapList(GameFrame& qxsFrame, const Value& list, const Value& cap, const Value& fadeStep)
{
    QXS_LINE(); if (ds_list_size(list) <= cap) return;
    QXS_LINE(); const Value oldest = ds_list_find_value(list, 0);
    QXS_LINE(); if (!op_instance_exists(oldest)) ds_list_delete(list, 0);
    QXS_LINE(); WITH (oldest) {
        Instance& it = qxsFrame.self;
        QXS_LINE(); if (it[image_alpha] > 0) {
            QXS_LINE(); it[image_alpha] -= fadeStep;
        } else {
            QXS_LINE(); instance_destroy();
            QXS_LINE(); ds_list_delete(list, 0);
        }
    }
}

} // namespace

QXS_EVENT(SCREEN, Step, 0)
{
    // The platform's own per-step hook (one at most), achievement notices, the touch-control flag.
    QXS_LINE(); if (OnXbox()) {
        QXS_LINE(); XB1Update();
    } else if (OnSwitch()) {
        QXS_LINE(); SwitchUpdate();
    } else if (OnIOS() || OnTvOS()) {
        QXS_LINE(); iOSUpdate();
    }
    QXS_LINE(); achievementsStep();
    QXS_LINE(); const bool tactileActive = bool(scr_tactileControlActive());

    // The tutorial prompt, which needs the player, and its text, which fades out without one.
    QXS_LINE(); if (instance_exists(global[char0])) SCREEN_TutorialPrompts(qxsFrame, self);
    QXS_LINE(); SCREEN_TutorialText(qxsFrame, self);

    // The game phase: one case per step, the first that matches.
    QXS_LINE(); const Value phase = global[globalphase];
    QXS_LINE(); if (phase == self[GLB_TELEPORT]) {
        QXS_LINE(); SCREEN_PhaseTeleport(qxsFrame, self);
    } else if (phase == 4) {
        QXS_LINE(); SCREEN_PhaseDeath(qxsFrame, self);
    } else if (phase == 7) {
        QXS_LINE(); SCREEN_PhaseWakeUp(qxsFrame, self);
    } else if (phase == 6) {
        QXS_LINE(); SCREEN_PhaseCrossFade(qxsFrame, self);
    } else if (phase == 3) {
        QXS_LINE(); SCREEN_PhaseFadeOut(qxsFrame, self);
    } else if (phase == 2) {
        QXS_LINE(); SCREEN_PhaseArrival(qxsFrame, self);
    } else if (phase == 1) {
        QXS_LINE(); SCREEN_PhasePlay(qxsFrame, self);
    }

    // The camera runs only in play outside the menus, and not while a room is being left.
    QXS_LINE(); const bool cameraGate = global[gamePause] == 0 && self[room] != rm_title && self[inventoryShow] == 0 &&
                                        self[pauseMenuShow] == 0 && global[globalphase] != 3;
    QXS_LINE(); if (cameraGate) SCREEN_Camera(qxsFrame, self);

    // The inventory, its close-out and the pause menu act on the buttons of the previous step.
    QXS_LINE(); const bool closeInventory = SCREEN_Inventory(qxsFrame, self);
    QXS_LINE(); SCREEN_CloseOutAndPause(qxsFrame, self, closeInventory);

    // Clocks and screen-effect decay.
    QXS_LINE(); if (self[engageScreenModeTimer] > 0) {
        QXS_LINE(); self[engageScreenModeTimer] -= global[dt_factor];
        QXS_LINE(); EngageScreenMode(0, 0);
    }
    QXS_LINE(); if (!instance_exists(obj_Pulser))
        self[shaderPulseAmount] = approach(self[shaderPulseAmount], 0, global[dt_factor] / 39);
    QXS_LINE(); CountAttackTokens(qxsFrame);
    // Some clocks stop while the game is paused; the controller's own timer never does.
    QXS_LINE(); global[game_loops] += 1;
    QXS_LINE(); global[appT] += global[dt_factor];
    QXS_LINE(); if (!ActionIsPaused()) {
        QXS_LINE(); global[gameT] += global[dt_factor];
        QXS_LINE(); global[roomT] += global[dt_factor];
        QXS_LINE(); if (global[globalphase] == 1) {
            QXS_LINE(); global[playT_tics] += global[dt_factor];
            QXS_LINE(); global[playT] = global[playT_tics] / 1800;
        }
    }
    QXS_LINE(); self[t] += global[dt_factor];
    QXS_LINE(); if (self[hallucinating]) {
        QXS_LINE(); if (self[halFuzzLoop] == -999999) self[halFuzzLoop] = S2d_(snd_HalLoop, 70, 1);
        QXS_LINE(); if (self[halLevel] < 1) self[halLevel] += global[dt_factor] / 15;
    }
    QXS_LINE(); self[bloom] = approach(self[bloom], 0, global[dt_factor] / 30);
    QXS_LINE(); if ((global[roomLightsOff] && global[turnRoomLightsOn]) || global[forceOverlayBrightnessLerp]) {
        QXS_LINE(); global[overlayBrightness] = approach(global[overlayBrightness], GetOverlayBrightness(), global[dt_factor] / 80);
        QXS_LINE(); global[forceOverlayBrightnessLerp] = 0;
    }

    // The buttons the next step acts on, the map drag and the touched regions.
    QXS_LINE(); SCREEN_MenuInputs(qxsFrame, self, tactileActive);

    // Who is playing, the co-op hold-off, and the audio listener on the players' centre.
    QXS_LINE(); global[twoPlayers] = 0;
    QXS_LINE(); WITH (obj_char) {
        QXS_LINE(); if (qxsFrame.self[p] == 1) global[twoPlayers] = 1;
    }
    QXS_LINE(); if (instance_exists(obj_deadP2)) global[twoPlayers] = 1;
    QXS_LINE(); global[noCoop] = approach(global[noCoop], 0, global[dt_factor]);
    QXS_LINE(); const Value r = self[room];
    QXS_LINE(); if (r <= 6) global[noCoop] = 10;
    QXS_LINE(); if (IsAny(r, rm_IN_Roverfire, rm_IN_BlackWaitRoom, rm_PA_Corridor)) global[noCoop] = 30;
    QXS_LINE(); if (IsAny(r, rm_A_DownwardDead, rm_A_DownwardDeadRevisit)) global[noCoop] = 10;
    QXS_LINE(); if (of(obj_DATA)[charIsDying] > 0) global[noCoop] = 30;
    QXS_LINE(); audio_falloff_set_model(audio_falloff_linear_distance);
    QXS_LINE(); audio_listener_orientation(0, 0, 1000, 0, -1, 0);
    QXS_LINE(); if (instance_exists(obj_char) && !instance_exists(obj_deadchar) && !instance_exists(obj_deadP2)) {
        QXS_LINE(); Value sumX = 0, sumY = 0, charCount = 0;
        QXS_LINE(); WITH (obj_char) {
            QXS_LINE(); sumX += qxsFrame.self[x];
            QXS_LINE(); sumY += qxsFrame.self[y];
            QXS_LINE(); charCount += 1;
        }
        QXS_LINE(); audio_listener_position(sumX / charCount, sumY / charCount, 0);
    }

    // Lasting floor effects and corpses are capped; the path-finding grids are rebuilt once the
    // room's walkers stand in it.
    QXS_LINE(); CapList(qxsFrame, global[effectsList], 100, 0.1);
    QXS_LINE(); CapList(qxsFrame, global[bodiesList], 20, 0.0666666666666667);
    QXS_LINE(); EditorStep();
    QXS_LINE(); if (global[roomT] == 5) {
        QXS_LINE(); global[refreshPathFinding] = 0;
        QXS_LINE(); if (op_instance_exists(obj_enemy) || op_instance_exists(obj_Citizen)) {
            QXS_LINE(); mp_grid_clear_all(global[pathFindingGrid]);
            QXS_LINE(); mp_grid_add_instances(global[pathFindingGrid], obj_PathFindObstacle, 1);
        }
        QXS_LINE(); if (op_instance_exists(obj_Birdman)) {
            QXS_LINE(); mp_grid_clear_all(global[pathFindingGridWalls]);
            QXS_LINE(); mp_grid_add_instances(global[pathFindingGridWalls], obj_block, 1);
        }
    }
    QXS_LINE(); SCREEN_RoomSelector(qxsFrame, self);
}

} // namespace game
