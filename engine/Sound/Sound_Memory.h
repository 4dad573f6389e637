// Records and texts of the sound module in the engine's memory: made, copied and freed one way.
#pragma once

#include "engine/Platform/Platform_MemoryManager.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

// A record built in a block of the memory manager.
template <typename T, typename... Args>
T* Audio_NewRecord(Args&&... args)
{
    return new (MEM_ALLOC(sizeof(T))) T(std::forward<Args>(args)...);
}

// Destroys a record made by Audio_NewRecord and frees its block; null is nothing.
template <typename T>
void Audio_FreeRecord(T* record)
{
    if (!record)
        return;
    record->~T();
    MEM_FREE(record);
}

// An array of `count` records built in one block; the block is never null, also for no records.
template <typename T>
T* Audio_NewRecords(int32_t count)
{
    T* records = static_cast<T*>(MEM_ALLOC(sizeof(T) * static_cast<size_t>(count > 0 ? count : 1)));
    for (int32_t i = 0; i < count; i++)
        new (&records[i]) T();
    return records;
}

// Destroys the records of an array made by Audio_NewRecords and frees its block.
template <typename T>
void Audio_FreeRecords(T* records, int32_t count)
{
    for (int32_t i = 0; i < count; i++)
        records[i].~T();
    MEM_FREE(records);
}

// An owned copy of a text, freed with MEM_FREE; null for null.
inline char* Audio_CopyText(const char* text)
{
    if (!text)
        return nullptr;
    const size_t length = std::strlen(text);
    char* copy = static_cast<char*>(MEM_ALLOC_UNCLEARED(length + 1));
    std::memcpy(copy, text, length + 1);
    return copy;
}
