// The room table (room definitions by index, with their names), the room order the game starts
// with and the next and previous requests follow, and the rooms scripts add at run time.
#pragma once

#include <cstdint>

class CGameRoom;
struct DataFileRoom;
struct DataFileGeneral;

// Start of a data load: the table, the names and the order become empty.
void Room_ClearTable();
// One room per present entry of the ROOM chunk's records.
int32_t Room_LoadChunk(const DataFileRoom* rooms, uint32_t count);
// The room order and the two id counters of the general header.
int32_t Room_LoadOrder(const DataFileGeneral& general);
void Room_SetLastInstanceId(int32_t id);
void Room_SetLastTileId(int32_t id);
// Copies the order (room ids in play order).
void Room_SetOrder(const int32_t* order, int32_t count);
// The room step of game preparation: nothing to do.
bool Room_Prepare();

// Slots, empty ones included.
int32_t Room_Count();
// Slots that hold a room.
int32_t Room_CountRooms();
bool Room_Exists(int32_t index);
CGameRoom* Room_Get(int32_t index);
// "<undefined>" when the room does not exist.
const char* Room_GetName(int32_t index);
// Lowest index of a room with exactly that name, -1 when none.
int32_t Room_FindByName(const char* name);
int32_t Room_Add();
int32_t Room_Duplicate(int32_t index);
bool Room_Assign(int32_t destination, int32_t source);

// First and last entry of the order; -1 when the order is empty.
int32_t Room_First();
int32_t Room_Last();
int32_t Room_Previous(int32_t room);
int32_t Room_Next(int32_t room);

// Shut-down: the running rooms, the table, the order and the names.
void Room_FreeAll();
