// The export sheet and the automatic report on a heavy user's ten years (50,000 entries, 200
// projects, expenses): the sheet's update after a change of its form with a month in range
// (rebuilding the report and drawing the preview, as the first PDF page and as the CSV text),
// the automatic report when nothing is due, and the due month's CSV written.
#include "export/ExportPreview.h"
#include "export/ExportSheet.h"
#include "export/core/AutoReport.h"
#include "export/core/ExportStorage.h"
#include "kit/FileDialogs.h"
#include "kit/Opener.h"
#include "model/Extra.h"
#include "platform/Language.h"
#include "platform/Settings.h"
#include "support/BenchStore.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The ten years end on 1 January 2026; the month in range is December 2025.
const Moment kEnd(1767225600.0);
const Moment kMidJanuary(1768478400.0); // 2026-01-15 12:00 UTC

struct Data : BenchStore {
    FileDialogs files;
    Opener opener{scheduler};

    Data()
        : BenchStore(kEnd)
    {
        TenYear::fill(*store, TenYear::document(1, kEnd));
        Settings::set(defaults, Settings::extra[Extra::rates], true);
        Settings::set(defaults, Settings::ratesExpenses, true);
        Settings::set(defaults, Settings::clientReportName, QStringLiteral("Bench"));
        opener.catchOpens([](const QString&) { return true; });
    }

    // A sheet on the month before `kEnd`, every column shown, as a PDF or a CSV.
    std::unique_ptr<ExportSheet> sheet(bool pdf)
    {
        Settings::set(defaults, Settings::extra[Extra::clientReport], pdf);
        ExportOptions o(kEnd);
        o.preset = ExportPreset::lastMonth;
        o.grouping = ExportGrouping::entry;
        o.columns = {ExportColumn::date,    ExportColumn::time,     ExportColumn::task,
                     ExportColumn::project, ExportColumn::duration, ExportColumn::amount,
                     ExportColumn::comment};
        ExportStorage::setLastOptions(defaults, o);
        auto s = std::make_unique<ExportSheet>(
            ExportSheet::Deps{*store, defaults, AppLanguage::shared(), files, opener}, std::nullopt,
            std::nullopt);
        s->show();
        QApplication::processEvents();
        return s;
    }

    // The automatic report on, into `folder`, in the middle of January: December is due. It
    // starts from the default options (the sheet's benchmark leaves others stored).
    void autoReport(const QString& folder)
    {
        ExportStorage::setLastOptions(defaults, ExportOptions(kEnd));
        Settings::set(defaults, Settings::extra[Extra::clientReport], false);
        Settings::set(defaults, Settings::extra[Extra::autoReport], true);
        Settings::set(defaults, Settings::autoReportFolder, folder);
        clock.set(kMidJanuary);
    }
};

Data& data()
{
    static Data d;
    return d;
}

// One change of the form (the grouping, back and forth between two) and the preview drawn
// anew, as the window would draw it.
void BM_SheetUpdate(benchmark::State& state)
{
    const bool pdf = state.range(0) == 1;
    auto sheet = data().sheet(pdf);
    QImage canvas(sheet->preview()->size(), QImage::Format_ARGB32_Premultiplied);
    const ExportGrouping groupings[] = {ExportGrouping::day, ExportGrouping::entry};
    int turn = 0;
    for (auto _ : state) {
        ExportOptions o = sheet->options();
        o.grouping = groupings[turn++ % 2];
        sheet->setOptions(o);
        QPainter painter(&canvas);
        sheet->preview()->render(&painter);
    }
    state.counters["rows"] = double(sheet->report().rows().size());
    state.SetLabel(pdf ? "pdf" : "csv");
}

void BM_AutoReportNothingDue(benchmark::State& state)
{
    Data& d = data();
    QTemporaryDir out;
    d.autoReport(out.path());
    // The month is handled by its first run (google benchmark calls this more than once).
    d.defaults.remove(Settings::autoReportLast.key());
    if (!AutoReport::run(*d.store, d.clock.now())) state.SkipWithError("no report written");
    for (auto _ : state) {
        const std::optional<QString> written = AutoReport::run(*d.store, d.clock.now());
        benchmark::DoNotOptimize(written);
        if (written) state.SkipWithError("written twice");
    }
}

// The due month's CSV, written again each time (the period is forgotten before each run).
void BM_AutoReportDueMonth(benchmark::State& state)
{
    Data& d = data();
    QTemporaryDir out;
    d.autoReport(out.path());
    qint64 bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        d.defaults.remove(Settings::autoReportLast.key());
        state.ResumeTiming();
        const std::optional<QString> written = AutoReport::run(*d.store, d.clock.now());
        if (!written)
            state.SkipWithError("no report written");
        else
            bytes = QFileInfo(*written).size();
    }
    state.counters["bytes"] = double(bytes);
}

BENCHMARK(BM_SheetUpdate)->ArgName("pdf")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoReportNothingDue)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AutoReportDueMonth)->Unit(benchmark::kMillisecond);

} // namespace
