// Arrays, lists and maps as one-line texts (each nesting level with a separator of its own, none of
// them ","), and the property serializer through which placed instances save and load their
// editor fields as key=value records.
#include "game/scripts/Serialize.h"

#include "game/scripts/LevelText.h"
#include "game/scripts/Platform.h"
#include "game/scripts/TextToNumber.h"

namespace game {
namespace {

QXS_VAR(lvlSaveLoad);
QXS_VAR(lvlObjSerialized);
QXS_VAR(object_index);
QXS_BUILTIN(string);
QXS_BUILTIN(string_pos);
QXS_BUILTIN(string_copy);
QXS_BUILTIN(string_length);
QXS_BUILTIN(array_length_1d);
QXS_BUILTIN(is_array);
QXS_BUILTIN(is_string);
QXS_BUILTIN(ds_list_create);
QXS_BUILTIN(ds_list_add);
QXS_BUILTIN(ds_list_size);
QXS_BUILTIN(ds_list_find_value);
QXS_BUILTIN(ds_map_create);
QXS_BUILTIN(ds_map_add);
QXS_BUILTIN(ds_map_size);
QXS_BUILTIN(ds_map_find_first);
QXS_BUILTIN(ds_map_find_next);
QXS_BUILTIN(ds_map_find_value);
QXS_BUILTIN(object_get_name);
QXS_BUILTIN(sprite_get_name);
QXS_BUILTIN(audio_get_name);
QXS_BUILTIN(room_get_name);
QXS_BUILTIN(asset_get_index);

// The text after position p (1-based) of s.
Value After(const Value& s, const Value& p)
{
    return string_copy(s, p + 1, string_length(s) - p);
}

// An item or value inside a list or map: arrays in their own text, anything else as `string`.
Value ItemText(const Value& item)
{
    if (is_array(item))
        return Serialize_Array(item, 0);
    return string(item);
}

Value DecodeItem(const Value& text)
{
    if (string_pos("&", text) > 0)
        return Serialize_Array(text, 1);
    return PieceValue(text);
}

// The name of an asset of kind 0 object, 1 sprite, 2 sound or 3 room.
Value AssetName(const Value& kind, const Value& index)
{
    if (kind == 0)
        return object_get_name(index);
    if (kind == 1)
        return sprite_get_name(index);
    if (kind == 2)
        return audio_get_name(index);
    return room_get_name(index);
}

// The index of the asset of that kind with that name: a name of another kind answers -1, never an
// index into the wrong table.
Value AssetIndex(const Value& kind, const Value& name)
{
    Value index = asset_get_index(name);
    if (index >= 0 && AssetName(kind, index) != name)
        return -1;
    return index;
}

bool IsAssetKind(const Value& kind)
{
    return kind == 0 || kind == 1 || kind == 2 || kind == 3;
}

} // namespace

// (array or text, direction): 0 the array text, each element followed by "&"; 1 a new array, or
// -999999 when the text holds no "&".
QXS_SCRIPT(Serialize_Array)
{
    QXS_LINE(); Value data = arg(0), direction = arg(1);
    QXS_LINE(); if (direction == 0) {
        QXS_LINE(); Value text = "";
        QXS_LINE(); Value n = array_length_1d(data);
        QXS_LINE(); for (Value i = 0; i < n; i += 1)
            text += string(data[i]) + "&";
        QXS_LINE(); return text;
    }
    QXS_LINE(); if (direction == 1) {
        QXS_LINE(); Value result = -999999;
        QXS_LINE(); Value rest = data, i = 0;
        QXS_LINE(); for (Value p = string_pos("&", rest); p > 0; p = string_pos("&", rest)) {
            QXS_LINE(); result.Set(i, PieceValue(string_copy(rest, 1, p - 1)));
            QXS_LINE(); rest = After(rest, p);
            QXS_LINE(); i += 1;
        }
        QXS_LINE(); return result;
    }
    return "";
}

// (list or text, direction): 0 the list text, each item followed by "+"; 1 the index of a new list.
QXS_SCRIPT(Serialize_List)
{
    QXS_LINE(); Value data = arg(0), direction = arg(1);
    QXS_LINE(); if (direction == 0) {
        QXS_LINE(); Value text = "";
        QXS_LINE(); Value n = ds_list_size(data);
        QXS_LINE(); for (Value i = 0; i < n; i += 1)
            text += ItemText(ds_list_find_value(data, i)) + "+";
        QXS_LINE(); return text;
    }
    QXS_LINE(); if (direction == 1) {
        QXS_LINE(); Value list = ds_list_create();
        QXS_LINE(); Value rest = data;
        QXS_LINE(); for (Value p = string_pos("+", rest); p > 0; p = string_pos("+", rest)) {
            QXS_LINE(); ds_list_add(list, DecodeItem(string_copy(rest, 1, p - 1)));
            QXS_LINE(); rest = After(rest, p);
        }
        QXS_LINE(); return list;
    }
    return "";
}

// (map or text, direction): 0 the map text, key "=" value ">" per entry in the map's order; 1 the
// index of a new map, in which a repeated key keeps its first value.
QXS_SCRIPT(Serialize_Map)
{
    QXS_LINE(); Value data = arg(0), direction = arg(1);
    QXS_LINE(); if (direction == 0) {
        QXS_LINE(); Value text = "";
        QXS_LINE(); Value key = ds_map_find_first(data);
        QXS_LINE(); Value n = ds_map_size(data);
        QXS_LINE(); for (Value i = 0; i < n; i += 1) {
            QXS_LINE(); text += string(key) + "=" + ItemText(ds_map_find_value(data, key)) + ">";
            QXS_LINE(); key = ds_map_find_next(data, key);
        }
        QXS_LINE(); return text;
    }
    QXS_LINE(); if (direction == 1) {
        QXS_LINE(); Value map = ds_map_create();
        QXS_LINE(); Value rest = data;
        QXS_LINE(); for (Value p = string_pos(">", rest); p > 0; p = string_pos(">", rest)) {
            QXS_LINE(); Value entry = string_copy(rest, 1, p - 1);
            QXS_LINE(); rest = After(rest, p);
            // An entry without "=" is all value and an empty key.
            QXS_LINE(); Value e = string_pos("=", entry);
            QXS_LINE(); Value key = string_copy(entry, 1, e - 1);
            QXS_LINE(); ds_map_add(map, PieceValue(key), DecodeItem(After(entry, e)));
        }
        QXS_LINE(); return map;
    }
    return "";
}

// (value, key, optional asset kind): while saving appends key=text, and gives the value back;
// while loading takes the key's record out of lvlObjSerialized and gives its value decoded, or the
// value itself when there is no record.
QXS_SCRIPT(SerializeVar)
{
    QXS_LINE(); Value v = arg(0);
    QXS_LINE(); Value key = string(arg(1));
    QXS_LINE(); Value kind = argument_count() > 2 ? arg(2) : Value(-999999);
    QXS_LINE(); if (global[lvlSaveLoad] == 0) {
        QXS_LINE(); Value text = key + "=";
        QXS_LINE(); if (IsAssetKind(kind)) {
            QXS_LINE(); text += AssetName(kind, v);
        } else if (kind == -999999) {
            QXS_LINE(); if (is_number(v)) text += string(v);
            else if (is_string(v)) text += v;
            else if (is_array(v)) text += Serialize_Array(v, 0);
            else Log(Value("ERROR: WTF ARE YOU TRYIN TO SAVE IN SERIALIZE() ") + object_get_name(self[object_index]) + " property " + string(v));
        } else {
            QXS_LINE(); Log(Value("ERROR: WTF ASSET TYPE ARE YOU TRYIN TO SAVE IN SERIALIZE() ") + object_get_name(self[object_index]) + " property " + string(v));
        }
        QXS_LINE(); global[lvlObjSerialized] += text + ",";
        QXS_LINE(); return v;
    }
    QXS_LINE(); if (global[lvlSaveLoad] == 1) {
        QXS_LINE(); Value all = global[lvlObjSerialized];
        QXS_LINE(); Value needle = "," + key + "=";
        QXS_LINE(); Value p = string_pos(needle, all);
        QXS_LINE(); if (p == 0) return v;
        QXS_LINE(); Value rest = After(all, p + string_length(needle) - 1);
        QXS_LINE(); Value end = string_pos(",", rest);
        QXS_LINE(); Value valueText = end > 0 ? string_copy(rest, 1, end - 1) : rest;
        QXS_LINE(); global[lvlObjSerialized] = string_copy(all, 1, p) + (end > 0 ? After(rest, end) : Value(""));
        QXS_LINE(); if (IsAssetKind(kind)) return AssetIndex(kind, valueText);
        QXS_LINE(); if (kind != -999999) return -999999;
        QXS_LINE(); if (is_array(v) || string_pos("&", valueText) > 0) return Serialize_Array(valueText, 1);
        QXS_LINE(); if (is_number(v)) return FieldNumber(valueText);
        QXS_LINE(); if (is_string(v)) return valueText;
        QXS_LINE(); return -999999;
    }
    return 0;
}

} // namespace game
