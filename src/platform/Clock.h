#pragma once

#include "platform/Moment.h"

// Where the current moment comes from. The program uses the system clock; tests use a
// settable one so that every operation runs in virtual time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual Moment now() const = 0;

    // The process-wide system clock.
    static Clock& system();
};

class SystemClock final : public Clock {
public:
    Moment now() const override;
};

class FakeClock final : public Clock {
public:
    explicit FakeClock(Moment start = Moment(1765000000.0))
        : m_now(start)
    {
    }
    Moment now() const override { return m_now; }
    void set(Moment m) { m_now = m; }
    void advance(double seconds) { m_now += seconds; }

private:
    Moment m_now;
};
