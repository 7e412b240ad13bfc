/*
 * Derives an entry's paused, net and remaining seconds at a given moment, and its share of an
 * interval.
 */
#include "model/Entry.h"

#include <algorithm>

double Entry::paused(Moment at) const
{
    if (!pausedAt) return pausedTotal;
    const Moment effectiveEnd = end.value_or(at);
    // Clamped at 0, so an open pause that starts after the effective end adds nothing.
    return pausedTotal + std::max(0.0, effectiveEnd - *pausedAt);
}

double Entry::duration(Moment at) const
{
    const double wall = end.value_or(at) - start;
    return std::max(0.0, wall - paused(at));
}

std::optional<double> Entry::remaining(Moment at) const
{
    if (!planned) return std::nullopt;
    return std::max(0.0, *planned - duration(at));
}

double Entry::overlap(const Interval& with, Moment now) const
{
    const Moment effectiveEnd = end.value_or(now);
    const Moment from = std::max(with.start, start);
    const Moment to = std::min(with.end, effectiveEnd);
    const double wall = effectiveEnd - start;
    // A span of zero, below zero or NaN returns 0, which also keeps the division below from
    // dividing by zero.
    if (!(wall > 0)) return 0;
    const double clipped = std::max(0.0, to - from);
    const double net = std::max(0.0, wall - paused(now));
    // Entry 10:00 to 12:00 with 30 minutes paused, window 11:00 to 13:00: 3600 × 5400 / 7200 =
    // 2700 seconds.
    return clipped * net / wall;
}
