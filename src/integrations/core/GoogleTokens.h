#pragma once

#include "integrations/core/GoogleEndpoints.h"
#include "integrations/core/GoogleHttp.h"
#include "integrations/core/GoogleOAuthConfig.h"
#include "integrations/core/GoogleOutcome.h"
#include "platform/Moment.h"

#include <QString>
#include <functional>
#include <optional>

class Clock;
class GoogleTokenStore;

// The tokens of the Google client and the token endpoint that gives them: a sign-in's code
// exchanged for a refresh token (kept in the token store) and an access token; the access token
// the API requests carry, kept until a minute before it expires and then renewed with the stored
// refresh token; the revocation at sign-out. Nothing secret is ever logged.
class GoogleTokens {
public:
    struct Deps {
        GoogleHttp& http;
        // Where the refresh token lives.
        GoogleTokenStore& store;
        const Clock& clock;
        const GoogleEndpoints& endpoints;
        // None: no grant can be used, every access token is refused.
        const std::optional<GoogleOAuthConfig>& config;
    };
    // None when the exchange went through, else why it failed.
    using Exchanged = std::function<void(const std::optional<GoogleFailure>& failure)>;

    explicit GoogleTokens(Deps deps);

    // Exchanges the code a sign-in brought back for the tokens: the refresh token goes to the
    // store, the access token is kept. An answer without a refresh token fails (badResponse).
    void exchange(GoogleHttp::Session session, const QString& code, const QString& verifier,
                  const QString& redirect, Exchanged done);
    // An access token valid for at least another minute: the one kept, or one got with the
    // stored refresh token (tokenRevoked when there is none or Google refused it).
    void validAccessToken(GoogleHttp::Session session, GoogleOutcome<QString>::Then then);
    // Drops the access token, which the API refused: the next request gets a fresh one.
    void dropAccessToken();
    // Revokes the stored refresh token, not waiting for the answer.
    void revokeStored();
    // Forgets both: the refresh token is removed from the store.
    void clear();

private:
    struct Reply {
        QString accessToken;
        double expiresIn = 0;
        std::optional<QString> refreshToken;
    };
    void post(GoogleHttp::Session session, const GoogleHttp::Fields& fields,
              GoogleOutcome<Reply>::Then then);
    // What a token request's answer gives.
    static GoogleOutcome<Reply> read(const GoogleHttp::Answer& answer);
    void keepAccessToken(const Reply& reply);

    Deps m_deps;
    std::optional<QString> m_accessToken;
    Moment m_accessExpiry = Moment::distantPast();
};
