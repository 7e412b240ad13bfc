/*
 * Paints a fixed square of ceil(side): an accent rounded square with the named glyph centred on it
 * in the on-accent colour.
 */
#include "kit/SettingIcon.h"

#include "kit/AppIcon.h"
#include "kit/Shapes.h"
#include "kit/Theme.h"

#include <QPainter>
#include <cmath>

SettingIcon::SettingIcon(const QString& name, double side, QWidget* parent)
    : QWidget(parent)
    , m_name(name)
    , m_side(side)
{
    setFixedSize(int(std::ceil(side)), int(std::ceil(side)));
}

double SettingIcon::glyphSize() const
{
    // Example: side 24 gives round(14.4) = 14.
    return std::round(m_side * 0.6);
}

void SettingIcon::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, m_side, m_side);
    p.fillPath(roundedPath(box, cornerRadius()), Theme::color(Role::Accent, this));
    const AppIcon::Image& img = AppIcon::image(m_name, glyphSize());
    // The target takes the image's own side and is then centred in the box.
    QRectF target(0, 0, img.side(), img.side());
    target.moveCenter(box.center());
    img.paint(p, target, Theme::color(Role::OnAccent, this));
}
