#include "StoreOpsFixture.h"

#include <optional>

namespace {

// Helpers over the fixture's store; titles come back in list order, so openTitles shows the
// computed open order and storedTitles the order in which tasks are kept.
class TasksTest : public StoreOpsTest {
protected:
    QStringList openTitles() { return titles(store().openTasks()); }
    QStringList storedTitles() { return titles(store().tasks()); }
    // Adds the tasks in order, each with the given priority.
    void add(std::initializer_list<std::pair<const char*, int>> list)
    {
        // Each title goes through addTask with no project, day or minutes, so the "!" prefix still
        // applies to it.
        for (const auto& [title, priority] : list)
            store().addTask(QString::fromUtf8(title), std::nullopt, std::nullopt, std::nullopt,
                            priority);
    }
    // True when any stored task has a rank set; a rank of zero counts as set, as the checks after
    // the first move show.
    bool anyRank()
    {
        for (const TodoTask& t : store().tasks())
            if (t.rank) return true;
        return false;
    }
};

} // namespace

TEST_F(TasksTest, ExclamationPrefixSetsThePriorityWithoutTheParser)
{
    // A title opening with "!!!" gets priority 3 although 0 was chosen and smart input is off, so
    // C sorts ahead of the two priority-0 tasks, and the marks are cut from its title.
    add({{"A", 0}, {"B", 0}, {"!!!C", 0}});
    EXPECT_EQ(openTitles(), names({"C", "A", "B"}));
    const TodoTask* c = findTask(QStringLiteral("C"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->priority, 3);
    EXPECT_FALSE(c->done);
    // The creation moment is the fixture clock's time, and no rank is written because no manual
    // order exists yet.
    EXPECT_EQ(c->created, m_clock.now());
    EXPECT_FALSE(c->rank);
}

TEST_F(TasksTest, PrefixCasesTable)
{
    struct Case {
        const char* line;
        int chosen;
        std::optional<const char*> title; // none: nothing is added
        int priority;
    };
    // One to three leading marks give priority 1 to 3 and are cut before a second trim; four or
    // more leave the line whole with the chosen priority. A line that trims to nothing adds no
    // task.
    const Case cases[] = {
        {"!!!!", 2, "!!!!", 2},             // four marks are part of the title
        {"!!", 0, std::nullopt, 0},         // marks alone leave an empty title
        {"  !  word", 0, "word", 1},        // the rest is trimmed again
        {"!!!C", 1, "C", 3},                // the prefix beats the chosen priority
        {"!!x!", 0, "x!", 2},               // only the leading run counts
        {" \n\t ", 3, std::nullopt, 0},     // blank
        {"  план  ", 2, "план", 2},         // trimmed, chosen priority kept
        {"!!!!! пять", 1, "!!!!! пять", 1}, // five marks: the whole line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The size is taken before each add so a row that adds nothing can be told from one that
        // appends; an appended task is checked as the last stored one.
        const qsizetype before = store().tasks().size();
        store().addTask(QString::fromUtf8(c.line), std::nullopt, std::nullopt, std::nullopt,
                        c.chosen);
        if (!c.title) {
            EXPECT_EQ(store().tasks().size(), before);
            continue;
        }
        ASSERT_EQ(store().tasks().size(), before + 1);
        EXPECT_EQ(store().tasks().last().title, QString::fromUtf8(*c.title));
        EXPECT_EQ(store().tasks().last().priority, c.priority);
    }
}

TEST_F(TasksTest, AddKeepsProjectEmojiAndTheDueTimeOnlyWithADay)
{
    const QUuid project = tav::Uuid::make();
    // Tomorrow at 12:30 relative to the fixture's Monday; only its day is kept.
    const Moment noonTomorrow = local(2025, 3, 11, 12, 30);
    store().addTask(QStringLiteral("с днём"), project, noonTomorrow, 600, 0, QStringLiteral("🔥"));
    // Minutes given without a day are dropped, so this task has neither.
    store().addTask(QStringLiteral("без дня"), std::nullopt, std::nullopt, 600, 0);
    const TodoTask& withDay = store().tasks().at(0);
    EXPECT_EQ(withDay.projectID, project);
    EXPECT_EQ(withDay.emoji, QStringLiteral("🔥"));
    EXPECT_EQ(withDay.due, local(2025, 3, 11)); // the start of the day
    EXPECT_EQ(withDay.dueMinutes, 600);
    const TodoTask& noDay = store().tasks().at(1);
    EXPECT_FALSE(noDay.due);
    EXPECT_FALSE(noDay.dueMinutes);
}

TEST_F(TasksTest, ManualOrderWinsAndNewTasksArePlacedByPriority)
{
    // All three are placed by descending priority, with no ranks yet.
    add({{"важная", 3}, {"средняя", 2}, {"низкая", 1}});
    EXPECT_EQ(openTitles(), names({"важная", "средняя", "низкая"}));

    // Drag the low one to the top.
    store().moveOpenTasks({2}, 0);
    EXPECT_EQ(openTitles(), names({"низкая", "важная", "средняя"}));
    for (const TodoTask& t : store().openTasks())
        ASSERT_TRUE(t.rank);
    EXPECT_EQ(findTask(QStringLiteral("низкая"))->rank, 0.0);
    EXPECT_EQ(findTask(QStringLiteral("средняя"))->rank, 2.0);

    // A high one goes above the first open task of lower priority (the low one on top).
    add({{"срочная", 3}});
    EXPECT_EQ(openTitles(), names({"срочная", "низкая", "важная", "средняя"}));
    // Priority 0 has nothing lower: the end.
    add({{"когда-нибудь", 0}});
    EXPECT_EQ(openTitles(), names({"срочная", "низкая", "важная", "средняя", "когда-нибудь"}));
    // Raising a task's priority moves it up the same way.
    store().setPriority(2, taskId("когда-нибудь"));
    EXPECT_EQ(openTitles(), names({"срочная", "когда-нибудь", "низкая", "важная", "средняя"}));
    // After each placement the ranks are renumbered to match the positions, 0 to 4.
    for (qsizetype p = 0; p < store().openTasks().size(); ++p)
        EXPECT_EQ(store().openTasks().at(p).rank, double(p));
}

TEST_F(TasksTest, WithoutManualOrderPrioritySortsAndNoRankIsWritten)
{
    // Without ranks the order is priority descending with ties in stored order: c (3), b (1), a
    // (0).
    add({{"a", 0}, {"b", 1}, {"c", 0}});
    store().setPriority(3, taskId("c"));
    EXPECT_EQ(openTitles(), names({"c", "b", "a"}));
    EXPECT_FALSE(anyRank());
    // Priorities are not held to the 0 to 3 range that the prefix produces.
    store().setPriority(7, taskId("a")); // any number is stored as given
    EXPECT_EQ(findTask(QStringLiteral("a"))->priority, 7);
    EXPECT_FALSE(anyRank());
}

TEST_F(TasksTest, ADoneRankedTaskDoesNotStartTheManualOrder)
{
    // The only ranked task is done, so open tasks still sort by priority and the new priority-3
    // task goes first without any rank being written.
    TodoTask done = task("сделано");
    done.done = true;
    done.rank = 0;
    store().setTasks({done, task("b", 0), task("c", 0)});
    store().addTask(QStringLiteral("новая"), std::nullopt, std::nullopt, std::nullopt, 3);
    EXPECT_EQ(openTitles(), names({"новая", "b", "c"}));
    EXPECT_FALSE(findTask(QStringLiteral("новая"))->rank);
    EXPECT_FALSE(findTask(QStringLiteral("b"))->rank);
}

TEST_F(TasksTest, OpenOrderKeysTable)
{
    // Today is Monday 2025-03-10, 12:00.
    TodoTask overdue = task("вчера", 0);
    overdue.due = local(2025, 3, 9);
    TodoTask highNoDue = task("важная", 3);
    TodoTask laterToday = task("в 18", 1);
    laterToday.due = local(2025, 3, 10);
    laterToday.dueMinutes = 18 * 60;
    TodoTask tomorrow = task("завтра", 1);
    tomorrow.due = local(2025, 3, 11);
    TodoTask thisMorning = task("утром", 0);
    // The day carries 15:00, but the due moment is the start of that day plus dueMinutes, so this
    // task is due at 09:00, before the fixture's noon, and not at 15:00.
    thisMorning.due = local(2025, 3, 10, 15, 0); // a day that carries a time of day
    thisMorning.dueMinutes = 9 * 60;
    TodoTask plain = task("просто", 1);
    store().setTasks({overdue, highNoDue, plain, tomorrow, laterToday, thisMorning});

    // With due dates on, tasks already due come first (the overdue day, then the 09:00 one), then
    // priority descending, then here dated tasks by due moment ahead of the undated one: today
    // 18:00, tomorrow, no day.
    setExtra("extra.dueDates", true);
    EXPECT_EQ(openTitles(), names({"вчера", "утром", "важная", "в 18", "завтра", "просто"}));
    // With due dates off only priority and stored order count: the priority-3 task, the three
    // priority-1 tasks as stored, then the two priority-0 ones as stored.
    setExtra("extra.dueDates", false);
    EXPECT_EQ(openTitles(), names({"важная", "просто", "завтра", "в 18", "вчера", "утром"}));

    // With a manual order, tasks that are due still come first while due dates are on.
    store().moveOpenTasks({0}, 6);
    EXPECT_EQ(openTitles(), names({"просто", "завтра", "в 18", "вчера", "утром", "важная"}));
    // Due tasks jump ahead of the manual order while the rest keep their ranked order.
    setExtra("extra.dueDates", true);
    EXPECT_EQ(openTitles(), names({"вчера", "утром", "просто", "завтра", "в 18", "важная"}));
}

TEST_F(TasksTest, ADueWithoutATimeIsDueFromMidnight)
{
    setExtra("extra.dueDates", true);
    TodoTask today = task("сегодня", 0);
    // A day without minutes is not due during that day, so at the fixture's noon the priority-3
    // task still leads.
    today.due = local(2025, 3, 10);
    store().setTasks({task("важная", 3), today});
    EXPECT_EQ(openTitles(), names({"важная", "сегодня"}));
    // At the midnight ending that day the task becomes due and moves ahead.
    m_clock.set(local(2025, 3, 11, 0, 0));
    EXPECT_EQ(openTitles(), names({"сегодня", "важная"}));
}

namespace {

// Counts how often the store asks for the time.
class CountingClock final : public Clock {
public:
    explicit CountingClock(FakeClock& inner)
        : m_inner(inner)
    {
    }
    // Each read returns a minute later than the one before, so a store reading the clock more than
    // once per sort would see its keys shift mid-sort.
    Moment now() const override
    {
        ++reads;
        return m_inner.now() + 60.0 * double(reads); // time moves on with every read
    }
    // Mutable because now is const; the test resets it after setup so that only the reads of one
    // openTasks call count.
    mutable int reads = 0;

private:
    FakeClock& m_inner;
};

} // namespace

TEST_F(TasksTest, OpenTasksReadsTheClockOnceAndGivesOneConsistentOrder)
{
    CountingClock clock(m_clock);
    // A second store in its own subfolder reads time through the counting clock; its other
    // dependencies are the fixture's.
    Store s(Store::Deps{folder() + QStringLiteral("/other"), m_defaults, clock, m_scheduler,
                        m_language});
    setExtra("extra.dueDates", true);
    // Tasks falling due one minute apart around now: with the time read again inside the
    // sort, their "due now" key would change while sorting.
    QList<TodoTask> list;
    const Moment start = Cal::startOfDay(m_clock.now());
    // Whole minutes from midnight to now, truncated.
    const int nowMinutes = int((m_clock.now() - start) / 60);
    for (int i = 0; i < 200; ++i) {
        TodoTask t = task("t", i % 4);
        t.title = QString::number(i);
        t.due = start;
        // Since 37 and 200 share no factor, (i*37)%200 hits each of 0 to 199 once, so the 200 due
        // times are distinct minutes from 100 before now to 99 after.
        t.dueMinutes = nowMinutes - 100 + (i * 37) % 200;
        list.append(t);
    }
    s.setTasks(list);
    // Reset after setTasks so that reads it may make are not counted.
    clock.reads = 0;
    const QList<TodoTask> open = s.openTasks();
    EXPECT_EQ(clock.reads, 1);
    ASSERT_EQ(open.size(), 200);
    // Due first, then priority, then due moment, then stored order.
    const Moment seen = m_clock.now() + 60.0;
    auto key = [&](const TodoTask& t) {
        const Moment m = start + *t.dueMinutes * 60.0;
        // Tasks due by that moment get false and sort first; the title number gives stored order.
        // Strict less-than between neighbours shows one consistent order.
        return std::tuple(!(m <= seen), -t.priority, m.secs, t.title.toInt());
    };
    for (qsizetype i = 1; i < open.size(); ++i)
        EXPECT_LT(key(open.at(i - 1)), key(open.at(i))) << i;
}

TEST_F(TasksTest, MoveIgnoresPositionsOutsideTheListAndClampsTheDestination)
{
    add({{"a", 0}, {"b", 0}, {"c", 0}, {"d", 0}});
    // Of -1, 1, 4 and 99 only 1 lies inside the four open positions, and destination 99 is clamped
    // to the end, so b goes last.
    store().moveOpenTasks({-1, 1, 4, 99}, 99);
    EXPECT_EQ(openTitles(), names({"a", "c", "d", "b"}));
    // Destination -5 clamps to 0, so d and b move to the front in their order.
    store().moveOpenTasks({2, 3}, -5);
    EXPECT_EQ(openTitles(), names({"d", "b", "a", "c"}));
    // The destination counts positions before the move, as a drag does.
    store().moveOpenTasks({0}, 2);
    EXPECT_EQ(openTitles(), names({"b", "d", "a", "c"}));
    // Destination 1 is d itself; d and c are taken out and put back there in position order,
    // leaving a last.
    store().moveOpenTasks({1, 3}, 1);
    EXPECT_EQ(openTitles(), names({"b", "d", "c", "a"}));
    // Moves change ranks only; the stored list keeps insertion order.
    EXPECT_EQ(storedTitles(), names({"a", "b", "c", "d"}));
}

TEST_F(TasksTest, CompletingOffersUndoReopeningDoesNot)
{
    add({{"a", 0}, {"b", 0}});
    TodoTask b = *findTask(QStringLiteral("b"));
    // Marked in progress first to check that completing clears it.
    b.inProgress = true;
    store().updateTask(b);
    store().toggleTask(b.id);
    EXPECT_TRUE(findTask(QStringLiteral("b"))->done);
    EXPECT_FALSE(findTask(QStringLiteral("b"))->inProgress);
    EXPECT_EQ(pending(), QStringLiteral("Задача выполнена"));
    // Five scheduler seconds in, the offer can still be taken.
    m_scheduler.advance(5);
    store().performUndo();
    EXPECT_EQ(openTitles(), names({"a", "b"}));
    EXPECT_FALSE(findTask(QStringLiteral("b"))->inProgress);

    store().toggleTask(b.id);
    // After seven scheduler seconds no offer remains.
    m_scheduler.advance(7);
    EXPECT_EQ(pending(), QStringLiteral("<none>"));
    // Reopening makes no new offer.
    store().toggleTask(b.id); // reopen
    EXPECT_FALSE(findTask(QStringLiteral("b"))->done);
    EXPECT_EQ(pending(), QStringLiteral("<none>"));
}

TEST_F(TasksTest, DoneTasksListTheLastStoredFirst)
{
    add({{"a", 0}, {"b", 0}, {"c", 0}});
    // Done tasks are listed from the last stored to the first.
    store().toggleTask(taskId("a"));
    store().toggleTask(taskId("c"));
    EXPECT_EQ(titles(store().doneTasks()), names({"c", "a"}));
}

TEST_F(TasksTest, ClearingDoneTasksAndItsUndo)
{
    // With nothing done, clearing offers no undo.
    store().clearDoneTasks();
    EXPECT_EQ(pending(), QStringLiteral("<none>"));

    add({{"1", 0}, {"2", 0}, {"3", 0}, {"4", 0}, {"5", 0}, {"6", 0}});
    for (const char* t : {"1", "3", "6"})
        store().toggleTask(taskId(t));
    // The clock is moved on so that deletedAt shows the moment of clearing.
    m_clock.advance(10);
    store().clearDoneTasks();
    EXPECT_EQ(storedTitles(), names({"2", "4", "5"}));
    ASSERT_EQ(store().archive().tasks.size(), 3);
    // Archived tasks keep their stored order.
    EXPECT_EQ(titles(QList<TodoTask>{store().archive().tasks.at(0).item,
                                     store().archive().tasks.at(1).item,
                                     store().archive().tasks.at(2).item}),
              names({"1", "3", "6"}));
    EXPECT_EQ(store().archive().tasks.at(0).deletedAt, m_clock.now());
    EXPECT_EQ(pending(), QStringLiteral("Выполненные задачи удалены"));
    // Undo puts every task back at its old position, still done, and empties the archive.
    store().performUndo();
    EXPECT_EQ(storedTitles(), names({"1", "2", "3", "4", "5", "6"}));
    EXPECT_TRUE(findTask(QStringLiteral("3"))->done);
    EXPECT_TRUE(store().archive().tasks.isEmpty());
}

TEST_F(TasksTest, DeletingTheSecondOfThreeAndUndoing)
{
    add({{"a", 0}, {"b", 0}, {"c", 0}});
    const QUuid b = taskId("b");
    store().deleteTask(b);
    EXPECT_EQ(storedTitles(), names({"a", "c"}));
    ASSERT_EQ(store().archive().tasks.size(), 1);
    EXPECT_EQ(store().archive().tasks.first().item.id, b);
    EXPECT_EQ(pending(), QStringLiteral("Задача удалена"));
    // Undo returns b between a and c and takes it out of the archive.
    store().performUndo();
    EXPECT_EQ(storedTitles(), names({"a", "b", "c"}));
    EXPECT_TRUE(store().archive().tasks.isEmpty());
}

TEST_F(TasksTest, UndoOfADeletionBringsBackOnlyWhatIsStillInTheArchive)
{
    add({{"a", 0}, {"b", 0}, {"c", 0}});
    const QUuid b = taskId("b");

    // Restored on the archive page first: the undo adds no second copy.
    store().deleteTask(b);
    // Restoring appends b at the end; the later undo finds b no longer archived and adds nothing.
    store().restoreTask(b);
    store().performUndo();
    EXPECT_EQ(storedTitles(), names({"a", "c", "b"}));

    // Erased for good on the archive page: the undo does not bring it back.
    store().deleteTask(b);
    // Erasing b from the archive leaves the undo nothing to bring back.
    store().editArchive([&](ArchiveBox& box) {
        box.tasks.removeIf([&](const auto& a) { return a.item.id == b; });
    });
    store().performUndo();
    EXPECT_EQ(storedTitles(), names({"a", "c"}));
}

TEST_F(TasksTest, UndoOfClearingPutsBackOnlyTheTasksStillArchived)
{
    add({{"1", 0}, {"2", 0}, {"3", 0}, {"4", 0}});
    for (const char* t : {"1", "3", "4"})
        store().toggleTask(taskId(t));
    const QUuid three = taskId("3");
    const QUuid four = taskId("4");
    store().clearDoneTasks();
    // Task 4 is restored and task 3 erased before the undo, so only task 1 comes back: 4 is
    // already stored and 3 is gone.
    store().restoreTask(four);
    store().editArchive([&](ArchiveBox& box) {
        box.tasks.removeIf([&](const auto& a) { return a.item.id == three; });
    });
    store().performUndo();
    EXPECT_EQ(storedTitles(), names({"1", "2", "4"}));
    EXPECT_TRUE(store().archive().tasks.isEmpty());
}

TEST_F(TasksTest, OperationsOnUnknownIdsChangeNothing)
{
    add({{"a", 0}});
    const QList<TodoTask> before = store().tasks();
    const QUuid none = tav::Uuid::make();
    int changes = 0;
    // Any changed signal would be counted; none may fire.
    QObject::connect(m_store.get(), &Store::changed, [&] { ++changes; });
    store().toggleTask(none);
    store().deleteTask(none);
    store().setPriority(2, none);
    store().setProject(tav::Uuid::make(), none);
    store().moveTask(none, true);
    store().completeTask(none);
    // Made by the fixture but never stored, so updateTask finds nothing to replace.
    TodoTask stranger = task("чужая");
    store().updateTask(stranger);
    EXPECT_EQ(store().tasks(), before);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(pending(), QStringLiteral("<none>"));
}

TEST_F(TasksTest, UpdateAndProjectKeepTheOrder)
{
    add({{"a", 0}, {"b", 0}});
    TodoTask a = *findTask(QStringLiteral("a"));
    a.title = QStringLiteral("  новое  ");
    a.priority = 3;
    // updateTask stores the title untrimmed and keeps the task at its position.
    store().updateTask(a);
    EXPECT_EQ(findTask(QStringLiteral("  новое  "))->priority, 3); // not trimmed
    const QUuid project = tav::Uuid::make();
    store().setProject(project, taskId("b"));
    EXPECT_EQ(findTask(QStringLiteral("b"))->projectID, project);
    // No project clears the link.
    store().setProject(std::nullopt, taskId("b"));
    EXPECT_FALSE(findTask(QStringLiteral("b"))->projectID);
    EXPECT_EQ(storedTitles(), names({"  новое  ", "b"}));
}

TEST_F(TasksTest, BoardMovesReopenAndCompleteOnce)
{
    add({{"a", 0}, {"b", 0}});
    const QUuid a = taskId("a");
    // Moving to the in-progress column sets inProgress and makes no undo offer.
    store().moveTask(a, true);
    EXPECT_TRUE(findTask(QStringLiteral("a"))->inProgress);
    EXPECT_EQ(pending(), QStringLiteral("<none>"));

    // Completing from the board clears inProgress and offers undo as toggling does.
    store().completeTask(a);
    EXPECT_TRUE(findTask(QStringLiteral("a"))->done);
    EXPECT_FALSE(findTask(QStringLiteral("a"))->inProgress);
    EXPECT_EQ(pending(), QStringLiteral("Задача выполнена"));
    store().completeTask(a); // already done: not reopened
    EXPECT_TRUE(findTask(QStringLiteral("a"))->done);

    // A done task dropped on a column other than the done one is reopened.
    store().moveTask(a, false);
    EXPECT_FALSE(findTask(QStringLiteral("a"))->done);
    // The task comes back in the plain open state.
    EXPECT_FALSE(findTask(QStringLiteral("a"))->inProgress);
}

TEST_F(TasksTest, SmartInputReadsProjectPriorityAndDueWords)
{
    // Smart input reads markers from the line; extra.dueDates is switched per row below.
    setExtra("extra.smartInput", true);
    const Project client = store().addProject(QStringLiteral("Клиент"), ProjectColor());
    const Project old = store().addProject(QStringLiteral("Архив"), ProjectColor());
    // Archived, so its name is not matched.
    store().setArchived(true, old.id);
    const QUuid chosen = tav::Uuid::make();
    const Moment chosenDay = local(2025, 3, 20);

    struct Case {
        const char* line;
        bool dueDates;
        std::optional<const char*> title; // none: nothing is added
        std::optional<QUuid> project;
        int priority;
        std::optional<Moment> due;
        std::optional<int> dueMinutes;
    };
    const Case cases[] = {
        // No priority words: the chosen priority, project and due stay.
        {"позвонить", false, "позвонить", chosen, 2, chosenDay, 600},
        {"позвонить @Клиент !!!", false, "позвонить", client.id, 3, chosenDay, 600},
        // Only a project word: the title is empty.
        {"@клиент", false, std::nullopt, {}, 0, {}, {}},
        // An archived project is not found after "@".
        {"отчёт @Архив", false, "отчёт @Архив", chosen, 2, chosenDay, 600},
        // The duration is read but not used.
        {"созвон 30м", false, "созвон", chosen, 2, chosenDay, 600},
        // Due words only with due dates on; a due word drops the given minutes.
        {"завтра счёт", false, "завтра счёт", chosen, 2, chosenDay, 600},
        {"завтра счёт", true, "счёт", chosen, 2, local(2025, 3, 11), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        setExtra("extra.dueDates", c.dueDates);
        const qsizetype before = store().tasks().size();
        // Each row passes the same chosen project, day, 600 minutes and priority 2; parsed words
        // override only what they name.
        store().addTask(QString::fromUtf8(c.line), chosen, chosenDay, 600, 2);
        if (!c.title) {
            EXPECT_EQ(store().tasks().size(), before);
            continue;
        }
        ASSERT_EQ(store().tasks().size(), before + 1);
        const TodoTask& t = store().tasks().last();
        EXPECT_EQ(t.title, QString::fromUtf8(*c.title));
        EXPECT_EQ(t.projectID, c.project);
        EXPECT_EQ(t.priority, c.priority);
        EXPECT_EQ(t.due, c.due);
        EXPECT_EQ(t.dueMinutes, c.dueMinutes);
    }
}

TEST_F(TasksTest, SmartInputWithoutAGivenDayKeepsNoTime)
{
    setExtra("extra.smartInput", true);
    // The 600 minutes come without a day and are dropped, while "!!" still sets priority 2 and is
    // cut from the title.
    store().addTask(QStringLiteral("!! план"), std::nullopt, std::nullopt, 600, 0);
    ASSERT_EQ(store().tasks().size(), 1);
    EXPECT_EQ(store().tasks().first().title, QStringLiteral("план"));
    EXPECT_EQ(store().tasks().first().priority, 2);
    EXPECT_FALSE(store().tasks().first().due);
    EXPECT_FALSE(store().tasks().first().dueMinutes);
}
