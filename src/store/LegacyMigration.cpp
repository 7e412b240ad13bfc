/*
 * Picks the data folder and carries the former product's settings and data folder over to this
 * program's names. The settings step copies only missing keys, then sets a flag so it runs once.
 * The data step copies the whole former folder into a staging folder and renames that into place,
 * so the own folder only appears complete. runAtStart runs both in that order unless a
 * data-directory override is set.
 */
#include "store/LegacyMigration.h"

#include "platform/Defaults.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Settings.h"

#include <QDir>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

const QString kOwnName = QStringLiteral("Tavrine");
const QString kStagingName = QStringLiteral("Tavrine.migrating");

} // namespace

QString LegacyMigration::dataFolder()
{
    return dataFolder(tav::Paths::appSupport());
}

QString LegacyMigration::dataFolder(const QString& appSupport)
{
    const QDir base(appSupport);
    const QString own = base.filePath(kOwnName);
    // The own folder wins, so the former one is used only until the copy lands.
    if (tav::Files::exists(own)) return own;
    const QString former = base.filePath(formerName);
    if (tav::Files::exists(former)) return former;
    return own;
}

void LegacyMigration::moveSettings(Defaults& target, const QJsonObject& former)
{
    if (Settings::get(target, Settings::formerSettingsTaken)) return;
    QJsonObject missing;
    for (auto it = former.begin(); it != former.end(); ++it)
        if (!target.has(it.key())) missing.insert(it.key(), it.value());
    if (!missing.isEmpty()) target.merge(missing);
    Settings::set(target, Settings::formerSettingsTaken, true);
}

void LegacyMigration::copyData()
{
    copyData(tav::Paths::appSupport());
}

void LegacyMigration::copyData(const QString& appSupport)
{
    const QDir base(appSupport);
    const QString own = base.filePath(kOwnName);
    const QString former = base.filePath(formerName);
    if (tav::Files::exists(own) || !tav::Files::exists(former)) return;
    const fs::path staging = tav::Files::native(base.filePath(kStagingName));
    std::error_code ignored;
    // Removes staging left by an interrupted run so the copy starts empty; its error is ignored.
    fs::remove_all(staging, ignored);

    std::error_code ec;
    fs::copy(tav::Files::native(former), staging,
             fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    // Renames only after a whole copy; one error code reports either step.
    if (!ec) fs::rename(staging, tav::Files::native(own), ec);
    if (ec)
        tav::Log::line(QStringLiteral("не удалось перенести данные: ") +
                       QString::fromStdString(ec.message()));
}

void LegacyMigration::runAtStart(Defaults& target, const QString& appSupport)
{
    if (tav::Paths::dataDirOverride()) return;
    moveSettings(target, Defaults::persistentDomain(formerName));
    copyData(appSupport);
}
