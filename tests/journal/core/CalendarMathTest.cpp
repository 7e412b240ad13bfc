/*
 * Checks the calendar arithmetic that lays entries out in columns over a day, applies move and
 * resize drags, decides which entries may be dragged and snaps moments to the grid. Each case is
 * written in hours after the start of a day, and the Day helper turns those hours into moments and
 * back, so one table runs unchanged on the UTC day and on the Berlin day. Placement cases go
 * through place and are compared in order by expectPlaced, and drag cases go through apply. A last
 * test repeats both on the 23- and 25-hour Berlin days, where hours count true seconds from the
 * day's start.
 */
#include "journal/core/CalendarMath.h"
#include "CoreTesting.h"
#include "journal/core/CalendarDays.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using Kind = CalendarDrag::Kind;

// Times in hours after the start of the test day; none for a running entry.
struct Spec {
    const char* title;
    double start;
    // Left empty for a running entry, and Day::entry then leaves Entry::end unset.
    std::optional<double> end;
    // Copied into Entry::pausedTotal as it is. The drag cases read it as seconds: in "top minimum
    // counts pauses", 600 lengthens the 5-minute minimum to 15 minutes, so the start stops at
    // 10.75.
    double paused = 0;
};

// Expected placement: start and end after clipping to the day, in hours after its start, plus the
// zero-based column and the column count of its cluster.
struct Placed {
    const char* title;
    double start;
    double end;
    int column;
    int columns;
};

// Converts between hours after the day's start and moments using plain seconds, at 3600 per hour.
// On a clock-change day, hour 3 is therefore three real hours after the start, not 03:00 on the
// clock.
class Day {
public:
    explicit Day(Interval day)
        : m_day(day)
    {
    }
    const Interval& interval() const { return m_day; }
    Moment at(double hours) const { return m_day.start + hours * 3600.0; }
    double hours(Moment m) const { return (m - m_day.start) / 3600.0; }
    // Fields that Spec does not name stay at Entry's defaults, and the tests set extra fields on
    // the returned copy when they need them.
    Entry entry(const Spec& s) const
    {
        Entry e;
        e.title = QString::fromUtf8(s.title);
        e.start = at(s.start);
        if (s.end) e.end = at(*s.end);
        e.pausedTotal = s.paused;
        return e;
    }
    QList<Entry> entries(const QList<Spec>& specs) const
    {
        QList<Entry> out;
        for (const Spec& s : specs)
            out.append(entry(s));
        return out;
    }

private:
    Interval m_day;
};

// A normal day (2025-03-10) in each of two zones.
QList<Day> normalDays()
{
    QList<Day> out;
    // Noon of the same date in each zone, which CalendarDays::day widens to the whole day around
    // it.
    for (const char* zone : {"UTC", "Europe/Berlin"}) {
        auto cal = calendarIn(zone);
        out.append(Day(CalendarDays::day(*cal, wall(*cal, 2025, 3, 10, 12))));
    }
    return out;
}

// Compares position by position, so every case also pins the order in which place returns its
// placements. A size mismatch stops the check before any indexing.
void expectPlaced(const Day& day, const QList<CalendarPlacement>& got, const QList<Placed>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(want[i].title);
        const CalendarPlacement& p = got[i];
        EXPECT_EQ(p.entry.title, QString::fromUtf8(want[i].title));
        EXPECT_DOUBLE_EQ(day.hours(p.start), want[i].start);
        EXPECT_DOUBLE_EQ(day.hours(p.end), want[i].end);
        EXPECT_EQ(p.column, want[i].column);
        EXPECT_EQ(p.columns, want[i].columns);
    }
}

// now is in hours after the day's start and is the moment at which a running entry is cut off.
struct PlaceCase {
    const char* name;
    QList<Spec> entries;
    double now;
    QList<Placed> placed;
};

const QList<PlaceCase>& placeCases()
{
    // The expected lists run in order of start, with the longer entry first on equal starts and
    // input order after that. Entries that overlap share a cluster, a column freed by an ended
    // entry is reused, and each cluster has the column count it needs. In "cluster ends where its
    // reach ends", A 8–12 holds column 0 while B 9–10 and then C 10–11 take column 1, so all three
    // show two columns. D starts at 12, where A's reach ends, and opens a one-column cluster.
    static const QList<PlaceCase> cases{
        {"empty", {}, 12, {}},
        {"nothing on the day", {{"y", -5, -3}, {"t", 25, 26}}, 12, {}},
        {"two overlapping",
         {{"A", 10, 11}, {"B", 10.5, 11.5}},
         20,
         {{"A", 10, 11, 0, 2}, {"B", 10.5, 11.5, 1, 2}}},
        {"freed column taken again",
         {{"C", 11, 11.5}, {"B", 10.5, 12}, {"A", 10, 11}},
         20,
         {{"A", 10, 11, 0, 2}, {"B", 10.5, 12, 1, 2}, {"C", 11, 11.5, 0, 2}}},
        {"touching entries are two clusters",
         {{"B", 11, 12}, {"A", 10, 11}},
         20,
         {{"A", 10, 11, 0, 1}, {"B", 11, 12, 0, 1}}},
        {"longer first among equal starts",
         {{"S", 10, 10.5}, {"L", 10, 12}},
         20,
         {{"L", 10, 12, 0, 2}, {"S", 10, 10.5, 1, 2}}},
        {"equal blocks keep the input order",
         {{"P", 9, 10}, {"Q", 9, 10}, {"R", 9, 10}},
         20,
         {{"P", 9, 10, 0, 3}, {"Q", 9, 10, 1, 3}, {"R", 9, 10, 2, 3}}},
        {"cluster ends where its reach ends",
         {{"A", 8, 12}, {"B", 9, 10}, {"C", 10, 11}, {"D", 12, 13}},
         20,
         {{"A", 8, 12, 0, 2}, {"B", 9, 10, 1, 2}, {"C", 10, 11, 1, 2}, {"D", 12, 13, 0, 1}}},
        {"crossing midnight is cut at both edges",
         {{"N", -2, 1}, {"E", 23, 26}},
         20,
         {{"N", 0, 1, 0, 1}, {"E", 23, 24, 0, 1}}},
        {"touching midnight only, zero length, running after now",
         {{"y", -1, 0}, {"t", 24, 25}, {"z", 10, 10}, {"f", 13, std::nullopt}},
         12,
         {}},
        {"running entry reaches now", {{"R", 9, std::nullopt}}, 12.25, {{"R", 9, 12.25, 0, 1}}},
        {"the check fixtures",
         {{"Г", 14, 15}, {"В", 11, 13}, {"Б", 10, 12}, {"А", 9, 11}},
         20,
         {{"А", 9, 11, 0, 2}, {"Б", 10, 12, 1, 2}, {"В", 11, 13, 0, 2}, {"Г", 14, 15, 0, 1}}},
    };
    // Built once on the first call and shared by the runs for both days.
    return cases;
}

} // namespace

TEST(CalendarPlace, CasesTable)
{
    for (const Day& day : normalDays()) {
        for (const PlaceCase& c : placeCases()) {
            SCOPED_TRACE(c.name);
            // The same table runs on each day from normalDays, with now passed as a moment of that
            // day.
            const QList<CalendarPlacement> got =
                CalendarMath::place(day.entries(c.entries), day.interval(), day.at(c.now));
            expectPlaced(day, got, c.placed);
            // Beyond the table, every placement has a positive length and a column in 0 to
            // columns-1.
            for (const CalendarPlacement& p : got) {
                EXPECT_LT(p.start, p.end);
                EXPECT_GE(p.column, 0);
                EXPECT_LT(p.column, p.columns);
            }
        }
    }
}

TEST(CalendarPlace, ThePlacementCarriesTheWholeStoredEntry)
{
    const Day day = normalDays().first();
    // The entry starts two hours before the day and carries 120 of pause and a note. Its placement
    // is clipped to hours 0 to 1, yet the placement's entry must still equal the input unclipped.
    Entry e = day.entry({"N", -2, 1, 120});
    e.note = QStringLiteral("x");
    const QList<CalendarPlacement> got = CalendarMath::place({e}, day.interval(), day.at(12));
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got.first().entry, e);
    EXPECT_EQ(got.first().id(), e.id);
}

namespace {

struct DragCase {
    const char* name;
    Spec entry;
    Kind kind;
    // Drag distance in minutes; negative values drag earlier.
    double minutes;
    double start; // expected, hours after the day's start
    double end;
};

const QList<DragCase>& dragCases()
{
    // A resize of the top or bottom stops at the day's edges and at a minimum length of 5 minutes
    // plus any pause, and the minimum wins over the edge. For 23:57–23:59, a bottom drag of 40
    // ends at 24:02, past the day's end, because the end cannot come before 23:57 plus 5 minutes.
    // For 00:01–00:03, a top drag of -30 gives -2 minutes.
    static const QList<DragCase> cases{
        {"move 62", {"e", 10, 11}, Kind::move, 62, 11, 12},
        {"move 63", {"e", 10, 11}, Kind::move, 63, 11 + 5 / 60.0, 12 + 5 / 60.0},
        {"move 2.5 rounds the half up",
         {"e", 10, 11},
         Kind::move,
         2.5,
         10 + 5 / 60.0,
         11 + 5 / 60.0},
        {"move -2.5: the half of 09:57:30 goes later", {"e", 10, 11}, Kind::move, -2.5, 10, 11},
        {"zero move snaps to the grid",
         {"e", 10 + 2 / 60.0, 10 + 47 / 60.0},
         Kind::move,
         0,
         10,
         10.75},
        {"move stops at the day's start", {"e", 0.5, 1.5}, Kind::move, -120, 0, 1},
        {"move stops at the day's end", {"e", 22, 23.5}, Kind::move, 180, 22.5, 24},
        {"move keeps an off-grid length",
         {"e", 9, 9 + 7 / 60.0},
         Kind::move,
         30,
         9.5,
         9.5 + 7 / 60.0},
        {"top down to the minimum", {"e", 10, 11}, Kind::top, 500, 11 - 5 / 60.0, 11},
        {"top minimum counts pauses", {"e", 10, 11, 600}, Kind::top, 500, 10.75, 11},
        {"top up to the day's start", {"e", 10, 11}, Kind::top, -700, 0, 11},
        {"top 30", {"e", 9, 11}, Kind::top, 30, 9.5, 11},
        {"bottom up to the minimum", {"e", 10, 11}, Kind::bottom, -500, 10, 10 + 5 / 60.0},
        {"bottom down to the day's end", {"e", 10, 11}, Kind::bottom, 800, 10, 24},
        {"bottom minimum wins over the day's end",
         {"e", 23 + 57 / 60.0, 23 + 59 / 60.0},
         Kind::bottom,
         40,
         23 + 57 / 60.0,
         24 + 2 / 60.0},
        {"top minimum wins over the day's start",
         {"e", 1 / 60.0, 3 / 60.0},
         Kind::top,
         -30,
         -2 / 60.0,
         3 / 60.0},
    };
    return cases;
}

} // namespace

TEST(CalendarApply, CasesTable)
{
    for (const Day& day : normalDays()) {
        for (const DragCase& c : dragCases()) {
            SCOPED_TRACE(c.name);
            // Note and emoji are filled so that the equality check at the end also proves apply
            // carries the non-time fields over.
            Entry e = day.entry(c.entry);
            e.note = QStringLiteral("note");
            e.emoji = QStringLiteral("🙂");
            // The drag carries a null id, and in these cases the result depends only on kind and
            // minutes.
            const Entry moved =
                CalendarMath::apply(CalendarDrag{QUuid(), c.kind, c.minutes}, e, day.interval());
            // A tolerance of 1e-9 hours, because fractions such as 5/60 are not exact in double.
            EXPECT_NEAR(day.hours(moved.start), c.start, 1e-9);
            // An assertion rather than an expectation, because the next line dereferences the end.
            ASSERT_TRUE(moved.end);
            EXPECT_NEAR(day.hours(*moved.end), c.end, 1e-9);
            // The result with the original times put back, so that a change to any other field
            // fails the comparison.
            Entry rest = moved;
            rest.start = e.start;
            rest.end = e.end;
            EXPECT_EQ(rest, e) << "only the times change";
        }
    }
}

TEST(CalendarApply, ARunningEntryComesBackUnchanged)
{
    const Day day = normalDays().first();
    const Entry e = day.entry({"r", 9, std::nullopt});
    // Every kind of drag, even one of 60 minutes, must return a running entry unchanged.
    for (Kind kind : {Kind::move, Kind::top, Kind::bottom})
        EXPECT_EQ(CalendarMath::apply(CalendarDrag{e.id, kind, 60}, e, day.interval()), e);
}

TEST(CalendarCanDrag, OnlyFinishedEntriesInsideTheDay)
{
    const Day day = normalDays().first();
    // "whole day" allows an entry that fills 0 to 24 exactly, so both day edges count as inside.
    // An entry that crosses either edge, or has no end, is refused.
    const struct {
        Spec entry;
        bool can;
    } cases[] = {
        {{"inside", 10, 11}, true},
        {{"whole day", 0, 24}, true},
        {{"from yesterday", -2, 1}, false},
        {{"into tomorrow", 23, 25}, false},
        {{"running", 9, std::nullopt}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry.title);
        EXPECT_EQ(CalendarMath::canDrag(day.entry(c.entry), day.interval()), c.can);
    }
}

// Days on which the clock changes: the day is 23 or 25 hours long, and every moment keeps its
// true distance from the day's start.
TEST(CalendarClockChange, PlacementAndDragsFollowTheRealDay)
{
    auto cal = calendarIn("Europe/Berlin");
    const struct {
        int month, dayOfMonth;
        double hours;
    } days[] = {{3, 30, 23}, {10, 26, 25}};
    for (const auto& d : days) {
        SCOPED_TRACE(d.hours);
        const Interval day = CalendarDays::day(*cal, wall(*cal, 2025, d.month, d.dayOfMonth, 12));
        // An exact comparison: the day interval must span the real seconds, not 24 hours.
        ASSERT_EQ(day.duration(), d.hours * 3600.0);
        // Wall-clock moments on that date. The calendar from calendarIn moves a skipped wall time
        // forward and takes the first of a repeated one.
        auto at = [&](int h, int m = 0) { return wall(*cal, 2025, d.month, d.dayOfMonth, h, m); };

        Entry late;
        late.start = at(22);
        late.end = day.end + 3600.0; // runs into the next day
        Entry morning;
        morning.start = at(1);
        morning.end = at(5);
        // late is passed first but placed second, because placement orders by start. now at 23:00
        // does not matter here, since both entries are finished.
        const QList<CalendarPlacement> p = CalendarMath::place({late, morning}, day, at(23));
        ASSERT_EQ(p.size(), 2);
        EXPECT_EQ(p[0].start, morning.start);
        EXPECT_EQ(p[0].end, morning.end);
        EXPECT_EQ(p[1].start, at(22));
        EXPECT_EQ(p[1].end, day.end);
        // Cut at the day's end, late keeps 7200 seconds on both days, because both clock changes
        // fall before 22:00.
        EXPECT_EQ(p[1].end - p[1].start, 7200.0);

        // A move to the end stops at the real end of the day, not 24 hours after its start.
        Entry evening;
        evening.start = at(21);
        evening.end = at(22, 30);
        // A move of 600 minutes would carry 21:00–22:30 past midnight, so the block stops with its
        // 90 minutes (5400 s) ending at the real end of the day.
        const Entry moved =
            CalendarMath::apply(CalendarDrag{evening.id, Kind::move, 600}, evening, day);
        EXPECT_EQ(*moved.end, day.end);
        EXPECT_EQ(moved.start, day.end - 5400.0);
        const Entry stretched =
            CalendarMath::apply(CalendarDrag{evening.id, Kind::bottom, 600}, evening, day);
        EXPECT_EQ(*stretched.end, day.end);
        // A block ending exactly at the day's end is still draggable.
        EXPECT_TRUE(CalendarMath::canDrag(moved, day));
        // Grid marks are counted from the day's start; whole-hour changes keep them on the
        // clock's 5-minute marks.
        EXPECT_EQ(CalendarMath::snap(at(14, 3), day), at(14, 5));
    }
}
