// The data-structure built-ins as the rest of the engine reaches them: registration, the grid
// accessor switch, the direct entries of compiled code and the engine-side operations.
#pragma once

#include "engine/Code/Code_Value.h"

#include <cstdint>

class CGameInstance;

// Registers the 130 data-structure built-ins, family by family, ds_grid_sort last.
void Ds_RegisterBuiltins();
// Adds the kind codes ds_type_map .. ds_type_priority to the named constants.
void Ds_RegisterConstants();
// Points "ds_grid_set" and "ds_grid_get" at the checked pair (messages for bad handles and
// coordinates) or the quiet pair; both keep testing handles and bounds.
void Ds_SelectGridAccessors(bool checked);

// Direct entries of compiled code.
int32_t DsStack_Create();
int32_t DsGrid_Create(int32_t width, int32_t height);
void DsGrid_Set(int32_t handle, int32_t x, int32_t y, const DynValue& value);
void DsGrid_Get(DynValue* result, int32_t handle, int32_t x, int32_t y);
// 1 when added, 0 when the key was present; a bad handle is a fatal error.
int32_t DsMap_Add(int32_t handle, const DynValue& key, const DynValue& value);

// The platform layer drains its event queue with these; negative handles do nothing.
void DsQueue_Dequeue(int32_t handle, DynValue* out);
int32_t DsQueue_Size(int32_t handle);

// Stores every field of the cut lines of a CSV text as a string in the grid (fields past its
// width and lines past its height are dropped). False when the grid does not exist.
bool Csv_FillGrid(char** lines, int32_t lineCount, int32_t gridIndex);

// Built-ins that engine operations run directly.
void ds_map_create(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void ds_map_destroy(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void ds_map_clear(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void ds_map_add(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void ds_queue_dequeue(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void ds_queue_size(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
