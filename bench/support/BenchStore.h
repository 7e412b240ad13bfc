#pragma once

#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Scheduler.h"
#include "store/Store.h"
#include "support/TenYear.h"

#include <QTemporaryDir>
#include <memory>

// A store for benchmarks: its settings in a temporary folder, on a fake clock and scheduler so
// that nothing is saved unless asked.
struct BenchStore {
    QTemporaryDir dir;
    Defaults defaults{dir.filePath(QStringLiteral("settings.json"))};
    FakeClock clock;
    FakeScheduler scheduler{clock};
    std::unique_ptr<Store> store;

    // The data folder is `folder`, or "data" in the temporary folder when none is given.
    explicit BenchStore(Moment now, const QString& folder = QString());
};

namespace TenYear {

// Puts every part of the document into the store.
void fill(Store& store, const Document& d);

} // namespace TenYear
