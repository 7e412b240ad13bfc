#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class FakeClock;
class QTimer;

// Delayed and repeating work on the main thread. The program schedules on Qt timers; tests
// use the fake scheduler, which runs due work as its fake clock is advanced. Work due at the
// same moment runs in the order it was scheduled.
class Scheduler {
public:
    using Id = std::uint64_t;
    virtual ~Scheduler() = default;

    // Runs `work` once after `seconds`. Returns an id for cancel().
    virtual Id after(double seconds, std::function<void()> work) = 0;
    // Runs `work` every `seconds` until cancelled.
    virtual Id every(double seconds, std::function<void()> work) = 0;
    // Cancels pending work; unknown or finished ids are ignored.
    virtual void cancel(Id id) = 0;

    // The process-wide scheduler on Qt timers.
    static Scheduler& main();
};

class QtScheduler final : public Scheduler {
public:
    QtScheduler();
    ~QtScheduler() override;
    Id after(double seconds, std::function<void()> work) override;
    Id every(double seconds, std::function<void()> work) override;
    void cancel(Id id) override;

private:
    Id add(double seconds, bool repeat, std::function<void()> work);
    Id m_next = 1;
    std::map<Id, std::unique_ptr<QTimer>> m_timers;
};

class FakeScheduler final : public Scheduler {
public:
    explicit FakeScheduler(FakeClock& clock)
        : m_clock(clock)
    {
    }
    Id after(double seconds, std::function<void()> work) override;
    Id every(double seconds, std::function<void()> work) override;
    void cancel(Id id) override;

    // Moves the clock forward by `seconds`, running every piece of work that falls due on the
    // way at its own moment (the clock reads that moment while it runs).
    void advance(double seconds);
    // Moves the clock forward by `seconds` as a machine that slept through them: every piece of
    // work that fell due on the way runs once, in its order, at the waking moment, and repeating
    // work keeps its period from there (as the real timers do after a suspend).
    void sleep(double seconds);
    // Number of pieces of work still pending.
    std::size_t pending() const { return m_jobs.size(); }

private:
    struct Job {
        double due;
        double period; // 0 = once
        std::uint64_t order;
        std::function<void()> work;
    };
    FakeClock& m_clock;
    Id m_next = 1;
    std::uint64_t m_order = 0;
    std::map<Id, Job> m_jobs;
};
