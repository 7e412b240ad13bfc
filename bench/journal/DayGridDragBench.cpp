// One pointer movement of a drag on the day calendar, on a day with 200 entries: the grid
// places the day anew with the dragged entry and repaints what is on screen.
#include "journal/DayCalendarPage.h"
#include "journal/DayGrid.h"
#include "model/Cal.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Language.h"
#include "platform/Scheduler.h"
#include "store/Store.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

void send(QWidget* w, QEvent::Type type, const QPointF& pos, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, pos, w->mapToGlobal(pos),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void DragMove200(benchmark::State& state)
{
    QTemporaryDir dir;
    Defaults defaults(dir.path() + QStringLiteral("/settings.json"));
    const Moment day = *Cal::date(2026, 3, 11);
    FakeClock clock(day + 86400.0 + 15 * 3600.0);
    FakeScheduler scheduler(clock);
    Store store(Store::Deps{dir.path() + QStringLiteral("/data"), defaults, clock, scheduler,
                            AppLanguage::shared()});
    QList<Project> projects;
    for (int p = 0; p < 6; ++p)
        projects.append(store.addProject(QStringLiteral("Проект ") + QString::number(p),
                                         ProjectColor(QStringLiteral("blue"))));
    // 200 entries of 15 to 60 minutes, starting every 7 minutes from 00:00: overlapping
    // clusters of up to nine columns over the whole day.
    QList<Entry> entries;
    for (int i = 0; i < 200; ++i) {
        Entry e;
        e.title = QStringLiteral("Запись ") + QString::number(i);
        e.projectID = projects[i % projects.size()].id;
        e.start = day + i * 7 * 60.0;
        e.end = e.start + (15 + (i * 13) % 46) * 60.0;
        entries.prepend(e);
    }
    store.setEntries(entries);
    Entry target;
    target.title = QStringLiteral("Тянем");
    target.start = day + 10 * 3600.0;
    target.end = target.start + 3600.0;
    store.upsert(target);

    DayCalendarPage page(store, defaults, day);
    page.resize(760, 620);
    page.show();
    QApplication::processEvents();
    DayGrid& grid = *page.grid();
    const double hh = grid.hourHeight();
    grid.verticalScrollBar()->setValue(int(12 + 8 * hh));
    QApplication::processEvents();
    // Press the target's block (its placement tells where it lies).
    QPointF press;
    for (const CalendarPlacement& p : grid.placements())
        if (p.id() == target.id) press = grid.blockFrame(p).center() + QPointF(0, 12);
    send(grid.canvas(), QEvent::MouseButtonPress, press, Qt::LeftButton);
    double offset = 0;
    for (auto _ : state) {
        offset = offset >= 60 ? 0 : offset + 3;
        send(grid.canvas(), QEvent::MouseMove, press + QPointF(0, offset), Qt::LeftButton);
        grid.canvas()->repaint();
    }
    if (!grid.drag()) state.SkipWithError("the press did not start a drag");
    send(grid.canvas(), QEvent::MouseButtonRelease, press, Qt::NoButton);
}
BENCHMARK(DragMove200)->Unit(benchmark::kMillisecond);

} // namespace
