/*
 * Checks the menu-bar icon from state to pixels. MenuBarItem::state turns an optional running
 * entry, an optional project colour, the appearance and a moment into a MenuBarIconState.
 * MenuBarIcon::width and MenuBarIcon::image draw that state, and MenuBarItem::icon picks a wide or
 * a square QIcon for the tray's slot. A MenuBarItem bound to a test store redraws only when that
 * state changes. Pixel probes are given in points and scaled by each image's device pixel ratio,
 * and every time is measured from the fixed moment kNow.
 */
#include "notch/MenuBarIcon.h"
#include "kit/AppTheme.h"
#include "kit/ProjectColors.h"
#include "kit/Theme.h"
#include "notch/MenuBarItem.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Language.h"
#include "platform/Scheduler.h"
#include "store/Store.h"
#include "support/TestStore.h"

#include "Printing.h"
#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The single "now" that entry starts, state computations and the store fixture's clock share, so
// the elapsed times in the cases below are exact.
constexpr Moment kNow(1765000000.0);

// Builds an open entry that started secondsAgo before kNow; planned, when given, acts as a planned
// length, e.g. running(120, 60) has run 120 s of 60 planned, so its end passed 60 s ago.
Entry running(double secondsAgo, std::optional<double> planned = std::nullopt)
{
    Entry e;
    e.title = QStringLiteral("Работа");
    e.start = kNow - secondsAgo;
    e.planned = planned;
    return e;
}

QColor pixel(const QImage& image, double x, double y)
{
    // Point coordinates times the ratio give the pixel, e.g. point (11, 15.2) in a ratio-2 image
    // is pixel (22, 30); the int conversion truncates.
    const double s = image.devicePixelRatio();
    return image.pixelColor(int(x * s), int(y * s));
}

// The highest opacity of the image's pixels in a band of points.
int maxAlpha(const QImage& image, double x0, double x1)
{
    const double s = image.devicePixelRatio();
    int best = 0;
    // Every row but only the columns of the band are scanned, so text can be detected without
    // knowing where its glyphs fall.
    for (int y = 0; y < image.height(); ++y)
        for (int x = int(x0 * s); x < int(x1 * s); ++x)
            best = std::max(best, image.pixelColor(x, y).alpha());
    return best;
}

} // namespace

TEST(MenuBarIcon, StateFollowsTheRunningEntry)
{
    const QColor teal = Theme::system(SystemColor::Teal);
    const QColor blue = Theme::system(SystemColor::Blue);
    const QColor red = Theme::system(SystemColor::Red);
    const QColor gray = Theme::system(SystemColor::Gray);

    // 100 s since the start with a pause 10 s ago leaves 90 s of running time, which the paused
    // case expects as 00:01:30.
    Entry paused = running(100);
    paused.pausedAt = kNow - 10;
    // 120 s run against 60 s planned: the countdown is expected to stop at 00:00:00 rather than go
    // negative.
    Entry overdue = running(120, 60);

    // An empty entry means no timer, an empty project means the fallback colour (blue), and an
    // empty text means the icon shows no time.
    struct Case {
        const char* name;
        std::optional<Entry> entry;
        std::optional<QColor> project;
        std::optional<QString> text;
        QColor color;
        bool isPaused;
    };
    // Stopwatch: 3723.7 s is 1 h 2 min 3 s with the fraction dropped, and the hour field grows
    // past two digits at 100 h. Countdown: 59.2 s left shows 00:01:00, rounded up, and turns red;
    // 60.5 s left shows 00:01:01 and keeps the project colour.
    const Case cases[] = {
        {"no timer", std::nullopt, teal, std::nullopt, blue, false},
        {"stopwatch", running(3723.7), teal, QStringLiteral("01:02:03"), teal, false},
        {"a hundred hours", running(360000.4), teal, QStringLiteral("100:00:00"), teal, false},
        {"no project", running(5), std::nullopt, QStringLiteral("00:00:05"), blue, false},
        {"last minute", running(600 - 59.2, 600), teal, QStringLiteral("00:01:00"), red, false},
        {"more than a minute", running(600 - 60.5, 600), teal, QStringLiteral("00:01:01"), teal,
         false},
        {"past its end", overdue, teal, QStringLiteral("00:00:00"), red, false},
        {"paused", paused, teal, QStringLiteral("00:01:30"), gray, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs in both appearances; the expected colour is the same in both, and isDark
        // is only carried through.
        for (bool dark : {false, true}) {
            const MenuBarIconState s = MenuBarItem::state(c.entry, c.project, dark, kNow);
            EXPECT_EQ(s.text, c.text);
            EXPECT_EQ(s.color, c.color);
            EXPECT_EQ(s.isPaused, c.isPaused);
            EXPECT_EQ(s.isDark, dark);
        }
    }
}

TEST(MenuBarIcon, WidthDependsOnlyOnTheLengthOfTheTime)
{
    // Width of an eight-character time; any digits of the same length must give the same width, so
    // digits take a fixed advance.
    const double w = MenuBarIcon::width(QStringLiteral("00:00:00"));
    EXPECT_EQ(MenuBarIcon::width(QStringLiteral("12:34:56")), w);
    EXPECT_EQ(w, std::ceil(w));
    EXPECT_GT(w, 44);
    // One more hour digit adds over 4 pt, and two more add twice that to within 1 pt, so width
    // grows per character.
    const double digit = MenuBarIcon::width(QStringLiteral("100:00:00")) - w;
    EXPECT_GT(digit, 4);
    EXPECT_LE(std::abs(MenuBarIcon::width(QStringLiteral("1000:00:00")) - w - 2 * digit), 1);

    // With no text the logo alone fills a 22 by 22 square; with a time the image is w wide at the
    // same height of 22.
    MenuBarIconState idle;
    EXPECT_EQ(MenuBarIcon::image(idle).deviceIndependentSize(), QSizeF(22, 22));
    MenuBarIconState timed;
    timed.text = QStringLiteral("01:02:03");
    EXPECT_EQ(MenuBarIcon::image(timed, 1).deviceIndependentSize(), QSizeF(w, 22));
}

TEST(MenuBarIcon, TheLogoIsDrawnInTheInkOfTheBackground)
{
    // The logo is probed around the point (11, 11) with offsets in units of 7 pt, in both
    // appearances; the ink is black on light and white on dark.
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        MenuBarIconState s;
        s.isDark = dark;
        const QImage img = MenuBarIcon::image(s);
        const QColor ink = dark ? QColor(Qt::white) : QColor(Qt::black);
        // The shield below the eyes, and its tip.
        EXPECT_EQ(pixel(img, 11, 11 + 0.6 * 7).rgba(), ink.rgba());
        // The eyes and the bar are cut out; outside the shield nothing is drawn.
        EXPECT_EQ(pixel(img, 11 - 0.38 * 7, 11).alpha(), 0);
        EXPECT_EQ(pixel(img, 11 + 0.38 * 7, 11).alpha(), 0);
        // Drawn at scale 4, where pixel() still addresses the same point but resolves the thin bar
        // just above the centre.
        EXPECT_EQ(pixel(MenuBarIcon::image(s, 4), 11, 11 - 0.08 * 7).alpha(), 0);
        EXPECT_EQ(pixel(img, 1, 1).alpha(), 0);
        EXPECT_EQ(pixel(img, 11, 11 - 0.8 * 7).alpha(), 0);
    }
}

TEST(MenuBarIcon, RunningTimeShowsTheRingTheTextAndTheLogo)
{
    MenuBarIconState s;
    s.text = QStringLiteral("00:42:00");
    s.color = Theme::system(SystemColor::Orange);
    const QImage img = MenuBarIcon::image(s);
    // The width is taken from the drawn image itself, so the probes near the right edge follow it.
    const double w = img.deviceIndependentSize().width();
    // The ring (9 pt across at x 3...12) in the state's colour, hollow.
    EXPECT_EQ(pixel(img, 3.5, 11).rgb(), s.color.rgb());
    EXPECT_GT(pixel(img, 3.5, 11).alpha(), 200);
    EXPECT_EQ(pixel(img, 7.5, 11).alpha(), 0);
    // The text between the ring and the logo, the logo at the right edge.
    EXPECT_EQ(maxAlpha(img, 19, w - 20), 255);
    EXPECT_EQ(pixel(img, w - 10, 11 + 0.6 * 7).rgba(), QColor(Qt::black).rgba());

    // Paused: the text at half opacity, the logo whole.
    s.isPaused = true;
    const QImage paused = MenuBarIcon::image(s);
    // Half of 255 is about 128; the margin of 2 allows for rounding of the halved opacity.
    EXPECT_NEAR(maxAlpha(paused, 19, w - 20), 128, 2);
    EXPECT_EQ(pixel(paused, w - 10, 11 + 0.6 * 7).alpha(), 255);
}

// The tray's slot decides: a wide slot shows the running time in the item, a square one (or none
// known) a square icon.
TEST(MenuBarIcon, TheTraysSlotPicksTheWideOrTheSquareIcon)
{
    // The slots cover a square, an empty rect (no slot known), one 30 px wide (narrower than the
    // wide icon's 44+ pt), and two wide ones of different heights.
    MenuBarIconState s;
    s.text = QStringLiteral("01:02:03");
    s.color = Theme::system(SystemColor::Blue);
    const double w = MenuBarIcon::width(*s.text);
    struct Case {
        QRect slot;
        bool wide;
    };
    for (const Case& c :
         {Case{QRect(0, 0, 24, 24), false}, Case{QRect(), false}, Case{QRect(10, 0, 30, 24), false},
          Case{QRect(0, 0, 72, 22), true}, Case{QRect(0, 0, 120, 44), true}}) {
        SCOPED_TRACE(c.slot.width());
        const QIcon icon = MenuBarItem::icon(s, c.slot);
        ASSERT_FALSE(icon.availableSizes().isEmpty());
        for (const QSize& size : icon.availableSizes()) {
            if (c.wide) {
                // Wide icons keep the ratio of the drawn width to MenuBarIcon::height within 0.1
                // at every size; square ones have equal sides.
                EXPECT_NEAR(double(size.width()) / size.height(), w / MenuBarIcon::height, 0.1);
            } else {
                EXPECT_EQ(size.width(), size.height());
            }
        }
        if (c.wide) {
            // The same picture as the drawing of the state, time and all.
            const QImage drawn = MenuBarIcon::image(s, 1.0);
            // The pixmap is converted to the drawn image's format so that only the pixels are
            // compared, not how QIcon stores them.
            EXPECT_EQ(icon.pixmap(drawn.size()).toImage().convertToFormat(drawn.format()), drawn);
        }
    }
}

namespace {

// The TestStore base is built first at kNow, then opened; store must be declared after opened
// because it dereferences it during member initialisation.
class MenuBarItemTest : public ::testing::Test, protected TestStore {
protected:
    MenuBarItemTest()
        : TestStore(kNow)
    {
    }
    std::unique_ptr<Store> opened = open();
    Store& store = *opened;
};

} // namespace

TEST_F(MenuBarItemTest, DrawsAgainOnlyWhenWhatItShowsChanged)
{
    MenuBarItem item(store);
    // Nothing is drawn before the item is shown.
    EXPECT_TRUE(item.image().isNull());
    item.setVisible(true);
    ASSERT_TRUE(item.lastState().has_value());
    EXPECT_FALSE(item.lastState()->text.has_value());
    EXPECT_EQ(item.toolTip(), QStringLiteral("Tavrine"));
    // The image's cacheKey stands for one drawing: an unchanged key after refresh means the same
    // state was not drawn again.
    const qint64 idle = item.image().cacheKey();
    item.refresh();
    EXPECT_EQ(item.image().cacheKey(), idle);

    const Project project =
        store.addProject(QStringLiteral("Клиент"), ProjectColor(QStringLiteral("green")));
    store.start(QStringLiteral("Созвон"), project.id, Given<double>::none());
    // The change of the entries is drawn on the next turn.
    EXPECT_EQ(item.image().cacheKey(), idle);
    // The store's change reaches the item through the event loop, so the state and image only
    // change after pending events run.
    QCoreApplication::processEvents();
    ASSERT_TRUE(item.lastState()->text.has_value());
    EXPECT_EQ(*item.lastState()->text, QStringLiteral("00:00:00"));
    EXPECT_EQ(item.lastState()->color, ProjectColorGui::color(project.color));
    const qint64 started = item.image().cacheKey();
    EXPECT_NE(started, idle);

    // 0.5 s still shows 00:00:00, so no redraw; another 0.6 s makes 1.1 s, shown as 00:00:01,
    // which draws anew and puts the time in the tool tip.
    clock.advance(0.5);
    item.refresh();
    EXPECT_EQ(item.image().cacheKey(), started);
    clock.advance(0.6);
    item.refresh();
    EXPECT_NE(item.image().cacheKey(), started);
    EXPECT_EQ(item.toolTip(), QStringLiteral("Tavrine 00:00:01"));

    // Hiding forgets what was drawn; showing again draws at once.
    item.setVisible(false);
    EXPECT_FALSE(item.lastState().has_value());
    EXPECT_TRUE(item.image().isNull());
    item.setVisible(true);
    EXPECT_FALSE(item.image().isNull());
}

TEST_F(MenuBarItemTest, FollowsTheAppearance)
{
    MenuBarItem item(store);
    item.setVisible(true);
    // The appearance change is delivered through the event loop, hence processEvents before each
    // check.
    Appearance::shared().setForced(Scheme::Dark);
    QCoreApplication::processEvents();
    EXPECT_TRUE(item.lastState()->isDark);
    Appearance::shared().setForced(Scheme::Light);
    QCoreApplication::processEvents();
    EXPECT_FALSE(item.lastState()->isDark);
    // The forced scheme is cleared so later tests see the appearance unforced.
    Appearance::shared().setForced(std::nullopt);
}
