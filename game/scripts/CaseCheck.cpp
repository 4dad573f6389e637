// The case check: evaluates the calling instance's case once per step. Result -1 without a case,
// 1 while the case counts as true, else 0; user event 10 runs at the start of every call that
// finds the case true.
#include "game/scripts/CaseLinks.h"

#include "game/scripts/FrameHelpers.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(CaseCheck_cached);
QXS_VAR(is_array_linkID);
QXS_VAR(array_length_linkID);
QXS_VAR(linkID);
QXS_VAR(linkArg);
QXS_VAR(caseScript);
QXS_VAR(caseArg);
QXS_VAR(caseCheck);
QXS_VAR(caseDelay);
QXS_VAR(caseDelayDir);
QXS_VAR(caseState);
QXS_VAR(caseTime);
QXS_VAR(CASE_NOOBJECTS);
QXS_VAR(CASE_TOUCHOBJECT);
QXS_VAR(CASE_LINKCASEREACT);
QXS_VAR(CASE_LINKBROKEN);
QXS_VAR(roomT);
QXS_VAR(dt_factor);
QXS_VAR(object_index);
QXS_VAR(x);
QXS_VAR(y);
QXS_VAR(wid);
QXS_VAR(hei);
QXS_VAR(seeP2);
QXS_VAR(p);
QXS_VAR(spawnedAmount);
QXS_VAR(spawnAmount);
QXS_VAR(spawnChild);
QXS_VAR(collected);
QXS_VAR(myBones);
QXS_BUILTIN(is_array);
QXS_BUILTIN(array_length_1d);
QXS_BUILTIN(event_user);
QXS_BUILTIN(place_meeting);

} // namespace

QXS_SCRIPT(CaseCheck)
{
    QXS_LINE(); if (self[CaseCheck_cached] == 0) {
        QXS_LINE(); if (is_array(self[linkID])) {
            QXS_LINE(); self[is_array_linkID] = 1;
            QXS_LINE(); self[array_length_linkID] = array_length_1d(self[linkID]);
        } else {
            QXS_LINE(); self[is_array_linkID] = 0;
            QXS_LINE(); self[array_length_linkID] = 0;
        }
        QXS_LINE(); self[CaseCheck_cached] = 1;
    }
    QXS_LINE(); Value k = self[caseScript];
    QXS_LINE(); if (k == 0) return -1;
    QXS_LINE(); if (self[caseState] == 3) return 0;
    QXS_LINE(); if (self[caseState] == 2) event_user(10);

    // A running delay: the condition is not looked at.
    QXS_LINE(); if (self[caseState] == 1) {
        QXS_LINE(); if (self[object_index] == obj_BoomBox) self[caseTime] += global[dt_factor] / 30;
        else self[caseTime] += global[dt_factor];
        QXS_LINE(); if (self[caseTime] >= self[caseDelay]) {
            QXS_LINE(); if (self[caseDelayDir] == 1) {
                QXS_LINE(); self[caseState] = 2;
                return 1;
            }
            QXS_LINE(); self[caseState] = 0;
            return 0;
        }
        QXS_LINE(); return self[caseDelayDir] == 1 ? 0 : 1;
    }

    QXS_LINE(); Value c = 0;
    QXS_LINE(); Value a = self[caseArg];
    QXS_LINE(); if (k == global[CASE_NOOBJECTS]) {
        QXS_LINE(); if (global[roomT] > 2 && a >= 0 && !op_instance_exists(a)) c = 1;
    } else if (k == global[CASE_TOUCHOBJECT]) {
        QXS_LINE(); if (a >= 0) {
            QXS_LINE(); if (self[object_index] == obj_Region) {
                QXS_LINE(); Value rx = self[x], ry = self[y], rw = self[wid], rh = self[hei], both = self[seeP2];
                QXS_LINE(); op_reactivate_instance(a);
                QXS_LINE(); WITH (a) {
                    QXS_LINE(); if (PointInRegion(self[x], self[y], rx, ry, rx + rw, ry + rh)) {
                        QXS_LINE(); if (self[object_index] != obj_char || self[p] == 0 || (self[p] == 1 && both)) c = 1;
                    }
                }
            } else {
                QXS_LINE(); op_reactivate_instance(a);
                QXS_LINE(); c = place_meeting(self[x], self[y], a);
            }
        }
    } else if (k == global[CASE_LINKCASEREACT]) {
        QXS_LINE(); if (self[is_array_linkID] == 1) {
            QXS_LINE(); Value links = self[linkID];
            QXS_LINE(); for (Value i = 0; i < self[array_length_linkID]; i += 1) {
                QXS_LINE(); Value l = links[i];
                QXS_LINE(); if (!op_instance_exists(l)) continue;
                QXS_LINE(); bool linkTrue = of(l)[caseState] == 2;
                QXS_LINE(); if (a >= 0) {
                    QXS_LINE(); if (i == a && linkTrue) {
                        QXS_LINE(); c = 1;
                        QXS_LINE(); self[linkArg] = GetLinkArg(l);
                        break;
                    }
                } else if (a == -1) {
                    QXS_LINE(); if (linkTrue) {
                        QXS_LINE(); c = 1;
                        QXS_LINE(); self[linkArg] = GetLinkArg(l);
                        break;
                    }
                } else if (linkTrue) {
                    QXS_LINE(); c = 1;
                    QXS_LINE(); self[linkArg] = GetLinkArg(l);
                } else {
                    QXS_LINE(); c = 0;
                    break;
                }
            }
        }
    } else if (k == global[CASE_LINKBROKEN]) {
        QXS_LINE(); if (self[is_array_linkID] == 1) {
            QXS_LINE(); c = 1;
            QXS_LINE(); Value links = self[linkID];
            QXS_LINE(); for (Value i = 0; i < self[array_length_linkID]; i += 1) {
                QXS_LINE(); Value l = links[i];
                QXS_LINE(); bool e = bool(op_instance_exists(l));
                QXS_LINE(); bool alive = e;
                QXS_LINE(); if (e && of(l)[object_index] == obj_Spawner)
                    alive = of(l)[spawnedAmount] < of(l)[spawnAmount] || bool(op_instance_exists(of(l)[spawnChild]));
                QXS_LINE(); if (e && IsType(l, obj_RoverBones)) {
                    QXS_LINE(); WITH (l) {
                        QXS_LINE(); alive = !self[collected] || bool(op_instance_exists(self[myBones]));
                    }
                }
                QXS_LINE(); if (alive) {
                    QXS_LINE(); if (a == -999999) {
                        QXS_LINE(); c = 0;
                        break;
                    }
                    QXS_LINE(); if (a >= 0 && i == a) {
                        QXS_LINE(); c = 0;
                        break;
                    }
                }
                QXS_LINE(); if (a == -1) {
                    QXS_LINE(); if (!alive) {
                        QXS_LINE(); c = 1;
                        break;
                    }
                    QXS_LINE(); c = 0;
                }
            }
        }
    }

    QXS_LINE(); if (self[caseState] == 0) {
        QXS_LINE(); if (c == self[caseCheck]) {
            QXS_LINE(); self[caseState] = 1;
            QXS_LINE(); self[caseDelayDir] = 1;
            QXS_LINE(); self[caseTime] = 0;
            QXS_LINE(); if (global[roomT] < 5 || self[caseDelay] <= 0) {
                QXS_LINE(); self[caseState] = 2;
                return 1;
            }
        }
        return 0;
    }
    QXS_LINE(); if (c != self[caseCheck]) {
        QXS_LINE(); self[caseState] = 1;
        QXS_LINE(); self[caseDelayDir] = -1;
        QXS_LINE(); self[caseTime] = 0;
        QXS_LINE(); if (global[roomT] < 5 || self[caseDelay] <= 0) {
            QXS_LINE(); self[caseState] = 0;
            return 0;
        }
    }
    return 1;
}

} // namespace game
