// The calendar mirror over a heavy user's ten years (50,000 entries) into the calendar file:
// the first pass, which writes 50,000 events (under 3 s, on the pass thread); the pass after a
// launch, which reads the file and writes nothing; the pass after one stopped timer (under
// 50 ms); a pass with nothing changed, which writes nothing; and what a pass costs the main
// thread before it is handed to the pass thread.
#include "integrations/core/CalendarSync.h"
#include "integrations/core/IcsEventStore.h"
#include "integrations/core/MirrorPass.h"
#include "platform/Language.h"
#include "platform/Settings.h"
#include "support/BenchStore.h"
#include "support/PeakMemory.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const Moment kEnd(1767225600.0); // 2026-01-01

// The ten-year store, the calendars folder of a temporary folder and the mirror's settings kept
// between passes as the program keeps them.
struct Mirror {
    BenchStore bench{kEnd};
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("calendars"));
    QString calendarID;
    std::optional<Moment> from;
    std::optional<quint64> last;
    MirrorPass::Memory memory;

    Mirror() { TenYear::fill(*bench.store, TenYear::document(1, kEnd)); }

    MirrorPass::Input input()
    {
        MirrorPass::Input in;
        in.entries = bench.store->entries();
        for (const Project& p : bench.store->projects())
            in.projectNames.insert(p.id, p.name);
        in.now = bench.clock.now();
        in.calendarID = calendarID;
        in.from = from;
        in.lastSignature = last;
        in.memory = &memory;
        return in;
    }
    MirrorPass::Outcome take(MirrorPass::Outcome o)
    {
        if (o.calendarID) calendarID = *o.calendarID;
        if (o.from) from = o.from;
        if (o.end == MirrorPass::Outcome::End::done && o.complete) last = o.signature;
        return o;
    }
    QString file() const { return folder + u'/' + calendarID + QStringLiteral(".ics"); }
    // The file's size and time of change: a pass that writes changes them.
    std::pair<qint64, qint64> stamp() const
    {
        const QFileInfo info(file());
        return {info.size(), info.lastModified().toMSecsSinceEpoch()};
    }
};

// One mirror, its file written by the first pass, its store kept open from pass to pass.
struct Written : Mirror {
    std::unique_ptr<IcsEventStore> events = std::make_unique<IcsEventStore>(folder, bench.clock);
    Written() { take(MirrorPass::run(*events, input())); }
};

Written& written()
{
    static Written w;
    return w;
}

void BM_FirstPass(benchmark::State& state)
{
    std::size_t events = 0;
    double megabytes = 0;
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto mirror = std::make_unique<Mirror>();
        IcsEventStore store(mirror->folder, mirror->bench.clock);
        const MirrorPass::Input in = mirror->input();
        PeakMemory::reset();
        state.ResumeTiming();
        const MirrorPass::Outcome o = mirror->take(MirrorPass::run(store, in));
        state.PauseTiming();
        peak = PeakMemory::megabytes();
        events = std::size_t(o.saved);
        if (!o.complete || !o.committed) state.SkipWithError("the first pass did not complete");
        megabytes = double(QFileInfo(mirror->file()).size()) / (1024.0 * 1024.0);
        mirror.reset();
        state.ResumeTiming();
    }
    state.counters["events"] = double(events);
    state.counters["file_MB"] = megabytes;
    state.counters["peak_MB"] = peak;
}
BENCHMARK(BM_FirstPass)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PassAfterLaunch(benchmark::State& state)
{
    Written& w = written();
    const auto before = w.stamp();
    std::size_t written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        IcsEventStore fresh(w.folder, w.bench.clock);
        MirrorPass::Input in = w.input();
        in.lastSignature.reset();
        in.memory = nullptr;
        state.ResumeTiming();
        const MirrorPass::Outcome o = MirrorPass::run(fresh, in);
        written += std::size_t(o.saved + o.removed);
    }
    if (written || w.stamp() != before) state.SkipWithError("a pass after a launch wrote");
    state.counters["writes"] = double(written) + (w.stamp() != before ? 1 : 0);
}
BENCHMARK(BM_PassAfterLaunch)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PassAfterOneStoppedTimer(benchmark::State& state, bool withMemory)
{
    Written& w = written();
    Store& store = *w.bench.store;
    std::size_t saved = 0;
    std::size_t remembered = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!store.running()) store.start(QStringLiteral("Bench"), std::nullopt);
        w.bench.clock.advance(600);
        store.stop();
        const MirrorPass::Input in = w.input();
        state.ResumeTiming();
        const MirrorPass::Outcome o = w.take(MirrorPass::run(*w.events, in));
        saved += std::size_t(o.saved);
        remembered += o.remembered;
        if (o.saved != 1 || !o.committed) state.SkipWithError("the stopped timer was not written");
        if (!withMemory) w.memory.forget();
    }
    state.counters["saved"] = benchmark::Counter(double(saved), benchmark::Counter::kAvgIterations);
    state.counters["remembered"] =
        benchmark::Counter(double(remembered), benchmark::Counter::kAvgIterations);
}
// As the program runs it, and with every pass reading the whole window (as after a change of
// the file by another program).
BENCHMARK_CAPTURE(BM_PassAfterOneStoppedTimer, remembered, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_PassAfterOneStoppedTimer, read_again, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void BM_UnchangedPass(benchmark::State& state)
{
    Written& w = written();
    const auto before = w.stamp();
    const MirrorPass::Input in = w.input();
    int done = 0;
    for (auto _ : state) {
        const MirrorPass::Outcome o = MirrorPass::run(*w.events, in);
        done += o.end != MirrorPass::Outcome::End::unchanged;
    }
    if (done) state.SkipWithError("an unchanged pass went past the signature");
    if (w.stamp() != before) state.SkipWithError("an unchanged pass wrote");
    state.counters["writes"] = w.stamp() != before ? 1 : 0;
}
BENCHMARK(BM_UnchangedPass)->Unit(benchmark::kMillisecond);

// What sync() costs the main thread: it reads the store and hands the pass over.
void BM_MainThreadShareOfAPass(benchmark::State& state)
{
    Written& w = written();
    Settings::set(w.bench.defaults, Settings::calendarSync, true);
    CalendarSync sync({w.bench.defaults,
                       AppLanguage::shared(),
                       std::shared_ptr<EventStore>(w.events.get(), [](EventStore*) {}),
                       {}});
    sync.setRunner([](auto, auto done) { done(MirrorPass::Outcome{}); });
    sync.start(*w.bench.store);
    for (auto _ : state)
        sync.sync();
}
BENCHMARK(BM_MainThreadShareOfAPass)->Unit(benchmark::kMillisecond);

} // namespace
