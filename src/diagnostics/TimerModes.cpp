/*
 * Builds the script host the running program uses and starts each timer diagnostic with it. The
 * host holds references to the delegate's store and notch, so the notch pointer must not be null.
 * Its delays, output, captures and two endings are bound to DebugSnapshots. Each run function
 * builds a fresh host and passes it to the matching TimerScripts script.
 */
#include "diagnostics/DebugSnapshots.h"
#include "diagnostics/Modes.h"
#include "diagnostics/TimerScripts.h"

#include "app/AppDelegate.h"

TimerScripts::Host TimerScripts::programHost(AppDelegate& delegate)
{
    // The two endings differ: exit ends at once with status 0, while terminate is the orderly end.
    return TimerScripts::Host{
        delegate.store(),
        *delegate.notch(),
        [](double seconds, std::function<void()> step) {
            DebugSnapshots::after(seconds, std::move(step));
        },
        [](const QString& line) { DebugSnapshots::printLine(line); },
        [](QWidget* window, const QString& path) { DebugSnapshots::capture(window, path); },
        [] { DebugSnapshots::exitNow(0); },
        [] { DebugSnapshots::terminate(); },
    };
}

namespace DebugSnapshots {

void runBurstTest(AppDelegate& delegate, const QString& folder)
{
    // The window lives until the mode ends the process.
    TimerScripts::burst(TimerScripts::programHost(delegate), folder);
}

void runTickTest(AppDelegate& delegate, const QString& folder)
{
    TimerScripts::tick(TimerScripts::programHost(delegate), folder);
}

void runPauseTest(AppDelegate& delegate, const QString& folder)
{
    TimerScripts::pause(TimerScripts::programHost(delegate), folder);
}

void runTimerTest(AppDelegate& delegate)
{
    TimerScripts::timer(TimerScripts::programHost(delegate));
}

} // namespace DebugSnapshots
