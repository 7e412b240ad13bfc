#pragma once

#include "integrations/core/GoogleEndpoints.h"
#include "integrations/core/GoogleEvent.h"
#include "integrations/core/GoogleOAuthConfig.h"
#include "integrations/core/GooglePkce.h"
#include "platform/Moment.h"
#include "platform/Scheduler.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class AppLanguage;
class Clock;
class Defaults;
class GoogleTokenStore;
class OAuthLoopbackServer;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// The read-only Google Calendar client and the model the events tab and the Google settings
// show: the sign-in (OAuth with PKCE in the browser, the redirect received on 127.0.0.1), the
// refresh token in the Secret Service, today's events of the visible calendars, refreshed every
// 300 s, on wake and on request. Everything runs on the main thread; requests never block it.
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

    // Why a request or a sign-in failed.
    struct Failure {
        enum class Kind {
            // An answer with a status outside 200 to 299 (0: not an HTTP answer).
            http,
            // The grant is gone: no configuration or no stored token when one is needed, or
            // the token endpoint refused the grant.
            tokenRevoked,
            // A token answer lacked what the sign-in needs.
            badResponse,
            // No answer: no network, a refused connection, a time-out.
            transport,
            // A body that does not read.
            unreadable,
            // A list whose pages do not end: a page token came again, or too many pages.
            paging,
        };
        Kind kind = Kind::http;
        int status = 0;
        // What went wrong, in words that hold nothing secret.
        QString detail;

        static Failure http(int status) { return {Kind::http, status, {}}; }
        static Failure of(Kind kind, QString detail = {}) { return {kind, 0, std::move(detail)}; }
        // For the log.
        QString description() const;
        bool operator==(const Failure&) const = default;
    };

    // Opens an address in the user's browser; false when it could not.
    using UrlOpener = std::function<bool(const QUrl&)>;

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
        UrlOpener openUrl;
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
    // A failed sign-in or a revoked grant; cleared when a sign-in starts and by disconnect().
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    // The calendars whose events are not loaded.
    const QSet<QString>& hiddenIDs() const { return m_hiddenIDs; }
    // When the last successful refresh ended (the distant past before one).
    Moment lastRefresh() const { return m_lastRefresh; }
    bool isRefreshing() const { return m_isRefreshing; }
    // The receiver of a sign-in that waits for the browser; none otherwise.
    OAuthLoopbackServer* server() const { return m_server; }
    // The sign-in address the desktop could not open a browser with, while that sign-in waits,
    // for the user to open by hand; none otherwise.
    std::optional<QUrl> unopenedAddress() const
    {
        return m_status == Status::connecting ? m_unopenedAddress : std::nullopt;
    }

    // Once per run, at launch: connected when a refresh token is stored, and refreshing every
    // 300 s and on wake from then on. Nothing without a configuration; only `started` in the
    // diagnostic mode's fake configuration.
    void start();
    // Starts a sign-in in the browser, unless there is no configuration or one waits already.
    void connect();
    // Gives up a sign-in that waits for the browser, quietly.
    void cancelSignIn();
    // Revokes the stored refresh token (not waiting for the answer) and forgets the account.
    void disconnect();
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

    // The form body of the token endpoint: name=value pairs joined by "&", values with
    // everything but letters, digits and "-._~" percent-encoded.
    static QByteArray form(const QList<QPair<QString, QString>>& fields);
    // A query value: what would change the query's meaning ("&", "=", "+", "#") and what a query
    // may not hold, percent-encoded; ":" and "/" of addresses stay as they are.
    static QByteArray queryValue(const QString& value);

public slots:
    // The computer woke from sleep.
    void wake();

signals:
    void changed();

private:
    template <class T> struct Outcome {
        std::optional<T> value;
        Failure failure;
        static Outcome ok(T v) { return {std::move(v), {}}; }
        static Outcome failed(Failure f) { return {std::nullopt, std::move(f)}; }
    };
    struct TokenReply {
        QString accessToken;
        double expiresIn = 0;
        std::optional<QString> refreshToken;
    };
    // What came back for a request.
    struct Answer {
        // The HTTP status; none for a transport error or an answer that is not HTTP.
        std::optional<int> status;
        QByteArray body;
        // The transport error, when there was one.
        std::optional<QString> error;
    };
    using Fields = QList<QPair<QString, QString>>;
    using Session = quint64;
    template <class T> using Then = std::function<void(Outcome<T>)>;

    // Sign-in (GoogleCalendar_signin.cpp).
    void openAuthorisation(quint16 port, const QString& challenge, const QString& state,
                           const std::shared_ptr<QString>& redirect);
    void finishConnecting(const QString& code, const QString& verifier, const QString& redirect,
                          const GoogleOAuthConfig& config);
    void signInFailed(const QString& why);
    void revoke(const QString& refreshToken);

    // Tokens (GoogleCalendar_tokens.cpp).
    void postToken(Session session, const Fields& fields, Then<TokenReply> then);
    void validAccessToken(Session session, Then<QString> then);
    void clearSession();

    // Requests (GoogleCalendar_requests.cpp).
    void send(Session session, const QNetworkRequest& request, const QByteArray* postBody,
              std::function<void(const Answer&)> then);
    void get(Session session, const QUrl& url, bool retrying, Then<QByteArray> then);
    // A page's items and its next-page token; none for an unreadable page (with the reason).
    template <class Item>
    using PageOf = std::optional<std::pair<QList<Item>, std::optional<QString>>>;
    template <class Item>
    using PageReader = std::function<PageOf<Item>(const QByteArray&, QString*)>;
    using PageUrl = std::function<QUrl(const std::optional<QString>& pageToken)>;
    // Every page of a list, in order; a failed page fails the whole list.
    template <class Item>
    void loadPages(Session session, PageUrl url, PageReader<Item> read, Then<QList<Item>> then);
    void loadCalendars(Session session, Then<QList<GoogleCalendarInfo>> then);
    void loadEvents(Session session, const GoogleCalendarInfo& calendar, const Interval& interval,
                    Then<QList<GoogleEvent>> then);
    QNetworkRequest request(const QUrl& url) const;

    // The refresh cycle (GoogleCalendar.cpp).
    void loadFrom(Session session, const std::shared_ptr<const QList<GoogleCalendarInfo>>& list,
                  qsizetype index, const Interval& today,
                  const std::shared_ptr<QList<GoogleEvent>>& collected,
                  const std::function<void()>& done);
    void passFailed(const Failure& failure, const std::function<void()>& done);
    void applyDefaults(const QList<GoogleCalendarInfo>& calendars);
    void storeHidden();
    Interval today() const;
    Moment now() const;
    bool current(Session session) const { return session == m_session; }

    Deps m_deps;
    QNetworkAccessManager* m_network;
    Status m_status = Status::disconnected;
    QList<GoogleEvent> m_events;
    QList<GoogleCalendarInfo> m_calendars;
    std::optional<QString> m_account;
    bool m_isOffline = false;
    std::optional<QString> m_errorMessage;
    QSet<QString> m_hiddenIDs;
    OAuthLoopbackServer* m_server = nullptr;
    std::optional<QUrl> m_unopenedAddress;
    std::optional<QString> m_accessToken;
    Moment m_accessExpiry = Moment::distantPast();
    Moment m_lastRefresh = Moment::distantPast();
    bool m_isRefreshing = false;
    std::optional<Scheduler::Id> m_timer;
    bool m_started = false;
    // Changed by every sign-out and every completed sign-in: work begun for an earlier session
    // is dropped when its answer comes.
    Session m_session = 0;
};
