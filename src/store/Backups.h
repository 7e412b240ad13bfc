#pragma once

#include "platform/Moment.h"

#include <QByteArray>
#include <QString>

// One copy of the data file a day in the folder "backups" beside it ("data-2025-03-01.json",
// the day in the system's time zone); the newest 30 are kept.
namespace Backups {

// Copies the data file when it reads as JSON and today has no backup yet, then prunes. A
// failure to write is logged.
void run(const QString& dataFile, Moment now);
// The same with the data file's bytes at hand: the store passes what it has just read or
// written (and so knows to be JSON), which spares reading and parsing the file again.
void run(const QString& dataFile, Moment now, const QByteArray& bytes);
// The backups folder of a data file.
QString directory(const QString& dataFile);
// The day part of a backup's name: "yyyy-MM-dd" of the moment in the system's time zone.
QString dayText(Moment m);

inline constexpr int kept = 30;

} // namespace Backups
