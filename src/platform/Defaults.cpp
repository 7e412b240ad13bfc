#include "platform/Defaults.h"

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QThread>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <system_error>

namespace {

const QString kDataKey = QStringLiteral("$data");

// The largest settings file read: settings are a few kilobytes.
constexpr qint64 kLargestSettings = qint64(32) << 20;

// The values of a settings file that is read and never written (another domain's); empty when
// it cannot be read or is not a JSON object. Read as the data file is: never a pipe or a device.
QJsonObject readFile(const QString& path)
{
    tav::Files::Contents contents;
    if (!contents.read(path, nullptr, kLargestSettings)) return {};
    const QJsonDocument doc = QJsonDocument::fromJson(contents.bytes());
    return doc.isObject() ? doc.object() : QJsonObject{};
}

// The name beside a settings file for a copy of it: "<name>.broken-<seconds>.json", or with
// "-1", "-2"… after the seconds within the same second; empty when none is free.
QString brokenName(const QString& path)
{
    const QFileInfo info(path);
    const QString base = info.completeBaseName() + QStringLiteral(".broken-") +
                         QString::number(QDateTime::currentSecsSinceEpoch());
    for (int n = 0; n < 100; ++n) {
        const QString target =
            info.dir().filePath((n == 0 ? base : base + QLatin1Char('-') + QString::number(n)) +
                                QStringLiteral(".json"));
        if (!tav::Files::exists(target)) return target;
    }
    return {};
}

// Moves what stands in the settings file's place and is no file of settings (a pipe, a link to
// a device, a folder, a file too large to be one) aside under a broken name, without reading
// it, and logs it: the defaults take its place and the next write makes a file of its own.
void moveAsideWhatIsNoFile(const QString& path, const QString& why)
{
    const QString target = brokenName(path);
    std::error_code ec;
    if (!target.isEmpty())
        std::filesystem::rename(tav::Files::native(path), tav::Files::native(target), ec);
    if (!target.isEmpty() && !ec) {
        tav::Log::line(QStringLiteral("настройки повреждены (") + why +
                       QStringLiteral("), используются исходные: ") + path +
                       QStringLiteral(", перенесены в ") + target);
        return;
    }
    tav::Log::line(QStringLiteral("настройки повреждены (") + why +
                   QStringLiteral("), используются исходные: ") + path +
                   QStringLiteral(", перенести их не удалось: ") +
                   (target.isEmpty() ? QStringLiteral("no free name for the copy")
                                     : QString::fromStdString(ec.message())));
}

// Keeps a settings file that does not read as a JSON object beside it, as
// "<name>.broken-<seconds>.json" (or "-1", "-2"… within the same second), and logs it: the
// defaults take its place and the next write replaces it. A copy already kept of the same
// bytes (another reader of the file saw it first) is not made again.
void keepDamaged(const QString& path, const tav::Files::Contents& read)
{
    const QFileInfo info(path);
    const QDir folder = info.dir();
    const QString prefix = info.completeBaseName() + QStringLiteral(".broken-");
    for (const QString& name :
         folder.entryList({prefix + QStringLiteral("*.json")}, QDir::Files | QDir::Hidden)) {
        tav::Files::Contents kept;
        if (QFileInfo(folder.filePath(name)).size() == read.bytes().size() &&
            kept.read(folder.filePath(name), nullptr, kLargestSettings) &&
            kept.bytes() == read.bytes())
            return;
    }
    const QString target = brokenName(path);
    QString reason = QStringLiteral("no free name for the copy");
    if (!target.isEmpty() && tav::Files::copyAtomically(target, read, &reason)) {
        tav::Log::line(QStringLiteral("настройки повреждены, используются исходные: ") + path +
                       QStringLiteral(", копия: ") + target);
        return;
    }
    tav::Log::line(QStringLiteral("настройки повреждены, используются исходные: ") + path +
                   QStringLiteral(", копию сохранить не удалось: ") + reason);
}

bool allFinite(const QJsonValue& v)
{
    if (v.isDouble()) return std::isfinite(v.toDouble());
    if (v.isArray()) {
        for (const QJsonValue& x : v.toArray())
            if (!allFinite(x)) return false;
    }
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!allFinite(it.value())) return false;
    }
    return true;
}

bool textIsTrue(const QString& s)
{
    // NSString.boolValue: skips leading white space, then Y/y/T/t or a digit 1-9 after an
    // optional sign and zeros.
    int i = 0;
    while (i < s.size() && s.at(i).isSpace())
        ++i;
    if (i < s.size() && (s.at(i) == u'+' || s.at(i) == u'-')) ++i;
    while (i < s.size() && s.at(i) == u'0')
        ++i;
    if (i >= s.size()) return false;
    const QChar c = s.at(i);
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

// How often this program wrote each settings file: every Defaults object on a file sees the
// others' writes at once, without waiting for the watcher.
QHash<QString, quint64>& writeCounts()
{
    static QHash<QString, quint64> counts;
    return counts;
}

} // namespace

Defaults::Defaults(QString path, QObject* parent)
    : QObject(parent)
    , m_path(std::move(path))
{
}

Defaults& Defaults::standard()
{
    static std::unique_ptr<Defaults> instance;
    const QString path = tav::Paths::settingsFile();
    if (!instance || instance->path() != path) instance = std::make_unique<Defaults>(path);
    return *instance;
}

QJsonObject Defaults::persistentDomain(const QString& domain)
{
    return readFile(tav::Paths::domainSettingsFile(domain));
}

bool Defaults::watch() const
{
    // The watcher reports through the event loop of the object's own thread.
    if (!QCoreApplication::instance() || QThread::currentThread() != thread()) return false;
    if (!m_watcher) {
        auto* self = const_cast<Defaults*>(this);
        m_watcher = new QFileSystemWatcher(self);
        const auto dirty = [this] { m_dirty = true; };
        connect(m_watcher, &QFileSystemWatcher::fileChanged, self, dirty);
        connect(m_watcher, &QFileSystemWatcher::directoryChanged, self, dirty);
    }
    // A write by rename replaces the file and ends its watch: the folder's watch reports the
    // replacement, and the new file is watched again here.
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!m_watcher->directories().contains(folder)) m_watcher->addPath(folder);
    if (!m_watcher->files().contains(m_path) && QFileInfo::exists(m_path))
        m_watcher->addPath(m_path);
    return m_watcher->directories().contains(folder);
}

void Defaults::reloadIfChanged() const
{
    const quint64 writes = writeCounts().value(m_path);
    if (m_loaded && !m_dirty && writes == m_writesSeen) return;
    m_dirty = !watch();
    m_writesSeen = writes;
    const QFileInfo info(m_path);
    const QDateTime stamp = info.exists() ? info.lastModified() : QDateTime();
    const qint64 size = info.exists() ? info.size() : -1;
    if (m_loaded && stamp == m_stamp && size == m_size) return;
    m_values = {};
    tav::Files::Contents contents;
    QString reason;
    if (!tav::Files::exists(m_path)) {
        // No settings yet: the defaults.
    } else if (contents.read(m_path, &reason, kLargestSettings)) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(contents.bytes(), &error);
        if (error.error == QJsonParseError::NoError && doc.isObject())
            m_values = doc.object();
        else
            keepDamaged(m_path, contents);
    } else if (contents.notRegular()) {
        // A pipe would hold the program up, a device would fill its memory: never read.
        moveAsideWhatIsNoFile(m_path, reason);
        const QFileInfo now(m_path);
        m_stamp = now.exists() ? now.lastModified() : QDateTime();
        m_size = now.exists() ? now.size() : -1;
        m_loaded = true;
        return;
    } else {
        tav::Log::line(QStringLiteral("настройки не прочитаны, используются исходные: ") + m_path +
                       QStringLiteral(": ") + reason);
    }
    m_stamp = stamp;
    m_size = size;
    m_loaded = true;
}

bool Defaults::has(const QString& key) const
{
    reloadIfChanged();
    return m_values.contains(key);
}

QJsonValue Defaults::object(const QString& key) const
{
    reloadIfChanged();
    return m_values.value(key);
}

QJsonObject Defaults::all() const
{
    reloadIfChanged();
    return m_values;
}

bool Defaults::boolValue(const QString& key) const
{
    const QJsonValue v = object(key);
    if (v.isBool()) return v.toBool();
    if (v.isDouble()) return v.toDouble() != 0;
    if (v.isString()) return textIsTrue(v.toString());
    return false;
}

double Defaults::doubleValue(const QString& key) const
{
    const QJsonValue v = object(key);
    if (v.isDouble()) return v.toDouble();
    if (v.isBool()) return v.toBool() ? 1 : 0;
    if (v.isString()) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok && std::isfinite(d) ? d : 0;
    }
    return 0;
}

qint64 Defaults::integerValue(const QString& key) const
{
    const double d = doubleValue(key);
    if (!std::isfinite(d)) return 0;
    if (d >= 9.2e18) return std::numeric_limits<qint64>::max();
    if (d <= -9.2e18) return std::numeric_limits<qint64>::min();
    return qint64(d);
}

QString Defaults::string(const QString& key) const
{
    const QJsonValue v = object(key);
    return v.isString() ? v.toString() : QString();
}

QByteArray Defaults::data(const QString& key) const
{
    const QJsonValue v = object(key);
    if (!v.isObject()) return {};
    const QJsonValue d = v.toObject().value(kDataKey);
    return d.isString() ? QByteArray::fromBase64(d.toString().toLatin1()) : QByteArray();
}

bool Defaults::write(const QJsonObject& next)
{
    // The settings are the user's alone: a new folder 0700, a new file 0600.
    if (!tav::Files::makePrivateFolder(QFileInfo(m_path).absolutePath())) return false;
    // Never through something that is no file (what could not be moved aside): a write follows
    // a link and would replace a device.
    struct stat st {};
    if (::stat(QFile::encodeName(m_path).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return false;
    // A settings file the user linked (a dotfile manager's link) is written where it points.
    tav::Files::AtomicFile f(m_path, tav::Files::AtomicFile::Links::follow);
    f.append(QJsonDocument(next).toJson(QJsonDocument::Indented));
    if (!f.commit(nullptr)) return false;
    m_values = next;
    m_writesSeen = ++writeCounts()[m_path];
    const QFileInfo info(m_path);
    m_stamp = info.lastModified();
    m_size = info.size();
    m_loaded = true;
    return true;
}

bool Defaults::set(const QString& key, const QJsonValue& value)
{
    if (value.isUndefined()) {
        remove(key);
        return true;
    }
    if (!allFinite(value)) return false;
    reloadIfChanged();
    QJsonObject next = m_values;
    next.insert(key, value);
    if (!write(next)) return false;
    emit changed(key);
    return true;
}

bool Defaults::setData(const QString& key, const QByteArray& bytes)
{
    return set(key, QJsonObject{{kDataKey, QString::fromLatin1(bytes.toBase64())}});
}

void Defaults::remove(const QString& key)
{
    reloadIfChanged();
    if (!m_values.contains(key)) return;
    QJsonObject next = m_values;
    next.remove(key);
    if (write(next)) emit changed(key);
}

bool Defaults::merge(const QJsonObject& values)
{
    if (!allFinite(values)) return false;
    reloadIfChanged();
    QJsonObject next = m_values;
    for (auto it = values.begin(); it != values.end(); ++it)
        next.insert(it.key(), it.value());
    if (!write(next)) return false;
    for (auto it = values.begin(); it != values.end(); ++it)
        emit changed(it.key());
    return true;
}
