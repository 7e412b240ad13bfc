/*
 * Reads the wall clock as fractional seconds since the epoch and keeps one process-wide instance.
 */
#include "platform/Clock.h"

#include <chrono>

Moment SystemClock::now() const
{
    using namespace std::chrono;
    const auto ns = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    return Moment(double(ns) / 1e9);
}

Clock& Clock::system()
{
    static SystemClock clock;
    return clock;
}
