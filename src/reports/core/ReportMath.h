#pragma once

#include "model/DayPoint.h"
#include "platform/Moment.h"

#include <QList>
#include <QString>
#include <QStringList>

// One stacked segment of one day's bar in the daily chart: its project key, its lower and
// upper edge in hours from the bottom of the bar, whether it is the top of its day and the
// hours of the whole day.
struct ReportSegment {
    Moment day;
    QString key;
    double start = 0;
    double end = 0;
    bool isTop = false;
    double dayTotal = 0;

    // The same form as DayPoint::id(): "<day as seconds>|<key>".
    QString id() const;
    bool operator==(const ReportSegment&) const = default;
};

// The arithmetic over the daily points of a report period.
namespace ReportMath {

// The stacked segments of the per-day bars: points of one day are stacked in the order of their
// keys in `order` (a key missing from it goes above every listed key, keeping the input order),
// each segment but the lowest giving up `gap` hours below it unless it is no taller than the
// gap. Days come out earliest first, each from bottom to top.
QList<ReportSegment> segments(const QList<DayPoint>& points, const QStringList& order, double gap);

// The average tracked seconds per day with records, and the number of such days.
struct Average {
    double seconds = 0;
    int days = 0;
    bool operator==(const Average&) const = default;
};
Average dailyAverage(const QList<DayPoint>& points);

} // namespace ReportMath
