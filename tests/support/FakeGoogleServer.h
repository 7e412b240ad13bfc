#pragma once

#include "integrations/core/GoogleEndpoints.h"
#include "integrations/core/GoogleOAuthConfig.h"
#include "integrations/core/GoogleSignIn.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QTcpServer;
class QTcpSocket;

// Runs the event loop until the condition holds, at most `ms` milliseconds; whether it held.
// It waits for events rather than polling, so a local exchange takes no longer than it must.
bool waitUntil(const std::function<bool()>& condition, int ms = 20000);
// Runs the event loop for about `ms` milliseconds.
void spin(int ms);

// A local stand-in for Google's OAuth and Calendar API endpoints, on 127.0.0.1 at a port the
// system chooses. It plays one account: it checks the sign-in's code, PKCE verifier and redirect
// address the way Google does, gives out access tokens, and serves the account's calendars and
// events; a test scripts other answers through `before` and holds requests with `hold`. Every
// request is recorded. It prints nothing.
class FakeGoogleServer : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        // As sent: percent-encoded, without the query.
        QByteArray path;
        // As sent, without "?".
        QByteArray query;
        // Names in lower case.
        QHash<QByteArray, QByteArray> headers;
        QByteArray body;

        // The names of the query's items, in order.
        QStringList queryNames() const;
        // The first value of a query item or a form field, decoded; none when absent.
        std::optional<QString> queryItem(const QString& name) const;
        std::optional<QString> field(const QString& name) const;
        QStringList fieldNames() const;
    };
    struct Response {
        int status = 200;
        QByteArray body;
    };
    using Handler = std::function<std::optional<Response>(const Request&)>;

    FakeGoogleServer();
    ~FakeGoogleServer() override;

    quint16 port() const;
    // The endpoints on this server.
    GoogleEndpoints endpoints() const;
    // The client the account's sign-in accepts.
    GoogleOAuthConfig config() const { return {clientID, clientSecret}; }

    // Every request, in the order received; and those whose path begins with `path`.
    QList<Request> requests;
    QList<Request> requestsTo(const QByteArray& path) const;

    // Tried before the account's own answer; none lets the account answer.
    Handler before;
    // Requests this accepts are held unanswered until release().
    std::function<bool(const Request&)> hold;
    void release();
    int held() const { return int(m_held.size()); }

    // The account.
    QString clientID = QStringLiteral("client-7.apps.example");
    QString clientSecret = QStringLiteral("client-secret-7");
    // The code the browser brings back, and what the authorisation page was opened with.
    QString code = QStringLiteral("code-4/0AbC");
    QString challenge;
    QString redirect;
    QString refreshToken = QStringLiteral("1//refresh-token-9");
    // The grant is still valid (else a refresh is refused with "invalid_grant").
    bool grantValid = true;
    // Access tokens given out and still accepted by the Calendar API.
    QSet<QString> validAccess;
    int accessIssued = 0;
    // The calendar list's items, and each calendar's event items by calendar id; a calendar
    // without events here answers 404.
    QJsonArray calendarItems;
    QHash<QString, QJsonArray> eventItems;

    // The sign-in as Google's authorisation page takes it: remembers the challenge and the
    // redirect address of the page's address.
    void authorise(const QUrl& page);

private:
    void accept();
    void serve(QTcpSocket* socket, const Request& request);
    static void answer(QTcpSocket* socket, const Response& response);
    Response account(const Request& request);
    Response token(const Request& request);
    Response api(const Request& request);

    QTcpServer* m_server;
    QList<QPair<QPointer<QTcpSocket>, Request>> m_held;
};

// The user's browser: opens the authorisation page on the fake server and goes where it
// redirects, to the loopback receiver, with the code and the state it was given.
class FakeBrowser : public QObject {
    Q_OBJECT
public:
    enum class Visit {
        // The redirect, in one piece.
        redirect,
        // First a redirect with another state, then the right one.
        wrongStateFirst,
        // The redirect's request line in two pieces.
        pieces,
        // The user refuses: a redirect with the state and an error, no code.
        refuse,
        // The page is opened and nothing else happens.
        stay,
        // There is no browser: nothing opens.
        none,
    };

    explicit FakeBrowser(FakeGoogleServer& google);

    GoogleSignIn::UrlOpener opener();
    Visit visit = Visit::redirect;
    // The pages opened, and the status lines the receiver answered with.
    QList<QUrl> opened;
    QList<QByteArray> answers;

    // Sends a raw request to a port on 127.0.0.1 in the given pieces and returns the whole
    // answer once the receiver closed the connection (empty when it answered nothing). With
    // `closeSending`, the sending side is closed after the last piece, as a client that has no
    // more to say does.
    static QByteArray exchange(quint16 port, const QList<QByteArray>& pieces,
                               bool closeSending = false);
    // The same, giving the answer's status line only.
    static QByteArray send(quint16 port, const QList<QByteArray>& pieces);

private:
    void follow(const QUrl& page);

    FakeGoogleServer& m_google;
};
