// The object runtime's JSON object: JSON.parse into script values through json-c's tokener, and
// JSON.stringify, with the conversion of script objects into json-c trees that json_encode shares.
#pragma once

#include "engine/Code/Code_Value.h"

#include <cstdint>

class CGameInstance;
struct json_object;

// Native bodies (result, this, other, argc, args).
void JS_JsonParse(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_JsonStringify(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);

// A new json-c object of an object value's listed names (enumerable properties, and every element
// of an Array); an object already being converted further up gives null, which ends a cycle.
json_object* JS_ObjectToJsonObject(const DynValue& object);
// A json-c value as a script value; out holds nothing before.
void JS_JsonToValue(json_object* json, DynValue* out);
void JS_JsonObjectToObject(json_object* json, DynValue* out);
