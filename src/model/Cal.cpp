/*
 * Keeps one shared calendar state, built on first use by state(): an ICU Gregorian calendar in the
 * host zone (or a named zone) and a CalendarArithmetic made from it. The arithmetic functions
 * forward to that object; ru() and timeZone() expose the calendar it was made from.
 * setTimeZoneForTesting rebuilds both and bumps the generation counter, so zone-dependent caches
 * can tell the state changed.
 */
#include "model/Cal.h"

#include "model/CalendarArithmetic.h"

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <memory>

namespace {

struct State {
    std::unique_ptr<icu::GregorianCalendar> proto;
    // What the functions below compute with (main thread only).
    std::unique_ptr<CalendarArithmetic> work;
    // Starts at 0; the first install raises it to 1, so a cache holding 0 never matches a built
    // state.
    quint64 generation = 0;
};

std::unique_ptr<icu::GregorianCalendar> makeCalendar(const QString& zoneId)
{
    // A null zone from either branch falls back to a clone of GMT.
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
    // When the calendar cannot be made with the chosen zone, it is made again with GMT.
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        cal = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::getGMT()->clone(),
                                                       icu::Locale("ru", "RU"), status);
    }
    // Monday first and at least four days in the first week give ISO week numbers.
    cal->setFirstDayOfWeek(UCAL_MONDAY);
    cal->setMinimalDaysInFirstWeek(4);
    // A wall time in a spring-forward gap moves to the first valid moment after it; a repeated
    // autumn hour takes its first occurrence.
    cal->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    cal->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    // Lenient, so out-of-range fields roll over: day 32 becomes the next month's first.
    cal->setLenient(true);
    return cal;
}

void install(State& s, const QString& zoneId)
{
    s.proto = makeCalendar(zoneId);
    // Must follow the line above, since the arithmetic object clones the new calendar; the clone
    // keeps the settings made in makeCalendar.
    s.work = std::make_unique<CalendarArithmetic>(*s.proto);
    ++s.generation;
}

State& state()
{
    // A function-local static, built once on the first call to any Cal function.
    static State s = [] {
        State made;
        install(made, QString());
        return made;
    }();
    return s;
}

CalendarArithmetic& work()
{
    return *state().work;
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
    return CalendarArithmetic::toUDate(m);
}

Cal::Fields Cal::fields(Moment m)
{
    return work().fields(m);
}

std::optional<Moment> Cal::date(int year, int month, int day, int hour, int minute, int second)
{
    return work().date(year, month, day, hour, minute, second);
}

Moment Cal::startOfDay(Moment m)
{
    return work().startOfDay(m);
}

Interval Cal::day(Moment m)
{
    return work().day(m);
}

std::optional<Moment> Cal::atClock(Moment ref, int days, int hour, int minute, int second)
{
    return work().atClock(ref, days, hour, minute, second);
}

std::optional<Moment> Cal::addDays(Moment m, int days)
{
    return work().addDays(m, days);
}

qint64 Cal::daysBetween(Moment from, Moment to)
{
    return work().daysBetween(from, to);
}

bool Cal::sameDay(Moment a, Moment b)
{
    return work().sameDay(a, b);
}

bool Cal::sameYear(Moment a, Moment b)
{
    return work().sameYear(a, b);
}

bool Cal::isToday(Moment m, Moment now)
{
    return sameDay(m, now);
}

// True only when now's calendar day is exactly one after m's: Monday 23:59 against Tuesday 00:01
// gives 1.
bool Cal::isYesterday(Moment m, Moment now)
{
    return work().daysBetween(m, now) == 1;
}

Interval Cal::week(Moment m)
{
    return work().week(m);
}

Interval Cal::month(Moment m)
{
    return work().month(m);
}

Interval Cal::year(Moment m)
{
    return work().year(m);
}

int Cal::weekOfYear(Moment m)
{
    return work().weekOfYear(m);
}

// Replaces both calendars, so references returned earlier by ru() or timeZone() no longer point at
// a live calendar.
void Cal::setTimeZoneForTesting(const QString& zoneId)
{
    install(state(), zoneId);
}

quint64 Cal::generation()
{
    return state().generation;
}
