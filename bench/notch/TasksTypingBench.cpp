// Typing into the tasks tab's add row with a heavy task list (5,000 tasks, 400 of them open):
// one keystroke, handled and painted. Each must stay well under 5 ms.
#include "kit/Shell.h"
#include "notch/ExpandedView.h"
#include "notch/NotchController.h"
#include "notch/PanelFields.h"
#include "notch/TasksSection.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Language.h"
#include "platform/Scheduler.h"
#include "store/Store.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const Moment kNow(1767225600.0); // 2026-01-01

struct Panel {
    QTemporaryDir dir;
    Shell shell;
    FakeClock clock{kNow};
    FakeScheduler scheduler{clock};
    std::unique_ptr<Store> store;
    std::unique_ptr<NotchController> controller;
    std::unique_ptr<ExpandedView> view;

    explicit Panel(bool dueDates)
    {
        Defaults& d = Defaults::standard();
        d.set(QStringLiteral("notchTab"), QStringLiteral("tasks"));
        d.set(QStringLiteral("extra.dueDates"), dueDates);
        store = std::make_unique<Store>(Store::Deps{dir.path() + QStringLiteral("/data"), d, clock,
                                                    scheduler, AppLanguage::shared()});
        QList<TodoTask> tasks;
        for (int i = 0; i < 5000; ++i) {
            TodoTask t;
            t.title = QStringLiteral("Задача номер %1 с обычным названием").arg(i);
            t.created = kNow - 86400.0 * (5000 - i) / 10;
            t.done = i % 25 >= 2; // 400 open
            t.priority = i % 4;
            if (i % 3 == 0) {
                t.due = kNow + 86400.0 * (i % 30 - 10);
                t.dueMinutes = (i * 15) % 1440;
            }
            tasks.append(t);
        }
        store->setTasks(std::move(tasks));
        controller = std::make_unique<NotchController>(*store, shell);
        view = std::make_unique<ExpandedView>(*store, controller->model(), *controller, shell);
        view->setScheduler(scheduler);
        view->show();
        QApplication::setActiveWindow(view.get());
        view->tasksSection()->field()->setFocus();
        QApplication::processEvents();
    }

    void key(int code, const QString& text)
    {
        QWidget* field = view->tasksSection()->field();
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
        QApplication::sendEvent(field, &release);
        QApplication::processEvents();
    }
};

// A letter, then a backspace, so the text stays the same size; the first letter shows the
// options group and the backspace that empties the field keeps it (the field has the focus).
void typing(benchmark::State& state, bool dueDates)
{
    Panel panel(dueDates);
    bool letter = true;
    for (auto _ : state) {
        if (letter)
            panel.key(Qt::Key_unknown, QStringLiteral("з"));
        else
            panel.key(Qt::Key_Backspace, QString());
        letter = !letter;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_TypeTaskWithDueDates(benchmark::State& s)
{
    typing(s, true);
}
void BM_TypeTaskPlain(benchmark::State& s)
{
    typing(s, false);
}

} // namespace

BENCHMARK(BM_TypeTaskWithDueDates)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypeTaskPlain)->Unit(benchmark::kMicrosecond);
