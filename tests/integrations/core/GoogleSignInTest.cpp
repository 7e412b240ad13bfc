/*
 * Drives GoogleCalendar's sign-in end to end against the GoogleFixture fakes: a browser that opens
 * the consent page and visits the loopback redirect in a chosen way, a Google server whose answers
 * the before hook can override, a secret store, a scheduler and a captured log. The tests check
 * the consent URL, the PKCE code exchange and token storage. They also check the model after the
 * first pass, the refusal, cancel, repeat and sign-out paths, and that no secret reaches the log.
 * The last test pins the form and query encoding helpers.
 */
#include "integrations/core/GoogleFixture.h"
#include "integrations/core/GoogleHttp.h"
#include "integrations/core/GooglePkce.h"
#include "integrations/core/OAuthLoopbackServer.h"

#include <QUrlQuery>

namespace {

using Status = GoogleCalendar::Status;

// Every failed sign-in below must leave exactly this text in errorMessage, compared after
// fromUtf8.
const char* signInFailedText = "Не удалось подключить Google Календарь. Попробуйте ещё раз.";

// An empty subclass gives these tests their own suite name while sharing the fixture's fakes.
class SignInTest : public GoogleFixture {};

} // namespace

TEST_F(SignInTest, SignsInThroughTheBrowserAndLoadsTodaysEvents)
{
    signIn();
    // The page: the nine items in order; the redirect address and the scope as they are.
    ASSERT_EQ(browser.opened.size(), 1);
    // The assertion above guarantees exactly one opened page, so index 0 is the consent page.
    const QUrl page = browser.opened[0];
    EXPECT_EQ(page.path(), QStringLiteral("/o/oauth2/v2/auth"));
    const QUrlQuery query(page);
    // Names are collected in query order, so the comparison also checks their order and not just
    // their presence.
    QStringList items;
    for (const auto& [name, value] : query.queryItems())
        items << name;
    EXPECT_EQ(items, names({"client_id", "redirect_uri", "response_type", "scope", "code_challenge",
                            "code_challenge_method", "state", "access_type", "prompt"}));
    const auto value = [&](const char* name) {
        // FullyDecoded turns percent escapes back into characters, so the values compare as plain
        // text.
        return query.queryItemValue(QString::fromUtf8(name), QUrl::FullyDecoded);
    };
    EXPECT_EQ(value("client_id"), google.clientID);
    EXPECT_EQ(value("response_type"), QStringLiteral("code"));
    EXPECT_EQ(value("code_challenge_method"), QStringLiteral("S256"));
    EXPECT_EQ(value("access_type"), QStringLiteral("offline"));
    EXPECT_EQ(value("prompt"), QStringLiteral("consent"));
    // A SHA-256 digest is 32 bytes, which is 43 characters in unpadded base64url.
    EXPECT_EQ(value("code_challenge").size(), 43);
    EXPECT_EQ(value("state").size(), 32);
    const QString redirect = value("redirect_uri");
    // The redirect must be a loopback IP literal with a port and no path; the port is whatever the
    // loopback server bound, so only digits are required.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^http://127\\.0\\.0\\.1:[0-9]+$"))
                    .match(redirect)
                    .hasMatch());
    // This checks the encoded query text itself: the redirect and the scope appear with ':' and
    // '/' unescaped, in fixed order between their neighbours.
    EXPECT_TRUE(page.query(QUrl::FullyEncoded)
                    .contains(QStringLiteral("redirect_uri=") + redirect +
                              QStringLiteral("&response_type=code&scope=https://www.googleapis.com/"
                                             "auth/calendar.readonly&")));
    // The browser records the status line the loopback server answered; a single 200 means the
    // first visit was accepted.
    EXPECT_EQ(browser.answers, QList<QByteArray>{"HTTP/1.1 200 OK"});

    // The exchange: six fields, and the verifier whose S256 is the page's challenge (the fake
    // Google refuses anything else).
    const auto exchange = google.requestsTo("/token");
    // Asserting at least one request makes indexing safe; the exact count is checked after the
    // fields.
    ASSERT_GE(exchange.size(), 1);
    EXPECT_EQ(exchange[0].fieldNames(), names({"client_id", "client_secret", "code",
                                               "code_verifier", "grant_type", "redirect_uri"}));
    EXPECT_EQ(exchange[0].field(QStringLiteral("grant_type")),
              QStringLiteral("authorization_code"));
    EXPECT_EQ(exchange[0].field(QStringLiteral("redirect_uri")), redirect);
    // The verifier sent to the token endpoint must hash to the page's challenge, which ties both
    // requests to one sign-in.
    EXPECT_EQ(GooglePkce::challenge(*exchange[0].field(QStringLiteral("code_verifier"))),
              value("code_challenge"));
    // Signed in with one exchange: no refresh was needed for the first pass.
    EXPECT_EQ(exchange.size(), 1);

    // Stored in the Secret Service; the model shows the account and today's visible events.
    EXPECT_EQ(secrets.items.value({GoogleTokenStore::service, GoogleTokenStore::account}),
              google.refreshToken.toUtf8());
    EXPECT_EQ(calendar->account(), QStringLiteral("me@example.com"));
    EXPECT_EQ(calendar->calendars().size(), 3);
    EXPECT_EQ(eventIDs(), names({"t1", "m1", "m2"}));
    EXPECT_EQ(calendar->events()[0].colorHex, QStringLiteral("#f83a22"));
    EXPECT_FALSE(calendar->isOffline());
    EXPECT_EQ(calendar->errorMessage(), std::nullopt);
    // No loopback server is left once the sign-in has completed.
    EXPECT_EQ(calendar->server(), nullptr);

    // The events of the two visible calendars, with the ids encoded in the path.
    const auto lists = google.requestsTo("/calendar/v3/calendars/");
    // Exactly two list requests are made, one per visible calendar, out of the three known
    // calendars.
    ASSERT_EQ(lists.size(), 2);
    // '@' becomes %40 and '#' becomes %23; an unescaped '#' would turn the rest of the path into a
    // URL fragment.
    EXPECT_EQ(lists[0].path, "/calendar/v3/calendars/me%40example.com/events");
    EXPECT_EQ(lists[1].path, "/calendar/v3/calendars/team%23x%40group.calendar.google.com/events");
    // The access token from the exchange is sent as a bearer authorization header.
    EXPECT_EQ(lists[0].headers.value("authorization"), "Bearer ya29.access-1");
}

TEST_F(SignInTest, ARedirectWithAnotherStateIsRefusedAndTheRightOneStillCounts)
{
    // The browser first visits the redirect with a mismatched state, then with the right one.
    browser.visit = FakeBrowser::Visit::wrongStateFirst;
    signIn();
    // The wrong state is answered 404 and does not end the wait; the second visit is accepted and
    // leads to a single exchange.
    EXPECT_EQ(browser.answers, (QList<QByteArray>{"HTTP/1.1 404 Not Found", "HTTP/1.1 200 OK"}));
    EXPECT_EQ(google.requestsTo("/token").size(), 1);
}

TEST_F(SignInTest, ARedirectThatArrivesInPiecesSignsIn)
{
    // The redirect request reaches the loopback server split into several pieces, yet it must
    // still be answered once with 200.
    browser.visit = FakeBrowser::Visit::pieces;
    signIn();
    EXPECT_EQ(browser.answers, QList<QByteArray>{"HTTP/1.1 200 OK"});
}

TEST_F(SignInTest, RefusedInTheBrowserEndsWithTheMessage)
{
    browser.visit = FakeBrowser::Visit::refuse;
    // This calls the model directly rather than the fixture helper, because this sign-in is
    // expected to fail.
    calendar->signIn();
    // The refusal arrives asynchronously, so the test waits for the status instead of checking it
    // at once.
    ASSERT_TRUE(until([this] { return calendar->status() == Status::disconnected; }));
    EXPECT_EQ(calendar->errorMessage(), QString::fromUtf8(signInFailedText));
    EXPECT_EQ(calendar->server(), nullptr);
    // A consent refused in the browser never reaches the token endpoint.
    EXPECT_TRUE(google.requestsTo("/token").isEmpty());
}

TEST_F(SignInTest, ACancelEndsAWaitingSignInQuietly)
{
    // With stay, the browser opens the page and never visits the redirect, leaving the sign-in
    // waiting.
    browser.visit = FakeBrowser::Visit::stay;
    calendar->signIn();
    // The status becomes connecting synchronously, inside signIn.
    EXPECT_EQ(calendar->status(), Status::connecting);
    ASSERT_TRUE(until([this] { return browser.opened.size() == 1; }));
    ASSERT_NE(calendar->server(), nullptr);
    // Cancelling is synchronous: status, error and server are checked straight afterwards, with no
    // wait.
    calendar->cancelSignIn();
    EXPECT_EQ(calendar->status(), Status::disconnected);
    EXPECT_EQ(calendar->errorMessage(), std::nullopt);
    EXPECT_EQ(calendar->server(), nullptr);
}

TEST_F(SignInTest, ASecondSignInWhileWaitingOpensNothingMore)
{
    browser.visit = FakeBrowser::Visit::stay;
    calendar->signIn();
    // A second signIn while waiting must keep this same loopback server instance.
    OAuthLoopbackServer* first = calendar->server();
    calendar->signIn();
    EXPECT_EQ(calendar->server(), first);
    ASSERT_TRUE(until([this] { return browser.opened.size() == 1; }));
    // Spinning gives queued events time to run, so a late second page would show up in the count.
    spin(20);
    EXPECT_EQ(browser.opened.size(), 1);
}

TEST_F(SignInTest, WithoutAConfigurationNothingHappens)
{
    calendar = std::make_unique<GoogleCalendar>(deps(std::nullopt));
    EXPECT_FALSE(calendar->isConfigured());
    calendar->signIn();
    calendar->start();
    EXPECT_EQ(calendar->status(), Status::disconnected);
    EXPECT_EQ(calendar->server(), nullptr);
    // Without a configuration, neither start nor signIn schedules work or touches the secret
    // store.
    EXPECT_EQ(scheduler.pending(), 0u);
    EXPECT_EQ(secrets.calls(), 0);
}

TEST_F(SignInTest, NoSignInGoesOnWithoutSecureRandomBytes)
{
    GoogleCalendar::Deps d = deps(google.config());
    // The random source reports failure, so no verifier or state can be made.
    d.random = [](char*, size_t) { return false; };
    calendar = std::make_unique<GoogleCalendar>(std::move(d));
    calendar->signIn();
    // The failure is reported synchronously; spinning afterwards makes sure no page opens late.
    EXPECT_EQ(calendar->status(), Status::disconnected);
    EXPECT_EQ(calendar->errorMessage(), QString::fromUtf8(signInFailedText));
    EXPECT_EQ(calendar->server(), nullptr);
    spin(20);
    EXPECT_TRUE(browser.opened.isEmpty());
}

TEST_F(SignInTest, AFailedExchangeStoresNothingAndSaysSo)
{
    struct Case {
        const char* what;
        FakeGoogleServer::Response answer;
        const char* logged;
    };
    // Each case pairs a token endpoint answer with the reason expected in the log. invalid_grant
    // maps to tokenRevoked while another 400 stays http(400). A 200 fails without a refresh token,
    // with expires_in as a string, or with a body that is not JSON.
    const Case cases[] = {
        {"server error", {500, "{}"}, "http(500)"},
        {"refused grant", {400, "{\"error\":\"invalid_grant\"}"}, "tokenRevoked"},
        {"other refusal", {400, "{\"error\":\"invalid_request\"}"}, "http(400)"},
        {"no refresh token",
         {200, "{\"access_token\":\"ya29.x\",\"expires_in\":3599}"},
         "badResponse"},
        {"expiry as text",
         {200, "{\"access_token\":\"ya29.x\",\"expires_in\":\"3599\",\"refresh_token\":\"1//r\"}"},
         "unreadable: no \"expires_in\" number"},
        {"not JSON",
         {200, "access_token=ya29.x"},
         "unreadable: the token answer is not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        secrets.items.clear();
        // The hook answers only the token endpoint with the case's response; returning nullopt
        // lets every other path be served normally.
        google.before =
            [&](const FakeGoogleServer::Request& r) -> std::optional<FakeGoogleServer::Response> {
            if (r.path == "/token") return c.answer;
            return std::nullopt;
        };
        make();
        calendar->signIn();
        ASSERT_TRUE(until([this] {
            return calendar->status() == Status::disconnected && calendar->server() == nullptr;
        }));
        EXPECT_EQ(calendar->errorMessage(), QString::fromUtf8(signInFailedText));
        EXPECT_TRUE(secrets.items.isEmpty());
        // Exactly one line is logged: the fixed prefix followed by the case's reason.
        EXPECT_EQ(log, QStringList{QStringLiteral("Tavrine: вход в Google не завершён: ") +
                                   QString::fromUtf8(c.logged)});
    }
}

TEST_F(SignInTest, SignOutRevokesTheStoredTokenAndForgetsTheAccount)
{
    signIn();
    // A hidden-calendar choice is set after sign-in so the test can check that signOut keeps it.
    Settings::set(settings, Settings::googleHidden, QStringList{QStringLiteral("x")});
    // signOut clears the model synchronously, while the revoke request and the secret deletion
    // finish later, hence the waits.
    calendar->signOut();
    EXPECT_EQ(calendar->status(), Status::disconnected);
    EXPECT_TRUE(calendar->events().isEmpty());
    EXPECT_TRUE(calendar->calendars().isEmpty());
    EXPECT_EQ(calendar->account(), std::nullopt);
    EXPECT_EQ(calendar->errorMessage(), std::nullopt);
    ASSERT_TRUE(until([this] { return google.requestsTo("/revoke").size() == 1; }));
    const auto revoke = google.requestsTo("/revoke")[0];
    EXPECT_EQ(revoke.headers.value("content-type"), "application/x-www-form-urlencoded");
    // The refresh token is form-encoded, so each '/' becomes %2F.
    EXPECT_EQ(revoke.body, "token=1%2F%2Frefresh-token-9");
    ASSERT_TRUE(until([this] { return secrets.items.isEmpty(); }));
    // The user's choices of calendars stay for the next sign-in.
    EXPECT_EQ(Settings::get(settings, Settings::googleHidden), QStringList{QStringLiteral("x")});
    // The three calendars seen at sign-in stay recorded as known.
    EXPECT_EQ(Settings::get(settings, Settings::googleKnown).size(), 3);

    // Without a stored token nothing is revoked.
    calendar->signOut();
    // The second signOut has no stored token; after spinning there is still only the first revoke
    // request.
    spin(50);
    EXPECT_EQ(google.requestsTo("/revoke").size(), 1);
}

TEST_F(SignInTest, ASignOutEndsAWaitingSignIn)
{
    browser.visit = FakeBrowser::Visit::stay;
    calendar->signIn();
    ASSERT_TRUE(until([this] { return browser.opened.size() == 1; }));
    // Signing out while waiting also closes the loopback server synchronously.
    calendar->signOut();
    EXPECT_EQ(calendar->server(), nullptr);
    EXPECT_EQ(calendar->status(), Status::disconnected);
}

// Whatever happens in a sign-in, the log never holds its secrets.
TEST_F(SignInTest, NothingSecretIsLogged)
{
    signIn();
    // Calendar lists answer 500 with the access token in the body, so an error path that logged
    // the body would leak it.
    google.before =
        [](const FakeGoogleServer::Request& r) -> std::optional<FakeGoogleServer::Response> {
        if (r.path.startsWith("/calendar/v3/calendars/"))
            return FakeGoogleServer::Response{500, "{\"secret\":\"ya29.access-1\"}"};
        return std::nullopt;
    };
    pass();
    // A second sign-in then gets an unreadable expiry from the exchange, which fails and logs.
    google.before =
        [](const FakeGoogleServer::Request& r) -> std::optional<FakeGoogleServer::Response> {
        if (r.path == "/token")
            return FakeGoogleServer::Response{
                200, "{\"access_token\":\"ya29.leak\",\"expires_in\":\"x\"}"};
        return std::nullopt;
    };
    calendar->signIn();
    ASSERT_TRUE(until([this] { return calendar->status() == Status::disconnected; }));
    // Without at least one logged line, the scan below would prove nothing.
    ASSERT_FALSE(log.isEmpty());
    const auto exchange = google.requestsTo("/token");
    // The secrets are the code, the refresh token, the client secret and both access tokens; every
    // verifier sent and every state from opened pages are added below.
    QStringList secretsSeen = {google.code, google.refreshToken, google.clientSecret,
                               QStringLiteral("ya29.access-1"), QStringLiteral("ya29.leak")};
    for (const auto& r : exchange)
        if (const auto verifier = r.field(QStringLiteral("code_verifier")))
            secretsSeen << *verifier;
    for (const QUrl& page : browser.opened)
        secretsSeen << QUrlQuery(page).queryItemValue(QStringLiteral("state"));
    for (const QString& line : log)
        for (const QString& secret : secretsSeen)
            EXPECT_FALSE(line.contains(secret)) << "a logged line holds a secret";
}

TEST(GoogleForms, EncodeValuesAsTheEndpointsReadThem)
{
    // Letters, digits and -._~ pass unescaped. A space becomes %20 rather than '+', and '+', '&',
    // '=', '/' and ':' are escaped. Non-ASCII characters are percent-encoded as their UTF-8 bytes.
    EXPECT_EQ(GoogleHttp::form({{QStringLiteral("a"), QStringLiteral("x y&z=1+2")},
                                {QStringLiteral("b"), QStringLiteral("-._~Az09")},
                                {QStringLiteral("c"), QString::fromUtf8("ä/:")}}),
              "a=x%20y%26z%3D1%2B2&b=-._~Az09&c=%C3%A4%2F%3A");
    // queryValue leaves ':' and '/' as they are, which is why the redirect appears unescaped in
    // the consent URL; it still escapes '+', '=', '&', '#', space and '%'.
    EXPECT_EQ(GoogleHttp::queryValue(QStringLiteral("http://127.0.0.1:5/x")),
              "http://127.0.0.1:5/x");
    EXPECT_EQ(GoogleHttp::queryValue(QStringLiteral("a+b=c&d#e f%")), "a%2Bb%3Dc%26d%23e%20f%25");
}
