/*
 * Calendar day arithmetic over ICU. Each function clones the caller's calendar, sets it to the
 * moment, changes fields and reads the time back. Failed or non-finite results fall back to a
 * given moment: m, the day's start, start plus 86400, or hour 0. The exception is addDays, which
 * returns none instead.
 */
#include "journal/core/CalendarDays.h"

#include <unicode/calendar.h>

#include <cmath>
#include <memory>

namespace {

std::unique_ptr<icu::Calendar> at(const icu::Calendar& calendar, Moment m)
{
    std::unique_ptr<icu::Calendar> c(calendar.clone());
    UErrorCode status = U_ZERO_ERROR;
    c->setTime(m.udate(), status);
    return c;
}

std::optional<Moment> timeOf(icu::Calendar& c)
{
    UErrorCode status = U_ZERO_ERROR;
    const UDate t = c.getTime(status);
    // A failed or infinite getTime gives no moment, and callers then choose their own fallback.
    if (U_FAILURE(status) || !std::isfinite(t)) return std::nullopt;
    return Moment::fromUDate(t);
}

void toMidnight(icu::Calendar& c)
{
    // The fields are set rather than added, so ICU works out the moment when getTime runs.
    c.set(UCAL_HOUR_OF_DAY, 0);
    c.set(UCAL_MINUTE, 0);
    c.set(UCAL_SECOND, 0);
    c.set(UCAL_MILLISECOND, 0);
}

} // namespace

Moment CalendarDays::startOfDay(const icu::Calendar& calendar, Moment m)
{
    auto c = at(calendar, m);
    toMidnight(*c);
    return timeOf(*c).value_or(m);
}

Interval CalendarDays::day(const icu::Calendar& calendar, Moment m)
{
    const Moment start = startOfDay(calendar, m);
    auto c = at(calendar, start);
    UErrorCode status = U_ZERO_ERROR;
    // The end is the next date's midnight, so a day on which the clock changes gets its true
    // length. If that fails, the end is the start plus 86400 seconds.
    c->add(UCAL_DATE, 1, status);
    toMidnight(*c);
    const std::optional<Moment> end = U_SUCCESS(status) ? timeOf(*c) : std::nullopt;
    return Interval{start, end.value_or(start + 86400.0)};
}

std::optional<Moment> CalendarDays::addDays(const icu::Calendar& calendar, Moment m, int days)
{
    auto c = at(calendar, m);
    UErrorCode status = U_ZERO_ERROR;
    c->add(UCAL_DATE, days, status);
    if (U_FAILURE(status)) return std::nullopt;
    return timeOf(*c);
}

int CalendarDays::hour(const icu::Calendar& calendar, Moment m)
{
    auto c = at(calendar, m);
    UErrorCode status = U_ZERO_ERROR;
    const int h = c->get(UCAL_HOUR_OF_DAY, status);
    return U_SUCCESS(status) ? h : 0;
}

Moment CalendarDays::atMinutes(const icu::Calendar& calendar, const Interval& day, int minutes)
{
    // On a day of 24 hours the clock runs with the seconds since midnight.
    if (minutes >= 0 && minutes < 24 * 60 && day.end - day.start == 86400.0)
        return day.start + double(minutes) * 60.0;
    auto c = at(calendar, day.start);
    toMidnight(*c);
    c->set(UCAL_MINUTE, minutes);
    return timeOf(*c).value_or(day.start);
}
