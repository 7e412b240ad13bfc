// The store's read operations over a heavy user's ten years of entries: the journal's day list
// with a search, the totals of a year and the recent list. Each must stay well under 20 ms.
#include "model/Cal.h"
#include "support/BenchStore.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const Moment kEnd(1767225600.0); // 2026-01-01

// One store holding the ten-year document, on a fake clock and scheduler so that nothing is
// ever saved.
struct TenYearStore : BenchStore {
    TenYearStore()
        : BenchStore(kEnd)
    {
        TenYear::Document d = TenYear::document(1, kEnd);
        store->setProjects(std::move(d.projects));
        store->setEntries(std::move(d.entries));
        store->setPins(std::move(d.pins));
    }
};

// The function-local static is built on the first call and then shared by every benchmark in the
// process. Each benchmark calls this before its loop, so building the ten years is never timed.
TenYearStore& fixture()
{
    static TenYearStore f;
    return f;
}

// The query comes from BENCHMARK_CAPTURE; the empty string is the no_text case. The group count
// from the last iteration is reported as a counter, so runs with different queries can be compared
// by how many days matched.
void BM_DayGroupsSearch(benchmark::State& state, const char* query)
{
    Store& store = *fixture().store;
    const QString text = QString::fromUtf8(query);
    std::size_t groups = 0;
    for (auto _ : state) {
        // std::nullopt asks for no project filter, so only the text narrows the list.
        const QList<DayGroup> list = store.dayGroups(std::nullopt, text);
        groups = std::size_t(list.size());
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["groups"] = double(groups);
}
BENCHMARK_CAPTURE(BM_DayGroupsSearch, no_text, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DayGroupsSearch, title_word, "созвон")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DayGroupsSearch, note_word, "budget")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DayGroupsSearch, no_match, "нет такого")->Unit(benchmark::kMillisecond);

void BM_DayGroupsOfAProject(benchmark::State& state)
{
    Store& store = *fixture().store;
    // first() requires the ten-year document to hold at least one project.
    const QUuid project = store.projects().first().id;
    for (auto _ : state) {
        const QList<DayGroup> list = store.dayGroups(project, QStringLiteral("a"));
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_DayGroupsOfAProject)->Unit(benchmark::kMillisecond);

void BM_TotalsOfAYear(benchmark::State& state)
{
    Store& store = *fixture().store;
    // Stepping one day back from kEnd gives a moment before kEnd, and Cal::year takes the year
    // around that moment.
    const Interval year = Cal::year(kEnd - 86400.0);
    std::size_t projects = 0;
    for (auto _ : state) {
        const QList<ProjectTotal> totals = store.totals(year, kEnd);
        projects = std::size_t(totals.size());
        benchmark::DoNotOptimize(totals.data());
    }
    // Reports how many project totals the year yields, from the last iteration.
    state.counters["projects"] = double(projects);
}
BENCHMARK(BM_TotalsOfAYear)->Unit(benchmark::kMillisecond);

void BM_TotalsOfTenYears(benchmark::State& state)
{
    Store& store = *fixture().store;
    // From the distant past to kEnd spans the whole document, so this shows how the cost of totals
    // grows from one year to ten.
    const Interval all{Moment::distantPast(), kEnd};
    for (auto _ : state) {
        const QList<ProjectTotal> totals = store.totals(all, kEnd);
        benchmark::DoNotOptimize(totals.data());
    }
}
BENCHMARK(BM_TotalsOfTenYears)->Unit(benchmark::kMillisecond);

void BM_TotalOfAYear(benchmark::State& state)
{
    Store& store = *fixture().store;
    const Interval year = Cal::year(kEnd - 86400.0);
    // The single total over the same year as BM_TotalsOfAYear, for comparison with the per-project
    // list.
    for (auto _ : state)
        benchmark::DoNotOptimize(store.total(year, kEnd));
}
BENCHMARK(BM_TotalOfAYear)->Unit(benchmark::kMillisecond);

void BM_DailyPointsOfAYear(benchmark::State& state)
{
    Store& store = *fixture().store;
    const Interval year = Cal::year(kEnd - 86400.0);
    for (auto _ : state) {
        const QList<DayPoint> points = store.dailyPoints(year, kEnd);
        benchmark::DoNotOptimize(points.data());
    }
}
BENCHMARK(BM_DailyPointsOfAYear)->Unit(benchmark::kMillisecond);

void BM_Recents(benchmark::State& state)
{
    Store& store = *fixture().store;
    // The limit comes from Arg below: 3 and 1000.
    const int limit = int(state.range(0));
    for (auto _ : state) {
        const QList<Recent> recents = store.recents(limit);
        benchmark::DoNotOptimize(recents.data());
    }
}
// The notch asks for three; a larger limit makes the visit read far into the list.
BENCHMARK(BM_Recents)->Arg(3)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
