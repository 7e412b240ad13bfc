// The report page on a heavy user's ten years (50,000 entries over 3,652 days): painting the
// year 2025, recomputing after one change of the store while the page shows, and opening the
// journal window on the report page.
#include "journal/JournalNav.h"
#include "journal/JournalView.h"
#include "journal/JournalWindow.h"
#include "journal/JournalWindowController.h"
#include "kit/FileDialogs.h"
#include "kit/Shell.h"
#include "model/Cal.h"
#include "model/Extra.h"
#include "platform/Language.h"
#include "platform/Settings.h"
#include "reports/Report.h"
#include "reports/ReportContent.h"
#include "reports/ReportView.h"
#include "reports/YearCard.h"
#include "support/BenchStore.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const Moment kEnd(1767225600.0);     // 2026-01-01
const Moment kMid2025(1751328000.0); // 2025-07-01

struct Data : BenchStore {
    Shell shell;
    FileDialogs files;

    Data()
        : BenchStore(kEnd)
    {
        TenYear::Document doc = TenYear::document(1, kEnd);
        store->setProjects(std::move(doc.projects));
        store->setEntries(std::move(doc.entries));
    }
    // The report page on its own, at the size of a journal's detail pane, showing 2025.
    std::unique_ptr<ReportView> page(Period period)
    {
        Settings::set(defaults, Settings::extra[Extra::yearReview], true);
        Settings::set(defaults, Settings::reportPeriod, period);
        clock.set(kMid2025);
        auto view = std::unique_ptr<ReportView>(static_cast<ReportView*>(
            Report::page({*store, defaults, AppLanguage::shared(), files})));
        view->resize(980, 800);
        view->show();
        QApplication::processEvents();
        view->content()->settle();
        return view;
    }
};

Data& data()
{
    static Data d;
    return d;
}

// One frame of the year report as the page shows it (980 x 800 of a content some 8,000 high:
// the tiles, the year's charts and the table of 200 projects).
void paintYear(benchmark::State& state)
{
    Data& d = data();
    auto view = d.page(Period::year);
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&image);
        view->render(&p);
    }
    state.counters["content_height"] = view->content()->height();
}
BENCHMARK(paintYear)->Unit(benchmark::kMillisecond);

// A change of the store while the year shows: the page recomputes on the next turn and paints.
void recomputeAfterChange(benchmark::State& state)
{
    Data& d = data();
    auto view = d.page(Period::year);
    int n = 0;
    for (auto _ : state) {
        d.store->editEntries(
            [&](QList<Entry>& entries) { entries[1].note = QString::number(++n); });
        QApplication::processEvents();
        view->repaint();
    }
}
BENCHMARK(recomputeAfterChange)->Unit(benchmark::kMillisecond);

// The year card rendered to its 1080 x 1350 image.
void renderCard(benchmark::State& state)
{
    Data& d = data();
    const YearStats stats = YearStats::make({*d.store, 2025, kEnd, true, Cal::ru()});
    for (auto _ : state)
        benchmark::DoNotOptimize(
            YearCardExport::image(stats, {AppLanguage::shared(), QStringLiteral("USD")}));
}
BENCHMARK(renderCard)->Unit(benchmark::kMillisecond);

// The page switched from the month to the year: the numbers and statistics of 2025, the year
// section laid out and the first frame painted with the heatmap and the work clock.
void switchToYear(benchmark::State& state)
{
    Data& d = data();
    auto view = d.page(Period::month);
    for (auto _ : state) {
        view->choosePeriod(Period::year);
        view->repaint();
        state.PauseTiming();
        view->choosePeriod(Period::month);
        view->repaint();
        state.ResumeTiming();
    }
}
BENCHMARK(switchToYear)->Unit(benchmark::kMillisecond);

// The journal window opened on the report page (the week, as a fresh start shows it), to its
// first paint.
void openJournalOnReport(benchmark::State& state)
{
    Data& d = data();
    Settings::set(d.defaults, Settings::reportPeriod, Period::week);
    for (auto _ : state) {
        auto c = std::make_unique<JournalWindowController>(JournalWindowController::Deps{
            *d.store, d.defaults, d.shell, AppLanguage::shared(), {}});
        c->onViewBuilt = [&d](JournalView& view) {
            view.setPaneFactory(SidebarItem::report, [&d](const SidebarItem&) {
                return Report::page({*d.store, d.defaults, AppLanguage::shared(), d.files});
            });
        };
        c->show(SidebarItem(SidebarItem::report));
        c->window()->repaint();
        QApplication::processEvents();
        state.PauseTiming();
        c.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(openJournalOnReport)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
