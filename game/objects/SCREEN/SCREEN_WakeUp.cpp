// The wake-up sequence: the screen covers, every enemy on screen is thrown back from the player and
// killed while it is covered, the player gets up, and the screen clears into play.
#include "game/objects/SCREEN/SCREEN_Shared.h"

#include "game/scripts/FrameHelpers.h"
#include "game/scripts/Layers.h"
#include "game/scripts/Motion.h"
#include "game/scripts/ObjectPools.h"
#include "game/scripts/OnScreen.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(globalphase);
QXS_VAR(dt_factor);
QXS_VAR(t);
QXS_VAR(fade);
QXS_VAR(gettingUp);
QXS_VAR(pool_FadeDebri);
QXS_VAR(x);
QXS_VAR(y);
QXS_VAR(id);
QXS_VAR(type);
QXS_VAR(bloodcolor);
QXS_VAR(hp);
QXS_VAR(muteObject);
QXS_VAR(critDeath);
QXS_VAR(z);
QXS_VAR(zspd);
QXS_VAR(sprite_index);
QXS_VAR(imgspd);
QXS_VAR(image_blend);
QXS_VAR(spd);
QXS_VAR(dir);
QXS_BUILTIN(random);
QXS_BUILTIN(collision_point);
QXS_BUILTIN(lengthdir_x);
QXS_BUILTIN(lengthdir_y);
QXS_SCRIPT_REF(MantleMovementReturn);
QXS_SCRIPT_REF(Enemy_TakeDmg);

constexpr double kFadeSteps = 15;

// A blood drop of the colour at (px, py), sent off at that speed and direction.
void BloodDrop(const Value& px, const Value& py, const Value& colour, const Value& speed, const Value& direction)
{
    Value drop = instance_create(px, py, obj_bloodpart);
    WITH (drop) {
        Instance& self = GameFrame::Current()->self;
        self[image_blend] = colour;
        self[spd] = speed;
        self[dir] = direction;
        SetMotion(self[dir], self[spd]);
    }
}

// A debris piece from the pool at (px, py).
void DebrisPiece(const Value& px, const Value& py, const Value& spin, const Value& direction, const Value& speed)
{
    Value piece = instance_create_pool(px, py, global[pool_FadeDebri]);
    WITH (piece) {
        Instance& self = GameFrame::Current()->self;
        self[z] = random(8) + 4;
        self[zspd] = mirand(5);
        self[sprite_index] = spr_CrateDebri;
        self[imgspd] = spin;
        SetMotion(direction, speed);
    }
}

// Every enemy on screen is thrown back toward safe ground, bursts and dies.
void ClearScreen(GameFrame& qxsFrame)
{
    QXS_LINE(); WITH (obj_enemy) {
        Instance& enemy = qxsFrame.self;
        QXS_LINE(); if (!onscreen(enemy[x], enemy[y], 40)) continue;
        QXS_LINE(); const Value ex = enemy[x], ey = enemy[y], me = enemy[id];
        QXS_LINE(); Value direction = 0;
        QXS_LINE(); WITH (obj_char) {
            QXS_LINE(); direction = DirectionBetween(qxsFrame.self[id], me);
        }
        QXS_LINE(); Value d2 = direction;
        QXS_LINE(); for (int32_t n = 3; n > 0;) {
            QXS_LINE(); n -= 1;
            QXS_LINE(); Value distance = random(40) + 40;
            QXS_LINE(); d2 = direction + mirand(30);
            QXS_LINE(); Value dx = lengthdir_x(distance, d2), dy = lengthdir_y(distance, d2);
            QXS_LINE(); if (collision_point(ex + dx, ey + dy, obj_SafePlatform, 1, 1) != noone) {
                QXS_LINE(); n = 0;
                QXS_LINE(); MantleMovementReturn(dx, dy);
            }
        }
        QXS_LINE(); if (enemy[type] == 0) {
            QXS_LINE(); const Value colour = enemy[bloodcolor];
            QXS_LINE(); for (int32_t i = 0; i < 20; ++i) BloodDrop(ex, ey, colour, random(16) + 2, d2 + mirand(15));
            QXS_LINE(); WITH (obj_char) {
                Instance& player = qxsFrame.self;
                QXS_LINE(); for (int32_t i = 0; i < 8; ++i) BloodDrop(player[x], player[y], colour, random(4), random(360));
            }
        } else if (enemy[type] == 1) {
            QXS_LINE(); for (int32_t i = 0; i < 5; ++i) DebrisPiece(ex, ey, random(0.5) + 0.2, d2 + mirand(15), random(8) + 2);
            QXS_LINE(); WITH (obj_char) {
                Instance& player = qxsFrame.self;
                QXS_LINE(); for (int32_t i = 0; i < 2; ++i)
                    DebrisPiece(player[x] + mirand(3), player[y] + mirand(3), random(1) + 0.2, random(360), random(1) + 1);
            }
        }
        QXS_LINE(); enemy[muteObject] = 1;
        QXS_LINE(); Enemy_TakeDmg(-999999, -999999, 999, 0, 20, random(360), 0, 0, 0);
        QXS_LINE(); if (enemy[hp] > 0) enemy[hp] = 0;
        QXS_LINE(); enemy[critDeath] = 1;
    }
}

} // namespace

void SCREEN_PhaseWakeUp(GameFrame& qxsFrame, Instance& self)
{
    QXS_LINE(); if (self[t] < 60) {
        QXS_LINE(); self[fade] = approach(self[fade], 1, global[dt_factor] / kFadeSteps);
    } else if (self[t] == 60) {
        QXS_LINE(); WITH (obj_char) {
            QXS_LINE(); qxsFrame.self[gettingUp] = 1;
        }
    } else {
        QXS_LINE(); self[fade] = approach(self[fade], 0, global[dt_factor] / kFadeSteps);
        QXS_LINE(); if (self[fade] == 0) global[globalphase] = 1;
    }
    QXS_LINE(); if (self[t] == kFadeSteps + 2) ClearScreen(qxsFrame);
}

} // namespace game
