// The display link of the Linux host.
#include "platform/host/Host_DisplayLink.h"

#include <cerrno>
#include <ctime>

namespace {

int64_t MonotonicMicroseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

void SleepUntil(int64_t microseconds)
{
    timespec until;
    until.tv_sec = time_t(microseconds / 1000000);
    until.tv_nsec = long(microseconds % 1000000) * 1000;
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

} // namespace

double CHostDisplayLink::Now()
{
    return double(MonotonicMicroseconds()) / 1e6;
}

void CHostDisplayLink::Wait()
{
    const int64_t now = MonotonicMicroseconds();
    if (m_next < 0 || now >= m_next) {
        // Late (or a vsync swap already waited): the next tick counts from now, no catching up.
        m_next = now + kTimerInterval;
        return;
    }
    SleepUntil(m_next);
    m_next += kTimerInterval;
}
