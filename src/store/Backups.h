#pragma once

#include "platform/Moment.h"

#include <QString>

// One copy of the data file a day in the folder "backups" beside it ("data-2025-03-01.json",
// the day in the system's time zone); the newest 30 are kept.
namespace Backups {

// Copies the data file when it reads as JSON and today has no backup yet, then prunes. A
// failure to write is logged.
void run(const QString& dataFile, Moment now);
// The backups folder of a data file.
QString directory(const QString& dataFile);
// The day part of a backup's name: "yyyy-MM-dd" of the moment in the system's time zone.
QString dayText(Moment m);

inline constexpr int kept = 30;

} // namespace Backups
