/*
 * Tests of the stop-burst particle effect, first on ParticleSystem alone and then on the StopBurst
 * widget. A system is built from a colour and a seed and emits nothing until burst() is called.
 * advance() moves its time forward and drops particles that are past their lifespan. Each Particle
 * computes its position from origin, velocity and elapsed time in unit box coordinates, with the
 * emission point at (0.5, 0.5). The widget fires one burst on the event-loop turn after it is
 * first shown and drives its system from the animation clock.
 */
#include "NotchViewsFixture.h"

#include "notch/StopBurst.h"
#include "support/AnimationClock.h"

#include <QSet>

#include <cmath>

namespace {

// Radians per degree, used for the launch-angle bounds.
constexpr double kDegree = M_PI / 180.0;

TEST(ParticleSystem, EveryBurstHasFortyOneToFiftyOneParticlesFromTheCentre)
{
    QSet<int> counts;
    // Three hundred seeds are tried so that both ends of the 41 to 51 count can be expected to
    // appear.
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        ParticleSystem s(Qt::red, seed);
        EXPECT_TRUE(s.particles().empty()) << "nothing before the burst";
        s.burst();
        const int n = int(s.particles().size());
        EXPECT_GE(n, 41);
        EXPECT_LE(n, 51);
        EXPECT_EQ(s.emitted(), n);
        counts << n;
        // At burst time every particle still sits at the emission point in the centre of the unit
        // box.
        for (const Particle& p : s.particles())
            EXPECT_EQ(p.position(s.time()), QPointF(0.5, 0.5));
    }
    EXPECT_TRUE(counts.contains(41) && counts.contains(51)) << "the whole range is drawn";
}

TEST(ParticleSystem, ParticlesDrawTheirValuesFromTheSettingsRanges)
{
    ParticleSystem s(QColor(10, 200, 30), 7);
    // Twenty bursts pool enough particles that the observed extremes of speed and angle come close
    // to the range bounds.
    for (int i = 0; i < 20; ++i)
        s.burst();
    QSet<QRgb> colours;
    QSet<int> images;
    double minSpeed = 1, maxSpeed = 0, minAngle = 0, maxAngle = 0;
    for (const Particle& p : s.particles()) {
        const double speed = std::hypot(p.velocity.x(), p.velocity.y());
        // Since y grows downward, atan2 of x against minus y measures the angle from straight up,
        // with positive angles to the right.
        const double angle = std::atan2(p.velocity.x(), -p.velocity.y()); // 0 = straight up
        minSpeed = std::min(minSpeed, speed);
        maxSpeed = std::max(maxSpeed, speed);
        minAngle = std::min(minAngle, angle);
        maxAngle = std::max(maxAngle, angle);
        EXPECT_GE(p.size, 0.4);
        EXPECT_LE(p.size, 0.8);
        for (double spin : p.spin) {
            EXPECT_GE(spin, -1.5);
            EXPECT_LE(spin, 1.5);
        }
        EXPECT_DOUBLE_EQ(p.lifespan, 2.2);
        colours << p.color.rgba();
        images << p.image;
    }
    // Speeds must lie within 0.375 to 0.725 and angles within 55 degrees of vertical, allowing
    // 1e-12 of slack. The inner bounds at 0.40, 0.70 and 50 degrees show the values are really
    // spread across the range.
    EXPECT_GE(minSpeed, 0.375 - 1e-12);
    EXPECT_LE(maxSpeed, 0.725 + 1e-12);
    EXPECT_LT(minSpeed, 0.40);
    EXPECT_GT(maxSpeed, 0.70);
    EXPECT_GE(minAngle, -55 * kDegree - 1e-12);
    EXPECT_LE(maxAngle, 55 * kDegree + 1e-12);
    EXPECT_LT(minAngle, -50 * kDegree);
    EXPECT_GT(maxAngle, 50 * kDegree);

    // The colour at full and three-quarter opacity, and white at 0.9; nothing else.
    QColor soft(10, 200, 30);
    soft.setAlphaF(0.75f);
    QColor white(Qt::white);
    white.setAlphaF(0.9f);
    EXPECT_EQ(colours, (QSet<QRgb>{QColor(10, 200, 30).rgba(), soft.rgba(), white.rgba()}));
    // Each particle uses image 0 or 1, and both appear.
    EXPECT_EQ(images, (QSet<int>{0, 1}));
}

TEST(ParticleSystem, ParticlesLiveTwoPointTwoSecondsAndNoneAreEmittedAfterTheBurst)
{
    ParticleSystem s(Qt::blue, 3);
    s.burst();
    const size_t n = s.particles().size();
    // After 1.0 and then 1.19 seconds, 2.19 in all, no particle has expired. Another 0.02 takes
    // the time to 2.21, past the 2.2 s lifespan, and all are gone.
    s.advance(1.0);
    EXPECT_EQ(s.particles().size(), n);
    s.advance(1.19);
    EXPECT_EQ(s.particles().size(), n);
    s.advance(0.02);
    EXPECT_TRUE(s.particles().empty());
    // More time adds nothing, because only burst() creates particles; emitted() still equals the
    // first count.
    s.advance(5);
    EXPECT_TRUE(s.particles().empty());
    EXPECT_EQ(s.emitted(), int(n));
}

TEST(ParticleSystem, ALaunchStraightUpAtTheLowestSpeedTurnsBackAfterAboutAFortyTwoHundredth)
{
    Particle p;
    p.origin = ParticleSystem::emissionPoint;
    // In unit coordinates this is 0.375 of the box per second upward. Times the 260 point box
    // height, that is 97.5 points a second.
    p.velocity = QPointF(0, -0.375);
    p.lifespan = 2.2;
    const double height = 260;
    // 97.5 points a second upwards at the start in a 260 point box.
    const double dt = 1e-6;
    // A forward difference over one microsecond estimates the starting upward speed in points per
    // second.
    EXPECT_NEAR((p.position(0).y() - p.position(dt).y()) * height / dt, 97.5, 0.01);
    // Highest at 0.375 / 0.9 s, then falling.
    const double apex = 0.375 / 0.9;
    EXPECT_NEAR(apex, 0.4167, 1e-4);
    EXPECT_LT(p.position(apex).y(), p.position(apex - 0.05).y());
    EXPECT_LT(p.position(apex).y(), p.position(apex + 0.05).y());
    // The arc is symmetric, so the particle returns to the emission height at twice the apex time,
    // about 0.833 s. With no sideways speed, x stays at 0.5.
    EXPECT_NEAR(p.position(2 * apex).y(), 0.5, 1e-12);
    EXPECT_EQ(p.position(1.0).x(), 0.5);
}

TEST(ParticleSystem, TakesTheColourInSrgb)
{
    const QColor hsv = QColor::fromHsvF(0.1f, 0.8f, 0.9f);
    ParticleSystem s(hsv, 1);
    // An HSV colour is converted, so the first palette entry has the RGB spec and the same RGB
    // value.
    EXPECT_EQ(s.palette()[0].spec(), QColor::Rgb);
    EXPECT_EQ(s.palette()[0].rgb(), hsv.toRgb().rgb());
}

TEST(StopBurstSpec, IsEqualOnlyWithTheSameIdAndColour)
{
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid();
    // Specs are equal only when both the id and the colour match.
    EXPECT_EQ((StopBurst::Spec{a, Qt::red}), (StopBurst::Spec{a, Qt::red}));
    EXPECT_NE((StopBurst::Spec{a, Qt::red}), (StopBurst::Spec{b, Qt::red}));
    EXPECT_NE((StopBurst::Spec{a, Qt::red}), (StopBurst::Spec{a, Qt::blue}));
}

TEST(StopBurstView, FiresOnceOnTheTurnAfterItIsShownAndNeverTakesClicks)
{
    QWidget box;
    box.resize(StopBurst::boxSize);
    // Uses seed 11. Parenting to the box makes the box delete the widget.
    auto* burst = new StopBurst(StopBurst::Spec{QUuid::createUuid(), Qt::gray}, 11, &box);
    burst->setGeometry(box.rect());
    // The burst ignores mouse events, so clicks go to the widgets behind it.
    EXPECT_TRUE(burst->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(burst->hasFired());
    box.show();
    // Showing alone does not fire the burst. It waits for the next event-loop turn, which
    // processEvents provides.
    EXPECT_FALSE(burst->hasFired()) << "not while being shown";
    QApplication::processEvents();
    ASSERT_TRUE(burst->hasFired());
    const int emitted = burst->system().emitted();
    EXPECT_GE(emitted, 41);
    EXPECT_TRUE(burst->isAnimating());
    // Hiding and showing the widget again starts no second burst, so emitted() keeps its first
    // count.
    burst->hide();
    burst->show();
    QApplication::processEvents();
    EXPECT_EQ(burst->system().emitted(), emitted) << "fires only once";
}

TEST(StopBurstView, ParticlesFlyAndAreGoneAfterTheirLifespan)
{
    // A stepped clock replaces real time, so step(400) moves the system about 0.4 s forward.
    SteppedAnimationClock animations;
    QWidget box;
    box.resize(StopBurst::boxSize);
    auto* burst = new StopBurst(StopBurst::Spec{QUuid::createUuid(), QColor(255, 149, 0)}, 5, &box);
    burst->setGeometry(box.rect());
    box.show();
    QApplication::processEvents();
    ASSERT_TRUE(burst->hasFired());
    animations.step(400);
    EXPECT_NEAR(burst->system().time(), 0.4, 0.02) << "the particles move with the animations";
    ASSERT_FALSE(burst->system().particles().empty());
    // Drawn over black: orange pieces (and white ones) away from the centre.
    QImage img(box.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::black);
    QPainter p(&img);
    // paintParticles is called directly on a black image of the box size, so the pixels of the
    // orange hue can be counted.
    StopBurst::paintParticles(p, burst->system(), QSizeF(box.size()));
    p.end();
    int orange = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // The thresholds accept orange near (255, 149, 0) even when it is drawn at 0.75 alpha
            // over black, which gives about (191, 112, 0).
            if (c.red() > 150 && c.green() > 60 && c.green() < 140 && c.blue() < 30) ++orange;
        }
    EXPECT_GT(orange, 20);
    // Every piece lives 2.2 s from the burst.
    animations.step(1600);
    EXPECT_TRUE(burst->isAnimating());
    EXPECT_FALSE(burst->system().particles().empty());
    animations.step(600);
    EXPECT_FALSE(burst->isAnimating());
    EXPECT_TRUE(burst->system().particles().empty());
}

} // namespace
