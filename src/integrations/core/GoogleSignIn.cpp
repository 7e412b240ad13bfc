/*
 * Runs the browser half of an OAuth sign-in. start() makes the verifier, state and challenge,
 * replaces any waiting receiver with a new OAuthLoopbackServer, and gives it two callbacks. When
 * the receiver is ready, openAuthorisation() builds and opens the authorisation address. When it
 * completes, the grant or failure goes to `finished`. m_server marks the sign-in that waits.
 */
#include "integrations/core/GoogleSignIn.h"

#include "integrations/core/GoogleHttp.h"
#include "integrations/core/OAuthLoopbackServer.h"
#include "platform/Log.h"

#include <QPointer>

GoogleSignIn::GoogleSignIn(Deps deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps))
{
}

bool GoogleSignIn::start(const QString& clientID, Finished finished)
{
    const auto verifier = GooglePkce::randomURLSafe(48, m_deps.random);
    const auto state = GooglePkce::randomURLSafe(24, m_deps.random);
    // Both values are made before anything is torn down, so a failure leaves a waiting sign-in as
    // it was.
    if (!verifier || !state) return false;
    m_address.clear();
    m_unopenedAddress.reset();
    const QString challenge = GooglePkce::challenge(*verifier);

    // One receiver per sign-in; an earlier one is dropped with its callbacks.
    if (m_server) m_server->deleteLater();
    auto* server = new OAuthLoopbackServer(*state, m_deps.language, this);
    m_server = server;
    // Made when the receiver is ready, used when it completes.
    auto redirect = std::make_shared<QString>();
    // Each callback checks `self` against m_server, so callbacks of a replaced receiver do
    // nothing.
    const QPointer<OAuthLoopbackServer> self(server);
    server->start(
        [this, self, clientID, challenge, state = *state, redirect](quint16 port) {
            if (self == m_server) openAuthorisation(clientID, port, challenge, state, redirect);
        },
        [this, self, verifier = *verifier, redirect,
         finished = std::move(finished)](const OAuthLoopbackServer::Result& result) {
            if (self != m_server) return;
            // deleteLater, not delete, since this runs inside the receiver's own callback.
            m_server->deleteLater();
            m_server = nullptr;
            if (!result.code) {
                // `cancelled` is true only for the cancelled failure that cancel() produces.
                finished(std::nullopt, result.failure == OAuthLoopbackServer::Failure::cancelled);
                return;
            }
            finished(Grant{*result.code, verifier, *redirect}, false);
        });
    return true;
}

void GoogleSignIn::openAuthorisation(const QString& clientID, quint16 port,
                                     const QString& challenge, const QString& state,
                                     const std::shared_ptr<QString>& redirect)
{
    *redirect = QStringLiteral("http://127.0.0.1:") + QString::number(port);
    const QByteArray query = GoogleHttp::query({
        {"client_id", clientID},
        {"redirect_uri", *redirect},
        {"response_type", QStringLiteral("code")},
        {"scope", m_deps.endpoints.scope},
        {"code_challenge", challenge},
        {"code_challenge_method", QStringLiteral("S256")},
        {"state", state},
        {"access_type", QStringLiteral("offline")},
        {"prompt", QStringLiteral("consent")},
    });
    QUrl address = m_deps.endpoints.auth;
    // GoogleHttp::query has already percent-encoded the query, as StrictMode requires.
    address.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    m_address = address;
    // The receiver waits either way, and the user can cancel; without a browser the address is
    // offered to be opened by hand (also when the browser turns out later not to have opened:
    // addressNotOpened()).
    if (m_deps.openUrl && m_deps.openUrl(address)) return;
    addressNotOpened(address);
}

void GoogleSignIn::addressNotOpened(const QUrl& address)
{
    // Reports at most once per sign-in, and only for the address of the sign-in that waits;
    // start() clears both addresses.
    if (!m_server || address != m_address || m_unopenedAddress) return;
    tav::Log::line(QStringLiteral("вход в Google: браузер не открылся"));
    m_unopenedAddress = address;
    emit addressUnopened();
}

void GoogleSignIn::cancel()
{
    // The cancelled result goes to the receiver, whose completion callback from start() frees it
    // and calls `finished` with cancelled true.
    if (m_server)
        m_server->complete(
            OAuthLoopbackServer::Result::failed(OAuthLoopbackServer::Failure::cancelled));
}
