// The table of buffers: script buffers are slots of one growable array, named by their index.
#pragma once

#include "engine/Buffer/Buffer_Binary.h"

#include <cstdint>

class CGameInstance;

// A slot and the generation of the buffer in it when the handle was taken. Holders that keep a
// buffer across frames (pending loads, buffer sounds) keep a handle, so they never reach a newer
// buffer that took the slot over.
struct BufferHandle {
    int32_t index;
    uint32_t generation;
};

// The buffer of a slot, or null outside the table, for a free slot, or for a buffer whose release
// waits for its holders.
IBuffer* Buffer_Get(int32_t index);
// A new owning buffer (a CFastBuffer for buffer_fast); -1 with a fatal error for an unknown kind.
int32_t Buffer_Create(int32_t size, int32_t kind, int32_t alignment);
// A new buffer_fixed buffer over the block, its used size set to the size.
int32_t Buffer_CreateOver(void* block, int32_t size, bool owns);
// Puts a buffer the caller built into the first free slot; its index.
int32_t Buffer_Insert(IBuffer* buffer);
// Destroys the slot's buffer and frees the slot. A buffer still held (use count above 0) is
// destroyed when its last holder lets it go; until then the slot stays taken.
void Buffer_Release(int32_t index);
// Destroys every buffer (game end); the array stays.
void Buffer_FreeAll();
int32_t Buffer_CountInUse();
// Slots in the array (free or not).
int32_t Buffer_Capacity();

// Typed write by index for compiled code; -1 with "Illegal Buffer Index %d" for a bad index.
int32_t Buffer_WriteValue(int32_t index, int32_t type, const DynValue& value);
int32_t Buffer_WriteRawByIndex(int32_t index, const void* bytes, int32_t count);

// Handles of holders.
BufferHandle Buffer_GetHandle(int32_t index);
// The buffer while the handle's generation is in the slot and it is not being released; else null.
IBuffer* Buffer_FromHandle(BufferHandle handle);
// A holder takes a buffer (use count + 1); false when the handle is stale.
bool Buffer_AddUse(BufferHandle handle);
enum BufferUseResult : int32_t {
    BUFFER_USE_DONE,
    BUFFER_USE_BAD_INDEX,     // outside the table
    BUFFER_USE_NO_BUFFER,     // free slot, or a newer buffer in it
    BUFFER_USE_BELOW_ZERO,    // the count was already 0 or below (it is lowered anyway)
};
// A holder lets the buffer go (use count - 1); the last one finishes a waiting release.
BufferUseResult Buffer_RemoveUse(BufferHandle handle);

// Registers the buffer_* built-ins (and creates the slot mutex).
void Buffer_RegisterFunctions();
void Buffer_CreateAllocMutex();
// Module start and full reset (every buffer destroyed, the array freed).
void Buffer_Init();
void Buffer_Free();
