// The controller's game phases: the fade-out and cross-fade that leave a room, the arrival that fades
// the next one in and puts the player there, play, the player's death with the respawn at the
// checkpoint, and the developer teleport.
#include "game/objects/SCREEN/SCREEN_Shared.h"

#include "game/scripts/Bounds.h"
#include "game/scripts/FrameHelpers.h"
#include "game/scripts/Input.h"
#include "game/scripts/LevelQueries.h"
#include "game/scripts/Layers.h"
#include "game/scripts/Motion.h"
#include "game/scripts/Platform.h"
#include "game/scripts/RoomChange.h"
#include "game/scripts/StartUp.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(globalphase);
QXS_VAR(dt_factor);
QXS_VAR(gamePause);
QXS_VAR(t);
QXS_VAR(fade);
QXS_VAR(preFade);
QXS_VAR(redFade);
QXS_VAR(fadeRate);
QXS_VAR(fritzfadestall);
QXS_VAR(soundFade);
QXS_VAR(wasCrossfading);
QXS_VAR(justDied);
QXS_VAR(fadeDeadCharScreenX);
QXS_VAR(fadeDeadCharScreenY);
QXS_VAR(screenBlend);
QXS_VAR(transroom);
QXS_VAR(transtype);
QXS_VAR(transobj);
QXS_VAR(transcid);
QXS_VAR(transX);
QXS_VAR(transY);
QXS_VAR(transManualDir);
QXS_VAR(pretrans_room);
QXS_VAR(fadeSprite);
QXS_VAR(charWalkAtStart);
QXS_VAR(lastCharDir);
QXS_VAR(charStartingState);
QXS_VAR(char0);
QXS_VAR(char1);
QXS_VAR(twoPlayerMode);
QXS_VAR(p2Checkpoint);
QXS_VAR(checkpointRoom);
QXS_VAR(checkpointX);
QXS_VAR(checkpointY);
QXS_VAR(checkpointHP);
QXS_VAR(checkpointBattery);
QXS_VAR(checkpointAmmo);
QXS_VAR(checkpointHealthStash);
QXS_VAR(p2checkpointHP);
QXS_VAR(p2checkpointBattery);
QXS_VAR(p2checkpointAmmo);
QXS_VAR(focus);
QXS_VAR(roomKills);
QXS_VAR(screenshake);
QXS_VAR(screenoff);
QXS_VAR(XView_0);
QXS_VAR(YView_0);
QXS_VAR(WView_0);
QXS_VAR(HView_0);
QXS_VAR(buttonA);
QXS_VAR(buttonX);
QXS_VAR(buttonY);
QXS_VAR(highScore);
QXS_VAR(highestWave);
QXS_VAR(highestScore);
QXS_VAR(waveNo);
QXS_VAR(roomNumber);
QXS_VAR(room);
QXS_VAR(x);
QXS_VAR(y);
QXS_VAR(x1);
QXS_VAR(y1);
QXS_VAR(x2);
QXS_VAR(y2);
QXS_VAR(id);
QXS_VAR(object_index);
QXS_VAR(visible);
QXS_VAR(freeze);
QXS_VAR(image_index);
QXS_VAR(image_number);
QXS_VAR(image_xscale);
QXS_VAR(sprite_index);
QXS_VAR(p);
QXS_VAR(dir);
QXS_VAR(jdir);
QXS_VAR(inputDir);
QXS_VAR(camLeanDir);
QXS_VAR(charState);
QXS_VAR(transMode);
QXS_VAR(transSpd);
QXS_VAR(maxspd);
QXS_VAR(hp);
QXS_VAR(batteryEnergy);
QXS_VAR(specialAmmo);
QXS_VAR(healthStash);
QXS_VAR(pt);
QXS_VAR(animwait);
QXS_VAR(imgspd);
QXS_VAR(invincible);
QXS_VAR(xs);
QXS_VAR(spawnP2AfterTeleport);
QXS_VAR(weapon);
QXS_VAR(coopEnabled);
QXS_VAR(twoPlayers);
QXS_VAR(canEdit);
QXS_VAR(inputP2);
QXS_VAR(force_p2_spawn);
QXS_VAR(roomT);
QXS_VAR(noCoop);
QXS_VAR(almostDeadPatinaAlpha);
QXS_BUILTIN(instance_exists);
QXS_BUILTIN(collision_circle);
QXS_BUILTIN(random);
QXS_BUILTIN(instance_destroy);
QXS_BUILTIN(surface_exists);
QXS_BUILTIN(sprite_create_from_surface);
QXS_BUILTIN(sprite_get_number);
QXS_BUILTIN(event_user);
QXS_BUILTIN(lengthdir_x);
QXS_BUILTIN(lengthdir_y);
QXS_BUILTIN(mouse_check_button_pressed);
QXS_BUILTIN(room_exists);
QXS_BUILTIN(is_array);
QXS_BUILTIN(array_length_1d);
QXS_SCRIPT_REF(SpriteDelete);
QXS_SCRIPT_REF(op_log_time);
QXS_SCRIPT_REF(Char_ChangeState);
QXS_SCRIPT_REF(Char_SetSprite);
QXS_SCRIPT_REF(CharSetMaxHP);
QXS_SCRIPT_REF(CharIsAltRover);
QXS_SCRIPT_REF(FindSecondaryByType);
QXS_SCRIPT_REF(Char_EditorReset);
QXS_SCRIPT_REF(P2Spawn);
QXS_SCRIPT_REF(Flash);
QXS_SCRIPT_REF(S2d_);

// The application surface as the engine names it in scripts.
constexpr int32_t application_surface = 0;

// The menu and boot rooms, where play has no duty.
bool IsFrontEndRoom(const Value& r)
{
    return bool(IsAny(r, rm__rm_INIT, rm_Controller, rm_Kestrelworks, rm_title,
                      rm_ZEZ_ChallengeResults, rm_ThankYou, rm_ExitGame, rm_WIPWarning));
}

} // namespace

void SCREEN_PhaseTeleport(GameFrame& qxsFrame, Instance& self)
{
    QXS_LINE(); self[fade] = approach(self[fade], 0.4, 0.04 * global[dt_factor]);
    QXS_LINE(); if (mouse_check_button_pressed(1)) {
        QXS_LINE(); WITH (obj_char) {
            Instance& player = qxsFrame.self;
            QXS_LINE(); player[x] = MouseX();
            QXS_LINE(); player[y] = MouseY();
            QXS_LINE(); Char_EditorReset();
        }
        QXS_LINE(); global[globalphase] = 1;
        QXS_LINE(); self[t] = 0;
        QXS_LINE(); self[fade] = 0;
    }
}

void SCREEN_PhaseDeath(GameFrame& qxsFrame, Instance& self)
{
    QXS_LINE(); if (global[gamePause] == 1) return;
    QXS_LINE(); self[screenBlend] = 255;
    QXS_LINE(); if (ActionIsPaused()) return;
    QXS_LINE(); self[justDied] = 1;
    QXS_LINE(); bool respawn = false;
    QXS_LINE(); if (self[fade] == 1) self[t] = 0;
    QXS_LINE(); global[screenshake] = global[screenshake] / fps_accel(2, global[dt_factor]);
    QXS_LINE(); global[screenoff] = global[screenoff] / fps_accel(2, global[dt_factor]);
    QXS_LINE(); WITH (obj_enemy) {
        QXS_LINE(); qxsFrame.self[freeze] = 7;
    }
    QXS_LINE(); WITH (obj_bullet) {
        QXS_LINE(); qxsFrame.self[freeze] = 7;
    }
    QXS_LINE(); if (self[t] > 5) self[redFade] = approach(self[redFade], 1, 0.015 * global[dt_factor]);
    QXS_LINE(); if (instance_exists(obj_deadchar) &&
                    of(obj_deadchar)[image_index] >= of(obj_deadchar)[image_number] - 1 && self[redFade] == 1 &&
                    (self[buttonA] == 1 || self[buttonY] == 1 || self[buttonX] == 1 || self[t] > 90))
        respawn = true;
    QXS_LINE(); if (!respawn) return;
    QXS_LINE(); Value position;
    QXS_LINE(); position.Set(0, global[checkpointX]);
    QXS_LINE(); position.Set(1, global[checkpointY]);
    QXS_LINE(); if (instance_exists(obj_Hoarde)) {
        QXS_LINE(); of(obj_DATA)[highScore] = global[roomKills];
        QXS_LINE(); Value n = of(obj_Hoarde)[roomNumber];
        // Only the five horde arenas keep records.
        QXS_LINE(); if (n >= 0 && n <= 4) {
            QXS_LINE(); Value waves = of(obj_DATA)[highestWave];
            QXS_LINE(); Value scores = of(obj_DATA)[highestScore];
            QXS_LINE(); if (of(obj_Hoarde)[waveNo] > waves[n]) {
                QXS_LINE(); waves.Set(n, of(obj_Hoarde)[waveNo]);
                QXS_LINE(); of(obj_DATA)[highestWave] = waves;
            }
            QXS_LINE(); if (global[roomKills] > scores[n]) {
                QXS_LINE(); scores.Set(n, global[roomKills]);
                QXS_LINE(); of(obj_DATA)[highestScore] = scores;
            }
        }
        QXS_LINE(); GoToRoom(rm_ZEZ_Staging, 1, 0, 0);
    } else if (room_exists(global[checkpointRoom])) {
        QXS_LINE(); GoToRoom(global[checkpointRoom], 1, position, "xy");
    } else {
        // A checkpoint that names no room (a damaged save) respawns at this room's spawn marker.
        QXS_LINE(); GoToRoom(self[room], 1, obj_charmaker, "obj");
    }
}

void SCREEN_PhaseCrossFade(GameFrame& qxsFrame, Instance& self)
{
    QXS_LINE(); self[wasCrossfading] = 1;
    QXS_LINE(); SpriteDelete(global[fadeSprite]);
    QXS_LINE(); global[fadeSprite] = -999999;
    QXS_LINE(); if (surface_exists(application_surface))
        global[fadeSprite] = sprite_create_from_surface(application_surface, 0, 0, global[WView_0], global[HView_0], 0, 0, 0, 0);
    QXS_LINE(); self[fade] = 1;
    QXS_LINE(); global[transobj] = obj_charmaker;
    QXS_LINE(); global[pretrans_room] = self[room];
    QXS_LINE(); scr_room_goto(global[transroom], 1);
    QXS_LINE(); global[globalphase] = 2;
    QXS_LINE(); self[t] = 0;
}

void SCREEN_PhaseFadeOut(GameFrame& qxsFrame, Instance& self)
{
    QXS_LINE(); if (self[fade] < 0) self[fade] = 0;
    QXS_LINE(); Value warpWait = sprite_get_number(spr_CharWarpDepart) * 2 + 24 + 30;
    QXS_LINE(); if (global[transtype] == 3) {
        // A teleport leaves the screen alone while the player's departure plays.
        QXS_LINE(); if (self[t] < warpWait) return;
        QXS_LINE(); of(obj_SCREEN)[soundFade] = approach(of(obj_SCREEN)[soundFade], 0, global[dt_factor] / 30);
    }
    QXS_LINE(); self[fade] = approach(self[fade], 1.1, self[fadeRate] * global[dt_factor]);
    QXS_LINE(); if (self[fade] > 1) {
        QXS_LINE(); if (self[fritzfadestall] > 3) {
            QXS_LINE(); self[fade] = 1;
            QXS_LINE(); self[preFade] = 1;
            QXS_LINE(); self[redFade] = 0;
            QXS_LINE(); global[globalphase] = 2;
            QXS_LINE(); Value screen = self[id];
            QXS_LINE(); WITH (obj_deadchar) {
                Instance& body = qxsFrame.self;
                QXS_LINE(); of(screen)[fadeDeadCharScreenX] = body[x] - global[XView_0];
                QXS_LINE(); of(screen)[fadeDeadCharScreenY] = body[y] - global[YView_0];
            }
            // Progress since the last save is undone after a death, but not in a boss rush.
            QXS_LINE(); if (self[justDied] && !instance_exists(obj_BossRush)) {
                QXS_LINE(); WITH (obj_DATA) {
                    QXS_LINE(); event_user(11);
                }
            }
            QXS_LINE(); global[pretrans_room] = self[room];
            QXS_LINE(); scr_room_goto(global[transroom], 1);
            QXS_LINE(); self[fritzfadestall] = 0;
        }
        QXS_LINE(); self[fritzfadestall] += 1;
    }
}

void SCREEN_PhaseArrival(GameFrame& qxsFrame, Instance& self)
{
    QXS_LINE(); Value fadeSpeed = 0.2;
    QXS_LINE(); if (instance_exists(obj_deadchar)) fadeSpeed = 0.03;
    QXS_LINE(); self[preFade] = approach(self[preFade], 0, fadeSpeed * global[dt_factor]);
    QXS_LINE(); if (self[preFade] == 0) self[fade] = approach(self[fade], 0, self[fadeRate] * global[dt_factor]);
    QXS_LINE(); of(obj_SCREEN)[soundFade] = 1;
    QXS_LINE(); SCREEN_SpawnPlayers(qxsFrame, self);
    QXS_LINE(); WITH (obj_deadchar) {
        QXS_LINE(); qxsFrame.self[visible] = 0;
    }
    QXS_LINE(); if (self[fade] <= 0 && instance_exists(obj_charmaker) && of(obj_SCREEN)[soundFade] == 1 &&
                    instance_exists(obj_char)) {
        QXS_LINE(); self[wasCrossfading] = 0;
        QXS_LINE(); global[globalphase] = 1;
        QXS_LINE(); global[charWalkAtStart] = 0;
        QXS_LINE(); self[justDied] = 0;
        QXS_LINE(); self[fade] = 0;
        QXS_LINE(); self[t] = 0;
        QXS_LINE(); WITH (obj_deadchar) {
            QXS_LINE(); instance_destroy();
        }
        QXS_LINE(); op_log_time(1, "LevelStart");
    }
}

void SCREEN_PhasePlay(GameFrame& qxsFrame, Instance& self)
{
    QXS_LINE(); if (IsFrontEndRoom(self[room])) return;
    QXS_LINE(); SpriteDelete(global[fadeSprite]);

    // A second player joins by a press on the second input, when the first can spare it.
    QXS_LINE(); if (!global[coopEnabled] || global[twoPlayerMode] != 0 || global[twoPlayers] != 0 || global[canEdit] ||
                    instance_exists(global[char1]))
        return;
    QXS_LINE(); if (!(instance_exists(global[inputP2]) && inputdog_pressed(6, global[inputP2])) && !global[force_p2_spawn]) return;
    QXS_LINE(); global[force_p2_spawn] = 0;
    QXS_LINE(); const Value first = global[char0];
    QXS_LINE(); if (!instance_exists(first) || !IsAny(of(first)[charState], 1, 9) || self[fade] != 0 || global[roomT] <= 10 ||
                    collision_circle(of(first)[x], of(first)[y], 4, obj_block, 1, 1) != noone)
        return;
    QXS_LINE(); if (scr_twoPlayerSetting() != 1 || instance_exists(obj_Menus)) return;
    QXS_LINE(); const Value screen = self[id];
    QXS_LINE(); if (of(first)[hp] >= 2 && global[noCoop] == 0) {
        QXS_LINE(); if (P2Spawn()) {
            QXS_LINE(); global[twoPlayerMode] = 1;
            QXS_LINE(); WITH (first) {
                QXS_LINE(); Flash(48, 0, 0.9, 44);
                QXS_LINE(); of(screen)[almostDeadPatinaAlpha] = 0.2;
                QXS_LINE(); S2d_(snd_Heartbeat_v2, 30, 0, 1 - random(0.05));
            }
        }
    } else {
        QXS_LINE(); S2d_(snd_Heartbeat_v2, 30, 0, 1.2 + random(0.05));
        QXS_LINE(); WITH (first) {
            QXS_LINE(); Flash(20, 0, 0.6, 16);
        }
    }
}

void SCREEN_SpawnPlayers(GameFrame& qxsFrame, Instance& self)
{
    QXS_LINE(); Value arrivalLift = noone;
    QXS_LINE(); if (global[transtype] == 4) {
        QXS_LINE(); arrivalLift = FindObjFromCid(global[transcid]);
        QXS_LINE(); if (instance_exists(arrivalLift) && of(arrivalLift)[object_index] != obj_Televator) arrivalLift = noone;
    }
    QXS_LINE(); if (global[transtype] == 4 && instance_exists(arrivalLift)) {
        // The lift puts the player in itself.
        QXS_LINE(); if (!instance_exists(obj_char)) {
            QXS_LINE(); WITH (arrivalLift) {
                QXS_LINE(); event_user(1);
            }
        }
        return;
    }
    QXS_LINE(); if (!instance_exists(obj_charmaker) || instance_exists(obj_char)) return;
    QXS_LINE(); Value spawnX = global[transX];
    QXS_LINE(); Value spawnY = global[transY];
    QXS_LINE(); Value spawnDir = global[lastCharDir];
    QXS_LINE(); bool doSpawn = true;
    QXS_LINE(); if (global[transtype] == 4 && global[transobj] == obj_MovingPlatform) {
        QXS_LINE(); doSpawn = false;
        QXS_LINE(); WITH (obj_MovingPlatform) {
            Instance& platform = qxsFrame.self;
            QXS_LINE(); GetCollisionBounds();
            QXS_LINE(); spawnX = platform[x1] + (platform[x2] - platform[x1]) / 2;
            QXS_LINE(); spawnY = platform[y1] + (platform[y2] - platform[y1]) / 2;
            QXS_LINE(); doSpawn = true;
            QXS_LINE(); spawnDir = 270;
            QXS_LINE(); Logg("~~Moving Plat set shaft spawn to ", spawnX, spawnY);
        }
    } else if (global[transManualDir] != -999999) {
        QXS_LINE(); spawnDir = global[transManualDir];
    }
    QXS_LINE(); if (!doSpawn) return;
    QXS_LINE(); Logg("~~Spawning Char at ", spawnX, ",", spawnY);
    QXS_LINE(); const bool died = bool(self[justDied]);

    // Player 1.
    QXS_LINE(); Value made = instance_create(spawnX, spawnY, obj_char);
    QXS_LINE(); WITH (made) {
        Instance& player = qxsFrame.self;
        QXS_LINE(); player[p] = 0;
        QXS_LINE(); global[char0] = player[id];
        QXS_LINE(); controlset();
        QXS_LINE(); if (global[transtype] == 3) Char_ChangeState(5);
        QXS_LINE(); player[dir] = spawnDir;
        QXS_LINE(); if (global[charWalkAtStart]) {
            QXS_LINE(); player[charState] = 6;
            QXS_LINE(); player[transMode] = 1;
            QXS_LINE(); Logg("new char dir set to ", player[dir]);
            QXS_LINE(); SetMotion(player[dir], 1);
            QXS_LINE(); player[transSpd] = player[maxspd];
        }
        QXS_LINE(); if (died) {
            QXS_LINE(); player[hp] = global[checkpointHP];
            QXS_LINE(); player[batteryEnergy] = global[checkpointBattery];
            QXS_LINE(); player[specialAmmo] = global[checkpointAmmo];
            QXS_LINE(); player[healthStash] = global[checkpointHealthStash];
            QXS_LINE(); CharSetMaxHP();
        }
        QXS_LINE(); if (global[charStartingState] != -999999) Char_ChangeState(global[charStartingState]);
        QXS_LINE(); if (global[charStartingState] == 1 || died) {
            // Waking up: startled, on the ground, briefly out of harm's way.
            QXS_LINE(); player[pt] = 2;
            QXS_LINE(); player[sprite_index] = Char_SetSprite(spr_CharStartledAwake);
            QXS_LINE(); player[image_index] = 0;
            QXS_LINE(); player[animwait] = 1;
            QXS_LINE(); player[freeze] = 1;
            QXS_LINE(); player[imgspd] = 0.5;
            QXS_LINE(); player[invincible] = 60;
            QXS_LINE(); player[xs] = -1;
            QXS_LINE(); Value r = self[room];
            QXS_LINE(); if (IsAny(r, rm_IN_01_brokenshallows, rm_T_TowerBase, rm_PA_Corridor, rm_T_TowerBroken)) {
                QXS_LINE(); player[xs] = 1;
                QXS_LINE(); player[dir] = 0;
                QXS_LINE(); if (r == rm_T_TowerBroken) {
                    QXS_LINE(); if (CharIsAltRover()) {
                        QXS_LINE(); if (FindSecondaryByType(7) == -999999) {
                            QXS_LINE(); Value bones = instance_create(489, 299, obj_RoverBones_Weapon);
                            QXS_LINE(); of(bones)[image_index] = 39;
                            QXS_LINE(); of(bones)[weapon] = 7;
                        }
                    } else {
                        QXS_LINE(); player[sprite_index] = Char_SetSprite(spr_TowerBrokenScene);
                    }
                }
            }
            QXS_LINE(); Value facing = player[xs];
            QXS_LINE(); WITH (obj_deadchar) {
                QXS_LINE(); facing = qxsFrame.self[image_xscale];
            }
            QXS_LINE(); player[xs] = facing;
            QXS_LINE(); if (player[xs] == -1) player[dir] = 180;
            QXS_LINE(); instance_create(360, 199, obj_CharFireShadow);
        }
        QXS_LINE(); player[jdir] = player[dir];
        QXS_LINE(); player[inputDir] = player[dir];
        QXS_LINE(); player[camLeanDir] = player[dir];
        QXS_LINE(); global[charStartingState] = -999999;
    }

    // Player 2, 12 pixels behind the first.
    QXS_LINE(); if ((global[twoPlayerMode] || global[p2Checkpoint]) && global[transtype] != 4) {
        QXS_LINE(); if (global[transtype] == 3) {
            QXS_LINE(); WITH (obj_char) {
                QXS_LINE(); if (qxsFrame.self[p] == 0) qxsFrame.self[spawnP2AfterTeleport] = 1;
            }
        } else {
            QXS_LINE(); Value first = global[char0];
            QXS_LINE(); spawnX -= lengthdir_x(12, of(first)[dir]);
            QXS_LINE(); spawnY -= lengthdir_y(12, of(first)[dir]);
            QXS_LINE(); Value keptHealthStash = of(first)[healthStash];
            QXS_LINE(); Value keptHp = of(first)[hp];
            QXS_LINE(); Value second = instance_create(spawnX, spawnY, obj_char);
            QXS_LINE(); WITH (second) {
                Instance& player = qxsFrame.self;
                QXS_LINE(); player[p] = 1;
                QXS_LINE(); global[char1] = player[id];
                QXS_LINE(); controlset();
                QXS_LINE(); if (global[charWalkAtStart]) {
                    QXS_LINE(); player[charState] = 6;
                    QXS_LINE(); player[transMode] = 1;
                    QXS_LINE(); player[dir] = global[lastCharDir];
                    QXS_LINE(); SetMotion(player[dir], 1);
                    QXS_LINE(); player[transSpd] = player[maxspd];
                }
                QXS_LINE(); if (died && global[p2Checkpoint]) {
                    QXS_LINE(); player[hp] = global[p2checkpointHP];
                    QXS_LINE(); player[batteryEnergy] = global[p2checkpointBattery];
                    QXS_LINE(); player[specialAmmo] = global[p2checkpointAmmo];
                    QXS_LINE(); CharSetMaxHP();
                }
            }
            QXS_LINE(); of(first)[healthStash] = keptHealthStash;
            QXS_LINE(); of(first)[hp] = keptHp;
        }
    }
    QXS_LINE(); global[focus] = obj_char;
    QXS_LINE(); global[transX] = -999999;
    QXS_LINE(); global[transY] = -999999;
}

} // namespace game
