/*
 * Paints the goal ring as a full track circle with an arc over it. The arc's length comes from
 * arcShare, and its colour turns green once the goal is reached.
 */
#include "kit/GoalRing.h"

#include "kit/Theme.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

GoalRing::GoalRing(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(12, 12);
}

void GoalRing::setProgress(double progress)
{
    // NaN never equals itself, so without this step every NaN call would store NaN again and
    // repaint.
    if (std::isnan(progress)) progress = 0;
    if (progress == m_progress) return;
    m_progress = progress;
    update();
}

double GoalRing::arcShare(double progress)
{
    if (std::isnan(progress)) return 0;
    return std::clamp(progress, 0.0, 1.0);
}

QColor GoalRing::arcColor() const
{
    return reached(m_progress) ? Theme::system(SystemColor::Green)
                               : Theme::color(Role::Accent, this);
}

QColor GoalRing::trackColor() const
{
    return Theme::color(Role::NotchInk, this, trackOpacity);
}

void GoalRing::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The stroke runs on the circle inset by half the line, so it stays inside the square.
    const QRectF box =
        QRectF(rect()).adjusted(lineWidth / 2, lineWidth / 2, -lineWidth / 2, -lineWidth / 2);
    QPen track(trackColor(), lineWidth);
    track.setCapStyle(Qt::FlatCap);
    p.setPen(track);
    p.drawEllipse(box);
    const double share = arcShare(m_progress);
    // At 0 only the track is drawn.
    if (share <= 0) return;
    QPen arc(arcColor(), lineWidth);
    arc.setCapStyle(Qt::RoundCap);
    p.setPen(arc);
    // From the top, clockwise.
    p.drawArc(box, 90 * 16, -int(std::lround(share * 360 * 16)));
}
