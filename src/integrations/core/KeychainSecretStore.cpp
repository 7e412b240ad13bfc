#include "integrations/core/KeychainSecretStore.h"

#include <QPointer>
#include <qt6keychain/keychain.h>

namespace {

// The job's outcome; a failure as a fixed negative number (the job's error, negated), so that
// the log never needs the job's own words.
SecretStore::Answer answer(const QKeychain::Job& job)
{
    SecretStore::Answer a;
    switch (job.error()) {
    case QKeychain::NoError:
        a.status = SecretStore::Status::ok;
        break;
    case QKeychain::EntryNotFound:
        a.status = SecretStore::Status::notFound;
        break;
    default:
        a.status = SecretStore::Status::failed;
        a.code = -int(job.error());
        break;
    }
    return a;
}

// Runs a job to its end and answers through `done`, unless the store is gone by then. The job
// deletes itself when it has finished; it is never deleted while the Secret Service works on it.
void run(QKeychain::Job* job, const QString& account, QObject* store, SecretStore::Done done,
         std::function<void(SecretStore::Answer&)> fill = {})
{
    job->setAutoDelete(true);
    // The insecure fallback would keep the secret in a plain settings file.
    job->setInsecureFallback(false);
    job->setKey(account);
    const QPointer<QObject> alive(store);
    QObject::connect(job, &QKeychain::Job::finished, store,
                     [alive, done = std::move(done), fill = std::move(fill)](QKeychain::Job* j) {
                         if (!alive || !done) return;
                         SecretStore::Answer a = answer(*j);
                         if (fill && a.status == SecretStore::Status::ok) fill(a);
                         done(a);
                     });
    job->start();
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QObject* parent)
    : QObject(parent)
{
}

void KeychainSecretStore::read(const QString& service, const QString& account, Done done)
{
    auto* job = new QKeychain::ReadPasswordJob(service);
    run(job, account, this, std::move(done), [job](Answer& a) { a.data = job->binaryData(); });
}

void KeychainSecretStore::write(const QString& service, const QString& account,
                                const QByteArray& data, Done done)
{
    auto* job = new QKeychain::WritePasswordJob(service);
    // Stored as text, so that the desktop's own tools show the item as it is.
    job->setTextData(QString::fromUtf8(data));
    run(job, account, this, std::move(done));
}

void KeychainSecretStore::remove(const QString& service, const QString& account, Done done)
{
    run(new QKeychain::DeletePasswordJob(service), account, this, std::move(done));
}
