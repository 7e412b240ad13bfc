/*
 * Lays out a day's entries as calendar blocks and turns pointer drags into new entry times, all
 * measured from the day's start on a 300-second grid. place clips each entry to the day and sorts
 * the clips. It then walks them in clusters of overlapping blocks, giving each block the lowest
 * free column, and gives every block of a cluster that cluster's column count. apply uses snap to
 * put a dragged start or end on the grid, then clamps it to the day and to a minimum net length.
 */
#include "journal/core/CalendarMath.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kStep = 300.0;       // the grid's step, seconds
// apply adds this to the entry's paused total, so after an edge drag the length minus pauses is at
// least 300 seconds.
constexpr double kMinimumNet = 300.0; // net time an edge drag leaves at least

} // namespace

// Example: t is 450 s after the start, and 450 / 300 = 1.5 rounds to 2, giving 600 s; at 449 s the
// ratio is about 1.497, which rounds to 1, giving 300 s.
Moment CalendarMath::snap(Moment t, const Interval& day)
{
    // std::round takes halves away from zero, as the grid wants.
    return day.start + std::round((t - day.start) / kStep) * kStep;
}

QList<CalendarPlacement> CalendarMath::place(const QList<Entry>& entries, const Interval& day,
                                             Moment now)
{
    // Clip first, so that the sort sees only the day's few entries out of the whole list.
    struct Clip {
        double start;
        double end;
        qsizetype index;
    };
    std::vector<Clip> clips;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const Entry& e = entries.at(i);
        // A running entry, which has no end, is drawn up to now.
        const double end = e.end ? e.end->secs : now.secs;
        // Written so that a moment that is not a number fails the test below and is dropped.
        const double s = e.start.secs < day.start.secs ? day.start.secs : e.start.secs;
        const double t = end > day.end.secs ? day.end.secs : end;
        // Only entries with positive time on the day are kept, so an entry ending exactly at the
        // day's start is dropped. The index leads back to the unclipped entry.
        if (t > s) clips.push_back({s, t, i});
    }
    // The stable sort keeps input order among clips with equal start and end.
    std::stable_sort(clips.begin(), clips.end(), [](const Clip& a, const Clip& b) {
        if (a.start != b.start) return a.start < b.start;
        return a.end > b.end;
    });

    QList<CalendarPlacement> out;
    out.reserve(qsizetype(clips.size()));
    for (const Clip& c : clips)
        out.append(CalendarPlacement{entries.at(c.index), Moment(c.start), Moment(c.end), 0, 1});

    std::vector<double> columnEnds;
    qsizetype first = 0;
    // Each pass places one cluster. reach is the latest end so far, and the first clip starting at
    // or after it opens the next cluster, so blocks that only touch end to start fall in separate
    // clusters.
    while (first < out.size()) {
        columnEnds.clear();
        double reach = out.at(first).end.secs;
        qsizetype last = first;
        for (; last < out.size(); ++last) {
            CalendarPlacement& p = out[last];
            if (last > first && p.start.secs >= reach) break;
            reach = std::max(reach, p.end.secs);
            // Each block takes the lowest column whose last end is at or before its start.
            // Example: A runs 9:00–11:00, B 9:30–10:00 and C 10:00–10:30; A gets column 0, B
            // column 1, and C reuses column 1, so the cluster has 2 columns.
            const auto free = std::find_if(columnEnds.begin(), columnEnds.end(),
                                           [&](double end) { return end <= p.start.secs; });
            if (free != columnEnds.end()) {
                p.column = int(free - columnEnds.begin());
                *free = p.end.secs;
            } else {
                p.column = int(columnEnds.size());
                columnEnds.push_back(p.end.secs);
            }
        }
        // The cluster's width is known only after it has been walked, so the count is written back
        // afterwards.
        for (qsizetype i = first; i < last; ++i)
            out[i].columns = int(columnEnds.size());
        first = last;
    }
    return out;
}

Entry CalendarMath::apply(const CalendarDrag& drag, const Entry& entry, const Interval& day)
{
    // A running entry has no end to drag.
    if (!entry.end) return entry;
    const double offset = drag.offsetMinutes * 60.0;
    const double minimum = entry.pausedTotal + kMinimumNet;
    const Moment start = entry.start;
    const Moment end = *entry.end;
    Entry out = entry;
    switch (drag.kind) {
    case CalendarDrag::Kind::move: {
        const double length = end - start;
        // Only the start snaps, and the end follows by the unsnapped length. Example: start 3600 s
        // with a 7-minute drag gives 4020 s, which is 13.4 steps; that rounds to 13 steps, or 3900
        // s.
        Moment s = snap(start + offset, day);
        if (s < day.start) s = day.start;
        if (s + length > day.end) s = day.end - length;
        out.start = s;
        out.end = s + length;
        break;
    }
    case CalendarDrag::Kind::top: {
        Moment s = snap(start + offset, day);
        if (s < day.start) s = day.start;
        // The minimum length comes last, so it wins over the day's start.
        if (s > end - minimum) s = end - minimum;
        out.start = s;
        break;
    }
    case CalendarDrag::Kind::bottom: {
        Moment t = snap(end + offset, day);
        if (t > day.end) t = day.end;
        // As at the top, the minimum is checked last, so it can push the end past the day's end.
        if (t < start + minimum) t = start + minimum;
        out.end = t;
        break;
    }
    }
    return out;
}

bool CalendarMath::canDrag(const Entry& entry, const Interval& day)
{
    return entry.end && entry.start >= day.start && *entry.end <= day.end;
}
