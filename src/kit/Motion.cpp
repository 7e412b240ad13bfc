/*
 * Evaluates a damped spring's step response in closed form and estimates when it settles,
 * alongside two fixed cubic easing curves and two process-wide switches. SpringAnimation runs a
 * linear 0-to-1 clock for the settle time, turns each clock value back into seconds and emits the
 * spring's value at that moment.
 */
#include "kit/Motion.h"

#include <QPointF>

#include <cmath>

namespace {
// Shared by every SpringAnimation in the process; start() reads it each time, so a change affects
// only later starts.
bool g_animations = true;
bool g_reduceMotion = false;
} // namespace

double Motion::spring(double response, double damping, double t)
{
    if (t <= 0) return 0;
    if (response <= 0) return 1;
    const double w0 = 2 * M_PI / response;
    const double z = damping;
    if (z < 1) {
        const double wd = w0 * std::sqrt(1 - z * z);
        const double e = std::exp(-z * w0 * t);
        return 1 - e * (std::cos(wd * t) + (z * w0 / wd) * std::sin(wd * t));
    }
    // With exactly critical damping: response 0.35 gives w0 ≈ 17.95, and at t = 0.1 the result is
    // 1 − e^−1.795 × 2.795 ≈ 0.54.
    if (z == 1) return 1 - std::exp(-w0 * t) * (1 + w0 * t);
    const double s = std::sqrt(z * z - 1);
    const double r1 = -w0 * (z - s), r2 = -w0 * (z + s);
    // Chosen so the value starts at 0 (1 + c1 + c2 = 0) with zero velocity (c1·r1 + c2·r2 = 0).
    const double c2 = r1 / (r2 - r1);
    const double c1 = -1 - c2;
    return 1 + c1 * std::exp(r1 * t) + c2 * std::exp(r2 * t);
}

double Motion::settleTime(double response, double damping)
{
    // Scan forward until the remaining motion stays inside the tolerance for a whole period.
    const double dt = 1.0 / 240.0;
    double lastOutside = 0;
    // Sampled at 240 Hz and capped at 10 s. With response ≤ 0, only the t = 0 sample is outside,
    // so the result is one step.
    for (double t = 0; t < 10.0; t += dt) {
        if (std::abs(spring(response, damping, t) - 1) >= 1e-3)
            lastOutside = t;
        else if (t - lastOutside > response)
            break;
    }
    return lastOutside + dt;
}

namespace {

QEasingCurve bezier(double x1, double y1, double x2, double y2)
{
    QEasingCurve c(QEasingCurve::BezierSpline);
    c.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return c;
}

} // namespace

QEasingCurve Motion::easeOut()
{
    return bezier(0, 0, 0.58, 1);
}

QEasingCurve Motion::easeInOut()
{
    return bezier(0.42, 0, 0.58, 1);
}

bool Motion::animationsEnabled()
{
    return g_animations;
}
void Motion::setAnimationsEnabled(bool on)
{
    g_animations = on;
}
bool Motion::reduceMotion()
{
    return g_reduceMotion;
}
void Motion::setReduceMotion(bool on)
{
    g_reduceMotion = on;
}

SpringAnimation::SpringAnimation(double response, double damping, QObject* parent)
    : QObject(parent)
    , m_response(response)
    , m_damping(damping)
{
    m_clock.setStartValue(0.0);
    m_clock.setEndValue(1.0);
    m_clock.setDuration(int(std::ceil(Motion::settleTime(response, damping) * 1000)));
    connect(&m_clock, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        const double seconds = v.toDouble() * m_clock.duration() / 1000.0;
        // The final frame emits exactly 1 rather than a value up to 0.001 short of it.
        emit progress(m_clock.currentTime() >= m_clock.duration()
                          ? 1.0
                          : Motion::spring(m_response, m_damping, seconds));
    });
    connect(&m_clock, &QVariantAnimation::finished, this, &SpringAnimation::finished);
}

void SpringAnimation::start()
{
    // Stopped first so a restart begins at 0. With animations off, both signals fire synchronously
    // inside this call.
    m_clock.stop();
    if (!Motion::animationsEnabled()) {
        emit progress(1.0);
        emit finished();
        return;
    }
    m_clock.start();
}

void SpringAnimation::stop()
{
    m_clock.stop();
}

bool SpringAnimation::isRunning() const
{
    return m_clock.state() == QAbstractAnimation::Running;
}
