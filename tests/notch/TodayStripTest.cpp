/*
 * Checks the today strip of the notch panel. It covers how StackedBar::widths splits a width among
 * day totals, and how TodayStrip turns the store's entries of 10 March 2025 into bar pieces, a
 * legend and a legend layout. The fixture writes finished entries into the NotchViewsTest store
 * and builds a strip over that store with the dark palette, sized to its own height hint. Most
 * tests fill the store first and build the strip after. The refresh and store-following tests
 * instead change the clock or the store under a live strip.
 */
#include "NotchViewsFixture.h"

#include "kit/Theme.h"
#include "model/Fmt.h"
#include "notch/TodayStrip.h"
#include "platform/Language.h"

namespace {

// Builds a day total for the width table; without an id it stands for time that belongs to no
// project.
ProjectTotal total(double seconds, std::optional<QUuid> id = std::nullopt)
{
    ProjectTotal t;
    t.projectID = id;
    t.seconds = seconds;
    return t;
}

// Arguments 5 and 2 act as the bar height and the gap. Two pieces at width 302 share 300 after one
// gap, and three at 304 share 300 after two. Each piece gets its proportional share of the room
// and is then raised to at least 5, so the sum may pass the room: beside 3 hours, 3 seconds gets 5
// while the large piece keeps 298 * 10800 / 10803. A lone total under a second is divided by one
// second, so 0.5 s of 100 gives 50, and 0.01 s gives 1, raised to 5.
TEST(StackedBarWidths, AreSharesOfTheRoomButNeverNarrowerThanTheBarIsHigh)
{
    struct Case {
        const char* name;
        QList<ProjectTotal> totals;
        double width;
        QList<double> widths;
    };
    const QList<Case> cases{
        {"empty", {}, 300, {}},
        {"fourToOne", {total(7200), total(1800)}, 302, {240, 60}},
        {"tinyNextToHours", {total(3 * 3600), total(3)}, 300, {298 * 10800.0 / 10803, 5}},
        {"underASecondCountsAgainstOne", {total(0.5)}, 100, {50}},
        {"underASecondButAtLeastTheHeight", {total(0.01)}, 100, {5}},
        {"equalPieces", {total(60), total(60), total(60)}, 304, {100, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<double> w = StackedBar::widths(c.totals, c.width, 5, 2);
        ASSERT_EQ(w.size(), c.widths.size());
        for (qsizetype i = 0; i < w.size(); ++i)
            EXPECT_NEAR(w[i], c.widths[i], 1e-9) << i;
    }
}

// Fixture that fills the shared test store with entries and projects and builds strips over it.
class TodayStripTest : public NotchViewsTest {
protected:
    // A finished entry between two Berlin times of 10 March 2025.
    void add(int fromH, int fromM, int toH, int toM, std::optional<QUuid> project = std::nullopt)
    {
        Entry e;
        e.title = QStringLiteral("Работа");
        e.projectID = project;
        e.start = berlin(2025, 3, 10, fromH, fromM);
        e.end = berlin(2025, 3, 10, toH, toM);
        store().upsert(e);
    }
    // Adds a named project whose colour is given by name and returns the new project's id.
    QUuid project(const char* name, const char* color)
    {
        return store()
            .addProject(QString::fromUtf8(name), ProjectColor(QString::fromLatin1(color)))
            .id;
    }
    // Builds a shown strip of the given width. The height follows the size hint but is kept at
    // least 1, so an empty strip, which hints zero, still gets a one-pixel widget.
    std::unique_ptr<TodayStrip> strip(int width = 308)
    {
        auto s = std::make_unique<TodayStrip>(store());
        s->setPalette(Theme::darkPalette());
        s->resize(width, std::max(1, s->sizeHint().height()));
        s->show();
        return s;
    }
};

TEST_F(TodayStripTest, EmptyDayShowsNothingAndTakesNoSpace)
{
    // Yesterday's work does not count today.
    Entry e;
    e.start = berlin(2025, 3, 9, 9, 0);
    e.end = berlin(2025, 3, 9, 11, 0);
    store().upsert(e);
    auto s = strip();
    EXPECT_TRUE(s->isEmpty());
    EXPECT_EQ(s->sizeHint(), QSize(0, 0));
    EXPECT_EQ(s->minimumSizeHint(), QSize(0, 0));
    EXPECT_TRUE(s->legend().isEmpty());
}

TEST_F(TodayStripTest, ProjectAndTimeWithoutProjectInFourToOne)
{
    const QUuid a = project("Клиент", "green");
    add(7, 0, 9, 0, a);
    add(9, 0, 9, 30);
    auto s = strip(308); // the bar gets 300
    ASSERT_FALSE(s->isEmpty());
    // A non-empty strip hints more height than the bar and its row spacing alone, leaving room for
    // the legend.
    EXPECT_GT(s->sizeHint().height(), TodayStrip::barHeight + TodayStrip::rowSpacing);
    const QList<StackedBar::Piece> pieces = s->bar()->pieces();
    ASSERT_EQ(pieces.size(), 2);
    // At width 308 the bar sits 4 pixels in, 300 wide and 5 high. Its two pieces split 300 - 2 =
    // 298 as 2 h to 30 min, that is 238.4 and 59.6.
    EXPECT_EQ(s->bar()->geometry(), QRect(4, 0, 300, 5));
    EXPECT_NEAR(pieces[0].rect.width(), 298 * 0.8, 1e-9);
    EXPECT_NEAR(pieces[1].rect.width(), 298 * 0.2, 1e-9);
    EXPECT_NEAR(pieces[1].rect.left() - pieces[0].rect.right(), 2, 1e-9);
    EXPECT_EQ(pieces[0].color, Theme::system(SystemColor::Green));
    EXPECT_EQ(pieces[1].color, Theme::system(SystemColor::Gray));
    // Piece ids are the project UUID in upper case without braces, and "none" for time outside any
    // project.
    EXPECT_EQ(pieces[0].id, a.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(pieces[1].id, QStringLiteral("none"));

    const QList<TodayStrip::LegendItem> legend = s->legend();
    ASSERT_EQ(legend.size(), 2);
    EXPECT_EQ(legend[0].name, QStringLiteral("Клиент"));
    // Legend times use the short duration format with a no-break space between number and unit.
    EXPECT_EQ(legend[0].time, QStringLiteral("2\u00a0ч"));
    EXPECT_EQ(legend[1].name, QStringLiteral("Без проекта"));
    EXPECT_EQ(legend[1].time, QStringLiteral("30\u00a0мин"));
    EXPECT_EQ(legend[1].color, Theme::system(SystemColor::Gray));
}

// Five projects of 10 to 50 minutes: the bar keeps all five, but the legend keeps only the three
// longest, longest first.
TEST_F(TodayStripTest, FiveProjectsMakeFivePiecesAndALegendOfTheThreeLargest)
{
    const char* colours[] = {"red", "orange", "yellow", "green", "blue"};
    QList<QUuid> ids;
    for (int i = 0; i < 5; ++i) {
        ids << project(QStringLiteral("П%1").arg(i).toUtf8().constData(), colours[i]);
        add(1 + i, 0, 1 + i, 10 * (i + 1), ids.last()); // 10, 20, ... 50 minutes
    }
    auto s = strip();
    EXPECT_EQ(s->bar()->pieces().size(), 5);
    const QList<TodayStrip::LegendItem> legend = s->legend();
    ASSERT_EQ(legend.size(), 3);
    EXPECT_EQ(legend[0].name, QStringLiteral("П4"));
    EXPECT_EQ(legend[1].name, QStringLiteral("П3"));
    EXPECT_EQ(legend[2].name, QStringLiteral("П2"));
    // The bar and the legend agree on the order.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(s->bar()->pieces()[i].id, legend[i].id);
}

TEST_F(TodayStripTest, AGoneProjectIsGrayWithoutAName)
{
    // An id never added to the store, so the entry points at a project that cannot be found.
    const QUuid gone = QUuid::createUuid();
    add(8, 0, 9, 0, gone);
    auto s = strip();
    ASSERT_EQ(s->legend().size(), 1);
    EXPECT_EQ(s->legend()[0].color, Theme::system(SystemColor::Gray));
    EXPECT_EQ(s->legend()[0].name, QStringLiteral("Без проекта"));
    EXPECT_EQ(s->bar()->pieces()[0].color, Theme::system(SystemColor::Gray));
}

TEST_F(TodayStripTest, ARunningEntryFromYesterdayCountsOnlySinceMidnightAndGrowsOnRefresh)
{
    // The timer starts at 23:00 the day before; at 00:30 only the 30 minutes after midnight, 1800
    // s, fall in today.
    m_clock.set(berlin(2025, 3, 9, 23, 0));
    start();
    m_clock.set(berlin(2025, 3, 10, 0, 30));
    auto s = strip();
    ASSERT_EQ(s->totals().size(), 1);
    EXPECT_NEAR(s->totals()[0].seconds, 1800, 1e-6);
    // refreshSeconds is 15 here, as the refreshed total of 1815 shows; moving the clock alone
    // leaves the strip's totals as they were.
    m_clock.advance(TodayStrip::refreshSeconds);
    EXPECT_NEAR(s->totals()[0].seconds, 1800, 1e-6) << "only at the next refresh";
    s->refresh();
    EXPECT_NEAR(s->totals()[0].seconds, 1815, 1e-6);
}

TEST_F(TodayStripTest, FollowsTheStore)
{
    // The strip exists before any entry, so the later entry can only reach it through the store.
    auto s = strip();
    EXPECT_TRUE(s->isEmpty());
    add(8, 0, 9, 0);
    EXPECT_FALSE(s->isEmpty());
    // The legend time must match the app's own short format for one hour in the shared language.
    EXPECT_EQ(s->legend()[0].time, Fmt::short_(AppLanguage::shared(), 3600));
}

TEST_F(TodayStripTest, LongNamesGiveWayAndTimesKeepTheirWidth)
{
    const QUuid a = project("Очень длинное название первого проекта", "red");
    const QUuid b = project("Короткий", "blue");
    const QUuid c = project("Ещё одно длинное название проекта", "green");
    add(1, 0, 4, 0, a);
    add(4, 0, 6, 0, b);
    add(6, 0, 7, 0, c);
    auto s = strip(300);
    // 292 is the strip's 300 less 4 on each side, the same inset the bar gets.
    const QList<TodayStrip::LegendLayout> layout = s->legendLayout(292);
    const QList<TodayStrip::LegendItem> items = s->legend();
    ASSERT_EQ(layout.size(), 3);
    const QFontMetricsF fm(s->font());
    // The long first name is cut with an ellipsis, while the short one is shown whole.
    EXPECT_TRUE(layout[0].shownName.endsWith(QChar(0x2026)));
    EXPECT_EQ(layout[1].shownName, QStringLiteral("Короткий"));
    for (int i = 0; i < 3; ++i) {
        // Each time rect is at least as wide as its text and ends inside 292, so the names, not
        // the times, give up width.
        EXPECT_GE(layout[i].timeRect.width(), fm.horizontalAdvance(items[i].time));
        EXPECT_LE(layout[i].timeRect.right(), 292 + 1e-6);
    }
}

} // namespace
