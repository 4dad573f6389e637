// obj_game_restart: after a long absence, stops the music, freezes every other instance, waits three
// steps and restarts the game. A second one made meanwhile removes itself.
#include "game/scripts/Platform.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(cnt);
QXS_VAR(cleanup);
QXS_VAR(activeSongs);
QXS_VAR(MusicGroupStarted);
QXS_BUILTIN(event_inherited);
QXS_BUILTIN(instance_number);
QXS_BUILTIN(instance_destroy);
QXS_BUILTIN(instance_deactivate_all);
QXS_BUILTIN(ds_map_find_first);
QXS_BUILTIN(ds_map_find_next);
QXS_BUILTIN(ds_map_size);
QXS_BUILTIN(ds_map_destroy);
QXS_BUILTIN(audio_stop_sound);
QXS_BUILTIN(array_length_1d);
QXS_BUILTIN(game_restart);
QXS_SCRIPT_REF(MusicStopSyncGroup);

} // namespace

QXS_EVENT(obj_game_restart, PreCreate, 0)
{
    QXS_LINE(); event_inherited();
}

QXS_EVENT(obj_game_restart, Create, 0)
{
    QXS_LINE(); if (instance_number(obj_obj_game_restart) >= 2) {
        QXS_LINE(); instance_destroy();
        return;
    }
    QXS_LINE(); self[cnt] = 3;
    QXS_LINE(); self[cleanup] = 1;
}

QXS_EVENT(obj_game_restart, Step, 0)
{
    QXS_LINE(); if (self[cleanup]) {
        QXS_LINE(); self[cleanup] = 0;
        QXS_LINE(); WITH (obj_MUSIC) {
            QXS_LINE(); Value k = ds_map_find_first(self[activeSongs]);
            QXS_LINE(); Value n = ds_map_size(self[activeSongs]);
            QXS_LINE(); for (Value i = 0; i < n; i += 1) {
                QXS_LINE(); audio_stop_sound(k);
                QXS_LINE(); k = ds_map_find_next(self[activeSongs], k);
            }
            QXS_LINE(); ds_map_destroy(self[activeSongs]);
            QXS_LINE(); for (Value i = 0; i < array_length_1d(global[MusicGroupStarted]); i += 1) MusicStopSyncGroup(i);
            QXS_LINE(); Log("MUSIC cleanup!");
        }
        QXS_LINE(); instance_deactivate_all(1);
    }
    QXS_LINE(); if (self[cnt] > 0) self[cnt] -= 1;
    else game_restart();
}

} // namespace game
