#pragma once

#include "integrations/core/GoogleCalendar.h"
#include "integrations/core/GoogleTokenStore.h"
#include "support/FakeGoogleServer.h"
#include "support/FakeSecretStore.h"

#include <optional>

class AppLanguage;
class Clock;
class Defaults;
class Scheduler;

// The Google client the program would make, on a local fake Google: a fake browser that follows
// the sign-in, a Secret Service in memory, and the settings, clock, scheduler and language the
// test gives. Without `configured` no OAuth client is, and Google Calendar is not offered. The
// sign-in page opens in the fake browser, or with `openUrl` when one is given.
struct FakeGoogleClient {
    FakeGoogleClient(Defaults& settings, const Clock& clock, Scheduler& scheduler,
                     const AppLanguage& language, bool configured = true,
                     GoogleSignIn::UrlOpener openUrl = {})
        : tokens(settings, &secrets)
        , calendar(GoogleCalendar::Deps{settings, clock, scheduler, language, tokens,
                                        configured ? std::optional(server.config()) : std::nullopt,
                                        false, server.endpoints(),
                                        openUrl ? std::move(openUrl) : browser.opener()})
    {
    }

    // Signs in through the browser and waits until the first refresh has ended.
    bool signIn()
    {
        calendar.signIn();
        return waitUntil([this] {
            return calendar.status() == GoogleCalendar::Status::connected &&
                   !calendar.isRefreshing() && calendar.lastRefresh() > Moment::distantPast();
        });
    }
    // One refresh, to its end.
    bool refresh()
    {
        bool done = false;
        calendar.refresh([&] { done = true; });
        return waitUntil([&] { return done; });
    }

    FakeGoogleServer server;
    FakeBrowser browser{server};
    FakeSecretStore secrets;
    GoogleTokenStore tokens;
    GoogleCalendar calendar;
};
