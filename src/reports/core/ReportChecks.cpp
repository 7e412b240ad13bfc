/*
 * Builds the report self-check lines by running the segment stacking, the daily average and the
 * hour formatting on small fixed inputs and comparing the results with known answers.
 */
#include "reports/core/ReportChecks.h"

#include "model/Fmt.h"
#include "reports/core/ReportMath.h"

#include <cmath>

QList<ReportCheck> ReportChecks::arithmetic(Moment today)
{
    QList<ReportCheck> lines;
    const auto point = [](Moment day, const char* key, double hours) {
        return DayPoint{day, QString::fromLatin1(key), hours};
    };

    // b is given before a, so getting a then b shows that the order list, not the input order,
    // decides the stacking.
    const QList<ReportSegment> segments =
        ReportMath::segments({point(today, "b", 2.0), point(today, "a", 1.0)},
                             {QStringLiteral("a"), QStringLiteral("b")}, 0);
    QStringList keys;
    for (const ReportSegment& s : segments)
        keys.append(s.key);
    lines.append({QStringLiteral("отчёт: порядок проектов постоянный"),
                  keys == QStringList{QStringLiteral("a"), QStringLiteral("b")} &&
                      segments.last().isTop && !segments.first().isTop});
    // With no gap, 2 and 1 hours must stack to an end of 3, which is also the day total.
    lines.append(
        {QStringLiteral("отчёт: столбик сложен без потерь"),
         !segments.isEmpty() && segments.last().end == 3.0 && segments.last().dayTotal == 3.0});

    // 6 hours over two distinct days average 3 hours, which is 10800 seconds; the tolerance of one
    // second absorbs rounding.
    const ReportMath::Average average = ReportMath::dailyAverage(
        {point(today, "a", 2.0), point(today, "b", 2.0), point(today + 86400.0, "a", 2.0)});
    lines.append({QStringLiteral("отчёт: среднее по дням с записями"),
                  average.days == 2 && std::fabs(average.seconds - 10800.0) < 1.0});

    // 23400 seconds are 6.5 hours, written as 6:30.
    lines.append({QStringLiteral("отчёт: подпись часов"),
                  Fmt::hoursMinutes(23400) == QStringLiteral("6:30") &&
                      Fmt::hoursMinutes(0) == QStringLiteral("0:00")});
    return lines;
}
