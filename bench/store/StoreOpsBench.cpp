// The store's lists on a heavy user's ten years of data: the display order of 5,000 tasks and
// the income summary of a project with 20,000 entries.
#include "support/BenchStore.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const Moment kEnd(1767225600.0);

// A store on a temporary folder holding the ten-year document, on a fake clock at its end.
struct Fixture : BenchStore {
    QUuid busyProject;
    QList<TodoTask> tasks;   // as generated: most of them done
    QList<TodoTask> allOpen; // the same, none done

    Fixture()
        : BenchStore(kEnd)
    {
        TenYear::Document d = TenYear::document(1, kEnd);
        // One project carries 20,000 of the entries, the running one among them.
        busyProject = d.projects.first().id;
        for (int i = 0; i < 20000; ++i)
            d.entries[i].projectID = busyProject;
        Project& p = d.projects.first();
        p.rate = 40;
        p.fixedPrice.reset();
        for (int i = 0; i < 300; ++i)
            d.expenses[i].projectID = busyProject;
        store->setProjects(d.projects);
        store->setEntries(d.entries);
        tasks = d.tasks;
        allOpen = d.tasks;
        for (TodoTask& t : allOpen)
            t.done = false;
        store->setExpenses(d.expenses);
        store->setArchive(d.archive);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_OpenTasks(benchmark::State& state)
{
    Fixture& f = fixture();
    f.defaults.set(QStringLiteral("extra.dueDates"), state.range(0) != 0);
    f.store->setTasks(state.range(1) != 0 ? f.allOpen : f.tasks);
    qsizetype count = 0;
    for (auto _ : state) {
        QList<TodoTask> open = f.store->openTasks();
        benchmark::DoNotOptimize(open.data());
        count = open.size();
    }
    state.counters["tasks"] = double(f.store->tasks().size());
    state.counters["open"] = double(count);
}
BENCHMARK(BM_OpenTasks)
    ->ArgNames({"dueDates", "allOpen"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_Economy(benchmark::State& state)
{
    Fixture& f = fixture();
    f.defaults.set(QStringLiteral("extra.rates"), true);
    f.defaults.set(QStringLiteral("extra.rates.expenses"), true);
    for (auto _ : state) {
        ProjectEconomy e = f.store->economy(f.busyProject, kEnd);
        benchmark::DoNotOptimize(e);
    }
    state.counters["entries"] = 20000;
}
BENCHMARK(BM_Economy)->Unit(benchmark::kMillisecond);

} // namespace
