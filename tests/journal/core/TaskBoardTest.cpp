/*
 * Checks the task board: how each layout splits the store's tasks into columns, what a drop onto a
 * column or an add through its row does to the store, and how the due columns read the clock. The
 * fixture builds the columns afresh on every helper call from the store, the fixture clock and a
 * Berlin calendar, with marked as the translator so that translated titles carry a T: prefix. The
 * helpers find a column by id and call its drop or add callback, which changes the store. The
 * tests then read the outcome back through the store or a fresh set of columns. The due layout is
 * turned on per test through the extra.dueDates setting.
 */
#include "journal/core/TaskBoard.h"
#include "CoreTesting.h"
#include "platform/Uuid.h"
#include "store/StoreOpsFixture.h"

#include <QSet>
#include <algorithm>

namespace {

// Marks every translated text, so that tests see what went through the language.
QString marked(const QString& key)
{
    return QStringLiteral("T:") + key;
}

class TaskBoardTest : public StoreOpsTest {
protected:
    void SetUp() override
    {
        // The store's own day arithmetic runs on the program's calendar: the same zone, also
        // when the program is started outside CTest.
        Cal::setTimeZoneForTesting(QStringLiteral("Europe/Berlin"));
        StoreOpsTest::SetUp();
    }
    // The store runs on the program's calendar in the test's zone (Europe/Berlin); the board
    // gets a calendar of its own in the same zone.
    std::unique_ptr<icu::Calendar> m_calendar = calendarIn("Europe/Berlin");

    Moment now() { return m_clock.now(); }
    QList<TaskColumn> columns(TaskLayout layout)
    {
        // Nothing is cached: each call sees the store and clock as they are now. A list kept from
        // an earlier call keeps its own callbacks, as the draft-project cases rely on.
        return TaskBoard::columns(layout, store(), now(), *m_calendar, marked);
    }
    QStringList ids(TaskLayout layout)
    {
        QStringList out;
        for (const TaskColumn& c : columns(layout))
            out << c.id;
        return out;
    }
    // The titles of the column's tasks.
    QStringList in(TaskLayout layout, const char* column)
    {
        const QList<TaskColumn> list = columns(layout);
        const TaskColumn* c = TaskBoard::find(list, QString::fromLatin1(column));
        // A missing column yields a placeholder title, so the comparison fails with a readable
        // value instead of dereferencing null.
        return c ? titles(c->tasks) : QStringList{QStringLiteral("<no column>")};
    }
    // The columns that hold the task.
    QStringList where(TaskLayout layout, const QUuid& id)
    {
        QStringList out;
        // A task found in several columns would list all of them, so a one-id expectation also
        // proves the task sits in exactly one column.
        for (const TaskColumn& c : columns(layout))
            if (c.contains(id)) out << c.id;
        return out;
    }
    void drop(TaskLayout layout, const char* column, const QUuid& id)
    {
        const QList<TaskColumn> list = columns(layout);
        const TaskColumn* c = TaskBoard::find(list, QString::fromLatin1(column));
        // In a void helper, an ASSERT failure returns from the helper only, and the test goes on
        // after recording it.
        ASSERT_TRUE(c && c->drop) << column;
        c->drop(store(), id);
    }
    void add(TaskLayout layout, const QString& column, const char* title)
    {
        const QList<TaskColumn> list = columns(layout);
        const TaskColumn* c = TaskBoard::find(list, column);
        ASSERT_TRUE(c && c->add) << column.toStdString();
        c->add(store(), QString::fromUtf8(title));
    }
    QUuid addTask(const char* title, int priority = 0)
    {
        // The three empty arguments are project, due day and due minutes, in the order that other
        // calls in these tests pass them.
        store().addTask(QString::fromUtf8(title), std::nullopt, std::nullopt, std::nullopt,
                        priority);
        // Looked up again by title, so titles must be unique within a test.
        return taskId(title);
    }
    TodoTask stored(const QUuid& id)
    {
        if (const std::optional<TodoTask> t = store().task(id)) return *t;
        // Records a failure and returns an empty task, so that the test continues to its other
        // checks.
        ADD_FAILURE() << "no task";
        return {};
    }
};

} // namespace

TEST(TaskLayouts, RawValuesParseAndTheDueBoardNeedsDueDates)
{
    for (TaskLayout l : TaskLayouts::all())
        EXPECT_EQ(TaskLayouts::parse(TaskLayouts::rawValue(l)), l);
    EXPECT_EQ(TaskLayouts::rawValue(TaskLayout::kanban), QStringLiteral("kanban"));
    // Parsing is case-sensitive. Unknown or empty stored values fall back to list.
    EXPECT_FALSE(TaskLayouts::parse(QStringLiteral("Kanban")));
    EXPECT_EQ(TaskLayouts::stored(QStringLiteral("board")), TaskLayout::list);
    EXPECT_EQ(TaskLayouts::stored(QString()), TaskLayout::list);
    EXPECT_EQ(TaskLayouts::stored(QStringLiteral("due")), TaskLayout::due);
    EXPECT_EQ(TaskLayouts::icon(TaskLayout::priority), QStringLiteral("bars-arrow-down"));
    EXPECT_STREQ(TaskLayouts::tooltipKey(TaskLayout::project), "По проектам");

    // Without due dates, a stored due layout shows as list and is left out of the choices. Every
    // other layout stays as it is.
    EXPECT_EQ(TaskLayouts::effective(TaskLayout::due, false), TaskLayout::list);
    EXPECT_EQ(TaskLayouts::effective(TaskLayout::due, true), TaskLayout::due);
    EXPECT_EQ(TaskLayouts::effective(TaskLayout::kanban, false), TaskLayout::kanban);
    EXPECT_EQ(TaskLayouts::choices(true), TaskLayouts::all());
    EXPECT_EQ(TaskLayouts::choices(false),
              (QList<TaskLayout>{TaskLayout::list, TaskLayout::kanban, TaskLayout::priority,
                                 TaskLayout::project}));
}

TEST_F(TaskBoardTest, ColumnsOfEachLayout)
{
    const Project p =
        store().addProject(QStringLiteral("Сайт"), ProjectColor(QStringLiteral("red")));
    const struct {
        TaskLayout layout;
        QStringList ids;
        QStringList titles;
    } cases[] = {
        {TaskLayout::list, {}, {}},
        {TaskLayout::kanban, names({"todo", "doing", "done"}),
         names({"T:Сделать", "T:В работе", "T:Готово"})},
        {TaskLayout::priority, names({"p3", "p2", "p1", "p0"}),
         names({"T:Высокий", "T:Средний", "T:Низкий", "T:Без приоритета"})},
        {TaskLayout::project, QStringList{tav::Uuid::text(p.id), QStringLiteral("none")},
         names({"Сайт", "T:Без проекта"})},
        {TaskLayout::due, names({"late", "today", "tomorrow", "later", "none"}),
         names({"T:Просрочено", "T:Сегодня", "T:Завтра", "T:Позже", "T:Без срока"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(TaskLayouts::rawValue(c.layout).toStdString());
        QStringList ids, titles;
        // Translated titles come through marked. The project column's own name does not.
        for (const TaskColumn& col : columns(c.layout)) {
            ids << col.id;
            titles << col.title;
            // Only project columns hide when empty.
            EXPECT_EQ(col.hidesWhenEmpty, c.layout == TaskLayout::project);
            // Only late and done offer no add row, and only late accepts no drop.
            const bool fixed = col.id == QStringLiteral("late") || col.id == QStringLiteral("done");
            EXPECT_EQ(bool(col.add), !fixed) << col.id.toStdString();
            EXPECT_EQ(bool(col.drop), col.id != QStringLiteral("late")) << col.id.toStdString();
        }
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(titles, c.titles);
    }
    using R = ColumnDot::Role;
    auto dots = [&](TaskLayout l) {
        QList<std::optional<ColumnDot>> out;
        for (const TaskColumn& col : columns(l))
            out << col.dot;
        return out;
    };
    const std::optional<ColumnDot> none;
    // The expected colour roles per column. The project column carries its project's colour, and
    // the last due columns carry none.
    EXPECT_EQ(
        dots(TaskLayout::kanban),
        (QList<std::optional<ColumnDot>>{none, ColumnDot{R::accent, {}}, ColumnDot{R::green, {}}}));
    EXPECT_EQ(dots(TaskLayout::priority),
              (QList<std::optional<ColumnDot>>{ColumnDot{R::red, {}}, ColumnDot{R::orange, {}},
                                               ColumnDot{R::yellow, {}}, none}));
    EXPECT_EQ(dots(TaskLayout::project),
              (QList<std::optional<ColumnDot>>{ColumnDot{R::project, p.color}, none}));
    EXPECT_EQ(dots(TaskLayout::due),
              (QList<std::optional<ColumnDot>>{ColumnDot{R::red, {}}, ColumnDot{R::accent, {}},
                                               none, none, none}));
}

TEST_F(TaskBoardTest, KanbanFollowsATaskAroundAndBack)
{
    add(TaskLayout::kanban, QStringLiteral("todo"), "A");
    const QUuid a = taskId("A");
    EXPECT_EQ(where(TaskLayout::kanban, a), names({"todo"}));
    drop(TaskLayout::kanban, "doing", a);
    EXPECT_EQ(where(TaskLayout::kanban, a), names({"doing"}));
    drop(TaskLayout::kanban, "done", a);
    EXPECT_EQ(where(TaskLayout::kanban, a), names({"done"}));
    // Moving to done sets done and clears in progress, and offers an undo whose text pending
    // returns.
    EXPECT_TRUE(stored(a).done);
    EXPECT_FALSE(stored(a).inProgress);
    EXPECT_EQ(pending(), QStringLiteral("Задача выполнена"));

    // Dropped on "Готово" again: nothing changes and no new undo is offered.
    store().setUndoOffer(std::nullopt);
    const QList<TodoTask> before = store().tasks();
    drop(TaskLayout::kanban, "done", a);
    EXPECT_EQ(store().tasks(), before);
    EXPECT_EQ(pending(), QStringLiteral("<none>"));

    drop(TaskLayout::kanban, "todo", a);
    EXPECT_EQ(where(TaskLayout::kanban, a), names({"todo"}));
    EXPECT_FALSE(stored(a).done);
}

TEST_F(TaskBoardTest, KanbanAddsAndTheDoneColumnListsTheLastStoredFirst)
{
    const Project p = store().addProject(QStringLiteral("P"), ProjectColor());
    store().setDraftProjectID(p.id);
    const QList<TaskColumn> board = columns(TaskLayout::kanban);
    // The kanban add rows keep the draft project of the moment the columns were built.
    store().setDraftProjectID(std::nullopt);
    // This add goes through the list built while the draft project was set. The title is trimmed,
    // the task is marked in progress, and it gets that earlier project.
    board[1].add(store(), QStringLiteral("  Идёт "));
    ASSERT_EQ(store().tasks().size(), 1);
    EXPECT_EQ(store().tasks()[0].title, QStringLiteral("Идёт"));
    EXPECT_TRUE(store().tasks()[0].inProgress);
    EXPECT_FALSE(store().tasks()[0].done);
    EXPECT_EQ(store().tasks()[0].projectID, p.id);
    // A blank title adds nothing and marks nothing.
    board[1].add(store(), QStringLiteral("   "));
    board[0].add(store(), QString());
    EXPECT_EQ(store().tasks().size(), 1);
    EXPECT_TRUE(store().tasks()[0].inProgress);

    for (const char* t : {"X", "Y", "Z"})
        store().completeTask(addTask(t));
    // X, Y and Z are completed in that order and listed newest first.
    EXPECT_EQ(in(TaskLayout::kanban, "done"), names({"Z", "Y", "X"}));
    // Only the kanban board shows done tasks.
    for (TaskLayout l : {TaskLayout::priority, TaskLayout::project, TaskLayout::due})
        EXPECT_TRUE(where(l, taskId("X")).isEmpty());
}

TEST_F(TaskBoardTest, PriorityBoard)
{
    const QUuid a = addTask("A");
    addTask("B", 2);
    TodoTask odd = stored(addTask("Odd"));
    odd.priority = 5;
    store().updateTask(odd);
    EXPECT_EQ(in(TaskLayout::priority, "p0"), names({"A"}));
    EXPECT_EQ(in(TaskLayout::priority, "p2"), names({"B"}));
    // A priority outside 0 to 3 falls in no priority column.
    EXPECT_TRUE(where(TaskLayout::priority, odd.id).isEmpty());
    drop(TaskLayout::priority, "p3", a);
    EXPECT_EQ(stored(a).priority, 3);
    EXPECT_EQ(in(TaskLayout::priority, "p3"), names({"A"}));

    // The priority add row reads the draft project when the title is added.
    const QList<TaskColumn> board = columns(TaskLayout::priority);
    const Project p = store().addProject(QStringLiteral("P"), ProjectColor());
    store().setDraftProjectID(p.id);
    board[2].add(store(), QStringLiteral("New"));
    const TodoTask& added = stored(taskId("New"));
    EXPECT_EQ(added.priority, 1);
    EXPECT_EQ(added.projectID, p.id);
    EXPECT_FALSE(added.due);
}

TEST_F(TaskBoardTest, ProjectBoard)
{
    // With no projects there is only the column for tasks without one.
    EXPECT_EQ(ids(TaskLayout::project), names({"none"}));
    Project site = store().addProject(QStringLiteral("Сайт"), ProjectColor());
    site.emoji = QStringLiteral("🚀");
    store().updateProject(site);
    const Project old = store().addProject(QStringLiteral("Old"), ProjectColor());
    store().setArchived(true, old.id);
    const QUuid a = addTask("A");
    store().addTask(QStringLiteral("OfOld"), old.id);
    store().addTask(QStringLiteral("OfGone"), QUuid::createUuid());

    // The archived project gets no column. Its tasks, and those whose project id matches no
    // project, fall into none.
    const QList<TaskColumn> board = columns(TaskLayout::project);
    ASSERT_EQ(board.size(), 2);
    // The column title puts the project's emoji before its name.
    EXPECT_EQ(board[0].title, QStringLiteral("🚀 Сайт"));
    EXPECT_EQ(in(TaskLayout::project, "none"), names({"A", "OfOld", "OfGone"}));

    board[0].drop(store(), a);
    EXPECT_EQ(stored(a).projectID, site.id);
    EXPECT_EQ(where(TaskLayout::project, a), QStringList{tav::Uuid::text(site.id)});
    drop(TaskLayout::project, "none", a);
    EXPECT_FALSE(stored(a).projectID);

    // A project column's add row assigns that column's project.
    board[0].add(store(), QStringLiteral("Mine"));
    EXPECT_EQ(stored(taskId("Mine")).projectID, site.id);
}

TEST_F(TaskBoardTest, DueBoardHoldsEveryOpenTaskOnce)
{
    setExtra("extra.dueDates", true);
    // Now is Monday 2025-03-10 12:00 in Berlin.
    const struct {
        const char* title;
        std::optional<Moment> due;
        std::optional<int> minutes;
        const char* column;
    } cases[] = {
        {"none", std::nullopt, std::nullopt, "none"},
        {"yesterday", local(2025, 3, 9), std::nullopt, "late"},
        {"today 11:59", local(2025, 3, 10), 719, "late"},
        {"today 12:00", local(2025, 3, 10), 720, "late"},
        {"today 12:01", local(2025, 3, 10), 721, "today"},
        {"today", local(2025, 3, 10), std::nullopt, "today"},
        {"tomorrow", local(2025, 3, 11), 600, "tomorrow"},
        {"day after", local(2025, 3, 12), std::nullopt, "later"},
        {"next month", local(2025, 4, 12), 30, "later"},
    };
    for (const auto& c : cases)
        store().addTask(QString::fromUtf8(c.title), std::nullopt, c.due, c.minutes);
    for (const auto& c : cases)
        EXPECT_EQ(where(TaskLayout::due, taskId(c.title)), names({c.column})) << c.title;

    // A due without a time stays today until midnight.
    m_clock.set(local(2025, 3, 10, 23, 59));
    EXPECT_EQ(where(TaskLayout::due, taskId("today")), names({"today"}));
    m_clock.set(local(2025, 3, 11));
    EXPECT_EQ(where(TaskLayout::due, taskId("today")), names({"late"}));
}

// On the day the clock skips an hour, a task due at 03:30 is late from 03:30 on the clock, not
// from the 3.5 hours after midnight that fall at 04:30; on the day it goes back, one due at
// 23:00 stays today until 23:00, not 22:00.
TEST_F(TaskBoardTest, DueColumnsReadTheClockOnTheDaysItChanges)
{
    setExtra("extra.dueDates", true);
    // 210 minutes is 03:30 on the clock on the spring day, and 1380 is 23:00 on the autumn day.
    store().addTask(QStringLiteral("spring"), std::nullopt, local(2026, 3, 29), 210);
    store().addTask(QStringLiteral("autumn"), std::nullopt, local(2026, 10, 25), 1380);
    const struct {
        const char* title;
        Moment now;
        const char* column;
    } cases[] = {
        {"spring", local(2026, 3, 29, 3, 29), "today"},
        {"spring", local(2026, 3, 29, 3, 30), "late"},
        {"spring", local(2026, 3, 29, 4, 15), "late"},
        {"autumn", local(2026, 10, 25, 22, 30), "today"},
        {"autumn", local(2026, 10, 25, 23, 0), "late"},
    };
    for (const auto& c : cases) {
        m_clock.set(c.now);
        EXPECT_EQ(where(TaskLayout::due, taskId(c.title)), names({c.column}))
            << c.title << " at " << c.now.secs;
    }
    // The store's order of open tasks agrees: a task due now goes before one of a higher
    // priority.
    store().addTask(QStringLiteral("urgent"), std::nullopt, std::nullopt, std::nullopt, 3);
    // At 03:29, spring is not yet due, so the priority-3 task leads. At 03:45, spring is overdue
    // and goes first. autumn stays last at both times.
    m_clock.set(local(2026, 3, 29, 3, 29));
    EXPECT_EQ(titles(store().openTasks()), names({"urgent", "spring", "autumn"}));
    m_clock.set(local(2026, 3, 29, 3, 45));
    EXPECT_EQ(titles(store().openTasks()), names({"spring", "urgent", "autumn"}));
}

TEST_F(TaskBoardTest, DueDropsSetTheDayWithoutATime)
{
    setExtra("extra.dueDates", true);
    const QUuid a = addTask("A");
    const struct {
        const char* column;
        std::optional<Moment> due;
    } cases[] = {
        {"tomorrow", local(2025, 3, 11)},
        {"later", local(2025, 3, 17)},
        {"today", local(2025, 3, 10)},
        {"none", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        // Overdue with a time beforehand, so that each drop moves it and clears the time.
        store().setDue(local(2025, 3, 9), 600, a);
        drop(TaskLayout::due, c.column, a);
        EXPECT_EQ(stored(a).due, c.due);
        EXPECT_FALSE(stored(a).dueMinutes);
        EXPECT_EQ(where(TaskLayout::due, a), names({c.column}));
    }

    // The due add rows use the draft project of the moment the title is added.
    const QList<TaskColumn> board = columns(TaskLayout::due);
    const Project p = store().addProject(QStringLiteral("P"), ProjectColor());
    store().setDraftProjectID(p.id);
    // board[3] is the later column. Although it was built before the project existed, the added
    // task gets that project and the same day a drop would give.
    board[3].add(store(), QStringLiteral("Week"));
    EXPECT_EQ(stored(taskId("Week")).due, local(2025, 3, 17));
    EXPECT_EQ(stored(taskId("Week")).projectID, p.id);
}

// A card let go over the column it already sits in changes nothing: not its due day and time,
// its priority rank, its project or its state.
TEST_F(TaskBoardTest, DroppingOnItsOwnColumnChangesNothing)
{
    setExtra("extra.dueDates", true);
    const Project p = store().addProject(QStringLiteral("P"), ProjectColor());
    store().addTask(QStringLiteral("Later"), p.id, local(2025, 4, 9), 900, 2);
    store().addTask(QStringLiteral("Today"), std::nullopt, local(2025, 3, 10), 840, 2);
    store().addTask(QStringLiteral("Tomorrow"), std::nullopt, local(2025, 3, 11), 60, 0);
    addTask("Plain", 1);
    // A manual order, so that a priority drop would move the task.
    store().moveOpenTasks({3}, 0);
    // Moves Today into progress; the kanban case below expects it in doing.
    store().moveTask(taskId("Today"), true);
    // Cleared so that any undo offer from these drops shows in pending.
    store().setUndoOffer(std::nullopt);
    const struct {
        TaskLayout layout;
        const char* task;
        QString column;
    } cases[] = {
        {TaskLayout::due, "Later", QStringLiteral("later")},
        {TaskLayout::due, "Today", QStringLiteral("today")},
        {TaskLayout::due, "Tomorrow", QStringLiteral("tomorrow")},
        {TaskLayout::due, "Plain", QStringLiteral("none")},
        {TaskLayout::priority, "Later", QStringLiteral("p2")},
        {TaskLayout::priority, "Plain", QStringLiteral("p1")},
        {TaskLayout::project, "Later", tav::Uuid::text(p.id)},
        {TaskLayout::project, "Plain", QStringLiteral("none")},
        {TaskLayout::kanban, "Today", QStringLiteral("doing")},
        {TaskLayout::kanban, "Plain", QStringLiteral("todo")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.task);
        const QList<TodoTask> before = store().tasks();
        const QList<TaskColumn> board = columns(c.layout);
        const TaskColumn* col = TaskBoard::find(board, c.column);
        // Asserts the task really sits in the column, so that the drop tested is a drop onto its
        // own column.
        ASSERT_TRUE(col && col->drop && col->contains(taskId(c.task)));
        col->drop(store(), taskId(c.task));
        EXPECT_EQ(store().tasks(), before);
        EXPECT_EQ(pending(), QStringLiteral("<none>"));
    }
    // The same drop on another column still acts.
    drop(TaskLayout::due, "later", taskId("Today"));
    EXPECT_EQ(stored(taskId("Today")).due, local(2025, 3, 17));
    EXPECT_FALSE(stored(taskId("Today")).dueMinutes);
}

TEST_F(TaskBoardTest, DropsOfUnknownIdsChangeNothing)
{
    setExtra("extra.dueDates", true);
    addTask("A", 1);
    const QList<TodoTask> before = store().tasks();
    // Random ids go to every droppable column of every layout, due included since it is turned on
    // above.
    for (TaskLayout l : TaskLayouts::all())
        for (const TaskColumn& c : columns(l))
            if (c.drop) c.drop(store(), QUuid::createUuid());
    EXPECT_EQ(store().tasks(), before);
}
