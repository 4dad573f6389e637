// SCREEN's begin step: the housekeeping the rest of the frame relies on. It wakes what is near the
// view, finds the players, gives moving blocks their early hook, tells whether an enemy is on screen,
// decays the sound-repeat counters, frees structures whose owners are gone and counts the pause down.
#include "game/objects/SCREEN/SCREEN_Shared.h"

#include "game/scripts/Arrays.h"
#include "game/scripts/Deactivation.h"
#include "game/scripts/FrameHelpers.h"
#include "game/scripts/OnScreen.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(roomchangetimeractive);
QXS_VAR(char0);
QXS_VAR(char1);
QXS_VAR(p);
QXS_VAR(id);
QXS_VAR(x);
QXS_VAR(y);
QXS_VAR(enemiesOnscreen);
QXS_VAR(globalSoundsPlayed);
QXS_VAR(allSafeLists);
QXS_VAR(allSafeMaps);
QXS_VAR(allSafeQueues);
QXS_VAR(allSafeStacks);
QXS_VAR(allPause);
QXS_VAR(oneFramePauseStall);
QXS_VAR(dt_factor);
QXS_BUILTIN(event_user);
QXS_BUILTIN(instance_nearest);
QXS_BUILTIN(ds_map_find_first);
QXS_BUILTIN(ds_map_find_next);
QXS_BUILTIN(ds_map_find_value);
QXS_BUILTIN(ds_map_delete);
QXS_BUILTIN(ds_map_replace);
QXS_BUILTIN(ds_map_size);
QXS_BUILTIN(ds_exists);
QXS_BUILTIN(ds_list_destroy);
QXS_BUILTIN(ds_map_destroy);
QXS_BUILTIN(ds_queue_destroy);
QXS_BUILTIN(ds_stack_destroy);
QXS_BUILTIN(array_length_1d);
QXS_BUILTIN(is_array);
QXS_SCRIPT_REF(StepTextureCacheRegion);

// Structure types as ds_exists numbers them.
enum SafeKind { kMap = 1, kList = 2, kStack = 3, kQueue = 4 };

// Destroys the registry's structures whose owner is gone (or that were tagged to go at once) and
// drops the rows of structures destroyed elsewhere, so that none is destroyed twice.
void SweepRegistry(GameFrame& qxsFrame, const GameVar& registry, SafeKind kind)
{
    QXS_LINE(); Value marked;
    QXS_LINE(); int32_t count = 0;
    QXS_LINE(); const Value rows = global[registry];
    QXS_LINE(); const Value n = array_length_1d(rows);
    QXS_LINE(); for (Value i = 0; i < n; i += 1) {
        QXS_LINE(); const Value row = rows[i];
        QXS_LINE(); bool destroy = false;
        QXS_LINE(); if (row[2] == 1) {
            QXS_LINE(); destroy = true;
            QXS_LINE(); marked.Set(count++, i);
        } else if (op_instance_exists(row[1])) {
            QXS_LINE(); if (!ds_exists(row[0], int32_t(kind))) marked.Set(count++, i);
        } else {
            QXS_LINE(); destroy = true;
            QXS_LINE(); marked.Set(count++, i);
        }
        // Only a structure of this registry's own kind is destroyed, and only while it exists.
        QXS_LINE(); if (destroy && ds_exists(row[0], int32_t(kind))) {
            switch (kind) {
            case kList: QXS_LINE(); ds_list_destroy(row[0]); break;
            case kMap: QXS_LINE(); ds_map_destroy(row[0]); break;
            case kQueue: QXS_LINE(); ds_queue_destroy(row[0]); break;
            case kStack: QXS_LINE(); ds_stack_destroy(row[0]); break;
            }
        }
    }
    QXS_LINE(); if (is_array(marked)) global[registry] = array_delete(rows, marked);
}

} // namespace

QXS_EVENT(SCREEN, Step, 1)
{
    QXS_LINE(); op_step();
    QXS_LINE(); StepTextureCacheRegion();
    QXS_LINE(); if (global[roomchangetimeractive] == 1) {
        QXS_LINE(); global[roomchangetimeractive] = 2;
    } else if (global[roomchangetimeractive] == 2) {
        QXS_LINE(); global[roomchangetimeractive] = 0;
    }

    // The players, found afresh each frame.
    QXS_LINE(); global[char0] = noone;
    QXS_LINE(); global[char1] = noone;
    QXS_LINE(); WITH (obj_char) {
        Instance& player = qxsFrame.self;
        QXS_LINE(); if (player[p] == 0) global[char0] = player[id];
        QXS_LINE(); if (player[p] == 1) global[char1] = player[id];
    }

    // The early hook of moving blocks and platforms.
    for (const int32_t object : {obj_MovingBlock, obj_MovingPlatform, obj_ShallowPlatform, obj_SinkingPlatform}) {
        QXS_LINE(); WITH (object) {
            QXS_LINE(); event_user(3);
        }
    }

    // An enemy near a player and on screen.
    QXS_LINE(); const Value screen = self[id];
    QXS_LINE(); self[enemiesOnscreen] = 0;
    QXS_LINE(); WITH (obj_char) {
        Instance& player = qxsFrame.self;
        QXS_LINE(); const Value nearest = instance_nearest(player[x], player[y], obj_enemy);
        QXS_LINE(); if (nearest != noone && onscreen(of(nearest)[x], of(nearest)[y], 32)) of(screen)[enemiesOnscreen] = 1;
    }

    // Sound repeats fade by one a frame; an entry at nothing goes.
    QXS_LINE(); const Value sounds = global[globalSoundsPlayed];
    QXS_LINE(); Value key = ds_map_find_first(sounds);
    QXS_LINE(); const Value entries = ds_map_size(sounds);
    QXS_LINE(); for (Value k = 0; k < entries; k += 1) {
        QXS_LINE(); const Value next = ds_map_find_next(sounds, key);
        QXS_LINE(); const Value left = ds_map_find_value(sounds, key) - 1;
        QXS_LINE(); if (left <= 0) {
            QXS_LINE(); ds_map_delete(sounds, key);
        } else {
            QXS_LINE(); ds_map_replace(sounds, key, left);
        }
        QXS_LINE(); key = next;
    }

    QXS_LINE(); SweepRegistry(qxsFrame, allSafeLists, kList);
    QXS_LINE(); SweepRegistry(qxsFrame, allSafeMaps, kMap);
    QXS_LINE(); SweepRegistry(qxsFrame, allSafeQueues, kQueue);
    QXS_LINE(); SweepRegistry(qxsFrame, allSafeStacks, kStack);

    QXS_LINE(); self[oneFramePauseStall] = 0;
    QXS_LINE(); if (global[allPause] > 0) {
        QXS_LINE(); global[allPause] = approach(global[allPause], 0, global[dt_factor]);
        QXS_LINE(); if (global[allPause] == 0) self[oneFramePauseStall] = 1;
    }
}

} // namespace game
