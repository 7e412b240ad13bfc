#pragma once

#include "model/Archive.h"
#include "model/DayGroup.h"
#include "model/DayPoint.h"
#include "model/Entry.h"
#include "model/Expense.h"
#include "model/Note.h"
#include "model/PinnedTask.h"
#include "model/Project.h"
#include "model/ProjectTotal.h"
#include "model/Recent.h"
#include "model/SmartInput.h"
#include "model/TodoTask.h"
#include "platform/FileIdentity.h"
#include "platform/Moment.h"
#include "platform/Scheduler.h"
#include "store/DataFileRead.h"
#include "store/Given.h"
#include "store/HeldNotes.h"
#include "store/ProjectEconomy.h"
#include "store/UndoOffer.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUuid>
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class AppLanguage;
class Clock;
class Defaults;
class Extra;
class Feature;
struct Snapshot;
namespace tav::Files {
class Contents;
}

// The one object that owns every record the user keeps and the running timer. It loads
// data.json when it is made and saves it 400 ms after the last change, every hour (with the
// daily backup and the automatic report) and when the shell calls saveNow() at the end.
//
// A long history is read at the start only as far as the running timer (the front); the rest is
// read once the panel is up (completeLoading()). Until it is in, the front serves only the
// panel's drawing: running() and the current title, emoji and project. Every other reader of the
// entries and every change, the timer's own included, first waits for the rest, so nothing is
// changed before the history is whole or found damaged.
//
// Every write of a published property, by a store operation or from outside, is announced by
// aboutToChange() before it takes effect (that announcement schedules the save) and by
// changed() with the fields written once it has.
//
// The store plays no sound and reads no global language: it announces its clicks with
// soundRequested() for the shell to play, and writes its few texts (undo offers, "Без
// проекта") in the language of its Deps.
class Store : public QObject {
    Q_OBJECT
public:
    // Runs a job away from the caller and gives back what waits for its end.
    using Background = std::function<std::function<void()>(std::function<void()>)>;

    // What the store is built on. The program's start passes the real ones; tests pass fakes.
    struct Deps {
        QString dataFolder;
        Defaults& defaults;
        Clock& clock;
        Scheduler& scheduler;
        const AppLanguage& language;
        // What read data.json ahead of the store (the program's start reads it on a thread of
        // its own); waits for it when it is not done yet. Empty: the store reads the file itself.
        std::function<DataFileRead()> readAhead = {};
        // Where the copies of the file read are made (the previous copy and the day's backup),
        // begun once the program has settled (completeLoading()). Empty: here, as the file is
        // read (a long history's once the rest of it is in).
        Background background = {};
    };

    // The clicks of the timer.
    enum class Sound { start, stop };
    Q_ENUM(Sound)

    // The published properties, for changed().
    enum class Field : unsigned {
        projects = 1u << 0,
        entries = 1u << 1,
        draftTitle = 1u << 2,
        draftProjectID = 1u << 3,
        draftDuration = 1u << 4,
        draftEmoji = 1u << 5,
        tasks = 1u << 6,
        notes = 1u << 7,
        pins = 1u << 8,
        archive = 1u << 9,
        expenses = 1u << 10,
        lockedBefore = 1u << 11,
        undoOffer = 1u << 12,
    };
    Q_DECLARE_FLAGS(Fields, Field)

    // Why data.json is left exactly as it is for this run: it exists but could not be read,
    // or it could not be decoded and no copy of it could be made. While this is set no save
    // writes data.json, so the user's file survives until they look after it.
    struct HeldDataFile {
        enum class Why { unreadable, damagedNotCopied };
        Why why;
        QString reason; // the error's description
    };

    // A save that could not write its file, for the user to be told: the file, the system's
    // error number (0 for a document that cannot be coded) and its text.
    struct SaveFailure {
        QString path;
        int error = 0;
        QString reason;
        friend bool operator==(const SaveFailure&, const SaveFailure&) = default;
    };

    // Runs on the hourly tick after the save and the backup (the automatic report).
    using HourlyHook = std::function<void(Store&, Moment)>;

    static constexpr double saveDelay = 0.4;
    static constexpr double hourlyPeriod = 3600.0;
    static constexpr double undoLifetime = 6.0;

    explicit Store(const Deps& deps, QObject* parent = nullptr);
    ~Store() override;

    // ---- Published state. Each setter and edit announces the change and schedules the save.
    const QList<Project>& projects() const { return m_projects; }
    void setProjects(QList<Project> v) { assign(Field::projects, m_projects, std::move(v)); }
    const QList<Entry>& entries() const { return allEntries(); }
    void setEntries(QList<Entry> v)
    {
        assign(Field::entries, m_entries, std::move(v), [this] { makeRoomForStarts(); });
    }
    const QString& draftTitle() const { return m_draftTitle; }
    void setDraftTitle(QString v) { assign(Field::draftTitle, m_draftTitle, std::move(v)); }
    const std::optional<QUuid>& draftProjectID() const { return m_draftProjectID; }
    void setDraftProjectID(std::optional<QUuid> v)
    {
        assign(Field::draftProjectID, m_draftProjectID, std::move(v));
    }
    const std::optional<double>& draftDuration() const { return m_draftDuration; }
    void setDraftDuration(std::optional<double> v)
    {
        assign(Field::draftDuration, m_draftDuration, std::move(v));
    }
    const std::optional<QString>& draftEmoji() const { return m_draftEmoji; }
    void setDraftEmoji(std::optional<QString> v)
    {
        assign(Field::draftEmoji, m_draftEmoji, std::move(v));
    }
    const QList<TodoTask>& tasks() const { return m_tasks; }
    void setTasks(QList<TodoTask> v) { assign(Field::tasks, m_tasks, std::move(v)); }
    const QList<Note>& notes() const { return m_notes; }
    void setNotes(QList<Note> v) { assign(Field::notes, m_notes, std::move(v)); }
    const QList<PinnedTask>& pins() const { return m_pins; }
    void setPins(QList<PinnedTask> v) { assign(Field::pins, m_pins, std::move(v)); }
    const ArchiveBox& archive() const { return m_archive; }
    void setArchive(ArchiveBox v) { assign(Field::archive, m_archive, std::move(v)); }
    const QList<Expense>& expenses() const { return m_expenses; }
    void setExpenses(QList<Expense> v) { assign(Field::expenses, m_expenses, std::move(v)); }
    const std::optional<Moment>& lockedBefore() const { return m_lockedBefore; }
    void setLockedBefore(std::optional<Moment> v)
    {
        assign(Field::lockedBefore, m_lockedBefore, std::move(v));
    }
    const std::optional<UndoOffer>& undoOffer() const { return m_undoOffer; }
    void setUndoOffer(std::optional<UndoOffer> v)
    {
        assign(Field::undoOffer, m_undoOffer, std::move(v));
    }

    // In-place edits of the lists: `edit` gets the list (or box) to change. One announcement
    // for the whole edit. The operations of the store are written with these.
    template <typename F> void editProjects(F&& edit) { change(Field::projects, m_projects, edit); }
    template <typename F> void editEntries(F&& edit)
    {
        if (!completeHistory()) return;
        m_entriesSpan.reset();
        change(Field::entries, m_entries, edit);
    }
    // Where an edit of the entries falls, told by the edit so that the views can follow it
    // without reading every entry again: the `removed` entries from position `at` on are
    // replaced by `added` entries there; all the others stay as they were, in the same order.
    struct EntriesSpan {
        qsizetype at = 0;
        qsizetype removed = 0;
        qsizetype added = 0;
        // The revision of the entries the edit started from (see entriesRevision()).
        quint64 from = 0;
    };
    template <typename F> void editEntries(EntriesSpan span, F&& edit)
    {
        if (!completeHistory()) return;
        span.from = m_entriesRevision;
        m_entriesSpan = span;
        const RunningBefore before = runningBefore(span);
        willChange();
        edit(m_entries);
        followRunning(span, before);
        didChange(Field::entries);
    }
    // Counts the changes of the entries.
    quint64 entriesRevision() const { return m_entriesRevision; }
    // The span of the last change of the entries when its edit told it, else nothing. It leads
    // from its `from` to entriesRevision(): a view that has followed every change up to `from`
    // follows this one by the span alone.
    const std::optional<EntriesSpan>& entriesSpan() const { return m_entriesSpan; }
    template <typename F> void editTasks(F&& edit) { change(Field::tasks, m_tasks, edit); }
    template <typename F> void editNotes(F&& edit) { change(Field::notes, m_notes, edit); }
    template <typename F> void editPins(F&& edit) { change(Field::pins, m_pins, edit); }
    template <typename F> void editArchive(F&& edit) { change(Field::archive, m_archive, edit); }
    template <typename F> void editExpenses(F&& edit) { change(Field::expenses, m_expenses, edit); }

    // ---- The data file.
    // The location of data.json.
    const QString& fileURL() const { return m_fileURL; }
    // The location of data.json in a data folder.
    static QString dataFileIn(const QString& dataFolder);
    // True when no data file existed at start.
    bool isFirstLaunch() const { return m_isFirstLaunch; }
    // Completes the start's reading away from the caller: the rest of a long history is read on
    // threads of its own and joins the front on this thread when it is in, and the copies of the
    // file read are made once the whole of it has decoded. The program calls it once the panel
    // has first been drawn; whatever needs the history or writes before then completes it at
    // once.
    void completeLoading();
    // True while part of the history is still being read.
    bool readingEntries() const { return m_rest != nullptr; }
    // Where the copy of a data file that could not be decoded was put.
    const std::optional<QString>& damagedDataCopy() const { return m_damagedDataCopy; }
    // Set when data.json is left untouched for this run (see HeldDataFile).
    const std::optional<HeldDataFile>& heldDataFile() const { return m_heldDataFile; }
    // Set once another program has replaced data.json since this one read or wrote it: the
    // other file stays as data.json, and this run's saves go to this copy beside it
    // ("data.conflict-<seconds>.json") from then on.
    const std::optional<QString>& conflictCopy() const { return m_conflictCopy; }
    // The conflict copies beside data.json now, this run's and earlier runs', oldest first.
    QStringList conflictCopies() const { return copiesBeside(QStringLiteral("conflict")); }
    // The copies of a damaged data.json beside it now ("data.broken-<seconds>.json"), this run's
    // and earlier runs', oldest first: the history each held is there and nowhere else.
    QStringList damagedCopies() const { return copiesBeside(QStringLiteral("broken")); }
    // The failure of the last save; none after a save that worked.
    const std::optional<SaveFailure>& saveFailure() const { return m_saveFailure; }

    // Whether a record can be written to data.json as it is: every date within the years the
    // file holds, every number finite. The store refuses operations that would store one that
    // cannot; editors ask before they offer to save.
    static bool isWritable(const Entry& entry);
    static bool isWritable(const TodoTask& task);
    static bool isWritable(const Project& project);

    // Writes the whole state to data.json at once, atomically, after making the data folder
    // again if it has gone. A failure is logged, announced by saveFailed() and the file on disk
    // stays as it was; the next change tries again. When another program has replaced
    // data.json, the state goes to the conflict copy instead (see conflictCopy()). True when
    // the file was written.
    bool save();
    // The save at termination: drops the pending delayed save and saves.
    bool saveNow();

    // The work of the hourly tick after the save and the backup; empty by default.
    void setHourlyHook(HourlyHook hook) { m_hourlyHook = std::move(hook); }

    // ---- Undo offer.
    // Publishes a new offer, dropping any earlier one without running it; it lapses after
    // six seconds. `restore` should hold the store weakly: see weakly().
    void offerUndo(const QString& message, std::function<void()> restore);
    // Runs the pending offer's action, if any, and clears the offer.
    void performUndo();

    // ---- Closed months.
    // lockedBefore while the setting "extra.closeMonths" is on (read at every call).
    std::optional<Moment> closedBefore() const;
    // A finished entry that starts strictly before closedBefore().
    bool isClosed(const Entry& entry) const;
    // The interval ends at or before closedBefore().
    bool isMonthClosed(const Interval& interval) const;

    // ==== Timer (Store_timer.cpp) ====
    // The running timer is the first entry of entries() without an end. Asked every second by
    // the views: found once after each change of the entries, then kept. runningIndex(), a place
    // in entries(), waits for the whole history as entries() does; running() is read from the
    // front while the rest is still being read.
    std::optional<qsizetype> runningIndex() const;
    std::optional<Entry> running() const;

    // Starts a timer from the drafts: the draft title (read for "@project" and a duration word
    // while the extra "extra.smartInput" is on), the draft project, emoji and countdown
    // length. Clears the draft title and emoji afterwards.
    void start();
    // Starts a timer with these values. `planned` left out takes the draft countdown length
    // (while the countdown feature is on); given, it is used as it is, none for a stopwatch.
    // The draft project becomes `projectID`.
    void start(const QString& title, std::optional<QUuid> projectID, Given<double> planned = {},
               std::optional<QString> emoji = std::nullopt);
    // Pauses the running timer, or resumes it when paused.
    void togglePause();
    // Ends the running timer now, with the stop click; an entry of less than one second of
    // net time is dropped.
    void stop();
    // Whole minutes: sets the draft countdown length while idle, else extends the running
    // countdown (or turns the stopwatch into a countdown that ends that much net time from
    // now). None clears the draft length, or turns the running countdown into a stopwatch.
    // Counts of zero or less change nothing; counts above maxTimerMinutes are taken as that.
    void setTimer(std::optional<qint64> minutes);
    static constexpr qint64 maxTimerMinutes = std::numeric_limits<qint64>::max() / 60;
    // start() when idle, else stop().
    void toggle();
    // Ends a countdown whose time is up at its planned end, silently, and returns it.
    std::optional<Entry> finishIfDue(Moment now);

    // What the timer input shows: the running entry's title, emoji and project, else the
    // drafts. Writing the project also sets the draft project.
    QString currentTitle() const;
    void setCurrentTitle(const QString& title);
    std::optional<QString> currentEmoji() const;
    void setCurrentEmoji(std::optional<QString> emoji);
    std::optional<QUuid> currentProjectID() const;
    void setCurrentProjectID(std::optional<QUuid> projectID);

    // ==== Smart input on the store (Store_smart.cpp) ====
    // Writes an accepted completion chip into the title being typed (currentTitle()): the
    // word being typed gives way to the chip's token and one space. A new-project chip first
    // creates the project, in the colour nextColor() proposes.
    void accept(const SmartInput::Suggestion& suggestion);
    // Re-reads the running entry's title for a project and a countdown length typed after the
    // start (active projects only); the countdown then has the typed minutes left at `now`.
    void applySmartInputToRunning(Moment now);

    // ==== Entries (Store_entries.cpp) ====
    // Inserts or replaces by id (title and note trimmed) and keeps the list newest first.
    // Refused for a finished entry in the closed period, for replacing a closed entry, and
    // (announced by refusedUnwritable()) for an entry that cannot be written.
    void upsert(Entry entry);
    // Moves the entries (not closed ones) into the archive and offers the undo.
    void deleteEntries(const QSet<QUuid>& ids);
    void deleteEntry(const QUuid& id);
    // Deletes the running entry into the archive.
    void discardRunning();
    // Puts an archived entry back, placed by its start. One that was running when it was
    // deleted runs again, or comes back ended at its deletion moment while another timer
    // runs. Refused in the closed period.
    void restoreEntry(const QUuid& id);
    // Removes an archived entry for good.
    void eraseEntry(const QUuid& id);
    bool contains(const QUuid& id) const;
    std::optional<Entry> entry(const std::optional<QUuid>& id) const;
    // Sets the note, trimmed; refused for a closed entry.
    void setNote(const QString& note, const QUuid& id);
    // Splits a finished entry at a moment strictly inside it, sharing its pauses in proportion;
    // the second part gets `secondTitle` when that is not blank. Offers the undo.
    bool splitEntry(const QUuid& id, Moment at, const std::optional<QString>& secondTitle);
    // The finished entries of the same day next to an entry: the next older and the next newer
    // one in the list.
    struct Neighbors {
        std::optional<Entry> earlier;
        std::optional<Entry> later;
    };
    Neighbors neighbors(const QUuid& id) const;
    // Two or more finished, open (not closed) entries, adjacent in the list, of one day.
    bool canMerge(const QSet<QUuid>& ids) const;
    // Joins the entries into the earliest one; its net time is the sum of theirs. Offers the
    // undo.
    bool mergeEntries(const QSet<QUuid>& ids);
    bool mergeEntries(const QUuid& a, const QUuid& b);
    // The journal's list grouped by day, newest first, optionally of one project and matching
    // a search text (in title, note or project name, case ignored).
    QList<DayGroup> dayGroups(const std::optional<QUuid>& projectID, const QString& query) const;
    // The journal's list without copies: the positions in entries() of the entries (of one
    // project, or all) that match a search text, in list order, cut into days. The positions
    // hold until the entries change. `within`, when given, lists the positions to test instead
    // of all of them (the matches of a shorter text, narrowed as the user types on).
    struct DayRange {
        Moment day;      // the start of the day
        qsizetype first; // into positions
        qsizetype count;
    };
    struct DayIndex {
        std::vector<qsizetype> positions;
        std::vector<DayRange> days;
    };
    DayIndex dayIndex(const std::optional<QUuid>& projectID, const QString& query,
                      const std::vector<qsizetype>* within = nullptr) const;

    // ==== Totals, recents and day points (Store_totals.cpp) ====
    // Net seconds tracked inside the interval; a running entry counts up to `now`.
    double total(const Interval& in, Moment now) const;
    // Net seconds per project and, within it, per entry title, largest first. `projectID` left
    // out takes every entry; given as none, the entries without a project.
    QList<ProjectTotal> totals(const Interval& in, Moment now, Given<QUuid> projectID = {}) const;
    // One point per project and whole day touched by the interval, oldest day first.
    QList<DayPoint> dailyPoints(const Interval& in, Moment now) const;
    // The newest distinct title and project pairs of finished entries, not pinned and not of
    // an archived project.
    QList<Recent> recents(int limit) const;

    // ---- For the store's operations.
    Moment now() const;
    // The clock `now` reads; views that show "today" read it too.
    Clock& clock() const { return m_clock; }
    Defaults& defaults() const { return m_defaults; }
    const AppLanguage& language() const { return m_language; }
    // The scheduler of its delayed work; views schedule theirs on it too.
    Scheduler& scheduler() const { return m_scheduler; }
    // Wraps an action on this store so that it holds the store weakly and does nothing once
    // the store is gone (for undo restore actions).
    std::function<void()> weakly(std::function<void(Store&)> action);

    // ==== Tasks, notes and pins (Store_tasks.cpp) ====
    // Adds an open task from a typed line: with the extra "extra.smartInput" the line is read
    // for a project, a priority and (with "extra.dueDates") a due day; otherwise one to three
    // leading "!" set the priority. A line that leaves an empty title adds nothing.
    void addTask(const QString& line, std::optional<QUuid> projectID = std::nullopt,
                 std::optional<Moment> due = std::nullopt,
                 std::optional<int> dueMinutes = std::nullopt, int priority = 0,
                 std::optional<QString> emoji = std::nullopt);
    // The stored task with this id; none for an id the store does not hold.
    std::optional<TodoTask> task(const QUuid& id) const;
    // Replaces the task with the same id (all fields; nothing is trimmed or reordered).
    // Like every operation that stores a task, refused when it cannot be written.
    void updateTask(const TodoTask& task);
    // Completes (with an undo offer) or reopens the task.
    void toggleTask(const QUuid& id);
    // Moves the task into the archive, with an undo offer.
    void deleteTask(const QUuid& id);
    // Moves every done task into the archive, with one undo offer.
    void clearDoneTasks();
    // The tasks not done, in display order: (with due dates on) the ones due now first, then
    // by manual rank, priority (higher first), (with due dates on) due moment, stored order.
    QList<TodoTask> openTasks() const;
    // The done tasks, the last stored first.
    QList<TodoTask> doneTasks() const;
    // Moves the open tasks at `from` (positions in openTasks()) before the one at `to`, and
    // numbers every open task's rank by its new position. Positions outside the list are
    // ignored; `to` is clamped to the list.
    void moveOpenTasks(const QList<int>& from, int to);
    void setPriority(int priority, const QUuid& id);
    void setProject(std::optional<QUuid> projectID, const QUuid& id);
    // The task board: reopens the task and sets its in-progress flag, without an undo.
    void moveTask(const QUuid& id, bool inProgress);
    // The task board: completes an open task as toggleTask() does; a done task stays.
    void completeTask(const QUuid& id);

    Note addNote(const QString& text);
    std::optional<Note> note(std::optional<QUuid> id) const;
    // Stores the new text as given and renews `updated`; the same text changes nothing.
    void updateNote(const QUuid& id, const QString& text);
    // Removes the note; a note with text goes into the archive with an undo offer, a blank
    // one is simply dropped.
    void deleteNote(const QUuid& id);
    // The notes, the latest changed first (equal times keep their stored order).
    QList<Note> sortedNotes() const;
    // The notes open in an editor at this moment (not saved).
    HeldNotes& heldNotes() { return m_heldNotes; }
    // Removes every note whose text is blank, without archive or undo, except the notes that an
    // editor holds open.
    void dropBlankNotes();

    // Adds a pin unless three exist or the pair is pinned already.
    void pin(const QString& title, std::optional<QUuid> projectID,
             std::optional<QString> emoji = std::nullopt);
    void unpin(const QString& title, std::optional<QUuid> projectID);
    bool isPinned(const QString& title, std::optional<QUuid> projectID) const;
    bool canPin() const { return m_pins.size() < 3; }
    // The pins whose project is not archived.
    QList<PinnedTask> visiblePins() const;

    // ==== Due dates and reminders (Store_due.cpp) ====
    // Sets the task's due day (kept as the start of the day) and time; no day clears both.
    void setDue(std::optional<Moment> day, std::optional<int> minutes, const QUuid& id);
    // The first open task, in stored order, whose due day and time fell due less than five
    // minutes before `now` and was not reminded for that moment; only with "extra.dueDates".
    std::optional<TodoTask> taskDueNow(Moment now) const;
    // Records the task's present due moment as reminded.
    void markDueReminded(const QUuid& id);
    // Moves the task's due to the start of the minute `minutes` after `now`.
    void snoozeDue(const QUuid& id, int minutes, Moment now);

    // ==== Projects (Store_projects.cpp) ====
    // Appends a new project with the trimmed name.
    Project addProject(const QString& name, const ProjectColor& color);
    // Refused (announced by refusedUnwritable()) when the project cannot be written.
    void updateProject(const Project& project);
    void setArchived(bool archived, const QUuid& id);
    QList<Project> activeProjects() const;
    std::optional<Project> project(std::optional<QUuid> id) const;
    // The emoji, a space and the name; the translated "Без проекта" for no project.
    QString name(std::optional<QUuid> id) const;
    // The first quick colour no project uses, else one by the number of projects.
    ProjectColor nextColor() const;
    // Moves the project into the archive and unlinks its entries, tasks and pins, with an
    // undo offer that puts them back.
    void deleteProject(const QUuid& id);
    // Puts a deleted project back at `position` (clamped; the end when absent) and relinks
    // the records that still have no project.
    void restoreProject(const QUuid& id, std::optional<int> position = std::nullopt);
    // Erases a deleted or archived project for good and unlinks what still names it.
    void eraseProject(const QUuid& id);

    // ==== Expenses and income (Store_expenses.cpp) ====
    // "extra.rates" and "extra.rates.expenses" are both on.
    bool expensesOn() const;
    // The project's expenses, the latest date first (whatever the switches say).
    QList<Expense> expensesOf(const QUuid& projectID) const;
    // The expenses dated in [start, end) of the given projects (all when empty), the earliest
    // first; empty while expenses are off.
    QList<Expense> expensesIn(const Interval& interval, const QSet<QUuid>& projectIDs) const;
    void deleteExpense(const QUuid& id);
    void restoreExpense(const QUuid& id);
    ProjectEconomy economy(const QUuid& projectID, Moment now) const;

    // ==== Archive box (Store_archive.cpp) ====
    // Archived records of every kind plus the archived projects.
    int archiveCount() const;
    QList<Project> archivedProjects() const;
    void restoreTask(const QUuid& id);
    void restoreNote(const QUuid& id);
    // Empties the archive and drops the pending undo offer.
    void eraseArchive();

signals:
    // Before every write of a published property (also a write of the same value).
    void aboutToChange();
    // After the write.
    void changed(Store::Fields fields);
    // After every save (delayed, hourly or final): whether the file was written.
    void saved(bool written);
    // A click to play now: a timer started (also by a start that ends the running one), or
    // stopped by hand. Only while the click sounds are switched on (the setting
    // "sounds.enabled", off by default).
    void soundRequested(Store::Sound sound);
    // A save failed for a cause other than the last one's (a failure repeated on every save is
    // announced once; a save that works starts afresh).
    void saveFailed(const Store::SaveFailure& failure);
    // Another program replaced data.json: it is left as it is, and this run's state is saved
    // to `conflictCopy` beside it from now on.
    void dataFileReplaced(const QString& dataFile, const QString& conflictCopy);
    // An operation was refused because its result could not be written to data.json (a date
    // outside the years the file holds, a number that is not finite); nothing changed.
    void refusedUnwritable();
    // The history read after the start turned out damaged: data.json is handled as a file
    // damaged at the start is (damagedDataCopy(), heldDataFile()), and the store holds nothing
    // read from it, only what was done since. Announced at the next turn of the event loop,
    // after changed() with every field.
    void foundDamaged();

private:
    // The entries, all of them: waits for the rest of a history still being read.
    const QList<Entry>& allEntries() const
    {
        completeHistory();
        return m_entries;
    }
    QList<Entry>& allEntries()
    {
        completeHistory();
        return m_entries;
    }
    // Waits for the rest of a history still being read and puts it behind the front, or, when it
    // does not decode, handles data.json as a file damaged at the start (dropHistory()). False
    // when it did the latter just now: whatever a caller worked out on what the store held is
    // then out of date. Const because the history is whole from the start for every reader;
    // only its reading is put off.
    bool completeHistory() const { return !m_rest || const_cast<Store*>(this)->joinRest(); }
    bool joinRest();
    // Copies data.json aside and empties the store. What it held stays in memory until the next
    // turn of the event loop, where the change is announced: a caller further up that still
    // holds one of its lists or records reads on undisturbed.
    void dropHistory();
    // The running entry's place in what the store holds now, the front of a history still being
    // read included.
    std::optional<qsizetype> heldRunningIndex() const;
    // The entries without an end: the place of the first, and how many.
    struct OpenEntries {
        std::optional<qsizetype> first;
        qsizetype count = 0;
    };
    static OpenEntries openEntries(const QList<Entry>& entries);
    // Before every write of a published property: completes the history, announces the change
    // and schedules the save.
    void willChange();
    void didChange(Field field)
    {
        if (field == Field::entries) {
            // An edit that told its span has found the running entry already.
            if (!m_entriesSpan) {
                m_runningIndex.reset();
                m_openEntries.reset();
            }
            ++m_entriesRevision;
        }
        emit changed(Fields(field));
    }
    // What the running entry's place is made from after an edit of a span: its place before
    // and the entries without an end among those the edit replaces.
    struct RunningBefore {
        std::optional<std::optional<qsizetype>> index;
        qsizetype openRemoved = 0;
    };
    RunningBefore runningBefore(const EntriesSpan& span) const;
    void followRunning(const EntriesSpan& span, const RunningBefore& before);
    // A value worked out on a history that completing it has just dropped is not stored, as an
    // edit is not (change()).
    template <typename T, typename After = void (*)()>
    void assign(
        Field field, T& member, T&& value, After after = [] {})
    {
        if (!completeHistory()) return;
        if (field == Field::entries) m_entriesSpan.reset();
        willChange();
        member = std::move(value);
        after();
        didChange(field);
    }
    // New timers go to the front of the entries: room is made there once, when a list of
    // entries is taken, so that a start never moves ten years of entries along.
    void makeRoomForStarts();
    // An edit worked out on a history that completing it has just dropped is not made.
    template <typename T, typename F> void change(Field field, T& member, F& edit)
    {
        if (!completeHistory()) return;
        willChange();
        edit(member);
        didChange(field);
    }

    // ---- Timer and entries.
    // Announces the click unless the store is holding its clicks back or sounds are off.
    void requestSound(Sound sound);
    // Stops the running entry without its click and plays the start click.
    void endRunningForStart();
    void insertRunning(const QString& title, std::optional<QUuid> projectID,
                       std::optional<double> planned, std::optional<QString> emoji);
    // A feature's switch in the store's settings: on unless stored as false.
    bool featureOn(Feature feature) const;
    static void sortNewestFirst(QList<Entry>& entries);

    // Takes what reading data.json at creation found; true when it decoded.
    bool load(DataFileRead& read);
    // Begins the copies of the file read, once: data.previous.json and, when today has none, the
    // day's backup.
    void beginCopies();
    // Begins the copies and waits for them: data.json is not written before they are made.
    void finishCopies();
    // The save; true when data.json was written.
    bool write();
    void take(Snapshot&& snapshot);
    Snapshot snapshot() const;
    void copyDamagedFile();
    // A free name beside data.json, "data.<stem>-<seconds>.json" or with "-1", "-2"… after the
    // seconds; empty when none of a hundred is free.
    QString freeSibling(const QString& stem) const;
    // The files beside data.json that freeSibling() names for `stem`, oldest first.
    QStringList copiesBeside(const QString& stem) const;
    // True when data.json is no longer the file this store last read or wrote.
    bool replacedByAnother() const;
    // From now on saves go to a conflict copy; false when no name is free for one.
    bool divertToConflictCopy();
    void reportSaveFailure(SaveFailure failure);
    // Logs and announces the refusal of an operation whose result cannot be written.
    void refuseUnwritable();
    void hourlyTick();

    // ---- Tasks, projects and expenses (Store_tasks.cpp and the others).
    // An extra's switch in the store's settings.
    bool extraOn(Extra extra) const;
    void placeByPriority(const QUuid& id);
    void rerank(const QList<TodoTask>& order);

    QString m_dataFolder;
    Defaults& m_defaults;
    Clock& m_clock;
    Scheduler& m_scheduler;
    const AppLanguage& m_language;
    Background m_background;
    // What waits for each copy of the file read while they may still be made.
    std::vector<std::function<void()>> m_copiesMade;
    // While set, no click is announced (the stop inside a start).
    bool m_soundsHushed = false;

    QList<Project> m_projects;
    // The entries; while m_rest is set, only the front of the history (through the running one),
    // which nothing changes.
    QList<Entry> m_entries;
    std::unique_ptr<DocumentText::LaterEntries> m_rest;
    // The file read, until its copies are begun (once the whole of it has decoded).
    std::shared_ptr<const tav::Files::Contents> m_contentsRead;
    // runningIndex() once found; followed through the edits that tell their span, else
    // looked for again.
    mutable std::optional<std::optional<qsizetype>> m_runningIndex;
    // How many entries have no end, when known: with none left, a stopped timer leaves no
    // running entry to look for through ten years of entries.
    mutable std::optional<qsizetype> m_openEntries;
    quint64 m_entriesRevision = 0;
    std::optional<EntriesSpan> m_entriesSpan;
    QString m_draftTitle;
    std::optional<QUuid> m_draftProjectID;
    std::optional<double> m_draftDuration;
    std::optional<QString> m_draftEmoji;
    QList<TodoTask> m_tasks;
    QList<Note> m_notes;
    QList<PinnedTask> m_pins;
    ArchiveBox m_archive;
    QList<Expense> m_expenses;
    std::optional<Moment> m_lockedBefore;
    std::optional<UndoOffer> m_undoOffer;
    HeldNotes m_heldNotes;

    std::optional<Scheduler::Id> m_undoWork;
    std::optional<Scheduler::Id> m_pendingSave;
    std::optional<Scheduler::Id> m_hourly;
    QString m_fileURL;
    bool m_isFirstLaunch = false;
    std::optional<QString> m_damagedDataCopy;
    std::optional<HeldDataFile> m_heldDataFile;
    bool m_heldLogged = false;
    // data.json as this store last read or wrote it; none while it has not seen one.
    std::optional<tav::Files::Identity> m_known;
    std::optional<QString> m_conflictCopy;
    // The permission bits of data.json when the conflict began, for its copy.
    mode_t m_conflictBits = 0600;
    std::optional<SaveFailure> m_saveFailure;
    HourlyHook m_hourlyHook;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Store::Fields)
