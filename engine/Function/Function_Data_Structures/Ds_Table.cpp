// The six handle tables, handle lookup, nested destruction and copies, and the shut-down sweep.
#include "engine/Function/Function_Data_Structures/Ds_Table.h"

#include "engine/Function/Function_Data_Structures/Ds_Common.h"
#include "engine/Function/Function_Data_Structures/Ds_Grid.h"
#include "engine/Function/Function_Data_Structures/Ds_List.h"
#include "engine/Function/Function_Data_Structures/Ds_Map.h"
#include "engine/Function/Function_Data_Structures/Ds_Sequence.h"
#include "engine/IO/IO_Async.h"
#include "engine/Networking/Networking_Main.h"
#include "engine/Object/Object_Collector.h"
#include "engine/Platform/Platform_MemoryManager.h"

DsTable<CDsStack> g_DsStackTable;
DsTable<CDsQueue> g_DsQueueTable;
DsTable<CDsList> g_DsListTable;
DsTable<CDsMap> g_DsMapTable;
DsTable<CDsPriority> g_DsPriorityTable;
DsTable<CDsGrid> g_DsGridTable;

template <typename T>
int32_t DsTable<T>::AllocIndex()
{
    for (int32_t i = firstFree; i < count; ++i)
        if (!slots[i]) {
            firstFree = i + 1;
            return i;
        }
    if (count >= capacity) {
        // Doubling keeps a burst of new structures (a decoded JSON file) linear.
        const int32_t grown = capacity < 16 ? 16 : capacity * 2;
        MEM_GROW(slots, size_t(grown) * sizeof(T*));
        capacity = grown;
    }
    firstFree = count + 1;
    return count++;
}

template <typename T>
int32_t DsTable<T>::Insert(T* structure)
{
    int32_t handle = AllocIndex();
    slots[handle] = structure;
    return handle;
}

template <typename T>
int32_t DsTable<T>::CountDefined() const
{
    int32_t n = 0;
    for (int32_t i = 0; i < count; ++i)
        if (slots[i])
            ++n;
    return n;
}

template struct DsTable<CDsStack>;
template struct DsTable<CDsQueue>;
template struct DsTable<CDsList>;
template struct DsTable<CDsMap>;
template struct DsTable<CDsPriority>;
template struct DsTable<CDsGrid>;

CDsStack** DsStack_GetTable(int32_t* count)
{
    *count = g_DsStackTable.count;
    return g_DsStackTable.slots;
}

CDsQueue** DsQueue_GetTable(int32_t* count)
{
    *count = g_DsQueueTable.count;
    return g_DsQueueTable.slots;
}

CDsPriority** DsPriority_GetTable(int32_t* count)
{
    *count = g_DsPriorityTable.count;
    return g_DsPriorityTable.slots;
}

CDsGrid** DsGrid_GetTable(int32_t* count)
{
    *count = g_DsGridTable.count;
    return g_DsGridTable.slots;
}

int32_t DsStack_CountDefined() { return g_DsStackTable.CountDefined(); }
int32_t DsQueue_CountDefined() { return g_DsQueueTable.CountDefined(); }
int32_t DsList_CountDefined() { return g_DsListTable.CountDefined(); }
int32_t DsPriority_CountDefined() { return g_DsPriorityTable.CountDefined(); }
int32_t DsGrid_CountDefined() { return g_DsGridTable.CountDefined(); }

int32_t DsMap_CountDefined()
{
    DsMutexGuard lock;
    return g_DsMapTable.CountDefined();
}

int32_t DsList_AllocIndex()
{
    return g_DsListTable.AllocIndex();
}

int32_t DsMap_AllocIndex()
{
    DsMutexGuard lock;
    return g_DsMapTable.AllocIndex();
}

CDsList* DsList_GetList(int32_t handle)
{
    CDsList* list = g_DsListTable.Get(handle);
    if (!list)
        Ds_ReportMissing();
    return list;
}

CDsMap* DsMap_GetMap(int32_t handle)
{
    DsMutexGuard lock;
    return g_DsMapTable.Get(handle);
}

uint64_t DsMap_GetSerial(int32_t handle)
{
    DsMutexGuard lock;
    const CDsMap* map = g_DsMapTable.Get(handle);
    return map ? map->m_serial : 0;
}

void DsMap_DestroyNested(int32_t handle)
{
    DsMutexGuard lock;
    CDsMap* map = g_DsMapTable.Get(handle);
    if (!map || map->m_busy)
        return;
    g_DsMapTable.Release(handle);
    map->Destroy();
    delete map;
}

void DsList_DestroyNested(int32_t handle)
{
    DsMutexGuard lock;
    CDsList* list = g_DsListTable.Get(handle);
    if (!list || list->m_busy)
        return;
    g_DsListTable.Release(handle);
    delete list;
}

int32_t DsMap_CopyNested(int32_t handle)
{
    DsMutexGuard lock;
    CDsMap* source = g_DsMapTable.Get(handle);
    if (!source || source->m_busy)
        return -1;
    CDsMap* copy = CDsMap::CreateSized(source->BucketCount());
    copy->Copy(source);
    return g_DsMapTable.Insert(copy);
}

int32_t DsList_CopyNested(int32_t handle)
{
    DsMutexGuard lock;
    CDsList* source = g_DsListTable.Get(handle);
    if (!source || source->m_busy)
        return -1;
    CDsList* copy = new CDsList;
    copy->Copy(source);
    return g_DsListTable.Insert(copy);
}

void Ds_DestroyAll()
{
    DsMutexGuard lock;
    for (int32_t i = 0; i < g_DsMapTable.count; ++i)
        DsMap_DestroyNested(i);
    for (int32_t i = 0; i < g_DsListTable.count; ++i)
        DsList_DestroyNested(i);
    for (int32_t i = 0; i < g_DsStackTable.count; ++i) {
        delete g_DsStackTable.slots[i];
        g_DsStackTable.Release(i);
    }
    for (int32_t i = 0; i < g_DsQueueTable.count; ++i) {
        delete g_DsQueueTable.slots[i];
        g_DsQueueTable.Release(i);
    }
    for (int32_t i = 0; i < g_DsGridTable.count; ++i) {
        delete g_DsGridTable.slots[i];
        g_DsGridTable.Release(i);
    }
    for (int32_t i = 0; i < g_DsPriorityTable.count; ++i) {
        delete g_DsPriorityTable.slots[i];
        g_DsPriorityTable.Release(i);
    }
    // The current asynchronous event's map and the networking events' map are gone with the rest.
    g_AsyncLoad = -1;
    g_NetworkEventMap = -1;
}

namespace {

template <typename T>
void FreeTable(DsTable<T>& table)
{
    MEM_FREE(table.slots);
    table = DsTable<T>();
}

} // namespace

namespace {

// Every live structure of a table.
template <typename T, typename F>
void ForEachLive(const DsTable<T>& table, F visit)
{
    for (int32_t h = 0; h < table.count; ++h)
        if (const T* structure = table.slots[h])
            visit(*structure);
}

void VisitRun(const DynValue* values, int32_t from, int32_t to, void (*visit)(const DynValue&, void*), void* context)
{
    for (int32_t i = from; i < to && values; ++i)
        visit(values[i], context);
}

} // namespace

void Ds_WalkValues(void (*visit)(const DynValue& value, void* context), void* context)
{
    DsMutexGuard lock;
    ForEachLive(g_DsMapTable, [&](const CDsMap& map) {
        map.ForEach([&](const DsMapEntry& entry) {
            visit(entry.key, context);
            visit(entry.value, context);
        });
    });
    ForEachLive(g_DsListTable, [&](const CDsList& list) { VisitRun(list.m_elements, 0, list.m_count, visit, context); });
    ForEachLive(g_DsStackTable, [&](const CDsStack& stack) { VisitRun(stack.m_elements, 0, stack.m_count, visit, context); });
    ForEachLive(g_DsQueueTable,
                [&](const CDsQueue& queue) { VisitRun(queue.m_elements, queue.m_head, queue.m_tail, visit, context); });
    ForEachLive(g_DsGridTable, [&](const CDsGrid& grid) {
        VisitRun(grid.m_cells, 0, grid.m_width * grid.m_height, visit, context);
    });
    ForEachLive(g_DsPriorityTable, [&](const CDsPriority& priority) {
        VisitRun(priority.m_values, 0, priority.m_count, visit, context);
        VisitRun(priority.m_priorities, 0, priority.m_count, visit, context);
    });
}

void Ds_Init()
{
    g_DsGridChecked = true;
    // The collector's roots include every object the structures hold.
    GC_WalkDataStructureRoots = Ds_WalkValues;
}

void Ds_Free()
{
    DsMutexGuard lock;
    Ds_DestroyAll();
    FreeTable(g_DsStackTable);
    FreeTable(g_DsQueueTable);
    FreeTable(g_DsListTable);
    FreeTable(g_DsMapTable);
    FreeTable(g_DsPriorityTable);
    FreeTable(g_DsGridTable);
    g_DsGridChecked = true;
}
