#include "platform/Paths.h"

#include <QDir>
#include <QStandardPaths>

QString Paths::appSupport()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString Paths::configHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

std::optional<QString> Paths::dataDirOverride()
{
    if (!qEnvironmentVariableIsSet("TAVRINE_DATA_DIR"))
        return std::nullopt;
    return qEnvironmentVariable("TAVRINE_DATA_DIR");
}

QString Paths::defaultDataFolder() { return appSupport() + QStringLiteral("/Tavrine"); }

QString Paths::dataFolder()
{
    if (auto dir = dataDirOverride())
        return dir->isEmpty() ? QDir::currentPath() : *dir;
    return defaultDataFolder();
}

QString Paths::settingsFile()
{
    if (auto dir = dataDirOverride())
        return (dir->isEmpty() ? QDir::currentPath() : *dir) + QStringLiteral("/settings.json");
    return domainSettingsFile(QStringLiteral("Tavrine"));
}

QString Paths::domainSettingsFile(const QString& domain)
{
    return configHome() + QLatin1Char('/') + domain + QStringLiteral("/settings.json");
}
