// The mapping between engine values, maps and lists and json-c's values, both ways.
#include "engine/Function/Function_Json.h"

#include "engine/Function/Function_Data_Structures/Ds_Common.h"
#include "engine/Function/Function_Data_Structures/Ds_List.h"
#include "engine/Function/Function_Data_Structures/Ds_Map.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/Javascript/Javascript_Json.h"
#include "engine/Platform/Platform_MemoryManager.h"

#include <json-c/json.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// Member names repeat across the objects of one text (every record of a file has the same ones):
// during a decode each distinct name is made into a string once and the map keys share it.
class KeyStrings {
public:
    KeyStrings() = default;
    KeyStrings(const KeyStrings&) = delete;
    KeyStrings& operator=(const KeyStrings&) = delete;
    ~KeyStrings()
    {
        for (auto& named : m_keys)
            named.second.Destroy();
    }
    // The views point into the parsed JSON value, which outlives the decode.
    const DynValue& Get(const char* name)
    {
        auto [found, added] = m_keys.try_emplace(std::string_view(name), DynValue_Undefined());
        if (added)
            Value_MakeString(found->second, name);
        return found->second;
    }

private:
    std::unordered_map<std::string_view, DynValue> m_keys;
};

thread_local KeyStrings* t_DecodeKeys = nullptr;
// Objects and arrays being read on this thread, the one being read included. The members of one
// object have distinct names: only objects inside another container (whose siblings share names)
// go through the cache.
thread_local int32_t t_ContainerDepth = 0;

struct ContainerDepth {
    ContainerDepth() { ++t_ContainerDepth; }
    ~ContainerDepth() { --t_ContainerDepth; }
    ContainerDepth(const ContainerDepth&) = delete;
    ContainerDepth& operator=(const ContainerDepth&) = delete;
};

// Installs a name cache for the outermost decode on this thread.
class DecodeKeysScope {
public:
    DecodeKeysScope()
    {
        if (!t_DecodeKeys)
            t_DecodeKeys = m_owned = new KeyStrings;
    }
    ~DecodeKeysScope()
    {
        if (m_owned) {
            t_DecodeKeys = nullptr;
            delete m_owned;
        }
    }
    DecodeKeysScope(const DecodeKeysScope&) = delete;
    DecodeKeysScope& operator=(const DecodeKeysScope&) = delete;

private:
    KeyStrings* m_owned = nullptr;
};

json_object* ListToArray(const CDsList* list)
{
    json_object* array = json_object_new_array();
    bool wasBusy = list->m_busy;
    list->m_busy = true;
    for (int32_t i = 0; i < list->m_count; ++i)
        json_object_array_add(array, Json_ValueToObject(list->m_elements[i]));
    list->m_busy = wasBusy;
    return array;
}

// A nested map or list: one being converted higher up names itself (a cycle) and gives null.
json_object* NestedToObject(const DynValue& value, uint32_t marks)
{
    int32_t handle = DynValue_ToInt32(value);
    if (marks & DS_MARK_MAP) {
        const CDsMap* map = g_DsMapTable.Get(handle);
        return map && !map->m_busy ? Json_MapToObject(map) : nullptr;
    }
    const CDsList* list = g_DsListTable.Get(handle);
    return list && !list->m_busy ? ListToArray(list) : nullptr;
}

// The text a map key is filed under in the JSON object.
char* KeyText(const DynValue& key)
{
    char* start = nullptr;
    char* position = nullptr;
    int32_t capacity = 0;
    if (key.Kind() == KIND_STRING) {
        const char* text = key.str && key.str->text ? key.str->text : "";
        return String_Duplicate(text);
    }
    DynValue_ToText(&position, &start, &capacity, key);
    return start ? start : String_Duplicate("");
}

// A new empty map under a fresh handle, with room for the entries to come (the caller holds DsMutex).
CDsMap* NewMap(int32_t* handle, int32_t entries = 0)
{
    *handle = DsMap_AllocIndex();
    CDsMap* map = CDsMap::CreateWithRoom(entries);
    g_DsMapTable.slots[*handle] = map;
    return map;
}

// A nested object or array read into a new marked map or list; the handle is given out and
// filled at once, so nested ones take the next handles.
DynValue NestedFromObject(json_object* json)
{
    DsMutexGuard lock;
    if (json_object_is_type(json, json_type_object)) {
        int32_t handle;
        Json_ObjectToMap(json, NewMap(&handle, json_object_object_length(json)));
        DynValue value = DynValue_Real(handle);
        value.kind |= DS_MARK_MAP;
        return value;
    }
    int32_t handle = DsList_AllocIndex();
    CDsList* list = new CDsList;
    g_DsListTable.slots[handle] = list;
    Json_ArrayToList(json, list);
    DynValue value = DynValue_Real(handle);
    value.kind |= DS_MARK_LIST;
    return value;
}

inline bool IsContainer(json_object* json)
{
    return json_object_is_type(json, json_type_object) || json_object_is_type(json, json_type_array);
}

} // namespace

json_object* Json_ValueToObject(const DynValue& value)
{
    uint32_t marks = value.kind & DS_MARKS;
    if (marks)
        return NestedToObject(value, marks);
    switch (value.Kind()) {
    case KIND_REAL:
        return json_object_new_double(value.real);
    case KIND_STRING:
        return json_object_new_string(value.str && value.str->text ? value.str->text : "");
    case KIND_ARRAY: {
        json_object* array = json_object_new_array();
        const SharedArray* shared = value.arr;
        for (int32_t i = 0; shared && i < shared->rowCount; ++i)
            for (int32_t j = 0; j < shared->rows[i].length; ++j)
                json_object_array_add(array, Json_ValueToObject(shared->rows[i].elements[j]));
        return array;
    }
    case KIND_PTR: {
        char text[32];
        std::snprintf(text, 19, "%p", value.ptr);
        return json_object_new_string(text);
    }
    case KIND_INT32:
        return json_object_new_int(value.i32);
    case KIND_INT64:
        return json_object_new_int64(value.i64);
    case KIND_BOOL:
        return json_object_new_boolean(value.real != 0.0);
    case KIND_OBJECT:
        return JS_ObjectToJsonObject(value);
    default:
        return nullptr;
    }
}

json_object* Json_MapToObject(const CDsMap* map)
{
    DsMutexGuard lock;
    json_object* object = json_object_new_object();
    bool wasBusy = map->m_busy;
    map->m_busy = true;
    map->ForEach([object](const DsMapEntry& entry) {
        char* key = KeyText(entry.key);
        json_object_object_add(object, key, Json_ValueToObject(entry.value));
        MEM_FREE(key);
    });
    map->m_busy = wasBusy;
    return object;
}

void Json_EncodeMap(int32_t handle, char** text)
{
    DsMutexGuard lock;
    const CDsMap* map = g_DsMapTable.Get(handle);
    if (!map)
        return;
    json_object* object = Json_MapToObject(map);
    MEM_FREE(*text);
    *text = String_Duplicate(json_object_to_json_string(object));
    json_object_put(object);
}

void Json_ObjectToValue(json_object* json, DynValue& value)
{
    switch (json ? json_object_get_type(json) : json_type_null) {
    case json_type_boolean:
        value = DynValue_Real(json_object_get_boolean(json) ? 1 : 0);
        break;
    case json_type_double:
        value = DynValue_Real(json_object_get_double(json));
        break;
    case json_type_int: {
        // Integers a real holds exactly as a 32-bit one come back as reals; wider ones stay whole.
        const int64_t n = json_object_get_int64(json);
        value = n >= INT32_MIN && n <= INT32_MAX ? DynValue_Real(double(n)) : DynValue_Int64(n);
        break;
    }
    case json_type_string:
        value = DynValue_Undefined();
        Value_MakeString(value, json_object_get_string(json));
        break;
    case json_type_null:
        value = DynValue_Undefined();
        break;
    default:
        value = DynValue_Real(0);
        break;
    }
}

void Json_ObjectToMap(json_object* object, CDsMap* map)
{
    DsMutexGuard lock;
    ContainerDepth depth;
    KeyStrings* const names = t_ContainerDepth > 1 ? t_DecodeKeys : nullptr;
    json_object_object_foreach(object, name, member) {
        if (!member)
            continue;   // a JSON null member is left out
        // The map takes its own reference to the key.
        DynValue made = DynValue_Undefined();
        if (!names)
            Value_MakeString(made, name);
        const DynValue& key = names ? names->Get(name) : made;
        DynValue value = IsContainer(member) ? NestedFromObject(member) : DynValue_Undefined();
        if (!IsContainer(member))
            Json_ObjectToValue(member, value);
        if (!map->AddMoved(key, value)) {
            // The key was there already: a nested structure made for it would be owned by nobody.
            uint32_t marks = value.kind & DS_MARKS;
            if (marks & DS_MARK_MAP)
                DsMap_DestroyNested(DynValue_ToInt32(value));
            else if (marks & DS_MARK_LIST)
                DsList_DestroyNested(DynValue_ToInt32(value));
            value.kind &= KIND_MASK;
        }
        made.Destroy();
        value.Destroy();
    }
}

void Json_ArrayToList(json_object* array, CDsList* list)
{
    DsMutexGuard lock;
    ContainerDepth depth;
    size_t n = json_object_array_length(array);
    if (n > 0 && n < size_t(INT32_MAX - list->Size()))
        list->Reserve(list->Size() + int32_t(n));
    for (size_t i = 0; i < n; ++i) {
        json_object* element = json_object_array_get_idx(array, i);
        DynValue value = DynValue_Undefined();
        if (element && IsContainer(element))
            value = NestedFromObject(element);
        else
            Json_ObjectToValue(element, value);
        list->Add(value);
        value.kind &= KIND_MASK;
        value.Destroy();
    }
}

int32_t Json_DecodeToMap(const char* text, int32_t target)
{
    if (!text)
        return -1;
    json_object* object = json_tokener_parse(text);
    if (!object)
        return -1;
    int32_t result = -1;
    // Only an object has keys to give a map; anything else is no map text.
    if (json_object_is_type(object, json_type_object)) {
        DsMutexGuard lock;
        DecodeKeysScope keys;
        if (target < 0) {
            Json_ObjectToMap(object, NewMap(&result));
        } else if (CDsMap* map = g_DsMapTable.Get(target)) {
            Json_ObjectToMap(object, map);
        }
    }
    json_object_put(object);
    return result;
}

namespace {

// A new map whose one key "default" holds the value (taken over by the map).
int32_t DefaultMap(DynValue& value)
{
    DsMutexGuard lock;
    int32_t handle;
    CDsMap* map = NewMap(&handle);
    DynValue key = DynValue_Undefined();
    Value_MakeString(key, "default");
    map->Add(key, value);
    key.Destroy();
    value.kind &= KIND_MASK;
    value.Destroy();
    return handle;
}

int32_t DefaultTextMap(const char* text)
{
    DynValue value = DynValue_Undefined();
    Value_MakeString(value, text);
    return DefaultMap(value);
}

// Parses the whole text as one JSON value of the type; null when it is not one.
json_object* ParseAs(const char* text, json_type type)
{
    json_object* json = json_tokener_parse(text);
    if (json && !json_object_is_type(json, type)) {
        json_object_put(json);
        return nullptr;
    }
    return json;
}

} // namespace

int32_t Json_DecodeText(const char* text)
{
    if (text[0] == '\xEF' && text[1] == '\xBB' && text[2] == '\xBF')
        text += 3;
    const char* first = text;
    while (*first && isspace(static_cast<unsigned char>(*first)))
        ++first;
    const char* last = text + strlen(text);
    while (last > first && isspace(static_cast<unsigned char>(last[-1])))
        --last;
    const char open = *first;
    const char close = last > first ? last[-1] : 0;
    // Text that is not a JSON object or array, or does not parse as one, is kept whole as the
    // string under "default": it is never spliced into JSON text, so it cannot add keys.
    if (open == '{' && close == '}') {
        if (json_object* object = ParseAs(text, json_type_object)) {
            int32_t handle;
            {
                DsMutexGuard lock;
                DecodeKeysScope keys;
                Json_ObjectToMap(object, NewMap(&handle, json_object_object_length(object)));
            }
            json_object_put(object);
            return handle;
        }
    } else if (open == '[' && close == ']') {
        if (json_object* array = ParseAs(text, json_type_array)) {
            DynValue list = DynValue_Undefined();
            {
                DecodeKeysScope keys;
                list = NestedFromObject(array);
            }
            json_object_put(array);
            return DefaultMap(list);
        }
    }
    return DefaultTextMap(text);
}

BUILTIN(F_JsonEncode)
{
    char* text = nullptr;
    Json_EncodeMap(QVGI32(args, 0), &text);
    Value_SetString(*result, text ? text : "");
    MEM_FREE(text);
}

BUILTIN(F_JsonDecode)
{
    if (args[0].Kind() == KIND_STRING) {
        Result_SetReal(result, Json_DecodeText(args[0].str && args[0].str->text ? args[0].str->text : ""));
        return;
    }
    char text[512];
    snprintf(text, sizeof text, "%.2f", QVGR(args, 0));
    Result_SetReal(result, DefaultTextMap(text));
}
