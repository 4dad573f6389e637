// JSON of the object runtime: json-c reads and writes the text, this file converts between its
// trees and script values.
#include "engine/Javascript/Javascript_Json.h"

#include "engine/Function/Function_Json.h"
#include "engine/Javascript/Javascript_Array.h"
#include "engine/Javascript/Javascript_Convert.h"
#include "engine/Javascript/Javascript_Exception.h"
#include "engine/Javascript/Javascript_Object.h"
#include "engine/Object/Object_Collector.h"
#include "engine/Object/Object_ScriptObject.h"

#include <json-c/json.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kElementBits = PROP_CONFIGURABLE | PROP_WRITABLE;

// The objects being converted by the JS_ObjectToJsonObject calls in progress on this thread.
thread_local std::vector<const CScriptObject*> g_Converting;

bool IsInternalName(const char* name)
{
    return std::strlen(name) > 2 && name[0] == '[' && name[1] == '[';
}

} // namespace

json_object* JS_ObjectToJsonObject(const DynValue& value)
{
    CScriptObject* object = value.Kind() == KIND_OBJECT ? value.obj : nullptr;
    if (!object || std::find(g_Converting.begin(), g_Converting.end(), object) != g_Converting.end())
        return nullptr;
    g_Converting.push_back(object);
    json_object* json = json_object_new_object();
    PropertyIterator iterator;
    JS_PropertyIteratorInit(&iterator, object, 0);
    for (;;) {
        // Own properties count when enumerable; the elements of an Array all count.
        const bool element = iterator.state == 1;
        DynValue name = DynValue_Undefined(), raw = DynValue_Undefined();
        if (!JS_PropertyIteratorStep(&iterator, &name, &raw))
            break;
        const char* text = name.Kind() == KIND_STRING && name.str ? name.str->text : nullptr;
        // The element part ends with an empty name when the store is empty.
        const bool listed = element ? text && *text : text && (raw.flags & PROP_ENUMERABLE);
        if (listed && !IsInternalName(text) && raw.Kind() != KIND_UNSET) {
            DynValue property;
            JS_GetProperty(object, &property, text);
            json_object_object_add(json, text, Json_ValueToObject(property));
        }
        name.Destroy();
    }
    JS_PropertyIteratorRelease(&iterator);
    g_Converting.pop_back();
    return json;
}

void JS_JsonObjectToObject(json_object* json, DynValue* out)
{
    JS_NewPlainObject(out);
    CScriptObject* object = out->obj;
    json_object_object_foreach(json, key, member) {
        DynValue value = DynValue_Undefined();
        JS_JsonToValue(member, &value);
        object->AddPropertyValue(key, value, PROP_ALL);
        value.Destroy();
    }
}

void JS_JsonToValue(json_object* json, DynValue* out)
{
    if (json && json_object_is_type(json, json_type_object)) {
        JS_JsonObjectToObject(json, out);
        return;
    }
    if (!json || !json_object_is_type(json, json_type_array)) {
        Json_ObjectToValue(json, *out);
        return;
    }
    const int32_t n = int32_t(json_object_array_length(json));
    JS_ArrayCreate(out, n);
    CScriptObject* store = JS_ElementStore(out->obj);
    GC_PushOwner(store);
    for (int32_t i = 0; i < n; ++i) {
        DynValue* slot = JS_ElementSlot(store, i);
        *slot = DynValue_Undefined();
        JS_JsonToValue(json_object_array_get_idx(json, size_t(i)), slot);
        slot->flags = kElementBits;
        if (slot->Kind() == KIND_OBJECT && slot->obj)
            GC_RecordReference(store, slot->obj);
    }
    GC_PopOwner();
    store->slotCount = n;
}

void JS_JsonParse(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    const DynValue argument = argc > 0 ? args[0] : DynValue_Undefined();
    DynValue text = DynValue_Undefined();
    text.kind = KIND_UNSET;
    const int code = JS_ToString(&text, &argument);
    if (code != JS_OK || text.Kind() != KIND_STRING) {
        text.Destroy();
        if (code != JS_PROPAGATING)
            JS_ThrowTypeError("Could not convert JSON.parse argument to string before parsing");
        return;
    }
    const std::string source = text.str && text.str->text ? text.str->text : "";
    text.Destroy();
    json_tokener* tokener = json_tokener_new();
    // The terminator goes in too: it is what tells the tokener that a closing literal or number ends.
    json_object* tree = json_tokener_parse_ex(tokener, source.c_str(), int(source.size() + 1));
    const size_t end = json_tokener_get_parse_end(tokener);
    const json_tokener_error error = json_tokener_get_error(tokener);
    json_tokener_free(tokener);
    if (end < source.size()) {
        json_object_put(tree);
        char message[128];
        std::snprintf(message, sizeof message, "JSON.parse - unexpected non-whitespace character at pos %d of input",
                      int(end));
        JS_ThrowSyntaxError(message);
        return;
    }
    if (error != json_tokener_success) {
        json_object_put(tree);
        JS_ThrowSyntaxError("JSON.parse - error parsing input data");
        return;
    }
    DynValue value = DynValue_Undefined();
    JS_JsonToValue(tree, &value);
    json_object_put(tree);
    result->Destroy();
    *result = value;
}

void JS_JsonStringify(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    json_object* tree = Json_ValueToObject(argc > 0 ? args[0] : DynValue_Undefined());
    Value_SetString(*result, json_object_to_json_string(tree));
    json_object_put(tree);
}
