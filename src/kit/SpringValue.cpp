/*
 * Moves a number along a spring curve from m_from to m_to, starting at m_start. value() computes
 * the position from the clock each time it is read, so the scheduler's frames only announce
 * repaints and carry no state. animate() starts one repeating frame task; onFrame() stops it once
 * the settle time has passed, and jumpTo() and the destructor cancel it.
 */
#include "kit/SpringValue.h"

#include "platform/Clock.h"

#include <algorithm>

SpringValue::SpringValue(Motion::Spring spring, const Clock& clock, Scheduler& scheduler,
                         double value, QObject* parent)
    : QObject(parent)
    , m_spring(spring)
    , m_settle(Motion::settleTime(spring.response, spring.damping))
    , m_clock(clock)
    , m_scheduler(scheduler)
    , m_from(value)
    , m_to(value)
{
}

SpringValue::~SpringValue()
{
    // Cancelled so the scheduler never calls onFrame() on a destroyed object.
    stopFrames();
}

void SpringValue::animateTo(double target)
{
    // Re-aiming at the same target while still moving restarts from the value shown now; only a
    // value already at rest on that target is skipped.
    if (target == m_to && !isMoving()) return;
    animate(value(), target);
}

void SpringValue::animate(double from, double to)
{
    if (!Motion::animationsEnabled()) {
        jumpTo(to);
        return;
    }
    m_from = from;
    m_to = to;
    m_start = m_clock.now();
    m_moving = true;
    // At most one frame task exists: a restart while moving keeps the running one and only resets
    // from, to and start.
    if (!m_frames) m_frames = m_scheduler.every(frameSeconds, [this] { onFrame(); });
    emit frame();
}

void SpringValue::jumpTo(double target)
{
    // Compared before overwriting, so frame is emitted only when the shown value really changes.
    const bool changed = target != value();
    m_from = m_to = target;
    m_moving = false;
    stopFrames();
    if (changed) emit frame();
}

bool SpringValue::isMoving() const
{
    // Moving ends as soon as the settle time has passed, even before a frame clears m_moving, so
    // value() then returns the exact target.
    return m_moving && m_clock.now() - m_start < m_settle;
}

double SpringValue::value() const
{
    if (!isMoving()) return m_to;
    const double t = m_clock.now() - m_start;
    return m_from + (m_to - m_from) * Motion::spring(m_spring.response, m_spring.damping, t);
}

double SpringValue::unit() const
{
    return std::clamp(value(), 0.0, 1.0);
}

void SpringValue::onFrame()
{
    // The final frame is still emitted after the task stops, so listeners repaint the resting
    // value.
    if (!isMoving()) {
        // Rested: the last frame shows the target, and nothing ticks any more.
        m_moving = false;
        m_from = m_to;
        stopFrames();
    }
    emit frame();
}

void SpringValue::stopFrames()
{
    if (!m_frames) return;
    m_scheduler.cancel(*m_frames);
    m_frames.reset();
}
