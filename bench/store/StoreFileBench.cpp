// data.json of a heavy user's ten years through the store: the start-up read (with the previous
// copy and the day's first backup), the save, and the document's coding on its own, each with
// the peak memory of its work. Also what the store costs while nothing happens: the event loop
// of an idle store, and the work of the notch's one-second tick over the ten years.
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Language.h"
#include "platform/Scheduler.h"
#include "store/Snapshot.h"
#include "store/Store.h"
#include "support/PeakMemory.h"
#include "support/TenYear.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <memory>

namespace {

const Moment kEnd(1767225600.0); // 2026-01-01

Snapshot snapshotOf(TenYear::Document d)
{
    Snapshot s;
    s.projects = std::move(d.projects);
    s.entries = std::move(d.entries);
    s.draftProjectID = d.draftProjectID;
    s.draftDuration = d.draftDuration;
    s.tasks = std::move(d.tasks);
    s.notes = std::move(d.notes);
    s.pins = std::move(d.pins);
    s.archive = std::move(d.archive);
    s.expenses = std::move(d.expenses);
    s.lockedBefore = d.lockedBefore;
    return s;
}

// The ten-year data.json, written once into a folder of its own; its bytes are not kept in
// memory, so that the peak of a start-up is the store's own.
const QString& templateFile()
{
    static QTemporaryDir dir;
    static const QString file = [] {
        const QString path = dir.path() + QStringLiteral("/data.json");
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return QString();
        f.write(snapshotOf(TenYear::document(1, kEnd)).encode());
        return path;
    }();
    return file;
}

qint64 templateSize()
{
    return QFileInfo(templateFile()).size();
}

void reportPeak(benchmark::State& state, bool resetWorked)
{
    if (resetWorked) state.counters["peakMB"] = PeakMemory::megabytes();
}

// Start-up of a store on a folder that holds the ten-year data.json and nothing else: reading
// and decoding it, writing data.previous.json and the day's first backup.
void BM_StoreStartUp(benchmark::State& state)
{
    const QString source = templateFile();
    if (source.isEmpty()) return state.SkipWithError("cannot write the document");
    Defaults defaults(QDir::tempPath() + QStringLiteral("/tavrine-bench-settings.json"));
    FakeClock clock(kEnd);
    FakeScheduler scheduler(clock);
    const bool reset = PeakMemory::reset();
    qsizetype entries = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = std::make_unique<QTemporaryDir>();
        const QString folder = dir->path() + QStringLiteral("/data");
        QDir().mkpath(folder);
        QFile::copy(source, folder + QStringLiteral("/data.json"));
        state.ResumeTiming();

        auto store = std::make_unique<Store>(
            Store::Deps{folder, defaults, clock, scheduler, AppLanguage::shared()});

        state.PauseTiming();
        entries = store->entries().size();
        if (store->damagedDataCopy() || !QFileInfo::exists(folder + QStringLiteral("/backups")))
            state.SkipWithError("the document did not load");
        store.reset();
        dir.reset();
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(templateSize());
    state.counters["entries"] = double(entries);
    reportPeak(state, reset);
}
BENCHMARK(BM_StoreStartUp)->Unit(benchmark::kMillisecond)->Iterations(10);

// A save of the whole state: coding it and replacing data.json atomically.
void BM_StoreSave(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/data");
    QDir().mkpath(folder);
    QFile::copy(templateFile(), folder + QStringLiteral("/data.json"));
    Defaults defaults(dir.path() + QStringLiteral("/settings.json"));
    FakeClock clock(kEnd);
    FakeScheduler scheduler(clock);
    Store store(Store::Deps{folder, defaults, clock, scheduler, AppLanguage::shared()});
    const bool reset = PeakMemory::reset();
    for (auto _ : state)
        if (!store.saveNow()) state.SkipWithError("the save failed");
    state.counters["bytes"] = double(QFileInfo(store.fileURL()).size());
    reportPeak(state, reset);
}
BENCHMARK(BM_StoreSave)->Unit(benchmark::kMillisecond);

const Snapshot& snapshot()
{
    static const Snapshot s = snapshotOf(TenYear::document(1, kEnd));
    return s;
}

const QByteArray& bytes()
{
    static const QByteArray b = snapshot().encode();
    return b;
}

// The document's coding alone: the store's direct text coder and, for comparison, the general
// coding through Qt's JSON values.
void BM_WriteDirect(benchmark::State& state)
{
    const Snapshot& s = snapshot();
    const bool reset = PeakMemory::reset();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.encode().size());
    reportPeak(state, reset);
}
BENCHMARK(BM_WriteDirect)->Unit(benchmark::kMillisecond);

void BM_ReadDirect(benchmark::State& state)
{
    const QByteArray& text = bytes();
    const bool reset = PeakMemory::reset();
    for (auto _ : state)
        benchmark::DoNotOptimize(Snapshot::decode(text, kEnd).entries.size());
    reportPeak(state, reset);
}
BENCHMARK(BM_ReadDirect)->Unit(benchmark::kMillisecond);

void BM_WriteGeneral(benchmark::State& state)
{
    const Snapshot& s = snapshot();
    const bool reset = PeakMemory::reset();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.encodeGeneral().size());
    reportPeak(state, reset);
}
BENCHMARK(BM_WriteGeneral)->Unit(benchmark::kMillisecond);

void BM_ReadGeneral(benchmark::State& state)
{
    const QByteArray& text = bytes();
    const bool reset = PeakMemory::reset();
    for (auto _ : state)
        benchmark::DoNotOptimize(Snapshot::decodeGeneral(text, kEnd).entries.size());
    reportPeak(state, reset);
}
BENCHMARK(BM_ReadGeneral)->Unit(benchmark::kMillisecond);

// A store left alone on the program's own timers for a second: the processor time its event
// loop takes (the hourly timer and nothing else is pending).
void BM_IdleStoreSecond(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/data");
    QDir().mkpath(folder);
    QFile::copy(templateFile(), folder + QStringLiteral("/data.json"));
    Defaults defaults(dir.path() + QStringLiteral("/settings.json"));
    Store store(
        Store::Deps{folder, defaults, Clock::system(), Scheduler::main(), AppLanguage::shared()});
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        const std::clock_t c0 = std::clock();
        const auto w0 = std::chrono::steady_clock::now();
        QEventLoop loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
        cpu += double(std::clock() - c0) / CLOCKS_PER_SEC;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    }
    state.counters["cpuPerSecond_ms"] = wall > 0 ? 1000.0 * cpu / wall : 0;
}
BENCHMARK(BM_IdleStoreSecond)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The work of the notch's one-second tick on the ten years: whether the running countdown is
// due, and whether a task's reminder is due (with due dates switched on).
void BM_SecondTickWork(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/data");
    QDir().mkpath(folder);
    QFile::copy(templateFile(), folder + QStringLiteral("/data.json"));
    Defaults defaults(dir.path() + QStringLiteral("/settings.json"));
    defaults.set(QStringLiteral("extra.dueDates"), true);
    FakeClock clock(kEnd);
    FakeScheduler scheduler(clock);
    Store store(Store::Deps{folder, defaults, clock, scheduler, AppLanguage::shared()});
    // A countdown that is not due yet, so that every tick does the whole check.
    const auto running = store.runningIndex();
    if (!running) return state.SkipWithError("nothing runs");
    store.editEntries([&](QList<Entry>& list) { list[*running].planned = 86400.0; });
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.finishIfDue(kEnd));
        benchmark::DoNotOptimize(store.taskDueNow(kEnd));
    }
    if (!store.runningIndex()) state.SkipWithError("the countdown ended");
    state.counters["tasks"] = double(store.tasks().size());
}
BENCHMARK(BM_SecondTickWork)->Unit(benchmark::kMicrosecond);

} // namespace
