/*
 * Builds the program's file locations from Qt's writable XDG locations and the TAVRINE_DATA_DIR
 * variable; when the variable is set, data and settings.json share its folder.
 */
#include "platform/Paths.h"

#include <QDir>
#include <QStandardPaths>

QString tav::Paths::appSupport()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString tav::Paths::configHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

std::optional<QString> tav::Paths::dataDirOverride()
{
    if (!qEnvironmentVariableIsSet("TAVRINE_DATA_DIR")) return std::nullopt;
    return qEnvironmentVariable("TAVRINE_DATA_DIR");
}

QString tav::Paths::defaultDataFolder()
{
    return appSupport() + QStringLiteral("/Tavrine");
}

QString tav::Paths::dataFolder()
{
    // A set but empty TAVRINE_DATA_DIR means the current working directory.
    if (auto dir = dataDirOverride()) return dir->isEmpty() ? QDir::currentPath() : *dir;
    return defaultDataFolder();
}

QString tav::Paths::settingsFile()
{
    // The same empty-means-current-directory rule as dataFolder(), so the settings file sits
    // beside the data.
    if (auto dir = dataDirOverride())
        return (dir->isEmpty() ? QDir::currentPath() : *dir) + QStringLiteral("/settings.json");
    return domainSettingsFile(QStringLiteral("Tavrine"));
}

QString tav::Paths::domainSettingsFile(const QString& domain)
{
    return configHome() + QLatin1Char('/') + domain + QStringLiteral("/settings.json");
}
