#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

class Clock;
struct Moment;

// The fixed six-colour aurora palette: blue, violet, pink, coral, apricot and blue again, so the
// ring of colours closes without a seam.
namespace Aurora {
const std::array<QColor, 6>& colors();
}

// A slowly turning, multicoloured glow along the inside of a shape's outline. Decoration only:
// clicks pass through it.
class IntelligenceGlow : public QWidget {
    Q_OBJECT
public:
    using ShapeFn = std::function<QPainterPath(const QSizeF&)>;

    struct Layer {
        double width; // stroke width
        double blur;  // blur radius, 0 = none
        double opacity;
        bool white; // the plain white highlight instead of the colour ring
    };
    // The four layers, bottom to top, for a scale.
    static std::array<Layer, 4> layers(double scale);

    // The ring's start angle in degrees (0 = right, clockwise on screen) at a moment: one full
    // turn every 9 s, counted from 2001-01-01 UTC.
    static double angleAt(Moment m);
    static constexpr double stillAngle = 200.0;
    // The angle used when drawing: still at 200 when not animated or when motion is reduced.
    static double angleFor(bool animated, bool reduceMotion, Moment now);

    IntelligenceGlow(ShapeFn shape, double strength, double scale, bool animated,
                     QWidget* parent = nullptr);

    void setStrength(double s);
    void setScale(double s);
    void setAnimated(bool on);
    void setShape(ShapeFn shape);
    double strength() const { return m_strength; }
    double scale() const { return m_scale; }
    bool animated() const { return m_animated; }
    // Whether the glow turns now (animated and motion not reduced).
    bool isTurning() const;
    // The clock the turning reads (the system clock unless a test sets another).
    void setClock(const Clock* clock);

    // Draws the glow into `size` with the ring at `angle` degrees.
    QImage render(const QSize& size, double angle, qreal dpr = 1.0) const;

    // A full turn takes 9 s: 15 frames a second move the colours 2.4 degrees a frame, which
    // still reads as a smooth turn and costs half of 30.
    static constexpr int frameIntervalMs = 66;

    // How many times the glow was worked out afresh (a still glow is drawn from the last one).
    int renderCount() const { return m_renders; }
    // The band along the edges where the glow draws something; the inside stays clear.
    QRegion paintedBand() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void updateTimer();

    ShapeFn m_shape;
    double m_strength;
    double m_scale;
    bool m_animated;
    const Clock* m_clock;
    QTimer m_frames;
    // The last image worked out and what it was worked out for.
    QImage m_drawn;
    double m_drawnAngle = -1;
    double m_drawnStrength = -1;
    double m_drawnScale = -1;
    int m_renders = 0;
};

// Blurs an image in place with a Gaussian-like kernel of the given radius (in device pixels).
void blurImage(QImage& img, double radius);
