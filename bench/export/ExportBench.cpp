// The export on a heavy user's ten years of data (50,000 entries, 200 projects, expenses): the
// report of the year 2025 built, written as CSV and as PDF, with the peak memory of each.
#include "export/core/ExportLogo.h"
#include "export/core/ExportPDF.h"
#include "export/core/ExportReport.h"
#include "model/Cal.h"
#include "model/Extra.h"
#include "platform/Settings.h"
#include "support/BenchStore.h"
#include "support/PeakMemory.h"

#include <benchmark/benchmark.h>

namespace {

// The ten years end on 1 January 2026; 2025 is their last, busiest-filled year.
const Moment kEnd(1767225600.0);

struct Fixture : BenchStore {
    Fixture()
        : BenchStore(kEnd)
    {
        TenYear::fill(*store, TenYear::document(1, kEnd));
        Settings::set(defaults, Settings::extra[Extra::rates], true);
        Settings::set(defaults, Settings::ratesExpenses, true);
        Settings::set(defaults, Settings::clientReportName, QStringLiteral("Bench"));
    }

    // The year 2025 with the given grouping and every column.
    ExportOptions year(ExportGrouping grouping) const
    {
        // Options start from kEnd, and the preset is set to custom next to explicit bounds of 1
        // January to 31 December 2025, so every grouping covers the same calendar year.
        ExportOptions o(kEnd);
        o.preset = ExportPreset::custom;
        o.customStart = *Cal::date(2025, 1, 1);
        o.customEnd = *Cal::date(2025, 12, 31);
        o.grouping = grouping;
        o.columns = {ExportColumn::date,    ExportColumn::time,     ExportColumn::task,
                     ExportColumn::project, ExportColumn::duration, ExportColumn::amount,
                     ExportColumn::comment};
        return o;
    }

    ExportReport report(ExportGrouping grouping) const
    {
        // The report is built with kEnd as the current moment, the same moment BM_BuildYear
        // passes, so timed and untimed reports match.
        return ExportReport::build(*store, year(grouping), kEnd);
    }
};

// The function-local static is built on first use and then shared by every benchmark and every
// grouping argument, so the ten-year fill and the settings above are paid for once.
Fixture& fixture()
{
    static Fixture f;
    return f;
}

// Maps the DenseRange argument 0 to 3 to the grouping at that position in allCases(); for example,
// 1 gives day, following the order noted at the registrations.
ExportGrouping grouping(const benchmark::State& state)
{
    return ExportGrouping::allCases().at(state.range(0));
}

// The peak is reported only when PeakMemory::reset() succeeded for this run; otherwise only the
// row count is set.
void counters(benchmark::State& state, const ExportReport& r, bool peak)
{
    state.counters["rows"] = double(r.rows().size());
    if (peak) state.counters["peakMB"] = PeakMemory::megabytes();
}

void BM_BuildYear(benchmark::State& state)
{
    Fixture& f = fixture();
    const ExportOptions options = f.year(grouping(state));
    // Reset after the fixture and options exist, and its result decides whether a peakMB counter
    // is written at all.
    const bool peak = PeakMemory::reset();
    std::optional<ExportReport> last;
    for (auto _ : state) {
        // Dropping the previous report before building the next keeps only one year's report alive
        // at a time; otherwise the old and new reports coexist during assignment, and the peak
        // would count both.
        last.reset();
        last = ExportReport::build(*f.store, options, kEnd);
        benchmark::DoNotOptimize(last->rows().data());
    }
    // The loop body runs at least once, so last holds the report of the final iteration.
    counters(state, *last, peak);
}

void BM_CsvYear(benchmark::State& state)
{
    Fixture& f = fixture();
    // The report is built once, outside the loop, so only the CSV text and its UTF-8 conversion
    // are timed; bytes keeps the size from the last iteration.
    const ExportReport report = f.report(grouping(state));
    const bool peak = PeakMemory::reset();
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray csv = report.csv().toUtf8();
        benchmark::DoNotOptimize(csv.data());
        bytes = csv.size();
    }
    state.counters["bytes"] = double(bytes);
    counters(state, report, peak);
}

void BM_PdfYear(benchmark::State& state)
{
    Fixture& f = fixture();
    const ExportReport report = f.report(grouping(state));
    // The logo is prepared once from the store's file location and reused by every PDF render.
    const ExportLogo logo(f.store->fileURL());
    const bool peak = PeakMemory::reset();
    qsizetype bytes = 0;
    for (auto _ : state) {
        const std::optional<QByteArray> pdf = ExportPDF::pdf(report, logo);
        // SkipWithError does not leave the loop at once, so a missing PDF still records zero bytes
        // for that iteration.
        if (!pdf) state.SkipWithError("no PDF");
        bytes = pdf ? pdf->size() : 0;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = double(bytes);
    // The page count is computed after the loop from the rows alone, outside the timing.
    state.counters["pages"] = double(ExportPDF::pages(report.rows()).size());
    counters(state, report, peak);
}

// The groupings by their position: entry, day, task, project.
BENCHMARK(BM_BuildYear)->ArgName("grouping")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvYear)->ArgName("grouping")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfYear)->ArgName("grouping")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace
