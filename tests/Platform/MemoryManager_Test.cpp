// The memory manager: pools against the heap, growth, foreign pointers, failures and threads.
#include "engine/Platform/Platform_MemoryManager.h"

#include "engine/Platform/Platform_Thread.h"
#include "engine/Platform/Platform_Timing.h"
#include "engine/Support/Support_Console.h"
#include "tests/support/Test_Support.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_Console;

void Capture(const char* text)
{
    g_Console.emplace_back(text);
}

class MemoryManager : public testing::Test {
protected:
    void SetUp() override
    {
        MemoryManager_Init();
        g_Console.clear();
        Console_SetCaptureHook(Capture);
        Test_ClearErrors();
    }
    void TearDown() override
    {
        Console_SetCaptureHook(nullptr);
        MemoryManager_SetFailureHandler(nullptr);
    }
};

#ifdef ORRERY_MALLOC_ONLY
#define SKIP_WITHOUT_POOLS() GTEST_SKIP() << "every block comes from malloc in this build"
#else
#define SKIP_WITHOUT_POOLS() (void)0
#endif

bool AllZero(const void* p, size_t n)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

bool Pooled(size_t size)
{
    return size <= 512 || size == 16384;
}

TEST_F(MemoryManager, PoolOrHeapBySize)
{
    SKIP_WITHOUT_POOLS();
    struct Case {
        size_t size;
        size_t capacity;  // what a realloc may ask for and keep the block
    };
    const Case cases[] = {{8, 8}, {9, 16}, {600, 600}, {16383, 16383}, {16384, 16384}, {16385, 16385}};
    EXPECT_EQ(MEM_ALLOC(0), nullptr);
    EXPECT_FALSE(MemoryManager_IsAllocated(nullptr));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        int64_t before = MemoryManager_Total();
        unsigned char* p = static_cast<unsigned char*>(MEM_ALLOC(c.size));
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(AllZero(p, c.size));
        EXPECT_TRUE(MemoryManager_IsAllocated(p));
        EXPECT_EQ(MemoryManager_Total() - before, Pooled(c.size) ? 0 : int64_t(c.size));
        if (Pooled(c.size)) {
            EXPECT_EQ(uintptr_t(p) % c.capacity, 0u) << "pool blocks are aligned to their class";
        }

        std::memset(p, 0xA5, c.size);
        EXPECT_EQ(MEM_REALLOC(p, 0), p);
        EXPECT_EQ(MEM_REALLOC(p, c.capacity), p) << "a block grows in place up to its capacity";
        unsigned char* q = static_cast<unsigned char*>(MEM_REALLOC(p, c.capacity + 1));
        ASSERT_NE(q, p);
        EXPECT_TRUE(MemoryManager_IsAllocated(q));
        EXPECT_EQ(MemoryManager_Total() - before, Pooled(c.capacity + 1) ? 0 : int64_t(c.capacity + 1));
        for (size_t i = 0; i < c.size; ++i)
            ASSERT_EQ(q[i], 0xA5) << i;
        MEM_FREE(q);
        EXPECT_EQ(MemoryManager_Total(), before);
    }
}

TEST_F(MemoryManager, GrowthKeepsContentsAndZeroFills)
{
    unsigned char* p = nullptr;
    EXPECT_EQ(MEM_REALLOC(p, 0), nullptr);
    size_t size = 0;
    // Through every pool class and onto the heap, the way engine arrays grow.
    for (size_t next : {5, 20, 64, 100, 511, 513, 16384, 20000}) {
        MEM_GROW(p, next);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(AllZero(p + size, next - size)) << next;
        for (size_t i = 0; i < size; ++i)
            ASSERT_EQ(p[i], uint8_t(i * 7 + 1)) << next;
        for (size_t i = size; i < next; ++i)
            p[i] = uint8_t(i * 7 + 1);
        size = next;
    }
    MEM_FREE(p);
}

TEST_F(MemoryManager, HeapTotalFollowsHeapBlocks)
{
    int64_t before = MemoryManager_Total();
    void* a = MemoryManager_AllocRaw(1000, false);
    void* b = MEM_ALLOC(70000);
    EXPECT_EQ(MemoryManager_Total(), before + 71000);
    g_Console.clear();
    MemoryManager_PrintUsage();
    char expected[100];
    std::snprintf(expected, sizeof expected, "Total memory used = %ld(0x%08lx) bytes\n", long(before + 71000),
                  long(before + 71000));
    ASSERT_EQ(g_Console.size(), 1u);
    EXPECT_EQ(g_Console[0], expected);
    MEM_FREE(a);
    EXPECT_EQ(MemoryManager_Total(), before + 70000);
    MEM_FREE(b);
    EXPECT_EQ(MemoryManager_Total(), before);
}

TEST_F(MemoryManager, ForeignPointersAreReportedAndLeftAlone)
{
    static unsigned char inData[256];  // stands for a text inside the loaded game data
    void* system = std::malloc(64);
    unsigned char* pooled = static_cast<unsigned char*>(MEM_ALLOC(48));
    unsigned char* heap = static_cast<unsigned char*>(MEM_ALLOC(4000));
    int64_t total = MemoryManager_Total();

    for (const void* foreign : {(const void*)(inData + 128), (const void*)system, (const void*)(pooled + 16),
                                (const void*)(heap + 8)}) {
        g_Console.clear();
        EXPECT_FALSE(MemoryManager_IsAllocated(foreign));
        MEM_FREE(foreign);
        ASSERT_EQ(g_Console.size(), 1u);
        EXPECT_NE(g_Console[0].find("didn't alloc"), std::string::npos) << g_Console[0];
    }
    EXPECT_EQ(MemoryManager_Total(), total);
    // Still whole: had the system allocator seen `system`, the sanitizer would report a double free.
    std::memset(system, 1, 64);
    std::free(system);
    EXPECT_TRUE(MemoryManager_IsAllocated(pooled));
    EXPECT_TRUE(MemoryManager_IsAllocated(heap));
    MEM_FREE(pooled);
    MEM_FREE(heap);
    MEM_FREE(nullptr);
}

TEST_F(MemoryManager, ReallocOfAForeignBlockIsFatal)
{
    static unsigned char inData[256];
    g_Console.clear();
    EXPECT_THROW(MEM_REALLOC(inData + 64, 300), FatalError);
    ASSERT_EQ(Test_Errors().size(), 1u);
    EXPECT_EQ(Test_Errors()[0], "Why are we reallocing a block that we didn't alloc?!\n");
    ASSERT_FALSE(g_Console.empty());
    EXPECT_EQ(g_Console[0], "Why are we reallocing a block that we didn't alloc?!\n");
}

TEST_F(MemoryManager, FailuresGoThroughTheHandler)
{
    // Without a handler a failure is silent.
    EXPECT_EQ(MEM_ALLOC(size_t(1) << 32), nullptr);
    EXPECT_TRUE(Test_Errors().empty());

    MemoryManager_SetFailureHandler(MemoryManager_FailureHandler);
    EXPECT_EQ(MEM_ALLOC(0), nullptr) << "size 0 is no failure";
    EXPECT_TRUE(Test_Errors().empty());

    struct Case {
        size_t size;
        const char* text;
    };
    // Sizes past 32 bits are refused, never recorded as their low bits.
    const Case cases[] = {
        {size_t(1) << 32, "Memory allocation failed: Attempting to allocate 4294967296 bytes\n"},
        {(size_t(1) << 32) + 8, "Memory allocation failed: Attempting to allocate 4294967304 bytes\n"},
        {SIZE_MAX, "Memory allocation failed: Attempting to allocate 18446744073709551615 bytes\n"},
    };
    unsigned char* block = static_cast<unsigned char*>(MEM_ALLOC(8));
    block[0] = 42;
    for (const Case& c : cases) {
        Test_ClearErrors();
        EXPECT_THROW(MEM_ALLOC(c.size), FatalError);
        EXPECT_THROW(MEM_REALLOC(block, c.size), FatalError);
        ASSERT_EQ(Test_Errors().size(), 2u);
        EXPECT_EQ(Test_Errors()[0], c.text);
        EXPECT_EQ(Test_Errors()[1], c.text);
        EXPECT_EQ(block[0], 42) << "the old block stays valid";
    }
    // A handler that returns: the caller gets null and keeps its block.
    Test_SetThrowOnFatal(false);
    EXPECT_EQ(MEM_REALLOC(block, size_t(1) << 32), nullptr);
    Test_SetThrowOnFatal(true);
    EXPECT_TRUE(MemoryManager_IsAllocated(block));
    MEM_FREE(block);
}

TEST_F(MemoryManager, AlignedBlocks)
{
    int64_t before = MemoryManager_Total();
    for (size_t size : {1, 100, 385, 600, 20000}) {
        SCOPED_TRACE(size);
        unsigned char* p = static_cast<unsigned char*>(MemoryManager_AllocAligned(size, 128, __FILE__, __LINE__, true));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(uintptr_t(p) % 128, 0u);
        EXPECT_TRUE(AllZero(p, size));
        EXPECT_TRUE(MemoryManager_IsAllocated(p));
        std::memset(p, 0xEE, size);
        MEM_FREE(p);
    }
    EXPECT_EQ(MemoryManager_Total(), before);
    EXPECT_EQ(MemoryManager_AllocAligned(0, 128, __FILE__, __LINE__, true), nullptr);
}

TEST_F(MemoryManager, AlignedPoolBlockGoesBackWhole)
{
    SKIP_WITHOUT_POOLS();
    // 100 + 127 bytes come from the 256-byte class; the block under the aligned pointer is freed,
    // so the pool hands that same block out next.
    void* p = MemoryManager_AllocAligned(100, 128, __FILE__, __LINE__, false);
    ASSERT_NE(p, nullptr);
    MEM_FREE(p);
    void* again = MEM_ALLOC(200);
    EXPECT_EQ(uintptr_t(again), uintptr_t(p) & ~uintptr_t(255));
    MEM_FREE(again);
}

#if defined(__SANITIZE_ADDRESS__)
TEST_F(MemoryManager, SanitizerSeesUseAfterFree)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            volatile unsigned char* p = static_cast<unsigned char*>(MEM_ALLOC(16));
            MEM_FREE(const_cast<unsigned char*>(p));
            p[3] = 1;
        },
        "AddressSanitizer");
#ifndef ORRERY_MALLOC_ONLY
    // A second free of a pool block would loop the free list; the sanitizer stops it instead.
    EXPECT_DEATH(
        {
            void* p = MEM_ALLOC(40);
            MEM_FREE(p);
            MEM_FREE(p);
        },
        "AddressSanitizer");
#endif
}
#endif

TEST_F(MemoryManager, EventLogWithoutLogWritesNothing)
{
    EventLog_Printf("room %d", 3);
    EXPECT_TRUE(g_Console.empty());
}

// Blocks of every class pass between threads without being handed out twice.
TEST_F(MemoryManager, ThreadsShareThePools)
{
    struct Worker {
        CThread thread;
        int seed = 0;
        bool ok = true;
    };
    static const size_t kSizes[] = {8, 16, 24, 64, 100, 256, 512, 600, 16384};
    Worker workers[4];
    for (int w = 0; w < 4; ++w) {
        workers[w].seed = w + 1;
        ASSERT_TRUE(workers[w].thread.Start(
            [](CThread* thread) {
                Worker* worker = static_cast<Worker*>(thread->userData);
                std::vector<unsigned char*> blocks;
                for (int round = 0; round < 2000; ++round) {
                    size_t size = kSizes[(round + worker->seed) % 9];
                    unsigned char* p = static_cast<unsigned char*>(MEM_ALLOC_UNCLEARED(size));
                    std::memset(p, worker->seed, size);
                    blocks.push_back(p);
                    if (blocks.size() > 50) {
                        for (unsigned char* b : blocks) {
                            if (b[0] != worker->seed)
                                worker->ok = false;
                            MEM_FREE(b);
                        }
                        blocks.clear();
                    }
                }
                for (unsigned char* b : blocks)
                    MEM_FREE(b);
            },
            &workers[w], "worker", 0));
    }
    for (Worker& worker : workers) {
        worker.thread.Join();
        EXPECT_TRUE(worker.ok) << worker.seed;
        EXPECT_FALSE(worker.thread.running);
    }
}

// The reference lock is its own mutex: holding it must not stop another thread's allocations.
TEST_F(MemoryManager, RefLockIsSeparate)
{
    RefLock_Init();
    RefLock_Lock();
    RefLock_Lock();  // recursive
    std::atomic<bool> done{false};
    CThread thread;
    ASSERT_TRUE(thread.Start(
        [](CThread* t) {
            MEM_FREE(MEM_ALLOC(32));
            static_cast<std::atomic<bool>*>(t->userData)->store(true);
        },
        &done, "alloc", 0));
    for (int i = 0; i < 5000 && !done; ++i)
        Thread_Sleep(1);
    bool finished = done;
    RefLock_Unlock();
    RefLock_Unlock();
    thread.Join();
    EXPECT_TRUE(finished);
}

} // namespace
