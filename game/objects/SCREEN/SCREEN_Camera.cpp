// The controller's camera: the point it wants to look at (the players, weighted, leaning where the
// player aims, pulled toward important enemies), the follow under locks and limits, camera cues with
// their letterbox, the zoom, and view 0 placed in the room with its smoothing, kick and shake.
#include "game/objects/SCREEN/SCREEN_Shared.h"

#include "game/scripts/Deactivation.h"
#include "game/scripts/FrameHelpers.h"
#include "game/scripts/MathHelpers.h"
#include "game/scripts/OnScreen.h"
#include "game/scripts/Views.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(camx);
QXS_VAR(camy);
QXS_VAR(focus);
QXS_VAR(focusID);
QXS_VAR(focusLerp);
QXS_VAR(focusSpd);
QXS_VAR(doCamLean);
QXS_VAR(camLockX);
QXS_VAR(camLockY);
QXS_VAR(camLimitX);
QXS_VAR(camLimitY);
QXS_VAR(camWasLockedX);
QXS_VAR(camWasLockedY);
QXS_VAR(lockMemoryVal);
QXS_VAR(twoPlayers);
QXS_VAR(canEdit);
QXS_VAR(roomT);
QXS_VAR(char0);
QXS_VAR(camOffsetX);
QXS_VAR(camOffsetY);
QXS_VAR(camOffsetExternalXGoal);
QXS_VAR(camOffsetExternalYGoal);
QXS_VAR(oldFocusID);
QXS_VAR(hallucinating);
QXS_VAR(p);
QXS_VAR(charState);
QXS_VAR(pt);
QXS_VAR(x);
QXS_VAR(y);
QXS_VAR(jh);
QXS_VAR(noface);
QXS_VAR(interactiveObj);
QXS_VAR(joystick);
QXS_VAR(gunphase);
QXS_VAR(gunFiring);
QXS_VAR(camLeanDir);
QXS_VAR(boss);
QXS_VAR(enemyState);
QXS_VAR(camImportance);
QXS_VAR(deactivateInstance);
QXS_VAR(dt_factor);
QXS_VAR(camState);
QXS_VAR(camCueState);
QXS_VAR(camCueLerper);
QXS_VAR(camCueHoldT);
QXS_VAR(camCueTimeStart);
QXS_VAR(camCueTimeHold);
QXS_VAR(camCueTimeEnd);
QXS_VAR(camCueStartX);
QXS_VAR(camCueStartY);
QXS_VAR(camCueX);
QXS_VAR(camCueY);
QXS_VAR(camCueStartZoom);
QXS_VAR(camCueZoom);
QXS_VAR(vscale);
QXS_VAR(vscalespd);
QXS_VAR(zoomtarget);
QXS_VAR(zoomspeed);
QXS_VAR(defaultzoomspeed);
QXS_VAR(roommaxvscale);
QXS_VAR(roomWid);
QXS_VAR(roomHei);
QXS_VAR(vw);
QXS_VAR(vh);
QXS_VAR(developerMode);
QXS_VAR(letterboxT);
QXS_VAR(transSpd);
QXS_VAR(editorVScale);
QXS_VAR(XView_0);
QXS_VAR(YView_0);
QXS_VAR(WView_0);
QXS_VAR(HView_0);
QXS_VAR(screenoff);
QXS_VAR(screendir);
QXS_VAR(screenshake);
QXS_VAR(screenshakedir);
QXS_VAR(camSpeed);
QXS_VAR(camDir);
QXS_VAR(camXRemainder);
QXS_VAR(camYRemainder);
QXS_VAR(camx_old);
QXS_VAR(camy_old);
QXS_VAR(oldXview);
QXS_VAR(oldYview);
QXS_VAR(camXDif);
QXS_VAR(camYDif);
QXS_BUILTIN(instance_exists);
QXS_BUILTIN(point_distance);
QXS_BUILTIN(point_direction);
QXS_BUILTIN(lengthdir_x);
QXS_BUILTIN(lengthdir_y);
QXS_BUILTIN(clamp);
QXS_BUILTIN(max);
QXS_BUILTIN(min);
QXS_BUILTIN(sin);
QXS_BUILTIN(cos);
QXS_BUILTIN(abs);
QXS_BUILTIN(floor);
QXS_BUILTIN(keyboard_check);
QXS_SCRIPT_REF(AreMenusClosed);
QXS_SCRIPT_REF(Char_ChangeState);
QXS_SCRIPT_REF(Char_Reset);

constexpr double kNone = -999999;

// The follow's target, kept for the cue's return; (0, 0) when the follow was skipped.
struct FollowTarget {
    Value x = 0, y = 0;
};

// The new centre on one axis under its lock or one-sided limit.
Value FollowAxis(const Value& centre, const Value& target, const Value& speed, const Value& offset, const Value& lock,
                 const Value& limit, const Value& wasLocked, const Value& memory)
{
    if (lock != kNone)
        return Lerp(centre, lock, speed);
    const Value free = Lerp(centre, target, speed) + offset;
    if (limit == kNone)
        return free;
    if (limit > 0)
        return Lerp(min(limit, free), Lerp(centre, limit, speed), wasLocked / memory);
    if (limit < 0)
        return Lerp(max(-limit, free), Lerp(centre, -limit, speed), wasLocked / memory);
    return target;
}

bool Follow(GameFrame& qxsFrame, Instance& self, FollowTarget& target)
{
    QXS_LINE(); Value sumX = 0, sumY = 0;
    QXS_LINE(); if (!op_instance_exists(global[focus])) {
        QXS_LINE(); global[focus] = obj_char;
        return false;
    }
    QXS_LINE(); if (global[focus] == obj_char && instance_exists(global[char0]) && of(global[char0])[charState] == 2 &&
                    of(global[char0])[pt] >= 15) {
        QXS_LINE(); global[focus] = obj_char;
        return false;
    }
    QXS_LINE(); Value leanX = 0, leanY = 0, enemySumX = 0, enemySumY = 0, enemyWeight = 0, weightSum = 0;
    QXS_LINE(); const bool players = global[focus] == obj_char;
    QXS_LINE(); WITH (global[focus]) {
        Instance& it = qxsFrame.self;
        QXS_LINE(); if (players && global[doCamLean]) {
            QXS_LINE(); Value weight = 6;
            QXS_LINE(); if (it[p] == 1) weight = (it[charState] == 9 && !onscreen(it[x], it[y], 16)) ? Value(0) : Value(2);
            QXS_LINE(); if (weight > 0) {
                QXS_LINE(); weightSum += weight;
                QXS_LINE(); sumX += weight * it[x];
                QXS_LINE(); sumY += weight * (it[y] - it[jh]);
                QXS_LINE(); if (AreMenusClosed() && it[p] == 0 && global[twoPlayers] == 0 &&
                                !(it[noface] != 0 && it[interactiveObj] == noone) && !(global[canEdit] && it[joystick] != 1)) {
                    QXS_LINE(); Value leanDist = 5;
                    QXS_LINE(); const bool gunOut = it[gunphase] == "out";
                    QXS_LINE(); if (gunOut && IsAny(it[gunFiring], 21, 22, 23, 26)) leanDist = 10;
                    QXS_LINE(); if (gunOut && it[gunFiring] == 27) {
                        QXS_LINE(); leanDist = 50;
                        QXS_LINE(); while (leanDist > 0 && !onscreen(it[x] - lengthdir_x(leanDist, it[camLeanDir]),
                                                                     it[y] - 15 - lengthdir_y(leanDist, it[camLeanDir]), 0))
                            leanDist -= 1;
                    }
                    QXS_LINE(); leanX = lengthdir_x(leanDist, it[camLeanDir]);
                    QXS_LINE(); leanY = lengthdir_y(leanDist * 1.5, it[camLeanDir]);
                }
            }
        } else {
            QXS_LINE(); leanX = 0;
            QXS_LINE(); leanY = 0;
            QXS_LINE(); weightSum += 1;
            QXS_LINE(); sumX += it[x];
            QXS_LINE(); sumY += it[y];
        }
    }
    QXS_LINE(); Value enemyCount = 0;
    QXS_LINE(); const bool playerPresent = bool(instance_exists(obj_char));
    QXS_LINE(); WITH (obj_enemy) {
        Instance& enemy = qxsFrame.self;
        QXS_LINE(); if (enemy[boss] && enemy[enemyState] != 0.5) {
            QXS_LINE(); enemyCount += 1;
            QXS_LINE(); weightSum += enemy[camImportance];
            QXS_LINE(); sumX += enemy[x] * enemy[camImportance];
            QXS_LINE(); sumY += enemy[y] * enemy[camImportance];
            continue;
        }
        QXS_LINE(); if (enemy[deactivateInstance]) continue;
        QXS_LINE(); if (enemy[camImportance] > 0 && onscreen(enemy[x], enemy[y], 0) && playerPresent) {
            QXS_LINE(); Value w = max((200 - point_distance(enemy[x], enemy[y], of(obj_char)[x], of(obj_char)[y])) / 200, 0) *
                                  enemy[camImportance];
            QXS_LINE(); enemyCount += 1;
            QXS_LINE(); enemyWeight += w;
            QXS_LINE(); enemySumX += enemy[x] * w;
            QXS_LINE(); enemySumY += enemy[y] * w;
        }
    }
    // A single ordinary enemy does not pull the camera.
    QXS_LINE(); if (enemyCount > 1) {
        QXS_LINE(); enemyWeight /= enemyCount;
        QXS_LINE(); enemySumX /= enemyCount;
        QXS_LINE(); enemySumY /= enemyCount;
        QXS_LINE(); sumX += enemySumX;
        QXS_LINE(); sumY += enemySumY;
        QXS_LINE(); weightSum += enemyWeight;
    }
    QXS_LINE(); if (weightSum < 1) weightSum = 1;
    QXS_LINE(); Value targetX = sumX / weightSum, targetY = sumY / weightSum;

    QXS_LINE(); global[camWasLockedX] = approach(global[camWasLockedX], 0, global[dt_factor]);
    QXS_LINE(); global[camWasLockedY] = approach(global[camWasLockedY], 0, global[dt_factor]);
    QXS_LINE(); const Value lockMemory = global[lockMemoryVal];
    QXS_LINE(); if (global[camLockX] != kNone) global[camWasLockedX] = lockMemory;
    QXS_LINE(); if (global[camLockY] != kNone) global[camWasLockedY] = lockMemory;
    QXS_LINE(); const Value limitX = global[camLimitX], limitY = global[camLimitY];
    QXS_LINE(); if (limitX != kNone && ((limitX > 0 && targetX + self[camOffsetX] >= limitX) ||
                                       (limitX < 0 && targetX + self[camOffsetX] <= -limitX)))
        global[camWasLockedX] = lockMemory;
    QXS_LINE(); if (limitY != kNone && ((limitY > 0 && targetY + self[camOffsetY] >= limitY) ||
                                       (limitY < 0 && targetY + self[camOffsetY] <= -limitY)))
        global[camWasLockedY] = lockMemory;

    QXS_LINE(); Value speedX = global[focusSpd], speedY = global[focusSpd];
    QXS_LINE(); if (global[roomT] < 5) {
        QXS_LINE(); speedX = 1;
        QXS_LINE(); speedY = 1;
    } else {
        QXS_LINE(); if (global[camWasLockedX] > 0 || global[camLockX] != kNone)
            speedX = Curve_Hermite(global[focusSpd], global[focusSpd] / 4, global[camWasLockedX] / lockMemory);
        QXS_LINE(); if (global[camWasLockedY] > 0 || global[camLockY] != kNone)
            speedY = Curve_Hermite(global[focusSpd], global[focusSpd] / 4, global[camWasLockedY] / lockMemory);
    }
    QXS_LINE(); if (global[camLockX] != kNone) leanX = 0;
    QXS_LINE(); if (global[camLockY] != kNone) leanY = 0;

    // The offset eases fast over the last pixel and slowly over longer distances.
    QXS_LINE(); const Value goalX = leanX + self[camOffsetExternalXGoal], goalY = leanY + self[camOffsetExternalYGoal];
    QXS_LINE(); const Value f =
        Curve_Sinerp(0.5, 0.06, clamp(point_distance(self[camOffsetX], self[camOffsetY], goalX, goalY) / 1.4, 0, 1));
    QXS_LINE(); self[camOffsetX] = Lerp(self[camOffsetX], goalX, f * global[dt_factor]);
    QXS_LINE(); self[camOffsetY] = Lerp(self[camOffsetY], goalY, f * global[dt_factor]);
    QXS_LINE(); self[camOffsetExternalXGoal] = 0;
    QXS_LINE(); self[camOffsetExternalYGoal] = 0;

    QXS_LINE(); targetX = FollowAxis(global[camx], targetX, speedX, self[camOffsetX], global[camLockX], limitX,
                                     global[camWasLockedX], lockMemory);
    QXS_LINE(); targetY = FollowAxis(global[camy], targetY, speedY, self[camOffsetY], global[camLockY], limitY,
                                     global[camWasLockedY], lockMemory);
    QXS_LINE(); global[camLockX] = kNone;
    QXS_LINE(); global[camLockY] = kNone;
    QXS_LINE(); global[camLimitX] = kNone;
    QXS_LINE(); global[camLimitY] = kNone;
    QXS_LINE(); if (self[oldFocusID] != global[focusID]) global[focusLerp] = 0;
    QXS_LINE(); self[oldFocusID] = global[focusID];
    QXS_LINE(); global[focusID] = kNone;
    QXS_LINE(); global[camx] = targetX;
    QXS_LINE(); global[camy] = targetY;
    QXS_LINE(); if (self[hallucinating]) {
        QXS_LINE(); global[camx] += sin(global[roomT] / 5);
        QXS_LINE(); global[camy] += cos(global[roomT] / 9);
    }
    target.x = targetX;
    target.y = targetY;
    return true;
}

void CueOrZoom(GameFrame& qxsFrame, Instance& self, const FollowTarget& target)
{
    QXS_LINE(); if (global[camState] == 1) {
        QXS_LINE(); self[letterboxT] = 2;
        QXS_LINE(); if (global[camCueState] == 0) {
            QXS_LINE(); if (global[camCueLerper] == 0) {
                QXS_LINE(); WITH (obj_char) {
                    QXS_LINE(); qxsFrame.self[transSpd] = 0;
                    QXS_LINE(); Char_ChangeState(0);
                }
            }
            QXS_LINE(); global[camCueLerper] = approach(global[camCueLerper], 1, global[dt_factor] / (global[camCueTimeStart] * 30));
            QXS_LINE(); if (global[camCueLerper] == 1) {
                QXS_LINE(); global[camCueState] = 1;
                QXS_LINE(); global[camCueHoldT] = 0;
            }
        } else if (global[camCueState] == 1) {
            QXS_LINE(); if (global[camCueTimeHold] > 0)
                global[camCueHoldT] = approach(global[camCueHoldT], 1, global[dt_factor] / (global[camCueTimeHold] * 30));
            QXS_LINE(); if (global[camCueHoldT] == 1) global[camCueState] = 2;
        } else if (global[camCueState] == 2) {
            QXS_LINE(); global[camCueLerper] = approach(global[camCueLerper], 0, global[dt_factor] / (global[camCueTimeEnd] * 30));
            QXS_LINE(); if (global[camCueLerper] == 0) {
                QXS_LINE(); global[camState] = 0;
                QXS_LINE(); WITH (obj_char) {
                    QXS_LINE(); Char_Reset();
                    QXS_LINE(); if (qxsFrame.self[charState] == 0) Char_ChangeState(1);
                }
            }
        }
        QXS_LINE(); Value fromX = global[camCueStartX], fromY = global[camCueStartY];
        QXS_LINE(); if (global[camCueState] > 0) {
            QXS_LINE(); fromX = target.x;
            QXS_LINE(); fromY = target.y;
        }
        QXS_LINE(); global[camx] = Curve_Hermite(fromX, global[camCueX], global[camCueLerper]);
        QXS_LINE(); global[camy] = Curve_Hermite(fromY, global[camCueY], global[camCueLerper]);
        QXS_LINE(); global[vscale] = Curve_Hermite(global[camCueStartZoom], global[camCueZoom], global[camCueLerper]);
        return;
    }
    QXS_LINE(); global[vscale] += global[dt_factor] * global[vscalespd];
    QXS_LINE(); global[vscalespd] /= fps_accel(2, global[dt_factor]);
    QXS_LINE(); if (abs(global[vscalespd]) < 0.05) global[vscalespd] = 0;
    QXS_LINE(); Value zoomGoal = global[vscale];
    QXS_LINE(); if (global[developerMode] && keyboard_check(90)) {
        QXS_LINE(); if (keyboard_check(38)) zoomGoal = global[vscale] - 0.05;
        QXS_LINE(); if (keyboard_check(40)) zoomGoal = global[vscale] + 0.05;
    } else if (zoomGoal != global[zoomtarget]) {
        QXS_LINE(); zoomGoal = global[zoomtarget];
    } else {
        QXS_LINE(); global[zoomspeed] = global[defaultzoomspeed];
    }
    QXS_LINE(); if (zoomGoal > global[roomWid] / global[vw]) zoomGoal = global[roomWid] / global[vw];
    QXS_LINE(); if (zoomGoal > global[roomHei] / global[vh]) zoomGoal = global[roomHei] / global[vh];
    QXS_LINE(); zoomGoal = clamp(zoomGoal, 1, global[roommaxvscale]);
    QXS_LINE(); if (abs(global[vscale] - zoomGoal) < 0.01) global[vscale] = zoomGoal;
}

void PlaceView(GameFrame& qxsFrame, Instance& self)
{
    QXS_LINE(); global[editorVScale] = global[vscale];
    QXS_LINE(); FGR_view_set(2, 0, global[vscale] * global[vw]);
    QXS_LINE(); FGR_view_set(3, 0, global[WView_0] / (global[vw] / global[vh]));
    QXS_LINE(); const Value halfW = global[WView_0] / 2, halfH = global[HView_0] / 2;
    // In a room smaller than the view the far edge wins.
    QXS_LINE(); if (global[camx] < halfW) global[camx] = halfW;
    QXS_LINE(); if (global[camx] > global[roomWid] - halfW) global[camx] = global[roomWid] - halfW;
    QXS_LINE(); if (global[camy] < halfH) global[camy] = halfH;
    QXS_LINE(); if (global[camy] > global[roomHei] - halfH) global[camy] = global[roomHei] - halfH;

    QXS_LINE(); global[screenoff] /= fps_accel(1.5, global[dt_factor]);
    QXS_LINE(); global[screenshake] /= fps_accel(1.4, global[dt_factor]);
    QXS_LINE(); global[screenshakedir] += 180;
    QXS_LINE(); if (global[screenoff] < 0.1) global[screenoff] = 0;
    QXS_LINE(); if (global[screenshake] < 0.1) global[screenshake] = 0;

    QXS_LINE(); if (global[roomT] < 5) {
        QXS_LINE(); self[camx_old] = global[camx];
        QXS_LINE(); self[camy_old] = global[camy];
    } else {
        QXS_LINE(); const Value smoothFactor = global[dt_factor] * 2 * 0.125;
        QXS_LINE(); const Value maxStep = 16 * global[dt_factor] * 2;
        QXS_LINE(); const Value stepX = clamp((global[camx] - self[camx_old]) * smoothFactor, -maxStep, maxStep);
        QXS_LINE(); const Value stepY = clamp((global[camy] - self[camy_old]) * smoothFactor, -maxStep, maxStep);
        QXS_LINE(); self[camx_old] += stepX;
        QXS_LINE(); self[camy_old] += stepY;
    }
    QXS_LINE(); const Value viewX = self[camx_old] - halfW + lengthdir_x(global[screenoff], global[screendir]) +
                                    lengthdir_x(global[screenshake], global[screenshakedir]);
    QXS_LINE(); const Value viewY = self[camy_old] - halfH + lengthdir_y(global[screenoff], global[screendir]) +
                                    lengthdir_y(global[screenshake], global[screenshakedir]);
    QXS_LINE(); global[camSpeed] = point_distance(global[XView_0], global[YView_0], floor(viewX), floor(viewY));
    QXS_LINE(); global[camDir] = point_direction(global[XView_0], global[YView_0], floor(viewX), floor(viewY));
    QXS_LINE(); global[camXRemainder] = viewX % 1;
    QXS_LINE(); global[camYRemainder] = viewY % 1;
    QXS_LINE(); self[oldXview] = global[XView_0];
    QXS_LINE(); self[oldYview] = global[YView_0];
    QXS_LINE(); FGR_view_set(0, 0, floor(viewX));
    QXS_LINE(); FGR_view_set(1, 0, floor(viewY));
    QXS_LINE(); self[camXDif] = global[XView_0] - self[oldXview];
    QXS_LINE(); self[camYDif] = global[YView_0] - self[oldYview];
}

} // namespace

void SCREEN_Camera(GameFrame& qxsFrame, Instance& self)
{
    QXS_LINE(); SCREEN_Earthquake(qxsFrame, self);
    FollowTarget target;
    QXS_LINE(); Follow(qxsFrame, self, target);
    QXS_LINE(); CueOrZoom(qxsFrame, self, target);
    QXS_LINE(); PlaceView(qxsFrame, self);
}

} // namespace game
