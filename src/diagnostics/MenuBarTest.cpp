/*
 * Runs the menu bar script on the program's host, writing into the folder.
 */
#include "diagnostics/Modes.h"
#include "diagnostics/TimerScripts.h"

namespace DebugSnapshots {
void runMenuBarTest(AppDelegate& delegate, const QString& folder)
{
    TimerScripts::menuBar(TimerScripts::programHost(delegate), folder);
}
} // namespace DebugSnapshots
