#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class AppLanguage;
class QTcpServer;
class QTcpSocket;

// Receives the browser's redirect at the end of a Google sign-in: listens on 127.0.0.1 only, at a
// port the system chooses, answers every request with a small page and completes once, with the
// authorisation code of the first redirect that carries the expected state, or with a failure.
// A request may arrive in pieces: each connection's request is read up to the end of its
// request line before it is answered. A request line that is not whole by then (8 KB read, 2 s
// over, or the browser closed its side) is answered "400 Bad Request" and never completes.
// Nothing the receiver is given or receives is logged.
class OAuthLoopbackServer : public QObject {
    Q_OBJECT
public:
    enum class Failure {
        // A redirect carried the expected state but no code (access refused, or an error).
        denied,
        // The owner gave up waiting.
        cancelled,
        // The listener could not be made, or failed.
        listener,
    };
    // The code on success, else the failure.
    struct Result {
        std::optional<QString> code;
        Failure failure = Failure::listener;

        static Result success(const QString& code) { return {code, Failure::listener}; }
        static Result failed(Failure failure) { return {std::nullopt, failure}; }
    };
    using Ready = std::function<void(quint16 port)>;
    using Completion = std::function<void(const Result&)>;

    // An idle receiver expecting `state`; the pages it answers with are in `language`.
    OAuthLoopbackServer(QString state, const AppLanguage& language, QObject* parent = nullptr);
    ~OAuthLoopbackServer() override;

    // Starts listening; `ready` gets the port, `completion` the result at most once. Both are
    // called on the event loop, never from within this call.
    void start(Ready ready, Completion completion);
    // Stops listening and hands the result to the completion if it was not called yet. The
    // events tab and the settings cancel a waiting sign-in with Failure::cancelled.
    void complete(const Result& result);
    // Listening: started and not completed.
    bool isListening() const;

    // How much of a request is read at most.
    static constexpr qsizetype requestLimit = 8192;
    // How long a connection may take to send its request line, in milliseconds.
    static constexpr int requestWaitMs = 2000;
    // Changes that wait for the connections accepted from now on (tests).
    void setRequestWait(int ms) { m_requestWait = ms; }
    // Whether the bytes read so far hold the whole request line: a piece that is not empty
    // followed by CR LF.
    static bool hasRequestLine(const QByteArray& bytes);
    // The request's target: the second word of its request line (the first non-empty piece of the
    // text cut at CR LF pairs), or empty.
    static QString target(const QString& request);
    // The value of the first query item `name` of a target, percent-decoded; none when the target
    // has no such item, the item has no "=", or the query is not well formed.
    static std::optional<QString> queryValue(const QString& target, const QString& name);

private:
    void accept();
    void read(QTcpSocket* socket);
    void handle(const QString& request, QTcpSocket* socket);
    void reply(QTcpSocket* socket, const QByteArray& status, const QString& text);

    const QString m_state;
    const AppLanguage& m_language;
    QPointer<QTcpServer> m_listener;
    Completion m_finish;
    int m_requestWait = requestWaitMs;
};
