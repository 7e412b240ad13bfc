#include "model/CalendarArithmetic.h"

#include <unicode/calendar.h>

#include <algorithm>
#include <cmath>

namespace {

// Moments are clamped to about 317 000 years either side of 1970, far inside ICU's range.
constexpr double kLimitMs = 1e16;
constexpr qint64 kMsPerDay = 86400000;
// Days may be counted a little further (to the end of a clamped moment's year and beyond),
// still well inside ICU's range.
constexpr qint64 kDayMargin = 1000;
constexpr qint64 kMaxJulianDay = 2440588 + qint64(kLimitMs / kMsPerDay) + kDayMargin;
constexpr qint64 kMinJulianDay = 2440588 - qint64(kLimitMs / kMsPerDay) - kDayMargin;

// The moment as the calendar reads it: finite and inside its range.
Moment clamped(Moment m)
{
    return Moment::fromUDate(CalendarArithmetic::toUDate(m));
}

// Day of week with Monday = 1 .. Sunday = 7.
int mondayBased(int icuDayOfWeek)
{
    return (icuDayOfWeek + 5) % 7 + 1;
}

UCalendarDateFields fieldOf(Period period)
{
    switch (period.value) {
    case Period::day:
        return UCAL_DATE;
    case Period::week:
        return UCAL_WEEK_OF_YEAR;
    case Period::month:
        return UCAL_MONTH;
    case Period::year:
        return UCAL_YEAR;
    }
    return UCAL_DATE;
}

} // namespace

CalendarArithmetic::CalendarArithmetic(const icu::Calendar& calendar)
    : m_cal(calendar.clone())
{
}

CalendarArithmetic::~CalendarArithmetic() = default;

double CalendarArithmetic::toUDate(Moment m)
{
    const double ms = m.secs * 1000.0;
    if (std::isnan(ms)) return 0;
    return std::clamp(ms, -kLimitMs, kLimitMs);
}

// Sets the calendar to m; every field is computed afterwards.
void CalendarArithmetic::setMoment(Moment m)
{
    UErrorCode status = U_ZERO_ERROR;
    m_cal->setTime(toUDate(m), status);
}

int CalendarArithmetic::get(int field)
{
    UErrorCode status = U_ZERO_ERROR;
    const int v = m_cal->get(UCalendarDateFields(field), status);
    return U_SUCCESS(status) ? v : 0;
}

// The moment the calendar is set to; absent when it cannot say.
std::optional<Moment> CalendarArithmetic::time()
{
    UErrorCode status = U_ZERO_ERROR;
    const UDate t = m_cal->getTime(status);
    if (U_FAILURE(status) || !std::isfinite(t)) return std::nullopt;
    return Moment::fromUDate(t);
}

qint64 CalendarArithmetic::julianDay(Moment m)
{
    setMoment(m);
    return get(UCAL_JULIAN_DAY);
}

// The moment of a wall time on the day with the given Julian day number.
std::optional<Moment> CalendarArithmetic::atJulianDay(qint64 jd, int hour, int minute, int second)
{
    if (jd < kMinJulianDay || jd > kMaxJulianDay) return std::nullopt;
    icu::Calendar& cal = *m_cal;
    cal.clear();
    cal.set(UCAL_JULIAN_DAY, int32_t(jd));
    cal.set(UCAL_HOUR_OF_DAY, hour);
    cal.set(UCAL_MINUTE, minute);
    cal.set(UCAL_SECOND, second);
    cal.set(UCAL_MILLISECOND, 0);
    return time();
}

Moment CalendarArithmetic::startOfJulianDay(qint64 jd, Moment fallback)
{
    return atJulianDay(jd, 0, 0, 0).value_or(fallback);
}

// The month or year (by its day-number field) that contains m, from the start of its first day
// to the start of the day after its last. `days` stands in when the calendar cannot tell its
// length.
Interval CalendarArithmetic::spanContaining(Moment m, int dayField, int days)
{
    m = clamped(m);
    setMoment(m);
    const qint64 first = get(UCAL_JULIAN_DAY) - (get(dayField) - 1);
    UErrorCode status = U_ZERO_ERROR;
    const int length = m_cal->getActualMaximum(UCalendarDateFields(dayField), status);
    const Moment start = startOfJulianDay(first, m);
    return Interval{start, startOfJulianDay(first + (U_SUCCESS(status) ? length : days),
                                            start + days * 86400.0)};
}

CalendarArithmetic::Fields CalendarArithmetic::fields(Moment m)
{
    setMoment(m);
    Fields f;
    f.year = get(UCAL_EXTENDED_YEAR);
    f.month = get(UCAL_MONTH) + 1;
    f.day = get(UCAL_DATE);
    f.hour = get(UCAL_HOUR_OF_DAY);
    f.minute = get(UCAL_MINUTE);
    f.second = get(UCAL_SECOND);
    f.weekday = mondayBased(get(UCAL_DAY_OF_WEEK));
    return f;
}

std::optional<Moment> CalendarArithmetic::date(int year, int month, int day, int hour, int minute,
                                               int second)
{
    icu::Calendar& cal = *m_cal;
    cal.clear();
    cal.set(UCAL_EXTENDED_YEAR, year);
    cal.set(UCAL_MONTH, month - 1);
    cal.set(UCAL_DATE, day);
    cal.set(UCAL_HOUR_OF_DAY, hour);
    cal.set(UCAL_MINUTE, minute);
    cal.set(UCAL_SECOND, second);
    cal.set(UCAL_MILLISECOND, 0);
    const std::optional<Moment> t = time();
    if (t && std::fabs(t->udate()) > kLimitMs) return std::nullopt;
    return t;
}

Interval CalendarArithmetic::unit(Period period, Moment m)
{
    switch (period.value) {
    case Period::day:
        return day(m);
    case Period::week:
        return week(m);
    case Period::month:
        return month(m);
    case Period::year:
        return year(m);
    }
    return day(m);
}

Moment CalendarArithmetic::startOfDay(Moment m)
{
    return startOfJulianDay(julianDay(m), clamped(m));
}

Interval CalendarArithmetic::day(Moment m)
{
    m = clamped(m);
    const qint64 jd = julianDay(m);
    const Moment start = startOfJulianDay(jd, m);
    const Moment end = startOfJulianDay(jd + 1, start + 86400.0);
    return Interval{start, end};
}

Interval CalendarArithmetic::week(Moment m)
{
    m = clamped(m);
    setMoment(m);
    const qint64 monday = get(UCAL_JULIAN_DAY) - (mondayBased(get(UCAL_DAY_OF_WEEK)) - 1);
    const Moment start = startOfJulianDay(monday, m);
    return Interval{start, startOfJulianDay(monday + 7, start + 7 * 86400.0)};
}

Interval CalendarArithmetic::month(Moment m)
{
    return spanContaining(m, UCAL_DATE, 31);
}

Interval CalendarArithmetic::year(Moment m)
{
    return spanContaining(m, UCAL_DAY_OF_YEAR, 365);
}

std::optional<Moment> CalendarArithmetic::add(Period period, Moment m, int n)
{
    if (!std::isfinite(m.secs)) return std::nullopt;
    setMoment(m);
    UErrorCode status = U_ZERO_ERROR;
    m_cal->add(fieldOf(period), n, status);
    if (U_FAILURE(status)) return std::nullopt;
    const std::optional<Moment> t = time();
    if (!t) return std::nullopt;
    // Keep the fraction of the second.
    return *t + (m.secs - std::floor(m.secs));
}

std::optional<Moment> CalendarArithmetic::atClock(Moment ref, int days, int hour, int minute,
                                                  int second)
{
    return atJulianDay(julianDay(ref) + days, hour, minute, second);
}

std::optional<Moment> CalendarArithmetic::addDays(Moment m, int days)
{
    if (days == 0) return m;
    if (!std::isfinite(m.secs)) return std::nullopt;
    const Fields f = fields(m);
    const qint64 jd = get(UCAL_JULIAN_DAY);
    const std::optional<Moment> placed = atJulianDay(jd + days, f.hour, f.minute, f.second);
    if (!placed) return std::nullopt;
    // Keep the fraction of the second.
    return *placed + (m.secs - std::floor(m.secs));
}

qint64 CalendarArithmetic::daysBetween(Moment from, Moment to)
{
    return julianDay(to) - julianDay(from);
}

bool CalendarArithmetic::sameDay(Moment a, Moment b)
{
    return julianDay(a) == julianDay(b);
}

bool CalendarArithmetic::sameYear(Moment a, Moment b)
{
    setMoment(a);
    const int ya = get(UCAL_EXTENDED_YEAR);
    setMoment(b);
    return ya == get(UCAL_EXTENDED_YEAR);
}

int CalendarArithmetic::weekOfYear(Moment m)
{
    setMoment(m);
    return get(UCAL_WEEK_OF_YEAR);
}
