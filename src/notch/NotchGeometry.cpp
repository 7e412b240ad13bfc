/*
 * Computes the notch's geometry in screen coordinates: the size of the measured notch or, without
 * one, of a fixed-width notch as tall as the menu bar; the panel's frame, centred at the screen's
 * top or placed beside the tray item; the hot rectangle the pointer is tested against; and the
 * screen the panel goes on. Frames are rounded to whole units through rounded().
 */
#include "notch/NotchGeometry.h"

#include <algorithm>
#include <cmath>

namespace NotchGeometry {

double rounded(double v)
{
    return std::round(v);
}

bool contains(const QRectF& r, QPointF p)
{
    // Half-open: the left and top edges are inside and the right and bottom edges outside; an
    // empty rectangle contains no point.
    return !r.isEmpty() && p.x() >= r.left() && p.x() < r.left() + r.width() && p.y() >= r.top() &&
           p.y() < r.top() + r.height();
}

Notch measure(const Screen& screen, bool menuBarMode)
{
    if (menuBarMode) return {false, menuBarNotchSize};
    // A real notch is known from a top inset together with both auxiliary widths; its width is
    // what the screen's width leaves between those areas. Example: a width of 1512 with areas of
    // 650 and 650 gives 212.
    if (screen.topInset > 0 && screen.auxLeftWidth && screen.auxRightWidth) {
        const double width = screen.frame.width() - *screen.auxLeftWidth - *screen.auxRightWidth;
        return {true, QSizeF(width, screen.topInset)};
    }
    // Otherwise the height is that of the menu bar (visible top minus frame top), but at least
    // pseudoNotchMinHeight.
    const double barHeight = screen.visible.top() - screen.frame.top();
    return {false, QSizeF(pseudoNotchWidth, std::max(barHeight, pseudoNotchMinHeight))};
}

double expandedHeight(const Screen& screen)
{
    // The visible height less 8, capped at expandedMaxHeight; expandedMinHeight wins when the two
    // clash.
    return std::max(std::min(screen.visible.height() - 8, expandedMaxHeight), expandedMinHeight);
}

QSizeF collapsedSize(QSizeF notchSize, double collapsedHeight, bool running)
{
    return {notchSize.width() + (running ? runningExtraWidth : 0), collapsedHeight};
}

namespace {

QRect rect(double x, double y, double w, double h)
{
    return QRect(int(rounded(x)), int(rounded(y)), int(rounded(w)), int(rounded(h)));
}

// `v` moved into [low, high]; `low` wins when the range is empty.
double within(double v, double low, double high)
{
    return std::max(low, std::min(v, high));
}

Placement besideItem(double w, double h, const Screen& screen, const QRectF& item)
{
    const QRectF& s = screen.frame;
    // An empty visible area falls back to the whole frame.
    const QRectF& v = screen.visible.isEmpty() ? screen.frame : screen.visible;
    const double gap = menuBarItemGap;
    const double visibleRight = v.left() + v.width();
    const double visibleBottom = v.top() + v.height();
    const double itemRight = item.left() + item.width();
    const double itemBottom = item.top() + item.height();

    // A tray along a side: the panel beside the item, from the item's top down where it fits.
    const bool leftSide = itemRight <= v.left();
    const bool rightSide = item.left() >= visibleRight;
    if (leftSide || rightSide) {
        // For a tray along a side, the height is cut to the visible height and the panel is kept
        // inside the visible area; this placement is never reported as upward.
        const double height = std::min(h, v.height());
        const double x = leftSide ? itemRight + gap : item.left() - gap - w;
        return {rect(within(x, v.left(), visibleRight - w),
                     within(item.top(), v.top(), visibleBottom - height), w, height),
                false};
    }

    // Under the item or above it, centred on it and 8 inside the screen's sides.
    double x = rounded(item.center().x() - w / 2);
    // Centred on the item, then kept menuBarSideMargin inside the screen frame, then inside the
    // visible area; when the panel is wider than the area, within() lets the left edge win.
    x = std::max(x, s.left() + menuBarSideMargin);
    x = rounded(std::min(s.left() + s.width() - w - menuBarSideMargin, x));
    x = within(x, v.left(), visibleRight - w);
    const double below = visibleBottom - (itemBottom + gap);
    const double above = item.top() - gap - v.top();
    // Below the item is preferred; above is used only when below lacks room, and that placement is
    // marked upward.
    if (below >= h) return {rect(x, itemBottom + gap, w, h), false};
    if (above >= h) return {rect(x, item.top() - gap - h, w, h), true};
    // Room for neither: the larger side, the panel as high as it allows.
    if (below >= above) return {rect(x, itemBottom + gap, w, std::max(0.0, below)), false};
    // The height never goes below zero, even when the item lies outside the visible area.
    const double height = std::max(0.0, above);
    return {rect(x, item.top() - gap - height, w, height), true};
}

} // namespace

Placement place(QSizeF size, const Screen& screen, std::optional<QRectF> itemFrame)
{
    const double w = size.width();
    const double h = size.height();
    if (itemFrame) return besideItem(w, h, screen, *itemFrame);
    const QRectF& s = screen.frame;
    // Without an item frame the panel hangs from the screen's top edge, centred horizontally.
    return {rect(rounded(s.center().x() - w / 2), s.top(), w, h), false};
}

QRect frameFor(QSizeF size, const Screen& screen, std::optional<QRectF> itemFrame)
{
    return place(size, screen, itemFrame).frame;
}

QRectF hotRect(const HotInput& in)
{
    // Collapsed in menu-bar mode there is no hot area; the empty rectangle contains no point.
    if (in.menuBarMode && !in.expanded) return {};
    const QRectF& p = in.panelFrame;
    double w;
    double h;
    if (in.expanded) {
        w = expandedWidth;
        h = std::max(in.shapeSize.height(), in.notchHeight);
    } else {
        // Collapsed, the width is the shape's reported width, or the panel's width while no shape
        // size has been reported.
        w = in.shapeSize.width() > 0 ? in.shapeSize.width() : p.width();
        h = in.collapsedHeight;
    }
    const double out = in.expanded ? hotOutsetExpanded : hotOutsetCollapsed;
    // An upward panel grows from its bottom, so the hot area is aligned with the frame's bottom
    // edge.
    const double top = in.upward ? p.top() + p.height() - h : p.top();
    return QRectF(p.center().x() - w / 2, top, w, h).adjusted(-out, -out, out, out);
}

bool overLockButton(const QPointF& pointer, const QRectF& panelFrame, const QRectF& lockFrame)
{
    // Only the horizontal position is compared, in the panel's coordinates, with lockButtonMargin
    // of slack on each side.
    const double lx = pointer.x() - panelFrame.left();
    return lx >= lockFrame.left() - lockButtonMargin &&
           lx <= lockFrame.left() + lockFrame.width() + lockButtonMargin;
}

std::optional<Screen> choose(const QList<Screen>& screens, std::optional<int> primary,
                             bool menuBarMode, std::optional<int> itemScreen)
{
    const auto valid = [&](std::optional<int> i) { return i && *i >= 0 && *i < screens.size(); };
    // In menu-bar mode the tray item's screen comes first; otherwise the first notched screen,
    // then the primary, then the first screen. An index outside the list is ignored.
    if (menuBarMode && valid(itemScreen)) return screens[*itemScreen];
    for (const Screen& s : screens)
        if (s.hasNotch()) return s;
    if (valid(primary)) return screens[*primary];
    if (!screens.isEmpty()) return screens.first();
    return std::nullopt;
}

} // namespace NotchGeometry
