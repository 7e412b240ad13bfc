// One step of the Google sign-in against the desktop's real Secret Service, run as a process of
// its own by keychain-check.sh, so that what one step stores another process finds. The local
// fake Google plays an account whose refresh token is PROBE_TOKEN. Prints only what went wrong,
// never a token; exits 0 when the step did what it must.
//
//   signin   signs in through the browser; the token is stored
//   check    starts connected from the stored token and loads the day's events with it
//   signout  starts, signs out: the token is revoked and removed
//   none     starts and finds no token
#include "integrations/core/GoogleCalendar.h"
#include "integrations/core/GoogleTokenStore.h"
#include "integrations/core/KeychainSecretStore.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Language.h"
#include "platform/Log.h"
#include "platform/Scheduler.h"
#include "support/FakeGoogleServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonObject>

#include <cstdio>

namespace {

using Status = GoogleCalendar::Status;

int fail(const char* why)
{
    std::fprintf(stderr, "keychain probe: %s\n", why);
    return 1;
}

// Waits until the token store has done everything asked of it so far.
bool settled(GoogleTokenStore& tokens)
{
    bool done = false;
    tokens.load([&](const auto&) { done = true; });
    return waitUntil([&] { return done; });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString step = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString token = qEnvironmentVariable("PROBE_TOKEN");
    if (token.isEmpty()) return fail("PROBE_TOKEN is not set");

    bool refused = false;
    tav::Log::setSink([&](const QString& line) {
        if (line.contains(QStringLiteral("ключ Google"))) refused = true;
    });
    Defaults settings(QDir(qEnvironmentVariable("XDG_CONFIG_HOME"))
                          .filePath(QStringLiteral("probe-settings.json")));
    FakeClock clock{Moment(double(QDateTime::currentSecsSinceEpoch()))};
    FakeScheduler scheduler(clock);
    AppLanguage language(QStringLiteral("ru"));
    KeychainSecretStore keychain;
    GoogleTokenStore tokens(settings, &keychain);
    FakeGoogleServer google;
    google.refreshToken = token;
    google.calendarItems = {QJsonObject{{QStringLiteral("id"), QStringLiteral("me@example.com")},
                                        {QStringLiteral("primary"), true}}};
    google.eventItems.insert(QStringLiteral("me@example.com"), {});
    FakeBrowser browser(google);
    GoogleCalendar calendar(GoogleCalendar::Deps{settings, clock, scheduler, language, tokens,
                                                 google.config(), false, google.endpoints(),
                                                 browser.opener()});
    const auto passed = [&] {
        return waitUntil([&] {
            return calendar.status() == Status::connected && !calendar.isRefreshing() &&
                   calendar.lastRefresh() == clock.now();
        });
    };

    if (step == QStringLiteral("signin")) {
        calendar.signIn();
        if (!passed()) return fail("the sign-in did not end connected");
        if (!settled(tokens) || refused) return fail("the Secret Service refused the token");
        return 0;
    }
    calendar.start();
    if (step == QStringLiteral("check")) {
        if (!passed()) return fail("no stored token led to a pass");
        return google.requestsTo("/token").size() == 1 ? 0 : fail("no token request was made");
    }
    if (step == QStringLiteral("signout")) {
        if (!passed()) return fail("no stored token to sign out with");
        calendar.signOut();
        if (!settled(tokens)) return fail("the token was not removed");
        if (!waitUntil([&] { return google.requestsTo("/revoke").size() == 1; }))
            return fail("the token was not revoked");
        return google.requestsTo("/revoke")[0].field(QStringLiteral("token")) == token
                   ? 0
                   : fail("another token was revoked");
    }
    if (step == QStringLiteral("none")) {
        if (!settled(tokens)) return fail("the Secret Service did not answer");
        spin(100);
        return calendar.status() == Status::disconnected && google.requests.isEmpty()
                   ? 0
                   : fail("a token was found after the sign-out");
    }
    return fail("unknown step");
}
