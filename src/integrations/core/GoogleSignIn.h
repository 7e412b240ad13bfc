#pragma once

#include "integrations/core/GoogleEndpoints.h"
#include "integrations/core/GooglePkce.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class AppLanguage;
class OAuthLoopbackServer;

// The browser's part of the Google sign-in: OAuth with PKCE, the authorisation page opened in
// the user's browser and its redirect received on 127.0.0.1 by a receiver made for this
// sign-in alone. What it brings back is a code for the token endpoint (GoogleTokens::exchange).
// Nothing it makes or receives is logged.
class GoogleSignIn : public QObject {
    Q_OBJECT
public:
    // Opens an address in the user's browser; false when it could not.
    using UrlOpener = std::function<bool(const QUrl&)>;

    struct Deps {
        // The language of the receiver's pages.
        const AppLanguage& language;
        const GoogleEndpoints& endpoints;
        UrlOpener openUrl;
        GooglePkce::RandomSource random;
    };

    // What the browser brought back: the code, with the verifier and the redirect address that
    // its exchange repeats.
    struct Grant {
        QString code;
        QString verifier;
        QString redirect;
    };
    // The grant, or none when the sign-in failed or, `cancelled`, was given up.
    using Finished = std::function<void(const std::optional<Grant>& grant, bool cancelled)>;

    explicit GoogleSignIn(Deps deps, QObject* parent = nullptr);

    // Opens the authorisation page of `clientID` in the browser and waits for its redirect,
    // dropping a sign-in that waits already; `finished` is called on the event loop. False, with
    // nothing started, when the secure random values could not be made.
    bool start(const QString& clientID, Finished finished);
    // Gives up a sign-in that waits for the browser: it finishes as cancelled.
    void cancel();
    // The desktop took `address` (openUrl answered true) but could not open it after all: while
    // the sign-in that made it waits, it is offered to be opened by hand. An address of an
    // earlier sign-in changes nothing.
    void addressNotOpened(const QUrl& address);
    // The receiver of a sign-in that waits for the browser; none otherwise.
    OAuthLoopbackServer* server() const { return m_server; }
    // The authorisation address the desktop could not open a browser with, for the user to open
    // by hand; none when it opened (or before it was made).
    const std::optional<QUrl>& unopenedAddress() const { return m_unopenedAddress; }

signals:
    // The browser could not be opened: unopenedAddress() holds the address.
    void addressUnopened();

private:
    void openAuthorisation(const QString& clientID, quint16 port, const QString& challenge,
                           const QString& state, const std::shared_ptr<QString>& redirect);

    Deps m_deps;
    OAuthLoopbackServer* m_server = nullptr;
    // The authorisation address of the sign-in that waits.
    QUrl m_address;
    std::optional<QUrl> m_unopenedAddress;
};
