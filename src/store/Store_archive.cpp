// The archive box: counts, restoring tasks and notes, emptying it.

#include "store/Store.h"

#include <algorithm>

namespace {

// The record of the first item with the id, if any.
template <typename T>
std::optional<T> findArchived(const QList<ArchiveItem<T>>& list, const QUuid& id)
{
    const auto found = std::find_if(list.cbegin(), list.cend(),
                                    [&](const ArchiveItem<T>& a) { return a.item.id == id; });
    if (found == list.cend()) return std::nullopt;
    return found->item;
}

} // namespace

int Store::archiveCount() const
{
    // Projects flagged as archived stay in the main project list, so they are counted here on top
    // of the archive box's own five lists.
    const qsizetype archived = std::count_if(m_projects.cbegin(), m_projects.cend(),
                                             [](const Project& p) { return p.isArchived(); });
    return int(m_archive.entries.size() + m_archive.tasks.size() + m_archive.notes.size() +
               m_archive.projects.size() + m_archive.expenses.size() + archived);
}

QList<Project> Store::archivedProjects() const
{
    QList<Project> out;
    for (const Project& p : m_projects)
        if (p.isArchived()) out.append(p);
    return out;
}

void Store::restoreTask(const QUuid& id)
{
    // The copy is taken before the record is removed, because the removal below would leave
    // nothing to restore.
    const std::optional<TodoTask> task = findArchived(m_archive.tasks, id);
    // An unknown id changes nothing.
    if (!task) return;
    // Every archived record with this id is removed, not only the first one found.
    editArchive([&](ArchiveBox& box) {
        box.tasks.removeIf([&](const ArchiveItem<TodoTask>& a) { return a.item.id == id; });
    });
    // The restored task goes to the end of the task list.
    editTasks([&](QList<TodoTask>& tasks) { tasks.append(*task); });
}

void Store::restoreNote(const QUuid& id)
{
    const std::optional<Note> note = findArchived(m_archive.notes, id);
    if (!note) return;
    editArchive([&](ArchiveBox& box) {
        box.notes.removeIf([&](const ArchiveItem<Note>& a) { return a.item.id == id; });
    });
    editNotes([&](QList<Note>& notes) { notes.append(*note); });
}

void Store::eraseArchive()
{
    // All five lists of the box are emptied at once.
    setArchive(ArchiveBox{});
    // The pending undo is dropped too, since its restores would look in the box just emptied.
    setUndoOffer(std::nullopt);
}
