#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// The desktop's store of secrets, item by service and account. Every operation answers later,
// on the event loop, through its callback; none waits. The program uses the Secret Service
// (KeychainSecretStore); tests use a store of their own.
class SecretStore {
public:
    enum class Status { ok, notFound, failed };
    struct Answer {
        Status status = Status::failed;
        // The item's bytes, after a read that found it.
        QByteArray data;
        // A fixed negative number for a failure, for the log.
        int code = 0;
    };
    using Done = std::function<void(const Answer&)>;

    virtual ~SecretStore() = default;
    virtual void read(const QString& service, const QString& account, Done done) = 0;
    // Replaces the item in one step: a write that fails leaves the former item as it was.
    virtual void write(const QString& service, const QString& account, const QByteArray& data,
                       Done done) = 0;
    virtual void remove(const QString& service, const QString& account, Done done) = 0;
};
