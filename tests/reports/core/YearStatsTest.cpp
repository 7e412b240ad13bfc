/*
 * Tests the year statistics YearStats builds from entries in a TestStore, and the grid and dial
 * geometry YearGrid derives for drawing them. YearStatsTest runs in three zones: one with clock
 * changes, UTC, and one with a half-hour offset. It checks how time is split into local hours and
 * days, and how pauses, midnight, New Year, clock changes and running entries are counted. It also
 * checks how streaks, peak hour, rhythm, top project and income are chosen, and that the year
 * self-check passes. YearGridTest checks column counts, first cells and hit testing per year, and
 * the last test checks levels, sizes and the hour dial.
 */
#include "reports/core/YearStats.h"
#include "platform/Language.h"
#include "reports/core/ReportTesting.h"
#include "reports/core/YearChecks.h"
#include "reports/core/YearGrid.h"
#include "support/TestStore.h"

#include <numeric>

using namespace ReportTesting;

namespace {

// The statistics tables run in a zone whose clocks change, in one without, and in one half an
// hour off the hour.
const char* const kYearZones[] = {"Europe/Berlin", "UTC", "Asia/Kolkata"};

class YearStatsTest : public ZoneTest {
protected:
    void SetUp() override
    {
        ZoneTest::SetUp();
        // The test clock stands at noon on 20 December 2025; the running-entry test moves it.
        t = std::make_unique<TestStore>(at(2025, 12, 20, 12), nullptr, ru);
        store = t->open();
    }
    void TearDown() override
    {
        store.reset();
        t.reset();
        ZoneTest::TearDown();
    }
    // Of the three zones only Berlin changes its clocks, so only it gets the clock-change
    // expectations.
    bool berlin() const
    {
        return QString::fromLatin1(GetParam()) == QStringLiteral("Europe/Berlin");
    }

    Entry add(std::optional<QUuid> project, Moment start, std::optional<Moment> end,
              double paused = 0)
    {
        Entry e;
        e.title = QStringLiteral("x");
        e.projectID = project;
        e.start = start;
        e.end = end;
        e.pausedTotal = paused;
        // Entries go in through editEntries, prepended, with the pause stored as given.
        store->editEntries([&](QList<Entry>& list) { list.prepend(e); });
        return e;
    }
    YearStats stats(int year = 2025, bool ratesOn = false)
    {
        // Builds a year's statistics from the store, with the test clock's present for running
        // entries, the rates switch and the Russian calendar.
        return YearStats::make({*store, year, t->clock.now(), ratesOn, Cal::ru()});
    }
    Project project(const char* name)
    {
        return store->addProject(QString::fromUtf8(name), ProjectColor(QStringLiteral("green")));
    }

    AppLanguage ru{QStringLiteral("ru")};
    std::unique_ptr<TestStore> t;
    std::unique_ptr<Store> store;
};

TEST_P(YearStatsTest, AnEmptyYear)
{
    const YearStats s = stats();
    EXPECT_EQ(s.year, 2025);
    // The interval runs from local midnight on 1 January to the next New Year, with one start per
    // day: 365 in 2025.
    EXPECT_EQ(s.interval, (Interval{at(2025, 1, 1), at(2026, 1, 1)}));
    EXPECT_EQ(s.dayStarts.size(), 365);
    EXPECT_EQ(s.dayStarts.last(), at(2025, 12, 31));
    EXPECT_EQ(s.total, 0);
    EXPECT_EQ(s.dayCount(), 0);
    EXPECT_FALSE(s.longestDay());
    EXPECT_EQ(s.longestStreak(), 0);
    EXPECT_FALSE(s.peakHour());
    // With no time at all, the rhythm falls back to morning.
    EXPECT_EQ(s.rhythm(), YearStats::Rhythm::morning);
    EXPECT_FALSE(s.topProject);
    EXPECT_FALSE(s.income);
}

TEST_P(YearStatsTest, PausesLowerEveryHourInProportion)
{
    add(std::nullopt, at(2025, 5, 6, 10), at(2025, 5, 6, 12), 1800);
    const YearStats s = stats();
    // Two hours with 1800 seconds paused leave 5400. Each hour is scaled by 5400/7200 = 0.75 to
    // 2700, rather than the pause coming off one end.
    EXPECT_DOUBLE_EQ(s.hourly[10], 2700);
    EXPECT_DOUBLE_EQ(s.hourly[11], 2700);
    EXPECT_DOUBLE_EQ(s.total, 5400);
    EXPECT_EQ(s.secondsOn(at(2025, 5, 6)), 5400);
    // Without a project: no top project, no income.
    EXPECT_FALSE(s.topProject);
}

TEST_P(YearStatsTest, PiecesNeverCrossAnHourOrMidnight)
{
    const Project p = project("Проект");
    add(p.id, at(2025, 6, 10, 23, 30), at(2025, 6, 11, 1, 15));
    const YearStats s = stats();
    // 23:30 to 01:15 splits at 00:00 and 01:00. That gives 1800 in hour 23 on the 10th, and 3600
    // and 900 in hours 0 and 1 on the 11th, so two days in a row make a streak of 2.
    EXPECT_DOUBLE_EQ(s.hourly[23], 1800);
    EXPECT_DOUBLE_EQ(s.hourly[0], 3600);
    EXPECT_DOUBLE_EQ(s.hourly[1], 900);
    EXPECT_EQ(s.secondsOn(at(2025, 6, 10)), 1800);
    EXPECT_EQ(s.secondsOn(at(2025, 6, 11)), 4500);
    EXPECT_EQ(s.longestStreak(), 2);
}

TEST_P(YearStatsTest, AnEntryAcrossNewYearCountsInEachYearWithItsWholeShare)
{
    // Two hours, half an hour of them paused: each hour keeps three quarters.
    add(std::nullopt, at(2024, 12, 31, 23), at(2025, 1, 1, 1), 1800);
    // The pause scale comes from the whole entry, not from the part inside the year: 3600 × 0.75
    // on each side of midnight.
    EXPECT_DOUBLE_EQ(stats(2024).total, 2700);
    EXPECT_DOUBLE_EQ(stats(2024).hourly[23], 2700);
    EXPECT_DOUBLE_EQ(stats(2025).total, 2700);
    EXPECT_DOUBLE_EQ(stats(2025).hourly[0], 2700);
}

TEST_P(YearStatsTest, AStreakStopsAtNewYear)
{
    for (const auto& [y, m, d] : {std::tuple{2024, 12, 30},
                                  {2024, 12, 31},
                                  {2025, 1, 1},
                                  {2025, 1, 2},
                                  {2025, 1, 3},
                                  {2025, 12, 30},
                                  {2025, 12, 31}})
        add(std::nullopt, at(y, m, d, 9), at(y, m, d, 10));
    // 2024 holds only 30 and 31 December, a streak of 2. In 2025, 1 to 3 January make 3, not 5,
    // because the run is cut at New Year, and the December pair forms only 2. Five days in 2025
    // have records.
    EXPECT_EQ(stats(2024).longestStreak(), 2);
    EXPECT_EQ(stats(2025).longestStreak(), 3);
    EXPECT_EQ(stats(2025).dayCount(), 5);
}

TEST_P(YearStatsTest, ADayOfAClockChange)
{
    // 01:30 to 04:00 on the day Berlin's clocks go forward at 02:00.
    add(std::nullopt, at(2025, 3, 30, 1, 30), at(2025, 3, 30, 4));
    // And the night the clocks go back at 03:00: 01:30 to 03:30, the hour from 02:00 twice.
    add(std::nullopt, at(2025, 10, 26, 1, 30), at(2025, 10, 26, 3, 30));
    const YearStats s = stats();
    // In Berlin on 30 March, the wall times 01:30–04:00 span only 1.5 real hours, because
    // 02:00–03:00 does not exist. On 26 October, 01:30–03:30 spans 3 real hours, and both passes
    // of the repeated hour are filed under hour 2. Hour 1 gets 1800 from each night, and hour 3
    // gets 3600 plus 1800.
    if (berlin()) {
        EXPECT_DOUBLE_EQ(s.hourly[1], 1800 + 1800);
        EXPECT_DOUBLE_EQ(s.hourly[2], 7200); // the repeated hour runs on to 03:00
        EXPECT_DOUBLE_EQ(s.hourly[3], 3600 + 1800);
        EXPECT_EQ(s.secondsOn(at(2025, 3, 30)), 5400);
        EXPECT_EQ(s.secondsOn(at(2025, 10, 26)), 3 * 3600);
    } else {
        EXPECT_DOUBLE_EQ(s.hourly[1], 1800 + 1800);
        EXPECT_DOUBLE_EQ(s.hourly[2], 3600 + 3600);
        EXPECT_DOUBLE_EQ(s.hourly[3], 3600 + 1800);
    }
    // In every zone the 24 hourly sums, the day sums and the total must agree.
    EXPECT_NEAR(std::accumulate(s.hourly.begin(), s.hourly.end(), 0.0), s.daysTotal(), 1e-6);
    EXPECT_NEAR(s.total, s.daysTotal(), 1e-6);
}

TEST_P(YearStatsTest, HalfHourZonesCountLocalHours)
{
    // Local 09:10 to 10:40: the hours are the zone's own, whatever its offset.
    add(std::nullopt, at(2025, 8, 4, 9, 10), at(2025, 8, 4, 10, 40));
    const YearStats s = stats();
    // 09:10–10:40 gives 50 minutes, 3000 seconds, to hour 9 and 40 minutes, 2400, to hour 10, in
    // the half-hour zone too. Hour 9 is the peak.
    EXPECT_DOUBLE_EQ(s.hourly[9], 3000);
    EXPECT_DOUBLE_EQ(s.hourly[10], 2400);
    EXPECT_EQ(s.peakHour(), 9);
}

TEST_P(YearStatsTest, ARunningEntryFromAnEarlierYearCountsFromNewYearToNow)
{
    // The entry has no end and started at 22:00 on 31 December 2024. With the clock at 02:00 on 1
    // January, only the two hours after New Year count, all on one day.
    add(std::nullopt, at(2024, 12, 31, 22), std::nullopt);
    t->clock.set(at(2025, 1, 1, 2));
    const YearStats s = stats();
    EXPECT_DOUBLE_EQ(s.total, 7200);
    EXPECT_EQ(s.dayCount(), 1);
}

TEST_P(YearStatsTest, TopProjectAndIncome)
{
    Project fixed = project("Фикс");
    fixed.fixedPrice = 1000;
    fixed.rate = 500; // the fixed price wins
    store->updateProject(fixed);
    Project hourly = project("Почасовой");
    hourly.rate = 60;
    store->updateProject(hourly);
    Project gone = project("Удалённый");
    // 10 hours of the fixed project over all time, 4 of them in 2025.
    add(fixed.id, at(2024, 3, 1, 8), at(2024, 3, 1, 14));
    add(fixed.id, at(2025, 3, 1, 8), at(2025, 3, 1, 12));
    add(hourly.id, at(2025, 4, 1, 8), at(2025, 4, 1, 10, 30));
    add(gone.id, at(2025, 5, 1, 8), at(2025, 5, 1, 13));
    add(std::nullopt, at(2025, 6, 1, 8), at(2025, 6, 1, 18));

    EXPECT_FALSE(stats(2025, false).income);
    const YearStats s = stats(2025, true);
    ASSERT_TRUE(s.income);
    // The fixed project earns its price in proportion to its time in the year: 4 of 10 hours of
    // 1000 is 400. The hourly project's 2.5 hours at 60 earn 150. The fixed price overrides the
    // rate of 500.
    EXPECT_DOUBLE_EQ(*s.income, 400 + 150);
    ASSERT_TRUE(s.topProject);
    // The deleted project's 5 hours beat the fixed project's 4 in 2025. The 10 hours without a
    // project are not a candidate.
    EXPECT_EQ(s.topProject->name, QStringLiteral("Удалённый"));
    EXPECT_DOUBLE_EQ(s.topProject->seconds, 5 * 3600);

    // The project with the most time deleted for good: no top project, the next is not tried.
    store->setProjects(QList<Project>{fixed, hourly});
    EXPECT_FALSE(stats(2025, true).topProject);
    // All of the fixed project's time in the year earns the whole price, never more.
    store->editEntries([&](QList<Entry>& list) {
        list.removeIf([&](const Entry& e) { return e.start < at(2025, 1, 1); });
    });
    // With the 2024 entry gone, the 4 hours are all of the project's time, so its share is 1 and
    // income is the whole 1000 plus 150.
    EXPECT_DOUBLE_EQ(*stats(2025, true).income, 1000 + 150);
}

TEST_P(YearStatsTest, TiesGoToTheEarliest)
{
    add(std::nullopt, at(2025, 2, 3, 9), at(2025, 2, 3, 10));
    add(std::nullopt, at(2025, 2, 4, 14), at(2025, 2, 4, 15));
    add(std::nullopt, at(2025, 2, 6, 19), at(2025, 2, 6, 20));
    const YearStats s = stats();
    // Hours 9, 14 and 19 each hold 3600, and the earliest wins the peak. Likewise 3 February, the
    // first of three equal days, is the longest day.
    EXPECT_EQ(s.peakHour(), 9);
    // Morning and evening tie with the day: the morning wins.
    EXPECT_EQ(s.rhythm(), YearStats::Rhythm::morning);
    ASSERT_TRUE(s.longestDay());
    EXPECT_EQ(s.longestDay()->day, at(2025, 2, 3));
    // A paused-through entry still marks its day.
    add(std::nullopt, at(2025, 2, 5, 9), at(2025, 2, 5, 10), 3600);
    const YearStats p = stats();
    // The fully paused hour on 5 February counts 0 seconds, but it still joins 3, 4 and 6 February
    // into a streak of 4.
    EXPECT_EQ(p.secondsOn(at(2025, 2, 5)), 0.0);
    EXPECT_EQ(p.longestStreak(), 4);
    add(std::nullopt, at(2025, 2, 7, 22), at(2025, 2, 8, 2));
    // The four late hours, 22:00 to 02:00, tip the rhythm to night.
    EXPECT_EQ(stats().rhythm(), YearStats::Rhythm::night);
}

TEST_P(YearStatsTest, TheSelfCheckYearHoldsInEveryZone)
{
    // YearChecks::build fills the store and returns a base moment, which the check lines are later
    // measured against.
    const std::optional<Moment> base = YearChecks::build(*store, Cal::ru());
    ASSERT_TRUE(base);
    // Every entry of the fixture starts at its day's own 09:00, clock change or not.
    for (const Entry& e : store->entries())
        if (e.title == QStringLiteral("Год")) EXPECT_EQ(Cal::fields(e.start).hour, 9);
    const YearStats s = stats();
    // The fixture's total must be the same in all three zones, and all seven check lines must
    // pass, with the map-level line last.
    EXPECT_DOUBLE_EQ(s.total, 104400);
    const QList<ReportCheck> lines = YearChecks::lines(s, *base, Cal::ru());
    ASSERT_EQ(lines.size(), 7);
    for (const ReportCheck& line : lines)
        EXPECT_TRUE(line.ok) << line.label.toStdString();
    EXPECT_EQ(lines.last().label, QStringLiteral("год: уровни карты"));
}

INSTANTIATE_TEST_SUITE_P(Zones, YearStatsTest, ::testing::ValuesIn(kYearZones));

class YearGridTest : public ZoneTest {
protected:
    // The store is made at a fixed moment; each case opens it with the present set to 1 June of
    // its year.
    std::unique_ptr<TestStore> t = std::make_unique<TestStore>(Moment(1.7e9));
};

TEST_P(YearGridTest, ColumnsAndTheFirstDay)
{
    struct Case {
        int year;
        int firstIndex;
        int columns;
    } const cases[] = {
        {2024, 0, 53}, // begins on a Monday
        {2025, 2, 53}, // on a Wednesday: rows 0 and 1 of column 0 stay empty
        {2026, 3, 53}, // on a Thursday: a year of 53 ISO weeks
        {2012, 6, 54}, // a leap year that begins on a Sunday
        {2023, 6, 53}, // an ordinary year that begins on a Sunday
    };
    // firstIndex counts the days from the grid's starting Monday to 1 January, so a Wednesday
    // gives 2. A leap year starting on a Sunday needs 6 + 366 = 372 cells, more than the 371 that
    // 53 columns of 7 hold, hence 54. An ordinary year starting on a Sunday fills 371 exactly.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        const Interval year{at(c.year, 1, 1), at(c.year + 1, 1, 1)};
        EXPECT_EQ(YearGrid::columns(year, Cal::ru()), c.columns);
        // The stats' own layout agrees, and labels every month once, on its first day.
        const YearStats stats =
            YearStats::make({*t->open(), c.year, at(c.year, 6, 1), false, Cal::ru()});
        const YearGrid::Layout layout = YearGrid::layout(stats);
        EXPECT_EQ(layout.columns, c.columns);
        EXPECT_EQ(layout.firstIndex, c.firstIndex);
        ASSERT_EQ(layout.monthStarts.size(), 12);
        EXPECT_EQ(layout.monthStarts.first(), 0);
        // monthStarts index into dayStarts, so entry 2 must point at 1 March.
        EXPECT_EQ(stats.dayStarts[layout.monthStarts[2]], at(c.year, 3, 1));
        EXPECT_EQ(Cal::daysBetween(YearGrid::gridStart(year, Cal::ru()), year.start), c.firstIndex);
    }
}

TEST_P(YearGridTest, HitTest)
{
    const Interval year{at(2025, 1, 1), at(2026, 1, 1)};
    // For 2025 the grid starts on 30 December 2024, so cell 0 is that day, and 1 January is column
    // 0, row 2.
    const double side = 10, gap = 3; // step 13, cells from y = 16
    struct Case {
        const char* name;
        QPointF point;
        std::optional<Moment> day;
    } const cases[] = {
        {"1 January: column 0, row 2", {5, 16 + 2 * 13 + 5}, at(2025, 1, 1)},
        {"the gap right of a cell belongs to it", {12.5, 16 + 2 * 13 + 5}, at(2025, 1, 1)},
        {"the gap below a cell too", {5, 16 + 2 * 13 + 12.5}, at(2025, 1, 1)},
        {"column 1, row 0 is 6 January", {13, 16}, at(2025, 1, 6)},
        {"before 1 January", {5, 16 + 5}, std::nullopt},
        {"the month band", {5, 15.9}, std::nullopt},
        {"left of the grid", {-1, 40}, std::nullopt},
        {"below row 6", {5, 16 + 7 * 13 + 1}, std::nullopt},
        {"31 December: column 52, row 2", {52 * 13 + 1, 16 + 2 * 13 + 1}, at(2025, 12, 31)},
        {"after 31 December", {52 * 13 + 1, 16 + 3 * 13 + 1}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Points in the grid before 1 January or after 31 December give no day. So do points above
        // the cells, left of them or below the seventh row. 31 December is cell 2 + 364 = 366 = 52
        // × 7 + 2, which is column 52, row 2.
        EXPECT_EQ(YearGrid::dayAt(c.point, side, gap, year, Cal::ru()), c.day);
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, YearGridTest, ::testing::ValuesIn(kZones));

TEST(YearGrid, LevelsSizesAndTheDial)
{
    const std::pair<double, int> levels[] = {{0, 0},      {0.5, 0},   {1, 1},
                                             {7199.9, 1}, {7200, 2},  {14400, 3},
                                             {21599, 3},  {21600, 4}, {90000, 4}};
    // Levels step up at 1, 7200, 14400 and 21600 seconds. Anything under a second is level 0, and
    // anything from 21600 up is 4.
    for (const auto& [seconds, level] : levels)
        EXPECT_EQ(YearGrid::level(seconds), level) << seconds;
    // The width is 53 steps of 6.8 + 2, less the gap after the last column.
    EXPECT_EQ(YearGrid::frame(53, 6.8, 2), QSizeF(53 * 8.8 - 2, 7 * 6.8 + 16 + 12));
    // Both radii fit a third of the side capped at 2: 6.8 gives 2, and 5 gives 5/3.
    EXPECT_DOUBLE_EQ(YearGrid::cornerRadius(6.8), 2);
    EXPECT_DOUBLE_EQ(YearGrid::cornerRadius(5), 5.0 / 3);
    struct Side {
        double width, side;
    } const sides[] = {{1000, 840.0 / 53}, {2000, 18}, {200, 5}, {0, 5}};
    // fittedSide stays between 5 and 18: wide widths cap at 18, and narrow or zero widths floor at
    // 5.
    for (const Side& s : sides)
        EXPECT_NEAR(YearGrid::fittedSide(s.width, 53, 3), s.side, 1e-9) << s.width;

    YearStats stats;
    stats.hourly[9] = 3600;
    stats.hourly[10] = 36;
    // For size 250, the outer radius is 113, the inner is 0.48 of that, and lines are 250/38 wide.
    // Hour 9 holds the most time, so its bar spans the whole ring.
    const YearGrid::Dial d = YearGrid::dial(stats, 250);
    EXPECT_DOUBLE_EQ(d.outer, 113);
    EXPECT_DOUBLE_EQ(d.inner, 0.48 * 113);
    EXPECT_DOUBLE_EQ(d.lineWidth, 250.0 / 38);
    ASSERT_EQ(d.bars.size(), 24);
    EXPECT_DOUBLE_EQ(d.bars[9].share, 1);
    EXPECT_NEAR(d.bars[9].line.length(), d.outer - d.inner, 1e-9);
    // A small share still gets 3 % of the span; hour 0 points just clockwise of twelve.
    EXPECT_NEAR(d.bars[10].line.length(), 0.03 * (d.outer - d.inner), 1e-9);
    EXPECT_GT(d.bars[0].line.p2().x(), d.centre.x());
    EXPECT_LT(d.bars[0].line.p2().y(), d.centre.y());
    // The first label sits straight above the centre (125, 125), 120 out.
    EXPECT_EQ(d.labels[0], QPointF(125, 125 - 120));
    // With no time, every bar falls back to the 3 % minimum.
    const YearGrid::Dial empty = YearGrid::dial(YearStats{}, 118);
    for (const auto& bar : empty.bars)
        EXPECT_NEAR(bar.line.length(), 0.03 * (empty.outer - empty.inner), 1e-9);
}

} // namespace
