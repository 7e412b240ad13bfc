#pragma once

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <memory>

class QPainter;
class QSvgRenderer;

// The program's named icons: vector drawings carried inside the program as SVG text, turned
// into template images that the views tint with their own colour.
namespace AppIcon {

// One finished icon of a given size: a square canvas of side ceil(size x 1.15) with the drawing
// scaled into the whole canvas. It keeps the decoded drawing, so drawing it at another pixel
// ratio needs no new decoding. An unknown name gives an icon without a drawing (transparent).
class Image {
public:
    Image(double canvasSide, std::shared_ptr<QSvgRenderer> drawing);

    double side() const { return m_side; }
    QSizeF size() const { return QSizeF(m_side, m_side); }
    bool hasDrawing() const { return m_drawing != nullptr; }
    // Always true: the image carries only coverage; views choose the colour.
    bool isTemplate() const { return true; }

    // The drawing tinted with `tint`, scaled into `target` (normally a side x side square).
    void paint(QPainter& painter, const QRectF& target, const QColor& tint) const;
    // The tinted drawing as an image of side x side points at `dpr` device pixels per point.
    QImage render(const QColor& tint, qreal dpr = 1.0) const;
    QPixmap pixmap(const QColor& tint, qreal dpr = 1.0) const;

private:
    double m_side;
    std::shared_ptr<QSvgRenderer> m_drawing;
};

// Name -> SVG text of all 64 names (names that share a drawing share its text).
const QHash<QString, QByteArray>& svgs();
// The 64 names in table order.
const QStringList& names();

// The icon of `name` at `size` points. Made on the first request and cached under
// "<name>-<size>" for the life of the program; later requests are one lookup. An unknown name or
// an undecodable drawing logs "нет иконки <name>" once per name and size.
const Image& image(const QString& name, double size);

// The canvas side of an icon of `size` points: size x 1.15 rounded up (15 -> 18, 24 -> 28).
double canvasSide(double size);

// Names whose drawing does not decode, sorted; empty when every drawing loads.
QStringList missing();

// Number of finished icons in the cache (for tests).
int cacheSize();

} // namespace AppIcon
