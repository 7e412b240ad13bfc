/*
 * These tests check ReportPeriod's calendar rules: the day, week, month or year interval around a
 * moment across year ends, ISO week 53, leap years and clock changes; shifting by whole periods
 * while keeping the wall time; Russian and English titles relative to now; reading the stored
 * period setting; and the order and raw values of Period. PeriodTest runs once per zone in kZones,
 * and summerTime() picks which expected hour count applies.
 */
#include "platform/Defaults.h"
#include "platform/Language.h"
#include "platform/Settings.h"
#include "reports/core/ReportPeriod.h"
#include "reports/core/ReportTesting.h"

#include <QJsonValue>
#include <QTemporaryDir>

using namespace ReportTesting;

namespace {

// A local wall-clock time; hour and minute default to midnight, and moment turns it into a Moment
// through at.
struct Wall {
    int y, mo, d, h = 0, mi = 0;
    Moment moment() const { return at(y, mo, d, h, mi); }
};

struct IntervalCase {
    const char* name;
    Period period;
    Wall anchor;
    Wall start;
    Wall end;
    // Hours the interval lasts in a zone with summer time and in one without.
    double hoursWithSummerTime;
    double hoursWithout;
};

// The spring change shortens its week, month and day by one hour and the autumn change lengthens
// its month by one, but only in a zone with summer time. Weeks start on Monday, so 4 January 2026
// at 23:59 still belongs to the week of 29 December.
const IntervalCase kIntervals[] = {
    {"week across New Year",
     Period::week,
     {2025, 12, 31, 15},
     {2025, 12, 29},
     {2026, 1, 5},
     168,
     168},
    {"its Sunday's last minute",
     Period::week,
     {2026, 1, 4, 23, 59},
     {2025, 12, 29},
     {2026, 1, 5},
     168,
     168},
    {"ISO week 53", Period::week, {2020, 12, 31, 9}, {2020, 12, 28}, {2021, 1, 4}, 168, 168},
    {"week with the spring change",
     Period::week,
     {2025, 3, 30, 12},
     {2025, 3, 24},
     {2025, 3, 31},
     167,
     168},
    {"month with the spring change",
     Period::month,
     {2025, 3, 15},
     {2025, 3, 1},
     {2025, 4, 1},
     743,
     744},
    {"month with the autumn change",
     Period::month,
     {2025, 10, 31, 23, 30},
     {2025, 10, 1},
     {2025, 11, 1},
     745,
     744},
    {"day of the spring change",
     Period::day,
     {2025, 3, 30, 12},
     {2025, 3, 30},
     {2025, 3, 31},
     23,
     24},
    {"leap year", Period::year, {2020, 7, 1}, {2020, 1, 1}, {2021, 1, 1}, 366 * 24, 366 * 24},
    {"year of 53 ISO weeks",
     Period::year,
     {2026, 12, 31, 23},
     {2026, 1, 1},
     {2027, 1, 1},
     365 * 24,
     365 * 24},
};

struct ShiftCase {
    const char* name;
    Period period;
    Wall from;
    int n;
    Wall to;
};

// The day is clamped to the end of a shorter month: 31 January plus a month is 28 February, and
// going back from there gives 28 January, not 31. The hour and minute never change.
const ShiftCase kShifts[] = {
    {"31 January plus a month", Period::month, {2025, 1, 31, 10}, 1, {2025, 2, 28, 10}},
    {"and back", Period::month, {2025, 2, 28, 10}, -1, {2025, 1, 28, 10}},
    {"into a leap February", Period::month, {2024, 1, 31, 10}, 1, {2024, 2, 29, 10}},
    {"week into the next year", Period::week, {2025, 12, 31, 10}, 1, {2026, 1, 7, 10}},
    {"day over the clock change", Period::day, {2025, 3, 29, 12}, 1, {2025, 3, 30, 12}},
    {"day back over New Year", Period::day, {2026, 1, 1, 0, 30}, -1, {2025, 12, 31, 0, 30}},
    {"29 February minus a year", Period::year, {2024, 2, 29, 9}, -1, {2023, 2, 28, 9}},
};

class PeriodTest : public ZoneTest {
protected:
    AppLanguage ru{QStringLiteral("ru")};
};

TEST_P(PeriodTest, IntervalContainsTheAnchor)
{
    for (const IntervalCase& c : kIntervals) {
        SCOPED_TRACE(c.name);
        const Interval got = ReportPeriod::interval(c.period, c.anchor.moment(), Cal::ru());
        EXPECT_EQ(got.start, c.start.moment());
        EXPECT_EQ(got.end, c.end.moment());
        // The expected hour count depends on whether the current zone uses summer time.
        EXPECT_EQ(got.duration(), (summerTime() ? c.hoursWithSummerTime : c.hoursWithout) * 3600);
    }
}

TEST_P(PeriodTest, ShiftKeepsTheWallTimeAndClampsTheDay)
{
    for (const ShiftCase& c : kShifts) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReportPeriod::shift(c.period, c.from.moment(), c.n, Cal::ru()), c.to.moment());
    }
}

TEST_P(PeriodTest, PreviousAndNextAcrossTheYearEnd)
{
    // The anchor is 2 January 2026, so each step backwards crosses into 2025.
    const Moment anchor = at(2026, 1, 2, 11);
    const auto step = [&](Period p, int n) {
        return ReportPeriod::interval(p, *ReportPeriod::shift(p, anchor, n, Cal::ru()), Cal::ru());
    };
    EXPECT_EQ(step(Period::week, -1), (Interval{at(2025, 12, 22), at(2025, 12, 29)}));
    EXPECT_EQ(step(Period::week, 1), (Interval{at(2026, 1, 5), at(2026, 1, 12)}));
    EXPECT_EQ(step(Period::month, -1), (Interval{at(2025, 12, 1), at(2026, 1, 1)}));
    EXPECT_EQ(step(Period::year, -1), (Interval{at(2025, 1, 1), at(2026, 1, 1)}));
    EXPECT_EQ(step(Period::day, -2), (Interval{at(2025, 12, 31), at(2026, 1, 1)}));
}

TEST_P(PeriodTest, Titles)
{
    const Moment now = at(2026, 1, 2, 11);
    struct Case {
        Period period;
        Moment anchor;
        QString title;
    } const cases[] = {
        {Period::day, now, QStringLiteral("Сегодня")},
        {Period::day, at(2026, 1, 1, 23), QStringLiteral("Вчера")},
        {Period::day, at(2026, 3, 9), QStringLiteral("Понедельник, 9 марта")},
        {Period::day, at(2025, 12, 30), QStringLiteral("Вторник, 30 декабря 2025\u202fг.")},
        {Period::week, now, QStringLiteral("29 декабря \u2013 4 января")},
        {Period::week, at(2025, 3, 30), QStringLiteral("24 марта \u2013 30 марта")},
        {Period::month, at(2025, 3, 30), QStringLiteral("Март 2025\u202fг.")},
        {Period::year, at(2025, 12, 31, 23, 59), QStringLiteral("2025")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        const Interval in = ReportPeriod::interval(c.period, c.anchor, Cal::ru());
        EXPECT_EQ(ReportPeriod::title(c.period, in, ru, now, Cal::ru()), c.title);
    }
}

TEST_P(PeriodTest, EnglishTitles)
{
    // The English language is built with an empty translation table.
    AppLanguage en(QStringLiteral("en"), {});
    const Interval week = ReportPeriod::interval(Period::week, at(2025, 12, 31), Cal::ru());
    EXPECT_EQ(ReportPeriod::title(Period::week, week, en, at(2026, 1, 2), Cal::ru()),
              QStringLiteral("December 29 \u2013 January 4"));
    const Interval month = ReportPeriod::interval(Period::month, at(2025, 3, 3), Cal::ru());
    EXPECT_EQ(ReportPeriod::title(Period::month, month, en, at(2026, 1, 2), Cal::ru()),
              QStringLiteral("March 2025"));
}

INSTANTIATE_TEST_SUITE_P(Zones, PeriodTest, ::testing::ValuesIn(kZones));

TEST(PeriodSetting, AnUnknownTextReadsAsTheWeek)
{
    QTemporaryDir dir;
    Defaults settings(dir.filePath(QStringLiteral("settings.json")));
    // A settings file with no stored period reads as the week.
    EXPECT_EQ(ReportPeriod::stored(settings), Period(Period::week));
    const struct {
        QJsonValue stored;
        Period period;
    } cases[] = {
        {QStringLiteral("Месяц"), Period::month}, {QStringLiteral("Год"), Period::year},
        {QStringLiteral("День"), Period::day},    {QStringLiteral("неделя"), Period::week},
        {QStringLiteral("Month"), Period::week},  {QJsonValue(2), Period::week},
        {QStringLiteral("Неделя"), Period::week},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toVariant().toString().toStdString());
        settings.set(Settings::reportPeriod.key(), c.stored);
        EXPECT_EQ(ReportPeriod::stored(settings), c.period);
    }
    ASSERT_TRUE(Settings::set(settings, Settings::reportPeriod, Period::month));
    // Setting a period stores its Russian raw value as a string.
    EXPECT_EQ(settings.string(Settings::reportPeriod.key()), QStringLiteral("Месяц"));
}

TEST(PeriodEnum, RawValuesInOrder)
{
    QStringList raws;
    for (const Period& p : Period::allCases())
        raws.append(p.rawValue());
    EXPECT_EQ(raws, (QStringList{QStringLiteral("День"), QStringLiteral("Неделя"),
                                 QStringLiteral("Месяц"), QStringLiteral("Год")}));
    EXPECT_EQ(Period::fromRawValue(QStringLiteral("Неделя")), Period(Period::week));
    // fromRawValue also matches exactly, so a lowercase or English name gives no period.
    EXPECT_FALSE(Period::fromRawValue(QStringLiteral("неделя")));
    EXPECT_FALSE(Period::fromRawValue(QStringLiteral("Week")));
}

} // namespace
