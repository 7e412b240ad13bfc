// The extended self-check: the groups of checks over the model and the live store, the staging
// for the later steps, the step chain and the end of the run.

#include "app/AppDelegate.h"
#include "diagnostics/DebugSnapshots.h"
#include "diagnostics/Modes.h"
#include "diagnostics/SelfCheck.h"
#include "platform/Paths.h"
#include "store/LegacyMigration.h"
#include "store/Store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace DebugSnapshots {

namespace {

// A folder's path with links resolved where it exists.
QString resolved(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// The run empties lists of the store and replaces the backups folder: it works only on a data
// folder named for it, never on the user's own.
bool onFolderMadeForIt(const Store& store)
{
    if (!Paths::dataDirOverride()) return false;
    const QString mine = resolved(QFileInfo(store.fileURL()).absolutePath());
    const QString appSupport = Paths::appSupport();
    return mine != resolved(Paths::defaultDataFolder()) &&
           mine != resolved(appSupport + QLatin1Char('/') + LegacyMigration::formerName);
}

// The orderly end: the application quits through its event loop, so the delegate saves the
// store; the status tells whether any check failed.
void end(const SelfCheck::Checks& checks)
{
    QCoreApplication::exit(checks.failures() > 0 ? 1 : 0);
}

} // namespace

void runExtrasTest(AppDelegate& delegate, const QString& folder)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    Store& store = delegate.store();
    if (!onFolderMadeForIt(store)) {
        std::fprintf(stderr, "TAVRINE_EXTRASTEST: the self-check changes the data it runs on; "
                             "set TAVRINE_DATA_DIR to a folder made for it\n");
        std::fflush(stderr);
        std::_Exit(2);
    }

    const auto checks = std::make_shared<SelfCheck::Checks>();
    const auto context = std::make_shared<SelfCheck::Context>(SelfCheck::Context{
        store, store.defaults(), store.now(), folder, *checks,
        [](double seconds) { QThread::msleep(static_cast<unsigned long>(seconds * 1000)); },
        std::nullopt});

    SelfCheck::runGroups(*context);
    SelfCheck::stage(*context);

    // The step chain: the second half of the checks, then the end. The steps that picture and
    // click windows join this chain at their own delays.
    after(4.0, [context, checks] {
        SelfCheck::runSecondHalf(*context);
        end(*checks);
    });
}

} // namespace DebugSnapshots
