#pragma once

#include "model/Period.h"
#include "platform/Moment.h"

#include <memory>
#include <optional>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

// Day, week, month and year arithmetic on one ICU calendar, cloned when the object is made and
// never changed from outside. `Cal` runs it on the program's calendar; the cores make one on a
// calendar handed in (the program passes Cal::ru(), tests a calendar in the zone they test). One
// object serves one computation at a time, on one thread.
//
// Moments that are not finite are read as 1970-01-01 (NaN) or as the far ends of the
// calendar's range (infinities), so no input is undefined.
class CalendarArithmetic {
public:
    explicit CalendarArithmetic(const icu::Calendar& calendar);
    ~CalendarArithmetic();
    CalendarArithmetic(const CalendarArithmetic&) = delete;
    CalendarArithmetic& operator=(const CalendarArithmetic&) = delete;

    const icu::Calendar& calendar() const { return *m_cal; }

    // A moment as ICU milliseconds, clamped into the calendar's range (NaN reads as 0).
    static double toUDate(Moment m);

    // The calendar fields of a moment. month 1..12; weekday 1 = Monday .. 7 = Sunday.
    struct Fields {
        int year = 0;
        int month = 0;
        int day = 0;
        int hour = 0;
        int minute = 0;
        int second = 0;
        int weekday = 0;
    };
    Fields fields(Moment m);

    // The moment of a calendar date and wall time; month 1..12. Out-of-range fields roll over
    // (day 32 is the next month's first). Absent when the calendar cannot form it.
    std::optional<Moment> date(int year, int month, int day, int hour = 0, int minute = 0,
                               int second = 0);

    // The day, week (Monday to Monday), month or year that contains m, from the start of that
    // unit to the start of the next (a day is 23 or 25 hours long when the clock changes).
    Interval unit(Period period, Moment m);
    Interval day(Moment m);
    Interval week(Moment m);
    Interval month(Moment m);
    Interval year(Moment m);
    Moment startOfDay(Moment m);

    // m plus n units of the period as the calendar adds them, keeping its wall time; a month
    // added to the 29th to 31st lands on the last day of a shorter month. Absent when the
    // calendar cannot say.
    std::optional<Moment> add(Period period, Moment m, int n);
    // The clock time hour:minute:second on the calendar day `days` days after the day of
    // `ref`. Absent when the calendar gives no such moment.
    std::optional<Moment> atClock(Moment ref, int days, int hour, int minute, int second);
    // `days` calendar days added to m, placed at its wall time on that day. Absent when out of
    // range.
    std::optional<Moment> addDays(Moment m, int days);

    // Whole calendar days from the day of `from` to the day of `to` (negative when `to` lies
    // on an earlier day).
    qint64 daysBetween(Moment from, Moment to);
    bool sameDay(Moment a, Moment b);
    bool sameYear(Moment a, Moment b);
    // The ISO week number of m (1..53) for a calendar with ISO weeks.
    int weekOfYear(Moment m);

private:
    void setMoment(Moment m);
    int get(int field);
    std::optional<Moment> time();
    qint64 julianDay(Moment m);
    std::optional<Moment> atJulianDay(qint64 jd, int hour, int minute, int second);
    Moment startOfJulianDay(qint64 jd, Moment fallback);
    Interval spanContaining(Moment m, int dayField, int days);

    std::unique_ptr<icu::Calendar> m_cal;
};
