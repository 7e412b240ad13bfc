// The main of every benchmark program: a Qt application around Google Benchmark's runner.
// The widget benchmarks (TAV_BENCH_GUI) and those that paint without widgets (TAV_BENCH_PAINT)
// also run offscreen unless told otherwise, and never against the user's settings or data.
#include <benchmark/benchmark.h>

#if defined(TAV_BENCH_GUI) || defined(TAV_BENCH_PAINT)
#define TAV_BENCH_OFFSCREEN
#include <QDir>
#include <QTemporaryDir>
#endif
#if defined(TAV_BENCH_GUI)
#include <QApplication>
#elif defined(TAV_BENCH_PAINT)
#include <QGuiApplication>
#else
#include <QCoreApplication>
#endif

int main(int argc, char** argv)
{
#ifdef TAV_BENCH_OFFSCREEN
    QTemporaryDir home;
    for (const char* sub : {"config", "data", "tavrine"})
        QDir(home.path()).mkpath(QString::fromLatin1(sub));
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    qputenv("TAVRINE_DATA_DIR", (home.path() + QStringLiteral("/tavrine")).toUtf8());
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
#if defined(TAV_BENCH_GUI)
    QApplication app(argc, argv);
#elif defined(TAV_BENCH_PAINT)
    QGuiApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
