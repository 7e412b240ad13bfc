#pragma once

#include "model/Entry.h"
#include "model/Extra.h"
#include "model/Project.h"
#include "model/TodoTask.h"
#include "platform/Moment.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

class AppLanguage;
class Defaults;
class QWidget;
class Store;
enum class Scheme;

// The extended self-check's groups of checks over the model and the live store. Each group adds
// its records to the store it is given, runs its checks in a fixed order and prints one check
// line per check; what a group leaves behind is what the following groups expect. A check never
// stops the run: a record that a check needs and cannot find makes that check print FAIL.
namespace SelfCheck {

// The check printer and its tally: every check goes through it, so that the status word follows
// the condition and the run can end with a status that tells whether anything failed.
class Checks {
public:
    // Prints one check line; the default prints "OK  "/"FAIL", a space and the label to
    // standard output.
    using Printer = std::function<void(bool ok, const QString& label)>;

    explicit Checks(Printer printer = {});

    // Prints the line for `label` and returns `ok`.
    bool operator()(const QString& label, bool ok);
    // Tells (on standard error) that a record a check needs was not found. The checks that need
    // it print FAIL on their own.
    void missing(const QString& what);

    int failures() const { return m_failures; }
    int count() const { return int(m_lines.size()); }
    struct Line {
        bool ok;
        QString label;
    };
    const QList<Line>& lines() const { return m_lines; }

private:
    Printer m_printer;
    QList<Line> m_lines;
    int m_failures = 0;
};

// What the groups share: the store, its settings, one moment read once before the first check,
// the output folder, the printer, and the project "Клиент" once the deletion checks made it.
struct Context {
    Store& store;
    Defaults& defaults;
    Moment now;
    QString folder;
    Checks& check;
    // Blocks the main thread for a number of seconds (the live run sleeps; a run on a fake
    // clock moves the clock on).
    std::function<void(double seconds)> wait;
    std::optional<Project> client;
    // Runs a step on the main thread some seconds from now: the pictures of hosted() are
    // written by such steps. None writes them at once.
    std::function<void(double seconds, std::function<void()> step)> later = {};
};

// The synchronous groups, in the order they run. Returns the number of FAIL lines they printed.
int runGroups(Context& context);
// The groups of the second half of the run (the year review and the clicks, the task board,
// expenses and fixed prices, the time fields, the closed month, the automatic report and the
// report). Returns the
// number of FAIL lines they printed.
// `onboarding` pictures the onboarding's pages between the task pages and the report group.
int runSecondHalf(Context& context, const std::function<void()>& onboarding = {});
// What the later steps of the run expect in the store and the settings after the groups.
void stage(Context& context);

// The groups one by one, in their order.
void recordCompatibility(Context& c);
void deletionUndo(Context& c);
void taskOrder(Context& c);
void dueDates(Context& c);
void dueReminders(Context& c);
void priorityAndClearing(Context& c);
void archive(Context& c);
void recentsPinsAndArchivedProjects(Context& c);
void entrySearch(Context& c);
void splitAndMerge(Context& c);
void exportReports(Context& c);
void exportRoundingAndPdf(Context& c);
void backups(Context& c);
void yearReview(Context& c);
void taskBoard(Context& c);
void expensesAndFixedPrices(Context& c);
void timeFields(Context& c);
void closedMonth(Context& c);
void autoReportSchedule(Context& c);
void taskPages(Context& c);
void reports(Context& c);

// ---- Fixture helpers shared by the groups.

// A finished entry with a fresh id: no countdown, no emoji, no open pause.
Entry finished(const QString& title, std::optional<QUuid> projectID, Moment start, Moment end,
               const QString& note = QString(), double pausedTotal = 0);
// The first entry, task or project with exactly this title or name.
std::optional<Entry> entryTitled(const Store& store, const QString& title);
std::optional<TodoTask> taskTitled(const Store& store, const QString& title);
std::optional<Project> projectNamed(const Store& store, const QString& name);
// Looks a record up and reports it to the printer when it is not there.
std::optional<Entry> needEntry(Context& c, const QString& title);
std::optional<TodoTask> needTask(Context& c, const QString& title);
// Removes the tasks that match, in place (no archive, no undo offer).
void removeTasks(Store& store, const std::function<bool(const TodoTask&)>& which);
// Removes every entry with the id, in place.
void removeEntries(Store& store, const QUuid& id);
// Switches an optional extra in the settings the store reads.
void setExtra(Context& c, Extra extra, bool on);
// Net seconds of two figures are the same within a second.
bool sameSeconds(double a, double b);
// A CSV text begins with the byte-order mark and the headings of the date, start, end and task
// columns in the language.
bool csvBeginsWithHeader(const QString& csv, const AppLanguage& language);

// Writes a picture of a view into the output folder as "<name>.png": the view alone in a window
// of `size`, in a colour scheme (the application's when none), on the notch's paper or on the
// window colour. The view is taken by the window and goes with it. A picture that cannot be
// written is skipped silently.
enum class Paper { window, notch };
void picture(Context& c, QWidget* view, QSize size, const QString& name,
             std::optional<Scheme> scheme = std::nullopt, Paper paper = Paper::window);
// Shows a view in a window of its own, `size` large, in the dark appearance (the view in its own
// scheme when one is given), and writes the window's picture "<folder>/<name>.png" `delay`
// seconds later; then the window goes. The window is on screen meanwhile, as the user would see
// it.
void hosted(Context& c, QWidget* view, QSize size, const QString& name, double delay,
            std::optional<Scheme> scheme = std::nullopt);

} // namespace SelfCheck
