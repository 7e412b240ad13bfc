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
    return !r.isEmpty() && p.x() >= r.left() && p.x() < r.left() + r.width() && p.y() >= r.top() &&
           p.y() < r.top() + r.height();
}

Notch measure(const Screen& screen, bool menuBarMode)
{
    if (menuBarMode) return {false, menuBarNotchSize};
    if (screen.topInset > 0 && screen.auxLeftWidth && screen.auxRightWidth) {
        const double width = screen.frame.width() - *screen.auxLeftWidth - *screen.auxRightWidth;
        return {true, QSizeF(width, screen.topInset)};
    }
    const double barHeight = screen.visible.top() - screen.frame.top();
    return {false, QSizeF(pseudoNotchWidth, std::max(barHeight, pseudoNotchMinHeight))};
}

double expandedHeight(const Screen& screen)
{
    return std::max(std::min(screen.visible.height() - 8, expandedMaxHeight), expandedMinHeight);
}

QSizeF collapsedSize(QSizeF notchSize, double collapsedHeight, bool running)
{
    return {notchSize.width() + (running ? runningExtraWidth : 0), collapsedHeight};
}

QRect frameFor(QSizeF size, const Screen& screen, std::optional<QRectF> itemFrame)
{
    const double w = size.width();
    const double h = size.height();
    const QRectF& s = screen.frame;
    double x = rounded(s.center().x() - w / 2);
    double y = s.top();
    if (itemFrame) {
        x = rounded(itemFrame->center().x() - w / 2);
        x = std::max(x, s.left() + menuBarSideMargin);
        x = rounded(std::min(s.left() + s.width() - w - menuBarSideMargin, x));
        y = itemFrame->top() + itemFrame->height() + menuBarItemGap;
    }
    return QRect(int(rounded(x)), int(rounded(y)), int(rounded(w)), int(rounded(h)));
}

QRectF hotRect(const HotInput& in)
{
    if (in.menuBarMode && !in.expanded) return {};
    const QRectF& p = in.panelFrame;
    double w;
    double h;
    if (in.expanded) {
        w = expandedWidth;
        h = std::max(in.shapeSize.height(), in.notchHeight);
    } else {
        w = in.shapeSize.width() > 0 ? in.shapeSize.width() : p.width();
        h = in.collapsedHeight;
    }
    const double out = in.expanded ? hotOutsetExpanded : hotOutsetCollapsed;
    return QRectF(p.center().x() - w / 2, p.top(), w, h).adjusted(-out, -out, out, out);
}

bool overLockButton(const QPointF& pointer, const QRectF& panelFrame, const QRectF& lockFrame)
{
    const double lx = pointer.x() - panelFrame.left();
    return lx >= lockFrame.left() - lockButtonMargin &&
           lx <= lockFrame.left() + lockFrame.width() + lockButtonMargin;
}

std::optional<Screen> choose(const QList<Screen>& screens, std::optional<int> primary,
                             bool menuBarMode, std::optional<int> itemScreen)
{
    const auto valid = [&](std::optional<int> i) { return i && *i >= 0 && *i < screens.size(); };
    if (menuBarMode && valid(itemScreen)) return screens[*itemScreen];
    for (const Screen& s : screens)
        if (s.hasNotch()) return s;
    if (valid(primary)) return screens[*primary];
    if (!screens.isEmpty()) return screens.first();
    return std::nullopt;
}

} // namespace NotchGeometry
