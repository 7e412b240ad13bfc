#pragma once

#include <QJsonObject>
#include <QString>

class Defaults;

// Takes over what the former product left behind: its settings (once in the program's life)
// and its data folder (copied once beside ours; used in place while the copy is missing).
namespace LegacyMigration {

// The former product's name: its data folder under the data home and its settings domain.
inline const QString formerName = QStringLiteral("Mivra");

// The default data folder under `appSupport` (the XDG data home by default): "Tavrine" when
// it exists, else "Mivra" when that exists, else "Tavrine".
QString dataFolder();
QString dataFolder(const QString& appSupport);

// Copies every former setting that `target` has no value for, then sets the flag
// Settings::formerSettingsTaken; does nothing once the flag is set.
void moveSettings(Defaults& target, const QJsonObject& former);

// Copies the former data folder to "Tavrine" through the staging folder
// "Tavrine.migrating", unless "Tavrine" exists or there is nothing to copy. A failure is
// logged; the former folder is never changed.
void copyData();
void copyData(const QString& appSupport);

// The start-up step before the store is made: both take-overs into the program's settings
// `target` and under `appSupport`, unless TAVRINE_DATA_DIR is set. The former settings are
// read from their own domain.
void runAtStart(Defaults& target, const QString& appSupport);

} // namespace LegacyMigration
