// The extended self-check: the groups of checks over the model and the live store, the staging
// for the later steps, the step chain and the end of the run.

#include "app/AppDelegate.h"
#include "diagnostics/DebugSnapshots.h"
#include "diagnostics/Modes.h"
#include "diagnostics/SelfCheck.h"
#include "store/Store.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <memory>

namespace DebugSnapshots {

namespace {

// The orderly end: the application quits through its event loop, so the delegate saves the
// store; the status tells whether any FAIL line was printed during the run.
void end()
{
    QCoreApplication::exit(failures() > 0 ? 1 : 0);
}

} // namespace

void runExtrasTest(AppDelegate& delegate, const QString& folder)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    Store& store = delegate.store();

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
        end();
    });
}

} // namespace DebugSnapshots
