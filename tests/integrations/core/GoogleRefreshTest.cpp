/*
 * Drives GoogleCalendar through whole refresh passes against the fake server from GoogleFixture.
 * startSignedIn stores the server's refresh token in the fake secret store and starts the calendar
 * as at launch, and answer installs a before hook that overrides responses for one path prefix.
 * The tests steer time with the fake clock and scheduler, and hold and release requests to race a
 * pass against sign-out, sign-in or a second pass. They then check the status, events, offline
 * flag, stored settings, log lines and the exact requests the server saw.
 */
#include "integrations/core/GoogleFixture.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

using Status = GoogleCalendar::Status;
using Response = FakeGoogleServer::Response;
using Request = FakeGoogleServer::Request;

const char* revokedText = "Доступ к Google Календарю отозван. Подключите его снова.";

class RefreshTest : public GoogleFixture {
protected:
    // Answers requests whose path begins with `path` with `response`; the rest as the account.
    void answer(const QByteArray& path, const Response& response)
    {
        // Returning nullopt lets unmatched requests fall through to the server's normal account
        // data. The match is on a prefix, so a calendar can be picked by the start of its
        // percent-encoded id.
        google.before = [path, response](const Request& r) -> std::optional<Response> {
            if (r.path.startsWith(path)) return response;
            return std::nullopt;
        };
    }
    // Starts from a stored sign-in, as at launch, and waits for the first pass.
    void startSignedIn()
    {
        // The token is stored under the store's fixed service and account key, which is where
        // start finds a former sign-in.
        secrets.items.insert({GoogleTokenStore::service, GoogleTokenStore::account},
                             google.refreshToken.toUtf8());
        calendar->start();
        ASSERT_TRUE(until([this] {
            return calendar->status() == Status::connected && !calendar->isRefreshing() &&
                   calendar->lastRefresh() == clock.now();
        }));
    }
    int listRequests() const
    {
        return int(google.requestsTo("/calendar/v3/users/me/calendarList").size());
    }
};

QByteArray page(const QJsonArray& items, const char* next = nullptr)
{
    QJsonObject o{{QStringLiteral("items"), items}};
    // Without next, no nextPageToken key is written, which ends paging.
    if (next) o.insert(QStringLiteral("nextPageToken"), QString::fromUtf8(next));
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace

TEST_F(RefreshTest, StartsConnectedFromAStoredTokenAndRefreshesEveryFiveMinutesAndOnWake)
{
    startSignedIn();
    // t1 (08–09) comes before m1 (09–10) and m2 (11–12) across calendars, and the hidden holidays
    // calendar adds nothing.
    EXPECT_EQ(eventIDs(), names({"t1", "m1", "m2"}));
    EXPECT_EQ(listRequests(), 1);
    // The stored token made the access token.
    EXPECT_EQ(google.requestsTo("/token")[0].fieldNames(),
              names({"client_id", "client_secret", "refresh_token", "grant_type"}));

    // 299 s of the 300 s interval fire nothing, and the next second starts a pass.
    scheduler.advance(299);
    spin(20);
    EXPECT_EQ(listRequests(), 1);
    scheduler.advance(1);
    ASSERT_TRUE(until([this] { return listRequests() == 2 && !calendar->isRefreshing(); }));
    calendar->wake();
    ASSERT_TRUE(until([this] { return listRequests() == 3 && !calendar->isRefreshing(); }));

    // A second start does nothing more.
    calendar->start();
    // Still only one timer is pending, so a second start adds no timer.
    EXPECT_EQ(scheduler.pending(), 1u);
}

TEST_F(RefreshTest, WithoutAStoredTokenItStaysDisconnectedAndTimersDoNothing)
{
    calendar->start();
    // Without a token the status stays disconnected, and none of the triggers below may reach the
    // server.
    spin(50);
    EXPECT_EQ(calendar->status(), Status::disconnected);
    scheduler.advance(600);
    calendar->wake();
    calendar->refreshInBackground();
    spin(50);
    EXPECT_TRUE(google.requests.isEmpty());
}

TEST_F(RefreshTest, TheFakeConfigurationStartsNothing)
{
    GoogleCalendar::Deps d = deps(google.config());
    // In fake mode start schedules nothing and never touches the secret store.
    d.fake = true;
    calendar = std::make_unique<GoogleCalendar>(std::move(d));
    calendar->start();
    EXPECT_EQ(scheduler.pending(), 0u);
    EXPECT_EQ(secrets.calls(), 0);
    GoogleEvent e;
    e.id = QStringLiteral("b");
    e.start = Moment(20);
    GoogleEvent f = e;
    f.id = QStringLiteral("a");
    f.start = Moment(10);
    // Events given out of start order come back sorted: a (10) before b (20).
    calendar->useFakeData({e, f}, {});
    EXPECT_EQ(calendar->status(), Status::connected);
    EXPECT_EQ(eventIDs(), names({"a", "b"}));
    EXPECT_TRUE(calendar->account()->endsWith(QStringLiteral("@example.com")));
    calendar->showDisconnectedForDiagnostics();
    EXPECT_EQ(calendar->status(), Status::disconnected);
    EXPECT_TRUE(calendar->events().isEmpty());
    EXPECT_TRUE(google.requests.isEmpty());
}

TEST_F(RefreshTest, NewCalendarsAreHiddenUnlessPrimaryOrSelectedAndKnownOnesKeepTheUsersChoice)
{
    startSignedIn();
    // Only the calendar that is neither primary nor selected starts hidden, and all three are
    // recorded as known.
    EXPECT_EQ(calendar->hiddenIDs(),
              QSet<QString>{QStringLiteral("holidays@group.v.calendar.google.com")});
    EXPECT_EQ(Settings::get(settings, Settings::googleHidden),
              QStringList{QStringLiteral("holidays@group.v.calendar.google.com")});
    EXPECT_EQ(Settings::get(settings, Settings::googleKnown).size(), 3);
    // No request for the hidden calendar.
    EXPECT_EQ(google.requestsTo("/calendar/v3/calendars/holidays").size(), 0);

    // The user shows it; later Google unselects the team calendar: the choices stand.
    calendar->setVisible(true, calendar->calendars()[2]);
    EXPECT_TRUE(calendar->hiddenIDs().isEmpty());
    ASSERT_TRUE(until([this] { return eventIDs().contains(QStringLiteral("h1")); }));
    // Google now unselects the team calendar, but the calendar is already known, so its former
    // visibility stands.
    google.calendarItems[1] =
        calendarItem("team#x@group.calendar.google.com", "Команда", "#f83a22", false, false);
    pass();
    EXPECT_TRUE(calendar->hiddenIDs().isEmpty());
    // h1 runs from 00 to 23, so it starts first.
    EXPECT_EQ(eventIDs(), names({"h1", "t1", "m1", "m2"}));

    // Hiding the primary calendar saves it as the only hidden id.
    calendar->setVisible(false, calendar->calendars()[0]);
    ASSERT_TRUE(until([this] { return !eventIDs().contains(QStringLiteral("m1")); }));
    EXPECT_EQ(Settings::get(settings, Settings::googleHidden),
              QStringList{QStringLiteral("me@example.com")});
}

TEST_F(RefreshTest, EmptyListsAndAllHiddenGiveNoEventsAndASuccessfulPass)
{
    startSignedIn();
    for (const auto& c : calendar->calendars())
        calendar->setVisible(false, c);
    // With every calendar hidden, a pass still asks for the calendar list but for no events, so
    // exactly one request is added.
    const auto before = google.requests.size();
    // The clock moves so that a changed lastRefresh shows the pass counted as done.
    clock.advance(10);
    pass();
    EXPECT_TRUE(calendar->events().isEmpty());
    EXPECT_EQ(google.requests.size(), before + 1);
    EXPECT_EQ(calendar->lastRefresh(), clock.now());

    // An empty calendar list is a success rather than an offline state, and it leaves no account
    // name.
    google.calendarItems = {};
    clock.advance(10);
    pass();
    EXPECT_TRUE(calendar->calendars().isEmpty());
    EXPECT_EQ(calendar->account(), std::nullopt);
    EXPECT_FALSE(calendar->isOffline());
    EXPECT_EQ(calendar->lastRefresh(), clock.now());
}

TEST_F(RefreshTest, ACalendarAnswering403Or404IsSkipped)
{
    startSignedIn();
    for (int status : {403, 404}) {
        SCOPED_TRACE(status);
        log.clear();
        // The prefix matches only the primary calendar's events path.
        answer("/calendar/v3/calendars/me%40", {status, "{}"});
        pass();
        // Only the skipped calendar's events go, and the pass still succeeds.
        EXPECT_EQ(eventIDs(), names({"t1"}));
        EXPECT_FALSE(calendar->isOffline());
        EXPECT_EQ(log, QStringList{QStringLiteral("Tavrine: календарь Google пропущен, код ") +
                                   QString::number(status)});
    }
}

TEST_F(RefreshTest, OtherFailuresLeaveTheEventsAndMarkTheClientOffline)
{
    startSignedIn();
    const Moment refreshed = calendar->lastRefresh();
    struct Case {
        const char* path;
        Response response;
        const char* logged;
    };
    // Apart from 403 or 404 on one calendar's events, each failure here fails the whole pass,
    // including 403 on the calendar list and a page with an item that has no id.
    const Case cases[] = {
        {"/calendar/v3/users/me/calendarList", {403, "{}"}, "http(403)"},
        {"/calendar/v3/calendars/team", {429, "{}"}, "http(429)"},
        {"/calendar/v3/calendars/team", {500, "{}"}, "http(500)"},
        {"/calendar/v3/calendars/team", {410, "{}"}, "http(410)"},
        {"/calendar/v3/calendars/team",
         {200, "{\"items\":[{\"summary\":\"no id\"}]}"},
         "unreadable: an item has no \"id\""},
        {"/token", {503, "{}"}, "http(503)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        log.clear();
        answer(c.path, c.response);
        // The token request only happens when the access token is about to expire.
        if (QByteArray(c.path) == "/token") clock.advance(3600);
        // Each case moves the clock, so an unchanged lastRefresh shows the failed pass did not set
        // it.
        clock.advance(1);
        pass();
        EXPECT_TRUE(calendar->isOffline());
        EXPECT_EQ(calendar->status(), Status::connected);
        EXPECT_EQ(eventIDs(), names({"t1", "m1", "m2"}));
        EXPECT_EQ(calendar->lastRefresh(), refreshed);
        EXPECT_EQ(log, QStringList{QStringLiteral("Tavrine: события Google не загружены: ") +
                                   QString::fromUtf8(c.logged)});
    }
    // Removing the hook lets the next pass succeed and clear the offline flag.
    google.before = nullptr;
    pass();
    EXPECT_FALSE(calendar->isOffline());
    EXPECT_EQ(calendar->lastRefresh(), clock.now());
}

TEST_F(RefreshTest, AFailureInTheThirdOfFiveCalendarsKeepsTheFormerEvents)
{
    // Builds five calendars, c1 to c5, each with one event in its own hour; c1 is primary.
    google.calendarItems = {};
    for (int i = 1; i <= 5; ++i) {
        const QByteArray id = "c" + QByteArray::number(i);
        google.calendarItems.append(calendarItem(id.constData(), "C", "#000000", i == 1, true));
        const QByteArray event = "e" + id;
        google.eventItems.insert(QString::fromLatin1(id),
                                 QJsonArray{timed(event.constData(), "E", i, i + 1)});
    }
    startSignedIn();
    EXPECT_EQ(calendar->events().size(), 5);
    const QList<GoogleEvent> former = calendar->events();
    google.eventItems[QStringLiteral("c1")] = {timed("new", "E", 1, 2)};
    // c1 would now give a new event, but the c3 failure discards everything from this pass, so
    // results replace the former ones only as a whole.
    answer("/calendar/v3/calendars/c3/", {500, "{}"});
    pass();
    EXPECT_EQ(calendar->events(), former);
    EXPECT_TRUE(calendar->isOffline());
}

TEST_F(RefreshTest, ARevokedGrantSignsOutWithTheMessageAndKeepsTheChoices)
{
    startSignedIn();
    // The refresh grant is now refused; moving the clock an hour makes the pass renew its access
    // token and meet the refusal.
    google.grantValid = false;
    clock.advance(3600);
    pass();
    EXPECT_EQ(calendar->status(), Status::disconnected);
    EXPECT_EQ(calendar->errorMessage(), QString::fromUtf8(revokedText));
    EXPECT_TRUE(calendar->events().isEmpty());
    EXPECT_TRUE(calendar->calendars().isEmpty());
    EXPECT_FALSE(calendar->isOffline());
    // The stored token may be removed only after the pass ends, hence the wait.
    ASSERT_TRUE(until([this] { return secrets.items.isEmpty(); }));
    // The known and hidden calendar choices survive the forced sign-out.
    EXPECT_EQ(Settings::get(settings, Settings::googleKnown).size(), 3);
    EXPECT_EQ(Settings::get(settings, Settings::googleHidden).size(), 1);
    // A later pass leaves the message; only a sign-in or a sign-out clears it.
    pass();
    EXPECT_EQ(calendar->errorMessage(), QString::fromUtf8(revokedText));
}

TEST_F(RefreshTest, RenewsTheAccessTokenOnlyWhenAMinuteOrLessIsLeft)
{
    startSignedIn();
    const auto tokenRequests = [this] { return google.requestsTo("/token").size(); };
    ASSERT_EQ(tokenRequests(), 1);
    // Issued for 3599 s: 61 s left is enough, 60 s is not.
    clock.advance(3599 - 61);
    pass();
    EXPECT_EQ(tokenRequests(), 1);
    clock.advance(1);
    pass();
    EXPECT_EQ(tokenRequests(), 2);
    // The later events request carries the server's second access token.
    EXPECT_EQ(google.requestsTo("/calendar/v3/calendars/me").last().headers.value("authorization"),
              "Bearer ya29.access-2");
}

TEST_F(RefreshTest, AnAccessTokenRefusedOnceIsRenewedAndTheRequestRepeated)
{
    startSignedIn();
    // Clearing validAccess makes the server refuse the current access token.
    google.validAccess.clear();
    const auto before = google.requests.size();
    pass();
    EXPECT_FALSE(calendar->isOffline());
    // 401, a token request, the list again, then the two calendars.
    const auto since = google.requests.mid(before);
    // The list request was refused once, then sent again after one renewal, followed by the two
    // visible calendars' events.
    ASSERT_EQ(since.size(), 5);
    EXPECT_EQ(since[0].path, "/calendar/v3/users/me/calendarList");
    EXPECT_EQ(since[1].path, "/token");
    EXPECT_EQ(since[2].path, "/calendar/v3/users/me/calendarList");
    EXPECT_EQ(since[2].headers.value("authorization"), "Bearer ya29.access-2");

    // Refused again after a fresh token: the pass fails with 401.
    log.clear();
    // Now the list always answers 401, so its one retry after renewal fails too.
    answer("/calendar/v3/users/me/calendarList", {401, "{}"});
    pass();
    EXPECT_TRUE(calendar->isOffline());
    EXPECT_EQ(log, QStringList{QStringLiteral("Tavrine: события Google не загружены: http(401)")});
}

TEST_F(RefreshTest, ReadsEveryPageOfBothLists)
{
    startSignedIn();
    // The calendar list has two pages, the primary calendar's events have three pages with the
    // middle one empty, and the second calendar has one empty page.
    google.before = [](const Request& r) -> std::optional<Response> {
        const auto token = r.queryItem(QStringLiteral("pageToken"));
        if (r.path == "/calendar/v3/users/me/calendarList") {
            if (!token)
                return Response{
                    200,
                    page({calendarItem("me@example.com", "Я", "#000000", true, true)}, "c+2/=")};
            return Response{200, page({calendarItem("second", "S", "#000000", false, true)})};
        }
        if (r.path == "/calendar/v3/calendars/me%40example.com/events") {
            if (!token) return Response{200, page({timed("p1", "A", 1, 2)}, "e2")};
            if (token == QStringLiteral("e2")) return Response{200, page({}, "e3")};
            return Response{200, page({timed("p3", "B", 3, 4)})};
        }
        if (r.path == "/calendar/v3/calendars/second/events") return Response{200, page({})};
        return std::nullopt;
    };
    const auto before = google.requests.size();
    pass();
    EXPECT_FALSE(calendar->isOffline());
    EXPECT_EQ(calendar->calendars().size(), 2);
    EXPECT_EQ(eventIDs(), names({"p1", "p3"}));
    const auto since = google.requests.mid(before);
    ASSERT_EQ(since.size(), 6);
    EXPECT_EQ(since[0].query, "maxResults=250");
    // In the query the token's + and = are percent-encoded while / is left as it is, and the
    // server decodes the token back.
    EXPECT_EQ(since[1].query, "maxResults=250&pageToken=c%2B2/%3D");
    EXPECT_EQ(since[1].queryItem(QStringLiteral("pageToken")), QStringLiteral("c+2/="));
    // Event queries carry a fixed set of parameters in this order, with pageToken added on later
    // pages.
    EXPECT_EQ(since[2].queryNames(),
              names({"timeMin", "timeMax", "singleEvents", "orderBy", "maxResults"}));
    EXPECT_EQ(since[3].queryNames(),
              names({"timeMin", "timeMax", "singleEvents", "orderBy", "maxResults", "pageToken"}));
    // Every page asks for the same day.
    EXPECT_EQ(since[4].queryItem(QStringLiteral("timeMin")),
              since[2].queryItem(QStringLiteral("timeMin")));
}

TEST_F(RefreshTest, TodayIsTheLocalDayInUtc)
{
    // 18 May 2024 in a zone three hours ahead of UTC.
    const ZoneForTest zone("Europe/Moscow");
    startSignedIn();
    const auto events = google.requestsTo("/calendar/v3/calendars/me");
    ASSERT_FALSE(events.isEmpty());
    // Local midnight at UTC+3 is 21:00 UTC the day before, and the window is exactly 24 hours.
    // Events are asked for 100 at a time, while the calendar list asks for 250.
    EXPECT_EQ(events[0].query, "timeMin=2024-05-17T21:00:00Z&timeMax=2024-05-18T21:00:00Z"
                               "&singleEvents=true&orderBy=startTime&maxResults=100");
}

TEST_F(RefreshTest, ADayWhenTheClocksChangeIs23HoursLong)
{
    const ZoneForTest zone("Europe/Berlin");
    // The clock is set on the day Berlin moves from UTC+1 to UTC+2.
    clock.set(Moment(
        double(QDateTime(QDate(2024, 3, 31), QTime(10, 0), QTimeZone::utc()).toSecsSinceEpoch())));
    startSignedIn();
    const auto events = google.requestsTo("/calendar/v3/calendars/me");
    ASSERT_FALSE(events.isEmpty());
    // Midnight at UTC+1 is 23:00 UTC the day before, and the next midnight, at UTC+2, is 22:00
    // UTC, which is 23 hours later.
    EXPECT_EQ(events[0].queryItem(QStringLiteral("timeMin")),
              QStringLiteral("2024-03-30T23:00:00Z"));
    EXPECT_EQ(events[0].queryItem(QStringLiteral("timeMax")),
              QStringLiteral("2024-03-31T22:00:00Z"));
}

// A server that keeps sending page tokens no longer holds the pass, and every later one, for good.
TEST_F(RefreshTest, PagingEndsWithAnErrorWhenAPageTokenComesAgain)
{
    startSignedIn();
    // The server answers tokens a, b, a: the third page brings back a, so this pass sends three
    // event requests before it stops.
    google.before = [](const Request& r) -> std::optional<Response> {
        if (r.path == "/calendar/v3/calendars/me%40example.com/events") {
            const auto token = r.queryItem(QStringLiteral("pageToken"));
            return Response{200, page({}, token == QStringLiteral("a") ? "b" : "a")};
        }
        return std::nullopt;
    };
    log.clear();
    pass();
    EXPECT_TRUE(calendar->isOffline());
    EXPECT_FALSE(calendar->isRefreshing());
    // One request is from the start-up pass and three are from this pass.
    EXPECT_EQ(google.requestsTo("/calendar/v3/calendars/me").size(), 1 + 3);
    EXPECT_EQ(log, QStringList{QStringLiteral(
                       "Tavrine: события Google не загружены: paging: a page token came again")});
}

TEST_F(RefreshTest, PagingEndsWithAnErrorAfterAThousandPages)
{
    startSignedIn();
    int served = 0;
    google.before = [&served](const Request& r) -> std::optional<Response> {
        if (r.path == "/calendar/v3/users/me/calendarList") {
            ++served;
            // Every page brings a new token (1, 2, 3 and on), so only the page count stops it at
            // 1000.
            return Response{200, page({}, QByteArray::number(served).constData())};
        }
        return std::nullopt;
    };
    pass();
    EXPECT_EQ(served, 1000);
    EXPECT_TRUE(calendar->isOffline());
    EXPECT_TRUE(log.last().endsWith(QStringLiteral("paging: more than 1000 pages")));
}

// A sign-out while a pass waits on the network: the pass's answer is dropped without a trace.
TEST_F(RefreshTest, APassRunningAtASignOutIsDroppedSilently)
{
    startSignedIn();
    // Known is emptied first, so the test can see that the dropped pass does not write it again.
    Settings::set(settings, Settings::googleKnown, QStringList());
    // Holding the list request leaves the pass waiting mid-way.
    google.hold = [](const Request& r) { return r.path == "/calendar/v3/users/me/calendarList"; };
    calendar->refreshInBackground();
    ASSERT_TRUE(until([this] { return google.held() == 1; }));
    EXPECT_TRUE(calendar->isRefreshing());
    calendar->signOut();
    // Signing out ends the running pass at once.
    EXPECT_FALSE(calendar->isRefreshing());
    google.hold = nullptr;
    // The held answer arrives after the sign-out and must change neither the status, the
    // calendars, the error message nor the settings.
    google.release();
    spin(100);
    EXPECT_EQ(calendar->status(), Status::disconnected);
    EXPECT_TRUE(calendar->calendars().isEmpty());
    EXPECT_EQ(calendar->errorMessage(), std::nullopt);
    EXPECT_TRUE(Settings::get(settings, Settings::googleKnown).isEmpty());
    // The same when the pass waits for a calendar's events.
    EXPECT_TRUE(calendar->events().isEmpty());
}

TEST_F(RefreshTest, ANewSignInDoesNotWaitForTheFormerSessionsPass)
{
    startSignedIn();
    // Holds the team calendar's events request, so the former pass waits mid-way.
    google.hold = [](const Request& r) { return r.path.startsWith("/calendar/v3/calendars/team"); };
    calendar->refreshInBackground();
    ASSERT_TRUE(until([this] { return google.held() == 1; }));
    google.hold = nullptr;
    google.eventItems[QStringLiteral("team#x@group.calendar.google.com")] = {
        timed("fresh", "F", 7, 8)};
    clock.advance(5);
    // signIn waits for a fresh pass to finish, which could not happen if that pass had to wait for
    // the held one.
    signIn();
    EXPECT_TRUE(eventIDs().contains(QStringLiteral("fresh")));
    // The former pass's answer changes nothing.
    const QList<GoogleEvent> now = calendar->events();
    google.eventItems[QStringLiteral("team#x@group.calendar.google.com")] = {
        timed("stale", "S", 7, 8)};
    // Releasing now delivers the former pass's answer with other data, and the events must not
    // change.
    google.release();
    spin(100);
    EXPECT_EQ(calendar->events(), now);
}

TEST_F(RefreshTest, APassAskedForWhileOneRunsIsDropped)
{
    startSignedIn();
    google.hold = [](const Request& r) { return r.path == "/calendar/v3/users/me/calendarList"; };
    calendar->refreshInBackground();
    ASSERT_TRUE(until([this] { return google.held() == 1; }));
    bool second = false;
    calendar->refresh([&] { second = true; });
    // The second refresh is dropped rather than queued, and its callback runs at once.
    EXPECT_TRUE(second);
    google.hold = nullptr;
    google.release();
    ASSERT_TRUE(until([this] { return !calendar->isRefreshing(); }));
    // Two list requests: one from start-up and one from the held pass; the dropped refresh sent
    // none.
    EXPECT_EQ(listRequests(), 2);
}
