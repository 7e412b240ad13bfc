#include "model/Cal.h"

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Moments are clamped to about 317 000 years either side of 1970, far inside ICU's range.
constexpr double kLimitMs = 1e16;
constexpr qint64 kMsPerDay = 86400000;
// Days may be counted a little further (to the end of a clamped moment's year and beyond),
// still well inside ICU's range.
constexpr qint64 kDayMargin = 1000;
constexpr qint64 kMaxJulianDay = 2440588 + qint64(kLimitMs / kMsPerDay) + kDayMargin;
constexpr qint64 kMinJulianDay = 2440588 - qint64(kLimitMs / kMsPerDay) - kDayMargin;

struct State {
    std::unique_ptr<icu::GregorianCalendar> proto;
    // The calendar that the functions below compute with (main thread only).
    std::unique_ptr<icu::Calendar> work;
    quint64 generation = 0;
};

std::unique_ptr<icu::GregorianCalendar> makeCalendar(const QString& zoneId)
{
    icu::TimeZone* zone = nullptr;
    if (zoneId.isEmpty()) {
        zone = icu::TimeZone::detectHostTimeZone();
    } else {
        zone = icu::TimeZone::createTimeZone(icu::UnicodeString(
            reinterpret_cast<const UChar*>(zoneId.utf16()), int32_t(zoneId.size())));
    }
    if (!zone) zone = icu::TimeZone::getGMT()->clone();
    UErrorCode status = U_ZERO_ERROR;
    auto cal = std::make_unique<icu::GregorianCalendar>(zone, icu::Locale("ru", "RU"), status);
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        cal = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::getGMT()->clone(),
                                                       icu::Locale("ru", "RU"), status);
    }
    cal->setFirstDayOfWeek(UCAL_MONDAY);
    cal->setMinimalDaysInFirstWeek(4);
    cal->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    cal->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    cal->setLenient(true);
    return cal;
}

void install(State& s, const QString& zoneId)
{
    s.proto = makeCalendar(zoneId);
    s.work.reset(s.proto->clone());
    ++s.generation;
}

State& state()
{
    static State s = [] {
        State made;
        install(made, QString());
        return made;
    }();
    return s;
}

icu::Calendar& work()
{
    return *state().work;
}

// Sets the scratch calendar to m; every field is computed afterwards.
void setMoment(Moment m)
{
    UErrorCode status = U_ZERO_ERROR;
    work().setTime(Cal::toUDate(m), status);
}

int get(UCalendarDateFields field)
{
    UErrorCode status = U_ZERO_ERROR;
    const int v = work().get(field, status);
    return U_SUCCESS(status) ? v : 0;
}

qint64 julianDay(Moment m)
{
    setMoment(m);
    return get(UCAL_JULIAN_DAY);
}

// The moment of a wall time on the day with the given Julian day number.
std::optional<Moment> atJulianDay(qint64 jd, int hour, int minute, int second)
{
    if (jd < kMinJulianDay || jd > kMaxJulianDay) return std::nullopt;
    icu::Calendar& cal = work();
    cal.clear();
    cal.set(UCAL_JULIAN_DAY, int32_t(jd));
    cal.set(UCAL_HOUR_OF_DAY, hour);
    cal.set(UCAL_MINUTE, minute);
    cal.set(UCAL_SECOND, second);
    cal.set(UCAL_MILLISECOND, 0);
    UErrorCode status = U_ZERO_ERROR;
    const UDate t = cal.getTime(status);
    if (U_FAILURE(status) || !std::isfinite(t)) return std::nullopt;
    return Moment::fromUDate(t);
}

Moment startOfJulianDay(qint64 jd, Moment fallback)
{
    return atJulianDay(jd, 0, 0, 0).value_or(fallback);
}

// The moment as the calendar reads it: finite and inside its range.
Moment clamped(Moment m)
{
    return Moment::fromUDate(Cal::toUDate(m));
}

// The month or year (by its day-number field) that contains m, from the start of its first day
// to the start of the day after its last. `days` stands in when the calendar cannot tell its
// length.
Interval spanContaining(Moment m, UCalendarDateFields dayField, int days)
{
    m = clamped(m);
    setMoment(m);
    const qint64 first = get(UCAL_JULIAN_DAY) - (get(dayField) - 1);
    UErrorCode status = U_ZERO_ERROR;
    const int length = work().getActualMaximum(dayField, status);
    const Moment start = startOfJulianDay(first, m);
    return Interval{start, startOfJulianDay(first + (U_SUCCESS(status) ? length : days),
                                            start + days * 86400.0)};
}

// Day of week with Monday = 1 .. Sunday = 7.
int mondayBased(int icuDayOfWeek)
{
    return (icuDayOfWeek + 5) % 7 + 1;
}

} // namespace

const icu::Calendar& Cal::ru()
{
    return *state().proto;
}

const icu::TimeZone& Cal::timeZone()
{
    return state().proto->getTimeZone();
}

double Cal::toUDate(Moment m)
{
    const double ms = m.secs * 1000.0;
    if (std::isnan(ms)) return 0;
    return std::clamp(ms, -kLimitMs, kLimitMs);
}

Cal::Fields Cal::fields(Moment m)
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

std::optional<Moment> Cal::date(int year, int month, int day, int hour, int minute, int second)
{
    icu::Calendar& cal = work();
    cal.clear();
    cal.set(UCAL_EXTENDED_YEAR, year);
    cal.set(UCAL_MONTH, month - 1);
    cal.set(UCAL_DATE, day);
    cal.set(UCAL_HOUR_OF_DAY, hour);
    cal.set(UCAL_MINUTE, minute);
    cal.set(UCAL_SECOND, second);
    cal.set(UCAL_MILLISECOND, 0);
    UErrorCode status = U_ZERO_ERROR;
    const UDate t = cal.getTime(status);
    if (U_FAILURE(status) || !std::isfinite(t) || std::fabs(t) > kLimitMs) return std::nullopt;
    return Moment::fromUDate(t);
}

Moment Cal::startOfDay(Moment m)
{
    return startOfJulianDay(julianDay(m), clamped(m));
}

Interval Cal::day(Moment m)
{
    m = clamped(m);
    const qint64 jd = julianDay(m);
    const Moment start = startOfJulianDay(jd, m);
    const Moment end = startOfJulianDay(jd + 1, start + 86400.0);
    return Interval{start, end};
}

std::optional<Moment> Cal::atClock(Moment ref, int days, int hour, int minute, int second)
{
    return atJulianDay(julianDay(ref) + days, hour, minute, second);
}

std::optional<Moment> Cal::addDays(Moment m, int days)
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

qint64 Cal::daysBetween(Moment from, Moment to)
{
    return julianDay(to) - julianDay(from);
}

bool Cal::sameDay(Moment a, Moment b)
{
    return julianDay(a) == julianDay(b);
}

bool Cal::sameYear(Moment a, Moment b)
{
    setMoment(a);
    const int ya = get(UCAL_EXTENDED_YEAR);
    setMoment(b);
    return ya == get(UCAL_EXTENDED_YEAR);
}

bool Cal::isToday(Moment m, Moment now)
{
    return sameDay(m, now);
}

bool Cal::isYesterday(Moment m, Moment now)
{
    return julianDay(now) - julianDay(m) == 1;
}

Interval Cal::week(Moment m)
{
    m = clamped(m);
    setMoment(m);
    const qint64 monday = get(UCAL_JULIAN_DAY) - (mondayBased(get(UCAL_DAY_OF_WEEK)) - 1);
    const Moment start = startOfJulianDay(monday, m);
    return Interval{start, startOfJulianDay(monday + 7, start + 7 * 86400.0)};
}

Interval Cal::month(Moment m)
{
    return spanContaining(m, UCAL_DATE, 31);
}

Interval Cal::year(Moment m)
{
    return spanContaining(m, UCAL_DAY_OF_YEAR, 365);
}

int Cal::weekOfYear(Moment m)
{
    setMoment(m);
    return get(UCAL_WEEK_OF_YEAR);
}

void Cal::setTimeZoneForTesting(const QString& zoneId)
{
    install(state(), zoneId);
}

quint64 Cal::generation()
{
    return state().generation;
}
