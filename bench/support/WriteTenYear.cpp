// Writes the ten-year document as data.json into the folder given, for measuring the running
// program against a heavy user's data (bench/app/idle-cost.sh). The running entry starts a
// minute before now, so a timer runs when the program opens the file; --stopped ends it.
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Language.h"
#include "platform/Scheduler.h"
#include "store/Store.h"
#include "support/TenYear.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: %s <folder> [--stopped]\n", argv[0]);
        return 2;
    }
    const QString folder = args.at(1);
    QDir().mkpath(folder);
    const Moment now(double(QDateTime::currentSecsSinceEpoch()));
    QTemporaryDir scratch;
    Defaults defaults(scratch.filePath(QStringLiteral("settings.json")));
    FakeClock clock(now);
    FakeScheduler scheduler(clock);
    Store store(Store::Deps{folder, defaults, clock, scheduler, AppLanguage::shared()});
    TenYear::Document d = TenYear::document(1, Moment(now.secs + 60));
    if (args.contains(QStringLiteral("--stopped")) && !d.entries.isEmpty() &&
        !d.entries.first().end)
        d.entries.first().end = now;
    store.setProjects(d.projects);
    store.setEntries(d.entries);
    store.setDraftProjectID(d.draftProjectID);
    store.setDraftDuration(d.draftDuration);
    store.setTasks(d.tasks);
    store.setNotes(d.notes);
    store.setPins(d.pins);
    store.setArchive(d.archive);
    store.setExpenses(d.expenses);
    store.setLockedBefore(d.lockedBefore);
    store.saveNow();
    std::printf("%s\n", qPrintable(store.fileURL()));
    return 0;
}
