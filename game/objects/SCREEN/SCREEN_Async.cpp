// SCREEN's asynchronous save and load event: it completes the game's buffer saves and loads by
// request id. A load takes the cloud copy first and the loaded buffer second, and applies a copy only
// when it reads back as a map; a failed save stays pending and is shown, so that it can be retried.
#include "game/objects/SCREEN/SCREEN_Shared.h"

#include "game/scripts/Platform.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(async_load);
QXS_VAR(pointer_null);
QXS_VAR(saveGameAsyncID);
QXS_VAR(savePrefAsyncID);
QXS_VAR(saveAchievAsyncID);
QXS_VAR(saveBossRushAsyncID);
QXS_VAR(saveHoardeAsyncID);
QXS_VAR(loadGameAsyncID);
QXS_VAR(loadPrefAsyncID);
QXS_VAR(loadAchievAsyncID);
QXS_VAR(loadBossRushAsyncID);
QXS_VAR(loadHoardeAsyncID);
QXS_VAR(loadGameAsyncBuffer);
QXS_VAR(loadPrefAsyncBuffer);
QXS_VAR(loadAchievAsyncBuffer);
QXS_VAR(loadBossRushAsyncBuffer);
QXS_VAR(loadHoardeAsyncBuffer);
QXS_VAR(loadGameAsyncBufferCloud);
QXS_VAR(loadPrefAsyncBufferCloud);
QXS_VAR(loadAchievAsyncBufferCloud);
QXS_VAR(loadBossRushAsyncBufferCloud);
QXS_VAR(loadHoardeAsyncBufferCloud);
QXS_VAR(loadSlotsAsyncID);
QXS_VAR(loadSlotsAsyncBuffer);
QXS_VAR(loadSlotsAsyncBufferCloud);
QXS_VAR(loadSlotDirty);
QXS_VAR(hudSavingT);
QXS_VAR(hudSavingPrefT);
QXS_VAR(hudSavingBossRushT);
QXS_VAR(hudSavingHoardeT);
QXS_VAR(saveFailed);
QXS_VAR(achievements_map);
QXS_VAR(fully_initialized);
QXS_VAR(loading_paired_user_data);
QXS_VAR(active_user);
QXS_VAR(session_id);
QXS_VAR(lastSaveSlotPlayed);
QXS_BUILTIN(ds_map_find_value);
QXS_BUILTIN(string);
QXS_BUILTIN(is_string);
QXS_BUILTIN(string_length);
QXS_BUILTIN(buffer_delete);
QXS_BUILTIN(switch_save_data_commit);
QXS_BUILTIN(xboxone_user_id_for_user);
QXS_BUILTIN(xboxone_fire_event);
QXS_SCRIPT_REF(scr_cloud_str2buff);
QXS_SCRIPT_REF(scr_ds_map_secure_load_buffer_EX);
QXS_SCRIPT_REF(scr_ds_map_destroy_EX);
QXS_SCRIPT_REF(LoadDataMap);
QXS_SCRIPT_REF(LoadGamePrefMap);
QXS_SCRIPT_REF(LoadHoardeDataMap);
QXS_SCRIPT_REF(LoadBossRushLeaderboardDataMap);
QXS_SCRIPT_REF(GrabSaveSlotDataMap);
QXS_SCRIPT_REF(MenuUpdateLanguage);
QXS_SCRIPT_REF(CalculateProgress);
QXS_SCRIPT_REF(SetKeyboardMouseDefaults);
QXS_SCRIPT_REF(ResetBasicConfig);
QXS_SCRIPT_REF(ConfigureBaseControlMode);

struct SaveKind {
    const GameVar* id;
    const GameVar* indicator;   // null when the kind shows none
    const char* done;
    const char* warning;
};

const SaveKind kSaves[] = {
    {&saveGameAsyncID, &hudSavingT, "Async Save Complete. Status ",
     "WARNING: SaveData failed to save using buffer for console. Status "},
    {&savePrefAsyncID, &hudSavingPrefT, "Async SavePref Complete. Status ",
     "WARNING: SavePref failed to save using buffer for console. Status "},
    {&saveAchievAsyncID, nullptr, "Async achievementsSave Complete. Status ",
     "WARNING: achievementsSave failed to save using buffer for console. Status "},
    {&saveBossRushAsyncID, &hudSavingBossRushT, "Async SaveBossRush Complete. Status ",
     "WARNING: SaveBossRush failed to save using buffer for console. Status "},
    {&saveHoardeAsyncID, &hudSavingHoardeT, "Async SaveHoarde Complete. Status ",
     "WARNING: SaveHoarde failed to save using buffer for console. Status "},
};

enum class Apply { Game, Pref, Achievements, BossRush, Hoarde };

struct LoadKind {
    const GameVar* id;
    const GameVar* buffer;
    const GameVar* cloud;
    Apply apply;
    const char* done;
    const char* fromCloud;
    const char* fromAsync;
    const char* warning;   // null when the kind logs none
};

const LoadKind kLoads[] = {
    {&loadGameAsyncID, &loadGameAsyncBuffer, &loadGameAsyncBufferCloud, Apply::Game, "Async Load Complete. Status ",
     "LoadGame from cloud data", "LoadGame from async data", "WARNING: failed to load using buffer for console. Status "},
    {&loadPrefAsyncID, &loadPrefAsyncBuffer, &loadPrefAsyncBufferCloud, Apply::Pref, "Async LoadPref Complete. Status ",
     "LoadPref from cloud data", "LoadPref from async data",
     "WARNING: failed to loadpref using buffer for console. Status "},
    {&loadAchievAsyncID, &loadAchievAsyncBuffer, &loadAchievAsyncBufferCloud, Apply::Achievements,
     "Async achievementsLoad Complete. Status ", "achievementsLoad from cloud data", "achievementsLoad from async data",
     "WARNING: achievementsLoad failed using buffer for console. Status "},
    {&loadBossRushAsyncID, &loadBossRushAsyncBuffer, &loadBossRushAsyncBufferCloud, Apply::BossRush,
     "Async LoadBossRush Complete. Status ", "LoadBossRush from cloud data", "LoadBossRush from async data", nullptr},
    {&loadHoardeAsyncID, &loadHoardeAsyncBuffer, &loadHoardeAsyncBufferCloud, Apply::Hoarde,
     "Async LoadHoarde Complete. Status ", "LoadHoarde from cloud data", "LoadHoarde from async data",
     "WARNING: failed to loadHoarde using buffer for console. Status "},
};

// A cloud copy is a text of more than one character.
bool UsableCloud(const Value& text)
{
    return is_string(text) && string_length(text) > 1;
}

// Reads a buffer back as a map and applies it; a buffer that is no map counts as absent.
bool ApplyBuffer(const Value& buffer, Apply apply)
{
    const Value map = scr_ds_map_secure_load_buffer_EX(buffer);
    if (apply == Apply::Achievements) {
        if (map == noone)
            return false;
        global[achievements_map] = map;
        return true;
    }
    if (map == noone)
        return false;
    Value loaded = 0;
    switch (apply) {
    case Apply::Game: loaded = LoadDataMap(map); break;
    case Apply::Pref: loaded = LoadGamePrefMap(map); break;
    case Apply::BossRush: loaded = LoadBossRushLeaderboardDataMap(map); break;
    case Apply::Hoarde: loaded = LoadHoardeDataMap(map); break;
    case Apply::Achievements: break;
    }
    scr_ds_map_destroy_EX(map);
    return bool(loaded);
}

void CompleteSave(GameFrame& qxsFrame, const SaveKind& kind, const Value& status)
{
    QXS_LINE(); if (status > 0) {
        QXS_LINE(); LogFS(Value(kind.done) + string(status));
        QXS_LINE(); if (kind.id == &saveGameAsyncID && OnXbox() && global[active_user] != global[pointer_null])
            xboxone_fire_event("GameProgress", xboxone_user_id_for_user(global[active_user]), global[session_id],
                               CalculateProgress() * 100);
        QXS_LINE(); global[*kind.id] = -1;
        QXS_LINE(); if (kind.indicator) global[*kind.indicator] = 0;
    } else {
        // The save did not reach the file: the request stays for the next try and the failure shows.
        QXS_LINE(); LogFS(Value(kind.warning) + string(status));
        QXS_LINE(); global[saveFailed] = 1;
    }
    QXS_LINE(); if (OSReal(OnSwitch)) switch_save_data_commit();
}

void CompleteLoad(GameFrame& qxsFrame, const LoadKind& kind, const Value& status)
{
    QXS_LINE(); LogFS(Value(kind.done) + string(status));
    QXS_LINE(); bool loaded = false;
    QXS_LINE(); const Value cloud = global[*kind.cloud];
    QXS_LINE(); if (UsableCloud(cloud)) {
        QXS_LINE(); LogFS(kind.fromCloud);
        QXS_LINE(); const Value buffer = scr_cloud_str2buff(cloud);
        QXS_LINE(); loaded = ApplyBuffer(buffer, kind.apply);
        QXS_LINE(); if (buffer != noone) buffer_delete(buffer);
    }
    QXS_LINE(); if (!loaded && status > 0) {
        QXS_LINE(); LogFS(kind.fromAsync);
        QXS_LINE(); loaded = ApplyBuffer(global[*kind.buffer], kind.apply);
    }
    QXS_LINE(); if (!loaded && kind.warning) LogFS(Value(kind.warning) + string(status));
    QXS_LINE(); if (kind.apply == Apply::Pref) {
        QXS_LINE(); if (!loaded) {
            QXS_LINE(); of(obj_DATA)[lastSaveSlotPlayed] = 0;
            QXS_LINE(); SetKeyboardMouseDefaults();
            QXS_LINE(); ResetBasicConfig();
            QXS_LINE(); ConfigureBaseControlMode();
            QXS_LINE(); WITH (obj_Menus) {
                QXS_LINE(); MenuUpdateLanguage();
            }
        }
        QXS_LINE(); if (OnXbox() && global[loading_paired_user_data] > 0) global[loading_paired_user_data] -= 1;
        QXS_LINE(); global[fully_initialized] = 1;
    }
    QXS_LINE(); buffer_delete(global[*kind.buffer]);
    QXS_LINE(); global[*kind.id] = -1;
    QXS_LINE(); global[*kind.cloud] = -1;
}

void CompleteSlots(GameFrame& qxsFrame, const Value& status)
{
    QXS_LINE(); LogFS(Value("Async GrabSaveSlot Complete. Status ") + string(status));
    QXS_LINE(); for (int32_t j = 0; j <= 3; ++j) {
        QXS_LINE(); if (!global[loadSlotDirty][j]) continue;
        QXS_LINE(); bool loaded = false;
        QXS_LINE(); const Value cloud = global[loadSlotsAsyncBufferCloud][j];
        QXS_LINE(); if (UsableCloud(cloud)) {
            QXS_LINE(); LogFS(Value("GrabSaveSlot ") + string(j) + " from cloud data");
            QXS_LINE(); const Value buffer = scr_cloud_str2buff(cloud);
            QXS_LINE(); const Value map = scr_ds_map_secure_load_buffer_EX(buffer);
            QXS_LINE(); if (map != noone && GrabSaveSlotDataMap(map, j)) {
                QXS_LINE(); global[loadSlotDirty].Set(j, 0);
                QXS_LINE(); loaded = true;
            }
            QXS_LINE(); if (map != noone) scr_ds_map_destroy_EX(map);
            QXS_LINE(); if (buffer != noone) buffer_delete(buffer);
        }
        QXS_LINE(); if (!loaded) {
            QXS_LINE(); LogFS(Value("GrabSaveSlot ") + string(j) + " from async data");
            QXS_LINE(); const Value map = scr_ds_map_secure_load_buffer_EX(global[loadSlotsAsyncBuffer][j]);
            QXS_LINE(); if (map != noone && GrabSaveSlotDataMap(map, j)) global[loadSlotDirty].Set(j, 0);
            QXS_LINE(); if (map != noone) scr_ds_map_destroy_EX(map);
        }
        QXS_LINE(); buffer_delete(global[loadSlotsAsyncBuffer][j]);
        QXS_LINE(); global[loadSlotsAsyncBufferCloud].Set(j, -1);
        QXS_LINE(); if (OnXbox() && global[loading_paired_user_data] > 0) global[loading_paired_user_data] -= 1;
    }
    QXS_LINE(); global[loadSlotsAsyncID] = -1;
}

} // namespace

QXS_EVENT(SCREEN, Other, 72)
{
    QXS_LINE(); const Value id = ds_map_find_value(self[async_load], "id");
    QXS_LINE(); const Value status = ds_map_find_value(self[async_load], "status");
    QXS_LINE(); LogFS(Value("Save/Load event. ID=") + string(id) + " Status=" + string(status));
    // A request id of -1 is no request: an event never completes one.
    QXS_LINE(); if (id == -1) return;
    for (const SaveKind& kind : kSaves) {
        QXS_LINE(); if (id == global[*kind.id]) CompleteSave(qxsFrame, kind, status);
    }
    for (const LoadKind& kind : kLoads) {
        QXS_LINE(); if (id == global[*kind.id]) CompleteLoad(qxsFrame, kind, status);
    }
    QXS_LINE(); if (id == global[loadSlotsAsyncID]) CompleteSlots(qxsFrame, status);
}

} // namespace game
