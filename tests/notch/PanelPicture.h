#pragma once

#include "kit/NotchColors.h"
#include "kit/Theme.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

// The panel drawn at twice its size on the notch's ground of its scheme, as it shows on the
// screen; the pictures for review and the pixel checks read it.
inline QImage panelPicture(QWidget* view)
{
    const qreal dpr = 2;
    QImage image(view->size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(NotchPaper::color(Theme::schemeOf(view)));
    QPainter p(&image);
    view->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    p.end();
    return image;
}
