/*
 * Plays Google's OAuth token, revoke and Calendar endpoints as a small HTTP/1.1 server on a
 * loopback port, plus a browser that follows the sign-in page to the program's redirect address.
 * Each connection buffers bytes until the headers and their Content-Length body are in. serve then
 * records the request and lets the test hold it until release, answer it through the before hook,
 * or leave it to account. account routes token, revoke and calendar requests. Access tokens that
 * token issues go into validAccess, and api accepts only those. waitUntil and spin keep the Qt
 * event loop turning while a test waits.
 */
#include "support/FakeGoogleServer.h"

#include "integrations/core/GooglePkce.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include <memory>
#include <sys/socket.h>

namespace {

// The first value of `name` among "a=b&c=d" items, decoded.
std::optional<QString> itemOf(const QByteArray& items, const QString& name)
{
    // Splits on '&' and takes the key before the first '='; the first match wins. For example, in
    // "a=1&b&a=2", "a" gives "1", "b" gives an empty string, and "c" gives nullopt.
    for (const QByteArray& item : items.split('&')) {
        const qsizetype eq = item.indexOf('=');
        const QByteArray key = eq < 0 ? item : item.left(eq);
        if (QUrl::fromPercentEncoding(key) != name) continue;
        if (eq < 0) return QString();
        return QUrl::fromPercentEncoding(item.mid(eq + 1));
    }
    return std::nullopt;
}

QStringList namesOf(const QByteArray& items)
{
    QStringList names;
    // Without this, splitting an empty body would yield one empty name.
    if (items.isEmpty()) return names;
    for (const QByteArray& item : items.split('&'))
        names << QUrl::fromPercentEncoding(item.left(item.indexOf('=')));
    return names;
}

QByteArray json(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

FakeGoogleServer::Response invalidGrant()
{
    // Shared answer for a bad code exchange and for a refused refresh token.
    return {400, QByteArrayLiteral("{\"error\":\"invalid_grant\"}")};
}

QByteArray reason(int status)
{
    // Reason phrase for the status line. Statuses outside this list get the generic "Status".
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}

} // namespace

bool waitUntil(const std::function<bool()>& condition, int ms)
{
    QElapsedTimer elapsed;
    elapsed.start();
    // Wakes the loop now and then, so that a condition that no event changes is seen too.
    QTimer tick;
    tick.start(5);
    while (!condition()) {
        // The condition is checked before the timeout, so one that is already true wins even when
        // time is up.
        if (elapsed.elapsed() > ms) return false;
        // Blocks until an event arrives. The 5 ms tick makes sure one always does.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Delivers deleteLater requests explicitly, so sockets that deleted themselves on
        // disconnect go away while waiting.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

void spin(int ms)
{
    QElapsedTimer elapsed;
    elapsed.start();
    // The extra second only bounds the wait; the condition ends it after ms.
    waitUntil([&] { return elapsed.elapsed() >= ms; }, ms + 1000);
}

QStringList FakeGoogleServer::Request::queryNames() const
{
    return namesOf(query);
}

std::optional<QString> FakeGoogleServer::Request::queryItem(const QString& name) const
{
    return itemOf(query, name);
}

std::optional<QString> FakeGoogleServer::Request::field(const QString& name) const
{
    return itemOf(body, name);
}

QStringList FakeGoogleServer::Request::fieldNames() const
{
    return namesOf(body);
}

FakeGoogleServer::FakeGoogleServer()
    : m_server(new QTcpServer(this))
{
    // Port 0 lets the system choose a free port, which port() then reports.
    m_server->listen(QHostAddress(QHostAddress::LocalHost), 0);
    connect(m_server, &QTcpServer::newConnection, this, &FakeGoogleServer::accept);
}

FakeGoogleServer::~FakeGoogleServer()
{
    // Held sockets are aborted so no connection outlives the server. A QPointer is null if its
    // socket already deleted itself.
    for (auto& [socket, request] : m_held)
        if (socket) socket->abort();
}

quint16 FakeGoogleServer::port() const
{
    return m_server->serverPort();
}

GoogleEndpoints FakeGoogleServer::endpoints() const
{
    // Every endpoint points at this server, while the scope string stays Google's.
    const QString base = QStringLiteral("http://127.0.0.1:") + QString::number(port());
    return {QUrl(base + QStringLiteral("/o/oauth2/v2/auth")), QUrl(base + QStringLiteral("/token")),
            QUrl(base + QStringLiteral("/revoke")), base + QStringLiteral("/calendar/v3"),
            QStringLiteral("https://www.googleapis.com/auth/calendar.readonly")};
}

QList<FakeGoogleServer::Request> FakeGoogleServer::requestsTo(const QByteArray& path) const
{
    QList<Request> found;
    // Prefix match, in the order the requests arrived.
    for (const Request& r : requests)
        if (r.path.startsWith(path)) found << r;
    return found;
}

void FakeGoogleServer::authorise(const QUrl& page)
{
    const QUrlQuery query(page);
    // Kept so token() can check the code exchange against the page the program opened.
    challenge = query.queryItemValue(QStringLiteral("code_challenge"), QUrl::FullyDecoded);
    redirect = query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded);
}

void FakeGoogleServer::accept()
{
    // Takes every pending connection, since several may arrive before one signal is handled.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        // Shared by the lambda so the partial request survives between readyRead calls on this
        // socket.
        auto buffer = std::make_shared<QByteArray>();
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            *buffer += socket->readAll();
            // Waits until the blank line that ends the headers has arrived.
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0) return;
            Request request;
            // Lines split on '\n' only; trimmed() drops the trailing '\r'. For "POST /token?x=1
            // HTTP/1.1" this gives method POST, path "/token" and query "x=1".
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            const QList<QByteArray> words = lines.value(0).trimmed().split(' ');
            request.method = words.value(0);
            const QByteArray target = words.value(1);
            const qsizetype mark = target.indexOf('?');
            request.path = mark < 0 ? target : target.left(mark);
            request.query = mark < 0 ? QByteArray() : target.mid(mark + 1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                // Lines without a colon, or starting with one, are skipped. Names are lowercased
                // so lookups ignore case.
                if (colon > 0)
                    request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                           lines[i].mid(colon + 1).trimmed());
            }
            // A missing Content-Length counts as 0.
            const qsizetype length = request.headers.value("content-length", "0").toLongLong();
            // Waits for the whole body. With headers ending at offset 100 and a length of 20, it
            // needs 124 bytes.
            if (buffer->size() < end + 4 + length) return;
            request.body = buffer->mid(end + 4, length);
            buffer->clear();
            serve(socket, request);
        });
    }
}

void FakeGoogleServer::serve(QTcpSocket* socket, const Request& request)
{
    // Every request is recorded, held ones included.
    requests << request;
    if (hold && hold(request)) {
        m_held << qMakePair(QPointer<QTcpSocket>(socket), request);
        return;
    }
    // A before hook returning nullopt lets account answer as usual.
    if (before)
        if (const auto scripted = before(request)) {
            answer(socket, *scripted);
            return;
        }
    answer(socket, account(request));
}

void FakeGoogleServer::release()
{
    // Takes the list out so m_held is empty afterwards. Released requests skip hold but still pass
    // through before.
    const auto held = std::exchange(m_held, {});
    for (const auto& [socket, request] : held)
        if (socket) {
            const auto scripted = before ? before(request) : std::nullopt;
            answer(socket, scripted ? *scripted : account(request));
        }
}

void FakeGoogleServer::answer(QTcpSocket* socket, const Response& response)
{
    // Every reply claims JSON and closes the connection, so each connection carries one exchange.
    socket->write(QByteArrayLiteral("HTTP/1.1 ") + QByteArray::number(response.status) + ' ' +
                  reason(response.status) +
                  QByteArrayLiteral("\r\nContent-Type: application/json\r\nContent-Length: ") +
                  QByteArray::number(response.body.size()) +
                  QByteArrayLiteral("\r\nConnection: close\r\n\r\n") + response.body);
    // Closes after the pending bytes have been written.
    socket->disconnectFromHost();
}

FakeGoogleServer::Response FakeGoogleServer::account(const Request& request)
{
    if (request.method == "POST" && request.path == "/token") return token(request);
    if (request.method == "POST" && request.path == "/revoke") return {200, "{}"};
    if (request.method == "GET" && request.path.startsWith("/calendar/v3/")) return api(request);
    return {404, "{}"};
}

FakeGoogleServer::Response FakeGoogleServer::token(const Request& r)
{
    // The content type must match exactly, and a missing client field is nullopt, which never
    // equals the expected ID or secret.
    if (r.headers.value("content-type") != "application/x-www-form-urlencoded" ||
        r.field(QStringLiteral("client_id")) != clientID ||
        r.field(QStringLiteral("client_secret")) != clientSecret)
        return {401, "{\"error\":\"invalid_client\"}"};
    const auto grant = r.field(QStringLiteral("grant_type"));
    const auto issue = [this](bool withRefresh) {
        // Tokens are numbered in issue order: "ya29.access-1", then "-2", and so on.
        const QString access = QStringLiteral("ya29.access-") + QString::number(++accessIssued);
        validAccess.insert(access);
        QJsonObject reply{{QStringLiteral("access_token"), access},
                          {QStringLiteral("expires_in"), 3599},
                          {QStringLiteral("token_type"), QStringLiteral("Bearer")}};
        // Only the authorization-code grant returns the refresh token.
        if (withRefresh) reply.insert(QStringLiteral("refresh_token"), refreshToken);
        return Response{200, json(reply)};
    };
    if (grant == QStringLiteral("authorization_code")) {
        // What Google checks: the code it gave, the verifier whose S256 is the challenge the
        // page was opened with, and the same redirect address.
        const auto verifier = r.field(QStringLiteral("code_verifier"));
        if (r.field(QStringLiteral("code")) != code || !verifier ||
            GooglePkce::challenge(*verifier) != challenge ||
            r.field(QStringLiteral("redirect_uri")) != redirect)
            return invalidGrant();
        return issue(true);
    }
    if (grant == QStringLiteral("refresh_token")) {
        // A test clears grantValid to refuse every refresh.
        if (!grantValid || r.field(QStringLiteral("refresh_token")) != refreshToken)
            return invalidGrant();
        return issue(false);
    }
    return {400, "{\"error\":\"unsupported_grant_type\"}"};
}

FakeGoogleServer::Response FakeGoogleServer::api(const Request& r)
{
    const QByteArray bearer = r.headers.value("authorization");
    // Only tokens this server issued are accepted, after the seven-character "Bearer " prefix.
    if (!bearer.startsWith("Bearer ") || !validAccess.contains(QString::fromUtf8(bearer.mid(7))))
        return {401, "{\"error\":{\"code\":401}}"};
    const QByteArray rest = r.path.mid(int(qstrlen("/calendar/v3")));
    if (rest == "/users/me/calendarList")
        return {200, json({{QStringLiteral("items"), calendarItems}})};
    if (rest.startsWith("/calendars/") && rest.endsWith("/events")) {
        // The calendar ID is the percent-decoded text between "/calendars/" and "/events". For
        // example, "/calendars/a%40b/events" gives "a@b".
        const QString id = QUrl::fromPercentEncoding(
            rest.mid(int(qstrlen("/calendars/")),
                     rest.size() - int(qstrlen("/calendars/")) - int(qstrlen("/events"))));
        if (!eventItems.contains(id)) return {404, "{}"};
        return {200, json({{QStringLiteral("items"), eventItems.value(id)}})};
    }
    return {404, "{}"};
}

FakeBrowser::FakeBrowser(FakeGoogleServer& google)
    : m_google(google)
{
}

GoogleSignIn::UrlOpener FakeBrowser::opener()
{
    return [this](const QUrl& page) {
        // With Visit::none the page does not open, and the opener reports false.
        if (visit == Visit::none) return false;
        opened << page;
        m_google.authorise(page);
        // A browser goes on by itself, after the program asked it to open the page.
        QTimer::singleShot(0, this, [this, page] { follow(page); });
        return true;
    };
}

void FakeBrowser::follow(const QUrl& page)
{
    if (visit == Visit::stay || visit == Visit::none) return;
    const QUrlQuery query(page);
    const QUrl redirect(query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
    // State and code are percent-encoded again so they fit in the redirect query.
    const QByteArray state =
        QUrl::toPercentEncoding(query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded));
    const QByteArray code = QUrl::toPercentEncoding(m_google.code);
    const auto line = [](const QByteArray& target) -> QByteArray {
        return QByteArrayLiteral("GET ") + target + QByteArrayLiteral(" HTTP/1.1\r\n");
    };
    const QByteArray headers = QByteArrayLiteral("Host: 127.0.0.1\r\nAccept: text/html\r\n\r\n");
    const quint16 port = quint16(redirect.port());
    switch (visit) {
    case Visit::redirect:
        // Each answer's status line is collected in answers.
        answers << send(port, {line("/?state=" + state + "&code=" + code) + headers});
        break;
    case Visit::wrongStateFirst:
        // First sends the state with an "x" in front, then the right one.
        answers << send(port, {line("/?state=x" + state + "&code=" + code) + headers});
        answers << send(port, {line("/?state=" + state + "&code=" + code) + headers});
        break;
    case Visit::pieces: {
        const QByteArray whole = line("/?code=" + code + "&state=" + state) + headers;
        // Splits the request after 12 bytes, with code before state. exchange spaces the pieces 50
        // ms apart.
        answers << send(port, {whole.left(12), whole.mid(12)});
        break;
    }
    case Visit::refuse:
        // The user declining: an error with the state and no code.
        answers << send(port, {line("/?error=access_denied&state=" + state) + headers});
        break;
    case Visit::stay:
    case Visit::none:
        break;
    }
}

QByteArray FakeBrowser::send(quint16 port, const QList<QByteArray>& pieces)
{
    const QByteArray received = exchange(port, pieces);
    // The status line of the reply, such as "HTTP/1.1 200 OK".
    return received.left(received.indexOf("\r\n"));
}

QByteArray FakeBrowser::exchange(quint16 port, const QList<QByteArray>& pieces, bool closeSending)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    // Gives up with an empty reply if no connection is made within 10 s.
    if (!waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 10000))
        return {};
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // The pause lets each piece arrive as its own read on the other side.
        if (i > 0) spin(50);
        socket.write(pieces[i]);
        socket.flush();
    }
    // Half-closes the sending side once everything is written, so the peer sees the end of input
    // while this socket can still read.
    if (closeSending) {
        socket.waitForBytesWritten(10000);
        ::shutdown(int(socket.socketDescriptor()), SHUT_WR);
    }
    QByteArray received;
    // An answer that never ends shows as what came of it.
    waitUntil(
        [&] {
            received += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        },
        10000);
    received += socket.readAll();
    return received;
}
