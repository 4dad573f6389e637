// The handle tables: one per kind of data structure, handing out the lowest free handle first.
#pragma once

#include "engine/Code/Code_Value.h"

#include <cstdint>

class CDsStack;
class CDsQueue;
class CDsList;
class CDsMap;
class CDsPriority;
class CDsGrid;

// Slots from `count` up to `capacity` are always null; a null slot below `count` is a free handle.
// The table never shrinks and `count` never falls.
template <typename T>
struct DsTable {
    int32_t capacity = 0;
    T** slots = nullptr;
    int32_t count = 0;   // one more than the highest handle ever given out
    int32_t firstFree = 0;   // every slot below it is taken (a search for a free one starts here)

    // The lowest free handle, growing the slot array when none is free. The slot stays null for
    // the caller to fill, which it does before the next call.
    int32_t AllocIndex();
    // Empties a handle's slot (the caller deletes what it held).
    void Release(int32_t handle)
    {
        slots[handle] = nullptr;
        if (handle < firstFree)
            firstFree = handle;
    }
    // Gives out a handle and stores the structure in it.
    int32_t Insert(T* structure);
    // One unsigned compare covers both ends of the range.
    bool Exists(int32_t handle) const { return uint32_t(handle) < uint32_t(count) && slots[handle]; }
    T* Get(int32_t handle) const { return Exists(handle) ? slots[handle] : nullptr; }
    int32_t CountDefined() const;
};

extern DsTable<CDsStack> g_DsStackTable;
extern DsTable<CDsQueue> g_DsQueueTable;
extern DsTable<CDsList> g_DsListTable;
extern DsTable<CDsMap> g_DsMapTable;        // read and changed under DsMutex only
extern DsTable<CDsPriority> g_DsPriorityTable;
extern DsTable<CDsGrid> g_DsGridTable;

// Table access for walkers (the debugger's data requests): the slot array, the count through `count`.
CDsStack** DsStack_GetTable(int32_t* count);
CDsQueue** DsQueue_GetTable(int32_t* count);
CDsPriority** DsPriority_GetTable(int32_t* count);
CDsGrid** DsGrid_GetTable(int32_t* count);

// Live structures of each kind (the resource-count report).
int32_t DsStack_CountDefined();
int32_t DsQueue_CountDefined();
int32_t DsList_CountDefined();
int32_t DsMap_CountDefined();
int32_t DsPriority_CountDefined();
int32_t DsGrid_CountDefined();

// Handles for structures built elsewhere (the JSON reader, asynchronous-event maps); the caller
// stores its structure in the slot. The map form runs under DsMutex; callers hold it until stored.
int32_t DsList_AllocIndex();
int32_t DsMap_AllocIndex();

// The list of a handle, or null after reporting the missing structure.
CDsList* DsList_GetList(int32_t handle);
// The map of a handle, or null (no report). Reads the slot under DsMutex.
CDsMap* DsMap_GetMap(int32_t handle);
// The serial of a handle's map (CDsMap::m_serial), or 0 when the handle names none.
uint64_t DsMap_GetSerial(int32_t handle);

// Nested destruction through a mark: the handle's slot is emptied before its structure is
// cleared, so a structure that names itself is met only once. Structures being cleared or
// copied right now are skipped. Invalid or free handles are ignored.
void DsMap_DestroyNested(int32_t handle);
void DsList_DestroyNested(int32_t handle);
// Deep copy through a mark: a new structure holding a copy of the handle's one (its own nested
// structures copied in turn), or -1 when the handle names none or names one being copied or
// cleared right now (a cycle).
int32_t DsMap_CopyNested(int32_t handle);
int32_t DsList_CopyNested(int32_t handle);

// Destroys every data structure (engine shut-down). Counts stay, so new handles start at 0 again.
void Ds_DestroyAll();

// Calls visit for every value a structure holds: map keys and values, the elements of lists,
// stacks, queues and grids, the values and priorities of priority queues (under DsMutex).
void Ds_WalkValues(void (*visit)(const DynValue& value, void* context), void* context);

// Module start (it gives the collector the walk above) and full reset: Ds_Free destroys everything
// and empties the tables.
void Ds_Init();
void Ds_Free();
