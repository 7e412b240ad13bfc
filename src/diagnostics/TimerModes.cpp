#include "diagnostics/DebugSnapshots.h"
#include "diagnostics/Modes.h"
#include "diagnostics/TimerScripts.h"

#include "app/AppDelegate.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// The host of the scripts inside the running program.
TimerScripts::Host programHost(AppDelegate& delegate)
{
    return TimerScripts::Host{
        delegate.store(),
        *delegate.notch(),
        [](double seconds, std::function<void()> step) {
            DebugSnapshots::after(seconds, std::move(step));
        },
        [](const QString& line) {
            std::fputs((line + u'\n').toUtf8().constData(), stdout);
            std::fflush(stdout);
        },
        [](QWidget* window, const QString& path) { DebugSnapshots::capture(window, path); },
        [] {
            std::fflush(stdout);
            std::fflush(stderr);
            std::_Exit(0);
        },
        [] { QCoreApplication::exit(0); },
    };
}

} // namespace

namespace DebugSnapshots {

void runBurstTest(AppDelegate& delegate, const QString& folder)
{
    // The window lives until the mode ends the process.
    TimerScripts::burst(programHost(delegate), folder);
}

void runTickTest(AppDelegate& delegate, const QString& folder)
{
    TimerScripts::tick(programHost(delegate), folder);
}

void runPauseTest(AppDelegate& delegate, const QString& folder)
{
    TimerScripts::pause(programHost(delegate), folder);
}

void runTimerTest(AppDelegate& delegate)
{
    TimerScripts::timer(programHost(delegate));
}

} // namespace DebugSnapshots
