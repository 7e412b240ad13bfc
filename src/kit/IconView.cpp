/*
 * Draws one icon of the set from its name, size, tint, rotation and optional box.
 */
#include "kit/IconView.h"

#include "kit/AppIcon.h"

#include <QPainter>

IconView::IconView(const QString& name, double size, QWidget* parent)
    : QWidget(parent)
    , m_name(name)
    , m_size(size)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void IconView::setIcon(const QString& name)
{
    m_name = name;
    update();
}

void IconView::setTint(const Tint& tint)
{
    m_tint = tint;
    update();
}

void IconView::setRotation(double degrees)
{
    m_rotation = degrees;
    update();
}

void IconView::setBox(const QSize& box)
{
    m_box = box;
    setFixedSize(box);
}

// With a box set, the box is the hint. Otherwise the hint is the icon canvas's side at this size,
// cut to whole pixels.
QSize IconView::sizeHint() const
{
    if (m_box) return *m_box;
    const int side = int(AppIcon::canvasSide(m_size));
    return QSize(side, side);
}

void IconView::paintEvent(QPaintEvent*)
{
    const AppIcon::Image& img = AppIcon::image(m_name, m_size);
    QPainter p(this);
    const QRectF r = rect();
    QRectF target(0, 0, img.side(), img.side());
    // The image is centred in the widget, so a box larger than the icon leaves even margins on
    // every side.
    target.moveCenter(r.center());
    // The painter is turned about the widget's centre, which is also the image's centre, so the
    // icon turns in place.
    if (m_rotation != 0) {
        p.translate(r.center());
        p.rotate(m_rotation);
        p.translate(-r.center());
    }
    img.paint(p, target, m_tint.resolve(this));
}
