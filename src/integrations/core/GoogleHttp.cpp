/*
 * Sends the Google client's HTTP requests through one QNetworkAccessManager it owns. Requests get
 * a 60 s transfer time-out and follow redirects only within their origin. GET and form POST both
 * go through send, which hands each reply to its handler as an Answer, unless the session it was
 * sent under is no longer current. Form bodies and query strings are percent-encoded here.
 */
#include "integrations/core/GoogleHttp.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

// An error text means a transport failure; an answer with neither a status nor an error becomes
// http(0).
GoogleFailure GoogleHttp::Answer::unanswered() const
{
    return error ? GoogleFailure::of(GoogleFailure::Kind::transport, *error)
                 : GoogleFailure::http(0);
}

GoogleHttp::GoogleHttp()
    : m_network(std::make_unique<QNetworkAccessManager>())
{
}

GoogleHttp::~GoogleHttp() = default;

QNetworkRequest GoogleHttp::request(const QUrl& url)
{
    QNetworkRequest r(url);
    // 60000 ms, so a request that moves no data for 60 s ends with an error.
    r.setTransferTimeout(60000);
    // A bearer token never goes to another host.
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                   QNetworkRequest::SameOriginRedirectPolicy);
    return r;
}

void GoogleHttp::get(Session session, const QNetworkRequest& request, Handler then)
{
    send(session, request, nullptr, std::move(then));
}

void GoogleHttp::postForm(Session session, const QUrl& url, const Fields& fields, Handler then)
{
    QNetworkRequest post = request(url);
    post.setHeader(QNetworkRequest::ContentTypeHeader,
                   QStringLiteral("application/x-www-form-urlencoded"));
    const QByteArray body = form(fields);
    send(session, post, &body, std::move(then));
}

void GoogleHttp::send(Session session, const QNetworkRequest& r, const QByteArray* postBody,
                      Handler then)
{
    QNetworkReply* reply = postBody ? m_network->post(r, *postBody) : m_network->get(r);
    QObject::connect(reply, &QNetworkReply::finished, m_network.get(),
                     [this, reply, session, then = std::move(then)] {
                         // The reply is freed before the session check, so replies of ended
                         // sessions are freed too.
                         reply->deleteLater();
                         // Asked for by a session that has ended since, or by nobody.
                         if (!isCurrent(session) || !then) return;
                         Answer answer;
                         const QVariant status =
                             reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
                         // Any status, 4xx and 5xx included, counts as an answer with its body;
                         // the error text is read only when no status came.
                         if (status.isValid()) {
                             answer.status = status.toInt();
                             answer.body = reply->readAll();
                         } else if (reply->error() != QNetworkReply::NoError) {
                             answer.error = reply->errorString();
                         }
                         then(answer);
                     });
}

QByteArray GoogleHttp::form(const Fields& fields)
{
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty()) body += '&';
        body += name.toUtf8() + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

QByteArray GoogleHttp::queryValue(const QString& value)
{
    // Beyond the unreserved characters, : / @ ! $ ' ( ) * , ; ? also stay as they are, while & = +
    // # and spaces are encoded, so a value cannot split the query: "a b/c&d" gives "a%20b/c%26d".
    return QUrl::toPercentEncoding(value, QByteArrayLiteral(":/@!$'()*,;?"));
}

QByteArray GoogleHttp::query(const QList<QPair<QByteArray, QString>>& items)
{
    QByteArray query;
    for (const auto& [name, value] : items) {
        if (!query.isEmpty()) query += '&';
        // Names are appended as given, without encoding.
        query += name + '=' + queryValue(value);
    }
    return query;
}
