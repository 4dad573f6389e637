// Object pools. Mode 0 is a stack (handed out and taken back), mode 1 a ring (handed out in turn and
// reused whether given back or not).
#include "game/scripts/ObjectPools.h"

#include "game/scripts/Layers.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(pool_class);
QXS_VAR(pool_size);
QXS_VAR(pool_mode);
QXS_VAR(pool);
QXS_VAR(pool_idx);
QXS_VAR(sprite_index);
QXS_VAR(sprite_index_copy);
QXS_VAR(x);
QXS_VAR(y);
QXS_VAR(id);
QXS_VAR(visible);
QXS_VAR(image_angle);
QXS_VAR(image_alpha);
QXS_VAR(image_blend);
QXS_VAR(image_xscale);
QXS_VAR(image_yscale);
QXS_BUILTIN(event_user);
QXS_BUILTIN(event_perform);
QXS_BUILTIN(instance_activate_object);
QXS_BUILTIN(instance_deactivate_object);

constexpr int32_t ev_create = 0;

} // namespace

// (object, size, mode): a new holder, filled.
QXS_SCRIPT(create_pool)
{
    QXS_LINE(); Value holder = instance_create(0, 0, obj_ObjPoolBase);
    QXS_LINE(); WITH (holder) {
        QXS_LINE(); self[pool_class] = arg(0);
        QXS_LINE(); self[pool_size] = arg(1);
        QXS_LINE(); self[pool_mode] = arg(2);
        QXS_LINE(); event_user(0);
    }
    return holder;
}

// (x, y, pool): an instance from the pool, woken and made new at (x, y), or noone.
QXS_SCRIPT(instance_create_pool)
{
    QXS_LINE(); Value result = noone;
    QXS_LINE(); WITH (arg(2)) {
        QXS_LINE(); if (self[pool_mode] == 0) {
            QXS_LINE(); if (self[pool_idx] > 0) {
                QXS_LINE(); self[pool_idx] -= 1;
                QXS_LINE(); result = self[pool][self[pool_idx]];
            }
        } else if (self[pool_mode] == 1) {
            QXS_LINE(); if (self[pool_idx] == 0) self[pool_idx] = self[pool_size];
            QXS_LINE(); self[pool_idx] -= 1;
            QXS_LINE(); result = self[pool][self[pool_idx]];
        }
    }
    QXS_LINE(); instance_activate_object(result);
    QXS_LINE(); Value px = arg(0), py = arg(1);
    QXS_LINE(); WITH (result) {
        QXS_LINE(); self[sprite_index] = self[sprite_index_copy];
        QXS_LINE(); self[x] = px;
        QXS_LINE(); self[y] = py;
        QXS_LINE(); self[visible] = 1;
        QXS_LINE(); self[image_angle] = 0;
        QXS_LINE(); self[image_alpha] = 1;
        QXS_LINE(); self[image_blend] = 16777215;
        QXS_LINE(); self[image_xscale] = 1;
        QXS_LINE(); self[image_yscale] = 1;
        QXS_LINE(); event_perform(ev_create, 0);
    }
    return result;
}

// (pool): run by a pooled instance on itself instead of being destroyed: parked and put to sleep.
QXS_SCRIPT(instance_destroy_pool)
{
    QXS_LINE(); Value me = self[id];
    QXS_LINE(); WITH (arg(0)) {
        QXS_LINE(); if (self[pool_mode] == 0 && self[pool_idx] < self[pool_size]) {
            QXS_LINE(); self[pool].Set(self[pool_idx], me);
            QXS_LINE(); self[pool_idx] += 1;
        }
    }
    QXS_LINE(); self[x] = -1024000;
    QXS_LINE(); self[y] = self[x];
    QXS_LINE(); instance_deactivate_object(me);
    return 0;
}

} // namespace game
