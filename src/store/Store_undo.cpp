// The single short-lived undo offer.

#include "platform/Uuid.h"
#include "store/Store.h"

void Store::offerUndo(const QString& message, std::function<void()> restore)
{
    if (m_undoWork) m_scheduler.cancel(*m_undoWork);
    const QUuid id = tav::Uuid::make();
    setUndoOffer(UndoOffer{id, message, std::move(restore)});
    m_undoWork = m_scheduler.after(undoLifetime, [store = QPointer<Store>(this), id] {
        if (!store) return;
        store->m_undoWork.reset();
        if (store->m_undoOffer && store->m_undoOffer->id == id) store->setUndoOffer(std::nullopt);
    });
}

void Store::performUndo()
{
    if (m_undoWork) {
        m_scheduler.cancel(*m_undoWork);
        m_undoWork.reset();
    }
    if (m_undoOffer) {
        // A copy: the action may publish a new offer while it runs.
        const std::function<void()> restore = m_undoOffer->restore;
        if (restore) restore();
    }
    setUndoOffer(std::nullopt);
}
