#pragma once

#include <QAnimationDriver>
#include <QCoreApplication>

#include <algorithm>

// Drives every Qt animation of the test (the views' springs, fades and property animations) by
// the test's own steps instead of the wall clock: between two steps no animation moves, however
// busy the machine is. Installed while it lives; make it before the animations start.
class SteppedAnimationClock final : public QAnimationDriver {
public:
    SteppedAnimationClock() { install(); }
    ~SteppedAnimationClock() override { uninstall(); }

    // Lets `ms` milliseconds pass for the animations, in frames of at most 16 ms as a display
    // would. Animations started meanwhile join at the next frame.
    void step(int ms)
    {
        for (int left = ms; left > 0;) {
            join();
            const int frame = std::min(left, 16);
            left -= frame;
            if (!isRunning()) continue; // nothing animates: time passes for nothing
            m_elapsed += frame;
            advanceAnimation();
        }
        join();
    }

    qint64 elapsed() const override { return m_elapsed; }

protected:
    // The animation timer counts from the moment it starts the driver.
    void start() override
    {
        m_elapsed = 0;
        QAnimationDriver::start();
    }

private:
    // Qt takes a started animation in on later turns of the event loop, in two rounds of posted
    // calls (the animation, then its timer); the events that finished animations post go out too.
    static void join()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
    }

    qint64 m_elapsed = 0;
};
