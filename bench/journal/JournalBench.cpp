// The journal window on a heavy user's ten years (50,000 entries over 3,652 days): opening it
// to its first painted rows, one keystroke of search, scrolling the whole list, and the memory
// the open window takes.
#include "journal/EntriesList.h"
#include "journal/EntriesPage.h"
#include "journal/JournalView.h"
#include "journal/JournalWindow.h"
#include "journal/JournalWindowController.h"
#include "kit/Shell.h"
#include "platform/Language.h"
#include "support/BenchStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const Moment kEnd(1767225600.0); // 2026-01-01

struct Data : BenchStore {
    Shell shell;

    Data()
        : BenchStore(kEnd)
    {
        TenYear::Document doc = TenYear::document(1, kEnd);
        store->setProjects(std::move(doc.projects));
        store->setEntries(std::move(doc.entries));
    }
    std::unique_ptr<JournalWindowController> open()
    {
        auto c = std::make_unique<JournalWindowController>(
            JournalWindowController::Deps{*store, defaults, shell, AppLanguage::shared(), {}});
        c->show(std::nullopt);
        // Laid out and painted once.
        c->window()->repaint();
        QApplication::processEvents();
        return c;
    }
    static EntriesList* list(JournalWindowController& c)
    {
        return qobject_cast<EntriesPage*>(c.view()->pane())->list();
    }
};

// The resident size now, in megabytes.
double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

Data& data()
{
    static Data d;
    return d;
}

void openToFirstRows(benchmark::State& state)
{
    Data& d = data();
    for (auto _ : state) {
        auto c = d.open();
        benchmark::DoNotOptimize(c.get());
        state.PauseTiming();
        c.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(openToFirstRows)->Unit(benchmark::kMillisecond)->Iterations(5);

void searchKeystroke(benchmark::State& state)
{
    Data& d = data();
    auto c = d.open();
    EntriesList* list = Data::list(*c);
    QLineEdit* field = list->searchField();
    field->setText(QStringLiteral("созво"));
    QApplication::processEvents();
    bool letter = true;
    for (auto _ : state) {
        if (letter)
            field->insert(QStringLiteral("н"));
        else
            field->backspace();
        letter = !letter;
        list->view()->viewport()->repaint();
        QApplication::processEvents();
    }
}
BENCHMARK(searchKeystroke)->Unit(benchmark::kMillisecond);

void scrollWholeList(benchmark::State& state)
{
    Data& d = data();
    auto c = d.open();
    QListView* view = Data::list(*c)->view();
    QScrollBar* bar = view->verticalScrollBar();
    double worst = 0;
    int frames = 0;
    for (auto _ : state) {
        bar->setValue(0);
        QApplication::processEvents();
        // One frame per page of scrolling, top to bottom (the batched layout grows as it goes).
        while (bar->value() < bar->maximum()) {
            QElapsedTimer t;
            t.start();
            bar->setValue(bar->value() + view->viewport()->height());
            view->viewport()->repaint();
            QApplication::processEvents();
            worst = std::max(worst, t.nsecsElapsed() / 1e6);
            ++frames;
        }
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["frames"] = frames;
}
BENCHMARK(scrollWholeList)->Unit(benchmark::kMillisecond)->Iterations(1);

void windowMemory(benchmark::State& state)
{
    Data& d = data();
    double mb = 0;
    for (auto _ : state) {
        QApplication::processEvents();
        const double before = residentMegabytes();
        auto c = d.open();
        Data::list(*c)->view()->verticalScrollBar()->setValue(
            Data::list(*c)->view()->verticalScrollBar()->maximum());
        QApplication::processEvents();
        mb = residentMegabytes() - before;
    }
    state.counters["window_MB"] = mb;
}
BENCHMARK(windowMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
