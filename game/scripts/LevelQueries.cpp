// Level file queries: each opens a room's level file, walks its lines with the shared tokenizer
// and looks at the tokens it cares about; the cursor stays on the calling instance.
#include "game/scripts/LevelQueries.h"

#include "game/scripts/Deactivation.h"
#include "game/scripts/FrameHelpers.h"
#include "game/scripts/LevelPaths.h"
#include "game/scripts/LevelText.h"
#include "game/scripts/Platform.h"
#include "game/scripts/TextToNumber.h"
#include "standin/Standin_Resources.h"

#include <functional>

namespace game {
namespace {

QXS_VAR(read);
QXS_VAR(charAt);
QXS_VAR(cid);
QXS_VAR(id);
QXS_VAR(editorType);
QXS_VAR(objsWithSpawners);
QXS_VAR(LvlFilePaths);
QXS_BUILTIN(string);
QXS_BUILTIN(string_length);
QXS_BUILTIN(string_pos);
QXS_BUILTIN(asset_get_index);
QXS_BUILTIN(sprite_exists);
QXS_BUILTIN(object_get_parent);
QXS_BUILTIN(room_get_name);
QXS_BUILTIN(ds_list_find_index);
QXS_BUILTIN(ds_list_create);
QXS_BUILTIN(ds_list_add);
QXS_BUILTIN(ds_list_destroy);
QXS_BUILTIN(ds_map_find_value);
QXS_BUILTIN(array_length_1d);
QXS_BUILTIN(is_array);
QXS_BUILTIN(file_text_open_read);
QXS_BUILTIN(file_text_eof);
QXS_BUILTIN(file_text_read_string);
QXS_BUILTIN(file_text_readln);
QXS_BUILTIN(file_text_close);

// The token step of a query: given the token just taken; returns false to stop the scan.
using TokenStep = std::function<bool(const Value& token)>;

// Reads every line of the file (until the step stops it) and hands each token to the step;
// false when the file does not open.
bool ScanFile(const Value& name, const TokenStep& step)
{
    Instance& self = GameFrame::Current()->self;
    Value file = file_text_open_read(name);
    if (file == -1)
        return false;
    bool going = true;
    while (going && !file_text_eof(file)) {
        self[read] = file_text_read_string(file);
        file_text_readln(file);
        StartParseLine();
        while (going && self[charAt] <= string_length(self[read]))
            going = step(ParseString(self[read]));
    }
    file_text_close(file);
    return true;
}

// The level file of a room as the room queries open it (following the controller's override).
Value RoomFile(const Value& room)
{
    return LevelGetFilePath(room) + ".lvl";
}

// The level file of a room straight from the table, as the key/value queries open it.
Value TableFile(const Value& room)
{
    return ConvertPath(string(ds_map_find_value(global[LvlFilePaths], room)) + ".lvl");
}

Value NextToken()
{
    return ParseString(GameFrame::Current()->self[read]);
}

Value NextNumber()
{
    return ParseReal(GameFrame::Current()->self[read]);
}

// The rooms one recursive instance query has entered: one list per top-level call.
struct Visited {
    int depth = 0;
    double list = -1;
} g_Visited;

Value ListHas(const Value& list, const Value& v)
{
    return ds_list_find_index(list, v) >= 0 ? 1 : 0;
}

} // namespace

// (room, object): [cid, x, y, ...] of the object's placements, or of the spawners that make it
// when the object (or its parent) is a spawned kind; -999999 when none.
QXS_SCRIPT(FindObjectsInRoom)
{
    QXS_LINE(); Value room = arg(0), object = arg(1);
    QXS_LINE(); bool spawnerMode = ListHas(global[objsWithSpawners], object) ||
                                  ListHas(global[objsWithSpawners], object_get_parent(object));
    QXS_LINE(); Value result = -999999;
    QXS_LINE(); Value n = 0;
    QXS_LINE(); ScanFile(RoomFile(room), [&](const Value& token) {
        if (token != "obj")
            return true;
        Value idx = asset_get_index(NextToken());
        if (idx == -1) {
            EndParseLine();
            return true;
        }
        if (spawnerMode) {
            if (idx == obj_Spawner) {
                Value c = NextToken(), px = NextToken(), py = NextToken();
                // The spawned object is the value of the spawner's first property field.
                self[charAt] = string_pos("++,-1=", self[read]) + 6;
                Value spawned = asset_get_index(NextToken());
                if (spawned != -1 && spawned == object) {
                    result.Set(n, c);
                    result.Set(n + 1, px);
                    result.Set(n + 2, py);
                    n += 3;
                }
            }
            EndParseLine();
            return true;
        }
        if (idx == object) {
            Value c = NextNumber(), px = NextNumber(), py = NextNumber();
            result.Set(n, c);
            result.Set(n + 1, px);
            result.Set(n + 2, py);
            n += 3;
        }
        EndParseLine();
        return true;
    });
    QXS_LINE(); return result;
}

// (cid): the first live editor-placed instance with that level id, or noone.
QXS_SCRIPT(FindObjFromCid)
{
    QXS_LINE(); Value wanted = arg(0);
    QXS_LINE(); WITH (all) {
        Instance& i = GameFrame::Current()->self;
        if (!IsEditorType(i[id]))
            continue;
        if (i[cid] == wanted)
            return i[id];
    }
    QXS_LINE(); return noone;
}

// (room): the floor sprite its file names (spr_Block16 for an unknown name), -999999 for none.
QXS_SCRIPT(FindRoomBG)
{
    QXS_LINE(); Value result = -999999;
    QXS_LINE(); ScanFile(RoomFile(arg(0)), [&](const Value& token) {
        if (token == "floorSpr") {
            Value spr = asset_get_index(NextToken());
            result = sprite_exists(spr) ? spr : Value(spr_Block16);
        }
        return result == -999999;
    });
    QXS_LINE(); return result;
}

// (room): 1 for a laboratory room, else 0.
QXS_SCRIPT(FindRoomIsLab)
{
    QXS_LINE(); Value room = arg(0);
    QXS_LINE(); Value lab = -999999;
    QXS_LINE(); if (!ScanFile(RoomFile(room), [&](const Value& token) {
            if (token == "lb")
                lab = NextNumber();
            return lab == -999999;
        }))
        return 0;
    QXS_LINE(); if (lab == 1 || lab == 0) return lab;
    QXS_LINE(); Logg("WARNING: failed to find roomIsLab property for room lvl ", room_get_name(room));
    QXS_LINE(); return 0;
}

// (room): [w, h] as the file gives them (the last of each wins), -999999 for neither.
QXS_SCRIPT(GetRoomDimensions)
{
    QXS_LINE(); Value result = -999999;
    QXS_LINE(); ScanFile(RoomFile(arg(0)), [&](const Value& token) {
        if (token == "w")
            result.Set(0, NextNumber());
        else if (token == "h")
            result.Set(1, NextNumber());
        return true;
    });
    QXS_LINE(); return result;
}

// (room, key): the token after the last occurrence of the key, or "RoomSettingNotFound".
QXS_SCRIPT(GetLevelSetting)
{
    QXS_LINE(); Value key = arg(1);
    QXS_LINE(); Value result = "RoomSettingNotFound";
    QXS_LINE(); ScanFile(TableFile(arg(0)), [&](const Value& token) {
        if (token == key)
            result = NextToken();
        return true;
    });
    QXS_LINE(); return result;
}

// (room, object): the "cid" values of the "obj" entries of the object or its descendants, read as
// key and value pairs; -999999 when none.
QXS_SCRIPT(GetLevelInstances)
{
    QXS_LINE(); Value object = arg(1);
    QXS_LINE(); Value result = -999999;
    QXS_LINE(); Value n = 0;
    QXS_LINE(); bool match = false;
    QXS_LINE(); ScanFile(TableFile(arg(0)), [&](const Value& key) {
        Value value = NextToken();
        if (key == "obj") {
            match = bool(IsType(asset_get_index(value), object));
        } else if (key == "cid" && match) {
            result.Set(n, value);
            n += 1;
        }
        return true;
    });
    QXS_LINE(); return result;
}

// (room, cid, key): the token after the key once the cid has been seen; the last match wins.
QXS_SCRIPT(GetLevelInstanceProperty)
{
    QXS_LINE(); Value wantedCid = arg(1), key = arg(2);
    QXS_LINE(); Value result = "InstancePropertyNotFound";
    QXS_LINE(); bool found = false;
    QXS_LINE(); ScanFile(TableFile(arg(0)), [&](const Value& token) {
        if (token == wantedCid)
            found = true;
        if (token == key && found) {
            result = NextToken();
            found = false;
            EndParseLine();
        }
        return true;
    });
    QXS_LINE(); return result;
}

// (room, object): GetLevelInstances of the room and of every laboratory room its doors lead to,
// each room visited once per query.
QXS_SCRIPT(GetLevelInstancesRecursive)
{
    QXS_LINE(); Value room = arg(0), object = arg(1);
    QXS_LINE(); if (g_Visited.depth++ == 0) g_Visited.list = ds_list_create().real();
    QXS_LINE(); ds_list_add(g_Visited.list, room);
    QXS_LINE(); Value result = GetLevelInstances(room, object);
    QXS_LINE(); Value doors = GetLevelInstances(room, obj_door);
    QXS_LINE(); if (is_array(doors)) {
        QXS_LINE(); Value count = array_length_1d(doors);
        QXS_LINE(); for (Value k = 0; k < count; k += 1) {
            QXS_LINE(); Value target = asset_get_index(GetLevelInstanceProperty(room, doors[k], "roomgoto"));
            QXS_LINE(); Value lab = qxs_real(GetLevelSetting(target, "roomIsLab"));
            QXS_LINE(); if (lab && !ListHas(g_Visited.list, target)) {
                QXS_LINE(); Value sub = GetLevelInstancesRecursive(target, object);
                QXS_LINE(); if (is_array(sub)) {
                    QXS_LINE(); Value len = is_array(result) ? array_length_1d(result) : Value(0);
                    QXS_LINE(); Value m = array_length_1d(sub);
                    QXS_LINE(); for (Value j = 0; j < m; j += 1)
                        result.Set(len + j, sub[j]);
                }
            }
        }
    }
    QXS_LINE(); if (--g_Visited.depth == 0) ds_list_destroy(g_Visited.list);
    QXS_LINE(); return result;
}

QXS_SCRIPT(FindSurfaceRoomRecursive)
{
    return 0;
}

// (instance): its editorType, waking it first; 0 for noone, -999999 or a missing instance.
QXS_SCRIPT(IsEditorType)
{
    QXS_LINE(); Value i = arg(0);
    QXS_LINE(); if (!op_instance_exists(i)) return 0;
    QXS_LINE(); return of(i)[editorType];
}

} // namespace game
