/*
 * Tests Entry's time arithmetic (paused, duration, overlap, remaining, and the running and paused
 * flags), always evaluated at an explicit moment t rather than the live clock. Moments are built
 * by at() as offsets into one fixed day, so every expectation is a plain difference in seconds.
 * Finished entries give the same figures for any t, a paused running entry stops accumulating
 * duration, overlap spreads net time evenly over the wall span, and inconsistent fields clamp to
 * zero rather than going negative or undefined.
 */
#include "model/Entry.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace {

// Wall-clock times of one day, 1970-based seconds; only differences matter here.
constexpr double kDay = 1733875200.0;
// Returns the moment at hour:minute of that day, e.g. at(10, 30) is kDay + 37800.
Moment at(int hour, int minute = 0)
{
    return Moment(kDay + hour * 3600.0 + minute * 60.0);
}

// Sets only start and end, leaving every other field at its default; omitting end makes a running
// entry.
Entry entry(Moment start, std::optional<Moment> end = std::nullopt)
{
    Entry e;
    e.start = start;
    e.end = end;
    return e;
}

} // namespace

TEST(EntryTime, FinishedEntryWithClosedPauses)
{
    // Wall span 10:00 to 11:00 is 3600 s; minus the 600 s of closed pauses gives 3000 s at every
    // t, even 9:00 before the start, because a finished entry ignores t.
    Entry e = entry(at(10), at(11));
    e.pausedTotal = 600;
    EXPECT_FALSE(e.isRunning());
    EXPECT_FALSE(e.isPaused());
    for (Moment t : {at(9), at(10, 30), at(11), at(20)}) {
        EXPECT_EQ(e.paused(t), 600);
        EXPECT_EQ(e.duration(t), 3000);
    }
    // 3000 s of net time over 3600 s of wall time; the interval covers 10:30 to 11:00, half the
    // span, so 1500.
    EXPECT_EQ(e.overlap({at(10, 30), at(12)}, at(20)), 1500);
    // No planned value is set, so there is no countdown.
    EXPECT_EQ(e.remaining(at(12)), std::nullopt);
}

TEST(EntryTime, PausedRunningEntryStandsStill)
{
    Entry e = entry(at(10));
    // With no end and a pausedAt, the entry counts as both running and paused.
    e.pausedAt = at(10, 30);
    EXPECT_TRUE(e.isRunning());
    EXPECT_TRUE(e.isPaused());
    // The open pause runs from 10:30 to t: 1800 s at 11:00, so duration is 3600 - 1800; at 11:30
    // it is 5400 - 3600, still 1800.
    EXPECT_EQ(e.paused(at(11)), 1800);
    EXPECT_EQ(e.duration(at(11)), 1800);
    EXPECT_EQ(e.duration(at(11, 30)), 1800);
    // The pause is spread over the whole wall span, not placed where it lay.
    EXPECT_EQ(e.overlap({at(10), at(10, 30)}, at(11)), 900);
    // An interval that ended before now shrinks as the wall span grows.
    EXPECT_LT(e.overlap({at(10), at(10, 30)}, at(11, 30)), 900);

    // Closed pauses add to the open one: 120 + 1800.
    e.pausedTotal = 120;
    EXPECT_EQ(e.paused(at(11)), 1920);
}

TEST(EntryTime, FinishedEntryCountsAnOpenPauseUpToItsEnd)
{
    // A finished entry with pausedAt still set is not paused, but the pause counts from 10:45 to
    // the end at 11:00: 900 s, leaving 3600 - 900 = 2700 regardless of t.
    Entry e = entry(at(10), at(11));
    e.pausedAt = at(10, 45);
    EXPECT_FALSE(e.isPaused());
    EXPECT_EQ(e.paused(at(23)), 900);
    EXPECT_EQ(e.duration(at(23)), 2700);

    // A pausedAt past the end clamps to zero rather than subtracting a negative pause.
    e.pausedAt = at(11, 30); // after the end: adds nothing
    EXPECT_EQ(e.paused(at(23)), 0);
    // A pause that starts after t contributes nothing yet, so the full hour from 10:00 to 11:00
    // counts.
    Entry running = entry(at(10));
    running.pausedAt = at(12); // after t
    EXPECT_EQ(running.paused(at(11)), 0);
    EXPECT_EQ(running.duration(at(11)), 3600);
}

TEST(EntryTime, InconsistentFieldsStayDefined)
{
    struct Case {
        const char* name;
        Entry e;
        Moment t;
        double duration;
        std::optional<double> remaining;
    };
    auto make = [](Moment start, std::optional<Moment> end, double pausedTotal,
                   std::optional<double> planned) {
        Entry e = entry(start, end);
        e.pausedTotal = pausedTotal;
        e.planned = planned;
        return e;
    };
    // Traced cases: 3600 - 7200 clamps to 0 so remaining stays at the full 600; a negative
    // pausedTotal is not clamped and gives 3600 + 600 = 4200; planned -60 clamps remaining to 0; a
    // start after t gives duration 0 and the whole planned 900 remains.
    const Case cases[] = {
        {"starts after t", make(at(12), std::nullopt, 0, 900), at(11), 0, 900},
        {"ends before it starts", make(at(12), at(11), 0, 900), at(13), 0, 900},
        {"pauses longer than the span", make(at(10), at(11), 7200, 600), at(11), 0, 600},
        {"negative pauses add time", make(at(10), at(11), -600, std::nullopt), at(11), 4200,
         std::nullopt},
        {"planned zero", make(at(10), std::nullopt, 0, 0), at(10), 0, 0},
        {"planned negative", make(at(10), std::nullopt, 0, -60), at(9), 0, 0},
        {"start equals end", make(at(10), at(10), 0, std::nullopt), at(11), 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.e.duration(c.t), c.duration);
        EXPECT_EQ(c.e.remaining(c.t), c.remaining);
        // With no net time, overlap must be 0 for any interval, even one covering the whole day,
        // instead of dividing by an empty span.
        if (c.duration == 0) {
            for (Interval i :
                 {Interval{at(0), at(23)}, Interval{at(10), at(12)}, Interval{at(11), at(13)}})
                EXPECT_EQ(c.e.overlap(i, c.t), 0);
        }
    }
}

TEST(EntryTime, CountdownWithAPause)
{
    // 1500 s from 10:00, paused 10:10 to 10:15.
    Entry e = entry(at(10));
    // At 10:12 the open pause began at 10:10, so duration is 600 and remaining is 1500 - 600 =
    // 900; at 10:14 it is still 900.
    e.planned = 1500;
    e.pausedAt = at(10, 10);
    EXPECT_EQ(e.remaining(at(10, 12)), 900);
    EXPECT_EQ(e.remaining(at(10, 14)), 900);
    // Closing the pause by hand: 300 s moves into pausedTotal, so at 10:20 the duration is 1200 -
    // 300 = 900 and remaining is 600.
    e.pausedAt.reset();
    e.pausedTotal = 300;
    EXPECT_EQ(e.remaining(at(10, 20)), 600);
    // At 10:30 the duration is 1500, exactly the plan; later times would go negative and are
    // clamped to 0.
    EXPECT_EQ(e.remaining(at(10, 30)), 0);
    EXPECT_EQ(e.remaining(at(11)), 0);
    // At each t, including 10:05 before the pause, remaining must equal max(0, planned -
    // duration).
    for (Moment t : {at(10, 5), at(10, 25), at(12)})
        EXPECT_EQ(*e.remaining(t), std::max(0.0, *e.planned - e.duration(t)));
}

TEST(EntryTime, OverlapWithIntervals)
{
    Entry e = entry(at(10), at(12));
    e.pausedTotal = 1200; // 6000 s net over 7200 s of wall time
    struct Case {
        const char* name;
        Interval i;
        double expected;
    };
    // The split is proportional to wall time: 9:00 to 11:00 covers 10:00 to 11:00, half of 7200,
    // so 3000; 11:00 to 11:30 is a quarter, so 1500; reversed and zero-length intervals give 0.
    const Case cases[] = {
        {"ends before the entry", {at(8), at(9)}, 0},
        {"ends where the entry starts", {at(9), at(10)}, 0},
        {"starts after the entry", {at(13), at(14)}, 0},
        {"zero length inside", {at(11), at(11)}, 0},
        {"reversed", {at(11, 30), at(10, 30)}, 0},
        {"first half", {at(9), at(11)}, 3000},
        {"a quarter inside", {at(11), at(11, 30)}, 1500},
        {"whole", {at(0), at(23)}, 6000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // EXPECT_DOUBLE_EQ allows rounding in the proportional split.
        EXPECT_DOUBLE_EQ(e.overlap(c.i, at(23)), c.expected);
    }
}

TEST(EntryTime, RunningEntryEndsAtNow)
{
    // A running entry's end is t, so at 10:30 the duration is 1800.
    Entry e = entry(at(10));
    EXPECT_EQ(e.duration(at(10, 30)), 1800);
    // The interval is clipped to 10:15 to 10:30, half of the 1800 s wall span, and the net time is
    // also 1800, so 900.
    EXPECT_EQ(e.overlap({at(10, 15), at(12)}, at(10, 30)), 900);
    EXPECT_EQ(e.overlap({at(10, 15), at(12)}, at(10)), 0); // no wall span yet
    EXPECT_GT(e.duration(Clock::system().now()), 0);       // the system clock is long past that day
}
