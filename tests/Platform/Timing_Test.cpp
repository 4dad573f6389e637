// The microsecond clock, sleeps, the frame timer, threads and mutexes.
#include "engine/Platform/Platform_Timing.h"

#include "engine/Platform/Platform_Thread.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

int64_t Monotonic()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// Each clock reading is bracketed by two monotonic readings, so the clock's interval must lie
// inside the monotonic one: a clock that runs slow or fast by even a fraction of a percent fails.
TEST(Timing, ClockRunsAtTheMonotonicRate)
{
    Timing_Init();
    int64_t a0 = Monotonic();
    int64_t t0 = Timing_Time();
    int64_t a1 = Monotonic();
    EXPECT_GE(t0, 0);
    EXPECT_LT(t0, 1000000);
    Timing_Sleep(50000);
    int64_t b0 = Monotonic();
    int64_t t1 = Timing_Time();
    int64_t b1 = Monotonic();
    EXPECT_GE(t1 - t0, 50000) << "a sleep lasts at least its time";
    EXPECT_GE(t1 - t0, b0 - a1 - 1);
    EXPECT_LE(t1 - t0, b1 - a0 + 1);
}

TEST(Timing, SpinWaitsItsTime)
{
    Timing_Init();
    int64_t t0 = Timing_Time();
    Timing_Spin(2000);
    EXPECT_GE(Timing_Time() - t0, 2000);
    Timing_Sleep(0);
    Timing_Sleep(-5);
}

TEST(FrameTimer, FixedRateAdvancesByThePeriod)
{
    Timing_Init();
    CFrameTimer timer;
    timer.Reset(60.0);
    int64_t start = timer.lastTick;
    for (int i = 0; i < 3; ++i)
        timer.Tick();
    EXPECT_EQ(timer.lastTick, start + 3 * 16666);
    EXPECT_EQ(timer.lastDuration, 16666);
    EXPECT_EQ(timer.elapsed, 3 * 16666);
    timer.paused = true;
    timer.Tick();
    EXPECT_EQ(timer.lastTick, start + 4 * 16666);
    EXPECT_EQ(timer.elapsed, 3 * 16666) << "paused frames are not counted";
    EXPECT_EQ(timer.GetFPS(), 60.0);

    timer.Restart();
    EXPECT_EQ(timer.rate, 60.0);
    EXPECT_EQ(timer.elapsed, 0);
    EXPECT_FALSE(timer.paused);
}

TEST(FrameTimer, UnsetRateMeasuresRealTime)
{
    Timing_Init();
    CFrameTimer timer;
    timer.Reset(0.0);
    EXPECT_EQ(timer.lastTick, 0);
    EXPECT_EQ(timer.GetFPS(), 30.0) << "no frame measured yet";
    timer.lastTick = Timing_Time();
    Timing_Sleep(3000);
    timer.Tick();
    EXPECT_GE(timer.lastDuration, 3000);
    EXPECT_EQ(timer.elapsed, timer.lastDuration);
    timer.lastDuration = 2000;
    EXPECT_EQ(timer.GetFPS(), 500.0);
}

TEST(Thread, RunsUntilAskedToQuit)
{
    struct Shared {
        CMutex mutex{"TermMutex"};
        int count = 0;
    } shared;
    CThread thread;
    ASSERT_TRUE(thread.Start(
        [](CThread* t) {
            Shared* s = static_cast<Shared*>(t->userData);
            while (!t->quitRequest) {
                CMutexLock lock(s->mutex);
                ++s->count;
                Thread_Sleep(1);
            }
        },
        &shared, "worker", 0));
    EXPECT_TRUE(thread.running);
    for (;;) {
        CMutexLock outer(shared.mutex);
        CMutexLock inner(shared.mutex);  // recursive: the holder may lock again
        if (shared.count >= 3)
            break;
        Thread_Sleep(1);
    }
    thread.quitRequest = true;
    thread.Join();
    EXPECT_FALSE(thread.running);
    EXPECT_EQ(thread.creationError, 0);
}

} // namespace
