// Typing into the expanded panel's title field: one keystroke, handled and painted, with a
// heavy user's data (200 projects, 50,000 entries). Every keystroke writes the title into the
// store, which redraws the panel (input row, smart-input bar with its completions over all
// projects, recent entries, header). Each must stay well under 5 ms.
#include "kit/Shell.h"
#include "notch/ExpandedView.h"
#include "notch/NotchController.h"
#include "notch/PanelFields.h"
#include "notch/TimerInputRow.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Language.h"
#include "platform/Scheduler.h"
#include "store/Store.h"
#include "support/TenYear.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const Moment kEnd(1767225600.0); // 2026-01-01

struct Panel {
    QTemporaryDir dir;
    FakeClock clock{kEnd};
    FakeScheduler scheduler{clock};
    std::unique_ptr<Store> store;
    Shell shell;
    std::unique_ptr<NotchController> controller;
    std::unique_ptr<ExpandedView> view;

    Panel(bool running, bool smartInput)
    {
        Defaults& d = Defaults::standard();
        d.set(QStringLiteral("extra.smartInput"), smartInput);
        store = std::make_unique<Store>(Store::Deps{dir.path() + QStringLiteral("/data"), d, clock,
                                                    scheduler, AppLanguage::shared()});
        TenYear::Document doc = TenYear::document(1, kEnd);
        if (!running) doc.entries.removeFirst(); // the running entry
        store->setProjects(std::move(doc.projects));
        store->setEntries(std::move(doc.entries));
        store->setPins(std::move(doc.pins));
        controller = std::make_unique<NotchController>(*store, shell);
        view = std::make_unique<ExpandedView>(*store, controller->model(), *controller, shell);
        view->setScheduler(scheduler);
        view->show();
        QApplication::setActiveWindow(view.get());
        QLineEdit* field = view->inputRow()->titleField();
        field->setFocus();
        // A project word that every project name contains: the bar ranks all 200.
        store->setCurrentTitle(QStringLiteral("созвон @про"));
        QApplication::processEvents();
    }

    void key(int code, const QString& text)
    {
        QWidget* field = view->inputRow()->titleField();
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
        QApplication::sendEvent(field, &release);
        // Layout and painting of what changed.
        QApplication::processEvents();
    }
};

// One keystroke per iteration: a letter, then a backspace, so the title stays the same size.
void typing(benchmark::State& state, bool running, bool smartInput)
{
    Panel panel(running, smartInput);
    bool letter = true;
    for (auto _ : state) {
        if (letter)
            panel.key(Qt::Key_unknown, QStringLiteral("е"));
        else
            panel.key(Qt::Key_Backspace, QString());
        letter = !letter;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_TypeIdleSmartInput(benchmark::State& s)
{
    typing(s, false, true);
}
void BM_TypeRunningSmartInput(benchmark::State& s)
{
    typing(s, true, true);
}
void BM_TypeIdlePlain(benchmark::State& s)
{
    typing(s, false, false);
}

} // namespace

BENCHMARK(BM_TypeIdleSmartInput)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypeRunningSmartInput)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypeIdlePlain)->Unit(benchmark::kMicrosecond);
