#include "integrations/core/OAuthLoopbackServer.h"

#include "platform/Language.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Whether every "%" of the text starts an escape of two hexadecimal digits.
bool wellEscaped(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'%') continue;
        if (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2]))
            return false;
        i += 2;
    }
    return true;
}

QString decoded(QStringView text)
{
    return QUrl::fromPercentEncoding(text.toUtf8());
}

} // namespace

OAuthLoopbackServer::OAuthLoopbackServer(QString state, const AppLanguage& language,
                                         QObject* parent)
    : QObject(parent)
    , m_state(std::move(state))
    , m_language(language)
{
}

OAuthLoopbackServer::~OAuthLoopbackServer()
{
    if (m_listener) m_listener->close();
}

void OAuthLoopbackServer::start(Ready ready, Completion completion)
{
    m_finish = std::move(completion);
    if (m_listener) {
        m_listener->close();
        m_listener->deleteLater();
    }
    m_listener = new QTcpServer(this);
    // The redirect address names 127.0.0.1, so the listener is on that address and no other.
    if (!m_listener->listen(QHostAddress(QHostAddress::LocalHost), 0)) {
        QTimer::singleShot(0, this, [this] { complete(Result::failed(Failure::listener)); });
        return;
    }
    connect(m_listener, &QTcpServer::newConnection, this, &OAuthLoopbackServer::accept);
    connect(m_listener, &QTcpServer::acceptError, this,
            [this] { complete(Result::failed(Failure::listener)); });
    // After start returns, so the owner holds the receiver before it hears of the port.
    const QPointer<QTcpServer> listener = m_listener;
    QTimer::singleShot(0, this, [listener, ready = std::move(ready)] {
        if (listener && listener->isListening() && ready) ready(listener->serverPort());
    });
}

bool OAuthLoopbackServer::isListening() const
{
    return m_listener && m_listener->isListening();
}

void OAuthLoopbackServer::complete(const Result& result)
{
    if (m_listener) {
        m_listener->close();
        m_listener->deleteLater();
        m_listener = nullptr;
    }
    Completion finish = std::move(m_finish);
    m_finish = nullptr;
    if (finish) finish(result);
}

void OAuthLoopbackServer::accept()
{
    while (m_listener && m_listener->hasPendingConnections()) {
        QTcpSocket* socket = m_listener->nextPendingConnection();
        // The connection outlives the listener and the receiver: the answer to the redirect
        // is still being sent when the owner drops the receiver.
        socket->setParent(nullptr);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        read(socket);
    }
}

void OAuthLoopbackServer::read(QTcpSocket* socket)
{
    struct Pending {
        QByteArray bytes;
        bool handled = false;
    };
    auto pending = std::make_shared<Pending>();
    auto* wait = new QTimer(socket);
    wait->setSingleShot(true);
    const QPointer<OAuthLoopbackServer> self(this);
    // Once per connection: with the request line, at the limit, when the wait is over or when
    // the browser closed its side.
    const auto handleOnce = [self, socket, pending, wait] {
        if (pending->handled) return;
        pending->handled = true;
        wait->stop();
        if (!self) {
            socket->abort();
            socket->deleteLater();
            return;
        }
        // A cut request line is no request: what it would name (a code, a refusal) may lie
        // in the part that never came.
        if (!hasRequestLine(pending->bytes)) {
            self->reply(socket, QByteArrayLiteral("400 Bad Request"), QString());
            return;
        }
        self->handle(QString::fromUtf8(pending->bytes), socket);
    };
    const auto readMore = [socket, pending, handleOnce] {
        if (pending->handled) {
            socket->readAll();
            return;
        }
        pending->bytes += socket->read(requestLimit - pending->bytes.size());
        if (hasRequestLine(pending->bytes) || pending->bytes.size() >= requestLimit) handleOnce();
    };
    connect(socket, &QTcpSocket::readyRead, socket, readMore);
    connect(socket, &QTcpSocket::disconnected, socket, handleOnce);
    connect(wait, &QTimer::timeout, socket, handleOnce);
    wait->start(m_requestWait);
    if (socket->bytesAvailable() > 0) readMore();
}

bool OAuthLoopbackServer::hasRequestLine(const QByteArray& bytes)
{
    qsizetype from = 0;
    while (true) {
        const qsizetype end = bytes.indexOf("\r\n", from);
        if (end < 0) return false;
        if (end > from) return true;
        from = end + 2;
    }
}

QString OAuthLoopbackServer::target(const QString& request)
{
    QStringView line;
    for (QStringView piece : QStringView(request).split(QStringLiteral("\r\n")))
        if (!piece.isEmpty()) {
            line = piece;
            break;
        }
    const auto words = line.split(u' ', Qt::SkipEmptyParts);
    return words.size() >= 2 ? words[1].toString() : QString();
}

std::optional<QString> OAuthLoopbackServer::queryValue(const QString& target, const QString& name)
{
    const qsizetype mark = target.indexOf(u'?');
    if (mark < 0) return std::nullopt;
    QStringView query = QStringView(target).mid(mark + 1);
    if (const qsizetype fragment = query.indexOf(u'#'); fragment >= 0) query = query.left(fragment);
    if (!wellEscaped(query)) return std::nullopt;
    for (QStringView item : query.split(u'&')) {
        const qsizetype equals = item.indexOf(u'=');
        const QStringView itemName = equals < 0 ? item : item.left(equals);
        if (decoded(itemName) != name) continue;
        if (equals < 0) return std::nullopt;
        return decoded(item.mid(equals + 1));
    }
    return std::nullopt;
}

void OAuthLoopbackServer::handle(const QString& request, QTcpSocket* socket)
{
    const QString path = target(request);
    const QByteArray notFound = QByteArrayLiteral("404 Not Found");
    if (!path.startsWith(QStringLiteral("/?"))) {
        reply(socket, notFound, QString());
        return;
    }
    // The state ties the redirect to this sign-in: without it, no code is looked at.
    const auto state = queryValue(path, QStringLiteral("state"));
    if (!state || *state != m_state) {
        reply(socket, notFound, QString());
        return;
    }
    if (const auto code = queryValue(path, QStringLiteral("code"))) {
        reply(socket, QByteArrayLiteral("200 OK"),
              m_language.translate("Tavrine подключён. Можно вернуться в приложение."));
        complete(Result::success(*code));
        return;
    }
    reply(
        socket, QByteArrayLiteral("200 OK"),
        m_language.translate("Не удалось подключиться. Вернитесь в Tavrine и попробуйте ещё раз."));
    complete(Result::failed(Failure::denied));
}

void OAuthLoopbackServer::reply(QTcpSocket* socket, const QByteArray& status, const QString& text)
{
    const QByteArray body =
        QByteArrayLiteral("<!doctype html><meta charset=utf-8><title>Tavrine</title><body "
                          "style=\"font:15px -apple-system;text-align:center;padding-top:80px\">") +
        text.toUtf8();
    const QByteArray response = QByteArrayLiteral("HTTP/1.1 ") + status +
                                QByteArrayLiteral("\r\nContent-Type: text/html; charset=utf-8\r\n"
                                                  "Content-Length: ") +
                                QByteArray::number(body.size()) +
                                QByteArrayLiteral("\r\nConnection: close\r\n\r\n") + body;
    // A browser that closed its side gets no answer.
    if (socket->state() != QAbstractSocket::ConnectedState) return;
    socket->write(response);
    // Closes once the answer is sent; the socket deletes itself when closed.
    socket->disconnectFromHost();
}
