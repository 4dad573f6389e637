// The collision-aware mover: walks an instance one pixel at a time, x axis first, against walls,
// heights, cliffs and enemies, sliding the player and citizens around corners.
#include "standin/Standin_Resources.h"
#include "game/scripts/FrameHelpers.h"
#include "game/scripts/Motion.h"

namespace game {
namespace {

QXS_VAR(x);
QXS_VAR(y);
QXS_VAR(z);
QXS_VAR(id);
QXS_VAR(object_index);
QXS_VAR(flying);
QXS_VAR(cliffBlock);
QXS_VAR(lockedToSafePlatform);
QXS_VAR(dashing);
QXS_VAR(powerUpDashDamage);
QXS_VAR(col);
QXS_VAR(zheight);
QXS_VAR(canPass);
QXS_VAR(editorNoClip);
QXS_BUILTIN(round);
QXS_BUILTIN(sign);
QXS_BUILTIN(abs);
QXS_BUILTIN(object_get_parent);
QXS_BUILTIN(place_meeting);
QXS_BUILTIN(instance_place);
QXS_BUILTIN(position_meeting);
QXS_BUILTIN(collision_point);

QXS_VAR(overCrissCross);
QXS_VAR(_isChar);
QXS_VAR(_isEnemy);
QXS_VAR(_canDoSlopes);
QXS_VAR(_noClip);
QXS_VAR(_cliffBlock);
QXS_VAR(_overBlock);
QXS_VAR(_underBlock);
QXS_VAR(_repeats);

// Axis codes of the result.
constexpr int32_t kAxisX = 2;
constexpr int32_t kAxisY = 1;

// How a variant differs from the mover: the two without callers keep the working values on the
// mover, and the older one reads its arguments again, with their check, in the slide search.
struct MantleVariant {
    bool keepWorkingValues;
    bool checkArgumentsInSlide;
};

} // namespace

// The mover of the running script: (dx, dy) are its two arguments.
static Value Mantle(GameFrame& qxsFrame, Instance& self, const MantleVariant& variant)
{
    QXS_LINE(); Value dx = arg(0);
    QXS_LINE(); Value dy = arg(1);
    QXS_LINE(); const MotionPixels carried = Motion_Carry(dx, dy);
    const Value& sx = carried.sx;
    const Value& sy = carried.sy;

    QXS_LINE(); const bool isChar = self[object_index] == obj_char;
    QXS_LINE(); const bool isEnemy = object_get_parent(self[object_index]) == obj_enemy;
    QXS_LINE(); const bool canDoSlopes = isChar || self[object_index] == obj_Citizen;
    QXS_LINE(); const bool noClip = bool(global[editorNoClip]) && isChar;
    QXS_LINE(); bool cliffBlocks = false;
    QXS_LINE(); if (isEnemy && !self[flying]) cliffBlocks = bool(self[cliffBlock]);
    QXS_LINE(); Value result = 0;
    QXS_LINE(); bool slideAllowed = true;
    QXS_LINE(); if (variant.keepWorkingValues) {
        QXS_LINE(); self[_isChar] = isChar;
        QXS_LINE(); self[_isEnemy] = isEnemy;
        QXS_LINE(); self[_canDoSlopes] = canDoSlopes;
        QXS_LINE(); self[_noClip] = noClip;
        QXS_LINE(); self[_cliffBlock] = cliffBlocks ? self[cliffBlock].get() : Value(0);
        QXS_LINE(); if (isChar || isEnemy) {
            QXS_LINE(); self[_overBlock] = self[overCrissCross];
            QXS_LINE(); self[_underBlock] = !self[overCrissCross];
        }
    }

    // One sub-step toward the neighbouring pixel; false ends the axis for this call.
    auto subStep = [&](int32_t axis, const Value& s) -> bool {
        const Value stepX = axis == kAxisX ? s : Value(0);
        const Value stepY = axis == kAxisY ? s : Value(0);
        QXS_LINE(); Value px = self[x] + stepX;
        QXS_LINE(); Value py = self[y] + stepY;
        QXS_LINE(); bool pass = true;
        QXS_LINE(); if (self[z] > 0) {
            // Only the wall instance_place reports is compared: a mover above its height passes.
            QXS_LINE(); Value b = instance_place(px, py, obj_block);
            QXS_LINE(); if (b != noone && self[z] < of(b)[zheight]) pass = false;
        } else {
            QXS_LINE(); if (place_meeting(px, py, obj_block)) pass = false;
        }
        QXS_LINE(); if ((cliffBlocks && pass && self[z] == 0) ||
                        (self[object_index] == obj_enemy && self[lockedToSafePlatform])) {
            QXS_LINE(); if (collision_point(self[x] + 8 * stepX, self[y] + 8 * stepY, obj_SafePlatform, true, false) == noone) {
                QXS_LINE(); pass = false;
            } else {
                QXS_LINE(); if (IsType(self[id], obj_enemy) && self[lockedToSafePlatform]) pass = false;
            }
        }
        QXS_LINE(); if (isChar && pass) {
            QXS_LINE(); if (self[dashing] > 5 && self[powerUpDashDamage]) {
                // The power-up dash goes through enemies.
            } else if (place_meeting(self[x], self[y], obj_enemy)) {
                // Already overlapping one: no test.
            } else {
                QXS_LINE(); self[col] = instance_place(px, py, obj_enemy);
                QXS_LINE(); if (self[col] != noone && !of(self[col])[canPass] && abs(of(self[col])[z] - self[z]) < 8) {
                    QXS_LINE(); pass = false;
                    QXS_LINE(); slideAllowed = false;
                }
            }
        }
        QXS_LINE(); bool progress = true;
        QXS_LINE(); if (!pass && !noClip) {
            QXS_LINE(); result = axis;
            QXS_LINE(); if (canDoSlopes && slideAllowed) {
                // Offsets +1, -1, +2, -2 along the side axis; a free spot with ground there takes
                // the mover one pixel toward it.
                QXS_LINE(); int32_t i = 1;
                QXS_LINE(); while (i != 3) {
                    QXS_LINE(); if (variant.checkArgumentsInSlide) {
                        QXS_LINE(); arg(0);
                        QXS_LINE(); arg(1);
                    }
                    QXS_LINE(); Value qx = axis == kAxisY ? px + i : px;
                    QXS_LINE(); Value qy = axis == kAxisX ? py + i : py;
                    QXS_LINE(); if (!place_meeting(qx, qy, obj_block) && position_meeting(qx, qy, obj_SafePlatform)) {
                        QXS_LINE(); if (axis == kAxisX) self[y] += sign(i); else self[x] += sign(i);
                        QXS_LINE(); if (std::abs(i) > 1) progress = false;
                        break;
                    }
                    QXS_LINE(); if (i < 0) i -= 1;
                    QXS_LINE(); i = -i;
                }
            }
        }
        // An instance stuck in a static wall may walk out of it; never out of a moving one.
        QXS_LINE(); if (!pass && place_meeting(self[x], self[y], obj_block) && !place_meeting(self[x], self[y], obj_MovingBlock))
            pass = true;
        QXS_LINE(); if ((pass && progress) || noClip) {
            QXS_LINE(); if (axis == kAxisX) self[x] += s; else self[y] += s;
            return true;
        }
        // The player keeps sliding through its remaining sub-steps; everything else stops.
        return isChar && progress;
    };

    QXS_LINE(); int32_t repeats = abs(sx).i32();
    QXS_LINE(); if (variant.keepWorkingValues) self[_repeats] = repeats;
    QXS_LINE(); Value s = sign(dx);
    QXS_LINE(); for (int32_t i = 0; i < repeats; ++i) {
        QXS_LINE(); if (!subStep(kAxisX, s)) break;
    }
    QXS_LINE(); repeats = abs(sy).i32();
    QXS_LINE(); if (variant.keepWorkingValues) self[_repeats] = repeats;
    QXS_LINE(); s = sign(dy);
    QXS_LINE(); for (int32_t i = 0; i < repeats; ++i) {
        QXS_LINE(); if (!subStep(kAxisY, s)) break;
    }
    QXS_LINE(); self[x] = round(self[x]);
    QXS_LINE(); self[y] = round(self[y]);
    QXS_LINE(); return result;
}

// (dx, dy): 0 when no sub-step failed, 2 when an x one did and no y one, 1 when a y one did.
QXS_SCRIPT(MantleMovementReturn)
{
    QXS_LINE(); return Mantle(qxsFrame, self, MantleVariant{false, false});
}

// The same moves and results; the working values stay on the mover. Its trace lines went to the log
// script, which discards them in this build.
QXS_SCRIPT(MantleMovementReturn_debug)
{
    QXS_LINE(); return Mantle(qxsFrame, self, MantleVariant{true, false});
}

QXS_SCRIPT(__MantleMovementReturn_old)
{
    QXS_LINE(); return Mantle(qxsFrame, self, MantleVariant{true, true});
}

QXS_SCRIPT(mantlemovement)
{
    QXS_LINE(); MantleMovementReturn(arg(0), arg(1));
    return 0;
}

} // namespace game
