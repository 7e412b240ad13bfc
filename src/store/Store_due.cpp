// Due days of tasks and their reminders.

#include "model/Cal.h"
#include "model/Extra.h"
#include "store/DueDate.h"
#include "store/Store.h"

namespace {

qsizetype indexOfTask(const QList<TodoTask>& tasks, const QUuid& id)
{
    for (qsizetype i = 0; i < tasks.size(); ++i)
        if (tasks.at(i).id == id) return i;
    return -1;
}

// A reminder is raised from the due moment on for this long.
constexpr double kReminderWindow = 300.0;

} // namespace

void Store::setDue(std::optional<Moment> day, std::optional<int> minutes, const QUuid& id)
{
    const qsizetype i = indexOfTask(m_tasks, id);
    if (i < 0) return;
    TodoTask next = m_tasks.at(i);
    next.due = day ? std::optional<Moment>(Cal::startOfDay(*day)) : std::nullopt;
    // A time without a day is never kept.
    next.dueMinutes = day ? minutes : std::nullopt;
    if (!isWritable(next)) {
        refuseUnwritable();
        return;
    }
    editTasks([&](QList<TodoTask>& tasks) { tasks[i] = std::move(next); });
}

std::optional<TodoTask> Store::taskDueNow(Moment now) const
{
    if (!extraOn(Extra::dueDates)) return std::nullopt;
    for (const TodoTask& t : m_tasks) {
        if (t.done || !t.due || !t.dueMinutes) continue;
        const Moment m = DueDate::moment(*t.due, t.dueMinutes);
        if (m <= now && now - m < kReminderWindow && t.dueReminded != m) return t;
    }
    return std::nullopt;
}

void Store::markDueReminded(const QUuid& id)
{
    const qsizetype i = indexOfTask(m_tasks, id);
    if (i < 0 || !m_tasks.at(i).due) return;
    editTasks([&](QList<TodoTask>& tasks) {
        TodoTask& t = tasks[i];
        t.dueReminded = DueDate::moment(*t.due, t.dueMinutes);
    });
}

void Store::snoozeDue(const QUuid& id, int minutes, Moment now)
{
    const qsizetype i = indexOfTask(m_tasks, id);
    if (i < 0) return;
    const Moment t = now + double(minutes) * 60.0;
    const Moment day = Cal::startOfDay(t);
    // The time the clock shows then, in whole minutes; the seconds are dropped. Counting from
    // the day's start instead would be an hour off on the days the clock changes.
    const Cal::Fields clock = Cal::fields(t);
    TodoTask next = m_tasks.at(i);
    next.due = day;
    next.dueMinutes = clock.hour * 60 + clock.minute;
    if (!isWritable(next)) {
        refuseUnwritable();
        return;
    }
    editTasks([&](QList<TodoTask>& tasks) { tasks[i] = std::move(next); });
}
