// Memory-manager blocks passing between the main thread and other threads while both keep
// allocating. Built with ThreadSanitizer by scripts/tsan.sh; an ordinary test otherwise.
#include "engine/Platform/Platform_MemoryManager.h"

#include "tests/support/Test_Support.h"

#include <cstring>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

// A block stamped with its serial number at both ends: a block handed out twice shows another
// holder's stamp.
struct Stamped {
    unsigned char* block;
    size_t size;
    uint64_t serial;
};

Stamped Make(size_t size, uint64_t serial)
{
    Stamped s{static_cast<unsigned char*>(MEM_ALLOC_UNCLEARED(size)), size, serial};
    std::memcpy(s.block, &serial, 8);
    std::memcpy(s.block + size - 8, &serial, 8);
    return s;
}

bool CheckAndFree(const Stamped& s)
{
    uint64_t first, last;
    std::memcpy(&first, s.block, 8);
    std::memcpy(&last, s.block + s.size - 8, 8);
    MEM_FREE(s.block);
    return first == s.serial && last == s.serial;
}

#ifdef ORRERY_MALLOC_ONLY
#define SKIP_WITHOUT_POOLS() GTEST_SKIP() << "every block comes from malloc in this build"
#else
#define SKIP_WITHOUT_POOLS() (void)0
#endif

} // namespace

TEST(MemoryManagerThreads, BlocksCrossThreadsBothWays)
{
    MemoryManager_Init();
    constexpr int kWorkers = 3;
    constexpr uint64_t kBlocks = 6000;
    static const size_t kSizes[] = {8, 16, 24, 64, 100, 256, 512, 16384, 600};
    std::mutex mutex;
    std::vector<Stamped> toWorkers, toMain;
    bool mainDone = false;
    int workersDone = 0;
    int bad = 0;

    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back([&, w] {
            uint64_t serial = (uint64_t(w) + 1) << 40;
            int localBad = 0;
            for (;;) {
                std::vector<Stamped> taken;
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    if (toWorkers.empty() && mainDone)
                        break;
                    taken.swap(toWorkers);
                }
                std::vector<Stamped> made;
                for (const Stamped& s : taken) {
                    localBad += !CheckAndFree(s);
                    made.push_back(Make(s.size, ++serial));
                }
                std::lock_guard<std::mutex> lock(mutex);
                toMain.insert(toMain.end(), made.begin(), made.end());
            }
            std::lock_guard<std::mutex> lock(mutex);
            bad += localBad;
            ++workersDone;
        });

    int mainBad = 0;
    for (uint64_t i = 1;; ++i) {
        std::vector<Stamped> back;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (i <= kBlocks)
                toWorkers.push_back(Make(kSizes[i % 9], i));
            else
                mainDone = true;
            back.swap(toMain);
            if (mainDone && back.empty() && workersDone == kWorkers)
                break;
        }
        for (const Stamped& s : back)
            mainBad += !CheckAndFree(s);
    }
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(mainBad, 0);
}

// The main thread's blocks freed on another thread serve its later allocations.
TEST(MemoryManagerThreads, BlocksFreedElsewhereComeBack)
{
    SKIP_WITHOUT_POOLS();
    MemoryManager_Init();
    constexpr int kRounds = 20;
    constexpr int kPerRound = 15;  // one chunk of the 16384-byte class
    std::set<void*> seen;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<Stamped> blocks;
        for (int i = 0; i < kPerRound; ++i) {
            blocks.push_back(Make(16384, uint64_t(round * kPerRound + i)));
            seen.insert(blocks.back().block);
        }
        bool ok = true;
        std::thread([&] {
            for (const Stamped& s : blocks)
                ok &= CheckAndFree(s);
        }).join();
        EXPECT_TRUE(ok) << round;
    }
    // Without reuse every round would take a chunk of its own: 300 addresses.
    EXPECT_LE(seen.size(), size_t(3 * kPerRound));
}
