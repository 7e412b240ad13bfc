#pragma once

#include "model/Archive.h"
#include "model/Entry.h"
#include "model/Expense.h"
#include "model/Note.h"
#include "model/PinnedTask.h"
#include "model/Project.h"
#include "model/TodoTask.h"
#include "platform/Moment.h"
#include "platform/Scheduler.h"
#include "store/UndoOffer.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>
#include <utility>

class Clock;
class Defaults;
struct Snapshot;

// The one object that owns every record the user keeps and the running timer. It loads
// data.json when it is made and saves it 400 ms after the last change, every hour (with the
// daily backup and the automatic report) and when the shell calls saveNow() at the end.
//
// Every write of a published property, by a store operation or from outside, is announced by
// aboutToChange() before it takes effect (that announcement schedules the save) and by
// changed() with the fields written once it has.
class Store : public QObject {
    Q_OBJECT
public:
    // What the store is built on. Store::shared() uses the real ones; tests pass fakes.
    struct Deps {
        QString dataFolder;
        Defaults& defaults;
        Clock& clock;
        Scheduler& scheduler;
    };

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

    // Runs on the hourly tick after the save and the backup (the automatic report).
    using HourlyHook = std::function<void(Store&, Moment)>;

    static constexpr double saveDelay = 0.4;
    static constexpr double hourlyPeriod = 3600.0;
    static constexpr double undoLifetime = 6.0;

    explicit Store(const Deps& deps, QObject* parent = nullptr);
    ~Store() override;

    // The one store of the program, made on first use on the real clock, scheduler and
    // settings, in TAVRINE_DATA_DIR or else the default data folder.
    static Store& shared();

    // ---- Published state. Each setter and edit announces the change and schedules the save.
    const QList<Project>& projects() const { return m_projects; }
    void setProjects(QList<Project> v) { assign(Field::projects, m_projects, std::move(v)); }
    const QList<Entry>& entries() const { return m_entries; }
    void setEntries(QList<Entry> v) { assign(Field::entries, m_entries, std::move(v)); }
    const QString& draftTitle() const { return m_draftTitle; }
    void setDraftTitle(QString v) { assign(Field::draftTitle, m_draftTitle, std::move(v)); }
    const std::optional<QUuid>& draftProjectID() const { return m_draftProjectID; }
    void setDraftProjectID(std::optional<QUuid> v) {
        assign(Field::draftProjectID, m_draftProjectID, std::move(v));
    }
    const std::optional<double>& draftDuration() const { return m_draftDuration; }
    void setDraftDuration(std::optional<double> v) {
        assign(Field::draftDuration, m_draftDuration, std::move(v));
    }
    const std::optional<QString>& draftEmoji() const { return m_draftEmoji; }
    void setDraftEmoji(std::optional<QString> v) {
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
    void setLockedBefore(std::optional<Moment> v) {
        assign(Field::lockedBefore, m_lockedBefore, std::move(v));
    }
    const std::optional<UndoOffer>& undoOffer() const { return m_undoOffer; }
    void setUndoOffer(std::optional<UndoOffer> v) {
        assign(Field::undoOffer, m_undoOffer, std::move(v));
    }

    // In-place edits of the lists: `edit` gets the list (or box) to change. One announcement
    // for the whole edit. The operations of the store are written with these.
    template <typename F> void editProjects(F&& edit) { change(Field::projects, m_projects, edit); }
    template <typename F> void editEntries(F&& edit) { change(Field::entries, m_entries, edit); }
    template <typename F> void editTasks(F&& edit) { change(Field::tasks, m_tasks, edit); }
    template <typename F> void editNotes(F&& edit) { change(Field::notes, m_notes, edit); }
    template <typename F> void editPins(F&& edit) { change(Field::pins, m_pins, edit); }
    template <typename F> void editArchive(F&& edit) { change(Field::archive, m_archive, edit); }
    template <typename F> void editExpenses(F&& edit) { change(Field::expenses, m_expenses, edit); }

    // ---- The data file.
    // The location of data.json.
    const QString& fileURL() const { return m_fileURL; }
    // True when no data file existed at start.
    bool isFirstLaunch() const { return m_isFirstLaunch; }
    // Where the copy of a data file that could not be decoded was put.
    const std::optional<QString>& damagedDataCopy() const { return m_damagedDataCopy; }
    // Set when data.json is left untouched for this run (see HeldDataFile).
    const std::optional<HeldDataFile>& heldDataFile() const { return m_heldDataFile; }

    // Writes the whole state to data.json at once, atomically. A failure is logged and the
    // file on disk stays as it was; the next change tries again. True when the file was
    // written.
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

    // ---- For the store's operations.
    Moment now() const;
    Defaults& defaults() const { return m_defaults; }
    // Wraps an action on this store so that it holds the store weakly and does nothing once
    // the store is gone (for undo restore actions).
    std::function<void()> weakly(std::function<void(Store&)> action);

signals:
    // Before every write of a published property (also a write of the same value).
    void aboutToChange();
    // After the write.
    void changed(Store::Fields fields);

private:
    void willChange();
    void didChange(Field field) { emit changed(Fields(field)); }
    template <typename T> void assign(Field field, T& member, T&& value) {
        willChange();
        member = std::move(value);
        didChange(field);
    }
    template <typename T, typename F> void change(Field field, T& member, F& edit) {
        willChange();
        edit(member);
        didChange(field);
    }

    // Reads data.json at creation; the bytes when they decoded.
    std::optional<QByteArray> load();
    // The save; the bytes written when it succeeded.
    std::optional<QByteArray> write();
    void take(Snapshot&& snapshot);
    Snapshot snapshot() const;
    void copyDamagedFile();
    void hourlyTick();

    QString m_dataFolder;
    Defaults& m_defaults;
    Clock& m_clock;
    Scheduler& m_scheduler;

    QList<Project> m_projects;
    QList<Entry> m_entries;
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

    std::optional<Scheduler::Id> m_undoWork;
    std::optional<Scheduler::Id> m_pendingSave;
    std::optional<Scheduler::Id> m_hourly;
    QString m_fileURL;
    bool m_isFirstLaunch = false;
    std::optional<QString> m_damagedDataCopy;
    std::optional<HeldDataFile> m_heldDataFile;
    bool m_heldLogged = false;
    HourlyHook m_hourlyHook;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Store::Fields)
