/*
 * Holds the state the notch panel shares; of its fields, only the lock is loaded from and stored
 * in the settings, and the collapsed height also reads the aurora setting.
 */
#include "notch/NotchModel.h"

#include "platform/Settings.h"

NotchModel::NotchModel(Defaults& settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
{
    // Loaded once, when the model is built; assigned directly, so no change is announced.
    m_locked = Settings::get(m_settings, Settings::notchLocked);
}

void NotchModel::setLocked(bool v)
{
    set(m_locked, v);
    Settings::set(m_settings, Settings::notchLocked, v);
}

void NotchModel::setTimeUp(std::optional<Entry> v)
{
    set(m_timeUp, v);
}

void NotchModel::setDueTask(std::optional<TodoTask> v)
{
    set(m_dueTask, v);
}

bool NotchModel::isEditingInline() const
{
    return m_creatingProject || m_commentingEntryID || m_editingNoteID || m_customTimer ||
           m_pickingEmoji || m_dueFor || m_pickingNewDue || m_pickingNewEmoji;
}

double NotchModel::collapsedHeight(bool running) const
{
    // Read on every call, so a settings change counts from the next call on.
    const bool aurora = Settings::get(m_settings, Settings::aurora);
    // A notch 32 high gives 36 while running on a real notch with aurora on, else 32.
    return m_notchSize.height() + (running && m_hasNotch && aurora ? 4 : 0);
}
