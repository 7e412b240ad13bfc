/*
 * Builds rounded and capsule paths and tests whether a point lies inside a capsule.
 */
#include "kit/Shapes.h"

#include <algorithm>
#include <cmath>

bool capsuleContains(const QRectF& r, const QPointF& p)
{
    if (!r.contains(p)) return false;
    const double rad = std::min(r.width(), r.height()) / 2;
    if (r.width() >= r.height()) {
        // The point is measured from the nearest end-circle centre on the long axis. In a 100 by
        // 20 rect, (3, 3) clamps to x 10, lies 9.9 away and is inside; (1, 1) lies 12.7 away and
        // is outside.
        const double cx = std::clamp(p.x(), r.left() + rad, r.right() - rad);
        return std::hypot(p.x() - cx, p.y() - r.center().y()) <= rad;
    }
    const double cy = std::clamp(p.y(), r.top() + rad, r.bottom() - rad);
    return std::hypot(p.x() - r.center().x(), p.y() - cy) <= rad;
}

QPainterPath capsulePath(const QRectF& rect)
{
    // A radius of half the shorter side makes each short end a full semicircle.
    return roundedPath(rect, std::min(rect.width(), rect.height()) / 2);
}

QPainterPath roundedPath(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}
