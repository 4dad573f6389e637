// Entering and leaving rooms, with the running rooms that persistent rooms keep and the persistent
// instances carried from room to room; the start and the end of a game.
#pragma once

#include <cstdint>

class CGameRoom;

// Counted at the end of every completed step; 0 at game start.
extern int32_t Run_StepCounter;
// draw_enable_drawevent; on at start.
extern bool Run_DrawEnabled;

// One slot per room index; a slot holds the room's running state while it is current, and after
// that only for a persistent room.
int32_t Run_RunningRoomCount();
CGameRoom* Run_RunningRoom(int32_t index);
// Deletes every running room and frees the array; no current room.
void Run_FreeRunningRooms();
// Replaces the running-rooms array by `count` empty slots (the old rooms are deleted).
void Run_ResetRunningRooms(int32_t count);
// Puts a room into a slot (a game load), growing the array; the slot's old room is deleted.
void Run_SetRunningRoom(int32_t index, CGameRoom* room);

void SwitchRoom(int32_t index);
void Run_StartRoom(int32_t index, bool gameStart);
void Run_EndRoom(bool gameEnd);
// False when the extensions' start functions failed (no room is entered).
bool Run_StartGame();
void Run_EndGame();
// Deletes the carried copies and frees the carry arrays (shut-down).
void Run_FreeCarriedInstances();
