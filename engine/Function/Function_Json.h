// Conversion between maps and lists (with their nested structures) and JSON values of the json-c
// library: the one converter that json_encode, json_decode and the secure map save share.
#pragma once

#include "engine/Function/Function_Common.h"

#include <cstdint>

struct json_object;
class CDsMap;
class CDsList;

// A new JSON value for one value; null where nothing maps (also for a nested map or list that
// does not exist, or that is being converted already higher up, so a cycle ends).
json_object* Json_ValueToObject(const DynValue& value);
// A new JSON object of the map's entries in its iteration order.
json_object* Json_MapToObject(const CDsMap* map);
// When the handle names a map: frees *text and stores a new engine-memory copy of its JSON text.
void Json_EncodeMap(int32_t handle, char** text);

// Parses the text. -1 when it is not JSON, or not a JSON object. A negative target gives a new
// map filled from the object and its handle; a target of 0 or more gets the object's keys (keys
// it holds keep their values) and the answer is -1.
int32_t Json_DecodeToMap(const char* text, int32_t target);
// Adds the object's keys to the map: nested objects and arrays become new marked maps and lists.
void Json_ObjectToMap(json_object* object, CDsMap* map);
// Appends the array's elements to the list.
void Json_ArrayToList(json_object* array, CDsList* list);
// A plain JSON value (not an object or an array) into a value that holds nothing.
void Json_ObjectToValue(json_object* json, DynValue& value);

// What json_decode makes of a text: a new map of the object's keys; for an array, or text that is
// not JSON, a new map whose key "default" holds the list or the text.
int32_t Json_DecodeText(const char* text);

BUILTIN(F_JsonEncode);
BUILTIN(F_JsonDecode);
