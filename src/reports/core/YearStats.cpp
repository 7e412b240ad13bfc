#include "reports/core/YearStats.h"

#include "model/CalendarArithmetic.h"
#include "store/Store.h"

#include <unicode/calendar.h>
#include <unicode/timezone.h>

#include <QHash>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// A moment from which the wall clock shows a new full hour (or a new day), with the hour the
// clock shows until the next one, and the day it belongs to.
struct Bound {
    double t;
    int hour;
    int day;
    // False on a day whose clock changes: the hour is then read at each moment.
    bool steady;
};

// The full hours of the year's days, first occurrences only: on a day whose clock is turned
// back the repeated hour runs on to the next full hour, and on a day whose clock is turned
// forward the skipped hour simply has no start. Ordinary days are counted out in steps of an
// hour from their start; the few days whose clock changes are asked of the calendar hour by
// hour.
class HourGrid {
public:
    HourGrid(const icu::Calendar& calendar, const QList<Moment>& dayStarts, Moment end)
        : m_cal(calendar.clone())
    {
        const icu::TimeZone& zone = m_cal->getTimeZone();
        for (qsizetype i = 0; i < dayStarts.size(); ++i) {
            const double from = dayStarts[i].secs;
            const double to = i + 1 < dayStarts.size() ? dayStarts[i + 1].secs : end.secs;
            const double offset = offsetAt(zone, from);
            const bool ordinary = to - from == 86400.0 && offsetAt(zone, to - 0.001) == offset;
            if (ordinary)
                addOrdinaryDay(int(i), from, to, offset);
            else
                addChangingDay(int(i), from, to);
        }
        m_bounds.push_back({end.secs, 0, int(dayStarts.size()) - 1, true});
    }

    const std::vector<Bound>& bounds() const { return m_bounds; }

    // The wall-clock hour at a moment.
    int hourAt(double t)
    {
        UErrorCode status = U_ZERO_ERROR;
        m_cal->setTime(t * 1000.0, status);
        const int h = m_cal->get(UCAL_HOUR_OF_DAY, status);
        return U_SUCCESS(status) ? h : 0;
    }

private:
    static double offsetAt(const icu::TimeZone& zone, double t)
    {
        int32_t raw = 0, dst = 0;
        UErrorCode status = U_ZERO_ERROR;
        zone.getOffset(t * 1000.0, false, raw, dst, status);
        return U_SUCCESS(status) ? (raw + dst) / 1000.0 : 0.0;
    }

    void addOrdinaryDay(int day, double from, double to, double offset)
    {
        const double local = from + offset;
        double intoHour = std::fmod(local, 3600.0);
        if (intoHour < 0) intoHour += 3600.0;
        const auto hourOf = [offset](double t) {
            const double h = std::floor((t + offset) / 3600.0);
            return int(((qint64(h) % 24) + 24) % 24);
        };
        m_bounds.push_back({from, hourOf(from), day, true});
        for (double t = intoHour == 0 ? from + 3600.0 : from + (3600.0 - intoHour); t < to;
             t += 3600.0)
            m_bounds.push_back({t, hourOf(t), day, true});
    }

    void addChangingDay(int day, double from, double to)
    {
        std::vector<double> starts{from};
        UErrorCode status = U_ZERO_ERROR;
        m_cal->setTime(from * 1000.0, status);
        const int y = m_cal->get(UCAL_EXTENDED_YEAR, status);
        const int mo = m_cal->get(UCAL_MONTH, status);
        const int d = m_cal->get(UCAL_DATE, status);
        for (int h = 0; h < 24 && U_SUCCESS(status); ++h) {
            m_cal->clear();
            m_cal->set(UCAL_EXTENDED_YEAR, y);
            m_cal->set(UCAL_MONTH, mo);
            m_cal->set(UCAL_DATE, d);
            m_cal->set(UCAL_HOUR_OF_DAY, h);
            UErrorCode s = U_ZERO_ERROR;
            const double t = m_cal->getTime(s) / 1000.0;
            if (U_SUCCESS(s) && t > from && t < to) starts.push_back(t);
        }
        std::sort(starts.begin(), starts.end());
        starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
        for (const double t : starts)
            m_bounds.push_back({t, hourAt(t), day, false});
    }

    std::unique_ptr<icu::Calendar> m_cal;
    std::vector<Bound> m_bounds;
};

// The starts of the days of the year, and which of them begin a month.
void walkDays(CalendarArithmetic& cal, YearStats& s)
{
    s.dayStarts.reserve(367);
    Moment cursor = s.interval.start;
    while (cursor < s.interval.end) {
        if (cal.fields(cursor).day == 1) s.monthStarts.append(int(s.dayStarts.size()));
        s.dayStarts.append(cursor);
        const Moment next = cal.day(cursor).end;
        if (!(next > cursor)) break;
        cursor = next;
    }
    if (!s.dayStarts.isEmpty()) s.firstWeekday = cal.fields(s.dayStarts.first()).weekday;
}

} // namespace

YearStats YearStats::make(const Inputs& in)
{
    YearStats s;
    s.year = in.year;
    CalendarArithmetic cal(in.calendar);
    const Moment start = cal.date(in.year, 1, 1).value_or(in.now);
    Moment end = cal.add(Period::year, start, 1).value_or(in.now);
    // A calendar that cannot say gives an empty year rather than a backward one.
    if (end < start) end = start;
    s.interval = Interval{start, end};
    walkDays(cal, s);
    s.daySeconds = QList<double>(s.dayStarts.size(), 0.0);
    s.dayHasKey = QList<bool>(s.dayStarts.size(), false);
    if (s.dayStarts.isEmpty()) return s;

    HourGrid grid(in.calendar, s.dayStarts, end);
    const std::vector<Bound>& bounds = grid.bounds();
    QHash<QUuid, double> perProject;
    QList<QUuid> projectOrder;

    for (const Entry& e : in.store.entries()) {
        const Moment entryEnd = e.end.value_or(in.now);
        const double from = std::max(e.start.secs, start.secs);
        const double to = std::min(entryEnd.secs, end.secs);
        if (!(to > from)) continue;
        const double gross = entryEnd - e.start;
        const double net = std::max(0.0, gross - e.paused(in.now));
        const double share = gross > 0 ? net / gross : 0;

        // The bound at or before the clipped start, then piece by piece to the clipped end.
        auto k = std::upper_bound(bounds.begin(), bounds.end(), from,
                                  [](double t, const Bound& b) { return t < b.t; });
        if (k != bounds.begin()) --k;
        double cursor = from;
        double projectSeconds = 0;
        while (cursor < to) {
            const auto next = k + 1;
            const double pieceEnd = next == bounds.end() ? to : std::min(next->t, to);
            const double weight = (pieceEnd - cursor) * share;
            const int hour = k->steady ? k->hour : grid.hourAt(cursor);
            s.hourly[std::size_t(std::clamp(hour, 0, 23))] += weight;
            s.daySeconds[k->day] += weight;
            s.dayHasKey[k->day] = true;
            s.total += weight;
            projectSeconds += weight;
            cursor = pieceEnd;
            if (next == bounds.end()) break;
            k = next;
        }
        if (e.projectID) {
            auto it = perProject.find(*e.projectID);
            if (it == perProject.end()) {
                it = perProject.insert(*e.projectID, 0.0);
                projectOrder.append(*e.projectID);
            }
            *it += projectSeconds;
        }
    }

    // The top project: the id with the most seconds (the first seen on a tie), if it still
    // names a project.
    std::optional<QUuid> top;
    for (const QUuid& id : projectOrder)
        if (!top || perProject.value(id) > perProject.value(*top)) top = id;
    if (top) {
        if (const std::optional<Project> p = in.store.project(*top))
            s.topProject = TopProject{p->name, p->color, perProject.value(*top)};
    }

    if (in.ratesOn) {
        // A fixed price is spread over all of the project's time, whatever the year.
        QHash<QUuid, double> allTime;
        bool anyFixed = false;
        for (const QUuid& id : projectOrder)
            if (const std::optional<Project> p = in.store.project(id); p && p->fixedPrice)
                anyFixed = true;
        if (anyFixed)
            for (const Entry& e : in.store.entries())
                if (e.projectID && perProject.contains(*e.projectID))
                    allTime[*e.projectID] += e.duration(in.now);
        double income = 0;
        for (const QUuid& id : projectOrder) {
            const std::optional<Project> p = in.store.project(id);
            if (!p) continue;
            const double seconds = perProject.value(id);
            if (p->fixedPrice) {
                const double whole = allTime.value(id);
                if (whole > 0) income += *p->fixedPrice * std::min(1.0, seconds / whole);
            } else if (p->rate) {
                income += *p->rate * seconds / 3600.0;
            }
        }
        if (income > 0) s.income = income;
    }
    return s;
}

int YearStats::dayCount() const
{
    return int(std::count(dayHasKey.begin(), dayHasKey.end(), true));
}

int YearStats::dayIndex(Moment dayStart) const
{
    const auto it = std::lower_bound(dayStarts.begin(), dayStarts.end(), dayStart);
    if (it == dayStarts.end() || *it != dayStart) return -1;
    return int(it - dayStarts.begin());
}

std::optional<double> YearStats::secondsOn(Moment dayStart) const
{
    const int i = dayIndex(dayStart);
    if (i < 0 || !dayHasKey[i]) return std::nullopt;
    return daySeconds[i];
}

double YearStats::daysTotal() const
{
    double sum = 0;
    for (qsizetype i = 0; i < daySeconds.size(); ++i)
        if (dayHasKey[i]) sum += daySeconds[i];
    return sum;
}

std::optional<YearStats::Day> YearStats::longestDay() const
{
    std::optional<Day> best;
    for (qsizetype i = 0; i < dayStarts.size(); ++i)
        if (dayHasKey[i] && (!best || daySeconds[i] > best->seconds))
            best = Day{dayStarts[i], daySeconds[i]};
    return best;
}

int YearStats::longestStreak() const
{
    int best = 0, run = 0;
    for (const bool has : dayHasKey) {
        run = has ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

std::optional<int> YearStats::peakHour() const
{
    if (!(total > 0)) return std::nullopt;
    int best = 0;
    for (int h = 1; h < 24; ++h)
        if (hourly[std::size_t(h)] > hourly[std::size_t(best)]) best = h;
    return best;
}

YearStats::Rhythm YearStats::rhythm() const
{
    const auto sum = [this](std::initializer_list<int> hours) {
        double s = 0;
        for (const int h : hours)
            s += hourly[std::size_t(h)];
        return s;
    };
    const std::pair<Rhythm, double> bands[] = {
        {Rhythm::morning, sum({5, 6, 7, 8, 9, 10})},
        {Rhythm::day, sum({11, 12, 13, 14, 15, 16})},
        {Rhythm::evening, sum({17, 18, 19, 20, 21})},
        {Rhythm::night, sum({22, 23, 0, 1, 2, 3, 4})},
    };
    std::pair<Rhythm, double> best = bands[0];
    for (const auto& b : bands)
        if (b.second > best.second) best = b;
    return best.first;
}

const char* YearStats::rhythmKey(Rhythm rhythm)
{
    switch (rhythm) {
    case Rhythm::morning:
        return "Жаворонок";
    case Rhythm::day:
        return "Дневной ритм";
    case Rhythm::evening:
        return "Вечерний ритм";
    case Rhythm::night:
        return "Сова";
    }
    return "Жаворонок";
}
