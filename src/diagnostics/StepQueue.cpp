/*
 * Keeps steps in a multimap keyed by deadlines taken from the injected clock. runDue takes due
 * steps from the front and reads the clock again before each one.
 */
#include "diagnostics/StepQueue.h"

#include <cmath>

void StepQueue::add(double seconds, std::function<void()> step)
{
    const double s = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    // NaN and infinities count as 0, and delays are capped at 1e9 seconds so the nanosecond
    // product stays inside qint64.
    const qint64 deadline = m_now() + qint64(std::llround(std::min(s, 1.0e9) * 1e9));
    // A multimap puts a new key after the equal keys already there.
    m_steps.emplace(deadline, std::move(step));
}

void StepQueue::runDue()
{
    while (!m_steps.empty()) {
        auto first = m_steps.begin();
        if (first->first > m_now()) return;
        std::function<void()> step = std::move(first->second);
        m_steps.erase(first);
        step();
    }
}

std::optional<qint64> StepQueue::nextDeadline() const
{
    if (m_steps.empty()) return std::nullopt;
    return m_steps.begin()->first;
}
