#include "app/AppDelegate.h"
#include "diagnostics/DebugSnapshots.h"
#include "diagnostics/Modes.h"
#include "platform/Uuid.h"
#include "store/Store.h"

#include <QFile>
#include <QPointer>

#include <memory>

namespace DebugSnapshots {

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
// searched for the project's id, which no earlier run can have left there.
void runSelfTest(AppDelegate& delegate)
{
    QPointer<Store> store(&delegate.store());
    auto id = std::make_shared<QString>();
    after(0.5, [store, id] {
        if (store)
            *id = tav::Uuid::text(
                store->addProject(QStringLiteral("Тест"), ProjectColor(QStringLiteral("blue"))).id);
    });
    after(2.0, [store, id] {
        QString text = QStringLiteral("нет файла");
        if (store) {
            QFile file(store->fileURL());
            if (file.open(QIODevice::ReadOnly)) text = QString::fromUtf8(file.readAll());
        }
        const bool saved = !id->isEmpty() && text.contains(*id);
        printLine(QStringLiteral("SELFTEST saved: ") +
                  (saved ? QStringLiteral("true") : QStringLiteral("false")));
        exitNow(0);
    });
}

} // namespace DebugSnapshots
