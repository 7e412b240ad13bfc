/*
 * Builds the program's tinted icons from the embedded SVG table. image() decodes a name's drawing
 * once for each name and size and keeps the finished Image in a cache that lasts for the program.
 * Image::render draws onto a transparent square and then floods whatever the drawing covered with
 * the tint.
 */
#include "kit/AppIcon.h"

#include "kit/AppIconTable.h"
#include "platform/Log.h"

#include <QPainter>
#include <QSvgRenderer>
#include <cmath>
#include <unordered_map>

AppIcon::Image::Image(double canvasSide, std::shared_ptr<QSvgRenderer> drawing)
    : m_side(canvasSide)
    , m_drawing(std::move(drawing))
{
}

QImage AppIcon::Image::render(const QColor& tint, qreal dpr) const
{
    // Device pixels per side, rounded up and never below 1: side 18 at ratio 2 gives 36.
    const int px = std::max(1, int(std::ceil(m_side * dpr)));
    QImage img(px, px, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    img.setDevicePixelRatio(dpr);
    if (m_drawing) {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        m_drawing->render(&p, QRectF(0, 0, m_side, m_side));
        // SourceIn keeps the drawing's coverage and replaces its colours with the tint.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(QRectF(0, 0, m_side, m_side), tint);
    }
    return img;
}

QPixmap AppIcon::Image::pixmap(const QColor& tint, qreal dpr) const
{
    return QPixmap::fromImage(render(tint, dpr));
}

void AppIcon::Image::paint(QPainter& painter, const QRectF& target, const QColor& tint) const
{
    if (!m_drawing || target.isEmpty()) return;
    // A painter without a device renders at ratio 1.
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const double scale = target.width() / m_side;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Rendering at dpr times the target's scale gives the image enough pixels for the target: side
    // 18 into a 36-wide target at ratio 1 renders at ratio 2, 36 px.
    painter.drawImage(target, render(tint, dpr * scale));
    painter.restore();
}

const QHash<QString, QByteArray>& AppIcon::svgs()
{
    static const QHash<QString, QByteArray> table = [] {
        QHash<QString, QByteArray> h;
        for (const auto& row : AppIconTable::rows())
            h.insert(QString::fromUtf8(row.name), QByteArray(row.svg));
        return h;
    }();
    return table;
}

const QStringList& AppIcon::names()
{
    static const QStringList list = [] {
        QStringList l;
        for (const auto& row : AppIconTable::rows())
            l << QString::fromUtf8(row.name);
        return l;
    }();
    return list;
}

double AppIcon::canvasSide(double size)
{
    // Guard against 15 x 1.15 landing a hair above 17.25 and rounding up a whole point too far.
    return std::ceil(size * 1.15 - 1e-9);
}

namespace {
std::unordered_map<QString, std::unique_ptr<AppIcon::Image>>& cache()
{
    // Holding each Image through a unique_ptr keeps the returned references valid when the map
    // rehashes. Entries are never removed.
    static std::unordered_map<QString, std::unique_ptr<AppIcon::Image>> c;
    return c;
}

std::shared_ptr<QSvgRenderer> decode(const QByteArray& svg)
{
    auto r = std::make_shared<QSvgRenderer>(svg);
    if (!r->isValid()) return nullptr;
    return r;
}
} // namespace

const AppIcon::Image& AppIcon::image(const QString& name, double size)
{
    // Numbers format the same way, so sizes 15 and 15.0 share the key "name-15".
    const QString key = name + QLatin1Char('-') + QString::number(size);
    auto& c = cache();
    if (auto it = c.find(key); it != c.end()) return *it->second;
    std::shared_ptr<QSvgRenderer> drawing;
    const auto& table = svgs();
    if (auto it = table.constFind(name); it != table.constEnd()) drawing = decode(it.value());
    // A failed lookup is cached like a good one, which is why the line is logged only once per
    // key.
    if (!drawing) tav::Log::line(QStringLiteral("нет иконки ") + name);
    auto img = std::make_unique<Image>(canvasSide(size), std::move(drawing));
    const Image& ref = *img;
    c.emplace(key, std::move(img));
    return ref;
}

QStringList AppIcon::missing()
{
    QStringList out;
    const auto& table = svgs();
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
        // Decodes every drawing anew, without touching the icon cache.
        if (!decode(it.value())) out << it.key();
    }
    out.sort();
    return out;
}

int AppIcon::cacheSize()
{
    return int(cache().size());
}
