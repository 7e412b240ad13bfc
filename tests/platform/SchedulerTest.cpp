/*
 * Checks two schedulers against one contract: FakeScheduler, which a FakeClock and explicit
 * advance and sleep calls drive, and QtScheduler, which the Qt event loop drives. The fake tests
 * fix the order of work due at one moment, the clock reading that each piece of work sees,
 * cancellation, repeating work, work that schedules more work, and how a long sleep folds
 * everything that fell due into one run. The Qt test checks that two timers with equal delays fire
 * in the order they were set.
 */
#include "platform/Scheduler.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

TEST(FakeScheduler, RunsDueWorkInOrderAtItsOwnMoment)
{
    FakeClock clock(Moment(1000));
    FakeScheduler s(clock);
    std::vector<std::pair<int, double>> ran;
    // Work due at 1002 (first), 1001 (second), 1002 (third) and 1001.5 (fourth, cancelled below),
    // all counted from the clock's 1000.
    s.after(2, [&] { ran.push_back({1, clock.now().secs}); });
    s.after(1, [&] { ran.push_back({2, clock.now().secs}); });
    s.after(2, [&] { ran.push_back({3, clock.now().secs}); });
    const auto cancelled = s.after(1.5, [&] { ran.push_back({4, clock.now().secs}); });
    s.cancel(cancelled);
    // At 1001.9 only the 1001 work has run, and it saw 1001 rather than 1001.9, so each run sees
    // its own due moment.
    s.advance(1.9);
    ASSERT_EQ(ran.size(), 1u);
    // Reaching 1002 runs the two works due then in the order they were scheduled, first before
    // third.
    s.advance(0.1);
    ASSERT_EQ(ran.size(), 3u);
    EXPECT_EQ(ran[0], std::make_pair(2, 1001.0));
    EXPECT_EQ(ran[1], std::make_pair(1, 1002.0));
    EXPECT_EQ(ran[2], std::make_pair(3, 1002.0));
    EXPECT_EQ(s.pending(), 0u);
}

TEST(FakeScheduler, RepeatsUntilCancelledAndWorkMayScheduleMore)
{
    FakeClock clock;
    FakeScheduler s(clock);
    int ticks = 0;
    int nested = 0;
    // Ticks fall at 1, 2 and 3; each schedules work at 1.5, 2.5 and 3.5, all inside 3.6, so work
    // added during an advance still runs within that advance.
    const auto id = s.every(1, [&] {
        ++ticks;
        s.after(0.5, [&] { ++nested; });
    });
    s.advance(3.6);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(nested, 3);
    s.cancel(id);
    // Once cancelled, the repeating work stays silent however far the clock moves.
    s.advance(5);
    EXPECT_EQ(ticks, 3);
}

TEST(FakeScheduler, ASleepRunsWhatFellDueOnceAtTheWakingMoment)
{
    FakeClock clock;
    FakeScheduler s(clock);
    const double start = clock.now().secs;
    std::vector<std::pair<char, double>> runs;
    s.every(1, [&] { runs.push_back({'s', clock.now().secs - start}); });
    const auto gone = s.after(7200, [&] { runs.push_back({'x', 0}); });
    s.after(3000, [&] {
        runs.push_back({'o', clock.now().secs - start});
        s.cancel(gone);
    });
    s.after(90000, [&] { runs.push_back({'l', clock.now().secs - start}); });
    s.sleep(86400);
    // The once-a-second work and the 3000 s one ran once each, in the order they fell due; the
    // 3000 s one cancelled the 7200 s one before its turn; the later one waits.
    const std::vector<std::pair<char, double>> slept{{'s', 86400}, {'o', 86400}};
    EXPECT_EQ(runs, slept);
    // Two more seconds give repeats at 86401 and 86402, so runs grows from 2 to 4.
    s.advance(2);
    EXPECT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs.back(), std::make_pair('s', 86402.0));
    // This reaches 90002, past the 90000 work, which still saw its own moment.
    s.advance(3600);
    const auto late =
        std::find_if(runs.begin(), runs.end(), [](const auto& r) { return r.first == 'l'; });
    ASSERT_NE(late, runs.end());
    EXPECT_EQ(late->second, 90000.0);
    EXPECT_TRUE(
        std::none_of(runs.begin(), runs.end(), [](const auto& r) { return r.first == 'x'; }));
}

TEST(QtScheduler, FiresOnTheEventLoop)
{
    QtScheduler s;
    int order = 0;
    int first = 0, second = 0;
    s.after(0.01, [&] { first = ++order; });
    s.after(0.01, [&] { second = ++order; });
    QElapsedTimer t;
    t.start();
    // Pumps events until both fired, giving up after 2000 ms so that a broken timer fails the test
    // instead of hanging it.
    while (order < 2 && t.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}
