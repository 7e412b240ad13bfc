#pragma once

#include <compare>
#include <limits>

// An absolute point in time: seconds since 1970-01-01 00:00:00 UTC as a double, so that
// sub-second arithmetic (net durations, countdown remainders) keeps the precision of the
// stored data. Differences of two moments are plain seconds.
struct Moment {
    double secs = 0;

    constexpr Moment() = default;
    constexpr explicit Moment(double secondsSince1970)
        : secs(secondsSince1970)
    {
    }

    static constexpr Moment fromUnix(double s) { return Moment(s); }
    // Seconds since 2001-01-01 00:00:00 UTC, the reference date of the settings' date form.
    static constexpr double referenceOffset = 978307200.0;
    static constexpr Moment fromReference(double s) { return Moment(s + referenceOffset); }
    constexpr double sinceReference() const { return secs - referenceOffset; }
    // ICU's UDate: milliseconds since 1970.
    constexpr double udate() const { return secs * 1000.0; }
    static constexpr Moment fromUDate(double ms) { return Moment(ms / 1000.0); }

    static constexpr Moment distantPast() { return Moment(-62135769600.0); }
    static constexpr Moment distantFuture() { return Moment(64092211200.0); }

    constexpr bool operator==(const Moment& o) const { return secs == o.secs; }
    constexpr auto operator<=>(const Moment& o) const { return secs <=> o.secs; }

    constexpr Moment& operator+=(double s)
    {
        secs += s;
        return *this;
    }
    constexpr Moment& operator-=(double s)
    {
        secs -= s;
        return *this;
    }
};

constexpr Moment operator+(Moment m, double s)
{
    return Moment(m.secs + s);
}
constexpr Moment operator-(Moment m, double s)
{
    return Moment(m.secs - s);
}
constexpr double operator-(Moment a, Moment b)
{
    return a.secs - b.secs;
}

// A half-open span [start, end) of time.
struct Interval {
    Moment start;
    Moment end;
    constexpr double duration() const { return end - start; }
    constexpr bool contains(Moment m) const { return m >= start && m < end; }
    constexpr bool operator==(const Interval&) const = default;
};
