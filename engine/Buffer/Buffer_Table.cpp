// The table of buffers: slot claiming under the "Buffer_Alloc" mutex, lookups, release and the
// holders' use counts.
#include "engine/Buffer/Buffer_Table.h"

#include "engine/Buffer/Buffer_Async.h"

#include "engine/Code/Code_Error.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Platform/Platform_Thread.h"

#include <atomic>
#include <cstring>
#include <vector>

namespace {

// Marks a slot being claimed: never a usable pointer.
IBuffer* const kReserved = reinterpret_cast<IBuffer*>(uintptr_t(1));

struct BufferSlot {
    IBuffer* buffer;
    uint32_t generation;   // raised each time the slot is freed
    bool releasePending;   // released while held: destroyed by the last holder
};

// Lookups take no lock: they read the current array, and arrays replaced by growth stay readable
// until the module is freed, so a lookup racing a growth on another thread reads valid memory.
std::atomic<BufferSlot*> g_Slots{nullptr};
int32_t g_Capacity = 0;
std::vector<BufferSlot*> g_RetiredSlots;

CMutex& AllocMutex()
{
    static CMutex mutex("Buffer_Alloc");
    return mutex;
}

BufferSlot* SlotAt(int32_t index)
{
    BufferSlot* slots = g_Slots.load(std::memory_order_acquire);
    if (index < 0 || index >= g_Capacity || !slots)
        return nullptr;
    return &slots[index];
}

bool Occupied(const BufferSlot* slot)
{
    return slot && slot->buffer && slot->buffer != kReserved;
}

// Claims the first free slot (growing the array when none is) and reserves it.
int32_t ClaimSlot()
{
    CMutexLock lock(AllocMutex());
    BufferSlot* slots = g_Slots.load(std::memory_order_relaxed);
    for (int32_t i = 0; i < g_Capacity; ++i) {
        if (!slots[i].buffer) {
            slots[i].buffer = kReserved;
            slots[i].releasePending = false;
            return i;
        }
    }
    int32_t grown = g_Capacity ? g_Capacity * 2 : 32;
    BufferSlot* bigger = static_cast<BufferSlot*>(MEM_ALLOC(sizeof(BufferSlot) * size_t(grown)));
    if (slots) {
        memcpy(bigger, slots, sizeof(BufferSlot) * size_t(g_Capacity));
        g_RetiredSlots.push_back(slots);
    }
    int32_t index = g_Capacity;
    bigger[index].buffer = kReserved;
    g_Slots.store(bigger, std::memory_order_release);
    g_Capacity = grown;
    return index;
}

void StoreSlot(int32_t index, IBuffer* buffer)
{
    CMutexLock lock(AllocMutex());
    SlotAt(index)->buffer = buffer;
}

// Destroys the slot's buffer and frees the slot; the caller holds the mutex.
void FreeSlot(BufferSlot* slot)
{
    IBuffer* buffer = slot->buffer;
    slot->buffer = nullptr;
    slot->releasePending = false;
    ++slot->generation;
    delete buffer;
}

bool HandleMatches(const BufferSlot* slot, BufferHandle handle)
{
    return Occupied(slot) && slot->generation == handle.generation;
}

} // namespace

IBuffer* Buffer_Get(int32_t index)
{
    BufferSlot* slot = SlotAt(index);
    return Occupied(slot) && !slot->releasePending ? slot->buffer : nullptr;
}

int32_t Buffer_Insert(IBuffer* buffer)
{
    int32_t index = ClaimSlot();
    StoreSlot(index, buffer);
    return index;
}

int32_t Buffer_Create(int32_t size, int32_t kind, int32_t alignment)
{
    if (kind < buffer_fixed || kind > buffer_vbuffer) {
        Error_Fatal("Unknown buffer type, should be one of buffer_fixed, buffer_grow, buffer_wrap, buffer_fast, "
                    "buffer_vbuffer");
        return -1;
    }
    int32_t index = ClaimSlot();
    IBuffer* buffer = kind == buffer_fast ? new CFastBuffer(size, alignment) : new IBuffer(size, kind, alignment);
    StoreSlot(index, buffer);
    return index;
}

int32_t Buffer_CreateOver(void* block, int32_t size, bool owns)
{
    int32_t index = ClaimSlot();
    IBuffer* buffer = new IBuffer();
    buffer->InitOverMemory(block, size, buffer_fixed, 1, owns);
    buffer->usedSize = buffer->size;
    StoreSlot(index, buffer);
    return index;
}

void Buffer_Release(int32_t index)
{
    CMutexLock lock(AllocMutex());
    BufferSlot* slot = SlotAt(index);
    if (!Occupied(slot))
        return;
    // Pending loads and buffer sounds still use the bytes: the last of them releases it.
    if (slot->buffer->useCount > 0)
        slot->releasePending = true;
    else
        FreeSlot(slot);
}

void Buffer_FreeAll()
{
    CMutexLock lock(AllocMutex());
    for (int32_t i = 0; i < g_Capacity; ++i) {
        BufferSlot* slot = SlotAt(i);
        if (Occupied(slot))
            FreeSlot(slot);
    }
}

int32_t Buffer_CountInUse()
{
    int32_t count = 0;
    for (int32_t i = 0; i < g_Capacity; ++i)
        count += Occupied(SlotAt(i)) ? 1 : 0;
    return count;
}

int32_t Buffer_Capacity()
{
    return g_Capacity;
}

int32_t Buffer_WriteValue(int32_t index, int32_t type, const DynValue& value)
{
    IBuffer* buffer = Buffer_Get(index);
    if (!buffer) {
        Error_Fatal("Illegal Buffer Index %d", index);
        return -1;
    }
    return buffer->Write(type, value);
}

int32_t Buffer_WriteRawByIndex(int32_t index, const void* bytes, int32_t count)
{
    IBuffer* buffer = Buffer_Get(index);
    if (!buffer) {
        Error_Fatal("Illegal Buffer Index %d", index);
        return -1;
    }
    return buffer->WriteRaw(buffer_u8, bytes, count);
}

BufferHandle Buffer_GetHandle(int32_t index)
{
    BufferSlot* slot = SlotAt(index);
    return {index, slot ? slot->generation : 0};
}

IBuffer* Buffer_FromHandle(BufferHandle handle)
{
    BufferSlot* slot = SlotAt(handle.index);
    return HandleMatches(slot, handle) && !slot->releasePending ? slot->buffer : nullptr;
}

bool Buffer_AddUse(BufferHandle handle)
{
    CMutexLock lock(AllocMutex());
    BufferSlot* slot = SlotAt(handle.index);
    if (!HandleMatches(slot, handle) || slot->releasePending)
        return false;
    ++slot->buffer->useCount;
    return true;
}

BufferUseResult Buffer_RemoveUse(BufferHandle handle)
{
    CMutexLock lock(AllocMutex());
    if (handle.index < 0 || handle.index >= g_Capacity)
        return BUFFER_USE_BAD_INDEX;
    BufferSlot* slot = SlotAt(handle.index);
    if (!HandleMatches(slot, handle))
        return BUFFER_USE_NO_BUFFER;
    bool belowZero = slot->buffer->useCount <= 0;
    --slot->buffer->useCount;
    if (slot->releasePending && slot->buffer->useCount <= 0)
        FreeSlot(slot);
    return belowZero ? BUFFER_USE_BELOW_ZERO : BUFFER_USE_DONE;
}

void Buffer_Init()
{
    Buffer_Free();
}

void Buffer_CreateAllocMutex()
{
    AllocMutex();
}

void Buffer_Free()
{
    Buffer_AsyncReset();
    Buffer_FreeAll();
    CMutexLock lock(AllocMutex());
    MEM_FREE(g_Slots.exchange(nullptr));
    for (BufferSlot* retired : g_RetiredSlots)
        MEM_FREE(retired);
    g_RetiredSlots.clear();
    g_Capacity = 0;
}
