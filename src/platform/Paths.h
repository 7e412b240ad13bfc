#pragma once

#include <QString>
#include <optional>

// Where the program's files live on Linux.
namespace tav::Paths {

// "Application Support": the XDG data home (~/.local/share).
QString appSupport();
// The XDG config home (~/.config).
QString configHome();
// The value of TAVRINE_DATA_DIR when the variable is set (also when it is empty).
std::optional<QString> dataDirOverride();
// The program's own data folder under the data home, "Tavrine", regardless of the override.
QString defaultDataFolder();
// The data folder in use: TAVRINE_DATA_DIR when set, else defaultDataFolder().
QString dataFolder();
// The settings file: settings.json inside TAVRINE_DATA_DIR while it is set, else
// Tavrine/settings.json under the config home.
QString settingsFile();
// The settings file of another defaults domain, <configHome>/<domain>/settings.json.
QString domainSettingsFile(const QString& domain);

} // namespace tav::Paths
