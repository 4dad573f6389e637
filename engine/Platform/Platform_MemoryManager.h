// The engine's one memory manager: size-class pools for small blocks, the system heap behind a
// 32-byte marked header for the rest, a running heap total and the reference lock. Any thread may
// allocate and free; the thread that calls MemoryManager_Init first has pools of its own that it
// uses without a lock.
#pragma once

#include <cstddef>
#include <cstdint>

// Allocation-failure handler: receives the failure text and a flag (always 1 from the manager).
typedef void (*MemoryFailureHandler)(const char* text, int flag);

void MemoryManager_Init();
void* MemoryManager_Alloc(size_t size, const char* file, int line, bool clear);
void* MemoryManager_AllocRaw(size_t size, bool clear);
void* MemoryManager_AllocAligned(size_t size, size_t alignment, const char* file, int line, bool clear);
void MemoryManager_Free(const void* pointer);
void* MemoryManager_Realloc(void* pointer, size_t size, const char* file, int line);
void MemoryManager_ReallocInPlace(void** pointerVariable, size_t size, const char* file, int line);
bool MemoryManager_IsAllocated(const void* pointer);
// The loaded game data file (null when none). It is one block of ours, but nothing inside it is:
// texts are read in place, and the bytes below one may look like a block header.
void MemoryManager_SetLoadedImage(const void* data, size_t length);
void MemoryManager_PrintUsage();
void MemoryManager_CountFrame();
void MemoryManager_Checkpoint();
// Heap bytes in use (requested sizes of live heap blocks; pool blocks are not counted).
int64_t MemoryManager_Total();
void MemoryManager_SetFailureHandler(MemoryFailureHandler handler);
// The engine's handler: raises the failure text as a fatal runtime error.
void MemoryManager_FailureHandler(const char* text, int flag);

// Typed growth of an engine array: zero-fills new bytes, never shrinks.
template <typename T>
inline void MemoryManager_ReallocInPlace(T*& pointer, size_t size, const char* file, int line)
{
    void* p = pointer;
    MemoryManager_ReallocInPlace(&p, size, file, line);
    pointer = static_cast<T*>(p);
}

// The reference lock: held while a shared string or array reference is dropped.
void RefLock_Init();
void RefLock_Lock();
void RefLock_Unlock();

// Binary event log ("EVNT" records); nothing in this program opens one.
void EventLog_Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Forwarders of the code module.
void* Code_Alloc(size_t size);
void* Code_Realloc(void* pointer, size_t size);
void Code_Free(void* pointer);
void Memory_FreeBlock(void* pointer);

// Every engine allocation names its caller.
#define MEM_ALLOC(size) MemoryManager_Alloc((size), __FILE__, __LINE__, true)
#define MEM_ALLOC_UNCLEARED(size) MemoryManager_Alloc((size), __FILE__, __LINE__, false)
#define MEM_REALLOC(pointer, size) MemoryManager_Realloc((pointer), (size), __FILE__, __LINE__)
#define MEM_GROW(pointer, size) MemoryManager_ReallocInPlace((pointer), (size), __FILE__, __LINE__)
#define MEM_FREE(pointer) MemoryManager_Free(pointer)
