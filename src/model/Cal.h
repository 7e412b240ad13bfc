#pragma once

#include "model/CalendarArithmetic.h"
#include "platform/Moment.h"

#include <QString>
#include <optional>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
class TimeZone;
U_NAMESPACE_END

// The program's one calendar: Gregorian, locale ru_RU whatever the interface language, weeks
// from Monday, at least four days in the first week of a year (ISO week numbers), in the
// system's time zone. Every day, week, month and year computation goes through it; the
// arithmetic itself is CalendarArithmetic's, which the cores run on a calendar handed in.
//
// Wall times that do not exist (a spring-forward gap) resolve to the first moment after the
// gap; wall times that occur twice (the repeated hour in autumn) resolve to the first one.
//
// Main thread only. Moments that are not finite are read as 1970-01-01 (NaN) or as the far
// ends of the calendar's range (infinities), so no input is undefined.
namespace Cal {

// The calendar itself, made once on first use. Callers that need ICU directly clone it.
const icu::Calendar& ru();
const icu::TimeZone& timeZone();

// A moment as ICU milliseconds, clamped into the calendar's range (NaN reads as 0).
double toUDate(Moment m);

// The calendar fields of a moment. month 1..12; weekday 1 = Monday .. 7 = Sunday.
using Fields = CalendarArithmetic::Fields;
Fields fields(Moment m);

// The moment of a calendar date and wall time; month 1..12. Out-of-range fields roll over
// (day 32 is the next month's first). Absent when the calendar cannot form it.
std::optional<Moment> date(int year, int month, int day, int hour = 0, int minute = 0,
                           int second = 0);

// The day that contains m: from its start to the start of the next day (23 or 25 hours on
// days when the clock changes).
Interval day(Moment m);
Moment startOfDay(Moment m);

// The clock time hour:minute:second on the calendar day `days` days after the day of `ref`.
// Absent when the calendar gives no such moment.
std::optional<Moment> atClock(Moment ref, int days, int hour, int minute, int second);

// `days` calendar days added to m, keeping its wall time. Absent when out of range.
std::optional<Moment> addDays(Moment m, int days);

// Whole calendar days from the day of `from` to the day of `to` (negative when `to` lies on
// an earlier day).
qint64 daysBetween(Moment from, Moment to);

bool sameDay(Moment a, Moment b);
bool sameYear(Moment a, Moment b);
bool isToday(Moment m, Moment now);
bool isYesterday(Moment m, Moment now);

// The week (Monday to Monday), month and year that contain m.
Interval week(Moment m);
Interval month(Moment m);
Interval year(Moment m);
// The ISO week number of m (1..53).
int weekOfYear(Moment m);

// Tests only: switches the calendar to the named zone (an empty id returns to the system's
// zone). Formatters made earlier are dropped as well.
void setTimeZoneForTesting(const QString& zoneId);
// Bumped by every zone switch; caches that depend on the zone compare it.
quint64 generation();

} // namespace Cal
