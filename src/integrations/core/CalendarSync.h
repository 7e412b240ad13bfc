#pragma once

#include "integrations/core/EventStore.h"
#include "integrations/core/MirrorPass.h"
#include "platform/Scheduler.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class AppLanguage;
class Defaults;
class Store;

// The mirror of finished entries into the program's own calendar ("Tavrine"): one event per
// finished entry, rewritten when the entry changes and removed when it is gone. Off until the
// user switches it on (`calendarSync.enabled`), which makes the calendars' folder. Once started
// with the store, a pass runs at once and again 1.5 s after the last change of the store; a pass
// does nothing while the mirror is off or the folder cannot be used.
//
// The object lives on the main thread. A pass reads the store there and does its work (reading,
// comparing and writing the calendar) on a thread of its own, one pass at a time; a pass asked
// for meanwhile runs when the one under way has ended.
class CalendarSync : public QObject {
    Q_OBJECT
public:
    // The alert of a folder that cannot be used: a message, an informative text (with the
    // folder's problem under it) and two buttons.
    struct Alert {
        QString message;
        QString informative;
        QString open;
        QString cancel;
    };
    // Shows the alert and returns when it was dismissed: true when its first button was chosen.
    using AlertPresenter = std::function<bool(const Alert&)>;
    // Runs a pass's work and hands its outcome to `done` on the main thread.
    using Runner = std::function<void(std::function<MirrorPass::Outcome()> work,
                                      std::function<void(MirrorPass::Outcome)> done)>;

    struct Deps {
        Defaults& defaults;
        // The language of the alert.
        const AppLanguage& language;
        std::shared_ptr<EventStore> events;
        // What the alert's first button opens: the folder, or where it would be.
        std::function<void()> openFolder;
    };

    static constexpr double debounce = 1.5;

    explicit CalendarSync(Deps deps, QObject* parent = nullptr);
    // Ends a pass under way early and waits for it.
    ~CalendarSync() override;

    // Keeps the store, follows its changes and runs a pass at once.
    void start(Store& store);
    // One pass of the mirror; returns at once.
    void sync();
    // Off: stores false and calls `completion` with false. On: makes the calendars' folder; when
    // it can be used, stores true and runs a full pass, else shows the alert and leaves the
    // setting as it is; then calls `completion` with whether the mirror is on.
    void setEnabled(bool on, std::function<void(bool on)> completion = {});
    // The mirror is switched on and its folder can be used.
    bool isOn() const;

    EventStore& events() const { return *m_deps.events; }
    // Whether a pass is under way.
    bool passRunning() const { return m_running; }

    // Replaces the alert's presenter (tests); with none, the alert is only logged.
    void setAlertPresenter(AlertPresenter presenter) { m_presentAlert = std::move(presenter); }
    // Replaces where passes run (tests run them at once, on the calling thread); an empty
    // runner restores the pass thread.
    void setRunner(Runner runner) { m_runner = std::move(runner); }

signals:
    // A pass ended: it wrote what it had to, found nothing to do, found no calendar, failed in
    // part or was stopped.
    void passEnded(const MirrorPass::Outcome& outcome);

private:
    void storeChanged();
    void finish(const MirrorPass::Outcome& outcome, quint64 generation);
    void showAlert();
    void runOnPassThread(std::function<MirrorPass::Outcome()> work,
                         std::function<void(MirrorPass::Outcome)> done);

    Deps m_deps;
    // What the last pass left to the next; the pass thread's alone while a pass runs.
    std::shared_ptr<MirrorPass::Memory> m_memory = std::make_shared<MirrorPass::Memory>();
    QPointer<Store> m_store;
    Scheduler* m_scheduler = nullptr;
    std::optional<Scheduler::Id> m_pending;
    std::optional<quint64> m_lastSignature;
    // Bumped when the mirror is switched on: a pass begun before then records nothing.
    quint64 m_generation = 0;
    bool m_resetPending = false;
    bool m_running = false;
    bool m_again = false;
    std::atomic<bool> m_stop{false};
    AlertPresenter m_presentAlert;
    Runner m_runner;
    QThreadPool m_pool;
};
