/*
 * Turns sign-in grants and the stored refresh token into access tokens. exchange() and
 * validAccessToken() build forms that post() sends to the token endpoint, and read() turns each
 * answer into a Reply or a failure. keepAccessToken() caches the access token with its expiry. The
 * refresh token lives in GoogleTokenStore: exchange saves it, validAccessToken loads it, clear
 * removes it and revokeStored sends it to the revoke endpoint.
 */
#include "integrations/core/GoogleTokens.h"

#include "integrations/core/GoogleTokenStore.h"
#include "platform/Clock.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The "error" of a refused token request's JSON body, when it has one.
QString errorOf(const QByteArray& body)
{
    // A body that is not a JSON object, or that has no text "error", gives an empty string.
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    const QJsonValue error =
        doc.isObject() ? doc.object().value(QStringLiteral("error")) : QJsonValue();
    return error.isString() ? error.toString() : QString();
}

} // namespace

GoogleTokens::GoogleTokens(Deps deps)
    : m_deps(deps)
{
}

void GoogleTokens::exchange(GoogleHttp::Session session, const QString& code,
                            const QString& verifier, const QString& redirect, Exchanged done)
{
    const GoogleOAuthConfig& config = *m_deps.config;
    const GoogleHttp::Fields fields = {
        {QStringLiteral("client_id"), config.clientID},
        {QStringLiteral("client_secret"), config.clientSecret},
        {QStringLiteral("code"), code},
        {QStringLiteral("code_verifier"), verifier},
        {QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
        {QStringLiteral("redirect_uri"), redirect},
    };
    post(session, fields, [this, done = std::move(done)](GoogleOutcome<Reply> got) {
        if (!got.value) {
            done(got.failure);
            return;
        }
        // An answer without a refresh token is reported as badResponse, and nothing is stored or
        // cached.
        if (!got.value->refreshToken) {
            done(GoogleFailure::of(GoogleFailure::Kind::badResponse));
            return;
        }
        // The save is queued and not awaited; loads asked later are queued after it and see the
        // new token.
        m_deps.store.save(*got.value->refreshToken);
        keepAccessToken(*got.value);
        // No failure means the exchange succeeded.
        done(std::nullopt);
    });
}

void GoogleTokens::post(GoogleHttp::Session session, const GoogleHttp::Fields& fields,
                        GoogleOutcome<Reply>::Then then)
{
    m_deps.http.postForm(
        session, m_deps.endpoints.token, fields,
        [then = std::move(then)](const GoogleHttp::Answer& answer) { then(read(answer)); });
}

GoogleOutcome<GoogleTokens::Reply> GoogleTokens::read(const GoogleHttp::Answer& answer)
{
    using Failure = GoogleFailure;
    using Outcome = GoogleOutcome<Reply>;
    // No HTTP status at all means a transport error, which unanswered() describes.
    if (!answer.status) return Outcome::failed(answer.unanswered());
    const int status = *answer.status;
    // Only a 400 or 401 whose error is "invalid_grant" counts as revoked; a 401 with
    // "invalid_client", for example, stays http(401).
    if (status == 400 || status == 401) {
        const bool revoked = errorOf(answer.body) == QStringLiteral("invalid_grant");
        return Outcome::failed(revoked ? Failure::of(Failure::Kind::tokenRevoked)
                                       : Failure::http(status));
    }
    // Example: 503 gives http(503), and a 302 fails here too, since only 2xx answers are read.
    if (status < 200 || status > 299) return Outcome::failed(Failure::http(status));
    // The body holds tokens: what is wrong with it is said without it.
    const auto unreadable = [](const QString& why) {
        return Outcome::failed(Failure::of(Failure::Kind::unreadable, why));
    };
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(answer.body, &parse);
    if (parse.error != QJsonParseError::NoError || !doc.isObject())
        return unreadable(QStringLiteral("the token answer is not a JSON object"));
    const QJsonObject o = doc.object();
    const QJsonValue access = o.value(QStringLiteral("access_token"));
    const QJsonValue expires = o.value(QStringLiteral("expires_in"));
    const QJsonValue refresh = o.value(QStringLiteral("refresh_token"));
    if (!access.isString()) return unreadable(QStringLiteral("no \"access_token\" text"));
    if (!expires.isDouble()) return unreadable(QStringLiteral("no \"expires_in\" number"));
    // refresh_token may be missing or null; any other value that is not text makes the answer
    // unreadable.
    if (!refresh.isUndefined() && !refresh.isNull() && !refresh.isString())
        return unreadable(QStringLiteral("\"refresh_token\" is not a text"));
    Reply reply;
    reply.accessToken = access.toString();
    // JSON numbers are doubles here, so an integer such as 3599 is read as 3599.0.
    reply.expiresIn = expires.toDouble();
    if (refresh.isString()) reply.refreshToken = refresh.toString();
    return Outcome::ok(std::move(reply));
}

void GoogleTokens::keepAccessToken(const Reply& reply)
{
    m_accessToken = reply.accessToken;
    // The expiry is the clock's now plus expires_in, e.g. now + 3599 for an answer with 3599.
    m_accessExpiry = m_deps.clock.now() + reply.expiresIn;
}

void GoogleTokens::validAccessToken(GoogleHttp::Session session, GoogleOutcome<QString>::Then then)
{
    using Failure = GoogleFailure;
    // A cached token is used only with more than 60 left before its expiry, in the unit expires_in
    // is added in; one expiring sooner is refreshed.
    if (m_accessToken && m_accessExpiry > m_deps.clock.now() + 60) {
        then(GoogleOutcome<QString>::ok(*m_accessToken));
        return;
    }
    // Without a client configuration no refresh is possible, so the account is reported as
    // revoked.
    if (!m_deps.config) {
        then(GoogleOutcome<QString>::failed(Failure::of(Failure::Kind::tokenRevoked)));
        return;
    }
    m_deps.store.load(
        [this, session, then = std::move(then)](const std::optional<QString>& stored) {
            // Work of a session ended since (sign-out or a new sign-in) is dropped, and `then` is
            // never called.
            if (!m_deps.http.isCurrent(session)) return;
            if (!stored) {
                // No stored token means no account to refresh; this is reported as revoked.
                then(GoogleOutcome<QString>::failed(Failure::of(Failure::Kind::tokenRevoked)));
                return;
            }
            const GoogleHttp::Fields fields = {
                {QStringLiteral("client_id"), m_deps.config->clientID},
                {QStringLiteral("client_secret"), m_deps.config->clientSecret},
                {QStringLiteral("refresh_token"), *stored},
                {QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
            };
            post(session, fields, [this, then](GoogleOutcome<Reply> got) {
                if (!got.value) {
                    then(GoogleOutcome<QString>::failed(got.failure));
                    return;
                }
                // A refresh token in this answer is not kept: the stored one stays.
                keepAccessToken(*got.value);
                then(GoogleOutcome<QString>::ok(*m_accessToken));
            });
        });
}

void GoogleTokens::dropAccessToken()
{
    m_accessToken.reset();
    // distantPast fails the expiry check, so the next validAccessToken() refreshes.
    m_accessExpiry = Moment::distantPast();
}

void GoogleTokens::revokeStored()
{
    // Asked before the token is forgotten, so it gets the stored one.
    m_deps.store.load([this](const std::optional<QString>& token) {
        // With nothing stored, nothing is sent.
        if (!token) return;
        // Started and not awaited: what Google answers changes nothing here.
        m_deps.http.postForm(m_deps.http.session(), m_deps.endpoints.revoke,
                             {{QStringLiteral("token"), *token}}, {});
    });
}

void GoogleTokens::clear()
{
    // The removal is queued and not awaited; because the store keeps order, a revokeStored() asked
    // before it still loads the old token.
    m_deps.store.remove();
    dropAccessToken();
}
