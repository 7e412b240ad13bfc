#include "app/AppDelegate.h"
#include "diagnostics/DebugSnapshots.h"
#include "diagnostics/Modes.h"
#include "platform/Uuid.h"
#include "store/Store.h"

#include <QFile>
#include <QPointer>

#include <memory>

namespace DebugSnapshots {

namespace {
// How long the save self-test waits for the store to save before it reads the file anyway.
constexpr double selfTestPatience = 30.0;
} // namespace

// The countdown is lengthened twice, then a stopwatch is started and turned into a countdown;
// the line gives the planned seconds after each of the three changes.
void runAddTest(AppDelegate& delegate)
{
    Store& store = delegate.store();
    const auto planned = [&store]() -> qint64 {
        const auto running = store.running();
        return running && running->planned ? qint64(*running->planned) : 0;
    };
    store.start(QStringLiteral("Тест"), std::nullopt, Given<double>(600.0));
    store.setTimer(5);
    const qint64 a = planned();
    store.setTimer(5);
    const qint64 b = planned();
    store.start(QStringLiteral("Секундомер"), std::nullopt, Given<double>::none());
    store.setTimer(15);
    const qint64 c = planned();
    printLine(QStringLiteral("ADDTEST %1 %2 %3").arg(a).arg(b).arg(c));
    exitNow(0);
}

// A new project must reach the data file through the store's own delayed save. The file is
// searched for the project's id, which no earlier run can have left there. The file is read once
// the store has saved after the change, however long that takes on a busy machine; a store that
// never saves is given up on after `selfTestPatience` seconds.
void runSelfTest(AppDelegate& delegate)
{
    QPointer<Store> store(&delegate.store());
    struct Run {
        QString id;
        bool reported = false;
        QMetaObject::Connection watch;
    };
    auto run = std::make_shared<Run>();
    const auto report = [store, run] {
        if (run->reported) return;
        run->reported = true;
        QObject::disconnect(run->watch);
        QString text = QStringLiteral("нет файла");
        if (store) {
            QFile file(store->fileURL());
            if (file.open(QIODevice::ReadOnly)) text = QString::fromUtf8(file.readAll());
        }
        const bool saved = !run->id.isEmpty() && text.contains(run->id);
        printLine(QStringLiteral("SELFTEST saved: ") +
                  (saved ? QStringLiteral("true") : QStringLiteral("false")));
        exitNow(0);
    };
    after(0.5, [store, run, report] {
        if (!store) return report();
        // Heard before the change is made: the save it schedules is the one after it.
        run->watch = QObject::connect(store, &Store::saved, store, [report] { report(); });
        run->id = tav::Uuid::text(
            store->addProject(QStringLiteral("Тест"), ProjectColor(QStringLiteral("blue"))).id);
    });
    after(selfTestPatience, report);
}

} // namespace DebugSnapshots
