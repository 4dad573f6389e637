// Snapshots of the whole running game (game-wide values, global variables, cameras, every running
// room with its instances, the virtual keys): written at once, loaded at the start of the next step.
#pragma once

#include <cstdint>

class IBuffer;

constexpr int32_t SNAPSHOT_TAG = 852;

// game_save: the snapshot as a file in the save area.
void Run_SaveGame(const char* fileName);
// game_save_buffer: 1, or 0 when the index names no buffer.
int32_t Run_SaveGameToBuffer(int32_t bufferIndex);
// Writes the snapshot at the buffer's cursor. The backup a load keeps of the running game does
// not report rooms with physics, which a game save cannot hold.
void Run_WriteSnapshot(IBuffer* buffer, bool backup = false);
// game_load: queues the file's snapshot.
void Run_LoadGame(const char* fileName);
// game_load_buffer: 1 when queued.
int32_t Run_LoadGameFromBuffer(int32_t bufferIndex);
// Applies a queued snapshot (first thing in a step). A snapshot that does not read whole is
// refused and the game is left as it was.
void Run_ProcessQueuedLoad();
// Whether a load waits.
bool Run_LoadQueued();
// Drops a queued load (shut-down).
void Run_ClearQueuedLoad();
