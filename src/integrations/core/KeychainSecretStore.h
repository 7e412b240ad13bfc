#pragma once

#include "integrations/core/SecretStore.h"

#include <QObject>

// The Secret Service of the desktop (gnome-keyring, KWallet and the like) through QtKeychain,
// asynchronously. Never falls back to a file: without a Secret Service every operation fails.
class KeychainSecretStore : public QObject, public SecretStore {
    Q_OBJECT
public:
    explicit KeychainSecretStore(QObject* parent = nullptr);

    void read(const QString& service, const QString& account, Done done) override;
    void write(const QString& service, const QString& account, const QByteArray& data,
               Done done) override;
    void remove(const QString& service, const QString& account, Done done) override;
};
