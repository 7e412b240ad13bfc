/*
 * Tests due dates on tasks, both through the store and through the pure DueDate rules. Each test
 * starts from one task due 2025-03-10 at 600 minutes (10:00), with the dueDates extra on. The
 * store's taskDueNow answers which task is due at a moment, markDueReminded records a reminder,
 * and setDue and snoozeDue move the due, while DueDate turns a day and optional minutes into a
 * moment, an overdue flag, a tint, a caption and a day for a bare time. The reminder mark holds
 * the moment already reminded, so a task is reminded again only when its due moment changes. A
 * subclass repeats the checks in Berlin on the days its clock changes, where minutes are read as
 * clock time, not as time elapsed since midnight.
 */
#include "store/DueDate.h"
#include "StoreOpsFixture.h"
#include "model/Fmt.h"

namespace {

// A task due today (Monday 2025-03-10) at 10:00, with due dates switched on.
class DueTest : public StoreOpsTest {
protected:
    void SetUp() override
    {
        StoreOpsTest::SetUp();
        setExtra("extra.dueDates", true);
        TodoTask t = task("отчёт");
        t.due = local(2025, 3, 10);
        // 600 minutes after midnight is 10:00; every window check below hinges on this value.
        t.dueMinutes = 600;
        // Kept so helpers and tests can address this task after setTasks stores the list.
        m_id = t.id;
        store().setTasks({t});
    }
    // The list holds only this task unless a test appends one, so the first entry is it.
    const TodoTask& stored() { return store().tasks().first(); }
    // True only if the store names this task at that wall time on 2025-03-10; a null answer and
    // another task both read as false.
    bool remindedAt(int hour, int minute, int second = 0)
    {
        const std::optional<TodoTask> t =
            store().taskDueNow(local(2025, 3, 10, hour, minute, second));
        return t && t->id == m_id;
    }

    QUuid m_id;
};

} // namespace

TEST_F(DueTest, TheReminderWindowRunsFiveMinutesFromTheDueMoment)
{
    struct Case {
        int h, m, s;
        bool reminded;
    };
    // The window is half-open: 10:00:00 through 10:04:59 remind, while 10:05:00 and any time
    // before the due moment do not.
    const Case cases[] = {{9, 59, 59, false}, {10, 0, 0, true},  {10, 4, 59, true},
                          {10, 5, 0, false},  {10, 5, 1, false}, {23, 0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << ":" << c.m << ":" << c.s);
        EXPECT_EQ(remindedAt(c.h, c.m, c.s), c.reminded);
    }
    // With the extra off there is no reminder, even at the due moment itself.
    setExtra("extra.dueDates", false);
    EXPECT_FALSE(remindedAt(10, 0));
}

TEST_F(DueTest, OnceReminded_OnlyANewMomentRemindsAgain)
{
    // The mark is the due moment, 10:00, not the time of the call.
    store().markDueReminded(m_id);
    EXPECT_EQ(stored().dueReminded, local(2025, 3, 10, 10, 0));
    // One second into the window, the same moment is not reminded twice.
    EXPECT_FALSE(remindedAt(10, 0, 1));

    // 630 minutes is 10:30, which differs from the mark, so the window opens again although the
    // mark still reads 10:00.
    store().setDue(local(2025, 3, 10, 17, 45), 630, m_id);
    EXPECT_EQ(stored().due, local(2025, 3, 10)); // the time of day of the date is dropped
    EXPECT_EQ(stored().dueReminded, local(2025, 3, 10, 10, 0));
    EXPECT_TRUE(remindedAt(10, 30));

    // Back to the moment already reminded: not again.
    store().setDue(local(2025, 3, 10), 600, m_id);
    // The due moment equals the mark again, so the 10:00 window stays silent.
    EXPECT_FALSE(remindedAt(10, 0, 1));
}

TEST_F(DueTest, ADueWithoutATimeNeverReminds)
{
    store().setDue(local(2025, 3, 10), std::nullopt, m_id);
    EXPECT_FALSE(stored().dueMinutes);
    for (int h : {0, 10, 23})
        EXPECT_FALSE(remindedAt(h, 0));
    // A due without a time has the next midnight as its moment; just after it there is no reminder
    // either.
    EXPECT_FALSE(store().taskDueNow(local(2025, 3, 11, 0, 0, 1)));
}

TEST_F(DueTest, NoDayClearsTheTimeToo)
{
    store().setDue(std::nullopt, 870, m_id);
    EXPECT_FALSE(stored().due);
    EXPECT_FALSE(stored().dueMinutes);
    store().markDueReminded(m_id); // no due day: nothing to mark
    EXPECT_FALSE(stored().dueReminded);
}

TEST_F(DueTest, ADoneTaskIsNeverReturned)
{
    // Toggling makes the task done, and it is skipped even inside its window.
    store().toggleTask(m_id);
    EXPECT_FALSE(remindedAt(10, 0));
}

TEST_F(DueTest, TwoTasksAtOneMomentComeOneAfterTheOther)
{
    TodoTask second = stored();
    second.id = tav::Uuid::make();
    second.title = QStringLiteral("второй");
    // The copy has the same day and minutes and an empty mark, so both tasks share the 10:00
    // window.
    store().editTasks([&](QList<TodoTask>& list) { list.append(second); });
    const Moment at = local(2025, 3, 10, 10, 1);
    // Only one task comes back at a time: the second appears once the first is marked, and none
    // once both are.
    ASSERT_TRUE(store().taskDueNow(at));
    EXPECT_EQ(store().taskDueNow(at)->id, m_id);
    store().markDueReminded(m_id);
    ASSERT_TRUE(store().taskDueNow(at));
    EXPECT_EQ(store().taskDueNow(at)->id, second.id);
    store().markDueReminded(second.id);
    EXPECT_FALSE(store().taskDueNow(at));
}

TEST_F(DueTest, SnoozeMovesToTheStartOfTheMinuteAhead)
{
    struct Case {
        Moment now;
        Moment day;
        int minutes;
    };
    // Snooze adds the minutes to now and keeps whole minutes: 10:02:00 and 10:02:30 both give
    // 10:17 (617), 23:54 gives 00:09 next day (9), and 23:45 lands on the next midnight (0).
    const Case cases[] = {
        {local(2025, 3, 10, 10, 2, 0), local(2025, 3, 10), 617},
        {local(2025, 3, 10, 10, 2, 30), local(2025, 3, 10), 617},
        {local(2025, 3, 10, 23, 54), local(2025, 3, 11), 9},
        {local(2025, 3, 10, 23, 45), local(2025, 3, 11), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        // The result depends only on now, not on the due the previous case left.
        store().markDueReminded(m_id);
        store().snoozeDue(m_id, 15, c.now);
        EXPECT_EQ(stored().due, c.day);
        EXPECT_EQ(stored().dueMinutes, c.minutes);
    }
    // The reminded mark stays, so the snoozed moment is reminded when it comes.
    store().setDue(local(2025, 3, 10), 600, m_id);
    store().markDueReminded(m_id);
    // Snoozed to 10:17 while the mark still reads 10:00.
    store().snoozeDue(m_id, 15, local(2025, 3, 10, 10, 2, 30));
    EXPECT_EQ(stored().dueReminded, local(2025, 3, 10, 10, 0));
    // The window opens at 10:17:00, the whole minute, not at 10:17:30.
    EXPECT_FALSE(remindedAt(10, 16, 59));
    EXPECT_TRUE(remindedAt(10, 17, 0));
}

TEST_F(DueTest, SnoozeGivesATimeToATaskThatHadNone)
{
    store().setDue(std::nullopt, std::nullopt, m_id);
    // With no day or time, the snooze takes today and 12:00 plus 15 minutes, 735.
    store().snoozeDue(m_id, 15, local(2025, 3, 10, 12, 0));
    EXPECT_EQ(stored().due, local(2025, 3, 10));
    EXPECT_EQ(stored().dueMinutes, 735);
}

TEST_F(DueTest, UnknownIdsChangeNothing)
{
    // The whole list is compared before and after, so a change by an unknown id to any task would
    // fail this.
    const QList<TodoTask> before = store().tasks();
    const QUuid none = tav::Uuid::make();
    store().setDue(local(2025, 3, 12), 60, none);
    store().markDueReminded(none);
    store().snoozeDue(none, 15, m_clock.now());
    EXPECT_EQ(store().tasks(), before);
}

// ---- The pure rules.

TEST_F(DueTest, MomentsAndOverdue)
{
    const Moment today = local(2025, 3, 10);
    // On an ordinary day the minutes are added to midnight; with no minutes the moment is the next
    // midnight, the end of the day.
    EXPECT_EQ(DueDate::moment(today, 600), local(2025, 3, 10, 10, 0));
    EXPECT_EQ(DueDate::moment(today, std::nullopt), local(2025, 3, 11));
    EXPECT_EQ(DueDate::moment(local(2025, 3, 10, 18, 0), 0), today); // only the day counts
    struct Case {
        std::optional<int> minutes;
        Moment now;
        bool overdue;
    };
    // Overdue means now is at or past the moment, so a due without a time turns overdue only once
    // its day is over.
    const Case cases[] = {
        {600, local(2025, 3, 10, 10, 1), true},
        {600, local(2025, 3, 10, 9, 59), false},
        {600, local(2025, 3, 10, 10, 0), true}, // equal counts as overdue
        {std::nullopt, local(2025, 3, 10, 23, 0), false},
        {std::nullopt, local(2025, 3, 11, 1, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.secs);
        EXPECT_EQ(DueDate::isOverdue(today, c.minutes, c.now), c.overdue);
    }
}

// On the days the clock changes a due time is read off the clock, as the user set it and sees
// it; counted from midnight it would fall an hour off. In Berlin the clock skips from 02:00 to
// 03:00 on 2026-03-29 (23 hours) and goes back from 03:00 to 02:00 on 2026-10-25 (25 hours).
class DueOnClockChangeTest : public DueTest {
protected:
    // The zone is set before the base SetUp so the task's day and every local() value are in
    // Berlin time.
    void SetUp() override
    {
        Cal::setTimeZoneForTesting(QStringLiteral("Europe/Berlin"));
        DueTest::SetUp();
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the base tears down first, then the zone is reset.
        DueTest::TearDown();
        Cal::setTimeZoneForTesting(QString());
    }
    // The task due on that day at the time; whether it is reminded at the wall time given.
    void dueAt(Moment day, int minutes) { store().setDue(day, minutes, m_id); }
    // Hides the base helper to take any moment, since these cases fall on several days.
    bool remindedAt(Moment now)
    {
        const std::optional<TodoTask> t = store().taskDueNow(now);
        return t && t->id == m_id;
    }
};

TEST_F(DueOnClockChangeTest, DueTimesAreTheClockTimesOfTheDay)
{
    const Moment spring = local(2026, 3, 29);
    const Moment autumn = local(2026, 10, 25);
    // Checks the premise: in seconds, the spring day lasts 23 hours and the autumn day 25.
    ASSERT_EQ(Cal::day(spring).end - spring, 23 * 3600.0);
    ASSERT_EQ(Cal::day(autumn).end - autumn, 25 * 3600.0);
    struct Case {
        const char* name;
        Moment day;
        int minutes;
        Moment due;
    };
    // 03:30 in spring is 210 on the clock but 150 minutes after midnight; 02:30 in spring never
    // shows and maps to 03:00; the repeated autumn 02:30 maps to its first pass; autumn 04:00 is
    // five hours after midnight.
    const Case cases[] = {
        {"spring 01:30, before the change", spring, 90, spring + 90 * 60.0},
        {"spring 03:30", spring, 210, local(2026, 3, 29, 3, 30)},
        {"spring 23:00", spring, 1380, local(2026, 3, 29, 23, 0)},
        {"spring 02:30, skipped: when the clock jumps past it", spring, 150,
         local(2026, 3, 29, 3, 0)},
        {"autumn 23:00", autumn, 1380, local(2026, 10, 25, 23, 0)},
        {"autumn 02:30, twice: the first", autumn, 150, autumn + 150 * 60.0},
        {"autumn 04:00", autumn, 240, autumn + 5 * 3600.0},
        {"an ordinary day", local(2026, 3, 30), 210, local(2026, 3, 30) + 210 * 60.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DueDate::moment(c.day, c.minutes), c.due);
        // One second before the moment is not overdue; the moment itself is.
        EXPECT_FALSE(DueDate::isOverdue(c.day, c.minutes, c.due - 1.0));
        EXPECT_TRUE(DueDate::isOverdue(c.day, c.minutes, c.due));
        // A minute early the tint is accent; at the moment it turns red.
        EXPECT_EQ(DueDate::color(c.day, c.minutes, c.due - 60.0), DueDate::Tint::Accent);
        EXPECT_EQ(DueDate::color(c.day, c.minutes, c.due), DueDate::Tint::Red);
    }
    // A due without a time still ends at the next midnight, however long the day.
    EXPECT_EQ(DueDate::moment(spring, std::nullopt), local(2026, 3, 30));
    EXPECT_EQ(DueDate::moment(autumn, std::nullopt), local(2026, 10, 26));
}

TEST_F(DueOnClockChangeTest, RemindersComeAtTheClockTimeShown)
{
    struct Case {
        const char* name;
        Moment day;
        int minutes;
        Moment shown; // the wall time the caption reads
    };
    const Case cases[] = {
        {"spring 03:30", local(2026, 3, 29), 210, local(2026, 3, 29, 3, 30)},
        {"autumn 23:00", local(2026, 10, 25), 1380, local(2026, 10, 25, 23, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dueAt(c.day, c.minutes);
        EXPECT_FALSE(remindedAt(c.shown - 1.0));
        EXPECT_TRUE(remindedAt(c.shown));
        // Minutes counted from midnight would be an hour early in spring and an hour late in
        // autumn; both are ruled out.
        EXPECT_FALSE(remindedAt(c.shown - 3600.0)) << "an hour early";
        EXPECT_FALSE(remindedAt(c.shown + 3600.0)) << "an hour late";
        store().markDueReminded(m_id);
        // The mark is the wall-time moment that was reminded.
        EXPECT_EQ(stored().dueReminded, c.shown);
        EXPECT_FALSE(remindedAt(c.shown + 1.0));
    }
}

TEST_F(DueOnClockChangeTest, ASnoozeShowsAndRemindsAtTheClockTimeAhead)
{
    struct Case {
        const char* name;
        Moment now;
        Moment day;
        int minutes;
        const char* caption;
    };
    // 15 elapsed minutes are added and the clock time reached is stored: from 01:50 that runs past
    // the skipped hour to 03:05 (185); autumn 23:05 is 1385 although 1445 minutes have passed
    // since midnight; 23:50 reaches 00:05 next day.
    const Case cases[] = {
        {"spring 03:10", local(2026, 3, 29, 3, 10), local(2026, 3, 29), 205, "03:25"},
        {"spring 01:50, across the skipped hour", local(2026, 3, 29, 1, 50), local(2026, 3, 29),
         185, "03:05"},
        {"autumn 22:50", local(2026, 10, 25, 22, 50), local(2026, 10, 25), 1385, "23:05"},
        {"autumn 23:50, into the next day", local(2026, 10, 25, 23, 50), local(2026, 10, 26), 5,
         "00:05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from midnight of the day, so the snooze alone sets the time.
        dueAt(c.day, 0);
        store().markDueReminded(m_id);
        store().snoozeDue(m_id, 15, c.now);
        EXPECT_EQ(stored().due, c.day);
        EXPECT_EQ(stored().dueMinutes, c.minutes);
        // The caption must end with the clock time that was stored.
        EXPECT_TRUE(DueDate::text(store().language(), *stored().due, stored().dueMinutes, c.now)
                        .endsWith(QLatin1String(c.caption)));
        // The reminder comes exactly 15 elapsed minutes after the snooze, not a second earlier.
        EXPECT_FALSE(remindedAt(c.now + 15 * 60.0 - 1.0));
        EXPECT_TRUE(remindedAt(c.now + 15 * 60.0)) << "15 minutes after the snooze";
    }
}

TEST_F(DueOnClockChangeTest, ATimeWithoutADayThatTheClockHasPassedMeansTomorrow)
{
    // 03:40 on the spring day: 03:30 has passed, 03:50 has not.
    const Moment now = local(2026, 3, 29, 3, 40);
    // At 03:40, 210 (03:30) has passed, so the day is the 30th, while 230 (03:50) is still ahead
    // today.
    EXPECT_EQ(DueDate::dayForTime(210, now), local(2026, 3, 30));
    EXPECT_EQ(DueDate::dayForTime(230, now), local(2026, 3, 29));
    // 22:30 on the autumn day: 22:00 has passed.
    EXPECT_EQ(DueDate::dayForTime(1320, local(2026, 10, 25, 22, 30)), local(2026, 10, 26));
}

TEST_F(DueTest, ASnoozeAcrossMidnightOfAShortDay)
{
    // Berlin moves from 02:00 to 03:00 on 2025-03-30: the day has 23 hours.
    store().snoozeDue(m_id, 15, local(2025, 3, 30, 23, 50));
    // 23:50 plus 15 minutes crosses midnight, so the day advances and the time is 00:05, 5.
    EXPECT_EQ(stored().due, local(2025, 3, 31));
    EXPECT_EQ(stored().dueMinutes, 5);
}

TEST_F(DueTest, DayForATimeWithoutADay)
{
    const Moment now = local(2025, 3, 10, 10, 0);
    // A bare time still ahead today keeps today; one already past goes to tomorrow.
    EXPECT_EQ(DueDate::dayForTime(660, now), local(2025, 3, 10));
    EXPECT_EQ(DueDate::dayForTime(540, now), local(2025, 3, 11));
    EXPECT_EQ(DueDate::dayForTime(600, now), local(2025, 3, 11)); // the present counts as past
    // At 23:59, 00:00 has passed, so it is the next day.
    EXPECT_EQ(DueDate::dayForTime(0, local(2025, 3, 10, 23, 59)), local(2025, 3, 11));
}

TEST_F(DueTest, CaptionsAndColours)
{
    const Moment now = local(2025, 3, 10, 12, 0);
    const AppLanguage& ru = m_language;
    // Today and tomorrow are named by word, and HH:mm is added when minutes are given.
    EXPECT_EQ(DueDate::text(ru, local(2025, 3, 10), 870, now), QStringLiteral("Сегодня 14:30"));
    EXPECT_EQ(DueDate::text(ru, local(2025, 3, 10), std::nullopt, now), QStringLiteral("Сегодня"));
    // The time of day inside the day argument is ignored; the minutes alone give 00:00.
    EXPECT_EQ(DueDate::text(ru, local(2025, 3, 11, 9, 0), 0, now), QStringLiteral("Завтра 00:00"));
    EXPECT_EQ(DueDate::text(ru, local(2025, 3, 11), 5, now), QStringLiteral("Завтра 00:05"));
    // An earlier day gets no word; it is formatted as day and short month, so the caption starts
    // with 9.
    const QString yesterday = DueDate::text(ru, local(2025, 3, 9), std::nullopt, now);
    EXPECT_EQ(yesterday,
              Fmt::formatter(ru, QString(), QStringLiteral("dMMM")).format(local(2025, 3, 9)));
    EXPECT_TRUE(yesterday.startsWith(QLatin1Char('9'))) << yesterday.toStdString();
    EXPECT_FALSE(yesterday.contains(QStringLiteral("Вчера")));

    using DueDate::Tint;
    EXPECT_EQ(DueDate::color(local(2025, 3, 10), 600, now), Tint::Red); // today, time past
    EXPECT_EQ(DueDate::color(local(2025, 3, 10), 780, now), Tint::Accent);
    EXPECT_EQ(DueDate::color(local(2025, 3, 10), std::nullopt, now), Tint::Accent);
    // A later day with no time is secondary; a past day is red, like a passed time today.
    EXPECT_EQ(DueDate::color(local(2025, 3, 11), std::nullopt, now), Tint::Secondary);
    EXPECT_EQ(DueDate::color(local(2025, 3, 9), std::nullopt, now), Tint::Red);
}
