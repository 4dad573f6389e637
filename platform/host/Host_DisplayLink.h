// The display link of the Linux host: paces refreshes by the window's vsync when the swap waits for
// it, else by a repeating timer. Either way it sleeps between refreshes, never spins.
#pragma once

#include <cstdint>

class CHostDisplayLink {
public:
    // The timer's interval: the phone's fallback timer runs at 120 refreshes a second.
    static constexpr int64_t kTimerInterval = 1000000 / 120;   // microseconds

    // Waits for the next refresh. A swap that waited for the display has already used up the
    // interval, so this only sleeps when nothing waited (no vsync, offscreen, no frame shown).
    void Wait();
    // Seconds of the monotonic clock.
    static double Now();

private:
    int64_t m_next = -1;   // microseconds of the next refresh
};
