// The notch's events tab with a crowded day (50 events today): one 30-second redraw, with the
// paint it causes. Target: under 2 ms a redraw. Three loads: a redraw that changes nothing (the
// usual one), a walk through the whole day in 30-second steps, where rows turn current, end and
// move up, and redraws where every row shows another event.
#include "integrations/EventsSection.h"
#include "integrations/core/GoogleCalendar.h"
#include "integrations/core/GoogleTokenStore.h"
#include "kit/Shell.h"
#include "notch/NotchController.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Language.h"
#include "platform/Scheduler.h"
#include "store/Store.h"

#include <QApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct PaintCount : QObject {
    int n = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) ++n;
        return false;
    }
};

struct Tab {
    QTemporaryDir dir;
    Defaults settings{dir.filePath(QStringLiteral("settings.json"))};
    Moment dayStart{double(QDate(2026, 3, 12).startOfDay().toSecsSinceEpoch())};
    FakeClock clock{dayStart + 8 * 3600.0};
    FakeScheduler scheduler{clock};
    AppLanguage language{QStringLiteral("ru")};
    Shell shell;
    GoogleTokenStore tokens{settings, nullptr};
    std::unique_ptr<Store> store;
    std::unique_ptr<GoogleCalendar> google;
    std::unique_ptr<NotchController> controller;
    std::unique_ptr<EventsSection> section;

    // `allDay` of the 50 are all-day events.
    explicit Tab(int allDay = 2)
    {
        store = std::make_unique<Store>(Store::Deps{dir.filePath(QStringLiteral("data")), settings,
                                                    clock, scheduler, language});
        google = std::make_unique<GoogleCalendar>(GoogleCalendar::Deps{
            settings, clock, scheduler, language, tokens,
            GoogleOAuthConfig{QStringLiteral("id"), QStringLiteral("secret")}, true});
        // 50 events from 8:00 to 20:00, overlapping, some with meetings.
        QList<GoogleEvent> events;
        for (int i = 0; i < 50; ++i) {
            GoogleEvent e;
            e.id = QStringLiteral("event-%1").arg(i);
            e.title = QStringLiteral("Встреча номер %1 с длинным названием для строки").arg(i);
            e.isAllDay = i < allDay;
            e.start = e.isAllDay ? dayStart : dayStart + 8 * 3600.0 + i * 14 * 60.0;
            e.end = e.isAllDay ? dayStart + 86400.0 : e.start + (15 + i % 4 * 15) * 60.0;
            e.colorHex = QStringLiteral("#039be5");
            if (i % 3 == 0) e.meetingURL = QUrl(QStringLiteral("https://meet.example.com/x"));
            events.append(e);
        }
        controller = std::make_unique<NotchController>(*store, shell);
        section = std::make_unique<EventsSection>(
            EventsSection::Deps{*store, *controller, *google, language, scheduler});
        section->resize(452, 160);
        section->show();
        // The events arrive while the tab shows, as after a refresh (the client here has no
        // network: a refresh asked for on showing would find no sign-in and drop them).
        google->useFakeData(events, {});
        QApplication::processEvents();
    }

    void redraw()
    {
        section->redraw();
        QApplication::processEvents();
    }
};

void BM_RedrawThatChangesNothing(benchmark::State& state)
{
    Tab tab;
    for (auto _ : state)
        tab.redraw();
}
BENCHMARK(BM_RedrawThatChangesNothing)->Unit(benchmark::kMicrosecond);

void BM_RedrawThroughTheDay(benchmark::State& state)
{
    Tab tab;
    for (auto _ : state) {
        tab.clock.advance(30);
        // Round the clock: from the evening back to the morning.
        if (tab.clock.now() - tab.dayStart > 21 * 3600.0) tab.clock.set(tab.dayStart + 8 * 3600.0);
        tab.redraw();
    }
}
BENCHMARK(BM_RedrawThroughTheDay)->Unit(benchmark::kMicrosecond);

// The worst redraw: the moment jumps between morning and noon, so every row shows another
// event and repaints.
void BM_RedrawWhereEveryRowChanges(benchmark::State& state)
{
    Tab tab(0);
    PaintCount counter;
    for (EventRow* r : tab.section->rows())
        r->installEventFilter(&counter);
    bool morning = true;
    for (auto _ : state) {
        tab.clock.set(tab.dayStart + (morning ? 9 : 12) * 3600.0);
        morning = !morning;
        tab.redraw();
    }
    // Rows painted per redraw: all four.
    state.counters["rows painted"] =
        benchmark::Counter(counter.n, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RedrawWhereEveryRowChanges)->Unit(benchmark::kMicrosecond);

} // namespace
