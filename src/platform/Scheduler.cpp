/*
 * Implements Scheduler twice. QtScheduler owns one QTimer per id in m_timers, and a timeout runs
 * the stored work. FakeScheduler keeps each job's due second, period and an order counter used to
 * break ties; advance and sleep move the FakeClock and run due jobs.
 */
#include "platform/Scheduler.h"

#include "platform/Clock.h"

#include <QTimer>
#include <algorithm>
#include <cmath>
#include <vector>

QtScheduler::QtScheduler() = default;
QtScheduler::~QtScheduler() = default;

Scheduler::Id QtScheduler::add(double seconds, bool repeat, std::function<void()> work)
{
    const Id id = m_next++;
    auto timer = std::make_unique<QTimer>();
    timer->setTimerType(Qt::PreciseTimer);
    timer->setSingleShot(!repeat);
    // A non-finite delay becomes 0; the clamp to 2e9 ms keeps the value inside an int. For
    // example, 1.5 s gives 1500.
    const double ms = std::isfinite(seconds) ? std::clamp(seconds * 1000.0, 0.0, 2.0e9) : 0.0;
    timer->setInterval(int(std::llround(ms)));
    QObject::connect(timer.get(), &QTimer::timeout, [this, id, repeat, work = std::move(work)] {
        if (!repeat) {
            // Keep the function alive while it runs, then drop the timer.
            auto keep = work;
            // A one-shot entry is removed before its work runs, so cancel(id) from inside the work
            // does nothing.
            auto it = m_timers.find(id);
            std::unique_ptr<QTimer> done;
            if (it != m_timers.end()) {
                done = std::move(it->second);
                m_timers.erase(it);
                // deleteLater, because the timer is still emitting timeout.
                done.release()->deleteLater();
            }
            keep();
        } else {
            work();
        }
    });
    timer->start();
    m_timers.emplace(id, std::move(timer));
    return id;
}

Scheduler::Id QtScheduler::after(double seconds, std::function<void()> work)
{
    return add(seconds, false, std::move(work));
}

Scheduler::Id QtScheduler::every(double seconds, std::function<void()> work)
{
    return add(seconds, true, std::move(work));
}

void QtScheduler::cancel(Id id)
{
    auto it = m_timers.find(id);
    if (it == m_timers.end()) return;
    it->second->stop();
    // Deferred deletion, since cancel may be called from inside that timer's own timeout.
    it->second.release()->deleteLater();
    m_timers.erase(it);
}

Scheduler& Scheduler::main()
{
    static QtScheduler scheduler;
    return scheduler;
}

Scheduler::Id FakeScheduler::after(double seconds, std::function<void()> work)
{
    const Id id = m_next++;
    m_jobs.emplace(id,
                   Job{m_clock.now().secs + std::max(0.0, seconds), 0, m_order++, std::move(work)});
    return id;
}

Scheduler::Id FakeScheduler::every(double seconds, std::function<void()> work)
{
    const Id id = m_next++;
    // The 1 ms floor keeps a zero period from looping advance forever.
    const double period = std::max(seconds, 1e-3);
    m_jobs.emplace(id, Job{m_clock.now().secs + period, period, m_order++, std::move(work)});
    return id;
}

void FakeScheduler::cancel(Id id)
{
    m_jobs.erase(id);
}

void FakeScheduler::advance(double seconds)
{
    const double target = m_clock.now().secs + seconds;
    for (;;) {
        auto next = m_jobs.end();
        // Picks the earliest job due by target, ties going to the lower order.
        for (auto it = m_jobs.begin(); it != m_jobs.end(); ++it) {
            if (it->second.due > target) continue;
            if (next == m_jobs.end() || it->second.due < next->second.due ||
                (it->second.due == next->second.due && it->second.order < next->second.order))
                next = it;
        }
        if (next == m_jobs.end()) break;
        const Id id = next->first;
        // The clock moves only forward, even for a job already overdue.
        if (next->second.due > m_clock.now().secs) m_clock.set(Moment(next->second.due));
        // Copied because the job may be erased below, or cancelled by the work itself.
        auto work = next->second.work;
        if (next->second.period > 0) {
            // A fresh order puts the repeat behind jobs already waiting at the same moment.
            next->second.due += next->second.period;
            next->second.order = m_order++;
        } else {
            m_jobs.erase(next);
        }
        (void)id;
        work();
    }
    // The clock ends at target whether or not any work ran.
    m_clock.set(Moment(target));
}

void FakeScheduler::sleep(double seconds)
{
    const double target = m_clock.now().secs + seconds;
    m_clock.set(Moment(target));
    std::vector<std::pair<std::pair<double, std::uint64_t>, Id>> due;
    for (const auto& [id, job] : m_jobs)
        if (job.due <= target) due.push_back({{job.due, job.order}, id});
    std::sort(due.begin(), due.end());
    for (const auto& [when, id] : due) {
        const auto it = m_jobs.find(id);
        // Work run before it may have cancelled it.
        if (it == m_jobs.end()) continue;
        auto work = it->second.work;
        if (it->second.period > 0) {
            // Counted from the waking moment: every(10) at 0, then sleep(35), runs once at 35 and
            // is next due at 45.
            it->second.due = target + it->second.period;
            it->second.order = m_order++;
        } else {
            m_jobs.erase(it);
        }
        work();
    }
}
