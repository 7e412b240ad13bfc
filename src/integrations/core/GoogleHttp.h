#pragma once

#include "integrations/core/GoogleFailure.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkRequest;
class QUrl;

// What the Google client sends and receives: one network manager on the main thread, requests
// that give up after 60 s without a byte and never follow a redirect to another host, and the
// session that every request belongs to. Signing out and signing in anew end the session; an
// answer to a request of an ended session is dropped when it comes, its handler never called.
class GoogleHttp {
public:
    using Session = quint64;
    // name=value pairs, in order.
    using Fields = QList<QPair<QString, QString>>;

    // What came back for a request.
    struct Answer {
        // The HTTP status; none for a transport error or an answer that is not HTTP.
        std::optional<int> status;
        QByteArray body;
        // The transport error, when there was one.
        std::optional<QString> error;

        // Why an answer without a status failed.
        GoogleFailure unanswered() const;
    };
    using Handler = std::function<void(const Answer&)>;

    GoogleHttp();
    ~GoogleHttp();
    GoogleHttp(const GoogleHttp&) = delete;
    GoogleHttp& operator=(const GoogleHttp&) = delete;

    Session session() const { return m_session; }
    bool isCurrent(Session session) const { return session == m_session; }
    // Work begun before is dropped when its answer comes.
    void endSession() { ++m_session; }

    // A request to `url` with the client's time-out and redirect policy.
    static QNetworkRequest request(const QUrl& url);
    void get(Session session, const QNetworkRequest& request, Handler then);
    // Posts the fields as a form; an empty handler starts the request and awaits nothing.
    void postForm(Session session, const QUrl& url, const Fields& fields, Handler then);

    // The form body: name=value pairs joined by "&", values with everything but letters,
    // digits and "-._~" percent-encoded.
    static QByteArray form(const Fields& fields);
    // A query value: what would change the query's meaning ("&", "=", "+", "#") and what a query
    // may not hold, percent-encoded; ":" and "/" of addresses stay as they are.
    static QByteArray queryValue(const QString& value);
    // A query: name=value pairs joined by "&", each value encoded as queryValue() does.
    static QByteArray query(const QList<QPair<QByteArray, QString>>& items);

private:
    void send(Session session, const QNetworkRequest& request, const QByteArray* postBody,
              Handler then);

    std::unique_ptr<QNetworkAccessManager> m_network;
    Session m_session = 0;
};
