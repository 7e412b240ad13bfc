#pragma once

#include "platform/Moment.h"

#include <QByteArray>
#include <QString>

namespace tav::Files {
class Contents;
}

// One copy of the data file a day in the folder "backups" beside it ("data-2025-03-01.json",
// the day in the system's time zone); the newest 30 are kept.
namespace Backups {

// Copies the data file when it reads as JSON and today has no backup yet, then prunes. A
// failure to write is logged.
void run(const QString& dataFile, Moment now);
// The same with the data file read at hand: the store passes what it has just read and
// decoded (so it is JSON), which spares reading and parsing the file again.
void run(const QString& dataFile, Moment now, const tav::Files::Contents& read);
// The same right after the store wrote the data file (so it is JSON): the file is copied
// without being parsed.
void runOnWritten(const QString& dataFile, Moment now);
// The backups folder of a data file.
QString directory(const QString& dataFile);
// Removes what copies cut short by the end of an earlier run left in the backups folder: the
// new files of "data-<day>.json" that were never renamed to it.
void removeStaleWrites(const QString& dataFile);
// The day part of a backup's name: "yyyy-MM-dd" of the moment in the system's time zone.
QString dayText(Moment m);

inline constexpr int kept = 30;

} // namespace Backups
