#pragma once

#include "journal/core/CalendarMath.h"
#include "model/Entry.h"
#include "platform/Moment.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QUuid>
#include <optional>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

// The day grid's geometry and the numbers behind its mouse handling, free of any widget.
// The grid's space has its origin at the left of the hour labels on the line of the day's
// start, y growing downward: a moment lies (seconds since the day's start) / 3600 * hour
// height below that line. The day is the calendar day's interval, so on a day when the clock
// changes the grid is 23 or 25 hours tall and every moment keeps its true place.
namespace DayGridMath {

inline constexpr double labelWidth = 52; // the hour label column
inline constexpr double padding = 12;    // space above the day's first and below its last line
inline constexpr double blockTravel = 2; // pointer travel that turns a press on a block into a drag
inline constexpr double createTravel = 4; // the same on empty time
inline constexpr double edgeZone = 7;     // height of a block's grab zones

// Points per hour for a zoom level: 36, 54, 80, 120 for 0 to 3; levels outside are clamped.
double hourHeight(int zoom);

// Minutes in the day: 1440, or 1380 and 1500 on the days the clock changes.
double dayMinutes(const Interval& day);
// The y of a moment, and the height of the whole day.
double y(Moment t, const Interval& day, double hourHeight);
double height(const Interval& day, double hourHeight);

// The minutes after the day's start under a pointer at `y`: on the 5-minute grid (halves away
// from zero), limited to the day.
double minutesAt(double y, double hourHeight, const Interval& day);
// The drag offset, in minutes, of a vertical pointer travel; not snapped.
double offsetMinutes(double travel, double hourHeight);

// The edge whose grab zone holds a point `d` below the top of a block `height` tall: the
// lowest 7 pt of a block at least 12 pt tall are its bottom, the top 7 pt of a block at least
// 24 pt tall its top (the bottom wins where they meet). None elsewhere.
std::optional<CalendarDrag::Kind> edgeAt(double d, double height);
// What a press `d` below a block's top grabs: its edge zone, or else the whole block.
CalendarDrag::Kind grab(double d, double height);

// The width blocks share on a canvas of the given width (never under 40 pt).
double areaWidth(double canvasWidth);
// A placement's block: one column of its cluster, 2 pt narrower than the column and 1 pt
// shorter than its time (5 pt at least).
QRectF blockFrame(const CalendarPlacement& placement, const Interval& day, double hourHeight,
                  double areaWidth);
// The time pill's top left during a drag: 6 pt in and 24 pt above the block, never above 0.
QPointF pillOrigin(const QRectF& block);
// The hover card's top left: 8 pt inside the block's right edge (230 pt wide), never left of
// the labels, and low enough only to keep 130 pt above the day's last line.
QPointF hoverCardOrigin(const QRectF& block, const Interval& day, double hourHeight);

// A new entry being drawn: minutes after the day's start where the pointer went down and
// where it is, each on the grid, in either order.
struct Creating {
    double from = 0;
    double to = 0;
    bool operator==(const Creating&) const = default;
};
// The span a drawn entry proposes: at least five minutes, else none.
std::optional<Interval> drawnSpan(const Creating& creating, const Interval& day);
// A double click at `minutes`: half an hour from there, moved up to end by the day's end.
Creating doubleClick(double minutes, const Interval& day);
// The add button's span: the hour up to now on the day that holds now (both ends counted),
// the hour up to 10:00 by the day's clock on any other day (09:00 to 10:00 also on the days
// the clock changes).
Interval manualSpan(const Interval& day, Moment now, const icu::Calendar& calendar);
// A new entry of the span: fresh id, no title, the given project, nothing else set.
Entry proposal(const Interval& span, std::optional<QUuid> projectID);

// One hour line: its distance from the day's start and the wall-clock hour it is labelled
// with. A day on which the clock goes back has the repeated hour twice; one on which it goes
// forward skips the lost hour.
struct HourMark {
    double seconds = 0;
    int hour = 0;
    bool operator==(const HourMark&) const = default;
};
QList<HourMark> hourMarks(const Interval& day, const icu::Calendar& calendar);

// The first interesting hour: on the day that holds now, three hours before now's hour;
// otherwise the hour before the first entry with time on the day; hour 8 on an empty day.
// `seconds` is where that hour's line lies below the day's start.
struct ScrollTarget {
    int hour = 0;
    double seconds = 0;
    bool operator==(const ScrollTarget&) const = default;
};
ScrollTarget scrollTarget(const QList<Entry>& entries, const Interval& day, Moment now,
                          const icu::Calendar& calendar);

} // namespace DayGridMath
