#pragma once

#include "platform/Moment.h"

#include <optional>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

// Day arithmetic on a calendar handed in by the caller (the program passes Cal::ru(); tests a
// calendar in a zone of their choosing). The calendar is cloned for the work, never changed.
namespace CalendarDays {

// The day that contains m, from its start to the start of the next day.
Interval day(const icu::Calendar& calendar, Moment m);
Moment startOfDay(const icu::Calendar& calendar, Moment m);
// m plus whole calendar days, keeping its wall time; absent when the calendar cannot say.
std::optional<Moment> addDays(const icu::Calendar& calendar, Moment m, int days);
// The wall-clock hour of m, 0 to 23.
int hour(const icu::Calendar& calendar, Moment m);
// The moment the clock shows `minutes` after midnight on `day` (an interval from day()); minutes
// past the day's last run on into the next. On a day the clock changes this is not the day's
// start plus the minutes. A time the day skips is the moment the clock jumps past it, one it
// has twice the first; the day's start when the calendar cannot say.
Moment atMinutes(const icu::Calendar& calendar, const Interval& day, int minutes);

} // namespace CalendarDays
