/*
 * Holds a private copy of an ICU calendar for the reports' date arithmetic. Each public method
 * first sets the copy's time (through set or clear) and then reads fields or the resulting moment,
 * so nothing carries over between calls but the last time set. ICU errors turn into 0 from get or
 * an absent moment from time.
 */
#include "reports/core/ReportCalendar.h"

#include <unicode/calendar.h>

#include <algorithm>
#include <cmath>

namespace {

// Moments as ICU reads them: finite and far inside its range.
double udate(Moment m)
{
    // NaN maps to the epoch, and the clamp keeps huge or infinite values from reaching ICU.
    if (std::isnan(m.secs)) return 0;
    return std::clamp(m.udate(), -1e16, 1e16);
}

UCalendarDateFields fieldOf(Period period)
{
    // Adding weeks steps the week-of-year field; a value outside the switch falls back to days.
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

ReportCalendar::ReportCalendar(const icu::Calendar& calendar)
    : m_cal(calendar.clone())
{
}

ReportCalendar::~ReportCalendar() = default;

void ReportCalendar::set(Moment m)
{
    UErrorCode status = U_ZERO_ERROR;
    m_cal->setTime(udate(m), status);
}

int ReportCalendar::get(int field)
{
    UErrorCode status = U_ZERO_ERROR;
    const int v = m_cal->get(UCalendarDateFields(field), status);
    // A failed read gives 0, which callers then use as a plain number.
    return U_SUCCESS(status) ? v : 0;
}

std::optional<Moment> ReportCalendar::time()
{
    UErrorCode status = U_ZERO_ERROR;
    const UDate t = m_cal->getTime(status);
    if (U_FAILURE(status) || !std::isfinite(t)) return std::nullopt;
    return Moment::fromUDate(t);
}

Interval ReportCalendar::unit(Period period, Moment m)
{
    // The first day of the unit by its Julian day number, then midnight of that day and of the
    // day after the unit's last (a day whose midnight falls into a clock change starts at the
    // first moment after it).
    set(m);
    const int jd = get(UCAL_JULIAN_DAY);
    int first = jd;
    int length = 1;
    UErrorCode status = U_ZERO_ERROR;
    switch (period.value) {
    case Period::day:
        break;
    case Period::week: {
        // ICU numbers Sunday 1 to Saturday 7; e.g. Wednesday is 4, and (4 + 5) % 7 = 2 puts it two
        // days after Monday.
        const int weekday = (get(UCAL_DAY_OF_WEEK) + 5) % 7; // Monday 0 .. Sunday 6
        first = jd - weekday;
        length = 7;
        break;
    }
    case Period::month:
        first = jd - (get(UCAL_DATE) - 1);
        length = m_cal->getActualMaximum(UCAL_DATE, status);
        break;
    case Period::year:
        first = jd - (get(UCAL_DAY_OF_YEAR) - 1);
        length = m_cal->getActualMaximum(UCAL_DAY_OF_YEAR, status);
        break;
    }
    // Only the month and year lengths come from the calendar; when it cannot give them, 31 or 365
    // days are used.
    if (U_FAILURE(status) || length <= 0) length = period.value == Period::month ? 31 : 365;
    const auto midnight = [this](int julianDay) {
        // Clearing drops the fields left from the earlier reads, so only the Julian day and the
        // zeroed clock fields decide the time.
        m_cal->clear();
        m_cal->set(UCAL_JULIAN_DAY, julianDay);
        m_cal->set(UCAL_HOUR_OF_DAY, 0);
        m_cal->set(UCAL_MINUTE, 0);
        m_cal->set(UCAL_SECOND, 0);
        m_cal->set(UCAL_MILLISECOND, 0);
        return time();
    };
    const Moment start = midnight(first).value_or(m);
    // If a midnight cannot be formed, the start falls back to m and the end to whole 86400-second
    // days after the start.
    const Moment end = midnight(first + length).value_or(start + length * 86400.0);
    return Interval{start, end};
}

std::optional<Moment> ReportCalendar::add(Period period, Moment m, int n)
{
    if (!std::isfinite(m.secs)) return std::nullopt;
    set(m);
    UErrorCode status = U_ZERO_ERROR;
    m_cal->add(fieldOf(period), n, status);
    if (U_FAILURE(status)) return std::nullopt;
    const std::optional<Moment> t = time();
    // Keep the fraction of the second.
    if (t) return *t + (m.secs - std::floor(m.secs));
    return t;
}

std::optional<Moment> ReportCalendar::date(int year, int month, int day, int hour, int minute,
                                           int second)
{
    m_cal->clear();
    // ICU months count from 0, hence month - 1.
    m_cal->set(year, month - 1, day, hour, minute, second);
    return time();
}

qint64 ReportCalendar::daysBetween(Moment from, Moment to)
{
    set(from);
    const int a = get(UCAL_JULIAN_DAY);
    set(to);
    // A difference of Julian day numbers, so 23:00 on one day to 01:00 on the next is 1 day.
    return qint64(get(UCAL_JULIAN_DAY)) - a;
}

ReportCalendar::Fields ReportCalendar::fields(Moment m)
{
    set(m);
    Fields f;
    // The extended year runs on across eras instead of restarting at the start of an era.
    f.year = get(UCAL_EXTENDED_YEAR);
    f.month = get(UCAL_MONTH) + 1;
    f.day = get(UCAL_DATE);
    f.hour = get(UCAL_HOUR_OF_DAY);
    // The same shift as in unit plus 1: Monday (ICU 2) becomes 1 and Sunday (ICU 1) becomes 7.
    f.weekday = (get(UCAL_DAY_OF_WEEK) + 5) % 7 + 1;
    return f;
}
