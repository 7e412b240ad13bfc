/*
 * Speaks to the OAuth token endpoint and keeps the access token it returns. postToken sends form
 * fields under a session and turns the answer into a TokenReply or a GoogleFailure.
 * validAccessToken reuses the cached access token until a minute before it expires, and otherwise
 * trades the stored refresh token for a new one through postToken. clearSession forgets both
 * tokens, starts a new session and empties the model.
 */
#include "integrations/core/GoogleCalendar.h"

#include "integrations/core/GoogleTokenStore.h"
#include "platform/Clock.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>

namespace {

// The "error" of a refused token request's JSON body, when it has one.
QString errorOf(const QByteArray& body)
{
    // A body that is not a JSON object, or has no text "error", gives an empty string:
    // {"error":"invalid_grant"} gives "invalid_grant", and {"error":5} gives "".
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    const QJsonValue error =
        doc.isObject() ? doc.object().value(QStringLiteral("error")) : QJsonValue();
    return error.isString() ? error.toString() : QString();
}

} // namespace

// Names go in as UTF-8 unchanged and values are percent-encoded, joined by "&":
// {("code","a/b"),("x","1 2")} gives "code=a%2Fb&x=1%202".
QByteArray GoogleCalendar::form(const QList<QPair<QString, QString>>& fields)
{
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty()) body += '&';
        body += name.toUtf8() + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

void GoogleCalendar::postToken(Session session, const Fields& fields, Then<TokenReply> then)
{
    QNetworkRequest post = request(m_deps.endpoints.token);
    post.setHeader(QNetworkRequest::ContentTypeHeader,
                   QStringLiteral("application/x-www-form-urlencoded"));
    const QByteArray body = form(fields);
    send(session, post, &body, [then = std::move(then)](const Answer& answer) {
        // Without a status there was no HTTP answer: a network error becomes a transport failure
        // with its text, and a reply with neither becomes http(0).
        if (!answer.status) {
            then(Outcome<TokenReply>::failed(
                answer.error ? Failure::of(Failure::Kind::transport, *answer.error)
                             : Failure::http(0)));
            return;
        }
        const int status = *answer.status;
        // Only a 400 or 401 whose body names invalid_grant counts as a revoked grant; any other
        // 400 or 401 stays an HTTP failure with its status.
        if (status == 400 || status == 401) {
            then(Outcome<TokenReply>::failed(errorOf(answer.body) == QStringLiteral("invalid_grant")
                                                 ? Failure::of(Failure::Kind::tokenRevoked)
                                                 : Failure::http(status)));
            return;
        }
        if (status < 200 || status > 299) {
            then(Outcome<TokenReply>::failed(Failure::http(status)));
            return;
        }
        // The body holds tokens: what is wrong with it is said without it.
        QJsonParseError parse;
        const QJsonDocument doc = QJsonDocument::fromJson(answer.body, &parse);
        const auto unreadable = [&](const QString& why) {
            then(Outcome<TokenReply>::failed(Failure::of(Failure::Kind::unreadable, why)));
        };
        if (parse.error != QJsonParseError::NoError || !doc.isObject()) {
            unreadable(QStringLiteral("the token answer is not a JSON object"));
            return;
        }
        const QJsonObject o = doc.object();
        const QJsonValue access = o.value(QStringLiteral("access_token"));
        const QJsonValue expires = o.value(QStringLiteral("expires_in"));
        const QJsonValue refresh = o.value(QStringLiteral("refresh_token"));
        if (!access.isString()) {
            unreadable(QStringLiteral("no \"access_token\" text"));
            return;
        }
        if (!expires.isDouble()) {
            unreadable(QStringLiteral("no \"expires_in\" number"));
            return;
        }
        // A missing or null refresh_token leaves reply.refreshToken empty; any other value that is
        // not text makes the whole answer unreadable.
        if (!refresh.isUndefined() && !refresh.isNull() && !refresh.isString()) {
            unreadable(QStringLiteral("\"refresh_token\" is not a text"));
            return;
        }
        TokenReply reply;
        reply.accessToken = access.toString();
        reply.expiresIn = expires.toDouble();
        if (refresh.isString()) reply.refreshToken = refresh.toString();
        then(Outcome<TokenReply>::ok(std::move(reply)));
    });
}

void GoogleCalendar::validAccessToken(Session session, Then<QString> then)
{
    // The cached token is returned only while more than 60 s remain: with its expiry at now + 61
    // it is reused, and at now + 60 or less a new one is fetched.
    if (m_accessToken && m_accessExpiry > now() + 60) {
        then(Outcome<QString>::ok(*m_accessToken));
        return;
    }
    if (!m_deps.config) {
        then(Outcome<QString>::failed(Failure::of(Failure::Kind::tokenRevoked)));
        return;
    }
    m_deps.tokens.load(
        [this, session, then = std::move(then)](const std::optional<QString>& stored) {
            // The stored token arrives later; if the session has ended by then, `then` is never
            // called.
            if (!current(session)) return;
            if (!stored) {
                then(Outcome<QString>::failed(Failure::of(Failure::Kind::tokenRevoked)));
                return;
            }
            const Fields fields = {
                {QStringLiteral("client_id"), m_deps.config->clientID},
                {QStringLiteral("client_secret"), m_deps.config->clientSecret},
                {QStringLiteral("refresh_token"), *stored},
                {QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
            };
            postToken(session, fields, [this, then](Outcome<TokenReply> got) {
                if (!got.value) {
                    then(Outcome<QString>::failed(got.failure));
                    return;
                }
                // A refresh token in this answer is not kept: the stored one stays.
                m_accessToken = got.value->accessToken;
                m_accessExpiry = now() + got.value->expiresIn;
                then(Outcome<QString>::ok(*m_accessToken));
            });
        });
}

void GoogleCalendar::clearSession()
{
    // The stored refresh token is removed here, so a caller that needs it, such as one revoking
    // it, has to ask for it before this runs.
    m_deps.tokens.remove();
    m_accessToken.reset();
    m_accessExpiry = Moment::distantPast();
    // What the former session still waits for is dropped when it comes.
    ++m_session;
    // No pass counts as running after the bump, so the next session's first refresh is not held
    // back by a pass that will be dropped.
    m_isRefreshing = false;
    m_status = Status::disconnected;
    m_events.clear();
    m_calendars.clear();
    m_account.reset();
    m_isOffline = false;
    emit changed();
}
