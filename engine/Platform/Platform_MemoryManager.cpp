// The engine's memory manager: size-class pools (the main thread's without a lock, a shared set
// under the mutex for the other threads), marked heap blocks, the heap total, the reference lock and
// the binary event log.
#include "engine/Platform/Platform_MemoryManager.h"

#include "engine/Code/Code_Error.h"
#include "engine/Platform/Platform_Thread.h"
#include "engine/Support/Support_Console.h"

#include <algorithm>
#include <array>
#include <atomic>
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

// Heap blocks come and go on every thread without the mutex: the total is atomic.
std::atomic<int64_t> g_Total{0};
std::atomic<uintptr_t> g_ImageBegin{0};
std::atomic<uintptr_t> g_ImageEnd{0};
std::atomic<bool> g_PoolsEnabled{false};
MemoryFailureHandler g_FailureHandler = nullptr;
std::atomic<int> g_FrameCount{0};
bool g_PoolCorrupted = false;
int64_t g_CheckedBlocks = 0;

// The thread that started the manager (the engine's main thread) has pools of its own that it uses
// without the mutex; every other thread shares a second set under the mutex.
bool g_MainArenaClaimed = false;
thread_local bool t_MainArena = false;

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

// Chunks start on a 64 KB boundary and are longer than that, so each 64 KB span of the address
// space holds at most one chunk's bytes: a two-level table indexed by span finds the chunk under
// any address in constant time. Entries are only ever added; readers on any thread load them
// without the mutex.
constexpr int kSpanShift = 16;
constexpr size_t kChunkAlignment = size_t(1) << kSpanShift;
constexpr int kLeafBits = 16;
constexpr int kAddressBits = 48;
constexpr int kRootBits = kAddressBits - kSpanShift - kLeafBits;
constexpr uintptr_t kLeafMask = (uintptr_t(1) << kLeafBits) - 1;

using ChunkSlot = std::atomic<PoolChunk*>;
std::atomic<ChunkSlot*> g_ChunkMap[size_t(1) << kRootBits];

ChunkSlot* ChunkMap_Leaf(uintptr_t span)
{
    return g_ChunkMap[span >> kLeafBits].load(std::memory_order_acquire);
}

// The chunk whose spans cover the address (the address may still lie past that chunk's end).
PoolChunk* ChunkMap_Find(uintptr_t address)
{
    if (address >> kAddressBits)
        return nullptr;
    uintptr_t span = address >> kSpanShift;
    ChunkSlot* leaf = ChunkMap_Leaf(span);
    return leaf ? leaf[span & kLeafMask].load(std::memory_order_acquire) : nullptr;
}

bool ChunkMap_Insert(PoolChunk* chunk, size_t bytes)
{
    uintptr_t first = uintptr_t(chunk) >> kSpanShift;
    uintptr_t last = (uintptr_t(chunk) + bytes - 1) >> kSpanShift;
    if (last >> (kAddressBits - kSpanShift))
        return false;
    CMutexLock lock(ManagerMutex());
    // Every leaf first, so that a failure leaves no entry behind.
    for (uintptr_t span = first; span <= last; ++span) {
        if (ChunkMap_Leaf(span))
            continue;
        void* leaf = std::calloc(size_t(1) << kLeafBits, sizeof(ChunkSlot));
        if (!leaf)
            return false;
        g_ChunkMap[span >> kLeafBits].store(static_cast<ChunkSlot*>(leaf), std::memory_order_release);
    }
    for (uintptr_t span = first; span <= last; ++span)
        ChunkMap_Leaf(span)[span & kLeafMask].store(chunk, std::memory_order_release);
    return true;
}

class BlockPool final {
public:
    constexpr BlockPool(uint32_t blockSize, int32_t blocksPerChunk, bool mainArena)
        : m_blockSize(blockSize), m_blocksPerChunk(blocksPerChunk), m_mainArena(mainArena)
    {
    }
    virtual void Reset()
    {
        m_chunks = nullptr;
        m_freeList = nullptr;
        m_used = 0;
        m_free = 0;
        m_returned.store(nullptr, std::memory_order_relaxed);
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
        CheckNotFree(block);
        SetNextFree(block, m_freeList);
        Poison(block, m_blockSize);
        m_freeList = block;
        --m_used;
        ++m_free;
        return true;
    }

    // A main-thread block freed on another thread waits on a list of its own until the main thread
    // runs out of free blocks and takes the whole list over.
    void ReturnBlock(void* block)
    {
        CheckNotFree(block);
        void* head = m_returned.load(std::memory_order_relaxed);
        do {
            SetNextFree(block, head);
            Poison(block, m_blockSize);
        } while (!m_returned.compare_exchange_weak(head, block, std::memory_order_release,
                                                   std::memory_order_relaxed));
    }

    void* Alloc(bool clear)
    {
        if (!m_freeList && !TakeReturned() && !AddChunk())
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

    bool MainArena() const { return m_mainArena; }

    size_t ChunkBytes() const { return 16 + size_t(m_blockSize) * size_t(m_blocksPerChunk + 2); }

    bool InChunk(const PoolChunk* chunk, uintptr_t address) const
    {
        return address - uintptr_t(chunk) < ChunkBytes();
    }

    // The lowest class-aligned address above the chunk header.
    uintptr_t FirstBlock(const PoolChunk* chunk) const
    {
        return (uintptr_t(chunk) + 16 + m_blockSize) & ~uintptr_t(m_blockSize - 1);
    }

    // Whether an address is the start of one of the chunk's blocks.
    bool IsBlockStart(const PoolChunk* chunk, uintptr_t address) const
    {
        // Classes are powers of two and blocks class-aligned: a mask tells a block start.
        uintptr_t first = FirstBlock(chunk);
        return (address & uintptr_t(m_blockSize - 1)) == 0 && address >= first &&
               address < first + uintptr_t(m_blockSize) * uintptr_t(m_blocksPerChunk);
    }

private:
    static void CheckNotFree(void* block)
    {
#ifdef MM_POISON_POOLS
        // A block already on a free list is poisoned: touching it makes the sanitizer report the
        // double free instead of letting it loop the free list.
        (void)*static_cast<volatile const char*>(block);
#else
        (void)block;
#endif
    }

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
            if (address >= FirstBlock(chunk) && InChunk(chunk, address))
                return true;
        return false;
    }

    bool TakeReturned()
    {
        if (!m_returned.load(std::memory_order_relaxed))
            return false;
        void* list = m_returned.exchange(nullptr, std::memory_order_acquire);
        int32_t count = 0;
        for (void* block = list; block; block = NextFree(block))
            ++count;
        m_freeList = list;
        m_free += count;
        m_used -= count;
        return count > 0;
    }

    bool AddChunk()
    {
        size_t bytes = ChunkBytes();
        void* memory = nullptr;
        if (posix_memalign(&memory, kChunkAlignment, bytes) != 0)
            return false;
        PoolChunk* chunk = static_cast<PoolChunk*>(memory);
        std::memset(reinterpret_cast<uint8_t*>(chunk) + 16, kChunkFill, bytes - 16);
        chunk->previous = m_chunks;
        chunk->owner = this;
        if (!ChunkMap_Insert(chunk, bytes)) {
            std::free(chunk);
            return false;
        }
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
    bool m_mainArena;
    std::atomic<void*> m_returned{nullptr};  // main arena: blocks other threads freed
};

constexpr int kClassCount = 8;

#define MM_POOL_CLASSES(main)                                                                        \
    {                                                                                                \
        {8, 16383, main}, {16, 16383, main}, {32, 8191, main}, {64, 8191, main}, {128, 4095, main},  \
            {256, 4095, main}, {512, 4095, main}, { 16384, 15, main }                                \
    }
BlockPool g_MainPools[kClassCount] = MM_POOL_CLASSES(true);
BlockPool g_SharedPools[kClassCount] = MM_POOL_CLASSES(false);
#undef MM_POOL_CLASSES

// Class of sizes 0 to 512 by (size + 7) / 8: the first class that fits.
constexpr auto kClassOfEighths = [] {
    std::array<int8_t, 65> table{};
    for (int eighths = 0; eighths <= 64; ++eighths) {
        int pool = 0;
        while ((8 << pool) < eighths * 8)
            ++pool;
        table[size_t(eighths)] = int8_t(pool);
    }
    return table;
}();

// The pool class of a size, or -1 for none.
inline int PoolClass(size_t size)
{
    if (size <= 512)
        return kClassOfEighths[(size + 7) >> 3];
    return size == 16384 ? kClassCount - 1 : -1;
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
inline Block Identify(const void* pointer, bool aligned)
{
    Block found;
    uintptr_t address = uintptr_t(pointer);
    if (PoolChunk* chunk = ChunkMap_Find(address)) {
        BlockPool* pool = chunk->owner;
        if (pool->IsBlockStart(chunk, address)) {
            found.pool = pool;
            found.block = const_cast<void*>(pointer);
            return found;
        }
        if (pool->InChunk(chunk, address)) {
            uintptr_t under = aligned ? UnderAligned(address) : 0;
            if (under && pool->IsBlockStart(chunk, under)) {
                found.pool = pool;
                found.block = reinterpret_cast<void*>(under);
            }
            return found;
        }
    }
    // The marks say nothing inside the loaded data file: a file may hold the same words.
    if (address > g_ImageBegin.load(std::memory_order_relaxed) &&
        address < g_ImageEnd.load(std::memory_order_relaxed))
        return found;
    found.header = HeaderAt(address);
    if (!found.header && aligned)
        if (uintptr_t under = UnderAligned(address))
            found.header = HeaderAt(under);
    if (found.header)
        found.block = found.header + 1;
    return found;
}

inline void PoolFree(BlockPool* pool, void* block)
{
    if (pool->MainArena()) {
        if (t_MainArena)
            pool->FreeBlock(block);
        else
            pool->ReturnBlock(block);
        return;
    }
    CMutexLock lock(ManagerMutex());
    pool->FreeBlock(block);
}

void HeapFree(HeapHeader* header)
{
    g_Total.fetch_sub(header->size, std::memory_order_relaxed);
    std::free(header);
}

inline void Release(const Block& block)
{
    if (block.pool)
        PoolFree(block.pool, block.block);
    else
        HeapFree(block.header);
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
    g_Total.fetch_add(int64_t(size), std::memory_order_relaxed);
    return header + 1;
}

// A new block of at least `size` bytes; `capacity` receives how many it really has.
inline void* Allocate(size_t size, bool clear, size_t& capacity)
{
    int poolClass = PoolClass(size);
    if (poolClass >= 0) {
        if (t_MainArena) {
            capacity = g_MainPools[poolClass].BlockSize();
            return g_MainPools[poolClass].Alloc(clear);
        }
        if (g_PoolsEnabled.load(std::memory_order_relaxed)) {
            capacity = g_SharedPools[poolClass].BlockSize();
            CMutexLock lock(ManagerMutex());
            return g_SharedPools[poolClass].Alloc(clear);
        }
    }
    capacity = size;
    return HeapAlloc(size, clear);
}

inline void* Allocate(size_t size, bool clear)
{
    size_t capacity;
    return Allocate(size, clear, capacity);
}

void ReportFailure(size_t size)
{
    MemoryFailureHandler handler;
    {
        CMutexLock lock(ManagerMutex());
        handler = g_FailureHandler;
    }
    if (!handler)
        return;
    int64_t total = g_Total.load(std::memory_order_relaxed);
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
    g_PoolsEnabled.store(true, std::memory_order_relaxed);
    // The first thread to start the manager is the engine's main thread.
    if (!g_MainArenaClaimed) {
        g_MainArenaClaimed = true;
        t_MainArena = true;
    }
#endif
}

void* MemoryManager_AllocRaw(size_t size, bool clear)
{
    return Allocate(size, clear);
}

void* MemoryManager_Alloc(size_t size, const char* file, int line, bool clear)
{
    if (size == 0)
        return nullptr;
    void* pointer = Allocate(size, clear);
    if (!pointer)
        ReportFailure(size);
    return pointer;
}

void* MemoryManager_AllocAligned(size_t size, size_t alignment, const char* file, int line, bool clear)
{
    if (size == 0 || size > SIZE_MAX - (alignment - 1))
        return nullptr;
    uint8_t* raw = static_cast<uint8_t*>(Allocate(size + alignment - 1, false));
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
    Block block = Identify(pointer, false);
    if (!block) {
        static const char kForeign[] = "Why are we reallocing a block that we didn't alloc?!\n";
        DebugOutput("%s", kForeign);
        Error_Fatal("%s", kForeign);
        return nullptr;
    }
    uint64_t capacity = block.pool ? block.pool->BlockSize() : block.header->size;
    // Blocks never shrink; sizes compare in 64 bits so that a huge request is not taken for a
    // small one.
    if (capacity >= uint64_t(size))
        return pointer;
    // Only the bytes past the old contents need clearing: up to the new block's capacity, which a
    // later growth in place hands out as they are.
    size_t newCapacity;
    void* grown = Allocate(size, false, newCapacity);
    if (!grown) {
        ReportFailure(size);
        return nullptr;
    }
    std::memcpy(grown, pointer, capacity);
    std::memset(static_cast<uint8_t*>(grown) + capacity, 0, newCapacity - capacity);
    Release(block);
    return grown;
}

void MemoryManager_ReallocInPlace(void** pointerVariable, size_t size, const char* file, int line)
{
    *pointerVariable = MemoryManager_Realloc(*pointerVariable, size, file, line);
}

bool MemoryManager_IsAllocated(const void* pointer)
{
    return pointer && bool(Identify(pointer, true));
}

void MemoryManager_SetLoadedImage(const void* data, size_t length)
{
    g_ImageBegin.store(data ? uintptr_t(data) : 0, std::memory_order_relaxed);
    g_ImageEnd.store(data ? uintptr_t(data) + length : 0, std::memory_order_relaxed);
}

void MemoryManager_PrintUsage()
{
    CMutexLock lock(ManagerMutex());
    // A dump is the moment to look for a damaged free list, before anything else goes wrong. The
    // main thread's lists are walked only by the main thread.
    if (g_PoolsEnabled.load(std::memory_order_relaxed)) {
        if (t_MainArena)
            for (BlockPool& pool : g_MainPools)
                pool.CheckFreeList();
        for (BlockPool& pool : g_SharedPools)
            pool.CheckFreeList();
    }
    int64_t total = g_Total.load(std::memory_order_relaxed);
    DebugOutput("Total memory used = %ld(0x%08lx) bytes\n", long(total), long(total));
}

void MemoryManager_CountFrame()
{
    g_FrameCount.fetch_add(1, std::memory_order_relaxed);
}

void MemoryManager_Checkpoint()
{
}

int64_t MemoryManager_Total()
{
    return g_Total.load(std::memory_order_relaxed);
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
