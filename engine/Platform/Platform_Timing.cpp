// The microsecond clock, sleeps and the frame timer.
#include "engine/Platform/Platform_Timing.h"

#include "engine/Support/Support_Convert.h"

#include <ctime>
#include <unistd.h>

namespace {

// Set once at start-up, before any other thread reads the clock.
int64_t g_Origin = 0;
// A stand-in clock (tests); null for the monotonic clock.
const TimingClock* g_Clock = nullptr;

// The monotonic clock already counts nanoseconds: no tick factor to get wrong.
int64_t MonotonicMicroseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

} // namespace

void Timing_Init()
{
    g_Origin = MonotonicMicroseconds();
}

int64_t Timing_Time()
{
    if (g_Clock)
        return g_Clock->now();
    return MonotonicMicroseconds() - g_Origin;
}

void Timing_SetClock(const TimingClock* clock)
{
    g_Clock = clock;
}

int64_t Timing_StartTime()
{
    return g_Origin;
}

void Timing_Sleep(int64_t microseconds)
{
    if (microseconds <= 0)
        return;
    if (g_Clock) {
        g_Clock->wait(microseconds);
        return;
    }
    // usleep may wake early; sleep again for whatever the clock says is left.
    int64_t end = Timing_Time() + microseconds;
    for (int64_t left = microseconds; left > 0; left = end - Timing_Time())
        usleep(useconds_t(left));
}

void Timing_Spin(int64_t microseconds)
{
    if (microseconds <= 0)
        return;
    if (g_Clock) {
        g_Clock->wait(microseconds);
        return;
    }
    // Sleeping through all but the last millisecond keeps the microsecond precision without
    // holding a whole core for the length of the wait.
    int64_t end = Timing_Time() + microseconds;
    if (microseconds > 1000)
        Timing_Sleep(microseconds - 1000);
    while (Timing_Time() < end) {
    }
}

void CFrameTimer::Reset(double targetRate)
{
    rate = targetRate;
    elapsed = 0;
    lastTick = rate > 0.0 ? Timing_Time() : 0;
    lastDuration = 0;
    paused = false;
}

void CFrameTimer::Restart()
{
    Reset(rate);
}

void CFrameTimer::Tick()
{
    int64_t duration;
    if (rate > 0.0) {
        // A fixed period: the game runs at its set speed whatever the real frame took.
        duration = Real_ToInt64(1000000.0 / rate);
        lastTick += duration;
    } else {
        int64_t now = Timing_Time();
        duration = now - lastTick;
        lastTick = now;
    }
    lastDuration = duration;
    if (!paused)
        elapsed += duration;
}

double CFrameTimer::GetFPS() const
{
    if (rate > 0.0)
        return rate;
    if (lastDuration >= 1)
        return 1000000.0 / double(lastDuration);
    return 30.0;
}
