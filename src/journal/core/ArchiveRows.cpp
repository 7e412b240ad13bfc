/*
 * Turns the store's archive into the archive page's rows and carries out a row's restore or erase.
 * One builder per kind reads its archive list and fills in the title, detail and dot colour;
 * projects also read the archived ones that are still in the store. sections keeps the five lists
 * in a fixed order and drops the empty ones. restore and erase dispatch on the row's kind. Erasing
 * an expense, task or note edits the archive lists directly through editArchive.
 */
#include "journal/core/ArchiveRows.h"

#include "model/Fmt.h"
#include "platform/Language.h"
#include "store/Store.h"

#include <algorithm>

namespace ArchiveRows {

namespace {

QString projectTitle(const Project& p)
{
    return p.emoji ? *p.emoji + u' ' + p.name : p.name;
}

std::optional<ProjectColor> colorOf(const Store& store, std::optional<QUuid> projectID)
{
    // A record without a project, or one whose project the store does not return, gets the neutral
    // dot.
    const std::optional<Project> p = store.project(projectID);
    if (!p) return std::nullopt;
    return p->color;
}

// Every item with the id leaves the list.
template <typename T> void dropItems(QList<ArchiveItem<T>>& list, const QUuid& id)
{
    list.removeIf([&](const ArchiveItem<T>& a) { return a.item.id == id; });
}

QList<Row> projectRows(const Store& store, const AppLanguage& language)
{
    QList<Row> rows;
    // Archived projects come first, then deleted ones, each in the store's order. An archived
    // project with no archive date gets an empty detail.
    for (const Project& p : store.archivedProjects())
        rows.append({Kind::archivedProject, p.id, projectTitle(p),
                     p.archivedAt ? dateText(language, *p.archivedAt) : QString(), p.color});
    for (const DeletedProject& d : store.archive().projects)
        rows.append({Kind::deletedProject, d.project.id, projectTitle(d.project),
                     dateText(language, d.deletedAt), d.project.color});
    return rows;
}

QList<Row> entryRows(const Store& store, const AppLanguage& language)
{
    QList<Row> rows;
    for (const ArchiveItem<Entry>& a : store.archive().entries) {
        const Entry& e = a.item;
        // A running entry counts to its deletion.
        const double net =
            std::max(0.0, (e.end.value_or(a.deletedAt) - e.start) - e.paused(a.deletedAt));
        // An untitled entry shows its project's name from store.name instead, and expenses below
        // do the same.
        rows.append(
            {Kind::entry, e.id, e.title.isEmpty() ? store.name(e.projectID) : e.title,
             Fmt::short_(language, net) + QStringLiteral(", ") + dateText(language, a.deletedAt),
             colorOf(store, e.projectID)});
    }
    return rows;
}

QList<Row> expenseRows(const Store& store, const AppLanguage& language)
{
    QList<Row> rows;
    const QString currency = Fmt::currency(store.defaults());
    for (const ArchiveItem<Expense>& a : store.archive().expenses) {
        const Expense& x = a.item;
        rows.append({Kind::expense, x.id, x.title.isEmpty() ? store.name(x.projectID) : x.title,
                     Fmt::money(language, currency, x.amount) + QStringLiteral(", ") +
                         dateText(language, a.deletedAt),
                     colorOf(store, x.projectID)});
    }
    return rows;
}

QList<Row> taskRows(const Store& store, const AppLanguage& language)
{
    QList<Row> rows;
    for (const ArchiveItem<TodoTask>& a : store.archive().tasks) {
        const TodoTask& t = a.item;
        // A task's emoji goes before its title with a space, the same way a project's does.
        rows.append({Kind::task, t.id, t.emoji ? *t.emoji + u' ' + t.title : t.title,
                     dateText(language, a.deletedAt), colorOf(store, t.projectID)});
    }
    return rows;
}

QList<Row> noteRows(const Store& store, const AppLanguage& language)
{
    QList<Row> rows;
    for (const ArchiveItem<Note>& a : store.archive().notes)
        rows.append({Kind::note, a.item.id, a.item.title(language), dateText(language, a.deletedAt),
                     std::nullopt});
    return rows;
}

} // namespace

QList<Section> sections(const Store& store, const AppLanguage& language)
{
    // All five lists are built even when empty. The filter keeps their order and drops the empty
    // ones, so a page with only notes gets a single section.
    const Section all[] = {
        {"Проекты", projectRows(store, language)}, {"Записи", entryRows(store, language)},
        {"Расходы", expenseRows(store, language)}, {"Задачи", taskRows(store, language)},
        {"Заметки", noteRows(store, language)},
    };
    QList<Section> shown;
    for (const Section& s : all)
        if (!s.rows.isEmpty()) shown.append(s);
    return shown;
}

QString dateText(const AppLanguage& language, Moment moment)
{
    // Day and abbreviated month from the skeleton "dMMM" in the language, followed by the time,
    // joined by a comma.
    return Fmt::formatter(language, QString(), QStringLiteral("dMMM")).format(moment) +
           QStringLiteral(", ") + Fmt::time(language, moment);
}

void restore(Store& store, const Row& row)
{
    switch (row.kind) {
    case Kind::archivedProject:
        // An archived project was never deleted, so restoring it only clears its archived state.
        store.setArchived(false, row.id);
        return;
    case Kind::deletedProject:
        store.restoreProject(row.id, std::nullopt);
        return;
    case Kind::entry:
        store.restoreEntry(row.id);
        return;
    case Kind::expense:
        store.restoreExpense(row.id);
        return;
    case Kind::task:
        store.restoreTask(row.id);
        return;
    case Kind::note:
        store.restoreNote(row.id);
        return;
    }
}

void erase(Store& store, const Row& row)
{
    const QUuid& id = row.id;
    switch (row.kind) {
    // Both project kinds are erased through eraseProject.
    case Kind::archivedProject:
    case Kind::deletedProject:
        store.eraseProject(id);
        return;
    case Kind::entry:
        store.eraseEntry(id);
        return;
    case Kind::expense:
        // Expenses, tasks and notes are removed from the archive lists only, and every item with
        // the row's id goes.
        store.editArchive([&](ArchiveBox& b) { dropItems(b.expenses, id); });
        return;
    case Kind::task:
        store.editArchive([&](ArchiveBox& b) { dropItems(b.tasks, id); });
        return;
    case Kind::note:
        store.editArchive([&](ArchiveBox& b) { dropItems(b.notes, id); });
        return;
    }
}

} // namespace ArchiveRows
