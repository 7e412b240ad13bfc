#pragma once

#include "integrations/core/SecretStore.h"

#include <QHash>
#include <QObject>
#include <QPair>
#include <QTimer>

// The Secret Service in memory: items by service and account, answered on the next turn of the
// event loop as the real one does. Writes, reads or removals can be made to fail.
class FakeSecretStore : public QObject, public SecretStore {
public:
    using Key = QPair<QString, QString>;
    QHash<Key, QByteArray> items;
    bool failWrites = false;
    bool failReads = false;
    int reads = 0;
    int writes = 0;
    int removes = 0;

    int calls() const { return reads + writes + removes; }

    void read(const QString& service, const QString& account, Done done) override
    {
        ++reads;
        Answer a;
        if (failReads) {
            a = {Status::failed, {}, -5};
        } else if (const auto it = items.constFind({service, account}); it != items.cend()) {
            a = {Status::ok, *it, 0};
        } else {
            a = {Status::notFound, {}, 0};
        }
        later(std::move(done), a);
    }
    void write(const QString& service, const QString& account, const QByteArray& data,
               Done done) override
    {
        ++writes;
        if (!failWrites) items.insert({service, account}, data);
        later(std::move(done), {failWrites ? Status::failed : Status::ok, {}, failWrites ? -2 : 0});
    }
    void remove(const QString& service, const QString& account, Done done) override
    {
        ++removes;
        items.remove({service, account});
        later(std::move(done), {Status::ok, {}, 0});
    }

private:
    void later(Done done, const Answer& a)
    {
        QTimer::singleShot(0, this, [done = std::move(done), a] {
            if (done) done(a);
        });
    }
};
