/*
 * Strokes the ring 1 in from the widget's edge so the 2-wide pen stays inside, and restores the
 * painter afterwards.
 */
#include "kit/FocusRing.h"

#include "kit/Shapes.h"
#include "kit/Theme.h"

#include <QPainter>
#include <QWidget>

void paintFocusRing(QPainter& p, const QWidget* w, double radius)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Theme::color(Role::Accent, w, 0.8), 2));
    p.drawPath(roundedPath(QRectF(w->rect()).adjusted(1, 1, -1, -1), radius));
    p.restore();
}
