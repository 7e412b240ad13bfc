/*
 * These tests check the geometry behind the report charts with no widgets involved: where the
 * daily bar chart puts its axis days, scale, bars and ticks, how hovering picks a day, where
 * tooltips and labels go, and how the donut finds the sector under a point, splits the ring and
 * builds its legend rows. DailyChartTest is parameterized over kZones through ZoneTest, so each of
 * its cases runs once in every zone, while the other tests run only once.
 */
#include "model/ProjectTotal.h"
#include "reports/core/DailyChartGeometry.h"
#include "reports/core/DonutGeometry.h"
#include "reports/core/ReportPeriod.h"
#include "reports/core/ReportTesting.h"

#include <cmath>
#include <numbers>

using namespace ReportTesting;

namespace {

// ZoneTest comes from ReportTesting, and the instantiation below feeds it every entry of kZones.
class DailyChartTest : public ZoneTest {};

TEST_P(DailyChartTest, AxisDays)
{
    const Interval week = ReportPeriod::interval(Period::week, at(2025, 3, 26), Cal::ru());
    const QList<Moment> weekDays = DailyChartGeometry::axisDaysOf(week, Period::week, Cal::ru());
    ASSERT_EQ(weekDays.size(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(weekDays[i], at(2025, 3, 24 + i) + 43200.0) << i;

    const Interval may = ReportPeriod::interval(Period::month, at(2025, 5, 9), Cal::ru());
    QList<int> dates;
    for (const Moment m : DailyChartGeometry::axisDaysOf(may, Period::month, Cal::ru()))
        dates.append(Cal::fields(m).day);
    // A month gets a label every five days starting on the 1st, so May's 31 days give seven
    // labels.
    EXPECT_EQ(dates, (QList<int>{1, 6, 11, 16, 21, 26, 31}));

    const Interval feb = ReportPeriod::interval(Period::month, at(2025, 2, 9), Cal::ru());
    // February 2025 has 28 days, so 31 is dropped and 1, 6, 11, 16, 21 and 26 remain.
    EXPECT_EQ(DailyChartGeometry::axisDaysOf(feb, Period::month, Cal::ru()).size(), 6);
}

TEST_P(DailyChartTest, ScaleBarsAndHover)
{
    const Interval week = ReportPeriod::interval(Period::week, at(2025, 3, 26), Cal::ru());
    const Moment tue = at(2025, 3, 25), sun = at(2025, 3, 30);
    // Tuesday holds 2 for "a" and 4 for "b", and Sunday holds 3 for "a". The largest day total, 6
    // on Tuesday, sets top, and yMax adds 12 % headroom above it.
    const QList<DayPoint> points{{tue, QStringLiteral("a"), 2},
                                 {tue, QStringLiteral("b"), 4},
                                 {sun, QStringLiteral("a"), 3}};
    const DailyChartGeometry g(points, {QStringLiteral("b"), QStringLiteral("a")}, week,
                               Period::week, QSizeF(700, 290), {30, 14}, Cal::ru());
    EXPECT_DOUBLE_EQ(g.top(), 6);
    EXPECT_DOUBLE_EQ(g.yMax(), 6 * 1.12);
    ASSERT_EQ(g.segments().size(), 3);
    // The largest project lies at the bottom, the next one a gap of top/130 above it.
    EXPECT_EQ(g.segments()[0].key, QStringLiteral("b"));
    // The second segment starts above b's 4 plus a gap of 6 / 130.
    EXPECT_DOUBLE_EQ(g.segments()[1].start, 4 + 6.0 / 130);
    // The plot leaves the value labels and the day labels their room.
    EXPECT_DOUBLE_EQ(g.plot().left(), 36);
    EXPECT_DOUBLE_EQ(g.plot().bottom(), 290 - 14 - 6);
    EXPECT_DOUBLE_EQ(g.y(0), g.plot().bottom());
    EXPECT_NEAR(g.y(g.yMax()), g.plot().top(), 1e-9);
    EXPECT_DOUBLE_EQ(g.x(week.start), g.plot().left());
    EXPECT_DOUBLE_EQ(g.x(week.end), g.plot().right());
    // A risen bar reaches its height, a flat one lies on the baseline.
    const QRectF top = g.bar(g.segments()[1], 1);
    EXPECT_NEAR(top.top(), g.y(6), 1e-9);
    EXPECT_NEAR(top.center().x(), g.dayCentre(tue), 1e-9);
    EXPECT_DOUBLE_EQ(g.bar(g.segments()[1], 0).height(), 0);

    // Hover finds a day with points; a day without, or the margins, give none.
    EXPECT_EQ(g.dayAt(g.dayCentre(tue)), tue);
    EXPECT_EQ(g.dayAt(g.dayCentre(sun) + 10), sun);
    // Wednesday noon has no points, so hovering over it finds no day even though it lies inside
    // the plot.
    EXPECT_FALSE(g.dayAt(g.x(at(2025, 3, 26, 12))));
    EXPECT_FALSE(g.dayAt(g.plot().left() - 1));
    EXPECT_FALSE(g.dayAt(g.plot().right() + 1));
}

TEST_P(DailyChartTest, NoPointsScaleToOne)
{
    const Interval week = ReportPeriod::interval(Period::week, at(2025, 3, 26), Cal::ru());
    // With no points, top falls back to 1, so the axis still has a scale and ticks.
    const DailyChartGeometry g({}, {}, week, Period::week, QSizeF(400, 200), {20, 12}, Cal::ru());
    EXPECT_DOUBLE_EQ(g.top(), 1.0);
    EXPECT_DOUBLE_EQ(g.yMax(), 1.12);
    EXPECT_TRUE(g.segments().isEmpty());
    EXPECT_EQ(g.axisDays().size(), 7);
    EXPECT_FALSE(g.ticks().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Zones, DailyChartTest, ::testing::ValuesIn(kZones));

TEST(DailyChart, NiceTicksAreRoundAndInsideTheScale)
{
    struct Case {
        double yMax, height;
        QList<double> ticks;
    } const cases[] = {
        {1.12, 250, {0, 0.2, 0.4, 0.6, 0.8, 1.0}},
        {6.72, 250, {0, 2, 4, 6}},
        {6.72, 100, {0, 5}},
        {11.2, 250, {0, 2, 4, 6, 8, 10}},
        {0.28, 250, {0, 0.05, 0.1, 0.15, 0.2, 0.25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yMax);
        const QList<double> got = DailyChartGeometry::niceTicks(c.yMax, c.height);
        ASSERT_EQ(got.size(), c.ticks.size());
        for (qsizetype i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.ticks[i], 1e-9);
    }
    // A yMax of zero gives no ticks at all.
    EXPECT_TRUE(DailyChartGeometry::niceTicks(0, 100).isEmpty());
}

TEST(DailyChart, TooltipStaysInsideTheChart)
{
    struct Case {
        double width, centre, left;
    } const cases[] = {
        {600, 300, 205}, // centred over the bar
        {600, 40, 0},    // held at the left edge
        {600, 560, 410}, // held at the right edge
        {150, 75, -40},  // narrower than the tooltip: the right edge wins
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(DailyChartGeometry::tooltipLeft(c.width, c.centre), c.left) << c.centre;
}

// Lines of 15: a heading and n rows take 20 + 15 (n + 1) + 5 n.
TEST(DailyChart, ATooltipTooTallForTheChartCountsTheProjectsItLeavesOut)
{
    struct Case {
        int projects;
        double room;
        int shown, more;
        double height;
    } const cases[] = {
        {3, 286, 3, 0, 95},    // all fit
        {13, 295, 13, 0, 295}, // exactly
        {20, 286, 11, 9, 275}, // room for 12 lines: 11 projects and the closing line
        {20, 40, 0, 20, 55},   // the closing line shows however little room there is
        {0, 100, 0, 0, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.projects);
        SCOPED_TRACE(c.room);
        const DailyChartGeometry::TooltipRows rows =
            DailyChartGeometry::tooltipRows(c.projects, 15, c.room);
        EXPECT_EQ(rows.shown, c.shown);
        EXPECT_EQ(rows.more, c.more);
        EXPECT_DOUBLE_EQ(rows.height, c.height);
    }
}

TEST(DailyChart, OverlappingLabelsAreLeftOut)
{
    // Each label is checked against the last one kept: {18, 38} overlaps {0, 20} and is dropped,
    // but {30, 50} clears {0, 20} and is kept even though it overlaps the dropped one.
    EXPECT_EQ(DailyChartGeometry::keptLabels({{0, 20}, {18, 38}, {30, 50}, {60, 80}}),
              (QList<int>{0, 2, 3}));
    EXPECT_EQ(DailyChartGeometry::keptLabels({{0, 10}, {14, 24}}), (QList<int>{0, 1}));
    EXPECT_TRUE(DailyChartGeometry::keptLabels({}).isEmpty());
}

ProjectTotal total(const char* uuid, double seconds)
{
    ProjectTotal t;
    // A null uuid leaves projectID as the default, which the legend test relies on when it makes
    // unnamed totals.
    if (uuid) t.projectID = QUuid::fromString(QLatin1StringView(uuid));
    t.seconds = seconds;
    return t;
}

const char* kA = "00000000-0000-0000-0000-00000000000A";
const char* kB = "00000000-0000-0000-0000-00000000000B";

TEST(Donut, HitTestSharesTheRingOfTheDrawing)
{
    const QList<ProjectTotal> totals{total(kA, 200), total(kB, 200)};
    const QSizeF size(200, 160); // centre (100, 80), r = 80, the hole up to 56
    const QString a = total(kA, 0).id(), b = total(kB, 0).id();
    struct Case {
        const char* name;
        QPointF point;
        std::optional<QString> key;
    } const cases[] = {
        {"twelve o'clock", {100, 10}, a},
        {"three o'clock", {170, 80}, a},
        {"six o'clock is the boundary: the earlier sector", {100, 150}, a},
        {"just clockwise past it", {99, 150}, b},
        {"nine o'clock", {30, 80}, b},
        {"in the hole", {100, 25}, std::nullopt},
        {"on the inner edge", {100, 24}, a},
        {"on the outer edge", {20, 80}, b},
        {"outside", {19, 80}, std::nullopt},
        {"the centre", {100, 80}, std::nullopt},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(DonutGeometry::sectorAt(k.point, size, totals, 400), k.key);
    }
    // Totals that fall short of the sum: the last one takes the rest of the ring.
    EXPECT_EQ(DonutGeometry::sectorAt({99, 10}, size, totals, 800), b);
    EXPECT_FALSE(DonutGeometry::sectorAt({100, 10}, size, {}, 400));

    // The drawing's sectors: clockwise from twelve, each its share of the summed seconds.
    const QList<DonutGeometry::Sector> sectors =
        DonutGeometry::sectors({total(kA, 300), total(kB, 100)});
    ASSERT_EQ(sectors.size(), 2);
    EXPECT_DOUBLE_EQ(sectors[0].start, 0);
    // A's 300 of 400 is three quarters of the turn: 0.75 · 2π = 1.5π.
    EXPECT_DOUBLE_EQ(sectors[0].end, 1.5 * std::numbers::pi);
    EXPECT_DOUBLE_EQ(sectors[1].end, 2 * std::numbers::pi);
    EXPECT_DOUBLE_EQ(DonutGeometry::outerRadius(size), 80);
    EXPECT_DOUBLE_EQ(DonutGeometry::innerRadius(size), 56);
}

TEST(Donut, LegendRows)
{
    const auto totals = [](int n) {
        QList<ProjectTotal> list;
        for (int i = 0; i < n; ++i)
            list.append(total(nullptr, 100 - i));
        return list;
    };
    struct Case {
        int count, limit, listed, restCount;
        double restSeconds;
    } const cases[] = {
        {5, 4, 3, 2, 97 + 96}, {4, 4, 4, 0, 0}, {8, 8, 8, 0, 0},
        {9, 8, 7, 2, 93 + 92}, {0, 4, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const DonutGeometry::Legend l = DonutGeometry::legend(totals(c.count), c.limit);
        EXPECT_EQ(l.listed, c.listed);
        EXPECT_EQ(l.restCount, c.restCount);
        EXPECT_DOUBLE_EQ(l.restSeconds, c.restSeconds);
    }
}

} // namespace
