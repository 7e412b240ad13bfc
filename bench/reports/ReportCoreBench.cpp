// The reports' arithmetic on a heavy user's ten years (50,000 entries over 3,652 days): the
// numbers of the year report and of a month.
#include "model/Cal.h"
#include "platform/Language.h"
#include "reports/core/ReportNumbers.h"
#include "reports/core/ReportPeriod.h"
#include "reports/core/YearStats.h"
#include "support/BenchStore.h"

#include <benchmark/benchmark.h>

namespace {

const Moment kEnd(1767225600.0); // 2026-01-01

struct Data : BenchStore {
    AppLanguage language{QStringLiteral("ru")};
    Data()
        : BenchStore(kEnd)
    {
        TenYear::Document doc = TenYear::document(1, kEnd);
        store->setProjects(std::move(doc.projects));
        store->setEntries(std::move(doc.entries));
    }
    ReportNumbers numbers(Period period, Moment anchor)
    {
        return ReportNumbers::make({*store, period,
                                    ReportPeriod::interval(period, anchor, Cal::ru()), clock.now(),
                                    true, language, Cal::ru()});
    }
};

Data& data()
{
    static Data d;
    return d;
}

// The year 2025: totals, the average and the tiles.
void yearNumbers(benchmark::State& state)
{
    Data& d = data();
    const Moment mid2025(1751328000.0); // 2025-07-01
    for (auto _ : state)
        benchmark::DoNotOptimize(d.numbers(Period::year, mid2025));
}
BENCHMARK(yearNumbers)->Unit(benchmark::kMillisecond);

void monthNumbers(benchmark::State& state)
{
    Data& d = data();
    const Moment may2025(1747000000.0);
    for (auto _ : state)
        benchmark::DoNotOptimize(d.numbers(Period::month, may2025));
}
BENCHMARK(monthNumbers)->Unit(benchmark::kMillisecond);

// The year with the most entries of the ten.
int busiestYear(const Store& store)
{
    QHash<int, int> perYear;
    for (const Entry& e : store.entries())
        ++perYear[Cal::fields(e.start).year];
    int best = 0;
    for (auto it = perYear.begin(); it != perYear.end(); ++it)
        if (!best || it.value() > perYear.value(best)) best = it.key();
    return best;
}

// The statistics of the busiest year: one pass over all 50,000 entries, hour by hour.
void yearStats(benchmark::State& state)
{
    Data& d = data();
    const int year = busiestYear(*d.store);
    for (auto _ : state)
        benchmark::DoNotOptimize(YearStats::make({*d.store, year, d.clock.now(), true, Cal::ru()}));
    state.counters["year"] = year;
}
BENCHMARK(yearStats)->Unit(benchmark::kMillisecond);

} // namespace
