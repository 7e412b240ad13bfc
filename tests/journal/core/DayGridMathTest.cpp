/*
 * Checks the geometry behind the day grid: hour height per zoom, which part of a block a press
 * grabs, pointer offsets turned into minutes, block and card frames, proposals for new entries,
 * hour labels and the first scroll target. y is measured in points from the grid's top, at
 * hourHeight points per real hour, so the 23- and 25-hour Berlin days come out shorter or taller
 * rather than squeezed. The clock-change cases compare results with wall times from CoreTesting.
 * Proposals, hour labels and scroll targets follow the clock, while offsets stay in true seconds.
 */
#include "journal/core/DayGridMath.h"
#include "CoreTesting.h"
#include "journal/core/CalendarDays.h"

#include <gtest/gtest.h>

namespace {

using Kind = CalendarDrag::Kind;
namespace G = DayGridMath;

// Noon of the date in 2025, widened to its whole day by CalendarDays::day.
Interval dayOf(const icu::Calendar& cal, int month, int day)
{
    return CalendarDays::day(cal, wall(cal, 2025, month, day, 12));
}

} // namespace

TEST(DayGrid, HourHeightPerZoomIsClamped)
{
    // Zoom levels 0 to 3 give 36, 54, 80 and 120 points per hour. Levels outside that range take
    // the nearest end, as -2 and 7 show.
    const std::pair<int, double> cases[] = {{-2, 36}, {0, 36},  {1, 54},
                                            {2, 80},  {3, 120}, {7, 120}};
    for (const auto& [zoom, height] : cases)
        EXPECT_EQ(G::hourHeight(zoom), height) << zoom;
}

// The grab rule, for presses d points below the top of a block h points tall.
TEST(DayGrid, GrabRuleTable)
{
    // Read from the table: a block 24 points tall or more has a 7-point grab edge at its top and
    // at its bottom, with the middle moving it. A block from 12 points up to under 24 keeps only
    // the bottom edge, so d 0 or 7 on a 20-point block moves it. At 11 points, every press moves
    // the block.
    const struct {
        double d, h;
        Kind kind;
    } cases[] = {
        {1.8, 90, Kind::top},   {90 - 1.8, 90, Kind::bottom}, {36, 90, Kind::move},
        {7, 30, Kind::top},     {8, 30, Kind::move},          {23, 30, Kind::bottom},
        {22.9, 30, Kind::move}, {7, 20, Kind::move},          {13, 20, Kind::bottom},
        {0, 20, Kind::move},    {0, 11, Kind::move},          {5.5, 11, Kind::move},
        {11, 11, Kind::move},   {5, 12, Kind::bottom},        {0, 24, Kind::top},
        {17, 24, Kind::bottom}, {16.9, 24, Kind::move},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "d " << c.d << " h " << c.h);
        EXPECT_EQ(G::grab(c.d, c.h), c.kind);
        // The resize cursor shows exactly over the zones a press grabs.
        EXPECT_EQ(G::edgeAt(c.d, c.h).has_value(), c.kind != Kind::move);
    }
}

TEST(DayGrid, PointerToMinutesSnapsAndStaysInTheDay)
{
    auto cal = calendarIn("Europe/Berlin");
    const Interval normal = dayOf(*cal, 3, 10);
    const Interval shortDay = dayOf(*cal, 3, 30);
    const Interval longDay = dayOf(*cal, 10, 26);
    // y / hourHeight × 60 gives minutes, snapped to 5 with halves away from zero and clamped to
    // the day's own length. On the 54-point grid, the short day stops at 1380 and the long day at
    // 1500, so 24.5 hours there stays 1470.
    const struct {
        const Interval& day;
        double y, hourHeight, minutes;
    } cases[] = {
        {normal, 1200 + 4.5, 120, 600},   // 10:02:15 -> 10:00
        {normal, 1200 + 5, 120, 605},     // 10:02:30 is a half: away from zero
        {normal, 1200 + 6, 120, 605},     // 10:03
        {normal, -30, 54, 0},             // above the first line
        {normal, 24 * 54 + 40, 54, 1440}, // below the last
        {shortDay, 24 * 54, 54, 1380},
        {longDay, 30 * 54, 54, 1500},
        {longDay, 24.5 * 54, 54, 1470},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_DOUBLE_EQ(G::minutesAt(c.y, c.hourHeight, c.day), c.minutes);
    }
    // An offset converts points to minutes with no snapping or clamping: 54 points at 54 per hour
    // is 60, and -18 at 36 is -30.
    EXPECT_DOUBLE_EQ(G::offsetMinutes(54, 54), 60);
    EXPECT_DOUBLE_EQ(G::offsetMinutes(-18, 36), -30);
    // The grid's height is the day's real hours times the hour height.
    EXPECT_DOUBLE_EQ(G::height(longDay, 36), 25 * 36);
    EXPECT_DOUBLE_EQ(G::height(shortDay, 36), 23 * 36);
}

TEST(DayGrid, BlockFrames)
{
    auto cal = calendarIn("UTC");
    const Interval day = dayOf(*cal, 3, 10);
    auto placement = [&](double from, double to, int column, int columns) {
        CalendarPlacement p;
        p.start = day.start + from * 3600.0;
        p.end = day.start + to * 3600.0;
        p.column = column;
        p.columns = columns;
        return p;
    };
    // The UTC day at 54 per hour puts 10:00 at y 540. The expected frame reads as 400 points split
    // into two 200-point columns after a 52-point label strip, with 2 points taken off the width
    // and 1 off the height.
    EXPECT_EQ(G::blockFrame(placement(10, 11, 1, 2), day, 54, 400), QRectF(52 + 200, 540, 198, 53));
    // Three minutes at 54 pt per hour: at least 5 pt high.
    EXPECT_EQ(G::blockFrame(placement(10, 10.05, 0, 1), day, 54, 400).height(), 5);
    EXPECT_EQ(G::areaWidth(100), 40);
    EXPECT_EQ(G::areaWidth(600), 536);

    // In these two cases the pill sits 6 points in from the block's left and 24 points above its
    // top, and is held at 0 for a block near the grid's top.
    EXPECT_EQ(G::pillOrigin(QRectF(60, 10, 100, 50)), QPointF(66, 0));
    EXPECT_EQ(G::pillOrigin(QRectF(60, 100, 100, 50)), QPointF(66, 76));
    // A card beside a block at the right: 8 pt inside its right edge, never over the labels,
    // lifted to keep 130 pt above the bottom line.
    EXPECT_EQ(G::hoverCardOrigin(QRectF(300, 100, 200, 40), day, 36), QPointF(262, 106));
    // The grid is 864 points tall (24 hours at 36), so a block near the bottom lifts the card to
    // 864 − 130, and a block at the left pushes it right to the 52-point label edge.
    EXPECT_EQ(G::hoverCardOrigin(QRectF(60, 850, 100, 20), day, 36), QPointF(52, 864 - 130));
}

// On the days the clock changes, another day's proposal is still 09:00 to 10:00 by that day's
// clock, not ten hours after its midnight.
TEST(DayGrid, TheAddButtonProposesNineToTenByTheClockOfAnyDay)
{
    auto cal = calendarIn("Europe/Berlin");
    const struct {
        const char* name;
        int year, month, day;
    } days[] = {
        {"spring, 23 hours", 2026, 3, 29},
        {"autumn, 25 hours", 2026, 10, 25},
        {"an ordinary day", 2026, 3, 30},
    };
    // now falls on none of these days, so each proposal takes the fixed 09:00 to 10:00.
    const Moment now = wall(*cal, 2026, 6, 1, 12, 0);
    for (const auto& d : days) {
        SCOPED_TRACE(d.name);
        const Interval day = CalendarDays::day(*cal, wall(*cal, d.year, d.month, d.day, 12));
        EXPECT_EQ(G::manualSpan(day, now, *cal),
                  (Interval{wall(*cal, d.year, d.month, d.day, 9),
                            wall(*cal, d.year, d.month, d.day, 10)}));
        // A second check by the calendar's own hour field, so that a 23- or 25-hour day cannot
        // pass as ten hours after midnight.
        EXPECT_EQ(CalendarDays::hour(*cal, G::manualSpan(day, now, *cal).start), 9);
    }
}

TEST(DayGrid, NewEntryProposals)
{
    auto cal = calendarIn("Europe/Berlin");
    const Interval day = dayOf(*cal, 3, 10);
    const Interval shortDay = dayOf(*cal, 3, 30);
    const auto at = [&](double minutes) { return day.start + minutes * 60.0; };

    // Drawing 10:02 to 11:31 on the 54 pt grid, down or up, proposes 10:00 to 11:30.
    const double from = G::minutesAt((10 + 2 / 60.0) * 54, 54, day);
    const double to = G::minutesAt((11 + 31 / 60.0) * 54, 54, day);
    for (const G::Creating& c : {G::Creating{from, to}, G::Creating{to, from}})
        EXPECT_EQ(G::drawnSpan(c, day), (Interval{at(600), at(690)}));
    // Equal ends give no span, while a 5-minute span is accepted.
    EXPECT_FALSE(G::drawnSpan({600, 600}, day));
    EXPECT_EQ(G::drawnSpan({600, 605}, day), (Interval{at(600), at(605)}));

    // A double click proposes 30 minutes from the press and pulls the block back so that it ends
    // by the day's end. On the normal day, 1430 becomes 1410 to 1440. On the 1380-minute short
    // day, 1380 becomes 1350 to 1380.
    EXPECT_EQ(G::doubleClick(610, day), (G::Creating{610, 640}));
    EXPECT_EQ(G::doubleClick(1430, day), (G::Creating{1410, 1440}));
    EXPECT_EQ(G::doubleClick(1380, shortDay), (G::Creating{1350, 1380}));

    // The add button: the hour up to now on today, else 09:00 to 10:00.
    const Moment now = at(12 * 60 + 7);
    // When now lies in the day, the proposal is the hour ending at now. now equal to the day's end
    // still counts, while one second later falls back to 09:00 to 10:00.
    EXPECT_EQ(G::manualSpan(day, now, *cal), (Interval{now - 3600.0, now}));
    EXPECT_EQ(G::manualSpan(day, day.end, *cal), (Interval{day.end - 3600.0, day.end}));
    EXPECT_EQ(G::manualSpan(day, day.end + 1.0, *cal), (Interval{at(540), at(600)}));
    const Moment halfPast = day.start + 1800.0;
    // At 00:30, the hour up to now starts 1800 seconds before the day and is not clamped into it.
    EXPECT_EQ(G::manualSpan(day, halfPast, *cal).start, day.start - 1800.0);

    const QUuid project = QUuid::createUuid();
    const Entry e = G::proposal(Interval{at(600), at(690)}, project);
    const Entry other = G::proposal(Interval{at(600), at(690)}, std::nullopt);
    // Each proposal gets an id of its own, even for the same span.
    EXPECT_NE(e.id, other.id);
    EXPECT_EQ(e.projectID, project);
    EXPECT_EQ(e.start, at(600));
    EXPECT_EQ(e.end, at(690));
    EXPECT_TRUE(e.title.isEmpty() && e.note.isEmpty());
    EXPECT_FALSE(e.planned || e.emoji || e.pausedAt);
    EXPECT_EQ(e.pausedTotal, 0);
}

TEST(DayGrid, HourMarksFollowTheClock)
{
    auto cal = calendarIn("Europe/Berlin");
    const struct {
        int month, day;
        QList<int> hours;
    } cases[] = {
        {3, 10, {0, 1, 2, 3}},
        {3, 30, {0, 1, 3, 4}},     // 02:00 does not exist
        {10, 26, {0, 1, 2, 2, 3}}, // 02:00 comes twice
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        const Interval day = dayOf(*cal, c.month, c.day);
        // One mark per real hour, each at i × 3600 seconds, labelled by the clock's hour. The
        // spring day skips 2, the autumn day shows 2 twice, and every day ends at 23.
        const QList<G::HourMark> marks = G::hourMarks(day, *cal);
        ASSERT_EQ(marks.size(), qsizetype(day.duration() / 3600));
        for (qsizetype i = 0; i < c.hours.size(); ++i) {
            EXPECT_EQ(marks[i].hour, c.hours[i]);
            EXPECT_EQ(marks[i].seconds, i * 3600.0);
        }
        EXPECT_EQ(marks.last().hour, 23);
    }
}

TEST(DayGrid, ScrollTargetTable)
{
    auto cal = calendarIn("Europe/Berlin");
    const Interval day = dayOf(*cal, 3, 10);
    const Interval spring = dayOf(*cal, 3, 30);
    const Interval autumn = dayOf(*cal, 10, 26);
    auto entry = [](Moment start, std::optional<Moment> end) {
        Entry e;
        e.start = start;
        e.end = end;
        return e;
    };
    const Moment later = wall(*cal, 2025, 11, 1, 12);
    const struct {
        const char* name;
        const Interval& day;
        QList<Entry> entries;
        Moment now;
        int hour;
        double seconds;
    } cases[] = {
        {"today at 14:20", day, {}, wall(*cal, 2025, 3, 10, 14, 20), 11, 11 * 3600.0},
        {"today at 01:10", day, {}, wall(*cal, 2025, 3, 10, 1, 10), 0, 0},
        {"first entry at 09:40",
         day,
         {entry(wall(*cal, 2025, 3, 10, 13), wall(*cal, 2025, 3, 10, 14)),
          entry(wall(*cal, 2025, 3, 10, 9, 40), wall(*cal, 2025, 3, 10, 10))},
         later,
         8,
         8 * 3600.0},
        {"an entry from the evening before",
         day,
         {entry(wall(*cal, 2025, 3, 9, 22), wall(*cal, 2025, 3, 10, 2))},
         later,
         0,
         0},
        {"entries of other days only",
         day,
         {entry(wall(*cal, 2025, 3, 11, 9), wall(*cal, 2025, 3, 11, 10))},
         later,
         8,
         8 * 3600.0},
        {"empty day", day, {}, later, 8, 8 * 3600.0},
        {"after the clock went forward",
         spring,
         {},
         wall(*cal, 2025, 3, 30, 14, 20),
         11,
         10 * 3600.0},
        {"to the lost hour", spring, {}, wall(*cal, 2025, 3, 30, 5, 0), 2, 2 * 3600.0},
        {"after the clock went back",
         autumn,
         {},
         wall(*cal, 2025, 10, 26, 14, 20),
         11,
         12 * 3600.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const G::ScrollTarget t = G::scrollTarget(c.entries, c.day, c.now, *cal);
        EXPECT_EQ(t.hour, c.hour);
        EXPECT_EQ(t.seconds, c.seconds);
    }
}
