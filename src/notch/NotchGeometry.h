#pragma once

#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>

#include <optional>

// The arithmetic of the notch panel's frame, in Qt's screen coordinates (logical pixels, origin
// at the top left, y growing downwards). Pure functions, so every number can be checked without
// a window.
namespace NotchGeometry {

// What the panel needs to know of one screen. A screen with a camera notch reports the height
// of the area the notch takes at its top and the widths of the usable areas left and right of
// it; no Linux screen does, so these stay empty there.
struct Screen {
    QRectF frame;
    QRectF visible; // the frame less the desktop's own panels
    double topInset = 0;
    std::optional<double> auxLeftWidth;
    std::optional<double> auxRightWidth;

    bool hasNotch() const { return topInset > 0; }
    bool operator==(const Screen&) const = default;
};

constexpr double expandedWidth = 500;
constexpr double expandedMaxHeight = 900;
constexpr double expandedMinHeight = 420;
constexpr double runningExtraWidth = 148;
constexpr double pseudoNotchWidth = 150;
constexpr double pseudoNotchMinHeight = 24;
constexpr QSizeF menuBarNotchSize{0, 34};
constexpr double menuBarSideMargin = 8;
constexpr double menuBarItemGap = 6;
constexpr double hotOutsetCollapsed = 2;
constexpr double hotOutsetExpanded = 8;
constexpr double lockButtonMargin = 6;

// Halves away from zero.
double rounded(double v);

// Half-open on the right and bottom edges, like the desktop's own hit tests; an empty rectangle
// contains nothing.
bool contains(const QRectF& r, QPointF p);

struct Notch {
    bool hasNotch = false;
    QSizeF size;
    bool operator==(const Notch&) const = default;
};

// The notch of the screen: the real one when the screen has a top inset and both side areas;
// else the pseudo-notch, 150 wide and as high as the desktop's top panel but at least 24. In
// menu-bar mode no notch, 0 x 34.
Notch measure(const Screen& screen, bool menuBarMode);

// The expanded panel's height: the visible height less 8, at most 900, then at least 420.
double expandedHeight(const Screen& screen);

// The collapsed panel's size: the notch's width, 148 wider while a timer runs, and the given
// collapsed height.
QSizeF collapsedSize(QSizeF notchSize, double collapsedHeight, bool running);

// Where the panel goes. Without a tray item: centred at the screen's top. Beside a tray item
// (menu-bar mode, its frame known), always inside the screen's visible area:
//   - under the item, 6 below it, centred on it and 8 inside the screen's sides, when there is
//     room below (a tray at the top);
//   - else above it, 6 above it, when there is room above (a tray at the bottom): the panel then
//     opens upward, its drawing standing on its bottom edge;
//   - beside it, 6 from it, for an item left or right of the visible area (a tray at a side);
//   - else on the side with more room, its height cut to that room.
struct Placement {
    QRect frame;
    bool upward = false;
    bool operator==(const Placement&) const = default;
};
Placement place(QSizeF size, const Screen& screen, std::optional<QRectF> itemFrame);
// The frame of place().
QRect frameFor(QSizeF size, const Screen& screen, std::optional<QRectF> itemFrame);

// The part of the panel that counts as "the pointer is over the panel". Empty in menu-bar mode
// while collapsed.
struct HotInput {
    QRectF panelFrame;
    bool menuBarMode = false;
    bool expanded = false;
    QSizeF shapeSize;
    double notchHeight = 0;
    double collapsedHeight = 0;
    // The panel opens upward: its drawing stands on its bottom edge.
    bool upward = false;
};
QRectF hotRect(const HotInput& in);

// Whether the pointer's horizontal position lies over the collapsed view's lock button (given
// with x from the panel's left edge), within 6 either side.
bool overLockButton(const QPointF& pointer, const QRectF& panelFrame, const QRectF& lockFrame);

// The screen the panel goes on: in menu-bar mode the tray item's screen when known; else the
// first screen with a notch; else the primary screen; else the first. None without screens.
std::optional<Screen> choose(const QList<Screen>& screens, std::optional<int> primary,
                             bool menuBarMode, std::optional<int> itemScreen);

} // namespace NotchGeometry
