/*
 * Keeps one copy of the data file for each local calendar day, as data-<yyyy-MM-dd>.json in a
 * "backups" folder beside it. Each run entry point stops as soon as today's copy exists. Otherwise
 * it gets the contents: read and checked as JSON, passed in already read, or read without the
 * check. write then makes the folder, copies atomically and prunes the folder to the newest
 * Backups::kept copies. removeStaleWrites handles the temporary files of copies that were cut
 * short.
 */
#include "store/Backups.h"

#include "platform/Files.h"
#include "platform/Log.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace {

const QString kDayFormat = QStringLiteral("yyyy-MM-dd");

// The day of a backup name "data-<day>.json", or an invalid date when the name is not one.
QDate dayOf(const QString& name)
{
    if (!name.startsWith(QLatin1String("data-")) || !name.endsWith(QLatin1String(".json")) ||
        name.size() < 10)
        return {};
    return QDate::fromString(name.mid(5, name.size() - 10), kDayFormat);
}

void prune(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const QString& n) { return !dayOf(n).isValid(); }),
                names.end());
    // The zero-padded day format makes name order date order, so the oldest copies come first and
    // are the ones removed. With no more than kept copies, extra is not positive and nothing is
    // removed. Temporary names with six more characters fail dayOf and are not counted.
    std::sort(names.begin(), names.end());
    const qsizetype extra = names.size() - Backups::kept;
    for (qsizetype i = 0; i < extra; ++i) {
        std::error_code ignored;
        std::filesystem::remove(tav::Files::native(QDir(folder).filePath(names.at(i))), ignored);
    }
}

} // namespace

QString Backups::directory(const QString& dataFile)
{
    return QFileInfo(dataFile).dir().filePath(QStringLiteral("backups"));
}

void Backups::removeStaleWrites(const QString& dataFile)
{
    const QDir folder(directory(dataFile));
    // "data-<day>.json.XXXXXX": one sweep for each day a copy was cut short on.
    const QStringList names = folder.entryList({QStringLiteral("data-*.json.??????")},
                                               QDir::Files | QDir::Hidden | QDir::System);
    QStringList swept;
    for (const QString& name : names) {
        // Dropping the dot and the six characters leaves the backup name the temporary file
        // belongs to. swept keeps each such name to one call.
        const QString backup = name.chopped(7);
        if (dayOf(backup).isValid() && !swept.contains(backup)) {
            swept << backup;
            tav::Files::removeStaleWrites(folder.filePath(backup));
        }
    }
}

QString Backups::dayText(Moment m)
{
    // The day is read in local time, so the name follows the user's day rather than UTC.
    const auto ms = qint64(std::floor(m.secs * 1000.0));
    return QDateTime::fromMSecsSinceEpoch(ms).toLocalTime().date().toString(kDayFormat);
}

namespace {

QString target(const QString& dataFile, Moment now)
{
    return QDir(Backups::directory(dataFile))
        .filePath(QStringLiteral("data-") + Backups::dayText(now) + QStringLiteral(".json"));
}

void write(const QString& dataFile, const QString& to, const tav::Files::Contents& from)
{
    const QString folder = Backups::directory(dataFile);
    // Copies of the user's data: a new folder for them is the user's alone.
    QString reason;
    if (!tav::Files::makePrivateFolder(folder, &reason)) {
        tav::Log::line(QStringLiteral("не удалось сохранить копию данных: ") + folder +
                       QStringLiteral(": ") + reason);
        return;
    }
    if (!tav::Files::copyAtomically(to, from, &reason)) {
        tav::Log::line(QStringLiteral("не удалось сохранить копию данных: ") + to +
                       QStringLiteral(": ") + reason);
        return;
    }
    // Pruning runs only after a successful copy, so a failed write never removes older copies.
    prune(folder);
}

} // namespace

void Backups::run(const QString& dataFile, Moment now)
{
    // Today's backup is looked for first: most runs end there without reading the file.
    const QString to = target(dataFile, now);
    if (tav::Files::exists(to)) return;
    tav::Files::Contents contents;
    if (!contents.read(dataFile, nullptr)) return;
    QJsonParseError error;
    QJsonDocument::fromJson(contents.bytes(), &error);
    // A data file that does not parse as JSON is not copied and does not become today's copy.
    if (error.error != QJsonParseError::NoError) return;
    write(dataFile, to, contents);
}

void Backups::run(const QString& dataFile, Moment now, const tav::Files::Contents& read)
{
    const QString to = target(dataFile, now);
    if (tav::Files::exists(to)) return;
    write(dataFile, to, read);
}

void Backups::runOnWritten(const QString& dataFile, Moment now)
{
    const QString to = target(dataFile, now);
    if (tav::Files::exists(to)) return;
    tav::Files::Contents contents;
    if (!contents.read(dataFile, nullptr)) return;
    write(dataFile, to, contents);
}
