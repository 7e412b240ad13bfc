#pragma once

#include "integrations/core/GoogleAPIReader.h"
#include "integrations/core/GoogleEndpoints.h"
#include "integrations/core/GoogleEvent.h"
#include "integrations/core/GoogleHttp.h"
#include "integrations/core/GoogleOAuthConfig.h"
#include "integrations/core/GooglePkce.h"
#include "integrations/core/GoogleSignIn.h"
#include "integrations/core/GoogleTokens.h"
#include "platform/Moment.h"
#include "platform/Scheduler.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class AppLanguage;
class Clock;
class Defaults;
class GoogleTokenStore;
class OAuthLoopbackServer;

// The read-only Google Calendar client and the model the events tab and the Google settings
// show: the account's state, its calendars and today's events of the visible ones, refreshed
// every 300 s, on wake and on request. It holds the parts that do the work: the sign-in in the
// browser (GoogleSignIn), the tokens (GoogleTokens; the refresh token lives in the Secret Service
// through GoogleTokenStore), the Calendar API's reads (GoogleAPIReader) and the requests under
// them (GoogleHttp).
// Everything runs on the main thread; requests never block it.
//
// Views read the state below and follow changed(), which is sent after every change of it
// (also when a value is set to what it was). Nothing outside the class writes its state.
//
// A refresh pass or a sign-in exchange that is still waiting on the network when the user
// signs out or signs in anew belongs to the former session: its answer is dropped without a
// trace (no events, no message, no settings written), and the new session refreshes at once.
//
// Nothing secret is ever logged: no token, code, verifier, state, client secret or body.
class GoogleCalendar : public QObject {
    Q_OBJECT
public:
    enum class Status { disconnected, connecting, connected };
    Q_ENUM(Status)

    struct Deps {
        Defaults& settings;
        const Clock& clock;
        Scheduler& scheduler;
        const AppLanguage& language;
        GoogleTokenStore& tokens;
        // GoogleOAuthConfig::current() in the program; none: Google Calendar is not offered.
        std::optional<GoogleOAuthConfig> config;
        // The diagnostic mode's fake configuration (TAVRINE_GCAL_FAKE): start() does nothing.
        bool fake = false;
        // Google's own endpoints; tests only put a local server in their place.
        GoogleEndpoints endpoints = GoogleEndpoints::google();
        // The desktop's browser in the program; tests only put a fake browser in its place.
        GoogleSignIn::UrlOpener openUrl;
        GooglePkce::RandomSource random = GooglePkce::systemRandom;
        // Refresh when logind reports a wake from sleep (the program; tests call wake()).
        bool watchSleep = false;
    };

    explicit GoogleCalendar(Deps deps, QObject* parent = nullptr);
    ~GoogleCalendar() override;

    // The state the views read.
    bool isConfigured() const { return m_deps.config.has_value(); }
    Status status() const { return m_status; }
    // Today's events of the calendars that were visible when they were loaded, in display
    // order (GoogleAPI::sorted).
    const QList<GoogleEvent>& events() const { return m_events; }
    // The account's calendars as last received, in the API's order.
    const QList<GoogleCalendarInfo>& calendars() const { return m_calendars; }
    // The id of the first primary calendar: the account's e-mail address.
    const std::optional<QString>& account() const { return m_account; }
    // The last refresh failed for another reason than a revoked grant.
    bool isOffline() const { return m_isOffline; }
    // A failed sign-in or a revoked grant; cleared when a sign-in starts and by signOut().
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    // The calendars whose events are not loaded.
    const QSet<QString>& hiddenIDs() const { return m_hiddenIDs; }
    // When the last successful refresh ended (the distant past before one).
    Moment lastRefresh() const { return m_lastRefresh; }
    bool isRefreshing() const { return m_isRefreshing; }
    // The receiver of a sign-in that waits for the browser; none otherwise.
    OAuthLoopbackServer* server() const { return m_signIn.server(); }
    // The sign-in address the desktop could not open a browser with, while that sign-in waits,
    // for the user to open by hand; none otherwise.
    std::optional<QUrl> unopenedAddress() const
    {
        return m_status == Status::connecting ? m_signIn.unopenedAddress() : std::nullopt;
    }

    // Once per run, at launch: connected when a refresh token is stored, and refreshing every
    // 300 s and on wake from then on. Nothing without a configuration; only `started` in the
    // diagnostic mode's fake configuration.
    void start();
    // Starts a sign-in in the browser, unless there is no configuration or one waits already.
    void signIn();
    // Gives up a sign-in that waits for the browser, quietly.
    void cancelSignIn();
    // The desktop's opener, which took the sign-in address `address`, could not open it after
    // all: while its sign-in waits, unopenedAddress() offers it to be opened by hand.
    void addressNotOpened(const QUrl& address) { m_signIn.addressNotOpened(address); }
    // Revokes the stored refresh token (not waiting for the answer) and forgets the account.
    void signOut();
    // One refresh pass; `done` runs when it is over (not when a sign-out dropped it). Does
    // nothing unless connected and no pass runs.
    void refresh(std::function<void()> done = {});
    // A pass on the next turn of the event loop, when connected.
    void refreshInBackground();
    // Shows or hides one calendar's events, stores the choice and refreshes.
    void setVisible(bool visible, const GoogleCalendarInfo& calendar);

    // The diagnostic mode's sample: connected, a sample account, the events sorted and the
    // calendars, without any network.
    void useFakeData(const QList<GoogleEvent>& events, const QList<GoogleCalendarInfo>& calendars);
    // The diagnostic mode's empty state: disconnected with no events.
    void showDisconnectedForDiagnostics();

public slots:
    // The computer woke from sleep.
    void wake();

signals:
    void changed();

private:
    using Session = GoogleHttp::Session;

    // The browser's part of a sign-in is over: exchanges the grant, or ends without one.
    void finishSigningIn(const std::optional<GoogleSignIn::Grant>& grant, bool cancelled);
    void signInFailed(const QString& why);
    void clearSession();

    // The refresh cycle.
    void loadFrom(Session session, const std::shared_ptr<const QList<GoogleCalendarInfo>>& list,
                  qsizetype index, const Interval& today,
                  const std::shared_ptr<QList<GoogleEvent>>& collected,
                  const std::function<void()>& done);
    void passFailed(const GoogleFailure& failure, const std::function<void()>& done);
    void applyDefaults(const QList<GoogleCalendarInfo>& calendars);
    void storeHidden();
    Interval today() const;
    Moment now() const;

    Deps m_deps;
    // Its session is ended by every sign-out and every completed sign-in: work begun for an
    // earlier session is dropped when its answer comes.
    GoogleHttp m_http;
    GoogleTokens m_tokens;
    GoogleAPIReader m_api;
    GoogleSignIn m_signIn;
    Status m_status = Status::disconnected;
    QList<GoogleEvent> m_events;
    QList<GoogleCalendarInfo> m_calendars;
    std::optional<QString> m_account;
    bool m_isOffline = false;
    std::optional<QString> m_errorMessage;
    QSet<QString> m_hiddenIDs;
    Moment m_lastRefresh = Moment::distantPast();
    bool m_isRefreshing = false;
    std::optional<Scheduler::Id> m_timer;
    bool m_started = false;
};
