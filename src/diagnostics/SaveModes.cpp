#include "diagnostics/Modes.h"

#include <QCoreApplication>

#include <cstdio>

namespace DebugSnapshots {
void runAddTest(AppDelegate&)
{
    std::fprintf(stderr, "TAVRINE_ADDTEST: this mode is not built yet\n");
    QCoreApplication::exit(2);
}

void runSelfTest(AppDelegate&)
{
    std::fprintf(stderr, "TAVRINE_SELFTEST: this mode is not built yet\n");
    QCoreApplication::exit(2);
}
} // namespace DebugSnapshots
