#include "kit/IntelligenceGlow.h"

#include "kit/Motion.h"
#include "platform/Clock.h"
#include "platform/Moment.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

const std::array<QColor, 6>& Aurora::colors()
{
    static const std::array<QColor, 6> c{
        QColor::fromRgbF(0.36f, 0.55f, 1.00f), QColor::fromRgbF(0.62f, 0.42f, 1.00f),
        QColor::fromRgbF(0.91f, 0.42f, 0.94f), QColor::fromRgbF(1.00f, 0.48f, 0.54f),
        QColor::fromRgbF(1.00f, 0.72f, 0.42f), QColor::fromRgbF(0.36f, 0.55f, 1.00f)};
    return c;
}

std::array<IntelligenceGlow::Layer, 4> IntelligenceGlow::layers(double scale)
{
    return {Layer{18 * scale, 14 * scale, 0.4, false}, Layer{7 * scale, 4 * scale, 0.7, false},
            Layer{std::max(3 * scale, 1.6), 0, 1, false}, Layer{0.7, 0, 1, true}};
}

double IntelligenceGlow::angleAt(Moment m)
{
    const double r = std::fmod(m.sinceReference(), 9.0);
    return (r < 0 ? r + 9.0 : r) / 9.0 * 360.0;
}

double IntelligenceGlow::angleFor(bool animated, bool reduceMotion, Moment now)
{
    if (!animated || reduceMotion) return stillAngle;
    return angleAt(now);
}

IntelligenceGlow::IntelligenceGlow(ShapeFn shape, double strength, double scale, bool animated,
                                   QWidget* parent)
    : QWidget(parent)
    , m_shape(std::move(shape))
    , m_strength(strength)
    , m_scale(scale)
    , m_animated(animated)
    , m_clock(&Clock::system())
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    m_frames.setInterval(frameIntervalMs);
    connect(&m_frames, &QTimer::timeout, this, [this] {
        if (!isTurning()) updateTimer();
        update(paintedBand());
    });
}

void IntelligenceGlow::setStrength(double s)
{
    m_strength = s;
    update();
}

void IntelligenceGlow::setScale(double s)
{
    m_scale = s;
    update();
}

void IntelligenceGlow::setAnimated(bool on)
{
    m_animated = on;
    updateTimer();
    update();
}

void IntelligenceGlow::setShape(ShapeFn shape)
{
    m_shape = std::move(shape);
    m_drawn = QImage();
    update();
}

void IntelligenceGlow::setClock(const Clock* clock)
{
    m_clock = clock ? clock : &Clock::system();
}

bool IntelligenceGlow::isTurning() const
{
    return m_animated && !Motion::reduceMotion();
}

void IntelligenceGlow::updateTimer()
{
    // While motion is reduced the timer keeps a slow watch so the glow turns again when the
    // setting goes off.
    if (!isVisible())
        m_frames.stop();
    else {
        m_frames.setInterval(isTurning() ? frameIntervalMs : 500);
        if (m_animated)
            m_frames.start();
        else
            m_frames.stop();
    }
}

void IntelligenceGlow::showEvent(QShowEvent*)
{
    updateTimer();
}
void IntelligenceGlow::hideEvent(QHideEvent*)
{
    m_frames.stop();
}

namespace {
QConicalGradient ring(const QPointF& centre, double angle)
{
    // Qt's conical gradient turns counter-clockwise from its start angle; the ring turns
    // clockwise from `angle`, so start at -angle and lay the stops out in reverse.
    QConicalGradient g(centre, -angle);
    const auto& c = Aurora::colors();
    for (int i = 0; i < 6; ++i)
        g.setColorAt(1.0 - i * 0.2, c[size_t(i)]);
    return g;
}

void stroke(QPainter& p, const QPainterPath& path, const QBrush& brush, double width)
{
    QPen pen(brush, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    p.strokePath(path, pen);
}
} // namespace

namespace {

// The mean of n pixels' channel, sum / n rounded down, for every sum n pixels can make: a look-up
// instead of four divisions for every pixel of every pass.
class Means {
public:
    explicit Means(int n)
        : m_table(size_t(255 * n + 1))
    {
        for (size_t s = 0; s < m_table.size(); ++s)
            m_table[s] = uchar(int(s) / n);
    }
    int operator[](int sum) const { return m_table[size_t(sum)]; }

private:
    std::vector<uchar> m_table;
};

// Running sums of the four channels over a window of pixels.
struct Sums {
    int a = 0, r = 0, g = 0, b = 0;
    void add(QRgb px)
    {
        a += qAlpha(px);
        r += qRed(px);
        g += qGreen(px);
        b += qBlue(px);
    }
    void remove(QRgb px)
    {
        a -= qAlpha(px);
        r -= qRed(px);
        g -= qGreen(px);
        b -= qBlue(px);
    }
    QRgb mean(const Means& m) const { return qRgba(m[r], m[g], m[b], m[a]); }
};

// One box pass along the rows: each pixel becomes the mean of the 2 x box + 1 pixels centred
// on it, those beyond the ends counting as transparent black.
void boxRows(const QImage& from, QImage& to, int box, const Means& means)
{
    const int w = from.width(), h = from.height();
    for (int y = 0; y < h; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(from.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(to.scanLine(y));
        Sums s;
        for (int k = 0; k <= box && k < w; ++k)
            s.add(in[k]);
        for (int i = 0; i < w; ++i) {
            out[i] = s.mean(means);
            if (i - box >= 0) s.remove(in[i - box]);
            if (i + box + 1 < w) s.add(in[i + box + 1]);
        }
    }
}

// The same pass down the columns, all columns at once, a row at a time, so that the picture is
// read in the order it lies in memory.
void boxColumns(const QImage& from, QImage& to, int box, const Means& means)
{
    const int w = from.width(), h = from.height();
    std::vector<Sums> sums(size_t(std::max(w, 0)));
    const auto row = [&from](int y) {
        return reinterpret_cast<const QRgb*>(from.constScanLine(y));
    };
    for (int k = 0; k <= box && k < h; ++k) {
        const QRgb* in = row(k);
        for (int x = 0; x < w; ++x)
            sums[size_t(x)].add(in[x]);
    }
    for (int i = 0; i < h; ++i) {
        auto* out = reinterpret_cast<QRgb*>(to.scanLine(i));
        for (int x = 0; x < w; ++x)
            out[x] = sums[size_t(x)].mean(means);
        if (i - box >= 0) {
            const QRgb* leaving = row(i - box);
            for (int x = 0; x < w; ++x)
                sums[size_t(x)].remove(leaving[x]);
        }
        if (i + box + 1 < h) {
            const QRgb* entering = row(i + box + 1);
            for (int x = 0; x < w; ++x)
                sums[size_t(x)].add(entering[x]);
        }
    }
}

} // namespace

void blurImage(QImage& img, double radius)
{
    if (radius <= 0.5) return;
    // Three box passes approximate a Gaussian of sigma ~ radius / 2.
    const int box = std::max(1, int(std::lround(radius / 2.0 * std::sqrt(3.0))));
    QImage tmp = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage other(tmp.size(), tmp.format());
    const Means means(2 * box + 1);
    for (int i = 0; i < 3; ++i) {
        boxRows(tmp, other, box, means);
        boxColumns(other, tmp, box, means);
    }
    tmp.setDevicePixelRatio(img.devicePixelRatio());
    img = tmp;
}

QImage IntelligenceGlow::render(const QSize& size, double angle, qreal dpr) const
{
    QImage group(size * dpr, QImage::Format_ARGB32_Premultiplied);
    group.fill(Qt::transparent);
    group.setDevicePixelRatio(dpr);
    if (size.isEmpty() || m_strength <= 0) return group;
    const QSizeF sz(size);
    const QPainterPath shape = m_shape ? m_shape(sz) : QPainterPath();
    const QPointF centre(sz.width() / 2, sz.height() / 2);
    const QBrush colours(ring(centre, angle));
    {
        QPainter p(&group);
        p.setRenderHint(QPainter::Antialiasing);
        for (const Layer& l : layers(m_scale)) {
            if (l.blur > 0) {
                QImage layer(group.size(), group.format());
                layer.fill(Qt::transparent);
                layer.setDevicePixelRatio(dpr);
                {
                    QPainter lp(&layer);
                    lp.setRenderHint(QPainter::Antialiasing);
                    stroke(lp, shape, colours, l.width);
                }
                blurImage(layer, l.blur * dpr);
                p.setOpacity(l.opacity);
                p.drawImage(QPointF(0, 0), layer);
                p.setOpacity(1);
            } else {
                p.setOpacity(l.opacity);
                stroke(p, shape, l.white ? QBrush(QColor(255, 255, 255, 115)) : colours, l.width);
                p.setOpacity(1);
            }
        }
        // Keep only what lies inside the shape.
        QImage inside(group.size(), group.format());
        inside.fill(Qt::transparent);
        inside.setDevicePixelRatio(dpr);
        {
            QPainter ip(&inside);
            ip.setRenderHint(QPainter::Antialiasing);
            ip.fillPath(shape, Qt::white);
        }
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(QPointF(0, 0), inside);
        // Fade in over the upper 30 % of the height.
        QLinearGradient fade(QPointF(0, 0), QPointF(0, sz.height()));
        fade.setColorAt(0, QColor(0, 0, 0, 0));
        fade.setColorAt(0.3, QColor(0, 0, 0, 255));
        fade.setColorAt(1, QColor(0, 0, 0, 255));
        p.fillRect(QRectF(QPointF(0, 0), sz), fade);
    }
    if (m_strength < 1) {
        QImage faded(group.size(), group.format());
        faded.fill(Qt::transparent);
        faded.setDevicePixelRatio(dpr);
        QPainter fp(&faded);
        fp.setOpacity(std::clamp(m_strength, 0.0, 1.0));
        fp.drawImage(QPointF(0, 0), group);
        fp.end();
        return faded;
    }
    return group;
}

QRegion IntelligenceGlow::paintedBand() const
{
    // The widest layer's half stroke and its blur's reach (three box passes of ~0.87 radius).
    double reach = 0;
    for (const Layer& l : layers(m_scale))
        reach = std::max(reach, l.width / 2 + 3 * l.blur);
    const int m = int(std::ceil(reach)) + 2;
    const QRect all = rect();
    if (all.width() <= 2 * m || all.height() <= 2 * m) return QRegion(all);
    return QRegion(all).subtracted(QRegion(all.adjusted(m, m, -m, -m)));
}

void IntelligenceGlow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const double angle = angleFor(m_animated, Motion::reduceMotion(), m_clock->now());
    const qreal dpr = devicePixelRatioF();
    // A still glow (collapsed, or motion reduced) is the same picture every time; the panel
    // repaints it whenever anything above it changes, so it is kept, not worked out again.
    if (m_drawn.isNull() || m_drawn.size() != size() * dpr || m_drawn.devicePixelRatio() != dpr ||
        m_drawnAngle != angle || m_drawnStrength != m_strength || m_drawnScale != m_scale) {
        m_drawn = render(size(), angle, dpr);
        m_drawnAngle = angle;
        m_drawnStrength = m_strength;
        m_drawnScale = m_scale;
        ++m_renders;
    }
    p.drawImage(QPointF(0, 0), m_drawn);
}
