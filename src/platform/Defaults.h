#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>

class QFileSystemWatcher;

// The user defaults: one JSON object file of typed values (Boolean, number, text, array,
// object, and binary data kept as {"$data": "<base64>"}). Values keep their type, so a stored
// false and the text "false" differ. Every read sees the latest write of any Defaults object on
// the same file: the file is re-read whenever it changed on disk (another Defaults object of the
// program writing it, or a change from outside, which a file watcher reports, so that reads
// cost no look at the disk while nothing changes). Writes are atomic.
class Defaults : public QObject {
    Q_OBJECT
public:
    explicit Defaults(QString path, QObject* parent = nullptr);

    // The program's own settings (tav::Paths::settingsFile()); follows TAVRINE_DATA_DIR.
    static Defaults& standard();
    // The values of another defaults domain (tav::Paths::domainSettingsFile), read once; empty when
    // the file is missing or unreadable.
    static QJsonObject persistentDomain(const QString& domain);

    const QString& path() const { return m_path; }

    bool has(const QString& key) const;
    // The stored value; undefined when absent.
    QJsonValue object(const QString& key) const;
    // Foundation-like coercions: absent → false / 0 / null text.
    bool boolValue(const QString& key) const;
    double doubleValue(const QString& key) const;
    qint64 integerValue(const QString& key) const;
    // The text, or a null QString when absent or not a text.
    QString string(const QString& key) const;
    // Binary data, or an empty array when absent or not data.
    QByteArray data(const QString& key) const;
    QJsonObject all() const;

    // Stores a value. A number that is not finite is refused (returns false, nothing written).
    bool set(const QString& key, const QJsonValue& value);
    bool setData(const QString& key, const QByteArray& bytes);
    void remove(const QString& key);
    // Stores every key of `values` (used when taking over another domain's settings).
    bool merge(const QJsonObject& values);

signals:
    void changed(const QString& key);

private:
    void reloadIfChanged() const;
    // Watches the file and its folder; false when neither can be watched.
    bool watch() const;
    bool write(const QJsonObject& next);

    QString m_path;
    mutable QJsonObject m_values;
    mutable QDateTime m_stamp;
    mutable qint64 m_size = -1;
    mutable bool m_loaded = false;
    // Set by the watcher when the file or its folder changed; always set while unwatched.
    mutable bool m_dirty = true;
    // The count of this program's writes to the file when it was last read.
    mutable quint64 m_writesSeen = 0;
    mutable QFileSystemWatcher* m_watcher = nullptr;
};
