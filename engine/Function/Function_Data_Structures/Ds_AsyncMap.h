// The map operations that the engine's sources of asynchronous events use to build their event
// maps. Any thread may call them; each holds DsMutex for its whole run.
#pragma once

#include <cstdint>

// One entry of DsMap_CreateWithValues: the value is a string of `text` when it is given, else `real`.
struct DsMapTriple {
    const char* key;
    double real;
    const char* text;
};

// A new 256-bucket map filled with the triples in order (a repeated key keeps its first value),
// given a handle only once it is complete.
int32_t DsMap_CreateWithValues(int32_t n, const DsMapTriple* triples);
int32_t DsMap_NewEmpty();
// 1 when the key is given and the handle names a map (whether or not the key was new), else 0.
int32_t DsMap_AddReal(int32_t handle, const char* key, double real);
// For a handle the caller has just made: 1 when added, 0 when the key was present. A handle
// that names no map adds nothing and gives 0.
int32_t DsMap_AddRealUnchecked(int32_t handle, const char* key, double real);
int32_t DsMap_AddStringUnchecked(int32_t handle, const char* key, const char* text);
// Run the ds_map_add built-in, so a bad handle is reported as the built-in reports it.
void DsMap_AddRealByName(int32_t handle, const char* key, int64_t value);
void DsMap_AddStringByName(int32_t handle, const char* key, const char* text);
// Runs the ds_map_destroy built-in on the handle.
void DsMap_Destroy(int32_t handle);
