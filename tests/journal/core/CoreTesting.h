#pragma once

#include "platform/Moment.h"

#include <QString>
#include <memory>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

// A calendar like the program's (Gregorian, ru_RU, Monday weeks) in the named zone, so that
// each test picks its zone without touching the program's one calendar.
inline std::unique_ptr<icu::Calendar> calendarIn(const char* zone)
{
    UErrorCode status = U_ZERO_ERROR;
    auto cal = std::make_unique<icu::GregorianCalendar>(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone)), icu::Locale("ru", "RU"),
        status);
    cal->setFirstDayOfWeek(UCAL_MONDAY);
    cal->setMinimalDaysInFirstWeek(4);
    cal->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    cal->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    return cal;
}

// A wall time in the calendar's zone.
inline Moment wall(const icu::Calendar& calendar, int year, int month, int day, int hour = 0,
                   int minute = 0)
{
    std::unique_ptr<icu::Calendar> c(calendar.clone());
    c->clear();
    c->set(year, month - 1, day, hour, minute, 0);
    UErrorCode status = U_ZERO_ERROR;
    return Moment::fromUDate(c->getTime(status));
}
