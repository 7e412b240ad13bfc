/*
 * Checks the pure notch-geometry functions with table-driven cases built from hand-made Screen
 * values. The cases cover measuring the notch, the expanded height, where the panel's frame goes
 * (collapsed, hung under a menu-bar item, or opened from a tray), the hot rectangle that reacts to
 * the pointer, the lock-button hit test, and which screen to use. Each case feeds numbers straight
 * in, so every expected rectangle can be traced by hand from the given frame, visible area and
 * item rectangle. SCOPED_TRACE names the failing case inside each table loop.
 */
#include "notch/NotchGeometry.h"

#include <gtest/gtest.h>

namespace {

using namespace NotchGeometry;

// Builds a Screen from just its frame and visible area; the inset and side-area widths stay at
// their defaults.
Screen screen(QRectF frame, QRectF visible)
{
    Screen s;
    s.frame = frame;
    s.visible = visible;
    return s;
}

// A 1512-wide screen with a 38-high inset and 665 of side area on each side. That leaves a real
// notch 1512 - 665 - 665 = 182 wide, as the first case below expects.
Screen notched()
{
    Screen s = screen({0, 0, 1512, 982}, {0, 38, 1512, 944});
    s.topInset = 38;
    s.auxLeftWidth = 665;
    s.auxRightWidth = 665;
    return s;
}

TEST(NotchGeometry, MeasuresTheRealNotchThePseudoNotchAndTheMenuBar)
{
    struct Case {
        const char* name;
        Screen screen;
        bool menuBar;
        Notch notch;
    };
    // Same inset, but with the right side area cleared. With only one side known the notch is not
    // counted as real, so it falls back to the plain 150 width at the inset's 38 height.
    Screen insetOnly = notched();
    insetOnly.auxRightWidth.reset();
    // Plain screens get a 150-wide notch as high as the gap above the visible area (24, 32). With
    // no gap, and on the second screen whose gap is only 10, the height is 24. Menu-bar mode
    // yields zero width and a height of 34.
    const Case cases[] = {
        {"notched screen", notched(), false, {true, {182, 38}}},
        {"plain, 24 high top panel",
         screen({0, 0, 1512, 982}, {0, 24, 1512, 958}),
         false,
         {false, {150, 24}}},
        {"plain, 32 high top panel",
         screen({0, 0, 1920, 1080}, {0, 32, 1920, 1048}),
         false,
         {false, {150, 32}}},
        {"plain, no top panel",
         screen({0, 0, 1920, 1080}, {0, 0, 1920, 1080}),
         false,
         {false, {150, 24}}},
        {"second screen to the right",
         screen({1920, 0, 1280, 800}, {1920, 10, 1280, 790}),
         false,
         {false, {150, 24}}},
        {"inset without both side areas", insetOnly, false, {false, {150, 38}}},
        {"menu-bar mode", notched(), true, {false, {0, 34}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(measure(c.screen, c.menuBar), c.notch);
    }
}

TEST(NotchGeometry, ExpandedHeightIsTheVisibleHeightLessEightWithinItsLimits)
{
    // Visible height minus 8, kept within 420 and 900: 1000 gives 992, capped at 900; 800 gives
    // 792; 428 gives exactly 420; 400 and 0 are raised to 420.
    const std::pair<double, double> cases[] = {{1000, 900}, {908, 900}, {800, 792},
                                               {428, 420},  {400, 420}, {0, 420}};
    for (const auto& [visible, height] : cases) {
        SCOPED_TRACE(visible);
        EXPECT_DOUBLE_EQ(expandedHeight(screen({0, 0, 1512, 1200}, {0, 24, 1512, visible})),
                         height);
    }
}

TEST(NotchGeometry, CollapsedPanelIsCentredAtTheTopAndWidensWhileRunning)
{
    const Screen s = notched();
    const Notch n = measure(s, false);
    // Centred on the screen's middle at 756: 756 - 182/2 = 665 when idle, and 756 - 330/2 = 591
    // once running widens it to 330. The collapsed height passed in (38 or 42) becomes the frame's
    // height.
    EXPECT_EQ(frameFor(collapsedSize(n.size, 38, false), s, std::nullopt), QRect(665, 0, 182, 38));
    EXPECT_EQ(frameFor(collapsedSize(n.size, 38, true), s, std::nullopt), QRect(591, 0, 330, 38));
    EXPECT_EQ(frameFor(collapsedSize(n.size, 42, true), s, std::nullopt), QRect(591, 0, 330, 42));
    // On a second screen the panel sits at that screen's top centre.
    const Screen right = screen({1512, -100, 1000, 700}, {1512, -76, 1000, 676});
    // The centre is 1512 + 500 = 2012, so x = 2012 - 75 = 1937, and y is the frame top of -100,
    // not the visible top of -76.
    EXPECT_EQ(frameFor({150, 24}, right, std::nullopt), QRect(1937, -100, 150, 24));
    // Halves round away from zero: 756 - 75.5 = 680.5.
    EXPECT_EQ(frameFor({151, 24}, s, std::nullopt).x(), 681);
}

TEST(NotchGeometry, InMenuBarModeThePanelHangsUnderTheItemInsideTheScreen)
{
    const Screen s = screen({0, 0, 1512, 982}, {0, 24, 1512, 958});
    struct Case {
        const char* name;
        QRectF item;
        QRect frame;
    };
    // The 500-wide panel is centred on the item, sits 6 below its bottom, and is held 8 inside the
    // screen. Centre 30 gives -220, held at 8; centre 1492 gives 1242, held at 1512 - 8 - 500 =
    // 1004; centre 720 gives 470 at y = 2 + 20 + 6 = 28.
    const Case cases[] = {
        {"item near the left edge", {20, 0, 20, 24}, {8, 30, 500, 600}},
        {"item near the right edge", {1480, 0, 24, 24}, {1004, 30, 500, 600}},
        {"item in the middle", {700, 2, 40, 20}, {470, 28, 500, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(frameFor({500, 600}, s, c.item), c.frame);
    }
}

TEST(NotchGeometry, ATrayElsewhereOpensThePanelWhereThereIsRoomInsideTheVisibleArea)
{
    struct Case {
        const char* name;
        QRectF visible;
        QRectF item;
        QSizeF size;
        Placement placement;
    };
    // A bottom tray opens the panel 6 above the item (958 - 6 - 900 = 52). A side tray places it 6
    // beyond the item (24 + 6 = 30, 1488 - 6 - 500 = 982) and lifts it to end at the bottom when
    // needed (982 - 900 = 82). Without room either way, the panel takes the larger side and
    // shrinks: 982 - 426 = 556 below, or 600 - 6 = 594 above.
    const Case cases[] = {
        // A tray at the bottom: above the item, centred on it, 8 inside the sides.
        {"bottom edge",
         {0, 0, 1512, 958},
         {1480, 958, 24, 24},
         {500, 900},
         {{1004, 52, 500, 900}, true}},
        {"bottom, middle",
         {0, 0, 1512, 958},
         {700, 960, 40, 20},
         {500, 600},
         {{470, 354, 500, 600}, true}},
        // A tray along a side: beside the item, from its top down where that fits.
        {"left edge", {24, 0, 1488, 982}, {0, 10, 24, 24}, {500, 900}, {{30, 10, 500, 900}, false}},
        {"right edge",
         {0, 0, 1488, 982},
         {1488, 300, 24, 24},
         {500, 900},
         {{982, 82, 500, 900}, false}},
        {"left edge, low item",
         {24, 0, 1488, 982},
         {0, 700, 24, 24},
         {500, 600},
         {{30, 382, 500, 600}, false}},
        // An item inside the visible area (a tray that reserves no room): where there is room.
        {"no reserved room, bottom",
         {0, 0, 1512, 982},
         {30, 958, 24, 24},
         {500, 900},
         {{8, 52, 500, 900}, true}},
        {"no room either way",
         {0, 0, 1512, 982},
         {700, 400, 40, 20},
         {500, 600},
         {{470, 426, 500, 556}, false}},
        {"no room either way, more above",
         {0, 0, 1512, 982},
         {700, 600, 40, 20},
         {500, 700},
         {{470, 0, 500, 594}, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Screen s = screen({0, 0, 1512, 982}, c.visible);
        const Placement p = place(c.size, s, c.item);
        EXPECT_EQ(p, c.placement) << p.frame.x() << "," << p.frame.y() << " " << p.frame.width()
                                  << "x" << p.frame.height() << (p.upward ? " up" : " down");
        // In every case the frame stays inside the visible area, and frameFor gives the same frame
        // as place.
        EXPECT_TRUE(c.visible.toRect().contains(p.frame));
        EXPECT_EQ(frameFor(c.size, s, c.item), p.frame);
    }
}

TEST(NotchGeometry, HotRectangle)
{
    HotInput in;
    in.panelFrame = QRectF(681, 0, 150, 24);
    in.notchHeight = 24;
    in.collapsedHeight = 24;
    // Collapsed, the hot area is the panel grown by 2 on each side. A wider drawn shape (298)
    // replaces the panel's width, centred on 756: 756 - 149 - 2 = 605.
    EXPECT_EQ(hotRect(in), QRectF(679, -2, 154, 28)) << "collapsed: the panel, 2 larger";
    in.shapeSize = QSizeF(298, 24);
    EXPECT_EQ(hotRect(in), QRectF(605, -2, 302, 28)) << "collapsed: the drawn shape's width";
    // Expanded, the hot area is the shape grown by 8, anchored at the panel's top. A 10-high shape
    // still gets the notch's 24 plus 16.
    in.expanded = true;
    in.panelFrame = QRectF(506, 0, 500, 950);
    in.shapeSize = QSizeF(500, 400);
    EXPECT_EQ(hotRect(in), QRectF(498, -8, 516, 416)) << "expanded: the shape, 8 larger";
    in.shapeSize = QSizeF(500, 10);
    EXPECT_EQ(hotRect(in).height(), 24 + 16) << "never lower than the notch";
    in.menuBarMode = true;
    EXPECT_FALSE(hotRect(in).isEmpty()) << "menu-bar mode, expanded";
    // Opened upward, the shape sits at the panel's bottom: 950 - 400 - 8 = 542.
    in.upward = true;
    in.shapeSize = QSizeF(500, 400);
    EXPECT_EQ(hotRect(in), QRectF(498, 542, 516, 416))
        << "opened upward: the drawing at the bottom";
    in.upward = false;
    in.expanded = false;
    EXPECT_TRUE(hotRect(in).isEmpty()) << "menu-bar mode, collapsed: nothing is hot";
    EXPECT_FALSE(contains(hotRect(in), QPointF(0, 0)));
}

TEST(NotchGeometry, OnlyTheHorizontalPositionDecidesTheLockButton)
{
    // The lock rectangle is relative to the panel's left edge, so on screen it spans 850 to 866.
    // Hits count from 844 to 872 inclusive, 6 beyond each side, and the y of 500, far below the
    // panel, does not matter.
    const QRectF panel(600, 0, 300, 24);
    const QRectF lock(250, 4, 16, 16); // from the panel's left edge
    const std::pair<double, bool> cases[] = {{600 + 243.9, false}, {600 + 244, true},
                                             {600 + 258, true},    {600 + 272, true},
                                             {600 + 272.1, false}, {600 + 100, false}};
    for (const auto& [x, over] : cases) {
        SCOPED_TRACE(x);
        EXPECT_EQ(overLockButton({x, 500}, panel, lock), over);
    }
}

TEST(NotchGeometry, ChoosesTheItemsScreenANotchedOneThePrimaryOrTheFirst)
{
    const Screen a = screen({0, 0, 1000, 800}, {0, 24, 1000, 776});
    const Screen b = screen({1000, 0, 1000, 800}, {1000, 24, 1000, 776});
    Screen n = notched();
    n.frame.moveLeft(2000);
    // choose takes the screens, the primary's index, menu-bar mode and the item's screen index. A
    // notched screen wins over the primary, menu-bar mode takes the item's screen, a missing or
    // out-of-range primary falls back to the first, and an empty list gives nothing.
    EXPECT_EQ(choose({a, b}, 1, false, std::nullopt), b) << "the primary screen";
    EXPECT_EQ(choose({a, b, n}, 1, false, std::nullopt), n) << "a notched screen first";
    EXPECT_EQ(choose({a, b, n}, 1, true, 0), a) << "menu-bar mode: the item's screen";
    EXPECT_EQ(choose({a, b}, std::nullopt, false, std::nullopt), a) << "no primary: the first";
    EXPECT_EQ(choose({a, b}, 5, false, std::nullopt), a) << "a primary that is gone: the first";
    EXPECT_EQ(choose({}, 0, false, std::nullopt), std::nullopt) << "no screen at all";
    EXPECT_EQ(choose({}, std::nullopt, true, 0), std::nullopt);
}

} // namespace
