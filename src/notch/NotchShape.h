#pragma once

#include <QPainterPath>
#include <QRectF>

// The outline of the notch: a body hanging from the top edge, inset on both sides by
// `topRadius` below two concave shoulders, with two convex bottom corners. In menu-bar mode it
// is a plain rounded rectangle instead.
struct NotchShape {
    double topRadius = 6;
    double bottomRadius = 10;
    bool isPanel = false;

    // The closed outline in `rect` (y grows downwards). The bottom radius is limited to half the
    // height; every curve is a quadratic one whose control point is the corner it rounds off.
    QPainterPath path(const QRectF& rect) const;

    // The radii of the panel's state: 12 and 26 expanded, 6 and 10 collapsed.
    static NotchShape forState(bool expanded, bool menuBarMode);
    // The radii `t` of the way from `from` to `to` (t may overshoot 1 on a spring); `isPanel`
    // is taken from `to` at once.
    static NotchShape blend(const NotchShape& from, const NotchShape& to, double t);

    bool operator==(const NotchShape&) const = default;
};
