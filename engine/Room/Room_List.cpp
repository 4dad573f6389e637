// The room order and the range of room indexes.
#include "engine/Room/Room_List.h"

#include "engine/Platform/Platform_MemoryManager.h"

#include <cstring>

namespace {

int32_t* g_Order = nullptr;
int32_t g_OrderCount = 0;
int32_t g_RoomCount = 0;

} // namespace

void Room_SetOrder(const int32_t* order, int32_t count)
{
    if (g_Order)
        MEM_FREE(g_Order);
    g_Order = nullptr;
    g_OrderCount = 0;
    if (!order || count <= 0)
        return;
    g_Order = static_cast<int32_t*>(MEM_ALLOC(sizeof(int32_t) * size_t(count)));
    std::memcpy(g_Order, order, sizeof(int32_t) * size_t(count));
    g_OrderCount = count;
}

void Room_SetCount(int32_t count)
{
    g_RoomCount = count > 0 ? count : 0;
}

int32_t Room_Count()
{
    return g_RoomCount;
}

bool Room_Exists(int32_t index)
{
    return index >= 0 && index < g_RoomCount;
}

int32_t Room_First()
{
    return g_OrderCount > 0 ? g_Order[0] : -1;
}

int32_t Room_Last()
{
    return g_OrderCount > 0 ? g_Order[g_OrderCount - 1] : -1;
}

void Room_FreeList()
{
    Room_SetOrder(nullptr, 0);
    g_RoomCount = 0;
}
