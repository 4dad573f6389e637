// The microsecond clock, sleeps and the frame timer.
#pragma once

#include <cstdint>

void Timing_Init();
// Microseconds since Timing_Init.
int64_t Timing_Time();
// The monotonic clock's reading at Timing_Init, in microseconds.
int64_t Timing_StartTime();
void Timing_Sleep(int64_t microseconds);
// Waits with microsecond precision: sleeps all but the last millisecond, then spins through it.
void Timing_Spin(int64_t microseconds);

// A clock that stands in for the monotonic one (tests): `now` answers microseconds, `wait` lets the
// given time pass. Null restores the real clock.
struct TimingClock {
    int64_t (*now)();
    void (*wait)(int64_t microseconds);
};
void Timing_SetClock(const TimingClock* clock);

class CFrameTimer {
public:
    int64_t elapsed = 0;        // microseconds of frames counted while not paused
    int64_t lastTick = 0;       // microseconds
    bool paused = false;
    double rate = 0.0;          // frames per second; 0 or below measures real time
    int64_t lastDuration = 0;   // microseconds

    void Reset(double targetRate);
    void Restart();
    void Tick();
    double GetFPS() const;
};
