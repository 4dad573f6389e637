// The room table, its names and the room order.
#include "engine/Room/Room_List.h"

#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Room/Room_Class.h"
#include "engine/Run/Run_Room.h"
#include "engine/Run/Run_RoomSwitch.h"
#include "engine/Runner/Runner_FormRecords.h"

#include <cstdio>
#include <cstring>

namespace {

CGameRoom** g_Rooms = nullptr;
char** g_Names = nullptr;
int32_t g_Count = 0;
int32_t* g_Order = nullptr;
int32_t g_OrderCount = 0;
// Rooms replaced by room_assign, freed at shut-down.
CGameRoom** g_Retired = nullptr;
int32_t g_RetiredCount = 0;

char* CopyName(const char* text)
{
    size_t length = text ? std::strlen(text) : 0;
    char* copy = static_cast<char*>(MEM_ALLOC(length + 1));
    if (length)
        std::memcpy(copy, text, length);
    return copy;
}

// Grows (or shrinks) both arrays; new slots are empty.
void SetLength(int32_t length)
{
    for (int32_t i = length; i < g_Count; ++i) {
        delete g_Rooms[i];
        MEM_FREE(g_Names[i]);
    }
    if (length <= 0) {
        MEM_FREE(g_Rooms);
        MEM_FREE(g_Names);
        g_Rooms = nullptr;
        g_Names = nullptr;
        g_Count = 0;
        return;
    }
    if (length > g_Count) {
        MEM_GROW(g_Rooms, sizeof(CGameRoom*) * size_t(length));
        MEM_GROW(g_Names, sizeof(char*) * size_t(length));
    }
    g_Count = length;
}

int32_t AppendRoom(CGameRoom* room)
{
    int32_t n = g_Count;
    char name[128];
    std::snprintf(name, sizeof name, "__newroom%d", n);
    SetLength(n + 1);
    g_Names[n] = CopyName(name);
    g_Rooms[n] = room;
    return n;
}

} // namespace

void Room_ClearTable()
{
    // A table an earlier load left (a game started again without shut-down) is released, not
    // forgotten.
    SetLength(0);
    Room_SetOrder(nullptr, 0);
}

int32_t Room_LoadChunk(const DataFileRoom* rooms, uint32_t count)
{
    SetLength(int32_t(count));
    for (uint32_t i = 0; i < count; ++i) {
        if (!rooms[i].present)
            continue;
        auto* room = new CGameRoom;
        room->LoadFromChunk(rooms[i]);
        MEM_FREE(g_Names[i]);
        delete g_Rooms[i];
        g_Names[i] = CopyName(rooms[i].name);
        g_Rooms[i] = room;
    }
    return 1;
}

int32_t Room_LoadOrder(const DataFileGeneral& general)
{
    Room_SetLastInstanceId(int32_t(general.lastInstanceId));
    Room_SetLastTileId(int32_t(general.lastTileId));
    Room_SetOrder(general.roomOrder, int32_t(general.roomCount));
    return 1;
}

void Room_SetLastInstanceId(int32_t id)
{
    Run_LastInstanceId = id;
}

void Room_SetLastTileId(int32_t id)
{
    Run_LastTileId = id;
}

void Room_SetOrder(const int32_t* order, int32_t count)
{
    MEM_FREE(g_Order);
    g_Order = nullptr;
    g_OrderCount = 0;
    if (!order || count <= 0)
        return;
    g_Order = static_cast<int32_t*>(MEM_ALLOC(sizeof(int32_t) * size_t(count)));
    std::memcpy(g_Order, order, sizeof(int32_t) * size_t(count));
    g_OrderCount = count;
}

bool Room_Prepare()
{
    return true;
}

int32_t Room_Count()
{
    return g_Count;
}

int32_t Room_CountRooms()
{
    int32_t n = 0;
    for (int32_t i = 0; i < g_Count; ++i)
        n += g_Rooms[i] != nullptr;
    return n;
}

bool Room_Exists(int32_t index)
{
    return index >= 0 && index < g_Count && g_Rooms[index];
}

CGameRoom* Room_Get(int32_t index)
{
    return index >= 0 && index < g_Count ? g_Rooms[index] : nullptr;
}

const char* Room_GetName(int32_t index)
{
    return Room_Exists(index) && g_Names[index] ? g_Names[index] : "<undefined>";
}

int32_t Room_FindByName(const char* name)
{
    if (!name)
        return -1;
    for (int32_t i = 0; i < g_Count; ++i) {
        if (g_Rooms[i] && g_Names[i] && std::strcmp(g_Names[i], name) == 0)
            return i;
    }
    return -1;
}

int32_t Room_Add()
{
    auto* room = new CGameRoom;
    room->InitEmptyDefinition();
    return AppendRoom(room);
}

int32_t Room_Duplicate(int32_t index)
{
    if (!Room_Exists(index))
        return -1;
    auto* room = new CGameRoom;
    int32_t n = AppendRoom(room);
    room->ownsDefinition = true;
    room->CopyFrom(g_Rooms[index], false, false);
    return n;
}

bool Room_Assign(int32_t destination, int32_t source)
{
    if (!Room_Exists(destination) || !Room_Exists(source))
        return false;
    // Running rooms may still share the replaced room's definition: it is kept until shut-down.
    CGameRoom* replaced = g_Rooms[destination];
    MEM_GROW(g_Retired, sizeof(CGameRoom*) * size_t(g_RetiredCount + 1));
    g_Retired[g_RetiredCount++] = replaced;
    auto* room = new CGameRoom;
    g_Rooms[destination] = room;
    // The source is read after the store: with the same index on both sides it is the new, empty
    // room, and there is nothing to copy.
    CGameRoom* from = g_Rooms[source];
    room->CopyFrom(from == room ? nullptr : from, false, true);
    return true;
}

int32_t Room_First()
{
    return g_OrderCount > 0 ? g_Order[0] : -1;
}

int32_t Room_Last()
{
    return g_OrderCount > 0 ? g_Order[g_OrderCount - 1] : -1;
}

int32_t Room_Next(int32_t room)
{
    if (g_OrderCount < 2)
        return -1;
    for (int32_t i = g_OrderCount - 2; i >= 0; --i) {
        if (g_Order[i] == room)
            return g_Order[i + 1];
    }
    return -1;
}

int32_t Room_Previous(int32_t room)
{
    if (g_OrderCount < 2)
        return -1;
    for (int32_t i = 1; i < g_OrderCount; ++i) {
        if (g_Order[i] == room)
            return g_Order[i - 1];
    }
    return -1;
}

void Room_FreeAll()
{
    Run_FreeRunningRooms();
    SetLength(0);
    for (int32_t i = 0; i < g_RetiredCount; ++i)
        delete g_Retired[i];
    MEM_FREE(g_Retired);
    g_Retired = nullptr;
    g_RetiredCount = 0;
    Room_SetOrder(nullptr, 0);
    Run_StepCounter = 0;
}
