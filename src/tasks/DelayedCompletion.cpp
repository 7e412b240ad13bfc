/*
 * Marks a task checked at once, then after the delay asks the store to complete it by its id,
 * while cancel stops that wait and clears the check. The wait's scheduler is remembered, so a
 * cancel reaches the scheduler the wait was placed on.
 */
#include "tasks/DelayedCompletion.h"

#include "store/Store.h"

#include <QPointer>

DelayedCompletion::DelayedCompletion(Store& store, Scheduler& scheduler, double delay,
                                     Landing landing, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_scheduler(&scheduler)
    , m_delay(delay)
    , m_landing(landing)
{
}

bool DelayedCompletion::check(const TodoTask& task)
{
    if (m_checked || task.done) return false;
    m_checked = true;
    emit changed();
    QPointer<Store> store(&m_store);
    QPointer<DelayedCompletion> self(this);
    const QUuid id = task.id;
    const bool clear = m_landing == Landing::clear;
    // Kept apart from m_scheduler, which setScheduler may change while a completion still waits.
    m_pendingOn = m_scheduler;
    m_pending = m_scheduler->after(m_delay, [store, self, id, clear] {
        if (self) {
            self->m_pending.reset();
            if (clear) self->m_checked = false;
        }
        if (store) store->completeTask(id);
        if (self && clear) emit self->changed();
    });
    return true;
}

bool DelayedCompletion::cancel()
{
    if (!m_pending) return false;
    m_pendingOn->cancel(*m_pending);
    m_pending.reset();
    m_checked = false;
    emit changed();
    return true;
}
