/*
 * Maps a priority's tint to a menu colour and paints its dot into an image sized for a device
 * pixel ratio. Red, orange and yellow come from system colours; any other tint uses the secondary
 * colour of the given scheme.
 */
#include "kit/PriorityImage.h"

#include "kit/Tint.h"

#include <QPainter>
#include <cmath>

QColor Priority::menuColor(int priority, Scheme scheme)
{
    switch (tint(priority)) {
    case Tint::Red:
        return Theme::system(SystemColor::Red);
    case Tint::Orange:
        return Theme::system(SystemColor::Orange);
    case Tint::Yellow:
        return Theme::system(SystemColor::Yellow);
    case Tint::SecondaryLabel:
        break;
    }
    return Theme::color(Role::Secondary, scheme);
}

QImage Priority::menuImage(int priority, Scheme scheme, qreal dpr)
{
    // The image side is rounded up to whole pixels: at dpr 1.5 the 14 pt dot takes 21 x 21 pixels.
    const int px = int(std::ceil(menuImageSide * dpr));
    QImage img(px, px, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    img.setDevicePixelRatio(dpr);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF oval = QRectF(0, 0, menuImageSide, menuImageSide).adjusted(2, 2, -2, -2);
    const QColor c = menuColor(priority, scheme);
    // The translucent fill goes first so the full-colour 1.5 pt line is drawn over its edge.
    if (isFilled(priority)) {
        QColor fill = c;
        fill.setAlphaF(0.18f);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawEllipse(oval);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c, 1.5));
    p.drawEllipse(oval);
    return img;
}

QImage Priority::menuImage(int priority, qreal dpr)
{
    // Uses the application's current scheme.
    return menuImage(priority, Theme::appScheme(), dpr);
}
