#pragma once

#include <QtGlobal>

#include <functional>
#include <map>
#include <optional>
#include <utility>

// The steps of a diagnostic mode, each due at a deadline (in nanoseconds of a monotonic
// clock). Steps run in the order of their deadlines; steps with equal deadlines in the order
// they were added.
class StepQueue {
public:
    using Now = std::function<qint64()>;
    explicit StepQueue(Now now)
        : m_now(std::move(now))
    {
    }

    // Adds a step due `seconds` after now (negative delays count as none).
    void add(double seconds, std::function<void()> step);
    // Runs every step that is due, one after another, each to its end; steps that fall due
    // meanwhile (also ones added by a step) run in the same pass.
    void runDue();
    // The earliest deadline, or none when no step waits.
    std::optional<qint64> nextDeadline() const;
    qint64 now() const { return m_now(); }
    std::size_t size() const { return m_steps.size(); }

private:
    Now m_now;
    std::multimap<qint64, std::function<void()>> m_steps;
};
