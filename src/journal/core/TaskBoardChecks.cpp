#include "journal/core/CoreChecks.h"
#include "journal/core/TaskBoard.h"
#include "platform/Uuid.h"
#include "store/Store.h"

namespace {

class Board {
public:
    // Board keeps references to the store and the calendar, so both must outlive it.
    Board(Store& store, const QUuid& task, const icu::Calendar& calendar)
        : m_store(store)
        , m_task(task)
        , m_calendar(calendar)
    {
    }

    QList<TaskColumn> columns(TaskLayout layout) const
    {
        // Only ids and tasks are looked at: titles need no language.
        return TaskBoard::columns(layout, m_store, m_store.now(), m_calendar,
                                  [](const QString& key) { return key; });
    }
    bool in(TaskLayout layout, const QString& column) const
    {
        const QList<TaskColumn> list = columns(layout);
        const TaskColumn* c = TaskBoard::find(list, column);
        // This is false when the layout has no column with that id.
        return c && c->contains(m_task);
    }
    void dropOn(TaskLayout layout, const QString& column)
    {
        const QList<TaskColumn> list = columns(layout);
        const TaskColumn* c = TaskBoard::find(list, column);
        // A missing column, or one with no drop action, does nothing.
        if (c && c->drop) c->drop(m_store, m_task);
    }
    std::optional<TodoTask> task() const
    {
        // All tasks are scanned, done ones included, because the task is completed along the way.
        for (const TodoTask& t : m_store.tasks())
            if (t.id == m_task) return t;
        return std::nullopt;
    }

private:
    Store& m_store;
    QUuid m_task;
    const icu::Calendar& m_calendar;
};

} // namespace

CoreChecks::TaskBoardRun CoreChecks::taskBoard(Store& store, std::optional<QUuid> client,
                                               const icu::Calendar& calendar)
{
    const QString title = QStringLiteral("Доска");
    store.addTask(title, std::nullopt, std::nullopt, std::nullopt, 0, std::nullopt);
    TaskBoardRun run;
    // The first task with the title is taken. If none is found, run comes back with no task and no
    // lines.
    for (const TodoTask& t : store.tasks()) {
        if (t.title != title) continue;
        run.task = t.id;
        break;
    }
    if (!run.task) return run;

    Board board(store, *run.task, calendar);
    const QUuid id = *run.task;
    auto check = [&run](const QString& label, bool ok) { run.lines.append(CheckLine{label, ok}); };
    const QString todo = QStringLiteral("todo"), doing = QStringLiteral("doing"),
                  done = QStringLiteral("done");

    check(QStringLiteral("канбан: новая задача в «Сделать»"), board.in(TaskLayout::kanban, todo));

    store.moveTask(id, true);
    check(QStringLiteral("канбан: перенос в «В работе»"),
          board.in(TaskLayout::kanban, doing) && !board.in(TaskLayout::kanban, todo));

    store.completeTask(id);
    check(QStringLiteral("канбан: перенос в «Готово» снимает «В работе»"),
          board.in(TaskLayout::kanban, done) && board.task() && !board.task()->inProgress);

    store.moveTask(id, false);
    check(QStringLiteral("канбан: из «Готово» обратно"), board.in(TaskLayout::kanban, todo));

    board.dropOn(TaskLayout::priority, QStringLiteral("p3"));
    check(QStringLiteral("доска приоритетов меняет приоритет"),
          board.task() && board.task()->priority == 3);

    // Without a client id, the project check is recorded as failed.
    if (client) board.dropOn(TaskLayout::project, tav::Uuid::text(*client));
    check(QStringLiteral("доска проектов меняет проект"),
          client && board.task() && board.task()->projectID == client);

    board.dropOn(TaskLayout::due, QStringLiteral("tomorrow"));
    check(QStringLiteral("доска сроков ставит завтра"),
          board.in(TaskLayout::due, QStringLiteral("tomorrow")));

    const QList<TaskColumn> due = board.columns(TaskLayout::due);
    const TaskColumn* late = TaskBoard::find(due, QStringLiteral("late"));
    check(QStringLiteral("в «Просрочено» бросить нельзя"), !late || !late->drop);

    qsizetype shown = 0;
    for (const TaskColumn& c : due)
        shown += c.tasks.size();
    // The task counts of all due columns are summed and compared with the open count, so a task
    // shown twice or not at all makes the check fail.
    check(QStringLiteral("доска сроков показывает каждую задачу один раз"),
          shown == store.openTasks().size());
    return run;
}
