/*
 * Builds the task board's columns for each layout from one read of the store's open tasks;
 * kanban's done column is the exception and takes the store's done tasks. Each column pairs its
 * tasks, picked by a membership predicate, with a drop action and an add action. Those actions run
 * later on whatever store they are handed. Drops are wrapped so that a task already in the column
 * is left untouched. The due columns share one DueSorter, which fixes today, tomorrow, the day
 * after and a week ahead when it is built, and caches each due day's interval.
 */
#include "journal/core/TaskBoard.h"

#include "journal/core/CalendarDays.h"
#include "model/Priority.h"
#include "platform/Uuid.h"
#include "store/Store.h"

#include <QHash>
#include <QSet>
#include <memory>
#include <unicode/calendar.h>

namespace {

using Member = std::function<bool(const TodoTask&)>;
using Drop = std::function<void(Store&, const QUuid&)>;

// A drop that leaves a task alone when it already belongs to the column, so that a card let
// go over its own column (an abandoned drag) keeps its due time, rank and the rest.
Drop unlessMember(Member member, Drop action)
{
    // The predicate is tested on the store's current copy of the task when the drop runs, not on
    // the task as it was listed. If the store has no such task, the action still runs.
    return [member = std::move(member), action = std::move(action)](Store& s, const QUuid& id) {
        const std::optional<TodoTask> task = s.task(id);
        if (task && member(*task)) return;
        action(s, id);
    };
}

QList<TodoTask> filtered(const QList<TodoTask>& tasks, const Member& member)
{
    QList<TodoTask> out;
    for (const TodoTask& t : tasks)
        if (member(t)) out.append(t);
    return out;
}

void addTask(Store& s, const QString& title, std::optional<QUuid> projectID,
             std::optional<Moment> due = std::nullopt, int priority = 0)
{
    s.addTask(title, projectID, due, std::nullopt, priority, std::nullopt);
}

// Keys are UTF-8 literals, passed to the translate function as a QString.
QString tr(const Translate& translate, const char* key)
{
    return translate(QString::fromUtf8(key));
}

QList<TaskColumn> kanban(const Store& store, const QList<TodoTask>& open, const Translate& t)
{
    // The draft project is read once, when the columns are built, and captured by the add actions.
    // The priority and due columns read it when the add runs instead.
    const std::optional<QUuid> draft = store.draftProjectID();
    // The three predicates split every task by done and inProgress, so a task matches exactly one
    // of them.
    const Member todo = [](const TodoTask& x) { return !x.done && !x.inProgress; };
    const Member doing = [](const TodoTask& x) { return !x.done && x.inProgress; };
    const Member done = [](const TodoTask& x) { return x.done; };
    QList<TaskColumn> out;
    out.append(
        TaskColumn{QStringLiteral("todo"), tr(t, "Сделать"), std::nullopt, filtered(open, todo),
                   unlessMember(todo, [](Store& s, const QUuid& id) { s.moveTask(id, false); }),
                   [draft](Store& s, const QString& title) { addTask(s, title, draft); }, false});
    out.append(
        TaskColumn{QStringLiteral("doing"), tr(t, "В работе"),
                   ColumnDot{ColumnDot::Role::accent, {}}, filtered(open, doing),
                   unlessMember(doing, [](Store& s, const QUuid& id) { s.moveTask(id, true); }),
                   [draft](Store& s, const QString& title) {
                       // The new task is found as the one id that was absent before the add, and
                       // then moved into progress. If no new id appears, nothing is moved.
                       QSet<QUuid> before;
                       for (const TodoTask& x : s.tasks())
                           before.insert(x.id);
                       addTask(s, title, draft);
                       for (const TodoTask& x : s.tasks()) {
                           if (before.contains(x.id)) continue;
                           s.moveTask(x.id, true);
                           return;
                       }
                   },
                   false});
    // The done column lists the store's done tasks rather than the open list, and has no add row.
    out.append(TaskColumn{QStringLiteral("done"),
                          tr(t, "Готово"),
                          ColumnDot{ColumnDot::Role::green, {}},
                          store.doneTasks(),
                          unlessMember(done, [](Store& s, const QUuid& id) { s.completeTask(id); }),
                          {},
                          false});
    return out;
}

QList<TaskColumn> byPriority(const QList<TodoTask>& open, const Translate& t)
{
    QList<TaskColumn> out;
    // Columns run from priority 3 down to 0; only priorities 1 to 3 get a dot.
    for (int p : {3, 2, 1, 0}) {
        const Member member = [p](const TodoTask& x) { return !x.done && x.priority == p; };
        std::optional<ColumnDot> dot;
        if (p == 3) dot = ColumnDot{ColumnDot::Role::red, {}};
        if (p == 2) dot = ColumnDot{ColumnDot::Role::orange, {}};
        if (p == 1) dot = ColumnDot{ColumnDot::Role::yellow, {}};
        // A priority with no title falls back to the no-priority key, and the title is translated
        // either way.
        const QString title = Priority::titles().value(p, QString::fromUtf8("Без приоритета"));
        out.append(TaskColumn{
            QStringLiteral("p") + QString::number(p), t(title), dot, filtered(open, member),
            unlessMember(member, [p](Store& s, const QUuid& id) { s.setPriority(p, id); }),
            [p](Store& s, const QString& title) { addTask(s, title, s.draftProjectID(), {}, p); },
            false});
    }
    return out;
}

QList<TaskColumn> byProject(const Store& store, const QList<TodoTask>& open, const Translate& t)
{
    QList<TaskColumn> out;
    // Each active project gets one column, in the store's order. A task whose project is not
    // active falls in the last column.
    const QList<Project> projects = store.activeProjects();
    QSet<QUuid> active;
    for (const Project& project : projects) {
        active.insert(project.id);
        const QUuid pid = project.id;
        const Member member = [pid](const TodoTask& x) { return !x.done && x.projectID == pid; };
        const QString title =
            project.emoji ? *project.emoji + QLatin1Char(' ') + project.name : project.name;
        out.append(TaskColumn{
            tav::Uuid::text(pid), title, ColumnDot{ColumnDot::Role::project, project.color},
            filtered(open, member),
            unlessMember(member, [pid](Store& s, const QUuid& id) { s.setProject(pid, id); }),
            [pid](Store& s, const QString& title) { addTask(s, title, pid); }, true});
    }
    // active is captured by value, so the predicate stays usable after this function returns.
    const Member none = [active](const TodoTask& x) {
        return !x.done && (!x.projectID || !active.contains(*x.projectID));
    };
    out.append(TaskColumn{
        QStringLiteral("none"), tr(t, "Без проекта"), std::nullopt, filtered(open, none),
        unlessMember(none, [](Store& s, const QUuid& id) { s.setProject(std::nullopt, id); }),
        [](Store& s, const QString& title) { addTask(s, title, std::nullopt); }, true});
    return out;
}

// Sorts open tasks into the due columns at one moment.
class DueSorter {
public:
    // byDue builds columns for every value except outside.
    enum Column { late, today, tomorrow, later, none, outside };

    DueSorter(Moment now, const icu::Calendar& calendar)
        : m_now(now)
        , m_calendar(calendar.clone())
    {
        m_today = CalendarDays::startOfDay(*m_calendar, now);
        // If the calendar cannot add days, value_or falls back to the earlier day.
        m_tomorrow = CalendarDays::addDays(*m_calendar, m_today, 1).value_or(m_today);
        m_dayAfter = CalendarDays::addDays(*m_calendar, m_tomorrow, 1).value_or(m_tomorrow);
        m_weekAhead = CalendarDays::addDays(*m_calendar, m_today, 7).value_or(m_today);
    }

    Column column(const TodoTask& task) const
    {
        if (!task.due) return none;
        const Interval day = this->day(*task.due);
        // A task with a due time is due at that minute of its day; a task without one is due at
        // the day's end. Example: a task due today at 540 minutes, checked at 10:00, is due at
        // 09:00 ≤ now, so it goes in late.
        const Moment due =
            task.dueMinutes ? CalendarDays::atMinutes(*m_calendar, day, *task.dueMinutes) : day.end;
        if (due <= m_now) return late;
        if (day.start == m_today) return today;
        if (day.start == m_tomorrow) return tomorrow;
        // Any day from the day after tomorrow on counts as later, including days beyond a week
        // ahead.
        if (day.start >= m_dayAfter) return later;
        // Only a due time of more than a day reaches here: a day before today, not yet due.
        return outside;
    }

    Moment todayStart() const { return m_today; }
    Moment tomorrowStart() const { return m_tomorrow; }
    Moment weekAhead() const { return m_weekAhead; }

private:
    Interval day(Moment due) const
    {
        // The cache is keyed by the due moment's seconds and is mutable so that column can stay
        // const.
        auto it = m_days.constFind(due.secs);
        if (it == m_days.cend()) it = m_days.insert(due.secs, CalendarDays::day(*m_calendar, due));
        return *it;
    }

    Moment m_now;
    std::unique_ptr<icu::Calendar> m_calendar;
    Moment m_today, m_tomorrow, m_dayAfter, m_weekAhead;
    // Due days repeat; each one's calendar work is done once.
    mutable QHash<double, Interval> m_days;
};

QList<TaskColumn> byDue(const QList<TodoTask>& open, Moment now, const icu::Calendar& calendar,
                        const Translate& t)
{
    // The sorter is shared so that every predicate, which lives on inside the columns after this
    // call, uses the same sorter and cache.
    const auto sorter = std::make_shared<const DueSorter>(now, calendar);
    auto member = [sorter](DueSorter::Column c) -> Member {
        return [sorter, c](const TodoTask& x) { return !x.done && sorter->column(x) == c; };
    };
    // A drop sets the due day with no due time.
    auto setDue = [](std::optional<Moment> day) {
        return [day](Store& s, const QUuid& id) { s.setDue(day, std::nullopt, id); };
    };
    auto addDue = [](std::optional<Moment> day) {
        return
            [day](Store& s, const QString& title) { addTask(s, title, s.draftProjectID(), day); };
    };
    // The drop and add targets are the starts of today, tomorrow and the day a week ahead; the
    // later column uses the day a week ahead.
    const std::optional<Moment> today = sorter->todayStart();
    const std::optional<Moment> tomorrow = sorter->tomorrowStart();
    const std::optional<Moment> week = sorter->weekAhead();
    QList<TaskColumn> out;
    // The late column has neither a drop nor an add action.
    out.append(TaskColumn{QStringLiteral("late"),
                          tr(t, "Просрочено"),
                          ColumnDot{ColumnDot::Role::red, {}},
                          filtered(open, member(DueSorter::late)),
                          {},
                          {},
                          false});
    out.append(
        TaskColumn{QStringLiteral("today"), tr(t, "Сегодня"),
                   ColumnDot{ColumnDot::Role::accent, {}}, filtered(open, member(DueSorter::today)),
                   unlessMember(member(DueSorter::today), setDue(today)), addDue(today), false});
    out.append(TaskColumn{QStringLiteral("tomorrow"), tr(t, "Завтра"), std::nullopt,
                          filtered(open, member(DueSorter::tomorrow)),
                          unlessMember(member(DueSorter::tomorrow), setDue(tomorrow)),
                          addDue(tomorrow), false});
    out.append(TaskColumn{QStringLiteral("later"), tr(t, "Позже"), std::nullopt,
                          filtered(open, member(DueSorter::later)),
                          unlessMember(member(DueSorter::later), setDue(week)), addDue(week),
                          false});
    out.append(TaskColumn{QStringLiteral("none"), tr(t, "Без срока"), std::nullopt,
                          filtered(open, member(DueSorter::none)),
                          unlessMember(member(DueSorter::none), setDue(std::nullopt)),
                          addDue(std::nullopt), false});
    return out;
}

} // namespace

bool TaskColumn::contains(const QUuid& taskID) const
{
    for (const TodoTask& t : tasks)
        if (t.id == taskID) return true;
    return false;
}

QList<TaskColumn> TaskBoard::columns(TaskLayout layout, const Store& store, Moment now,
                                     const icu::Calendar& calendar, const Translate& translate)
{
    if (layout == TaskLayout::list) return {};
    // The open tasks are read once; every column filters that one list.
    const QList<TodoTask> open = store.openTasks();
    switch (layout) {
    case TaskLayout::list:
        return {};
    case TaskLayout::kanban:
        return kanban(store, open, translate);
    case TaskLayout::priority:
        return byPriority(open, translate);
    case TaskLayout::project:
        return byProject(store, open, translate);
    case TaskLayout::due:
        return byDue(open, now, calendar, translate);
    }
    return {};
}

// The returned pointer points into the given list, so it is usable only while that list exists
// unchanged.
const TaskColumn* TaskBoard::find(const QList<TaskColumn>& columns, const QString& id)
{
    for (const TaskColumn& c : columns)
        if (c.id == id) return &c;
    return nullptr;
}
