/*
 * Keeps the Google Calendar state that the interface shows, and emits `changed` after each change
 * to it. The status moves from disconnected to connecting while signing in, then to connected.
 * `start` also reconnects from a stored grant. A connected account is refreshed on a repeating
 * timer, on wake and on demand. A pass loads the calendar list, marks newly seen calendars hidden
 * or visible, then loads today's events of each visible calendar one after another. It merges and
 * sorts them. `m_http`'s session ties every callback to the sign-in that started it: `endSession`
 * makes earlier answers be dropped. `m_isRefreshing` keeps passes from overlapping.
 */
#include "integrations/core/GoogleCalendar.h"

#include "integrations/core/GoogleAPI.h"
#include "integrations/core/GoogleTokenStore.h"
#include "integrations/core/WakeWatch.h"
#include "platform/Clock.h"
#include "platform/Language.h"
#include "platform/Log.h"
#include "platform/Settings.h"

#include <QDateTime>
#include <QTimer>

#include <algorithm>

namespace {

QSet<QString> toSet(const QStringList& list)
{
    return QSet<QString>(list.begin(), list.end());
}

// Written sorted: the stored arrays are sets, and a steady order keeps the file steady.
QStringList toList(const QSet<QString>& set)
{
    // QSet iteration order is unspecified, so sorting makes the same set always give the same
    // list.
    QStringList list(set.begin(), set.end());
    list.sort();
    return list;
}

QString signInFailedText(const AppLanguage& language)
{
    return language.translate("Не удалось подключить Google Календарь. Попробуйте ещё раз.");
}

} // namespace

// These initialisers read `m_deps` and `m_http`, so both must be declared before `m_tokens`,
// `m_api` and `m_signIn`.
GoogleCalendar::GoogleCalendar(Deps deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps))
    , m_tokens({
          .http = m_http,
          .store = m_deps.tokens,
          .clock = m_deps.clock,
          .endpoints = m_deps.endpoints,
          .config = m_deps.config,
      })
    , m_api({
          .http = m_http,
          .tokens = m_tokens,
          .endpoints = m_deps.endpoints,
          .language = m_deps.language,
      })
    , m_signIn({
          .language = m_deps.language,
          .endpoints = m_deps.endpoints,
          .openUrl = m_deps.openUrl,
          .random = m_deps.random,
      })
    , m_hiddenIDs(toSet(Settings::get(m_deps.settings, Settings::googleHidden)))
{
    // The sign-in's failure to open its address is shown only through `changed`; the status stays
    // as it is.
    connect(&m_signIn, &GoogleSignIn::addressUnopened, this, &GoogleCalendar::changed);
}

GoogleCalendar::~GoogleCalendar()
{
    // Cancelling the repeating task keeps it from calling into a destroyed object.
    if (m_timer) m_deps.scheduler.cancel(*m_timer);
}

Moment GoogleCalendar::now() const
{
    return m_deps.clock.now();
}

void GoogleCalendar::start()
{
    // Without a client configuration nothing runs; `m_started` makes a second call do nothing.
    if (!m_deps.config || m_started) return;
    m_started = true;
    // The diagnostic mode fills the model itself, without timers or network.
    if (m_deps.fake) return;

    m_timer = m_deps.scheduler.every(300, [this] { refreshInBackground(); });
    if (m_deps.watchSleep)
        connect(new WakeWatch(this), &WakeWatch::woke, this, &GoogleCalendar::wake);

    // A stored grant that Google no longer accepts is found by the first pass.
    const Session session = m_http.session();
    m_deps.tokens.load([this, session](const std::optional<QString>& token) {
        // The stored token is ignored if the session ended meanwhile, for example after a
        // sign-out. It is also ignored if a sign-in has already moved the status away from
        // disconnected.
        if (!token || !m_http.isCurrent(session) || m_status != Status::disconnected) return;
        m_status = Status::connected;
        emit changed();
        refreshInBackground();
    });
}

void GoogleCalendar::wake()
{
    refreshInBackground();
}

void GoogleCalendar::refreshInBackground()
{
    if (m_status != Status::connected) return;
    // Deferred to the event loop, so callers such as the timer and wake handlers return before the
    // pass starts.
    QTimer::singleShot(0, this, [this] { refresh(); });
}

void GoogleCalendar::signIn()
{
    // A second sign-in while one is waiting is ignored; the error message is cleared for the new
    // try.
    if (!m_deps.config || m_status == Status::connecting) return;
    m_status = Status::connecting;
    m_errorMessage.reset();
    emit changed();

    const bool started = m_signIn.start(
        m_deps.config->clientID, [this](const std::optional<GoogleSignIn::Grant>& grant,
                                        bool cancelled) { finishSigningIn(grant, cancelled); });
    // A sign-in that could not start becomes an ordinary failure, with the reason only in the log.
    if (!started) {
        signInFailed(QStringLiteral("no secure random bytes"));
        return;
    }
    emit changed();
}

void GoogleCalendar::finishSigningIn(const std::optional<GoogleSignIn::Grant>& grant,
                                     bool cancelled)
{
    if (!grant) {
        m_status = Status::disconnected;
        // A cancel by the user returns to disconnected without an error message; any other missing
        // grant shows one.
        if (!cancelled) m_errorMessage = signInFailedText(m_deps.language);
        emit changed();
        return;
    }
    // Still connecting while the code is exchanged; the receiver is gone, so a cancel finds
    // nothing to stop.
    emit changed();
    const auto exchanged = [this](const std::optional<GoogleFailure>& failure) {
        if (failure) {
            signInFailed(failure->description());
            return;
        }
        // A pass of the former session still on its way is dropped, and does not hold up this
        // session's first one.
        m_http.endSession();
        m_isRefreshing = false;
        m_status = Status::connected;
        emit changed();
        refresh();
    };
    m_tokens.exchange(m_http.session(), grant->code, grant->verifier, grant->redirect, exchanged);
}

void GoogleCalendar::signInFailed(const QString& why)
{
    tav::Log::line(QStringLiteral("вход в Google не завершён: ") + why);
    m_status = Status::disconnected;
    m_errorMessage = signInFailedText(m_deps.language);
    emit changed();
}

void GoogleCalendar::cancelSignIn()
{
    m_signIn.cancel();
}

void GoogleCalendar::signOut()
{
    // A sign-in that waits for the browser ends with the sign-out, so that a late redirect
    // cannot connect the account again.
    cancelSignIn();
    // The stored grant is revoked before `clearSession` clears the in-memory tokens.
    m_tokens.revokeStored();
    clearSession();
    m_errorMessage.reset();
    emit changed();
}

void GoogleCalendar::clearSession()
{
    m_tokens.clear();
    // What the former session still waits for is dropped when it comes.
    m_http.endSession();
    m_isRefreshing = false;
    m_status = Status::disconnected;
    // Calendars, events and account go with the session; `m_hiddenIDs` and the stored settings
    // stay for the next sign-in.
    m_events.clear();
    m_calendars.clear();
    m_account.reset();
    m_isOffline = false;
    emit changed();
}

Interval GoogleCalendar::today() const
{
    // The day of the system's own calendar and zone: 23 or 25 hours when the clocks change.
    const QDate day = QDateTime::fromMSecsSinceEpoch(qint64(now().secs * 1000.0)).date();
    const auto moment = [](const QDateTime& t) { return Moment(t.toMSecsSinceEpoch() / 1000.0); };
    return {moment(day.startOfDay()), moment(day.addDays(1).startOfDay())};
}

void GoogleCalendar::refresh(std::function<void()> done)
{
    // A pass asked for while one runs is dropped, not queued.
    if (m_status != Status::connected || m_isRefreshing) {
        // `done` is still called, so a caller waiting on a refresh is never left hanging.
        if (done) done();
        return;
    }
    m_isRefreshing = true;
    const Session session = m_http.session();
    m_api.loadCalendars(session, [this, session,
                                  done](GoogleOutcome<QList<GoogleCalendarInfo>> got) {
        if (!got.value) {
            passFailed(got.failure, done);
            return;
        }
        // One shared list serves the whole chain of `loadFrom` calls without a copy per calendar.
        const auto list = std::make_shared<const QList<GoogleCalendarInfo>>(*got.value);
        // Defaults are applied before the list is shown, so a new calendar that starts hidden is
        // skipped in this same pass.
        applyDefaults(*list);
        m_calendars = *list;
        const auto primary = std::find_if(list->begin(), list->end(),
                                          [](const GoogleCalendarInfo& c) { return c.isPrimary; });
        m_account = primary == list->end() ? std::nullopt : std::optional<QString>(primary->id);
        emit changed();
        // The day is fixed when the pass starts, so a pass that runs past midnight still asks
        // every calendar for the same day.
        loadFrom(session, list, 0, today(), std::make_shared<QList<GoogleEvent>>(), done);
    });
}

void GoogleCalendar::loadFrom(Session session,
                              const std::shared_ptr<const QList<GoogleCalendarInfo>>& list,
                              qsizetype index, const Interval& day,
                              const std::shared_ptr<QList<GoogleEvent>>& collected,
                              const std::function<void()>& done)
{
    // Hidden calendars cost no request; the set is read anew for each calendar.
    while (index < list->size() && m_hiddenIDs.contains(list->at(index).id))
        ++index;
    if (index >= list->size()) {
        // The model's events change only here, all at once, after every visible calendar has
        // answered.
        m_events = GoogleAPI::sorted(*collected);
        m_isOffline = false;
        m_lastRefresh = now();
        m_isRefreshing = false;
        emit changed();
        if (done) done();
        return;
    }
    m_api.loadEvents(
        session, list->at(index), day,
        [this, session, list, index, day, collected, done](GoogleOutcome<QList<GoogleEvent>> got) {
            // A 403 or 404 skips just that calendar. Any other failure ends the pass and drops the
            // events collected so far, so the previous events stay shown.
            if (got.value) {
                collected->append(*got.value);
            } else if (got.failure.kind == GoogleFailure::Kind::http &&
                       (got.failure.status == 403 || got.failure.status == 404)) {
                tav::Log::line(QStringLiteral("календарь Google пропущен, код ") +
                               QString::number(got.failure.status));
            } else {
                passFailed(got.failure, done);
                return;
            }
            // Calendars are asked one after another; the next request starts only after this one
            // answers.
            loadFrom(session, list, index + 1, day, collected, done);
        });
}

void GoogleCalendar::passFailed(const GoogleFailure& failure, const std::function<void()>& done)
{
    // A revoked grant ends the session and then sets the message; that order matters because
    // `clearSession` does not clear the message. Other failures keep the old events and only mark
    // the state offline.
    if (failure.kind == GoogleFailure::Kind::tokenRevoked) {
        clearSession();
        m_errorMessage =
            m_deps.language.translate("Доступ к Google Календарю отозван. Подключите его снова.");
    } else {
        tav::Log::line(QStringLiteral("события Google не загружены: ") + failure.description());
        m_isOffline = true;
    }
    // Must be reset here, or no later pass could start.
    m_isRefreshing = false;
    emit changed();
    if (done) done();
}

void GoogleCalendar::applyDefaults(const QList<GoogleCalendarInfo>& calendars)
{
    // Known IDs are kept apart from hidden ones, so a calendar the user has shown again is not
    // hidden on the next pass.
    QSet<QString> known = toSet(Settings::get(m_deps.settings, Settings::googleKnown));
    bool hiddenChanged = false;
    for (const GoogleCalendarInfo& c : calendars) {
        // A calendar seen before keeps the user's choice, whatever its flags say now.
        if (known.contains(c.id)) continue;
        known.insert(c.id);
        if (!c.isPrimary && !c.isSelectedInGoogle) {
            m_hiddenIDs.insert(c.id);
            hiddenChanged = true;
        }
    }
    // Both sets are written on every pass, even when nothing changed.
    Settings::set(m_deps.settings, Settings::googleKnown, toList(known));
    storeHidden();
    if (hiddenChanged) emit changed();
}

void GoogleCalendar::storeHidden()
{
    Settings::set(m_deps.settings, Settings::googleHidden, toList(m_hiddenIDs));
}

void GoogleCalendar::setVisible(bool visible, const GoogleCalendarInfo& calendar)
{
    if (visible)
        m_hiddenIDs.remove(calendar.id);
    else
        m_hiddenIDs.insert(calendar.id);
    emit changed();
    storeHidden();
    // The change shows when that pass ends; with a pass under way, at the next one.
    QTimer::singleShot(0, this, [this] { refresh(); });
}

void GoogleCalendar::useFakeData(const QList<GoogleEvent>& events,
                                 const QList<GoogleCalendarInfo>& calendars)
{
    // Marks the state connected with no tokens or session, so timers and network stay unused.
    m_status = Status::connected;
    m_account = QStringLiteral("anna@example.com");
    m_events = GoogleAPI::sorted(events);
    m_calendars = calendars;
    emit changed();
}

void GoogleCalendar::showDisconnectedForDiagnostics()
{
    // Only status and events are reset; calendars and account stay as they were.
    m_status = Status::disconnected;
    m_events.clear();
    emit changed();
}
