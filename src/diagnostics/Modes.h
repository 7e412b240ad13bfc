#pragma once

#include <QString>

class AppDelegate;

// The diagnostic modes, each started by DebugSnapshots::runIfRequested with the delegate and the
// value of its variable (an output folder, or unused).
namespace DebugSnapshots {
void runGoogleCalendarTest(AppDelegate& delegate, const QString& folder);
void runCalendarTest(AppDelegate& delegate, const QString& folder);
void runExtrasTest(AppDelegate& delegate, const QString& folder);
void runMenuBarTest(AppDelegate& delegate, const QString& folder);
void runBurstTest(AppDelegate& delegate, const QString& folder);
void runOnboardTest(AppDelegate& delegate, const QString& folder);
void runTickTest(AppDelegate& delegate, const QString& folder);
void runPauseTest(AppDelegate& delegate, const QString& folder);
void runTimerTest(AppDelegate& delegate);
void runAddTest(AppDelegate& delegate);
void runSelfTest(AppDelegate& delegate);
void runAnimationTest(AppDelegate& delegate);
void runDragTest(AppDelegate& delegate, const QString& variant);
void runSnapshotTest(AppDelegate& delegate, const QString& folder);
} // namespace DebugSnapshots
