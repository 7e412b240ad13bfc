#include "diagnostics/Modes.h"

#include <QCoreApplication>

#include <cstdio>

namespace DebugSnapshots {
void runBurstTest(AppDelegate&, const QString&)
{
    std::fprintf(stderr, "TAVRINE_BURSTTEST: this mode is not built yet\n");
    QCoreApplication::exit(2);
}

void runTickTest(AppDelegate&, const QString&)
{
    std::fprintf(stderr, "TAVRINE_TICKTEST: this mode is not built yet\n");
    QCoreApplication::exit(2);
}

void runPauseTest(AppDelegate&, const QString&)
{
    std::fprintf(stderr, "TAVRINE_PAUSETEST: this mode is not built yet\n");
    QCoreApplication::exit(2);
}

void runTimerTest(AppDelegate&)
{
    std::fprintf(stderr, "TAVRINE_TIMERTEST: this mode is not built yet\n");
    QCoreApplication::exit(2);
}
} // namespace DebugSnapshots
