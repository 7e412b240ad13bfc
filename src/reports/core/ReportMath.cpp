/*
 * Stacks the daily points into bar segments and averages tracked time over the days that have
 * points. Both group points by the exact seconds of their day moment, so two points share a day
 * only when those values are equal.
 */
#include "reports/core/ReportMath.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>
#include <vector>

QString ReportSegment::id() const
{
    return DayPoint::secondsText(day.secs) + QLatin1Char('|') + key;
}

QList<ReportSegment> ReportMath::segments(const QList<DayPoint>& points, const QStringList& order,
                                          double gap)
{
    QHash<QString, int> rank;
    rank.reserve(order.size());
    // A key listed twice takes the rank of its last place, because insert replaces the earlier
    // value.
    for (int i = 0; i < order.size(); ++i)
        rank.insert(order[i], i);
    const auto rankOf = [&rank](const QString& key) {
        return rank.value(key, std::numeric_limits<int>::max());
    };

    // The days in the order they first appear, each with its points in input order.
    std::vector<std::pair<Moment, std::vector<const DayPoint*>>> days;
    QHash<double, std::size_t> dayIndex;
    for (const DayPoint& p : points) {
        auto it = dayIndex.find(p.day.secs);
        if (it == dayIndex.end()) {
            it = dayIndex.insert(p.day.secs, days.size());
            days.push_back({p.day, {}});
        }
        days[*it].second.push_back(&p);
    }

    QList<ReportSegment> out;
    out.reserve(points.size());
    for (auto& [day, group] : days) {
        // The stable sort keeps the input order among keys of equal rank, which includes all
        // unlisted keys, since they share the largest int.
        std::stable_sort(group.begin(), group.end(), [&](const DayPoint* a, const DayPoint* b) {
            return rankOf(a->key) < rankOf(b->key);
        });
        double total = 0;
        for (const DayPoint* p : group)
            total += p->hours;
        double y = 0;
        for (std::size_t i = 0; i < group.size(); ++i) {
            const double h = group[i]->hours;
            ReportSegment s;
            s.day = day;
            s.key = group[i]->key;
            // With a gap of 0.25 and hours 2 then 1, the segments span 0 to 2 and 2.25 to 3: the
            // gap comes out of the upper segment, so the top still ends at the day total.
            s.start = (i == 0 || h <= gap) ? y : y + gap;
            s.end = y + h;
            s.isTop = i + 1 == group.size();
            s.dayTotal = total;
            y = s.end;
            out.append(s);
        }
    }
    // Stable, so each day's segments keep their bottom-to-top order.
    std::stable_sort(out.begin(), out.end(),
                     [](const ReportSegment& a, const ReportSegment& b) { return a.day < b.day; });
    return out;
}

ReportMath::Average ReportMath::dailyAverage(const QList<DayPoint>& points)
{
    QSet<double> days;
    double hours = 0;
    for (const DayPoint& p : points) {
        days.insert(p.day.secs);
        hours += p.hours;
    }
    // Without points the average is 0 seconds over 0 days.
    if (days.isEmpty()) return {};
    return {hours * 3600.0 / double(days.size()), int(days.size())};
}
