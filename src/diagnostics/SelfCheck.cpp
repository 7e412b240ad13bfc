/*
 * Implements the check printer, the two runners that call the groups in a fixed order, the staging
 * for later steps, and the fixture helpers. Each runner reads the failure count before its groups
 * and returns the difference, so one Checks object shared by both runners still yields each half's
 * own count. The lookups return the first record whose title or name matches exactly. The
 * need-variants also report a miss on standard error. Because the groups depend on what earlier
 * ones left in the store, their call order here must stay as it is.
 */
#include "diagnostics/SelfCheck.h"

#include "diagnostics/DebugSnapshots.h"
#include "platform/Settings.h"
#include "store/Store.h"

#include <cmath>
#include <cstdio>

namespace SelfCheck {

Checks::Checks(Printer printer)
    : m_printer(std::move(printer))
{
    // An empty printer is replaced with DebugSnapshots::check, so every check line is printed
    // somewhere.
    if (!m_printer)
        m_printer = [](bool ok, const QString& label) { DebugSnapshots::check(ok, label); };
}

bool Checks::operator()(const QString& label, bool ok)
{
    // Passing lines are kept as well, so count() covers every check and failures() only those that
    // failed.
    m_lines.append({ok, label});
    if (!ok) ++m_failures;
    m_printer(ok, label);
    return ok;
}

void Checks::missing(const QString& what)
{
    // A miss is only reported here; it adds no failure, and the check that needed the record fails
    // on its own.
    std::fprintf(stderr, "TAVRINE_EXTRASTEST: не найдено: %s\n", what.toUtf8().constData());
    std::fflush(stderr);
}

int runGroups(Context& c)
{
    // Subtracting this base makes the result this call's failures only, even when the same Checks
    // object ran earlier groups.
    const int before = c.check.failures();
    recordCompatibility(c);
    deletionUndo(c);
    taskOrder(c);
    dueDates(c);
    dueReminders(c);
    priorityAndClearing(c);
    archive(c);
    recentsPinsAndArchivedProjects(c);
    entrySearch(c);
    splitAndMerge(c);
    exportReports(c);
    exportRoundingAndPdf(c);
    backups(c);
    return c.check.failures() - before;
}

int runSecondHalf(Context& c, const std::function<void()>& onboarding)
{
    const int before = c.check.failures();
    yearReview(c);
    taskBoard(c);
    expensesAndFixedPrices(c);
    timeFields(c);
    closedMonth(c);
    autoReportSchedule(c);
    taskPages(c);
    // The onboarding pictures are optional and are taken after the task pages and before the
    // report group.
    if (onboarding) onboarding();
    reports(c);
    return c.check.failures() - before;
}

void stage(Context& c)
{
    Store& store = c.store;
    // The goal extra is switched on for the later steps.
    setExtra(c, Extra::goal, true);
    // The project "Клиент" of the deletion checks; the pin goes without a project when that
    // group could not make it.
    store.pin(QStringLiteral("Созвоны"),
              c.client ? std::optional<QUuid>(c.client->id) : std::nullopt);
    // The entry that the notch steps delete later, of the project "Другой" of the export checks.
    const std::optional<Project> other = projectNamed(store, QStringLiteral("Другой"));
    // When "Другой" is missing, the entry is still added, but without a project.
    if (!other) c.check.missing(QStringLiteral("проект «Другой»"));
    // The entry runs from 20 to 10 minutes before the shared moment, so it has already ended when
    // the later steps look for it.
    store.upsert(finished(QStringLiteral("Звонок"),
                          other ? std::optional<QUuid>(other->id) : std::nullopt, c.now - 1200,
                          c.now - 600));
    // The settings page opens on its main tab for its pictures.
    Settings::set(c.defaults, Settings::settingsTab, QStringLiteral("Основные"));
}

Entry finished(const QString& title, std::optional<QUuid> projectID, Moment start, Moment end,
               const QString& note, double pausedTotal)
{
    Entry e;
    e.title = title;
    e.projectID = projectID;
    e.start = start;
    e.end = end;
    e.note = note;
    e.pausedTotal = pausedTotal;
    return e;
}

std::optional<Entry> entryTitled(const Store& store, const QString& title)
{
    for (const Entry& e : store.entries())
        if (e.title == title) return e;
    return std::nullopt;
}

std::optional<TodoTask> taskTitled(const Store& store, const QString& title)
{
    for (const TodoTask& t : store.tasks())
        if (t.title == title) return t;
    return std::nullopt;
}

std::optional<Project> projectNamed(const Store& store, const QString& name)
{
    for (const Project& p : store.projects())
        if (p.name == name) return p;
    return std::nullopt;
}

std::optional<Entry> needEntry(Context& c, const QString& title)
{
    std::optional<Entry> e = entryTitled(c.store, title);
    if (!e) c.check.missing(QStringLiteral("запись «") + title + QStringLiteral("»"));
    return e;
}

std::optional<TodoTask> needTask(Context& c, const QString& title)
{
    std::optional<TodoTask> t = taskTitled(c.store, title);
    if (!t) c.check.missing(QStringLiteral("задача «") + title + QStringLiteral("»"));
    return t;
}

void removeTasks(Store& store, const std::function<bool(const TodoTask&)>& which)
{
    // Every matching task is dropped inside one editTasks call, which removeIf does in a single
    // pass.
    store.editTasks([&](QList<TodoTask>& tasks) { tasks.removeIf(which); });
}

void removeEntries(Store& store, const QUuid& id)
{
    store.editEntries([&](QList<Entry>& entries) {
        entries.removeIf([&](const Entry& e) { return e.id == id; });
    });
}

void setExtra(Context& c, Extra extra, bool on)
{
    Settings::set(c.defaults, Settings::extra[extra], on);
}

bool sameSeconds(double a, double b)
{
    // The bound is strict: 10.0 and 10.9 count as the same, while 10.0 and 11.0 do not.
    return std::fabs(a - b) < 1.0;
}

} // namespace SelfCheck
