// The engine's memory manager: size-class pools, marked heap blocks, the heap total, the reference
// lock and the binary event log.
#include "engine/Platform/Platform_MemoryManager.h"

#include "engine/Code/Code_Error.h"
#include "engine/Platform/Platform_Thread.h"
#include "engine/Support/Support_Console.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define MM_POISON_POOLS 1
#endif

namespace {

// ---- Locks ------------------------------------------------------------------------------------

// Built in static storage on first use and never destroyed: blocks may still be freed while the
// program's statics are torn down.
CMutex& ManagerMutex()
{
    alignas(CMutex) static unsigned char storage[sizeof(CMutex)];
    static CMutex* mutex = CMutex::Init(storage, "MemoryManagerMutex");
    return *mutex;
}

CMutex& RefMutex()
{
    alignas(CMutex) static unsigned char storage[sizeof(CMutex)];
    static CMutex* mutex = CMutex::Init(storage, "MemoryManagerMutex");
    return *mutex;
}

// ---- Sanitizer support --------------------------------------------------------------------------

// Free pool blocks are poisoned so that a use after free inside a pool is reported like one on
// the heap; a block is unpoisoned only while it is handed out.
void Poison(const void* p, size_t n)
{
#ifdef MM_POISON_POOLS
    ASAN_POISON_MEMORY_REGION(p, n);
#else
    (void)p, (void)n;
#endif
}

void Unpoison(const void* p, size_t n)
{
#ifdef MM_POISON_POOLS
    ASAN_UNPOISON_MEMORY_REGION(p, n);
#else
    (void)p, (void)n;
#endif
}

// Whether the bytes below a pointer may be looked at for marks. Under the sanitizer a foreign
// pointer (a plain malloc block, a free pool block) has poisoned bytes there and is no block of ours.
bool Readable(uintptr_t address, size_t n)
{
#ifdef MM_POISON_POOLS
    return __asan_region_is_poisoned(reinterpret_cast<void*>(address), n) == nullptr;
#else
    (void)address, (void)n;
    return true;
#endif
}

uint32_t ReadWord(uintptr_t address)
{
    uint32_t word;
    std::memcpy(&word, reinterpret_cast<const void*>(address), sizeof word);
    return word;
}

void WriteWord(uintptr_t address, uint32_t word)
{
    std::memcpy(reinterpret_cast<void*>(address), &word, sizeof word);
}

// ---- State ------------------------------------------------------------------------------------

constexpr uint32_t kHeaderMark1 = 0xDEADC0DE;
constexpr uint32_t kHeaderMark2 = 0xBAADB00B;
constexpr uint32_t kAlignedMark = 0x1234ABCD;
constexpr uint8_t kChunkFill = 0x78;
// The header keeps the size in 32 bits: anything larger is refused rather than recorded wrong.
constexpr uint64_t kLargestHeapBlock = 0xFFFFFFFFull;

// Directly below every heap block handed out.
struct HeapHeader {
    uint64_t zero;
    uint32_t size;
    uint32_t mark1;
    uint32_t mark2;
    uint8_t reserved[12];
};
static_assert(sizeof(HeapHeader) == 32);

int64_t g_Total = 0;
uintptr_t g_ImageBegin = 0;
uintptr_t g_ImageEnd = 0;
bool g_PoolsEnabled = false;
MemoryFailureHandler g_FailureHandler = nullptr;
int g_FrameCount = 0;
bool g_PoolCorrupted = false;
int64_t g_CheckedBlocks = 0;

void MemoryPool_ReportCorruption(const void* block, size_t chunkBytes, uint32_t blockSize)
{
    (void)block, (void)chunkBytes, (void)blockSize;
    g_PoolCorrupted = true;
}

// ---- Pools ------------------------------------------------------------------------------------

class BlockPool;

// A chunk: this header, then the block area. Chunks are never given back.
struct PoolChunk {
    PoolChunk* previous;  // the pool's previous newest chunk
    BlockPool* owner;
};
static_assert(sizeof(PoolChunk) == 16);

// Sorted {first byte, last byte} pairs of every chunk, read as one sorted sequence of addresses.
uintptr_t* g_ChunkTable = nullptr;
int32_t g_ChunkCount = 0;
int32_t g_ChunkCapacity = 0;
bool g_ChunkTableCreated = false;

bool ChunkTable_Insert(uintptr_t first, uintptr_t last)
{
    if (!g_ChunkTableCreated) {
        g_ChunkTable = static_cast<uintptr_t*>(std::malloc(16 * 2 * sizeof(uintptr_t)));
        if (!g_ChunkTable)
            return false;
        g_ChunkCapacity = 16;
        g_ChunkTableCreated = true;
    }
    if (g_ChunkCount + 1 >= g_ChunkCapacity) {
        int32_t capacity = g_ChunkCapacity * 3 / 2;
        void* grown = std::realloc(g_ChunkTable, size_t(capacity) * 2 * sizeof(uintptr_t));
        if (!grown)
            return false;
        g_ChunkTable = static_cast<uintptr_t*>(grown);
        g_ChunkCapacity = capacity;
    }
    int32_t at = 0;
    while (at < g_ChunkCount && g_ChunkTable[at * 2] <= first)
        ++at;
    std::memmove(&g_ChunkTable[(at + 1) * 2], &g_ChunkTable[at * 2],
                 size_t(g_ChunkCount - at) * 2 * sizeof(uintptr_t));
    g_ChunkTable[at * 2] = first;
    g_ChunkTable[at * 2 + 1] = last;
    ++g_ChunkCount;
    return true;
}

// The chunk whose range holds the address, or null.
PoolChunk* ChunkTable_Find(uintptr_t address)
{
    const uintptr_t* words = g_ChunkTable;
    const uintptr_t* end = words + size_t(g_ChunkCount) * 2;
    ptrdiff_t position = std::lower_bound(words, end, address) - words;
    // Odd: start < address <= last byte of that chunk. Even: between chunks.
    if (position % 2 == 0)
        return nullptr;
    return reinterpret_cast<PoolChunk*>(words[position - 1]);
}

class BlockPool {
public:
    constexpr BlockPool(uint32_t blockSize, int32_t blocksPerChunk)
        : m_blockSize(blockSize), m_blocksPerChunk(blocksPerChunk)
    {
    }
    virtual void Reset()
    {
        m_chunks = nullptr;
        m_freeList = nullptr;
        m_used = 0;
        m_free = 0;
    }

    virtual void CheckFreeList()
    {
        if (m_freeList && !m_chunks) {
            MemoryPool_ReportCorruption(m_freeList, ChunkBytes(), m_blockSize);
            std::abort();
        }
        // A loop in the list shows as more blocks than the pool counts free.
        int64_t found = 0;
        for (void* block = m_freeList; block; block = NextFree(block)) {
            ++g_CheckedBlocks;
            if (!InOwnChunk(uintptr_t(block)) || ++found > m_free) {
                MemoryPool_ReportCorruption(block, ChunkBytes(), m_blockSize);
                std::abort();
            }
        }
    }

    virtual uint32_t BlockSize() const { return m_blockSize; }

    virtual bool FreeBlock(void* block)
    {
#ifdef MM_POISON_POOLS
        // A block already on the free list is poisoned: touching it makes the sanitizer report
        // the double free instead of letting it loop the free list.
        (void)*static_cast<volatile const char*>(block);
#endif
        SetNextFree(block, m_freeList);
        Poison(block, m_blockSize);
        m_freeList = block;
        --m_used;
        ++m_free;
        return true;
    }

    void* Alloc(bool clear)
    {
        if (!m_freeList && !AddChunk())
            return nullptr;
        void* block = m_freeList;
        Unpoison(block, m_blockSize);
        std::memcpy(&m_freeList, block, sizeof m_freeList);
        --m_free;
        ++m_used;
        if (clear)
            std::memset(block, 0, m_blockSize);
        return block;
    }

    size_t ChunkBytes() const { return 16 + size_t(m_blockSize) * size_t(m_blocksPerChunk + 2); }

    // The lowest class-aligned address above the chunk header.
    uintptr_t FirstBlock(const PoolChunk* chunk) const
    {
        return (uintptr_t(chunk) + 16 + m_blockSize) & ~uintptr_t(m_blockSize - 1);
    }

    // Whether an address inside one of this pool's chunks is the start of one of its blocks.
    bool IsBlockStart(const PoolChunk* chunk, uintptr_t address) const
    {
        // Classes are powers of two and blocks class-aligned: a mask tells a block start.
        uintptr_t first = FirstBlock(chunk);
        return (address & uintptr_t(m_blockSize - 1)) == 0 && address >= first &&
               address < first + uintptr_t(m_blockSize) * uintptr_t(m_blocksPerChunk);
    }

private:
    static void* NextFree(void* block)
    {
        void* next;
        Unpoison(block, sizeof next);
        std::memcpy(&next, block, sizeof next);
        Poison(block, sizeof next);
        return next;
    }

    static void SetNextFree(void* block, void* next)
    {
        Unpoison(block, sizeof next);
        std::memcpy(block, &next, sizeof next);
    }

    bool InOwnChunk(uintptr_t address) const
    {
        for (const PoolChunk* chunk = m_chunks; chunk; chunk = chunk->previous)
            if (address >= FirstBlock(chunk) && address < uintptr_t(chunk) + ChunkBytes())
                return true;
        return false;
    }

    bool AddChunk()
    {
        size_t bytes = ChunkBytes();
        PoolChunk* chunk = static_cast<PoolChunk*>(std::malloc(bytes));
        if (!chunk)
            return false;
        if (!ChunkTable_Insert(uintptr_t(chunk), uintptr_t(chunk) + bytes - 1)) {
            std::free(chunk);
            return false;
        }
        std::memset(reinterpret_cast<uint8_t*>(chunk) + 16, kChunkFill, bytes - 16);
        chunk->previous = m_chunks;
        chunk->owner = this;
        m_chunks = chunk;
        // Linked from the top down so that blocks are handed out in address order.
        uintptr_t first = FirstBlock(chunk);
        for (int32_t i = m_blocksPerChunk - 1; i >= 0; --i) {
            void* block = reinterpret_cast<void*>(first + uintptr_t(i) * m_blockSize);
            std::memcpy(block, &m_freeList, sizeof m_freeList);
            m_freeList = block;
        }
        m_free += m_blocksPerChunk;
        Poison(reinterpret_cast<uint8_t*>(chunk) + 16, bytes - 16);
        return true;
    }

    PoolChunk* m_chunks = nullptr;
    void* m_freeList = nullptr;   // a free block's first 8 bytes hold the next free block
    int32_t m_used = 0;
    int32_t m_free = 0;
    uint32_t m_blockSize;
    int32_t m_blocksPerChunk;
};

BlockPool g_Pool8(8, 16383);
BlockPool g_Pool16(16, 16383);
BlockPool g_Pool32(32, 8191);
BlockPool g_Pool64(64, 8191);
BlockPool g_Pool128(128, 4095);
BlockPool g_Pool256(256, 4095);
BlockPool g_Pool512(512, 4095);
BlockPool g_Pool16384(16384, 15);

BlockPool* const g_Pools[] = {&g_Pool8,   &g_Pool16,  &g_Pool32,  &g_Pool64,
                              &g_Pool128, &g_Pool256, &g_Pool512, &g_Pool16384};

BlockPool* PoolFor(size_t size)
{
    if (size <= 8)
        return &g_Pool8;
    if (size <= 16)
        return &g_Pool16;
    if (size <= 32)
        return &g_Pool32;
    if (size <= 64)
        return &g_Pool64;
    if (size <= 128)
        return &g_Pool128;
    if (size <= 256)
        return &g_Pool256;
    if (size <= 512)
        return &g_Pool512;
    if (size == 16384)
        return &g_Pool16384;
    return nullptr;
}

// ---- Recognising blocks -------------------------------------------------------------------------

// A block this manager handed out: a pool block (pool set) or a heap block (header set).
struct Block {
    BlockPool* pool = nullptr;
    void* block = nullptr;
    HeapHeader* header = nullptr;
    explicit operator bool() const { return pool || header; }
};

HeapHeader* HeaderAt(uintptr_t address)
{
    if (address < sizeof(HeapHeader) || !Readable(address - sizeof(HeapHeader), sizeof(HeapHeader)))
        return nullptr;
    uintptr_t header = address - sizeof(HeapHeader);
    if (ReadWord(header + offsetof(HeapHeader, mark1)) != kHeaderMark1 ||
        ReadWord(header + offsetof(HeapHeader, mark2)) != kHeaderMark2)
        return nullptr;
    return reinterpret_cast<HeapHeader*>(header);
}

// The block below an aligned pointer that had to be moved, or 0.
uintptr_t UnderAligned(uintptr_t address)
{
    if (address < 8 || !Readable(address - 8, 8) || ReadWord(address - 8) != kAlignedMark)
        return 0;
    uint32_t distance = ReadWord(address - 4);
    if (!(distance & 0x80000000u))
        return 0;
    distance &= 0x7FFFFFFFu;
    return distance <= address ? address - distance : 0;
}

// Finds the block a pointer names; `aligned` also accepts a pointer moved by AllocAligned.
Block Identify(const void* pointer, bool aligned)
{
    Block found;
    uintptr_t address = uintptr_t(pointer);
    // The marks say nothing inside the loaded data file: a file may hold the same words.
    if (address > g_ImageBegin && address < g_ImageEnd)
        return found;
    if (PoolChunk* chunk = g_ChunkTableCreated ? ChunkTable_Find(address) : nullptr) {
        BlockPool* pool = chunk->owner;
        uintptr_t under = 0;
        if (pool->IsBlockStart(chunk, address))
            under = address;
        else if (aligned && (under = UnderAligned(address)) != 0 && !pool->IsBlockStart(chunk, under))
            under = 0;
        if (under) {
            found.pool = pool;
            found.block = reinterpret_cast<void*>(under);
        }
        return found;
    }
    found.header = HeaderAt(address);
    if (!found.header && aligned)
        if (uintptr_t under = UnderAligned(address))
            found.header = HeaderAt(under);
    if (found.header)
        found.block = found.header + 1;
    return found;
}

void Release(const Block& block)
{
    if (block.pool) {
        block.pool->FreeBlock(block.block);
        return;
    }
    g_Total -= block.header->size;
    std::free(block.header);
}

void* HeapAlloc(size_t size, bool clear)
{
    if (uint64_t(size) > kLargestHeapBlock || size > SIZE_MAX - sizeof(HeapHeader))
        return nullptr;
    size_t bytes = size + sizeof(HeapHeader);
    HeapHeader* header = static_cast<HeapHeader*>(clear ? std::calloc(1, bytes) : std::malloc(bytes));
    if (!header)
        return nullptr;
    header->zero = 0;
    header->size = uint32_t(size);
    header->mark1 = kHeaderMark1;
    header->mark2 = kHeaderMark2;
    std::memset(header->reserved, 0, sizeof header->reserved);
    g_Total += int64_t(size);
    return header + 1;
}

void ReportFailure(size_t size)
{
    MemoryFailureHandler handler;
    int64_t total;
    {
        CMutexLock lock(ManagerMutex());
        handler = g_FailureHandler;
        total = g_Total;
    }
    if (!handler)
        return;
    DebugOutput("Total memory used = %ld(0x%08lx) bytes\n", long(total), long(total));
    char text[1024];
    std::snprintf(text, sizeof text, "Memory allocation failed: Attempting to allocate %llu bytes\n",
                  (unsigned long long)size);
    handler(text, 1);
}

// ---- Event log ----------------------------------------------------------------------------------

struct EventLog {
    uint8_t* buffer;
    uint32_t used;
    const char* path;
    int32_t capacity;
};

EventLog* g_EventLog = nullptr;

void EventLog_AppendToFile(const EventLog* log, const void* bytes, size_t n)
{
    if (FILE* file = std::fopen(log->path, "ab")) {
        std::fwrite(bytes, 1, n, file);
        std::fclose(file);
    }
}

void EventLog_Write(EventLog* log, const void* bytes, uint32_t n)
{
    if (log->capacity <= 0) {
        EventLog_AppendToFile(log, bytes, n);
        return;
    }
    if (uint64_t(log->used) + n >= uint64_t(log->capacity)) {
        EventLog_AppendToFile(log, log->buffer, log->used);
        log->used = 0;
    }
    // What still does not fit goes to the file whole, so records keep their order.
    if (n >= uint32_t(log->capacity)) {
        EventLog_AppendToFile(log, bytes, n);
        return;
    }
    std::memcpy(log->buffer + log->used, bytes, n);
    log->used += n;
}

} // namespace

// ---- Entry points -------------------------------------------------------------------------------

void MemoryManager_Init()
{
    CMutexLock lock(ManagerMutex());
#ifndef ORRERY_MALLOC_ONLY
    g_PoolsEnabled = true;
#endif
}

void* MemoryManager_AllocRaw(size_t size, bool clear)
{
    CMutexLock lock(ManagerMutex());
    if (g_PoolsEnabled)
        if (BlockPool* pool = PoolFor(size))
            return pool->Alloc(clear);
    return HeapAlloc(size, clear);
}

void* MemoryManager_Alloc(size_t size, const char* file, int line, bool clear)
{
    if (size == 0)
        return nullptr;
    void* pointer = MemoryManager_AllocRaw(size, clear);
    if (!pointer)
        ReportFailure(size);
    return pointer;
}

void* MemoryManager_AllocAligned(size_t size, size_t alignment, const char* file, int line, bool clear)
{
    if (size == 0 || size > SIZE_MAX - (alignment - 1))
        return nullptr;
    CMutexLock lock(ManagerMutex());
    uint8_t* raw = static_cast<uint8_t*>(MemoryManager_AllocRaw(size + alignment - 1, false));
    if (!raw)
        return nullptr;
    uintptr_t aligned = (uintptr_t(raw) + alignment - 1) & ~uintptr_t(alignment - 1);
    if (aligned != uintptr_t(raw)) {
        WriteWord(aligned - 8, kAlignedMark);
        WriteWord(aligned - 4, uint32_t(aligned - uintptr_t(raw)) | 0x80000000u);
    }
    if (clear)
        std::memset(reinterpret_cast<void*>(aligned), 0, size);
    return reinterpret_cast<void*>(aligned);
}

void MemoryManager_Free(const void* pointer)
{
    if (!pointer)
        return;
    CMutexLock lock(ManagerMutex());
    if (Block block = Identify(pointer, true)) {
        Release(block);
        return;
    }
    // Not ours (a text inside the game data, a stray pointer): the system allocator must never see it.
    DebugOutput("Freeing a block that we didn't alloc: %p\n", pointer);
}

void* MemoryManager_Realloc(void* pointer, size_t size, const char* file, int line)
{
    if (!pointer)
        return size == 0 ? nullptr : MemoryManager_Alloc(size, file, line, true);
    bool ours;
    {
        CMutexLock lock(ManagerMutex());
        Block block = Identify(pointer, false);
        ours = bool(block);
        if (block) {
            uint64_t capacity = block.pool ? block.pool->BlockSize() : block.header->size;
            // Blocks never shrink; sizes compare in 64 bits so that a huge request is not taken
            // for a small one.
            if (capacity >= uint64_t(size))
                return pointer;
            void* grown = MemoryManager_AllocRaw(size, true);
            if (grown) {
                std::memcpy(grown, pointer, capacity);
                Release(block);
                return grown;
            }
        }
    }
    if (!ours) {
        static const char kForeign[] = "Why are we reallocing a block that we didn't alloc?!\n";
        DebugOutput("%s", kForeign);
        Error_Fatal("%s", kForeign);
        return nullptr;
    }
    ReportFailure(size);
    return nullptr;
}

void MemoryManager_ReallocInPlace(void** pointerVariable, size_t size, const char* file, int line)
{
    *pointerVariable = MemoryManager_Realloc(*pointerVariable, size, file, line);
}

bool MemoryManager_IsAllocated(const void* pointer)
{
    if (!pointer)
        return false;
    CMutexLock lock(ManagerMutex());
    return bool(Identify(pointer, true));
}

void MemoryManager_SetLoadedImage(const void* data, size_t length)
{
    CMutexLock lock(ManagerMutex());
    g_ImageBegin = data ? uintptr_t(data) : 0;
    g_ImageEnd = data ? uintptr_t(data) + length : 0;
}

void MemoryManager_PrintUsage()
{
    CMutexLock lock(ManagerMutex());
    // A dump is the moment to look for a damaged free list, before anything else goes wrong.
    if (g_PoolsEnabled)
        for (BlockPool* pool : g_Pools)
            pool->CheckFreeList();
    DebugOutput("Total memory used = %ld(0x%08lx) bytes\n", long(g_Total), long(g_Total));
}

void MemoryManager_CountFrame()
{
    CMutexLock lock(ManagerMutex());
    ++g_FrameCount;
}

void MemoryManager_Checkpoint()
{
}

int64_t MemoryManager_Total()
{
    CMutexLock lock(ManagerMutex());
    return g_Total;
}

void MemoryManager_SetFailureHandler(MemoryFailureHandler handler)
{
    CMutexLock lock(ManagerMutex());
    g_FailureHandler = handler;
}

void MemoryManager_FailureHandler(const char* text, int flag)
{
    (void)flag;
    Error_Fatal("%s", text);
}

void RefLock_Init()
{
    RefMutex();
}

void RefLock_Lock()
{
    RefMutex().Lock();
}

void RefLock_Unlock()
{
    RefMutex().Unlock();
}

void EventLog_Printf(const char* format, ...)
{
    CMutexLock lock(ManagerMutex());
    if (!g_EventLog)
        return;
    char text[512];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    uint32_t n = uint32_t(std::clamp(length, 0, int(sizeof text) - 1));
    uint8_t record[8 + sizeof text] = {'E', 'V', 'N', 'T', uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16),
                                       uint8_t(n >> 24)};
    std::memcpy(record + 8, text, n);
    EventLog_Write(g_EventLog, record, 8 + n);
}

void* Code_Alloc(size_t size)
{
    return MemoryManager_Alloc(size, __FILE__, __LINE__, false);
}

void* Code_Realloc(void* pointer, size_t size)
{
    return MemoryManager_Realloc(pointer, size, __FILE__, __LINE__);
}

void Code_Free(void* pointer)
{
    MemoryManager_Free(pointer);
}

void Memory_FreeBlock(void* pointer)
{
    MemoryManager_Free(pointer);
}
