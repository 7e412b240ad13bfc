// Writes the ten-year document as data.json into the folder given, for measuring the running
// program against a heavy user's data (bench/app/idle-cost.sh). The running entry starts a
// minute before now, so a timer runs when the program opens the file; --stopped ends it.
#include "support/BenchStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: %s <folder> [--stopped]\n", argv[0]);
        return 2;
    }
    const QString folder = args.at(1);
    QDir().mkpath(folder);
    const Moment now(double(QDateTime::currentSecsSinceEpoch()));
    BenchStore bench(now, folder);
    TenYear::Document d = TenYear::document(1, Moment(now.secs + 60));
    if (args.contains(QStringLiteral("--stopped")) && !d.entries.isEmpty() &&
        !d.entries.first().end)
        d.entries.first().end = now;
    TenYear::fill(*bench.store, d);
    bench.store->saveNow();
    std::printf("%s\n", qPrintable(bench.store->fileURL()));
    return 0;
}
