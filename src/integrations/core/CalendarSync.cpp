/*
 * Drives the calendar mirror. start() keeps the store and runs a pass, and each change of the
 * store reschedules one after the debounce. sync() gathers the store's data on the main thread and
 * hands MirrorPass::run to a runner, by default a one-thread pool. finish() comes back on the main
 * thread to log, store the calendar ID and start date, remember the signature and run any pass
 * asked for meanwhile. m_running, m_again and m_generation are main-thread state; m_stop and
 * m_memory are shared with the pass.
 */
#include "integrations/core/CalendarSync.h"

#include "platform/Defaults.h"
#include "platform/Language.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "store/Store.h"

CalendarSync::CalendarSync(Deps deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps))
{
    // One thread, so pool tasks never run side by side.
    m_pool.setMaxThreadCount(1);
    m_pool.setObjectName(QStringLiteral("calendar mirror"));
}

CalendarSync::~CalendarSync()
{
    // The pass sees m_stop through in.stop and can end early; waiting keeps the pool's task from
    // posting to a destroyed object.
    m_stop = true;
    m_pool.waitForDone();
    // The scheduler comes from the store, so a pending call is cancelled only while the store
    // still exists.
    if (m_pending && m_store) m_scheduler->cancel(*m_pending);
}

void CalendarSync::start(Store& store)
{
    // A second start() drops the first store's connections, so only the new store triggers passes.
    if (m_store) disconnect(m_store, nullptr, this, nullptr);
    m_store = &store;
    m_scheduler = &store.scheduler();
    connect(&store, &Store::changed, this, &CalendarSync::storeChanged);
    sync();
}

void CalendarSync::storeChanged()
{
    // Each change cancels the previous pending call, so a burst of changes yields one pass 1.5 s
    // after the last.
    if (m_pending) m_scheduler->cancel(*m_pending);
    m_pending = m_scheduler->after(debounce, [self = QPointer<CalendarSync>(this)] {
        if (!self) return;
        self->m_pending.reset();
        self->sync();
    });
}

bool CalendarSync::isOn() const
{
    return Settings::get(m_deps.defaults, Settings::calendarSync) &&
           m_deps.events->problem().isEmpty();
}

void CalendarSync::sync()
{
    if (!m_store || !isOn()) return;
    // A pass asked for while one runs is remembered once, however often it is asked; finish() runs
    // it.
    if (m_running) {
        m_again = true;
        return;
    }
    MirrorPass::Input in;
    in.entries = m_store->entries();
    for (const Project& p : m_store->projects())
        if (!in.projectNames.contains(p.id)) in.projectNames.insert(p.id, p.name);
    in.now = m_store->now();
    in.calendarID = Settings::get(m_deps.defaults, Settings::calendarSyncID);
    in.from = Settings::get(m_deps.defaults, Settings::calendarSyncFrom);
    in.lastSignature = m_lastSignature;
    // A reset asked for by setEnabled reaches exactly one pass.
    in.reset = std::exchange(m_resetPending, false);
    in.stop = &m_stop;

    m_running = true;
    // The generation at the start travels with the pass, so finish() can tell whether the mirror
    // was switched on again meanwhile.
    const quint64 generation = m_generation;
    // The work captures the event store and memory by shared pointer and the input by move, so it
    // reads no member of this object while it runs.
    auto work = [events = m_deps.events, memory = m_memory, in = std::move(in)]() mutable {
        in.memory = memory.get();
        return MirrorPass::run(*events, in);
    };
    auto done = [self = QPointer<CalendarSync>(this), generation](MirrorPass::Outcome o) {
        if (self) self->finish(o, generation);
    };
    if (m_runner)
        m_runner(std::move(work), std::move(done));
    else
        runOnPassThread(std::move(work), std::move(done));
}

void CalendarSync::runOnPassThread(std::function<MirrorPass::Outcome()> work,
                                   std::function<void(MirrorPass::Outcome)> done)
{
    // The object waits for the pass thread before it goes, so it is there to take the outcome.
    m_pool.start([this, work = std::move(work), done = std::move(done)] {
        MirrorPass::Outcome outcome = work();
        // The outcome is posted back to this object's thread, where done() calls finish().
        QMetaObject::invokeMethod(
            this, [done, outcome = std::move(outcome)] { done(outcome); }, Qt::QueuedConnection);
    });
}

void CalendarSync::finish(const MirrorPass::Outcome& o, quint64 generation)
{
    m_running = false;
    for (const QString& line : o.log)
        tav::Log::line(line);
    if (o.calendarID) Settings::set(m_deps.defaults, Settings::calendarSyncID, *o.calendarID);
    // The start date is written only when it changed.
    if (o.from && Settings::get(m_deps.defaults, Settings::calendarSyncFrom) != o.from)
        Settings::set(m_deps.defaults, Settings::calendarSyncFrom, o.from);
    // Only a pass that wrote all it had to spares the next one; after a failure the next
    // change of the store tries again.
    if (o.end == MirrorPass::Outcome::End::done && o.complete && generation == m_generation)
        m_lastSignature = o.signature;
    emit passEnded(o);
    // A pass asked for during this one starts now, with fresh data from the store.
    if (std::exchange(m_again, false)) sync();
}

void CalendarSync::setEnabled(bool on, std::function<void(bool on)> completion)
{
    if (!on) {
        // Switching off only stores the setting; a pass already under way is not stopped.
        Settings::set(m_deps.defaults, Settings::calendarSync, false);
        if (completion) completion(false);
        return;
    }
    const bool ready = m_deps.events->prepare();
    if (ready) {
        Settings::set(m_deps.defaults, Settings::calendarSync, true);
        // The next pass resets the event store and cannot be skipped by signature; the bumped
        // generation keeps a pass begun earlier from recording its signature.
        m_resetPending = true;
        m_lastSignature.reset();
        ++m_generation;
        sync();
    } else {
        showAlert();
    }
    if (completion) completion(ready);
}

void CalendarSync::showAlert()
{
    const AppLanguage& language = m_deps.language;
    Alert alert;
    alert.message = language.translate("Нет доступа к Календарю");
    alert.informative = language.translate("Разрешите Tavrine вести свой календарь: папка ниже "
                                           "должна существовать и быть доступной для записи.");
    if (const QString problem = m_deps.events->problem(); !problem.isEmpty())
        alert.informative += QStringLiteral("\n\n") + problem;
    alert.open = language.translate("Открыть папку");
    alert.cancel = language.translate("Отмена");
    if (!m_presentAlert) {
        tav::Log::line(QStringLiteral("нет доступа к календарю: ") + alert.informative);
        return;
    }
    // The folder opens only when the first button was chosen and an opener was given.
    if (m_presentAlert(alert) && m_deps.openFolder) m_deps.openFolder();
}
