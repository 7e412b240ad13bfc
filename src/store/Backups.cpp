#include "store/Backups.h"

#include "platform/Log.h"
#include "store/Files.h"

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
QDate dayOf(const QString& name) {
    if (!name.startsWith(QLatin1String("data-")) || !name.endsWith(QLatin1String(".json")) ||
        name.size() < 10)
        return {};
    return QDate::fromString(name.mid(5, name.size() - 10), kDayFormat);
}

void prune(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const QString& n) { return !dayOf(n).isValid(); }),
                names.end());
    std::sort(names.begin(), names.end());
    const qsizetype extra = names.size() - Backups::kept;
    for (qsizetype i = 0; i < extra; ++i) {
        std::error_code ignored;
        std::filesystem::remove(Files::native(QDir(folder).filePath(names.at(i))), ignored);
    }
}

} // namespace

QString Backups::directory(const QString& dataFile) {
    return QFileInfo(dataFile).dir().filePath(QStringLiteral("backups"));
}

QString Backups::dayText(Moment m) {
    const auto ms = qint64(std::floor(m.secs * 1000.0));
    return QDateTime::fromMSecsSinceEpoch(ms).toLocalTime().date().toString(kDayFormat);
}

void Backups::run(const QString& dataFile, Moment now) {
    QFile file(dataFile);
    if (!file.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return;
    QJsonParseError error;
    QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) return;

    const QString folder = directory(dataFile);
    const QString target =
        QDir(folder).filePath(QStringLiteral("data-") + dayText(now) + QStringLiteral(".json"));
    if (Files::exists(target)) return;
    std::error_code ec;
    std::filesystem::create_directories(Files::native(folder), ec);
    if (ec) {
        Log::line(QStringLiteral("не удалось сохранить копию данных: ") +
                  QString::fromStdString(ec.message()));
        return;
    }
    QString reason;
    if (!Files::writeAtomically(target, bytes, &reason)) {
        Log::line(QStringLiteral("не удалось сохранить копию данных: ") + reason);
        return;
    }
    prune(folder);
}
