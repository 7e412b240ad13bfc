#pragma once

#include <QAbstractAnimation>
#include <QColor>
#include <QPointF>
#include <QUuid>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

// One piece of confetti. Positions are unit coordinates of the box the burst fills (x from 0 at
// the left to 1 at the right, y from 0 at the top to 1 at the bottom); speeds are in those units
// per second, so horizontal motion scales with the width and vertical with the height.
struct Particle {
    QPointF origin;
    QPointF velocity;
    double born = 0;     // system time of its birth, seconds
    double lifespan = 0; // seconds
    QColor color;
    double size = 1;              // times the particle image
    std::array<double, 3> spin{}; // radians per second about x, y and z
    int image = 0;                // 0: the rounded bar, 1: the dot

    double age(double time) const { return time - born; }
    bool alive(double time) const { return age(time) >= 0 && age(time) < lifespan; }
    // Where it is at `time`: launched from the origin, pulled down by the constant acceleration.
    QPointF position(double time) const;
    // Its turn about each axis at `time`, radians.
    std::array<double, 3> angles(double time) const;
};

// The burst's particle system: no continuous emission, one burst from the centre of the box.
class ParticleSystem {
public:
    // The settings of every stop burst.
    static constexpr QPointF emissionPoint{0.5, 0.5};
    static constexpr int burstCount = 46;
    static constexpr int burstVariation = 10; // 41 to 51 particles
    static constexpr double lifespan = 2.2;
    static constexpr double speed = 0.55;
    static constexpr double speedVariation = 0.35;
    static constexpr double directionRange = 1.9198621771937625; // 110 degrees about straight up
    static constexpr QPointF acceleration{0, 0.9};
    static constexpr double sizeScale = 0.6;
    static constexpr double sizeVariation = 0.4;
    static constexpr double spinVariation = 3.0; // about each axis
    // The two particle images, in points: a bar with rounded corners and a dot.
    static constexpr QSizeF barSize{9, 5};
    static constexpr double barRadius = 1.5;
    static constexpr QSizeF dotSize{6, 6};

    // A system for confetti of `color`; `seed` makes the random draws repeatable.
    explicit ParticleSystem(const QColor& color, std::uint32_t seed = std::random_device{}());

    // The three colours a particle is drawn from with equal chances: the colour (sRGB) at
    // opacity 1 and 0.75, and white at 0.9.
    const std::array<QColor, 3>& palette() const { return m_palette; }

    // Creates the burst's particles at once, at the system's present time.
    void burst();
    // Moves the system's time on; particles whose lifespan is over are dropped.
    void advance(double seconds);
    double time() const { return m_time; }
    // The living particles.
    const std::vector<Particle>& particles() const { return m_particles; }
    // Number of particles the bursts made so far.
    int emitted() const { return m_emitted; }

private:
    double uniform(double base, double variation);

    std::array<QColor, 3> m_palette;
    std::mt19937 m_rng;
    std::vector<Particle> m_particles;
    double m_time = 0;
    int m_emitted = 0;
};

// Runs without end on the application's animation timer (one frame per display refresh) and
// tells its owner the time since it started at every frame.
class FrameClock final : public QAbstractAnimation {
public:
    FrameClock(std::function<void(double seconds)> frame, QObject* parent)
        : QAbstractAnimation(parent)
        , m_frame(std::move(frame))
    {
    }
    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int ms) override { m_frame(ms / 1000.0); }

private:
    std::function<void(double)> m_frame;
};

// The confetti that flies up when the timer is stopped from the notch: one view per stop, which
// fires its burst once, on the next turn of the event loop after it is first shown. It never
// takes a click. The particles move with the application's animations, frame by frame.
class StopBurst : public QWidget {
    Q_OBJECT
public:
    // One burst request: a new id for every stop, so a new request always makes a new view.
    struct Spec {
        QUuid id;
        QColor color;
        bool operator==(const Spec&) const = default;
    };

    // The box the host gives the burst.
    static constexpr QSize boxSize{280, 260};

    explicit StopBurst(const Spec& spec, QWidget* parent = nullptr);
    // The same with repeatable random draws (tests, snapshots).
    StopBurst(const Spec& spec, std::uint32_t seed, QWidget* parent = nullptr);

    const Spec& spec() const { return m_spec; }
    const ParticleSystem& system() const { return m_system; }
    bool hasFired() const { return m_fired; }
    // Whether it is redrawing (particles are alive).
    bool isAnimating() const { return m_clock.state() == QAbstractAnimation::Running; }

    // Draws the living particles into a painter over a box of `size`.
    static void paintParticles(QPainter& p, const ParticleSystem& system, const QSizeF& size);

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    void fire();
    void frame(double seconds);

    Spec m_spec;
    ParticleSystem m_system;
    bool m_fired = false;
    bool m_scheduled = false;
    FrameClock m_clock;
};
