/*
 * Runs nine board checks on one task titled "Доска" added to the store. The task is moved through
 * the kanban columns, dropped onto priority, project and due columns, and the due board is
 * counted. Board rebuilds the columns from the store on every query, so each check sees the
 * current state. Lines come back in kLabels order, and if the task cannot be found every line is
 * returned as failed.
 */
#include "diagnostics/CoreChecks.h"
#include "journal/core/TaskBoard.h"
#include "platform/Uuid.h"
#include "store/Store.h"

namespace {

class Board {
public:
    // Holds references to the store and calendar, so both must outlive the Board.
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
    // False when the column does not exist in that layout.
    bool in(TaskLayout layout, const QString& column) const
    {
        const QList<TaskColumn> list = columns(layout);
        const TaskColumn* c = TaskBoard::find(list, column);
        return c && c->contains(m_task);
    }
    // Does nothing when the column is absent or has no drop handler.
    void dropOn(TaskLayout layout, const QString& column)
    {
        const QList<TaskColumn> list = columns(layout);
        const TaskColumn* c = TaskBoard::find(list, column);
        if (c && c->drop) c->drop(m_store, m_task);
    }
    std::optional<TodoTask> task() const { return m_store.task(m_task); }

private:
    Store& m_store;
    QUuid m_task;
    const icu::Calendar& m_calendar;
};

// The labels of the nine checks, in printing order.
const char16_t* const kLabels[] = {
    u"канбан: новая задача в «Сделать»",
    u"канбан: перенос в «В работе»",
    u"канбан: перенос в «Готово» снимает «В работе»",
    u"канбан: из «Готово» обратно",
    u"доска приоритетов меняет приоритет",
    u"доска проектов меняет проект",
    u"доска сроков ставит завтра",
    u"в «Просрочено» бросить нельзя",
    u"доска сроков показывает каждую задачу один раз",
};

} // namespace

CoreChecks::TaskBoardRun CoreChecks::taskBoard(Store& store, std::optional<QUuid> client,
                                               const icu::Calendar& calendar)
{
    const QString title = QStringLiteral("Доска");
    store.addTask(title, std::nullopt, std::nullopt, std::nullopt, 0, std::nullopt);
    TaskBoardRun run;
    // Takes the first task with the title, in the store's order.
    for (const TodoTask& t : store.tasks()) {
        if (t.title != title) continue;
        run.task = t.id;
        break;
    }
    if (!run.task) {
        // A fixture that is not there fails every check that needs it, visibly.
        for (const char16_t* label : kLabels)
            run.lines.append(CheckLine{QString::fromUtf16(label), false});
        return run;
    }

    Board board(store, *run.task, calendar);
    const QUuid id = *run.task;
    // The label comes from kLabels at the given index, so the indices must match that table.
    auto check = [&run](int index, bool ok) {
        run.lines.append(CheckLine{QString::fromUtf16(kLabels[index]), ok});
    };
    const QString todo = QStringLiteral("todo"), doing = QStringLiteral("doing"),
                  done = QStringLiteral("done");

    check(0, board.in(TaskLayout::kanban, todo));

    store.moveTask(id, true);
    check(1, board.in(TaskLayout::kanban, doing) && !board.in(TaskLayout::kanban, todo));

    // Completing must also clear inProgress, or the task would sit in two columns.
    store.completeTask(id);
    check(2, board.in(TaskLayout::kanban, done) && board.task() && !board.task()->inProgress);

    store.moveTask(id, false);
    check(3, board.in(TaskLayout::kanban, todo));

    board.dropOn(TaskLayout::priority, QStringLiteral("p3"));
    check(4, board.task() && board.task()->priority == 3);

    // Without a client project this drop is skipped and check 5 fails.
    if (client) board.dropOn(TaskLayout::project, tav::Uuid::text(*client));
    check(5, client && board.task() && board.task()->projectID == client);

    board.dropOn(TaskLayout::due, QStringLiteral("tomorrow"));
    check(6, board.in(TaskLayout::due, QStringLiteral("tomorrow")));

    const QList<TaskColumn> due = board.columns(TaskLayout::due);
    const TaskColumn* late = TaskBoard::find(due, QStringLiteral("late"));
    // Passes when the late column is absent or has no drop handler.
    check(7, !late || !late->drop);

    // The total across all due columns must equal the number of open tasks.
    qsizetype shown = 0;
    for (const TaskColumn& c : due)
        shown += c.tasks.size();
    check(8, shown == store.openTasks().size());
    return run;
}
