// The controller's once-a-second checks: a countdown that has run out, and a task that falls
// due.
#include "notch/NotchController.h"
#include "notch/NotchModel.h"
#include "notch/NotchPanel.h"
#include "notch/SystemSound.h"
#include "platform/Clock.h"
#include "platform/Haptics.h"
#include "store/Store.h"

namespace {
const QString& glass()
{
    static const QString name = QStringLiteral("Glass");
    return name;
}
} // namespace

void NotchController::checkTimer()
{
    checkDueTasks();
    const Moment now = m_clock.now();
    const std::optional<Entry> ended = m_store.finishIfDue(now);
    if (!ended) return;
    // A countdown found long after its end (the computer slept) is shown without a sound.
    const double lateness = now - ended->end.value_or(now);
    if (lateness <= soundLateness) {
        SystemSound::play(glass());
        Haptics::perform(Haptics::Pattern::levelChange);
    }
    m_model->setTimeUp(*ended);
    expand();
    cancel(m_timeUpWork);
    const QUuid id = ended->id;
    m_timeUpWork = later(timeUpTimeout, [id](NotchController& c) {
        c.m_timeUpWork.reset();
        const auto shown = c.m_model->timeUp();
        if (!shown || shown->id != id) return;
        c.m_model->setTimeUp(std::nullopt);
        if (!c.m_pointerInside && !c.m_panel->isKey()) c.collapse();
    });
}

void NotchController::checkDueTasks()
{
    if (m_model->dueTask() || m_model->timeUp()) return;
    if (m_model->isEditingInline() || m_menuOpen) return;
    const std::optional<TodoTask> task = m_store.taskDueNow(m_clock.now());
    if (!task) return;
    // Marked at once, so the same due moment is never announced twice, also after a restart.
    m_store.markDueReminded(task->id);
    SystemSound::play(glass());
    Haptics::perform(Haptics::Pattern::levelChange);
    m_model->setDueTask(*task);
    expand();
    cancel(m_dueWork);
    const QUuid id = task->id;
    m_dueWork = later(dueTimeout, [id](NotchController& c) {
        c.m_dueWork.reset();
        const auto shown = c.m_model->dueTask();
        if (!shown || shown->id != id) return;
        c.m_model->setDueTask(std::nullopt);
        if (!c.m_pointerInside && !c.m_panel->isKey()) c.collapse();
    });
}
