#pragma once

#include "model/Project.h"
#include "platform/Moment.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

class Store;

// The statistics of one calendar year for the year review: the tracked time in total, per day
// and per hour of the day, the project with the most time and the income; and the facts derived
// from them (the longest day, the longest run of days, the peak hour and the rhythm). Made
// afresh by every caller in one pass over the store's entries; never stored.
struct YearStats {
    enum class Rhythm { morning, day, evening, night };

    struct TopProject {
        QString name; // the bare name, without the emoji
        ProjectColor color;
        double seconds = 0;
    };

    struct Inputs {
        const Store& store;
        int year = 0;
        Moment now;
        // The setting "extra.rates": the income is computed only while it is on.
        bool ratesOn = false;
        const icu::Calendar& calendar;
    };
    static YearStats make(const Inputs& in);

    int year = 0;
    // 1 January of the year to 1 January of the next, in the calendar.
    Interval interval;
    double total = 0;
    // Seconds per hour of the day, 0 (00:00-01:00) to 23, summed over the year.
    std::array<double, 24> hourly{};
    std::optional<TopProject> topProject;
    // Present only with rates on and an income above 0.
    std::optional<double> income;

    // ---- The days of the year, by their index from 1 January (0 ..).
    // The start of each day of the year, in order.
    QList<Moment> dayStarts;
    // The seconds of each day; a day has a key (is "in byDay") when some entry has time on it,
    // even 0 seconds (an entry paused for its whole length).
    QList<double> daySeconds;
    QList<bool> dayHasKey;
    // The indexes of the first day of every month, January first.
    QList<int> monthStarts;
    // The weekday of 1 January, 1 = Monday .. 7 = Sunday (the heatmap's first row).
    int firstWeekday = 1;

    // The number of days with a key.
    int dayCount() const;
    // The seconds of the day that starts at `dayStart`; none for a day without a key or outside
    // the year.
    std::optional<double> secondsOn(Moment dayStart) const;
    // The index of the day that starts at `dayStart`, or -1.
    int dayIndex(Moment dayStart) const;
    // The sum of the seconds of the days with a key.
    double daysTotal() const;

    // The day with the most seconds, the earliest on a tie; none without days.
    struct Day {
        Moment day;
        double seconds = 0;
    };
    std::optional<Day> longestDay() const;
    // The longest run of consecutive days with a key; 0 without days.
    int longestStreak() const;
    // The hour with the most time, the earliest on a tie; none without time.
    std::optional<int> peakHour() const;
    // The part of the day with the most time: morning (5-10), day (11-16), evening (17-21),
    // night (22-4); a tie goes to the earlier part, a year without time is the morning.
    Rhythm rhythm() const;

    // The label of a rhythm, a Russian interface key: "Жаворонок", "Дневной ритм",
    // "Вечерний ритм", "Сова".
    static const char* rhythmKey(Rhythm rhythm);
};
