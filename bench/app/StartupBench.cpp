// Start-up on a heavy user's ten years of data: reading data.json into the store, and the whole
// program from its start to the end of its launch sequence (the panel or the tray item shown).
// The program is run in its countdown diagnostic mode, which begins right after the launch
// sequence and ends the process at once, so the time measured is the start-up and no more.
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Language.h"
#include "platform/Scheduler.h"
#include "store/DataFileRead.h"
#include "store/Store.h"
#include "support/BenchStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

const Moment kEnd(1767225600.0);

// The ten-year document written once as data.json.
struct Document {
    QByteArray bytes;

    Document()
    {
        BenchStore bench(kEnd);
        TenYear::fill(*bench.store, TenYear::document(1, kEnd));
        bench.store->saveNow();
        QFile f(bench.store->fileURL());
        if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
    }

    // A fresh data folder holding the document.
    QString freshFolder(QTemporaryDir& scratch) const
    {
        const QString folder = scratch.path() + QStringLiteral("/data");
        QDir().mkpath(folder);
        QFile f(folder + QStringLiteral("/data.json"));
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
        return folder;
    }
};

const Document& document()
{
    static Document d;
    return d;
}

// What a store of one iteration stands on: a fresh data folder holding the document, its own
// settings, a fake clock and scheduler.
struct Ground {
    QTemporaryDir scratch;
    QString folder = document().freshFolder(scratch);
    Defaults defaults{scratch.path() + QStringLiteral("/settings.json")};
    FakeClock clock{kEnd};
    FakeScheduler scheduler{clock};
};

void BM_StoreLoad(benchmark::State& state)
{
    const Document& doc = document();
    for (auto _ : state) {
        state.PauseTiming();
        Ground g;
        state.ResumeTiming();
        Store store(Store::Deps{g.folder, g.defaults, g.clock, g.scheduler, AppLanguage::shared()});
        benchmark::DoNotOptimize(store.entries().size());
        state.PauseTiming();
        if (store.entries().size() != TenYear::kEntries)
            state.SkipWithError("the document did not load");
        state.ResumeTiming();
    }
    state.counters["MB"] = double(doc.bytes.size()) / 1e6;
}
BENCHMARK(BM_StoreLoad)->Unit(benchmark::kMillisecond)->Iterations(10);

// The store as the program's start makes it: the history read as far as the running timer,
// the rest left for after the launch (untimed here, and checked).
void BM_StoreLoadFront(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Ground g;
        state.ResumeTiming();
        Store store(Store::Deps{
            .dataFolder = g.folder,
            .defaults = g.defaults,
            .clock = g.clock,
            .scheduler = g.scheduler,
            .language = AppLanguage::shared(),
            .readAhead =
                [&] { return DataFileRead::read(Store::dataFileIn(g.folder), kEnd, true); },
        });
        benchmark::DoNotOptimize(store.running());
        state.PauseTiming();
        if (!store.readingEntries() || store.entries().size() != TenYear::kEntries)
            state.SkipWithError("the document did not load as far as the timer first");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StoreLoadFront)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ProgramStartup(benchmark::State& state)
{
    const Document& doc = document();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir scratch;
        const QString folder = doc.freshFolder(scratch);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TAVRINE_DATA_DIR"), folder);
        env.insert(QStringLiteral("TAVRINE_ADDTEST"), QString());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), scratch.path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), scratch.path() + QStringLiteral("/share"));
        QProcess program;
        program.setProcessEnvironment(env);
        state.ResumeTiming();
        program.start(QStringLiteral(TAVRINE_PROGRAM), {});
        program.waitForFinished(60000);
        state.PauseTiming();
        if (program.exitCode() != 0 || !program.readAllStandardOutput().startsWith("ADDTEST"))
            state.SkipWithError("the program did not start");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ProgramStartup)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

} // namespace
