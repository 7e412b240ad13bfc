#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QVariantAnimation>
#include <functional>

// Animation helpers: the damped spring that the views use for their moves, and the switches
// that make drawings deterministic (snapshots, tests) or still (reduced motion).
namespace Motion {

// A spring by its response (seconds) and damping fraction.
struct Spring {
    double response;
    double damping;
};

// Progress of a spring released from 0 towards 1 after `t` seconds. `response` is the period of
// the undamped oscillation in seconds, `damping` the damping fraction (1 = critical).
double spring(double response, double damping, double t);
// Seconds after which the spring stays within 0.001 of its target.
double settleTime(double response, double damping);

// The standard cubic curves of timed moves and fades: ease-out (0, 0, 0.58, 1) and ease-in-out
// (0.42, 0, 0.58, 1).
QEasingCurve easeOut();
QEasingCurve easeInOut();

// When false, every spring animation jumps to its end at once. On by default.
bool animationsEnabled();
void setAnimationsEnabled(bool on);

// The program's stand-in for the desktop's "reduce motion" setting (Qt has none). Off by default.
bool reduceMotion();
void setReduceMotion(bool on);

} // namespace Motion

// Animates a value from 0 to 1 along a spring; `step` receives each progress value.
class SpringAnimation : public QObject {
    Q_OBJECT
public:
    SpringAnimation(double response, double damping, QObject* parent = nullptr);

    // Starts from progress 0 (restarting when already running). Without animations the step
    // receives 1 at once.
    void start();
    void stop();
    bool isRunning() const;

signals:
    void progress(double value);
    void finished();

private:
    double m_response;
    double m_damping;
    QVariantAnimation m_clock;
};
