#pragma once

#include "model/TodoTask.h"
#include "platform/Scheduler.h"

#include <QObject>
#include <optional>

class Store;

// A task's check that waits a moment before the store completes the task, so that the check is
// seen first. The waiting step belongs to the store, not to the view: it holds the store weakly
// and the task's id only, runs even when the view has gone, and completes only a task that
// still exists and is still open then.
class DelayedCompletion : public QObject {
    Q_OBJECT
public:
    // What the check looks like once the store has completed the task: cleared, for a view
    // that goes on showing the task from the store (the journal's board and list); or kept,
    // for a row that fades out of a list of open tasks (the panel's tab).
    enum class Landing { clear, keep };

    // `delay`: the seconds between the check and the store's completion, on `scheduler`.
    DelayedCompletion(Store& store, Scheduler& scheduler, double delay, Landing landing,
                      QObject* parent = nullptr);

    // Later checks wait on this scheduler.
    void setScheduler(Scheduler& scheduler) { m_scheduler = &scheduler; }

    // The task looks done: checked and waiting, or (kept) completed.
    bool isChecked() const { return m_checked; }
    // Checks the task at once and completes it after the delay. False, and nothing happens,
    // for a done task or while the task looks done: a second click would undo the completion
    // when it lands.
    bool check(const TodoTask& task);
    // Cancels a waiting completion and clears the check; false when none waited.
    bool cancel();

signals:
    // The task's look changed: checked, cleared, or cleared after the completion landed.
    void changed();

private:
    Store& m_store;
    Scheduler* m_scheduler;
    double m_delay;
    Landing m_landing;
    bool m_checked = false;
    std::optional<Scheduler::Id> m_pending;
    Scheduler* m_pendingOn = nullptr;
};
