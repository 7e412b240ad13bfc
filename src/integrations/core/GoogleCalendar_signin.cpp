#include "integrations/core/GoogleCalendar.h"

#include "integrations/core/GoogleTokenStore.h"
#include "integrations/core/OAuthLoopbackServer.h"
#include "platform/Clock.h"
#include "platform/Language.h"
#include "platform/Log.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace {

QString signInFailedText(const AppLanguage& language)
{
    return language.translate("Не удалось подключить Google Календарь. Попробуйте ещё раз.");
}

} // namespace

void GoogleCalendar::connect()
{
    if (!m_deps.config || m_status == Status::connecting) return;
    m_status = Status::connecting;
    m_errorMessage.reset();
    m_unopenedAddress.reset();
    emit changed();

    const auto verifier = GooglePkce::randomURLSafe(48, m_deps.random);
    const auto state = GooglePkce::randomURLSafe(24, m_deps.random);
    if (!verifier || !state) {
        signInFailed(QStringLiteral("no secure random bytes"));
        return;
    }
    const QString challenge = GooglePkce::challenge(*verifier);

    // One receiver per sign-in; an earlier one is dropped with its callbacks.
    if (m_server) m_server->deleteLater();
    auto* server = new OAuthLoopbackServer(*state, m_deps.language, this);
    m_server = server;
    // Made when the receiver is ready, used when it completes.
    auto redirect = std::make_shared<QString>();
    const QPointer<OAuthLoopbackServer> self(server);
    server->start(
        [this, self, challenge, state = *state, redirect](quint16 port) {
            if (self == m_server) openAuthorisation(port, challenge, state, redirect);
        },
        [this, self, verifier = *verifier, redirect](const OAuthLoopbackServer::Result& result) {
            if (self != m_server) return;
            m_server->deleteLater();
            m_server = nullptr;
            if (!result.code) {
                m_status = Status::disconnected;
                if (result.failure != OAuthLoopbackServer::Failure::cancelled)
                    m_errorMessage = signInFailedText(m_deps.language);
                emit changed();
                return;
            }
            // Still connecting while the code is exchanged; the receiver is gone, so a cancel
            // finds nothing to stop.
            emit changed();
            finishConnecting(*result.code, verifier, *redirect, *m_deps.config);
        });
    emit changed();
}

void GoogleCalendar::openAuthorisation(quint16 port, const QString& challenge, const QString& state,
                                       const std::shared_ptr<QString>& redirect)
{
    *redirect = QStringLiteral("http://127.0.0.1:") + QString::number(port);
    const QList<QPair<QString, QString>> items = {
        {QStringLiteral("client_id"), m_deps.config->clientID},
        {QStringLiteral("redirect_uri"), *redirect},
        {QStringLiteral("response_type"), QStringLiteral("code")},
        {QStringLiteral("scope"), m_deps.endpoints.scope},
        {QStringLiteral("code_challenge"), challenge},
        {QStringLiteral("code_challenge_method"), QStringLiteral("S256")},
        {QStringLiteral("state"), state},
        {QStringLiteral("access_type"), QStringLiteral("offline")},
        {QStringLiteral("prompt"), QStringLiteral("consent")},
    };
    QByteArray query;
    for (const auto& [name, value] : items) {
        if (!query.isEmpty()) query += '&';
        query += name.toLatin1() + '=' + queryValue(value);
    }
    QUrl address = m_deps.endpoints.auth;
    address.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    // The receiver waits either way, and the user can cancel; without a browser the address is
    // offered to be opened by hand.
    if (m_deps.openUrl && m_deps.openUrl(address)) return;
    tav::Log::line(QStringLiteral("вход в Google: браузер не открылся"));
    m_unopenedAddress = address;
    emit changed();
}

void GoogleCalendar::finishConnecting(const QString& code, const QString& verifier,
                                      const QString& redirect, const GoogleOAuthConfig& config)
{
    const Fields fields = {
        {QStringLiteral("client_id"), config.clientID},
        {QStringLiteral("client_secret"), config.clientSecret},
        {QStringLiteral("code"), code},
        {QStringLiteral("code_verifier"), verifier},
        {QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
        {QStringLiteral("redirect_uri"), redirect},
    };
    postToken(m_session, fields, [this](Outcome<TokenReply> got) {
        if (!got.value) {
            signInFailed(got.failure.description());
            return;
        }
        if (!got.value->refreshToken) {
            signInFailed(Failure::of(Failure::Kind::badResponse).description());
            return;
        }
        m_deps.tokens.save(*got.value->refreshToken);
        m_accessToken = got.value->accessToken;
        m_accessExpiry = now() + got.value->expiresIn;
        // A pass of the former session still on its way is dropped, and does not hold up this
        // session's first one.
        ++m_session;
        m_isRefreshing = false;
        m_status = Status::connected;
        emit changed();
        refresh();
    });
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
    if (m_server)
        m_server->complete(
            OAuthLoopbackServer::Result::failed(OAuthLoopbackServer::Failure::cancelled));
}

void GoogleCalendar::disconnect()
{
    // A sign-in that waits for the browser ends with the sign-out, so that a late redirect
    // cannot connect the account again.
    cancelSignIn();
    // Asked before the token is forgotten, so it gets the stored one.
    m_deps.tokens.load([this](const std::optional<QString>& token) {
        if (token) revoke(*token);
    });
    clearSession();
    m_errorMessage.reset();
    emit changed();
}

void GoogleCalendar::revoke(const QString& refreshToken)
{
    QNetworkRequest revocation = request(m_deps.endpoints.revoke);
    revocation.setHeader(QNetworkRequest::ContentTypeHeader,
                         QStringLiteral("application/x-www-form-urlencoded"));
    // Started and not awaited: what Google answers changes nothing here.
    QNetworkReply* reply =
        m_network->post(revocation, form({{QStringLiteral("token"), refreshToken}}));
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}
