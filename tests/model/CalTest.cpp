/*
 * Tests Cal, the calendar helpers that turn a Moment into local days, weeks, months and years,
 * count and add days, and rebuild a moment from a wall-clock time, with the zone and language
 * switched by ModelTesting scopes. utc builds a moment from UTC fields and at from local
 * wall-clock fields, so the expected starts read as local midnights shifted by the Berlin offset,
 * one hour in winter and two in summer. Each case table runs every check per row under
 * SCOPED_TRACE, and the last tests pin the handling of non-finite and far moments, the zone hook
 * and the ICU calendar's week rules.
 */
#include "model/Cal.h"
#include "model/ModelTesting.h"

#include <unicode/calendar.h>

#include <cmath>
#include <limits>

using ModelTesting::at;
using ModelTesting::utc;

// The test program runs with TZ=Europe/Berlin: clocks go forward on 2025-03-30 at 02:00 and
// back on 2025-10-26 at 03:00.

TEST(Cal, DayIntervalsFollowClockChanges)
{
    struct Case {
        const char* name;
        Moment inside;
        Moment start;
        double hours;
    };
    // Local midnight in Berlin is 23:00 UTC the day before in winter and 22:00 in summer; the
    // change days last 23 and 25 hours.
    const Case cases[] = {
        {"ordinary winter day", utc(2025, 1, 15, 12), utc(2025, 1, 14, 23), 24},
        {"ordinary summer day", utc(2025, 7, 15, 12), utc(2025, 7, 14, 22), 24},
        {"spring forward", utc(2025, 3, 30, 10), utc(2025, 3, 29, 23), 23},
        {"fall back", utc(2025, 10, 26, 10), utc(2025, 10, 25, 22), 25},
        {"last second of the short day", utc(2025, 3, 30, 21, 59, 59), utc(2025, 3, 29, 23), 23},
        {"first moment of the long day", utc(2025, 10, 25, 22), utc(2025, 10, 25, 22), 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Interval day = Cal::day(c.inside);
        EXPECT_EQ(day.start, c.start);
        EXPECT_DOUBLE_EQ(day.duration(), c.hours * 3600);
        EXPECT_TRUE(day.contains(c.inside));
        EXPECT_EQ(Cal::startOfDay(c.inside), c.start);
    }
}

TEST(Cal, WallTimesInGapsAndRepeatedHours)
{
    struct Case {
        const char* name;
        Moment ref;
        int days;
        int hour, minute, second;
        Moment expected;
    };
    // A wall time in the spring gap from 02:00 to 03:00 resolves to 03:00 local, which is 01:00
    // UTC, so 02:00, 02:30 and 03:00 give the same moment; a repeated autumn hour gives its first,
    // summer-time occurrence, 00:30 UTC, and 03:00 that day is 02:00 UTC.
    const Case cases[] = {
        {"gap gives the first moment after it", utc(2025, 3, 30, 12), 0, 2, 30, 0,
         utc(2025, 3, 30, 1)},
        {"gap start itself", utc(2025, 3, 30, 12), 0, 2, 0, 0, utc(2025, 3, 30, 1)},
        {"gap reached by adding a day", utc(2025, 3, 29, 12), 1, 2, 59, 59, utc(2025, 3, 30, 1)},
        {"just after the gap", utc(2025, 3, 30, 12), 0, 3, 0, 0, utc(2025, 3, 30, 1)},
        {"repeated hour gives the first", utc(2025, 10, 26, 12), 0, 2, 30, 0,
         utc(2025, 10, 26, 0, 30)},
        {"after the repeated hour", utc(2025, 10, 26, 12), 0, 3, 0, 0, utc(2025, 10, 26, 2)},
        {"days backwards", utc(2025, 10, 26, 12), -300, 8, 15, 5, utc(2024, 12, 30, 7, 15, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Cal::atClock(c.ref, c.days, c.hour, c.minute, c.second), c.expected);
    }
}

TEST(Cal, WeeksStartOnMondayWithIsoNumbers)
{
    struct Case {
        Moment m;
        int week;
        Moment monday;
    };
    // The week belongs to the year holding its Thursday, so 1 January 2021, a Friday, falls in
    // week 53 of 2020, and 30 December 2024 already starts week 1 of 2025.
    const Case cases[] = {
        {at(2021, 1, 1, 12), 53, at(2020, 12, 28)},     // Friday: last week of 2020
        {at(2020, 12, 31, 12), 53, at(2020, 12, 28)},   // Thursday
        {at(2026, 1, 1), 1, at(2025, 12, 29)},          // Thursday: week 1 of 2026
        {at(2024, 12, 30), 1, at(2024, 12, 30)},        // Monday of 2025's week 1
        {at(2025, 3, 30, 23, 59), 13, at(2025, 3, 24)}, // Sunday ends the week
        {at(2025, 3, 31), 14, at(2025, 3, 31)},
    };
    // Both languages must give the same Monday-first ISO weeks, so the week rules do not follow
    // the interface language.
    for (const QString& language : {QStringLiteral("ru"), QStringLiteral("en")}) {
        ModelTesting::LanguageScope scope(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(language.toStdString() + " " + std::to_string(c.m.secs));
            EXPECT_EQ(Cal::weekOfYear(c.m), c.week);
            const Interval week = Cal::week(c.m);
            EXPECT_EQ(week.start, c.monday);
            EXPECT_EQ(Cal::fields(week.start).weekday, 1);
            EXPECT_TRUE(week.contains(c.m));
        }
    }
    // The week of the spring change is an hour short.
    EXPECT_DOUBLE_EQ(Cal::week(at(2025, 3, 27)).duration(), 7 * 86400.0 - 3600);
}

TEST(Cal, MonthsYearsAndDayCounts)
{
    EXPECT_EQ(Cal::month(at(2025, 2, 10, 9)), (Interval{at(2025, 2, 1), at(2025, 3, 1)}));
    // March in Berlin loses the spring-forward hour, so 31 days minus 3600 seconds; 2024 is a leap
    // year of 366 full days.
    EXPECT_DOUBLE_EQ(Cal::month(at(2025, 3, 31, 23)).duration(), 31 * 86400.0 - 3600);
    EXPECT_EQ(Cal::year(at(2024, 7, 1)), (Interval{at(2024, 1, 1), at(2025, 1, 1)}));
    EXPECT_DOUBLE_EQ(Cal::year(at(2024, 7, 1)).duration(), 366 * 86400.0);

    // daysBetween counts calendar-day boundaries, not elapsed 24-hour spans: one minute across
    // midnight is 1, nearly three days from the 29th to the 31st is 2, and an earlier end gives a
    // negative count.
    EXPECT_EQ(Cal::daysBetween(at(2025, 3, 29, 23, 59), at(2025, 3, 30, 0, 0)), 1);
    EXPECT_EQ(Cal::daysBetween(at(2025, 3, 29, 0, 0), at(2025, 3, 31, 23, 59)), 2);
    EXPECT_EQ(Cal::daysBetween(at(2025, 10, 27), at(2025, 10, 25, 12)), -2);

    // At 00:30 on 31 March, all of 30 March is yesterday and nothing of 29 March is.
    const Moment now = at(2025, 3, 31, 0, 30);
    EXPECT_TRUE(Cal::isToday(at(2025, 3, 31), now));
    EXPECT_TRUE(Cal::isYesterday(at(2025, 3, 30, 0, 0), now));
    EXPECT_TRUE(Cal::isYesterday(at(2025, 3, 30, 23, 59, 59), now));
    EXPECT_FALSE(Cal::isYesterday(at(2025, 3, 29, 23, 59, 59), now));
    EXPECT_FALSE(Cal::isToday(at(2025, 3, 30, 23, 59, 59), now));
    EXPECT_TRUE(Cal::sameYear(at(2025, 1, 1), at(2025, 12, 31, 23, 59, 59)));
    EXPECT_FALSE(Cal::sameYear(at(2024, 12, 31, 23, 59, 59), at(2025, 1, 1)));
}

TEST(Cal, AddingDaysKeepsTheWallTime)
{
    const Moment before = at(2025, 3, 29, 10, 15, 30) + 0.25;
    const std::optional<Moment> next = Cal::addDays(before, 1);
    ASSERT_TRUE(next);
    // A day added across the spring change keeps 10:15:30.25 on the clock, so only 23 hours pass;
    // an overflowing day count gives nullopt instead of a moment.
    EXPECT_DOUBLE_EQ(*next - before, 23 * 3600.0);
    EXPECT_EQ(Cal::fields(*next).hour, 10);
    EXPECT_EQ(Cal::addDays(before, 0), before);
    // Across the autumn change two days keep 21:00 local.
    EXPECT_EQ(Cal::addDays(at(2025, 10, 25, 21), 2), at(2025, 10, 27, 21));
    EXPECT_FALSE(Cal::addDays(before, std::numeric_limits<int>::max()).has_value());
}

TEST(Cal, NonFiniteAndFarMomentsStayDefined)
{
    const double inf = std::numeric_limits<double>::infinity();
    // NaN, infinities and far values must still give a finite day start and a positive length; the
    // remaining calls only have to return.
    for (double secs : {std::nan(""), inf, -inf, 1e300, -1e300, 1e15, -1e15}) {
        SCOPED_TRACE(secs);
        const Interval day = Cal::day(Moment(secs));
        EXPECT_TRUE(std::isfinite(day.start.secs));
        EXPECT_GT(day.duration(), 0);
        Cal::fields(Moment(secs));
        Cal::week(Moment(secs));
        Cal::month(Moment(secs));
        Cal::year(Moment(secs));
        Cal::atClock(Moment(secs), 1, 12, 0, 0);
        Cal::addDays(Moment(secs), -1);
    }
    // A NaN moment gets the same day start as moment 0.
    EXPECT_EQ(Cal::startOfDay(Moment(std::nan(""))), Cal::startOfDay(Moment(0)));
}

TEST(Cal, ZoneHookSwitchesTheCalendar)
{
    const Moment m = utc(2025, 6, 1, 22, 30); // 00:30 on June 2nd in Berlin
    EXPECT_EQ(Cal::fields(m).day, 2);
    {
        // Inside the scope the zone is UTC, so the spring-change day lasts 24 hours; leaving the
        // scope restores Berlin.
        ModelTesting::ZoneScope zone(QStringLiteral("UTC"));
        EXPECT_EQ(Cal::fields(m).day, 1);
        EXPECT_EQ(Cal::day(m), (Interval{utc(2025, 6, 1), utc(2025, 6, 2)}));
        EXPECT_DOUBLE_EQ(Cal::day(utc(2025, 3, 30, 12)).duration(), 86400.0);
    }
    EXPECT_EQ(Cal::fields(m).day, 2);
    EXPECT_EQ(Cal::fields(m).hour, 0);
}

TEST(Cal, CalendarSettings)
{
    // Monday first and four minimal days in the first week are the ICU settings that give the ISO
    // week numbers checked above.
    const icu::Calendar& cal = Cal::ru();
    EXPECT_EQ(cal.getFirstDayOfWeek(), UCAL_MONDAY);
    EXPECT_EQ(cal.getMinimalDaysInFirstWeek(), 4);
    EXPECT_STREQ(cal.getType(), "gregorian");
}
