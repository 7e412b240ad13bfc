#pragma once

// What the tests of the data file's safety and of its reading and writing share: the smallest
// document, the backups' place, permission bits and a disk that refuses to grow files.

#include "StoreFixture.h"
#include "store/Backups.h"
#include "support/FileModes.h"

#include <csignal>
#include <functional>
#include <sys/resource.h>

inline const QByteArray kMinimal = R"({"version": 1, "projects": [], "entries": []})";

// Runs `work` while every write past the first 16 bytes of a file fails, also for a privileged
// user (a file-size limit).
inline void withFailingWrites(const std::function<void()>& work)
{
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = old;
    tight.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    work();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
}

// The backup a store on `dataFile` makes on `day`.
inline QString backupFile(const QString& dataFile, Moment day)
{
    return QDir(Backups::directory(dataFile))
        .filePath(QStringLiteral("data-") + Backups::dayText(day) + QStringLiteral(".json"));
}

// Every backup a store on `dataFile` keeps, by path.
inline QStringList backupFiles(const QString& dataFile)
{
    const QDir folder(Backups::directory(dataFile));
    QStringList out;
    for (const QString& name : folder.entryList(QDir::Files))
        out << folder.filePath(name);
    return out;
}
