#pragma once

#include "model/Entry.h"
#include "platform/Moment.h"

#include <QList>
#include <QUuid>

// One entry's block on one day of the day calendar.
struct CalendarPlacement {
    Entry entry;     // the stored entry, unclipped
    Moment start;    // the entry's start clipped to the day
    Moment end;      // its end (the present moment while it runs) clipped to the day
    int column = 0;  // within its overlap cluster, from 0
    int columns = 1; // of that cluster; every placement of a cluster has the same count

    const QUuid& id() const { return entry.id; }
};

// A move or resize of a block in progress, or being committed.
struct CalendarDrag {
    enum class Kind { move, top, bottom };

    QUuid id;
    Kind kind = Kind::move;
    // How far the pointer went, in minutes of the grid's scale (later is positive); not snapped.
    double offsetMinutes = 0;

    bool operator==(const CalendarDrag&) const = default;
};

// The day calendar's arithmetic. Every function depends on its arguments only. A day is the
// interval from the start of a calendar day to the start of the next one (23 or 25 hours long
// when the clock changes); all clipping, clamping and snapping is measured from its ends.
namespace CalendarMath {

// The entries with time on the day, clipped to it and set side by side where they overlap,
// in drawing order: by clipped start, the longer first among equal starts, input order among
// equals.
QList<CalendarPlacement> place(const QList<Entry>& entries, const Interval& day, Moment now);

// The entry with the drag applied: a move keeps the length and stays inside the day; an edge
// drag keeps at least five minutes of net time, even where that reaches past midnight. Times
// land on the day's 5-minute grid. A running entry comes back unchanged. The drag's id is not
// looked at.
Entry apply(const CalendarDrag& drag, const Entry& entry, const Interval& day);

// A finished entry that lies wholly inside the day.
bool canDrag(const Entry& entry, const Interval& day);

// The nearest 5-minute mark counted from the day's start (halves away from zero).
Moment snap(Moment t, const Interval& day);

} // namespace CalendarMath
