/*
 * Tests that drive the OAuth loopback receiver over real local TCP connections. The fixture starts
 * a server that expects the state "st-Ab_9" and speaks Russian, waits for the port it reports, and
 * records every result it completes with. Each test then writes raw request bytes through
 * FakeBrowser and checks three things: whether the sign-in completes with a code or a refusal, the
 * exact bytes or status line sent back, and whether the listener is still open. The static helpers
 * hasRequestLine and target are checked directly, without a socket.
 */
#include "integrations/core/OAuthLoopbackServer.h"

#include "platform/Language.h"
#include "support/FakeGoogleServer.h"

#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Result = OAuthLoopbackServer::Result;
using Failure = OAuthLoopbackServer::Failure;

// Every page the receiver sends starts with this. A 404 ends with it right after the headers,
// while the success and refusal pages add one translated sentence.
const QByteArray pageHead = "<!doctype html><meta charset=utf-8><title>Tavrine</title><body "
                            "style=\"font:15px -apple-system;text-align:center;padding-top:80px\">";

// A minimal well-formed request: the request line ended by CRLF, one Host header, then the empty
// line.
QByteArray get(const QByteArray& target)
{
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

class LoopbackTest : public ::testing::Test {
protected:
    AppLanguage language{QStringLiteral("ru")};
    // The state mixes case, a hyphen and an underscore, so the tests can check case-sensitive
    // matching and percent-decoding of exactly these characters.
    OAuthLoopbackServer server{QStringLiteral("st-Ab_9"), language};
    std::optional<quint16> port;
    QList<Result> results;

    void SetUp() override
    {
        // The port arrives through the first callback. SetUp waits up to ten seconds for it,
        // because no test can connect before it is known.
        server.start([this](quint16 p) { port = p; }, [this](const Result& r) { results << r; });
        ASSERT_TRUE(waitUntil([this] { return port.has_value(); }, 10000));
    }

    // Unlike exchange, send's reply is compared with a bare status line, so ask only suits checks
    // of the status.
    QByteArray ask(const QByteArray& target) { return FakeBrowser::send(*port, {get(target)}); }
};

} // namespace

TEST_F(LoopbackTest, OtherPathsAndWrongStatesGet404AndTheReceiverGoesOn)
{
    // Each target is one of: a wrong path, a missing or valueless state, a state with extra text
    // or other case, or a code with a bad escape "%zz". Every one must get a 404 page without
    // completing.
    for (const char* target :
         {"/favicon.ico", "/", "/x?state=st-Ab_9&code=c", "/?code=c", "/?state=st-Ab_9x&code=c",
          "/?state=ST-AB_9&code=c", "/?code=c&state", "/?state=st-Ab_9&code=c%zz"}) {
        SCOPED_TRACE(target);
        const QByteArray answer = FakeBrowser::exchange(*port, {get(target)});
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 404 Not Found\r\n"));
        EXPECT_TRUE(answer.endsWith(QByteArray("\r\n\r\n" + pageHead)));
    }
    EXPECT_TRUE(results.isEmpty());
    EXPECT_TRUE(server.isListening());
    // A good redirect still completes after all those refusals, so a 404 never stops the receiver.
    EXPECT_EQ(ask("/?code=CODE&state=st-Ab_9"), "HTTP/1.1 200 OK");
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].code, QStringLiteral("CODE"));
}

TEST_F(LoopbackTest, TheRedirectIsAnsweredWithTheExactPageAndItsByteLength)
{
    // "4%2F0A" must reach the result as "4/0A": the code is passed on percent-decoded.
    const QByteArray answer = FakeBrowser::exchange(*port, {get("/?state=st-Ab_9&code=4%2F0A")});
    const QByteArray body =
        pageHead + QByteArray("Tavrine подключён. Можно вернуться в приложение.");
    // Content-Length is the byte size of the UTF-8 body. Each Cyrillic letter there takes two
    // bytes, so a count of characters would come out short.
    EXPECT_EQ(answer, "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                      "Content-Length: " +
                          QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].code, QStringLiteral("4/0A"));
    // The listener is closed: nothing answers on the port any more.
    EXPECT_FALSE(server.isListening());
    QTcpSocket late;
    // With the listener closed after completion, a new connection must fail within two seconds.
    late.connectToHost(QHostAddress(QHostAddress::LocalHost), *port);
    EXPECT_FALSE(late.waitForConnected(2000));
}

TEST_F(LoopbackTest, ARedirectWithoutCodeIsRefused)
{
    // The right state with no code gets a 200 page carrying the failure text, not a 404, and
    // completes as denied.
    const QByteArray answer =
        FakeBrowser::exchange(*port, {get("/?error=access_denied&state=st-Ab_9")});
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_TRUE(answer.endsWith(QByteArray(
        pageHead +
        QByteArray("Не удалось подключиться. Вернитесь в Tavrine и попробуйте ещё раз."))));
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].code, std::nullopt);
    EXPECT_EQ(results[0].failure, Failure::denied);
}

TEST_F(LoopbackTest, ReadsTheQueryAsTheRedirectWritesIt)
{
    struct Case {
        const char* target;
        std::optional<const char*> code; // none: refused (no code)
    };
    // An empty "code=" is a success with an empty code, but a bare "code" item means no code at
    // all. The state is compared after decoding, the first code wins, '+' stays a plus, and the
    // fragment is dropped.
    const Case cases[] = {
        {"/?state=st-Ab_9&code=", ""},
        {"/?state=st-Ab_9&code", std::nullopt},
        {"/?state=st%2DAb%5F9&code=a%20b", "a b"},
        {"/?state=st-Ab_9&state=other&code=x", "x"},
        {"/?code=one&code=two&state=st-Ab_9", "one"},
        {"/?state=st-Ab_9&code=a+b#frag", "a+b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // Each case needs a fresh server, because one completion closes the listener.
        AppLanguage ru(QStringLiteral("ru"));
        OAuthLoopbackServer one(QStringLiteral("st-Ab_9"), ru);
        std::optional<quint16> p;
        QList<Result> got;
        one.start([&](quint16 v) { p = v; }, [&](const Result& r) { got << r; });
        ASSERT_TRUE(waitUntil([&] { return p.has_value(); }, 10000));
        EXPECT_EQ(FakeBrowser::send(*p, {get(c.target)}), "HTTP/1.1 200 OK");
        ASSERT_EQ(got.size(), 1);
        if (c.code)
            EXPECT_EQ(got[0].code, QString::fromUtf8(*c.code));
        else
            EXPECT_EQ(got[0].failure, Failure::denied);
    }
    // With two "state" items only the first counts.
    EXPECT_EQ(ask("/?state=other&state=st-Ab_9&code=x"), "HTTP/1.1 404 Not Found");
}

TEST_F(LoopbackTest, FindsTheTargetBetweenSeveralSpacesAndAfterEmptyLines)
{
    // Leading empty lines and runs of spaces around the target are skipped before the target is
    // read.
    EXPECT_EQ(FakeBrowser::send(*port, {"\r\nGET    /?state=st-Ab_9&code=k   HTTP/1.1\r\n\r\n"}),
              "HTTP/1.1 200 OK");
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].code, QStringLiteral("k"));
}

// A browser's request may reach the receiver in more than one read: the redirect is not lost.
TEST_F(LoopbackTest, ARequestLineInPiecesIsReadWhole)
{
    const QByteArray request = get("/?code=split-code&state=st-Ab_9");
    // The writes are cut after byte 9 and byte 23, which splits both the path and the query. The
    // receiver must keep reading until the CRLF before it judges the line.
    EXPECT_EQ(FakeBrowser::send(*port, {request.left(9), request.mid(9, 14), request.mid(23)}),
              "HTTP/1.1 200 OK");
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].code, QStringLiteral("split-code"));
}

TEST(LoopbackRequest, TheRequestLineIsWholeAtItsCrLf)
{
    struct Case {
        const char* bytes;
        bool whole;
    };
    const Case cases[] = {
        {"", false},
        {"GET /?code=a&sta", false},
        {"GET /?code=a&state=b HTTP/1.1\r", false},
        {"GET /?code=a&state=b HTTP/1.1\n", false},
        {"\r\n", false},
        {"\r\n\r\nGET /", false},
        {"GET /?code=a&state=b HTTP/1.1\r\n", true},
        {"\r\nGET / HTTP/1.1\r\nHost", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OAuthLoopbackServer::hasRequestLine(c.bytes), c.whole) << c.bytes;
    // The target is whatever lies between the method and the version, even with a bare LF in it. A
    // line with no space after the method gives an empty target.
    EXPECT_EQ(OAuthLoopbackServer::target(QStringLiteral("GET /a\nb HTTP/1.1")),
              QStringLiteral("/a\nb"));
    EXPECT_EQ(OAuthLoopbackServer::target(QStringLiteral("GET")), QString());
}

TEST_F(LoopbackTest, AnOverlongRequestIsAnsweredAtItsLimit)
{
    // What lies past 8 KB is not read: here, the state and the line's end.
    const QByteArray request =
        "GET /?code=" + QByteArray(9000, 'a') + "&state=st-Ab_9 HTTP/1.1\r\n";
    EXPECT_EQ(FakeBrowser::send(*port, {request}), "HTTP/1.1 400 Bad Request");
    EXPECT_TRUE(results.isEmpty());
    // A request line cut at the limit is no request: its code is not passed on cut.
    const QByteArray cut = "GET /?state=st-Ab_9&code=" + QByteArray(9000, 'a');
    EXPECT_EQ(FakeBrowser::send(*port, {cut}), "HTTP/1.1 400 Bad Request");
    EXPECT_TRUE(results.isEmpty());
    EXPECT_TRUE(server.isListening());
}

// A request line that is not whole when the reading ends (the wait is over, the browser closed
// its side) is answered 400 when it can be, and leaves the sign-in waiting.
TEST_F(LoopbackTest, ARequestLineThatIsNotWholeCompletesNothing)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        // Else the wait ends it: at once here, so that nothing depends on the clock.
        bool halfClose;
    };
    const Case cases[] = {
        // Slow, but right: the code was still to come.
        {"cut by the wait", "GET /?state=st-Ab_9", false},
        {"nothing by the wait", "", false},
        {"lines ended by LF alone", "GET /?state=st-Ab_9&code=abc\nHost: x\n\n", true},
        {"CR without LF", "GET /?state=st-Ab_9&code=abc HTTP/1.1\r", true},
        {"no line end", "GET /?state=st-Ab_9&code=abc HTTP/1.1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.halfClose) {
            // The browser shuts its writing side. The receiver may close first, so an empty answer
            // is accepted as well as a 400.
            const QByteArray answer = FakeBrowser::exchange(*port, {c.bytes}, true);
            EXPECT_TRUE(answer.isEmpty() || answer.startsWith("HTTP/1.1 400 Bad Request\r\n"))
                << answer.toStdString();
        } else {
            // A wait of zero makes the bytes read so far be judged at once. Restoring
            // requestWaitMs afterwards keeps the later cases and the final ask on the normal wait.
            server.setRequestWait(0);
            EXPECT_EQ(FakeBrowser::send(*port, {c.bytes}), "HTTP/1.1 400 Bad Request");
            server.setRequestWait(OAuthLoopbackServer::requestWaitMs);
        }
        EXPECT_TRUE(results.isEmpty());
        EXPECT_TRUE(server.isListening());
    }
    // The sign-in still waits, and the whole redirect completes it.
    EXPECT_EQ(ask("/?state=st-Ab_9&code=whole"), "HTTP/1.1 200 OK");
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].code, QStringLiteral("whole"));
}

TEST_F(LoopbackTest, CompletesOnceAndACancelAfterTheRedirectCallsNothing)
{
    EXPECT_EQ(ask("/?state=st-Ab_9&code=first"), "HTTP/1.1 200 OK");
    // Both calls after the successful redirect are ignored, so the result list keeps only the
    // first code.
    server.complete(Result::failed(Failure::cancelled));
    server.complete(Result::success(QStringLiteral("again")));
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].code, QStringLiteral("first"));
}

TEST_F(LoopbackTest, ACancelStopsAWaitingReceiver)
{
    // A cancel made through complete delivers the cancelled failure and closes the listener.
    server.complete(Result::failed(Failure::cancelled));
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].failure, Failure::cancelled);
    EXPECT_FALSE(server.isListening());
}

TEST_F(LoopbackTest, ARedirectWithoutStateNeverCompletes)
{
    EXPECT_EQ(ask("/?code=c"), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(ask("/?"), "HTTP/1.1 404 Not Found");
    EXPECT_TRUE(results.isEmpty());
    EXPECT_TRUE(server.isListening());
}

TEST(LoopbackLifetime, AConnectionOfADroppedReceiverIsClosedWithoutAnswer)
{
    AppLanguage ru(QStringLiteral("ru"));
    // The server is made on the heap so it can be deleted while a request is half sent.
    auto* server = new OAuthLoopbackServer(QStringLiteral("s"), ru);
    std::optional<quint16> port;
    server->start([&](quint16 p) { port = p; }, [](const Result&) {});
    ASSERT_TRUE(waitUntil([&] { return port.has_value(); }, 10000));
    QTcpSocket socket;
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), *port);
    ASSERT_TRUE(
        waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 10000));
    socket.write("GET /?state=s&co");
    socket.flush();
    // The pause lets the server read the first half before it is deleted. After deletion the rest
    // must bring no answer, only a closed connection.
    spin(50);
    delete server;
    socket.write("de=c HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(
        waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 10000));
    EXPECT_EQ(socket.readAll(), QByteArray());
}
