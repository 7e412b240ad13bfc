#pragma once

#include <QObject>
#include <QQueue>
#include <QString>
#include <functional>
#include <optional>

class Defaults;
class SecretStore;

// Keeps the Google refresh token: in the desktop's Secret Service, or only in memory for the
// run (the program's choice while TAVRINE_DATA_DIR names a data folder of its own). The token
// is read from the Secret Service once, on first use, and kept for the run; every save and
// delete goes to the Secret Service at once. Operations run in the order they were asked for,
// so a load asked before a delete sees the token as it was.
//
// The former product's token is taken over at most once: when the program's own item is
// missing the first time, it is copied under the program's own service, and the setting
// "googleCalendar.legacyImported" records that the former item was looked at; a sign-out sets
// it too, so a signed-out account never comes back from the former item.
//
// Neither the token nor anything read with it is ever logged.
class GoogleTokenStore : public QObject {
    Q_OBJECT
public:
    using Loaded = std::function<void(const std::optional<QString>& token)>;

    // With `secrets`, the token lives in it; without (nullptr), in memory only, and neither
    // `secrets` nor the settings are touched.
    GoogleTokenStore(Defaults& settings, SecretStore* secrets, QObject* parent = nullptr);

    // The program's own item and the former product's, both under the account "refresh-token".
    static const QString service;
    static const QString legacyService;
    static const QString account;

    bool memoryOnly() const { return !m_secrets; }

    // The stored token, or none.
    void load(Loaded done);
    // Replaces the stored token; the new one is what later loads give for the rest of the run,
    // also when the Secret Service refused it (then logged, and the former item stays).
    void save(const QString& token, std::function<void()> done = {});
    // Removes the program's own item (the former product's stays, and is not taken over again).
    void remove(std::function<void()> done = {});

private:
    struct Op {
        enum class Kind { load, save, remove } kind;
        QString token;
        Loaded loaded;
        std::function<void()> done;
    };
    void enqueue(Op op);
    void pump();
    // Ends the operation in progress and goes on with the next.
    void finish();
    void readOwn();
    void readLegacy();

    Defaults& m_settings;
    SecretStore* m_secrets;
    QQueue<Op> m_ops;
    bool m_busy = false;
    bool m_pumping = false;
    // Whether m_token holds what the Secret Service holds (always, in memory only).
    bool m_known = false;
    std::optional<QString> m_token;
};
