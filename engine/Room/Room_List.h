// The room order and the range of room indexes. The room table itself comes with the rooms; until
// then every index below the count names a room.
#pragma once

#include <cstdint>

// Copies the order (room ids in play order).
void Room_SetOrder(const int32_t* order, int32_t count);
void Room_SetCount(int32_t count);
int32_t Room_Count();
bool Room_Exists(int32_t index);
// First and last entry of the order; -1 when the order is empty.
int32_t Room_First();
int32_t Room_Last();
void Room_FreeList();
