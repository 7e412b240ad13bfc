/*
 * Simulates and draws a one-shot confetti burst. ParticleSystem owns a seeded generator, a
 * three-colour palette and its own clock. burst spawns every particle at the present time, and
 * advance moves the clock and drops expired particles. Each Particle computes its position and
 * turn in closed form from its age rather than being stepped. StopBurst schedules fire once from
 * its first show; the FrameClock's elapsed time then drives frame, which stops the clock once no
 * particle is left. paintParticles maps unit coordinates onto the painted size.
 */
#include "notch/StopBurst.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>
#include <cmath>

QPointF Particle::position(double time) const
{
    const double t = age(time);
    const QPointF a = ParticleSystem::acceleration;
    // Constant-acceleration motion: with t = 1, an upward speed of 0.55 and acceleration 0.9, y =
    // 0.5 − 0.55 + 0.45 = 0.4.
    return origin + velocity * t + a * (0.5 * t * t);
}

std::array<double, 3> Particle::angles(double time) const
{
    const double t = age(time);
    // Spin rates are constant, so each angle grows linearly with age.
    return {spin[0] * t, spin[1] * t, spin[2] * t};
}

ParticleSystem::ParticleSystem(const QColor& color, std::uint32_t seed)
    : m_rng(seed)
{
    QColor c = color.toRgb();
    // The first palette entry is forced opaque and the second is its copy at 0.75; burst picks
    // indices 0 to 2 with equal chances.
    c.setAlphaF(1.0f);
    QColor softer = c;
    softer.setAlphaF(0.75f);
    QColor white = QColor(Qt::white).toRgb();
    white.setAlphaF(0.9f);
    m_palette = {c, softer, white};
}

double ParticleSystem::uniform(double base, double variation)
{
    // No spread means no draw is taken from m_rng.
    if (variation == 0) return base;
    std::uniform_real_distribution<double> d(base - variation / 2, base + variation / 2);
    return d(m_rng);
}

void ParticleSystem::burst()
{
    // Inclusive bounds: 46 ± 5 gives 41 to 51 particles.
    std::uniform_int_distribution<int> count(burstCount - burstVariation / 2,
                                             burstCount + burstVariation / 2);
    std::uniform_int_distribution<int> colour(0, 2);
    std::uniform_int_distribution<int> image(0, 1);
    const int n = count(m_rng);
    m_particles.reserve(m_particles.size() + size_t(n));
    for (int i = 0; i < n; ++i) {
        Particle p;
        p.origin = emissionPoint;
        // uniform centres the range on its base, so the angle falls within ±range/2 of straight
        // up.
        const double angle = uniform(0, directionRange); // 0 = straight up
        const double v = uniform(speed, speedVariation);
        // An angle of 0 gives velocity (0, −v): up, because y grows downward.
        p.velocity = QPointF(v * std::sin(angle), -v * std::cos(angle));
        p.born = m_time;
        p.lifespan = lifespan;
        p.color = m_palette[size_t(colour(m_rng))];
        p.size = uniform(sizeScale, sizeVariation);
        for (double& s : p.spin)
            s = uniform(0, spinVariation);
        p.image = image(m_rng);
        m_particles.push_back(p);
    }
    m_emitted += n;
}

void ParticleSystem::advance(double seconds)
{
    // Negative steps are ignored, so the system's time never goes backwards.
    m_time += std::max(0.0, seconds);
    const double now = m_time;
    m_particles.erase(std::remove_if(m_particles.begin(), m_particles.end(),
                                     [now](const Particle& p) { return !p.alive(now); }),
                      m_particles.end());
}

StopBurst::StopBurst(const Spec& spec, QWidget* parent)
    : StopBurst(spec, std::random_device{}(), parent)
{
}

StopBurst::StopBurst(const Spec& spec, std::uint32_t seed, QWidget* parent)
    : QWidget(parent)
    , m_spec(spec)
    , m_system(spec.color, seed)
    , m_clock([this](double seconds) { frame(seconds); }, this)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void StopBurst::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (m_scheduled) return;
    m_scheduled = true;
    // The zero-delay single shot fires on the next turn of the event loop; m_scheduled keeps a
    // later show from scheduling again, and m_fired guards fire itself.
    QTimer::singleShot(0, this, &StopBurst::fire);
}

void StopBurst::fire()
{
    if (m_fired) return;
    m_fired = true;
    m_system.burst();
    m_clock.start();
    update();
}

void StopBurst::frame(double seconds)
{
    // The clock reports total time since it started, and the system's time starts at 0 when the
    // burst is made, so the difference is the step to take.
    m_system.advance(seconds - m_system.time());
    // Once every particle's lifespan is over, the clock stops and frames end.
    if (m_system.particles().empty()) m_clock.stop();
    update();
}

void StopBurst::paintParticles(QPainter& p, const ParticleSystem& system, const QSizeF& size)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const double now = system.time();
    for (const Particle& particle : system.particles()) {
        const QPointF at = particle.position(now);
        const auto turn = particle.angles(now);
        const QSizeF base = particle.image == 0 ? ParticleSystem::barSize : ParticleSystem::dotSize;
        // Turning about x and y foreshortens the piece; turning about z turns it in the plane.
        const double w = base.width() * particle.size * std::abs(std::cos(turn[1]));
        const double h = base.height() * particle.size * std::abs(std::cos(turn[0]));
        p.save();
        // Only the position scales with the box; the piece's own size stays in points.
        p.translate(at.x() * size.width(), at.y() * size.height());
        // Angles are kept in radians, while QPainter::rotate takes degrees.
        p.rotate(turn[2] * 180.0 / M_PI);
        p.setBrush(particle.color);
        const QRectF piece(-w / 2, -h / 2, w, h);
        if (particle.image == 0) {
            const double r = ParticleSystem::barRadius * particle.size;
            p.drawRoundedRect(piece, r, r);
        } else {
            p.drawEllipse(piece);
        }
        p.restore();
    }
    p.restore();
}

void StopBurst::paintEvent(QPaintEvent*)
{
    if (m_system.particles().empty()) return;
    QPainter p(this);
    paintParticles(p, m_system, size());
}
