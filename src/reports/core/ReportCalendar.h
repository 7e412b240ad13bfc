#pragma once

#include "model/Period.h"
#include "platform/Moment.h"

#include <memory>
#include <optional>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

// The calendar arithmetic of the reports, on a calendar handed in by the caller (the program
// passes Cal::ru(), tests a calendar in the zone they test). The calendar is copied once when
// the object is made and never changed; one object serves one computation on the main thread.
class ReportCalendar {
public:
    explicit ReportCalendar(const icu::Calendar& calendar);
    ~ReportCalendar();
    ReportCalendar(const ReportCalendar&) = delete;
    ReportCalendar& operator=(const ReportCalendar&) = delete;

    const icu::Calendar& calendar() const { return *m_cal; }

    // The day, week (Monday to Monday), month or year that contains m, from the start of that
    // unit to the start of the next.
    Interval unit(Period period, Moment m);
    Interval day(Moment m) { return unit(Period::day, m); }
    Moment startOfDay(Moment m) { return day(m).start; }

    // m plus n units of the period, keeping its wall time; a month added to the 29th to 31st
    // lands on the last day of a shorter month. Absent when the calendar cannot say.
    std::optional<Moment> add(Period period, Moment m, int n);
    std::optional<Moment> addDays(Moment m, int days) { return add(Period::day, m, days); }

    // The moment of a date and wall time (month 1..12); absent when it cannot be formed.
    std::optional<Moment> date(int year, int month, int day, int hour = 0, int minute = 0,
                               int second = 0);
    // Whole calendar days from the day of `from` to the day of `to`.
    qint64 daysBetween(Moment from, Moment to);
    bool sameDay(Moment a, Moment b) { return daysBetween(a, b) == 0; }

    struct Fields {
        int year = 0;
        int month = 0; // 1..12
        int day = 0;
        int hour = 0;
        int weekday = 0; // 1 = Monday .. 7 = Sunday
    };
    Fields fields(Moment m);

private:
    void set(Moment m);
    int get(int field);
    std::optional<Moment> time();

    std::unique_ptr<icu::Calendar> m_cal;
};
