/*
 * Converts between moments on a day and points on the day grid, and derives the geometry and
 * numbers that the grid's mouse handling needs. A moment's y is its seconds after the day's start
 * scaled by the hour height. minutesAt maps a y back to minutes on the 5-minute grid, and
 * offsetMinutes turns pointer travel into the unsnapped offset that CalendarMath::apply takes.
 * blockFrame builds block frames from CalendarMath placements. The drawing, double-click and
 * add-button paths produce spans that proposal turns into new entries. Hour marks and the scroll
 * target read wall-clock hours through CalendarDays with the caller's calendar.
 */
#include "journal/core/DayGridMath.h"

#include "journal/core/CalendarDays.h"
#include "platform/Uuid.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kHourHeights[] = {36, 54, 80, 120};
constexpr double kNewEntryMinutes = 30;
constexpr double kCardWidth = 230;

} // namespace

double DayGridMath::hourHeight(int zoom)
{
    // Clamping the zoom to 0..3 keeps the array index in range.
    return kHourHeights[std::clamp(zoom, 0, 3)];
}

double DayGridMath::dayMinutes(const Interval& day)
{
    return day.duration() / 60.0;
}

double DayGridMath::y(Moment t, const Interval& day, double hourHeight)
{
    // Example: at hour height 54, a moment 90 minutes after the start gives 5400 / 3600 * 54 = 81.
    return (t - day.start) / 3600.0 * hourHeight;
}

double DayGridMath::height(const Interval& day, double hourHeight)
{
    return y(day.end, day, hourHeight);
}

double DayGridMath::minutesAt(double y, double hourHeight, const Interval& day)
{
    // Example: at hour height 54, y 100 is 100 / 54 * 60 ≈ 111.1 minutes; that is 22.2 steps of 5,
    // which round to 22, giving 110 minutes.
    const double minutes = std::round(y / hourHeight * 60.0 / 5.0) * 5.0;
    return std::clamp(minutes, 0.0, dayMinutes(day));
}

double DayGridMath::offsetMinutes(double travel, double hourHeight)
{
    return travel / hourHeight * 60.0;
}

std::optional<CalendarDrag::Kind> DayGridMath::edgeAt(double d, double height)
{
    // A block from 12 pt to just under 24 pt tall has only a bottom zone. A shorter block has no
    // zone and can only be moved.
    if (height >= 12 && d >= height - edgeZone) return CalendarDrag::Kind::bottom;
    if (height >= 24 && d <= edgeZone) return CalendarDrag::Kind::top;
    return std::nullopt;
}

CalendarDrag::Kind DayGridMath::grab(double d, double height)
{
    return edgeAt(d, height).value_or(CalendarDrag::Kind::move);
}

double DayGridMath::areaWidth(double canvasWidth)
{
    // Example: a canvas 400 wide gives 400 − 52 − 12 = 336; a canvas 60 wide gives 40.
    return std::max(40.0, canvasWidth - labelWidth - 12);
}

QRectF DayGridMath::blockFrame(const CalendarPlacement& placement, const Interval& day,
                               double hourHeight, double areaWidth)
{
    // max(1, …) keeps a zero column count from dividing by zero. Example: with an area of 336 and
    // 2 columns, each column is 168 wide, the block is 166 wide, and column 1 starts at x 52 + 168
    // = 220.
    const double columnWidth = areaWidth / std::max(1, placement.columns);
    const double top = y(placement.start, day, hourHeight);
    const double length = (placement.end - placement.start) / 3600.0 * hourHeight;
    return QRectF(labelWidth + placement.column * columnWidth, top, columnWidth - 2,
                  std::max(5.0, length - 1));
}

QPointF DayGridMath::pillOrigin(const QRectF& block)
{
    return QPointF(block.left() + 6, std::max(0.0, block.top() - 24));
}

QPointF DayGridMath::hoverCardOrigin(const QRectF& block, const Interval& day, double hourHeight)
{
    // The card's right edge sits 8 pt left of the block's right edge. Its top is capped at 130 pt
    // above the day's bottom line.
    return QPointF(std::max(labelWidth, block.right() - (kCardWidth + 8)),
                   std::min(block.top() + 6, height(day, hourHeight) - 130));
}

std::optional<Interval> DayGridMath::drawnSpan(const Creating& creating, const Interval& day)
{
    const double low = std::min(creating.from, creating.to);
    const double high = std::max(creating.from, creating.to);
    // from and to are in minutes, so a press that spans less than 5 minutes proposes nothing.
    if (high - low < 5) return std::nullopt;
    return Interval{day.start + low * 60.0, day.start + high * 60.0};
}

DayGridMath::Creating DayGridMath::doubleClick(double minutes, const Interval& day)
{
    // Example: on a 1440-minute day, a click at 1430 starts at 1410, so the span 1410–1440 ends at
    // the day's end.
    const double start = std::min(minutes, dayMinutes(day) - kNewEntryMinutes);
    return Creating{start, start + kNewEntryMinutes};
}

Interval DayGridMath::manualSpan(const Interval& day, Moment now, const icu::Calendar& calendar)
{
    // Both ends are inclusive, so a now lying exactly on the day's end still counts as today.
    const bool today = now >= day.start && now <= day.end;
    const Moment end = today ? now : CalendarDays::atMinutes(calendar, day, 10 * 60);
    return Interval{end - 3600.0, end};
}

Entry DayGridMath::proposal(const Interval& span, std::optional<QUuid> projectID)
{
    Entry e;
    e.id = tav::Uuid::make();
    e.projectID = projectID;
    e.start = span.start;
    e.end = span.end;
    return e;
}

QList<DayGridMath::HourMark> DayGridMath::hourMarks(const Interval& day,
                                                    const icu::Calendar& calendar)
{
    QList<HourMark> out;
    // The rounded hour count is 23, 24 or 25. Marks are spaced by elapsed seconds and labelled by
    // the calendar's hour at that moment.
    const int hours = int(std::lround(day.duration() / 3600.0));
    out.reserve(hours);
    for (int k = 0; k < hours; ++k) {
        const double seconds = k * 3600.0;
        out.append(HourMark{seconds, CalendarDays::hour(calendar, day.start + seconds)});
    }
    return out;
}

DayGridMath::ScrollTarget DayGridMath::scrollTarget(const QList<Entry>& entries,
                                                    const Interval& day, Moment now,
                                                    const icu::Calendar& calendar)
{
    int hour = 8;
    if (now >= day.start && now <= day.end) {
        // The hour is now's wall-clock hour less three, but never below 0.
        hour = std::max(0, CalendarDays::hour(calendar, now) - 3);
    } else {
        std::optional<Moment> first;
        for (const Entry& e : entries) {
            // Only entries with positive time on the day count, and the earliest clipped start
            // wins.
            if (e.overlap(day, now) <= 0) continue;
            const Moment from = std::max(e.start, day.start);
            if (!first || from < *first) first = from;
        }
        if (first) hour = std::max(0, CalendarDays::hour(calendar, *first) - 1);
    }
    // The line labelled with that hour; where the clock skipped it, the next one.
    for (const HourMark& mark : hourMarks(day, calendar))
        if (mark.hour >= hour) return ScrollTarget{hour, mark.seconds};
    // This is reached when no mark's hour reaches the target; the target hour's seconds are then
    // capped at the day's length.
    return ScrollTarget{hour, std::min(hour * 3600.0, day.duration())};
}
