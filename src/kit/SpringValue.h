#pragma once

#include "kit/Motion.h"
#include "platform/Moment.h"
#include "platform/Scheduler.h"

#include <QObject>
#include <optional>

class Clock;

// A number that springs from where it is towards a target. Its value is read off the clock and
// its frames come from the scheduler it was given, and only while it moves: a test that moves a
// fake clock with its fake scheduler sees every stage of the motion, frames included, without
// waiting. Without animations (Motion::animationsEnabled) every change is immediate.
class SpringValue : public QObject {
    Q_OBJECT
public:
    SpringValue(Motion::Spring spring, const Clock& clock, Scheduler& scheduler, double value,
                QObject* parent = nullptr);
    ~SpringValue() override;

    // Heads for `target` from the value shown now.
    void animateTo(double target);
    // Starts again from `from` towards `to`.
    void animate(double from, double to);
    // Shows `target` at once.
    void jumpTo(double target);

    // The value at the clock's moment; may pass the target a little, as a spring does.
    double value() const;
    // The value kept within 0...1 (for opacities).
    double unit() const;
    double target() const { return m_to; }
    // Whether the spring still moves at the clock's moment.
    bool isMoving() const;
    // Whether frames are being delivered.
    bool hasFrames() const { return m_frames.has_value(); }

    // The time between two frames while it moves.
    static constexpr double frameSeconds = 1.0 / 60.0;

signals:
    // The value changed: repaint.
    void frame();

private:
    void onFrame();
    void stopFrames();

    Motion::Spring m_spring;
    // Seconds until the spring rests within a thousandth of its target.
    double m_settle;
    const Clock& m_clock;
    Scheduler& m_scheduler;
    double m_from;
    double m_to;
    Moment m_start;
    bool m_moving = false;
    std::optional<Scheduler::Id> m_frames;
};
