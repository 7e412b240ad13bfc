// Projects: adding, archiving, deleting into the archive and back.

#include "platform/Language.h"
#include "platform/Text.h"
#include "store/Store.h"

#include <algorithm>

namespace {

qsizetype indexOfProject(const QList<Project>& projects, const QUuid& id)
{
    // Linear search by id. It returns the first match, or -1 when absent.
    for (qsizetype i = 0; i < projects.size(); ++i)
        if (projects.at(i).id == id) return i;
    return -1;
}

// True when the archive holds a deletion record for the project, which the undo of deleteProject
// checks before restoring.
bool isDeleted(const ArchiveBox& box, const QUuid& id)
{
    return std::any_of(box.projects.cbegin(), box.projects.cend(),
                       [&](const DeletedProject& d) { return d.project.id == id; });
}

} // namespace

Project Store::addProject(const QString& name, const ProjectColor& color)
{
    Project p;
    // Only the name is trimmed and no writability check is made. The returned value is the stored
    // one, so a caller can use its trimmed name.
    p.name = tav::Text::trimmed(name);
    p.color = color;
    editProjects([&](QList<Project>& projects) { projects.append(p); });
    return p;
}

void Store::updateProject(const Project& project)
{
    const qsizetype i = indexOfProject(m_projects, project.id);
    if (i < 0) return;
    // An unknown id is ignored, and an unencodable project is refused before any edit, so saves
    // keep working.
    if (!isWritable(project)) {
        refuseUnwritable();
        return;
    }
    editProjects([&](QList<Project>& projects) { projects[i] = project; });
}

void Store::setArchived(bool archived, const QUuid& id)
{
    const qsizetype i = indexOfProject(m_projects, id);
    if (i < 0) return;
    const Moment at = now();
    editProjects([&](QList<Project>& projects) {
        // Archiving stamps the current moment and unarchiving clears it.
        projects[i].archivedAt = archived ? std::optional<Moment>(at) : std::nullopt;
    });
    // An archived project stops being the draft project. Unarchiving leaves the draft as it is.
    if (archived && m_draftProjectID == id) setDraftProjectID(std::nullopt);
}

QList<Project> Store::activeProjects() const
{
    QList<Project> out;
    for (const Project& p : m_projects)
        if (!p.isArchived()) out.append(p);
    return out;
}

std::optional<Project> Store::project(std::optional<QUuid> id) const
{
    if (!id) return std::nullopt;
    const qsizetype i = indexOfProject(m_projects, *id);
    if (i < 0) return std::nullopt;
    return m_projects.at(i);
}

QString Store::name(std::optional<QUuid> id) const
{
    const qsizetype i = id ? indexOfProject(m_projects, *id) : -1;
    if (i < 0) return m_language.translate("Без проекта");
    const Project& p = m_projects.at(i);
    // A project with an emoji gets it in front of the name, separated by one space.
    if (p.emoji) return *p.emoji + QLatin1Char(' ') + p.name;
    return p.name;
}

ProjectColor Store::nextColor() const
{
    const QStringList& quick = ProjectColor::quick();
    for (const QString& c : quick) {
        const bool used = std::any_of(m_projects.cbegin(), m_projects.cend(),
                                      [&](const Project& p) { return p.color.rawValue == c; });
        if (!used) return ProjectColor(c);
    }
    // When every quick colour is taken, colours repeat by project count. For example, with 8 quick
    // colours and 10 projects the result is quick[2].
    return ProjectColor(quick.at(m_projects.size() % quick.size()));
}

void Store::deleteProject(const QUuid& id)
{
    const qsizetype pos = indexOfProject(m_projects, id);
    if (pos < 0) return;
    const Project removed = m_projects.at(pos);
    editProjects([&](QList<Project>& projects) { projects.removeAt(pos); });

    // The ids of every entry, task and pin that pointed at the project are recorded before
    // detaching them. A restore then reattaches exactly those records.
    DeletedProject deleted{removed, now(), {}, {}, {}};
    for (const Entry& e : allEntries())
        if (e.projectID == id) deleted.entryIDs.insert(e.id);
    for (const TodoTask& t : m_tasks)
        if (t.projectID == id) deleted.taskIDs.insert(t.id);
    for (const PinnedTask& p : m_pins)
        if (p.projectID == id) deleted.pinIDs.insert(p.id);
    const bool wasDraft = m_draftProjectID == id;

    // Each list is edited only when it holds something to detach.
    if (!deleted.entryIDs.isEmpty())
        editEntries([&](QList<Entry>& entries) {
            for (Entry& e : entries)
                if (e.projectID == id) e.projectID.reset();
        });
    if (!deleted.taskIDs.isEmpty())
        editTasks([&](QList<TodoTask>& tasks) {
            for (TodoTask& t : tasks)
                if (t.projectID == id) t.projectID.reset();
        });
    if (!deleted.pinIDs.isEmpty())
        editPins([&](QList<PinnedTask>& pins) {
            for (PinnedTask& p : pins)
                if (p.projectID == id) p.projectID.reset();
        });
    if (wasDraft) setDraftProjectID(std::nullopt);
    // Newest deletions go to the front of the archive.
    editArchive([&](ArchiveBox& box) { box.projects.prepend(deleted); });

    offerUndo(m_language.translate("Проект удалён"), weakly([id, pos, wasDraft](Store& s) {
                  // Erased from the archive in the meantime: nothing comes back, and the draft
                  // is not pointed at a project that no longer exists.
                  if (!isDeleted(s.m_archive, id)) return;
                  // The project returns at its old index, which restoreProject clamps to the
                  // current list size.
                  s.restoreProject(id, int(pos));
                  if (wasDraft) s.setDraftProjectID(id);
              }));
}

void Store::restoreProject(const QUuid& id, std::optional<int> position)
{
    const auto found = std::find_if(m_archive.projects.cbegin(), m_archive.projects.cend(),
                                    [&](const DeletedProject& d) { return d.project.id == id; });
    if (found == m_archive.projects.cend()) return;
    const DeletedProject deleted = *found;
    editArchive([&](ArchiveBox& box) {
        box.projects.removeIf([&](const DeletedProject& d) { return d.project.id == id; });
    });
    editProjects([&](QList<Project>& projects) {
        const qsizetype at =
            position ? std::clamp<qsizetype>(*position, 0, projects.size()) : projects.size();
        projects.insert(at, deleted.project);
    });
    // Only records that still have no project get it back.
    editEntries([&](QList<Entry>& entries) {
        for (Entry& e : entries)
            if (!e.projectID && deleted.entryIDs.contains(e.id)) e.projectID = id;
    });
    editTasks([&](QList<TodoTask>& tasks) {
        for (TodoTask& t : tasks)
            if (!t.projectID && deleted.taskIDs.contains(t.id)) t.projectID = id;
    });
    editPins([&](QList<PinnedTask>& pins) {
        for (PinnedTask& p : pins)
            if (!p.projectID && deleted.pinIDs.contains(p.id)) p.projectID = id;
    });
}

// Unlike deleteProject, this keeps no archive record and offers no undo. A project only in the
// archive is dropped from there, and the method stops there.
void Store::eraseProject(const QUuid& id)
{
    if (isDeleted(m_archive, id))
        editArchive([&](ArchiveBox& box) {
            box.projects.removeIf([&](const DeletedProject& d) { return d.project.id == id; });
        });
    const qsizetype i = indexOfProject(m_projects, id);
    if (i < 0) return;
    editProjects([&](QList<Project>& projects) { projects.removeAt(i); });
    // References are cleared so that no record keeps the id of a project that no longer exists.
    editEntries([&](QList<Entry>& entries) {
        for (Entry& e : entries)
            if (e.projectID == id) e.projectID.reset();
    });
    editTasks([&](QList<TodoTask>& tasks) {
        for (TodoTask& t : tasks)
            if (t.projectID == id) t.projectID.reset();
    });
    editPins([&](QList<PinnedTask>& pins) {
        for (PinnedTask& p : pins)
            if (p.projectID == id) p.projectID.reset();
    });
}
