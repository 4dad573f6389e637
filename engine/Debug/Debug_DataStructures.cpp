// The debugger's windows onto data structures (at most 50 elements a reply) and its setters of
// single elements.
#include "engine/Debug/Debug_Packet.h"
#include "engine/Function/Function_Data_Structures/Ds_Common.h"
#include "engine/Function/Function_Data_Structures/Ds_Grid.h"
#include "engine/Function/Function_Data_Structures/Ds_List.h"
#include "engine/Function/Function_Data_Structures/Ds_Map.h"
#include "engine/Function/Function_Data_Structures/Ds_Sequence.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/Support/Support_Console.h"

#include <algorithm>

namespace {

constexpr int32_t kWindow = 50;
constexpr int64_t kWholeGridCells = 400;

// The count a window sends: everything of a small structure from a negative start, else at most
// 50 from the start (negative when the start lies past the end).
int32_t WindowCount(int32_t size, int32_t start)
{
    if (start < 0)
        return size <= kWindow ? size : 0;
    return int32_t(std::min<int64_t>(int64_t(size) - start, kWindow));
}

void WriteList(DebugWriter& w, CDsList* list, int32_t start)
{
    const int32_t size = list->Size();
    const int32_t count = WindowCount(size, start);
    w.U32(uint32_t(size));
    w.U32(uint32_t(count));
    const int32_t from = std::max(start, 0);
    for (int32_t i = 0; i < count; ++i)
        Debug_WriteValue(w, list->m_elements[from + i]);
}

void WriteStack(DebugWriter& w, CDsStack* stack, int32_t start)
{
    const int32_t size = stack->Size();
    const int32_t count = WindowCount(size, start);
    w.U32(uint32_t(size));
    w.U32(uint32_t(count));
    const int32_t top = size - 1 - std::max(start, 0);
    for (int32_t i = 0; i < count; ++i)
        Debug_WriteValue(w, stack->m_elements[top - i]);
}

void WriteQueue(DebugWriter& w, CDsQueue* queue, int32_t start)
{
    const int32_t size = queue->Size();
    const int32_t count = WindowCount(size, start);
    w.U32(uint32_t(size));
    w.U32(uint32_t(count));
    const int32_t from = queue->m_head + std::max(start, 0);
    for (int32_t i = 0; i < count; ++i)
        Debug_WriteValue(w, queue->m_elements[from + i]);
}

void WritePriority(DebugWriter& w, CDsPriority* priority, int32_t start)
{
    const int32_t size = priority->Size();
    const int32_t count = WindowCount(size, start);
    w.U32(uint32_t(size));
    w.U32(uint32_t(count));
    const int32_t from = std::max(start, 0);
    for (int32_t i = 0; i < count; ++i) {
        Debug_WriteValue(w, priority->m_values[from + i]);
        w.F64(priority->m_priorities[from + i].real);
    }
}

void WriteMap(DebugWriter& w, CDsMap* map, int32_t start)
{
    const int32_t size = map->Size();
    const int32_t count = WindowCount(size, start);
    w.U32(uint32_t(size));
    w.U32(uint32_t(count));
    const DsMapNode* node = map->FirstNode();
    for (int32_t skip = std::max(start, 0); node && skip > 0; --skip)
        node = map->NextNode(node);
    for (int32_t i = 0; i < count; ++i) {
        if (!node) {
            DebugOutput("GetDSMap ERROR: mapSize=%d startIndex=%d count=%d\n", size, start, count);
            continue;
        }
        Debug_WriteValue(w, node->entry.key);
        Debug_WriteValue(w, node->entry.value);
        node = map->NextNode(node);
    }
}

void WriteGrid(DebugWriter& w, CDsGrid* grid, int32_t start)
{
    const int32_t width = grid->m_width, height = grid->m_height;
    w.U32(uint32_t(width));
    w.U32(uint32_t(height));
    const int32_t columns = start < 0 ? (int64_t(width) * height <= kWholeGridCells ? width : 0) : 1;
    w.U32(uint32_t(columns));
    const int32_t from = std::max(start, 0);
    for (int32_t c = from; c < from + columns; ++c)
        for (int32_t r = 0; r < height; ++r) {
            if (c < width)
                Debug_WriteValue(w, grid->Cell(c, r));
            else
                w.U32(KIND_UNDEFINED);
        }
}

// The index-th entry of a map in its walking order, or null.
DsMapEntry* MapEntry(CDsMap* map, int32_t index)
{
    DsMapNode* node = map->FirstNode();
    for (; node && index > 0; --index)
        node = map->NextNode(node);
    return node ? &node->entry : nullptr;
}

} // namespace

void Debug_WriteDsWindow(DebugWriter& w, int32_t kind, int32_t handle, int32_t start)
{
    switch (kind) {
    case 0:
        if (CDsList* list = g_DsListTable.Get(handle))
            return WriteList(w, list, start);
        break;
    case 1: {
        DsMutexGuard lock;
        if (CDsMap* map = DsMap_GetMap(handle))
            return WriteMap(w, map, start);
        break;
    }
    case 2:
        if (CDsStack* stack = g_DsStackTable.Get(handle))
            return WriteStack(w, stack, start);
        break;
    case 3:
        if (CDsQueue* queue = g_DsQueueTable.Get(handle))
            return WriteQueue(w, queue, start);
        break;
    case 4:
        if (CDsPriority* priority = g_DsPriorityTable.Get(handle))
            return WritePriority(w, priority, start);
        break;
    case 5:
        if (CDsGrid* grid = g_DsGridTable.Get(handle))
            return WriteGrid(w, grid, start);
        break;
    default:
        break;
    }
    w.U32(0xFFFFFFFFu);
}

bool Debug_SetDsItem(int32_t kind, int32_t handle, int32_t index, int32_t row, const DynValue& value)
{
    DynValue* target = nullptr;
    switch (kind) {
    case 0:
        if (CDsList* list = g_DsListTable.Get(handle); list && index >= 0 && index < list->Size()) {
            list->Replace(index, value);   // the list notes what its storage now holds
            return true;
        }
        break;
    case 1: {
        DsMutexGuard lock;
        CDsMap* map = DsMap_GetMap(handle);
        DsMapEntry* entry = map && index >= 0 && index < map->Size() ? MapEntry(map, index) : nullptr;
        if (!entry)
            return false;
        entry->value.Assign(value);
        return true;
    }
    case 2:
        if (CDsStack* stack = g_DsStackTable.Get(handle); stack && index >= 0 && index < stack->Size())
            target = &stack->m_elements[stack->Size() - 1 - index];
        break;
    case 3:
        if (CDsQueue* queue = g_DsQueueTable.Get(handle); queue && index >= 0 && index < queue->Size())
            target = &queue->m_elements[queue->m_head + index];
        break;
    case 4:
        if (CDsPriority* priority = g_DsPriorityTable.Get(handle);
            priority && index >= 0 && index < priority->Size())
            target = &priority->m_values[index];
        break;
    case 5:
        if (CDsGrid* grid = g_DsGridTable.Get(handle); grid && grid->Inside(index, row))
            target = &grid->Cell(index, row);
        break;
    default:
        break;
    }
    if (!target)
        return false;
    target->Assign(value);
    return true;
}
