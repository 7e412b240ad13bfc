// Tasks, notes and pins.

#include "model/Cal.h"
#include "model/Extra.h"
#include "model/SmartInput.h"
#include "platform/Language.h"
#include "platform/Text.h"
#include "store/DueDate.h"
#include "store/Store.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Stands in as the sort key for a missing or NaN rank, due moment or update time, which places
// those items last.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Returns the first index with this id, or -1.
template <typename T> qsizetype indexOfId(const QList<T>& list, const QUuid& id)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).id == id) return i;
    return -1;
}

// True when an archived item carries this id. Undo closures use it to restore only what is still
// in the archive.
template <typename T> bool containsId(const QList<ArchiveItem<T>>& list, const QUuid& id)
{
    return std::any_of(list.cbegin(), list.cend(),
                       [&](const ArchiveItem<T>& a) { return a.item.id == id; });
}

} // namespace

bool Store::extraOn(Extra extra) const
{
    return extra.isOn(m_defaults);
}

// ---- Tasks.

void Store::addTask(const QString& line, std::optional<QUuid> projectID, std::optional<Moment> due,
                    std::optional<int> dueMinutes, int priority, std::optional<QString> emoji)
{
    QString title;
    std::optional<int> minutes;
    // With smart input on, the parsed project and priority override the arguments. The due date is
    // read from the text only when the dueDates extra is also on.
    if (extraOn(Extra::smartInput)) {
        const SmartInput::Parsed parsed =
            SmartInput::parse(line, activeProjects(), extraOn(Extra::dueDates), now());
        title = parsed.title;
        if (parsed.projectID) projectID = parsed.projectID;
        if (parsed.priority) priority = *parsed.priority;
        // A due word sets the day without a time; the duration is of no use to a task.
        if (parsed.due) {
            due = parsed.due;
            minutes = std::nullopt;
        } else {
            minutes = due ? dueMinutes : std::nullopt;
        }
    } else {
        const QString trimmed = tav::Text::trimmed(line);
        qsizetype run = 0;
        while (run < trimmed.size() && trimmed.at(run) == QLatin1Char('!'))
            ++run;
        // Without smart input, a leading run of one to three '!' sets the priority. For example,
        // "!!fix" gives priority 2 and title "fix", while "!!!!x" keeps its marks in the title and
        // the given priority.
        if (run >= 1 && run <= 3) {
            priority = int(run);
            title = tav::Text::trimmed(trimmed.mid(run));
        } else {
            title = trimmed;
        }
        minutes = due ? dueMinutes : std::nullopt;
    }
    // A line that leaves no title adds nothing.
    if (title.isEmpty()) return;

    TodoTask task;
    task.title = title;
    task.projectID = projectID;
    task.created = now();
    task.priority = priority;
    task.emoji = std::move(emoji);
    // The due moment is moved to the start of its day, and minutes survive only with a due day.
    if (due) task.due = Cal::startOfDay(*due);
    task.dueMinutes = task.due ? minutes : std::nullopt;
    if (!isWritable(task)) {
        refuseUnwritable();
        return;
    }
    const QUuid id = task.id;
    editTasks([&](QList<TodoTask>& tasks) { tasks.append(task); });
    // The task was appended, so placeByPriority then moves it among ranked tasks by its priority.
    placeByPriority(id);
}

std::optional<TodoTask> Store::task(const QUuid& id) const
{
    const qsizetype i = indexOfId(m_tasks, id);
    if (i < 0) return std::nullopt;
    return m_tasks.at(i);
}

void Store::updateTask(const TodoTask& task)
{
    const qsizetype i = indexOfId(m_tasks, task.id);
    if (i < 0) return;
    // An unknown id is ignored, and an unencodable task is refused before anything changes.
    if (!isWritable(task)) {
        refuseUnwritable();
        return;
    }
    editTasks([&](QList<TodoTask>& tasks) { tasks[i] = task; });
}

void Store::toggleTask(const QUuid& id)
{
    const qsizetype i = indexOfId(m_tasks, id);
    if (i < 0) return;
    bool nowDone = false;
    editTasks([&](QList<TodoTask>& tasks) {
        TodoTask& t = tasks[i];
        t.done = !t.done;
        // Completing a task also takes it out of progress. Reopening does not put it back.
        if (t.done) t.inProgress = false;
        nowDone = t.done;
    });
    // Undo is offered only for completing a task. It finds the task again by id because its index
    // may have changed.
    if (!nowDone) return;
    offerUndo(m_language.translate("Задача выполнена"), weakly([id](Store& s) {
                  const qsizetype at = indexOfId(s.m_tasks, id);
                  if (at < 0) return;
                  s.editTasks([&](QList<TodoTask>& tasks) { tasks[at].done = false; });
              }));
}

void Store::deleteTask(const QUuid& id)
{
    const qsizetype pos = indexOfId(m_tasks, id);
    if (pos < 0) return;
    const TodoTask task = m_tasks.at(pos);
    editTasks([&](QList<TodoTask>& tasks) { tasks.removeAt(pos); });
    editArchive([&](ArchiveBox& box) { box.tasks.prepend({task, now()}); });
    // The undo reinserts the task at its old index, clamped to the current size.
    offerUndo(m_language.translate("Задача удалена"), weakly([task, pos](Store& s) {
                  // Only what is still in the archive comes back: a task restored or erased
                  // there in the meantime is left alone.
                  if (!containsId(s.m_archive.tasks, task.id)) return;
                  s.editArchive([&](ArchiveBox& box) {
                      box.tasks.removeIf([&](const auto& a) { return a.item.id == task.id; });
                  });
                  s.editTasks([&](QList<TodoTask>& tasks) {
                      tasks.insert(std::min(pos, tasks.size()), task);
                  });
              }));
}

void Store::clearDoneTasks()
{
    // Indexes are recorded in ascending order so that reinserting in that order rebuilds the list.
    QList<std::pair<qsizetype, TodoTask>> cleared;
    for (qsizetype i = 0; i < m_tasks.size(); ++i)
        if (m_tasks.at(i).done) cleared.append({i, m_tasks.at(i)});
    if (cleared.isEmpty()) return;
    editTasks(
        [](QList<TodoTask>& tasks) { tasks.removeIf([](const TodoTask& t) { return t.done; }); });
    const Moment at = now();
    editArchive([&](ArchiveBox& box) {
        QList<ArchiveItem<TodoTask>> items;
        items.reserve(cleared.size());
        for (const auto& [pos, task] : cleared)
            items.append({task, at});
        // The cleared tasks go ahead of older archive items, keeping their list order.
        box.tasks = items + box.tasks;
    });
    offerUndo(m_language.translate("Выполненные задачи удалены"), weakly([cleared](Store& s) {
                  // Only the tasks still in the archive come back.
                  QSet<QUuid> present;
                  for (const auto& [pos, task] : cleared)
                      if (containsId(s.m_archive.tasks, task.id)) present.insert(task.id);
                  if (present.isEmpty()) return;
                  s.editArchive([&](ArchiveBox& box) {
                      box.tasks.removeIf(
                          [&](const auto& a) { return present.contains(a.item.id); });
                  });
                  // For example, with b and d cleared from [a,b,c,d], the list is [a,c]. Inserting
                  // b at 1 gives [a,b,c] and d at 3 gives [a,b,c,d].
                  s.editTasks([&](QList<TodoTask>& tasks) {
                      for (const auto& [pos, task] : cleared)
                          if (present.contains(task.id))
                              tasks.insert(std::min(pos, tasks.size()), task);
                  });
              }));
}

QList<TodoTask> Store::openTasks() const
{
    // The clock and the setting are read once; the keys are worked out before the sort, so
    // the order cannot change while it is being sorted.
    const bool dueOn = extraOn(Extra::dueDates);
    const Moment current = now();
    struct Key {
        bool dueNow;
        double rank;
        int priority;
        double dueAt;
        qsizetype pos;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(m_tasks.size()));
    // Due days repeat; each day's calendar work is done once per call.
    QHash<double, Interval> days;
    for (qsizetype i = 0; i < m_tasks.size(); ++i) {
        const TodoTask& t = m_tasks.at(i);
        if (t.done) continue;
        // dueAt stays 0 for every task while due dates are off, so it never decides the order.
        Key k{false, kInfinity, t.priority, 0, i};
        if (t.rank && !std::isnan(*t.rank)) k.rank = *t.rank;
        if (dueOn) {
            k.dueAt = kInfinity;
            if (t.due) {
                auto day = days.constFind(t.due->secs);
                if (day == days.cend()) day = days.insert(t.due->secs, Cal::day(*t.due));
                const Moment m = DueDate::moment(*day, t.dueMinutes);
                // A due moment that comes out NaN sorts as if there were no due date.
                k.dueAt = std::isnan(m.secs) ? kInfinity : m.secs;
                k.dueNow = m <= current;
            }
        }
        keys.push_back(k);
    }
    // Order: due now or past first, then manual rank (unranked after ranked), then higher
    // priority, then earlier due, then list position.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.dueNow != b.dueNow) return a.dueNow;
        if (a.rank != b.rank) return a.rank < b.rank;
        if (a.priority != b.priority) return a.priority > b.priority;
        if (a.dueAt != b.dueAt) return a.dueAt < b.dueAt;
        return a.pos < b.pos;
    });
    QList<TodoTask> out;
    out.reserve(qsizetype(keys.size()));
    for (const Key& k : keys)
        out.append(m_tasks.at(k.pos));
    return out;
}

QList<TodoTask> Store::doneTasks() const
{
    QList<TodoTask> out;
    // Done tasks are read from the back, so the last one in m_tasks comes first.
    for (auto it = m_tasks.crbegin(); it != m_tasks.crend(); ++it)
        if (it->done) out.append(*it);
    return out;
}

void Store::moveOpenTasks(const QList<int>& from, int to)
{
    // from holds indexes into the openTasks order. Out-of-range indexes are ignored, and to is
    // clamped to 0..count.
    const QList<TodoTask> open = openTasks();
    const qsizetype count = open.size();
    std::vector<bool> moving(size_t(count), false);
    for (int p : from)
        if (p >= 0 && p < count) moving[size_t(p)] = true;
    const qsizetype dest = std::clamp<qsizetype>(to, 0, count);
    QList<TodoTask> order;
    order.reserve(count);
    // Moved tasks keep their relative order and land before the task originally at dest. For
    // example, [a,b,c,d] with from {0} and to 3 becomes [b,c,a,d].
    for (qsizetype i = 0; i < dest; ++i)
        if (!moving[size_t(i)]) order.append(open.at(i));
    for (qsizetype i = 0; i < count; ++i)
        if (moving[size_t(i)]) order.append(open.at(i));
    for (qsizetype i = dest; i < count; ++i)
        if (!moving[size_t(i)]) order.append(open.at(i));
    // Every open task then gets a rank equal to its new index.
    rerank(order);
}

void Store::setPriority(int priority, const QUuid& id)
{
    const qsizetype i = indexOfId(m_tasks, id);
    if (i < 0) return;
    editTasks([&](QList<TodoTask>& tasks) { tasks[i].priority = priority; });
    // placeByPriority only reorders when a manual order already exists.
    placeByPriority(id);
}

void Store::setProject(std::optional<QUuid> projectID, const QUuid& id)
{
    const qsizetype i = indexOfId(m_tasks, id);
    if (i < 0) return;
    // Unlike addTask, no writability check is made here.
    editTasks([&](QList<TodoTask>& tasks) { tasks[i].projectID = projectID; });
}

void Store::moveTask(const QUuid& id, bool inProgress)
{
    const qsizetype i = indexOfId(m_tasks, id);
    if (i < 0) return;
    editTasks([&](QList<TodoTask>& tasks) {
        // Moving a task between columns also reopens a done one.
        tasks[i].done = false;
        tasks[i].inProgress = inProgress;
    });
}

void Store::completeTask(const QUuid& id)
{
    const qsizetype i = indexOfId(m_tasks, id);
    if (i < 0 || m_tasks.at(i).done) return;
    // Only an open task is completed. Going through toggleTask also offers the undo.
    toggleTask(id);
}

void Store::placeByPriority(const QUuid& id)
{
    // Without a manual order the display order follows the priority anyway.
    const bool ranked = std::any_of(m_tasks.cbegin(), m_tasks.cend(),
                                    [](const TodoTask& t) { return !t.done && t.rank; });
    if (!ranked) return;
    const qsizetype i = indexOfId(m_tasks, id);
    if (i < 0) return;
    const TodoTask task = m_tasks.at(i);
    QList<TodoTask> order = openTasks();
    order.removeIf([&](const TodoTask& t) { return t.id == id; });
    // The task goes before the first one of lower priority, that is, after all of equal or higher
    // priority. With priorities [3,2,2,1], a new 2 lands before the 1.
    const auto lower = std::find_if(order.cbegin(), order.cend(),
                                    [&](const TodoTask& t) { return t.priority < task.priority; });
    order.insert(lower - order.cbegin(), task);
    rerank(order);
}

void Store::rerank(const QList<TodoTask>& order)
{
    // Maps each id to its index in m_tasks, so ranks are written without searching. Tasks not in
    // order keep their rank.
    QHash<QUuid, qsizetype> first;
    first.reserve(m_tasks.size());
    // Backwards, so that the first task of a repeated id is the one kept.
    for (qsizetype i = m_tasks.size() - 1; i >= 0; --i)
        first.insert(m_tasks.at(i).id, i);
    editTasks([&](QList<TodoTask>& tasks) {
        for (qsizetype p = 0; p < order.size(); ++p) {
            const auto at = first.constFind(order.at(p).id);
            // Ranks are the positions in order, 0, 1, 2 and so on.
            if (at != first.cend()) tasks[*at].rank = double(p);
        }
    });
}

// ---- Notes.

Note Store::addNote(const QString& text)
{
    Note n;
    n.text = text;
    n.created = now();
    // A new note starts with its update time equal to its creation time.
    n.updated = n.created;
    editNotes([&](QList<Note>& notes) { notes.append(n); });
    return n;
}

std::optional<Note> Store::note(std::optional<QUuid> id) const
{
    if (!id) return std::nullopt;
    const qsizetype i = indexOfId(m_notes, *id);
    if (i < 0) return std::nullopt;
    return m_notes.at(i);
}

void Store::updateNote(const QUuid& id, const QString& text)
{
    const qsizetype i = indexOfId(m_notes, id);
    // Texts that differ only in their Unicode composition are the same text.
    if (i < 0 || tav::Text::canonicalEqual(m_notes.at(i).text, text)) return;
    editNotes([&](QList<Note>& notes) {
        notes[i].text = text;
        notes[i].updated = now();
    });
}

void Store::deleteNote(const QUuid& id)
{
    const std::optional<Note> found = note(id);
    if (!found) return;
    editNotes(
        [&](QList<Note>& notes) { notes.removeIf([&](const Note& n) { return n.id == id; }); });
    // A blank note is removed without an archive record or undo.
    if (tav::Text::isBlank(found->text)) return;
    const Note kept = *found;
    editArchive([&](ArchiveBox& box) { box.notes.prepend({kept, now()}); });
    offerUndo(m_language.translate("Заметка удалена"), weakly([kept](Store& s) {
                  // Only a note still in the archive comes back.
                  if (!containsId(s.m_archive.notes, kept.id)) return;
                  s.editArchive([&](ArchiveBox& box) {
                      box.notes.removeIf([&](const auto& a) { return a.item.id == kept.id; });
                  });
                  s.editNotes([&](QList<Note>& notes) { notes.append(kept); });
              }));
}

QList<Note> Store::sortedNotes() const
{
    // Most recently updated first. A NaN update time sorts last, and ties keep list order.
    QList<Note> out = m_notes;
    auto key = [](const Note& n) {
        return std::isnan(n.updated.secs) ? -kInfinity : n.updated.secs;
    };
    std::stable_sort(out.begin(), out.end(),
                     [&](const Note& a, const Note& b) { return key(a) > key(b); });
    return out;
}

void Store::dropBlankNotes()
{
    const auto drop = [this](const Note& n) {
        // Blank notes are dropped unless m_heldNotes holds them. The list is edited only when
        // something drops.
        return tav::Text::isBlank(n.text) && !m_heldNotes.isHeld(n.id);
    };
    if (std::any_of(m_notes.cbegin(), m_notes.cend(), drop))
        editNotes([&](QList<Note>& notes) { notes.removeIf(drop); });
}

// ---- Pins.

void Store::pin(const QString& title, std::optional<QUuid> projectID, std::optional<QString> emoji)
{
    // At most three pins. A pin with the same project and a canonically equal title is refused
    // silently.
    if (m_pins.size() >= 3 || isPinned(title, projectID)) return;
    PinnedTask p;
    p.title = title;
    p.projectID = projectID;
    p.emoji = std::move(emoji);
    editPins([&](QList<PinnedTask>& pins) { pins.append(p); });
}

bool Store::isPinned(const QString& title, std::optional<QUuid> projectID) const
{
    return std::any_of(m_pins.cbegin(), m_pins.cend(), [&](const PinnedTask& p) {
        return p.projectID == projectID && tav::Text::canonicalEqual(p.title, title);
    });
}

void Store::unpin(const QString& title, std::optional<QUuid> projectID)
{
    if (!isPinned(title, projectID)) return;
    // Removes every pin that matches, not only the first.
    editPins([&](QList<PinnedTask>& pins) {
        pins.removeIf([&](const PinnedTask& p) {
            return p.projectID == projectID && tav::Text::canonicalEqual(p.title, title);
        });
    });
}

QList<PinnedTask> Store::visiblePins() const
{
    QList<PinnedTask> out;
    for (const PinnedTask& p : m_pins) {
        const std::optional<Project> proj = project(p.projectID);
        // Pins of archived projects are hidden. Pins with no project, or with an unknown one, stay
        // visible.
        if (proj && proj->isArchived()) continue;
        out.append(p);
    }
    return out;
}
