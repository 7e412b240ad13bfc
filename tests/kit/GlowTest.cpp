/*
 * Checks IntelligenceGlow's layer sizes, its clock-driven angle, how it reacts to reduce-motion,
 * what it paints, and its blur, along with the curve of Motion::spring. The blur test builds
 * seeded random premultiplied images and compares blurImage pixel for pixel against plainBlur, a
 * one-pixel-at-a-time version of the same three box passes. Tests that switch Motion's global
 * reduce-motion flag switch it back before they end.
 */
#include "kit/IntelligenceGlow.h"
#include "kit/Motion.h"
#include "platform/Moment.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

namespace {
QPainterPath roundRect(const QSizeF& s)
{
    QPainterPath p;
    p.addRoundedRect(QRectF(QPointF(0, 0), s), 12, 12);
    return p;
}
} // namespace

TEST(IntelligenceGlow, LayerWidthsFollowTheScale)
{
    struct Case {
        double scale;
        double w[4];
        double blur[2];
    } cases[] = {{0.3, {5.4, 2.1, 1.6, 0.7}, {4.2, 1.2}}, {1.0, {18, 7, 3, 0.7}, {14, 4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        const auto l = IntelligenceGlow::layers(c.scale);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(l[size_t(i)].width, c.w[i], 1e-9);
        EXPECT_NEAR(l[0].blur, c.blur[0], 1e-9);
        EXPECT_NEAR(l[1].blur, c.blur[1], 1e-9);
        EXPECT_EQ(l[2].blur, 0);
        EXPECT_DOUBLE_EQ(l[0].opacity, 0.4);
        EXPECT_DOUBLE_EQ(l[1].opacity, 0.7);
        EXPECT_TRUE(l[3].white);
    }
}

TEST(IntelligenceGlow, AngleComesFromTheClockOrStandsStill)
{
    // The expected angles imply one full turn every 9 s: 0° at base, 180° at 4.5 s, 90° at 2.25 s.
    // base is a whole multiple of 9 s, so the angle there is 0. When the first flag is false or
    // the second is true, angleFor returns a fixed 200 regardless of time.
    const Moment base = Moment::fromReference(9.0 * 200000);
    EXPECT_NEAR(IntelligenceGlow::angleAt(base), 0, 1e-6);
    EXPECT_NEAR(IntelligenceGlow::angleAt(base + 4.5), 180, 1e-6);
    EXPECT_NEAR(IntelligenceGlow::angleFor(true, false, base + 2.25), 90, 1e-6);
    EXPECT_EQ(IntelligenceGlow::angleFor(true, true, base + 2.25), 200);
    EXPECT_EQ(IntelligenceGlow::angleFor(false, false, base + 2.25), 200);
}

TEST(IntelligenceGlow, ReduceMotionStopsTheTurnAndLettingGoResumesIt)
{
    IntelligenceGlow glow(roundRect, 1, 1, true);
    EXPECT_TRUE(glow.isTurning());
    // The reduce-motion switch is global, so the test sets it back to false before it ends.
    Motion::setReduceMotion(true);
    EXPECT_FALSE(glow.isTurning());
    Motion::setReduceMotion(false);
    EXPECT_TRUE(glow.isTurning());
}

TEST(IntelligenceGlow, GlowLiesInsideTheShapeAndHidesAlongTheTop)
{
    IntelligenceGlow glow(roundRect, 1, 1, false);
    // Expects three things: the top row nearly transparent (max alpha under 10), row 158 near the
    // bottom clearly painted, and the centre fully clear.
    const QImage img = glow.render(QSize(200, 160), 200);
    int topAlpha = 0;
    for (int x = 0; x < 200; ++x)
        topAlpha = std::max(topAlpha, img.pixelColor(x, 0).alpha());
    EXPECT_LT(topAlpha, 10);                          // faded out along the top edge
    EXPECT_GT(img.pixelColor(100, 158).alpha(), 100); // along the bottom edge, inside
    EXPECT_EQ(img.pixelColor(100, 80).alpha(), 0);    // the middle stays clear
    EXPECT_TRUE(glow.testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(IntelligenceGlow, ZeroStrengthShowsNothing)
{
    IntelligenceGlow glow(roundRect, 0, 1, false);
    const QImage img = glow.render(QSize(100, 50), 200);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(img.pixelColor(x, y).alpha(), 0);
}

TEST(Motion, SpringStartsAtZeroAndSettlesAtOne)
{
    // Expects the curve to start at exactly 0 and to be within 1e-3 of 1 at settleTime. With the
    // second argument at 1.0 and 1.5 it is within 1e-6 of 1 after 3 s and 5 s.
    EXPECT_EQ(Motion::spring(0.22, 0.85, 0), 0);
    const double settle = Motion::settleTime(0.22, 0.85);
    EXPECT_GT(settle, 0.1);
    EXPECT_LT(settle, 1.0);
    EXPECT_NEAR(Motion::spring(0.22, 0.85, settle), 1, 1e-3);
    EXPECT_NEAR(Motion::spring(0.5, 1.0, 3), 1, 1e-6);
    EXPECT_NEAR(Motion::spring(0.5, 1.5, 5), 1, 1e-6);
    // Underdamped springs overshoot a little.
    double peak = 0;
    // Samples the first second every 5 ms. The peak has to pass 1 but stay under 1.02.
    for (double t = 0; t < 1; t += 0.005)
        peak = std::max(peak, Motion::spring(0.22, 0.85, t));
    EXPECT_GT(peak, 1.0);
    EXPECT_LT(peak, 1.02);
}

namespace {

// The blur written the plain way, one pixel at a time: three times a box mean of 2 x box + 1
// pixels along each row and then each column, the pixels beyond the edges transparent black.
QImage plainBlur(const QImage& source, double radius)
{
    QImage img = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Radii up to 0.5 return the converted image unchanged. The 0.5 case below tests exactly this
    // boundary.
    if (radius <= 0.5) return img;
    // Box half-width is round(radius / 2 × √3). Radius 14 gives 12.12, so box 12 and n = 25.
    // Radius 4 gives 3.46, so box 3 and n = 7. Radius 4.2 gives 3.64, so box 4.
    const int box = std::max(1, int(std::lround(radius / 2.0 * std::sqrt(3.0))));
    const int n = 2 * box + 1;
    for (int round = 0; round < 3; ++round) {
        for (bool rows : {true, false}) {
            QImage out(img.size(), img.format());
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    long a = 0, r = 0, g = 0, b = 0;
                    for (int k = -box; k <= box; ++k) {
                        const int px = rows ? x + k : x, py = rows ? y : y + k;
                        // Pixels outside the image add nothing, but the sum is still divided by
                        // the full n. Edge pixels therefore fade, and integer division truncates,
                        // so blurImage has to match both behaviours.
                        if (px < 0 || py < 0 || px >= img.width() || py >= img.height()) continue;
                        const QRgb c = reinterpret_cast<const QRgb*>(img.constScanLine(py))[px];
                        a += qAlpha(c);
                        r += qRed(c);
                        g += qGreen(c);
                        b += qBlue(c);
                    }
                    reinterpret_cast<QRgb*>(out.scanLine(y))[x] =
                        qRgba(int(r / n), int(g / n), int(b / n), int(a / n));
                }
            // Each pass reads only the previous pass's output: rows then columns, three rounds in
            // all.
            img = out;
        }
    }
    return img;
}

} // namespace

TEST(IntelligenceGlow, BlurIsTheThreeBoxMeansOfEveryPixel)
{
    struct Case {
        QSize size;
        double radius;
    } cases[] = {{{1, 1}, 4},     {{3, 40}, 14},  {{40, 3}, 14},
                 {{37, 29}, 4.2}, {{64, 48}, 14}, {{20, 20}, 0.5}};
    quint32 seed = 12345;
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2 radius %3")
                         .arg(c.size.width())
                         .arg(c.size.height())
                         .arg(c.radius)
                         .toStdString());
        QImage img(c.size, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                // A linear congruential step from a fixed seed, so the images are the same on
                // every run.
                seed = seed * 1664525u + 1013904223u;
                const int a = int(seed >> 24);
                // Each colour byte is scaled by the alpha, so no channel exceeds alpha and the
                // pixel is a valid premultiplied value.
                img.setPixel(x, y,
                             qRgba(a * int((seed >> 16) & 0xff) / 255,
                                   a * int((seed >> 8) & 0xff) / 255, a * int(seed & 0xff) / 255,
                                   a));
            }
        // Set so the test can check that blurImage keeps the image's device pixel ratio.
        img.setDevicePixelRatio(2);
        const QImage expected = plainBlur(img, c.radius);
        QImage blurred = img;
        blurImage(blurred, c.radius);
        EXPECT_EQ(blurred.devicePixelRatio(), 2);
        ASSERT_EQ(blurred.size(), expected.size());
        int differing = 0;
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                if (blurred.pixel(x, y) != expected.pixel(x, y)) ++differing;
        EXPECT_EQ(differing, 0);
    }
}
