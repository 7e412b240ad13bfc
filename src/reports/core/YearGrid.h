#pragma once

#include "platform/Moment.h"

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

struct YearStats;

// The geometry of the year heatmap: one cell per day in week columns from Monday, a band of
// month labels above them, the cells' levels and the hit test; and of the work clock's dial.
namespace YearGrid {

// The start of the week (Monday) that contains the interval's start.
Moment gridStart(const Interval& interval, const icu::Calendar& calendar);
// The week columns from the grid start to the interval's end: 53 for a year, 54 for a leap year
// that begins on a Sunday.
int columns(const Interval& interval, const icu::Calendar& calendar);
// The level of a day's seconds: below 1 is 0; then 1 up to 2 h, 2 up to 4 h, 3 up to 6 h, and
// 4 from 6 h on.
int level(double seconds);

// The height of the month labels' band over the cells.
constexpr double monthBand = 16;
// The frame of a grid of `columns` with cells of `side` and `gap` between them.
QSizeF frame(int columns, double side, double gap);
// A day's cell, by its index from the grid start (n / 7 its column, n mod 7 its row).
QRectF cell(int n, double side, double gap);
// The corner radius of a cell.
double cornerRadius(double side);

// The days of the stats' year as the heatmap lays them out: each day's index from the grid
// start, the first day of each month for its label.
struct Layout {
    int firstIndex = 0; // the index of 1 January
    int columns = 0;
    QList<int> monthStarts; // indexes from 1 January of every month's first day
};
Layout layout(const YearStats& stats);

// The cell side of the interactive heatmap for the width it gets: what fills the width, at most
// 18 and never below 5.
double fittedSide(double width, int columns, double gap);
// The day under a point of the heatmap's frame: none in the month band, left of the grid, below
// the seventh row, or on a place before 1 January or after 31 December. A cell's hit area is its
// whole step square, the gaps to its right and below it included.
std::optional<Moment> dayAt(const QPointF& point, double side, double gap, const Interval& interval,
                            const icu::Calendar& calendar);

// The work clock's dial in a square of `size`: one bar per hour, pointing at the middle of the
// hour's sector clockwise from twelve o'clock, at least 3 % of the bar span long.
struct Dial {
    QPointF centre;
    double outer = 0; // R
    double inner = 0; // 0.48 R
    double lineWidth = 0;
    struct Bar {
        QLineF line;
        double share = 0; // of the peak hour, 0 to 1
    };
    QList<Bar> bars;       // 24, hour 0 first
    QList<QPointF> labels; // the centres of 0, 6, 12 and 18
};
Dial dial(const YearStats& stats, double size);

} // namespace YearGrid
