// Area damage and knock-back: a circular blast, an oval that respects shields, a radial shove of
// players, and spreading instances apart. Inside each with, self is the visited instance and other
// the source; the context is the source's own other (the instance that opened its with, if any).
#include "game/scripts/AreaDamage.h"

#include "game/scripts/FrameHelpers.h"
#include "game/scripts/GroundTests.h"
#include "game/scripts/MathHelpers.h"
#include "game/scripts/Motion.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(x);
QXS_VAR(y);
QXS_VAR(z);
QXS_VAR(floorZ);
QXS_VAR(id);
QXS_VAR(dir);
QXS_VAR(object_index);
QXS_VAR(sprite_index);
QXS_VAR(hp);
QXS_VAR(maskPass);
QXS_VAR(cantBurn);
QXS_VAR(fireTimer);
QXS_VAR(shieldState);
QXS_VAR(hitSpd);
QXS_VAR(hitdir);
QXS_VAR(hitDir);
QXS_VAR(critDeath);
QXS_VAR(invincible);
QXS_VAR(zspd);
QXS_VAR(explosionDeath);
QXS_VAR(sprite_xoffset);
QXS_VAR(sprite_yoffset);
QXS_VAR(sprite_width);
QXS_VAR(sprite_height);
QXS_VAR(weaponID);
QXS_BUILTIN(point_distance);
QXS_BUILTIN(point_direction);
QXS_BUILTIN(collision_line);
QXS_BUILTIN(random);
QXS_BUILTIN(random_range);
QXS_BUILTIN(max);
QXS_BUILTIN(abs);
QXS_BUILTIN(lengthdir_x);
QXS_BUILTIN(lengthdir_y);
QXS_BUILTIN(sprite_get_width);
QXS_BUILTIN(event_user);
QXS_SCRIPT_REF(Enemy_TakeDmg);
QXS_SCRIPT_REF(Enemy_TryShield);
QXS_SCRIPT_REF(Enemy_ShieldTakeDamage);
QXS_SCRIPT_REF(Enemy_GetStunned);
QXS_SCRIPT_REF(Char_TakeDmg);
QXS_SCRIPT_REF(Char_ChangeState);
QXS_SCRIPT_REF(Char_GetStunned);
QXS_SCRIPT_REF(EarnAchievement);

// The crate's sprite centre, by its own sprite values.
Value CentreX(Instance& crate)
{
    return crate[x] - crate[sprite_xoffset] + crate[sprite_width] / 2;
}
Value CentreY(Instance& crate)
{
    return crate[y] - crate[sprite_yoffset] + crate[sprite_height] / 2;
}

// Breaks the crate the running with visits, blown away from (fromX, fromY).
void BreakCrate(Instance& crate, const Value& fromX, const Value& fromY)
{
    crate[explosionDeath] = 1;
    crate[hitDir] = point_direction(fromX, fromY, CentreX(crate), CentreY(crate));
    crate[hp] = 0;
    event_user(5);
}

} // namespace

// (x, y, radius, damage [, playerDamage [, fireTime [, weaponId [, knock]]]])
QXS_SCRIPT(ExplosionDamage)
{
    QXS_LINE(); Value ex = arg(0), ey = arg(1), radius = arg(2), damage = arg(3);
    QXS_LINE(); Value playerDamage = argument_count() > 4 ? arg(4) : damage;
    QXS_LINE(); Value fireTime = argument_count() > 5 ? arg(5) : Value(0);
    QXS_LINE(); Value weaponId = argument_count() > 6 ? arg(6) : Value(-999999);
    QXS_LINE(); Value knock = argument_count() > 7 ? arg(7) : Value(2);
    QXS_LINE(); if (IsType(other[id], obj_enemy)) weaponId = -999999;
    QXS_LINE(); Value kills = 0;
    QXS_LINE(); WITH (obj_enemy) {
        QXS_LINE(); if (self[maskPass]) continue;
        QXS_LINE(); if (!(point_distance(ex, ey, self[x], self[y]) < radius)) continue;
        QXS_LINE(); if (collision_line(ex, ey, self[x], self[y], obj_block, 1, 1) != noone) continue;
        QXS_LINE(); if (self[id] == other[id] || self[object_index] == other[object_index]) continue;
        QXS_LINE(); if (!(abs(self[z] - self[floorZ]) < 80)) continue;
        QXS_LINE(); self[hitSpd] = knock;
        QXS_LINE(); if (self[hp] <= damage) {
            QXS_LINE(); if (point_distance(ex, ey, self[x], self[y]) < radius / 1.5) self[critDeath] = 1;
            QXS_LINE(); self[hitSpd] *= Value(3) + random(1);
            QXS_LINE(); self[hitdir] = DirectionBetweenFast(other[id], self[id]) + random_range(-4, 4);
        }
        QXS_LINE(); Enemy_TakeDmg(other[id], weaponId, damage, 0, self[hitSpd],
                                  DirectionBetweenFast(other[id], self[id]) + random_range(-4, 4), 0, 0);
        QXS_LINE(); if (self[hp] <= 0) kills += 1;
        QXS_LINE(); if (self[cantBurn] == 0) self[fireTimer] = fireTime;
    }
    QXS_LINE(); if (kills >= 5) EarnAchievement("KILLGROUPBOMB");
    QXS_LINE(); WITH (obj_Crate) {
        QXS_LINE(); if (point_distance(ex, ey, CentreX(self), CentreY(self)) < radius) BreakCrate(self, ex, ey);
    }
    QXS_LINE(); WITH (obj_SoccerBall) {
        QXS_LINE(); AddMotion(DirectionBetweenFast(other[id], self[id]), 10);
        QXS_LINE(); self[zspd] = Value(10) / 4;
    }
    QXS_LINE(); if (playerDamage != 0) {
        QXS_LINE(); WITH (obj_char) {
            QXS_LINE(); if (self[invincible] > 0) break;
            QXS_LINE(); if (!(point_distance(ex, ey, self[x], self[y]) < radius)) continue;
            QXS_LINE(); if (collision_line(ex, ey, self[x], self[y], obj_block, 1, 1) != noone) continue;
            QXS_LINE(); Value away = DirectionBetweenFast(other[id], self[id]);
            QXS_LINE(); Char_TakeDmg(other[id], playerDamage, 5, 0, away, 4);
            QXS_LINE(); SetMotion(away, 4);
            QXS_LINE(); Char_ChangeState(10);
        }
    }
    return 0;
}

// (cx, cy, w, h, damage [, fireTime [, weaponId]])
QXS_SCRIPT(DamageOval)
{
    QXS_LINE(); Value cx = arg(0), cy = arg(1), w = arg(2), h = arg(3), damage = arg(4);
    QXS_LINE(); Value fireTime = argument_count() > 5 ? arg(5) : Value(0);
    QXS_LINE(); Value playerDamage = damage;
    QXS_LINE(); Value weaponId = IsType(other[id], obj_enemy) ? Value(-999999) : Value(self[weaponID]);
    QXS_LINE(); if (argument_count() > 6) weaponId = arg(6);
    QXS_LINE(); Value r = max(h / 2, w / 2);
    QXS_LINE(); if (damage > 0 && op_instance_exists(obj_enemy)) {
        QXS_LINE(); WITH (obj_enemy) {
            QXS_LINE(); if (InOval(cx, cy, w, h, self[id]) == noone) continue;
            QXS_LINE(); if (self[id] == other[id] || self[object_index] == other[object_index]) continue;
            QXS_LINE(); if (!(abs(self[z] - self[floorZ]) < 10)) continue;
            QXS_LINE(); Enemy_TryShield();
            QXS_LINE(); if (self[shieldState] == 1) {
                QXS_LINE(); Enemy_ShieldTakeDamage(damage);
                continue;
            }
            QXS_LINE(); self[hitSpd] = Value(4) * (Value(1) - DistanceBetweenFast(self[id], other[id]) / r);
            QXS_LINE(); self[hitDir] = DirectionBetweenFast(other[id], self[id]) + random_range(-4, 4);
            QXS_LINE(); if (self[hp] <= damage) {
                QXS_LINE(); if (point_distance(cx, cy, self[x], self[y]) < r / 1.5) self[critDeath] = 1;
                QXS_LINE(); self[hitSpd] *= 2;
            }
            QXS_LINE(); Enemy_TakeDmg(other[id], weaponId, damage, 0, self[hitSpd], self[hitDir], 0, 0);
            QXS_LINE(); if (self[cantBurn] == 0) self[fireTimer] = fireTime;
        }
    }
    QXS_LINE(); if (playerDamage > 0 && op_instance_exists(obj_char)) {
        QXS_LINE(); WITH (obj_char) {
            QXS_LINE(); if (InOval(cx, cy, w, h, self[id]) != noone)
                Char_TakeDmg(other[id], playerDamage, 5, 0, DirectionBetweenFast(other[id], self[id]));
        }
    }
    QXS_LINE(); WITH (obj_Crate) {
        QXS_LINE(); if (InOval(cx, cy, w, h, self[id]) != noone) BreakCrate(self, cx, cy);
    }
    return 0;
}

// (radius, edgeSpeed, centreSpeed, alsoEnemies [, hurt [, zLaunch]])
QXS_SCRIPT(PushAway)
{
    QXS_LINE(); Value radius = arg(0), edgeSpeed = arg(1), centreSpeed = arg(2), alsoEnemies = arg(3);
    QXS_LINE(); Value hurt = argument_count() > 4 ? arg(4) : Value(0);
    QXS_LINE(); Value zLaunch = argument_count() > 5 ? arg(5) : Value(0);
    QXS_LINE(); WITH (obj_char) {
        QXS_LINE(); if (self[invincible] > 0) break;
        QXS_LINE(); Value d = DistanceBetweenFast(self[id], other[id]);
        QXS_LINE(); if (!(d < radius)) continue;
        QXS_LINE(); SetMotion(DirectionBetweenFast(other[id], self[id]), Lerp(edgeSpeed, centreSpeed, Value(1) - d / radius));
        QXS_LINE(); if (hurt) {
            QXS_LINE(); Char_TakeDmg(other[id], 2, 0, 0, 0);
            QXS_LINE(); Char_ChangeState(10);
            QXS_LINE(); self[zspd] = zLaunch;
        } else {
            QXS_LINE(); Char_GetStunned(10);
        }
    }
    QXS_LINE(); if (alsoEnemies) {
        QXS_LINE(); WITH (obj_enemy) {
            QXS_LINE(); if (self[id] == other[id]) continue;
            QXS_LINE(); Value d = DistanceBetweenFast(self[id], other[id]);
            QXS_LINE(); if (!(d < radius)) continue;
            QXS_LINE(); SetMotion(DirectionBetweenFast(other[id], self[id]), Lerp(edgeSpeed, centreSpeed, Value(1) - d / radius));
            QXS_LINE(); Enemy_GetStunned();
        }
    }
    return 0;
}

// ([obj [, radius [, strength]]]): moves the other instances of obj within the radius apart from
// the source by a share of their distance.
QXS_SCRIPT(RadialPush)
{
    QXS_LINE(); Value obj = argument_count() > 0 ? arg(0) : Value(self[object_index]);
    QXS_LINE(); Value radius = argument_count() > 1 ? arg(1) : sprite_get_width(self[sprite_index]) / 2;
    QXS_LINE(); Value strength = argument_count() > 2 ? arg(2) : Value(0.5);
    QXS_LINE(); WITH (obj) {
        QXS_LINE(); if (self[id] == other[id]) continue;
        QXS_LINE(); Value d = DistanceBetweenFast(self[id], other[id]);
        QXS_LINE(); if (!(d < radius)) continue;
        QXS_LINE(); Value away = DirectionBetweenFast(other[id], self[id]);
        QXS_LINE(); MantleMovementReturn(lengthdir_x(d * strength, away), lengthdir_y(d * strength, away));
        QXS_LINE(); AddMotion(other[dir], 1);
    }
    return 0;
}

} // namespace game
