/*
 * Turns a shape's two radii and panel flag into a closed outline for a given rectangle. It also
 * supplies the radii for each panel state and a linear blend between two shapes for animation
 * steps; path() draws from the fields that forState and blend fill in.
 */
#include "notch/NotchShape.h"

#include <algorithm>

QPainterPath NotchShape::path(const QRectF& rect) const
{
    QPainterPath p;
    if (isPanel) {
        p.addRoundedRect(rect, bottomRadius, bottomRadius);
        return p;
    }
    const double x0 = rect.left(), y0 = rect.top();
    const double x1 = rect.left() + rect.width(), y1 = rect.top() + rect.height();
    const double t = topRadius;
    // A 14-high rect with bottomRadius 10 gives r = 7, so the two bottom curves meet at mid-height
    // instead of crossing.
    const double r = std::min(bottomRadius, rect.height() / 2);
    p.moveTo(x0, y0);
    p.quadTo(x0 + t, y0, x0 + t, y0 + t);
    p.lineTo(x0 + t, y1 - r);
    p.quadTo(x0 + t, y1, x0 + t + r, y1);
    p.lineTo(x1 - t - r, y1);
    p.quadTo(x1 - t, y1, x1 - t, y1 - r);
    p.lineTo(x1 - t, y0 + t);
    p.quadTo(x1 - t, y0, x1, y0);
    p.closeSubpath();
    return p;
}

NotchShape NotchShape::forState(bool expanded, bool menuBarMode)
{
    return expanded ? NotchShape{12, 26, menuBarMode} : NotchShape{6, 10, menuBarMode};
}

NotchShape NotchShape::blend(const NotchShape& from, const NotchShape& to, double t)
{
    return NotchShape{from.topRadius + (to.topRadius - from.topRadius) * t,
                      from.bottomRadius + (to.bottomRadius - from.bottomRadius) * t, to.isPanel};
}
