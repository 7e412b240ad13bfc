/*
 * Computes the geometry of the year heatmap and of the work clock, and draws nothing itself. Cells
 * are indexed from the Monday of the interval's first week, seven rows to a column, under the
 * month band. columns, cell and dayAt all rely on that one indexing, so a change to one needs the
 * same change in the others. dial turns the 24 hourly totals into radial bars scaled to the
 * busiest hour.
 */
#include "reports/core/YearGrid.h"

#include "model/CalendarArithmetic.h"
#include "reports/core/YearStats.h"

#include <algorithm>
#include <cmath>
#include <numbers>

Moment YearGrid::gridStart(const Interval& interval, const icu::Calendar& calendar)
{
    return CalendarArithmetic(calendar).unit(Period::week, interval.start).start;
}

int YearGrid::columns(const Interval& interval, const icu::Calendar& calendar)
{
    CalendarArithmetic cal(calendar);
    const Moment from = cal.unit(Period::week, interval.start).start;
    const qint64 days = cal.daysBetween(from, interval.end);
    // Rounds up to whole weeks. 2025 starts on a Wednesday, so the grid starts on 30 December
    // 2024, 367 days before the end, and (367 + 6) / 7 is 53.
    return int((days + 6) / 7);
}

int YearGrid::level(double seconds)
{
    // The negated comparison also gives NaN level 0.
    if (!(seconds >= 1)) return 0;
    if (seconds < 7200) return 1;
    if (seconds < 14400) return 2;
    if (seconds < 21600) return 3;
    return 4;
}

QSizeF YearGrid::frame(int columns, double side, double gap)
{
    // No gap follows the last column or the last row.
    return QSizeF(columns * (side + gap) - gap, 7 * side + monthBand + 6 * gap);
}

QRectF YearGrid::cell(int n, double side, double gap)
{
    const double step = side + gap;
    return QRectF((n / 7) * step, (n % 7) * step + monthBand, side, side);
}

double YearGrid::cornerRadius(double side)
{
    return std::min(side / 3, 2.0);
}

YearGrid::Layout YearGrid::layout(const YearStats& stats)
{
    // The week runs from Monday: 1 January stands in the row of its weekday.
    Layout l;
    l.firstIndex = stats.firstWeekday - 1;
    // For 2025, 1 January is a Wednesday at index 2, and (2 + 365 + 6) / 7 is 53 columns.
    l.columns = int((l.firstIndex + stats.dayStarts.size() + 6) / 7);
    l.monthStarts = stats.monthStarts;
    return l;
}

double YearGrid::fittedSide(double width, int columns, double gap)
{
    if (columns <= 0) return 5;
    // Width 800, 53 columns and gap 3 give (800 − 156 − 4) / 53 ≈ 12.1.
    const double s = (width - (columns - 1) * gap - 4) / columns;
    return s < 18 ? std::max(s, 5.0) : 18.0;
}

std::optional<Moment> YearGrid::dayAt(const QPointF& point, double side, double gap,
                                      const Interval& interval, const icu::Calendar& calendar)
{
    const double y = point.y() - monthBand;
    if (y < 0 || point.x() < 0) return std::nullopt;
    const double step = gap + side;
    const int column = int(point.x() / step);
    const int row = int(y / step);
    // Columns have no bound here: a point right of the grid yields a day past the interval, and
    // the range check below rejects it.
    if (row > 6) return std::nullopt;
    CalendarArithmetic cal(calendar);
    const std::optional<Moment> day =
        cal.add(Period::day, cal.unit(Period::week, interval.start).start, column * 7 + row);
    if (!day || !(*day >= interval.start && *day < interval.end)) return std::nullopt;
    return day;
}

YearGrid::Dial YearGrid::dial(const YearStats& stats, double size)
{
    Dial d;
    d.centre = QPointF(size / 2, size / 2);
    d.outer = size * 0.5 - 12;
    d.inner = 0.48 * d.outer;
    d.lineWidth = size / 38;
    const double peak = *std::max_element(stats.hourly.begin(), stats.hourly.end());
    for (int i = 0; i < 24; ++i) {
        const double e = peak > 0 ? stats.hourly[std::size_t(i)] / peak : 0;
        const double f = peak > 0 ? std::max(0.03, e) : 0.03;
        // The added π/24 points each bar at its sector's middle. With y growing downward, −π/2 is
        // twelve o'clock, and rising angles run clockwise.
        const double a =
            i / 24.0 * 2 * std::numbers::pi - std::numbers::pi / 2 + std::numbers::pi / 24;
        const QPointF dir(std::cos(a), std::sin(a));
        d.bars.append(Dial::Bar{
            QLineF(d.centre + d.inner * dir, d.centre + (d.inner + f * (d.outer - d.inner)) * dir),
            e});
    }
    const double r = d.outer + 7;
    d.labels = {d.centre + QPointF(0, -r), d.centre + QPointF(r, 0), d.centre + QPointF(0, r),
                d.centre + QPointF(-r, 0)};
    return d;
}
