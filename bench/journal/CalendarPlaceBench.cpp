// The day calendar places its entries on every drawing (every pointer movement of a drag), so
// placing one day must stay well under 2 ms: 5, 20 and 200 entries that all overlap (the worst
// case for the column search), and one day picked out of a heavy user's ten years.
#include "journal/core/CalendarMath.h"
#include "support/TenYear.h"

#include <benchmark/benchmark.h>

namespace {

const Interval kDay{Moment(1767139200.0), Moment(1767225600.0)}; // 2025-12-31 in UTC

// Entries that all overlap one another: each starts a minute after the one before and all run
// to the evening, so the cluster needs one column per entry.
QList<Entry> overlapping(int count)
{
    QList<Entry> out;
    for (int i = 0; i < count; ++i) {
        Entry e;
        e.start = kDay.start + 8 * 3600.0 + i * 60.0;
        e.end = kDay.start + 20 * 3600.0 - i * 30.0;
        out.prepend(e); // the store's order: newest first
    }
    return out;
}

void BM_PlaceOverlapping(benchmark::State& state)
{
    const QList<Entry> entries = overlapping(int(state.range(0)));
    for (auto _ : state) {
        QList<CalendarPlacement> placed = CalendarMath::place(entries, kDay, kDay.end);
        benchmark::DoNotOptimize(placed);
    }
}
BENCHMARK(BM_PlaceOverlapping)->Arg(5)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

// The grid passes the store's whole list: 50,000 entries, of which the last day holds a few.
void BM_PlaceDayOfTenYears(benchmark::State& state)
{
    static const QList<Entry> entries = TenYear::document(1, kDay.end).entries;
    for (auto _ : state) {
        QList<CalendarPlacement> placed = CalendarMath::place(entries, kDay, kDay.end);
        benchmark::DoNotOptimize(placed);
    }
}
BENCHMARK(BM_PlaceDayOfTenYears)->Unit(benchmark::kMicrosecond);

} // namespace
