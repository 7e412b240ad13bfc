#include "diagnostics/Modes.h"

#include <QCoreApplication>

#include <cstdio>

namespace DebugSnapshots {
void runExtrasTest(AppDelegate&, const QString&)
{
    std::fprintf(stderr, "TAVRINE_EXTRASTEST: this mode is not built yet\n");
    QCoreApplication::exit(2);
}
} // namespace DebugSnapshots
