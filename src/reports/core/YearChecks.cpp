/*
 * Builds a fixed 2025 fixture in a store and checks the year statistics computed on it against
 * hand-derived values. build adds one project and its entries at moments formed by the calendar
 * and returns the base moment. The caller makes the YearStats for 2025 over that store and passes
 * them, with the same base, to lines, which returns one named pass/fail check per property. base
 * gives that moment again without touching a store.
 */
#include "reports/core/YearChecks.h"

#include "model/CalendarArithmetic.h"
#include "reports/core/YearGrid.h"
#include "reports/core/YearStats.h"
#include "store/Store.h"

#include <cmath>
#include <numeric>

std::optional<Moment> YearChecks::base(const icu::Calendar& calendar)
{
    return CalendarArithmetic(calendar).date(2025, 3, 3, 9, 0, 0);
}

std::optional<Moment> YearChecks::build(Store& store, const icu::Calendar& calendar)
{
    CalendarArithmetic cal(calendar);
    const std::optional<Moment> start = cal.date(2025, 3, 3, 9, 0, 0);
    const std::optional<Moment> night = cal.date(2025, 9, 19, 23, 30, 0);
    // Both moments are checked before anything is written, so a calendar that cannot form them
    // leaves the store untouched.
    if (!start || !night) return std::nullopt;
    const Project project =
        store.addProject(QStringLiteral("Годовой"), ProjectColor(QStringLiteral("indigo")));
    const auto add = [&](const QString& title, Moment from, double seconds) {
        Entry e;
        e.title = title;
        e.projectID = project.id;
        e.start = from;
        e.end = from + seconds;
        store.upsert(e);
    };
    for (const int offset : {0, 1, 2, 10, 40, 41, 120}) {
        // The day's own 09:00, not the base plus whole days of seconds.
        const std::optional<Moment> day = cal.add(Period::day, *start, offset);
        // A day the calendar cannot form is skipped without an entry.
        if (day) add(QStringLiteral("Год"), *day, offset == 120 ? 36000.0 : 10800.0);
    }
    add(QStringLiteral("Ночь"), *night, 3600.0);
    return start;
}

QList<ReportCheck> YearChecks::lines(const YearStats& stats, Moment base,
                                     const icu::Calendar& calendar)
{
    CalendarArithmetic cal(calendar);
    QList<ReportCheck> lines;
    // Expected total: six 3 h days (64 800 s), plus 10 h (36 000 s), plus the 1 h night entry (3
    // 600 s), is 104 400 s. The night entry crosses midnight, so nine days have a key, and the
    // check asks for at least eight.
    lines.append({QStringLiteral("год: всего и дни"),
                  std::fabs(stats.total - 104400.0) < 7201.0 && stats.dayCount() >= 8});

    const std::optional<YearStats::Day> longest = stats.longestDay();
    const std::optional<Moment> longDay = cal.add(Period::day, base, 120);
    lines.append({QStringLiteral("год: самый длинный день"),
                  longest && longDay && cal.sameDay(longest->day, *longDay) &&
                      std::fabs(longest->seconds - 36000.0) < 1.0});

    // Days 0, 1 and 2 make the run of three; days 40 and 41, and the night entry's two days, make
    // runs of two.
    lines.append({QStringLiteral("год: дней подряд"), stats.longestStreak() == 3});

    // Hours 9, 10 and 11 each get seven hours, and the tie goes to 9. The morning band gets 14 h
    // against the day band's 12 h.
    lines.append({QStringLiteral("год: главный проект и утренний ритм"),
                  stats.topProject && stats.topProject->name == QStringLiteral("Годовой") &&
                      stats.peakHour() == 9 && stats.rhythm() == YearStats::Rhythm::morning});

    const double hours = std::accumulate(stats.hourly.begin(), stats.hourly.end(), 0.0);
    lines.append({QStringLiteral("год: сумма часов сходится с днями"),
                  std::fabs(hours - stats.daysTotal()) < 1.0});

    const int columns = YearGrid::columns(stats.interval, calendar);
    lines.append({QStringLiteral("год: сетка не длиннее 54 недель"), columns > 51 && columns < 55});

    // The heatmap's level rule at its edges.
    const std::pair<double, int> levels[] = {{0, 0},     {0.5, 0},    {1, 1},     {7199, 1},
                                             {7200, 2},  {14399, 2},  {14400, 3}, {21599, 3},
                                             {21600, 4}, {86400.0, 4}};
    bool rule = true;
    for (const auto& [seconds, level] : levels)
        rule = rule && YearGrid::level(seconds) == level;
    lines.append({QStringLiteral("год: уровни карты"), rule});
    return lines;
}
