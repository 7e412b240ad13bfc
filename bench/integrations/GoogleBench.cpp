// The Google Calendar client against a local fake Google: from the browser's redirect to the
// first events on show (target: under 300 ms), and reading one events page of 2,500 events
// (target: under 50 ms).
#include "integrations/core/GoogleAPI.h"
#include "integrations/core/GoogleCalendar.h"
#include "integrations/core/GoogleTokenStore.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Language.h"
#include "platform/Scheduler.h"
#include "support/FakeGoogleServer.h"
#include "support/FakeSecretStore.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// A busy day's worth of events many times over: timed ones with offsets and fractions, all-day
// ones, meetings, attendees, cancelled and declined ones.
QByteArray bigPage(int count)
{
    // Builds one events page of count items with a fixed mix: every 40th cancelled, every 10th
    // all-day, every 3rd with phone and video entry points, every 7th with attendees, and of those
    // every 14th declined by the user. For 2,500 items that is 63 cancelled and 250 all-day.
    QJsonArray items;
    for (int i = 0; i < count; ++i) {
        QJsonObject item{{QStringLiteral("id"), QStringLiteral("event-%1").arg(i)},
                         {QStringLiteral("status"),
                          i % 40 == 0 ? QStringLiteral("cancelled") : QStringLiteral("confirmed")},
                         {QStringLiteral("summary"), QStringLiteral("Встреча номер %1").arg(i)},
                         {QStringLiteral("htmlLink"),
                          QStringLiteral("https://calendar.example/event?eid=%1").arg(i)}};
        if (i % 10 == 0) {
            item.insert(QStringLiteral("start"),
                        QJsonObject{{QStringLiteral("date"), QStringLiteral("2024-05-18")}});
            item.insert(QStringLiteral("end"),
                        QJsonObject{{QStringLiteral("date"), QStringLiteral("2024-05-19")}});
        } else {
            // Timed starts spread over ten hours from 08:00 at +03:00; for example, i = 163 gives
            // minute 163 and a start of 10:43. The latest, minute 599, starts at 17:59+03:00, that
            // is 14:59Z, still before the shared 19:00Z end.
            const int minute = i % 600;
            item.insert(QStringLiteral("start"),
                        QJsonObject{{QStringLiteral("dateTime"),
                                     QStringLiteral("2024-05-18T%1:%2:00.000+03:00")
                                         .arg(8 + minute / 60, 2, 10, QLatin1Char('0'))
                                         .arg(minute % 60, 2, 10, QLatin1Char('0'))}});
            item.insert(
                QStringLiteral("end"),
                QJsonObject{{QStringLiteral("dateTime"), QStringLiteral("2024-05-18T19:00:00Z")}});
        }
        if (i % 3 == 0)
            item.insert(
                QStringLiteral("conferenceData"),
                QJsonObject{
                    {QStringLiteral("entryPoints"),
                     QJsonArray{
                         QJsonObject{{QStringLiteral("entryPointType"), QStringLiteral("phone")},
                                     {QStringLiteral("uri"), QStringLiteral("tel:+1-555-0100")}},
                         QJsonObject{{QStringLiteral("entryPointType"), QStringLiteral("video")},
                                     {QStringLiteral("uri"),
                                      QStringLiteral("https://meet.example/x-%1").arg(i)}}}}});
        if (i % 7 == 0)
            item.insert(
                QStringLiteral("attendees"),
                QJsonArray{QJsonObject{{QStringLiteral("email"), QStringLiteral("a@example.com")}},
                           QJsonObject{{QStringLiteral("self"), true},
                                       {QStringLiteral("responseStatus"),
                                        i % 14 == 0 ? QStringLiteral("declined")
                                                    : QStringLiteral("accepted")}}});
        items.append(item);
    }
    // The page carries a next-page token, so it reads as one page of several, and is written
    // compact.
    return QJsonDocument(QJsonObject{{QStringLiteral("items"), items},
                                     {QStringLiteral("nextPageToken"), QStringLiteral("next")}})
        .toJson(QJsonDocument::Compact);
}

void BM_ReadEventsPage(benchmark::State& state)
{
    // The page text is built before the loop; only parsing is timed.
    const QByteArray page = bigPage(int(state.range(0)));
    qsizetype kept = 0;
    for (auto _ : state) {
        const auto read =
            GoogleAPI::events(page, QStringLiteral("#039BE5"), QStringLiteral("Без названия"));
        // kept is -1 when the page could not be read, so the events counter then shows -1 instead
        // of a count.
        kept = read ? read->events.size() : -1;
        benchmark::DoNotOptimize(kept);
    }
    state.counters["events"] = double(kept);
}
BENCHMARK(BM_ReadEventsPage)->Arg(2500)->Unit(benchmark::kMillisecond);

void BM_ReadAndSortEventsPage(benchmark::State& state)
{
    const QByteArray page = bigPage(int(state.range(0)));
    for (auto _ : state) {
        const auto read =
            GoogleAPI::events(page, QStringLiteral("#039BE5"), QStringLiteral("Без названия"));
        // Sorting is timed together with parsing, and DoNotOptimize keeps the sorted result from
        // being discarded.
        benchmark::DoNotOptimize(GoogleAPI::sorted(read->events));
    }
}
BENCHMARK(BM_ReadAndSortEventsPage)->Arg(2500)->Unit(benchmark::kMillisecond);

// From the moment the browser sends the redirect to the loopback receiver until the events of
// the account's calendars are published: the code exchange, the calendar list, one events page
// per visible calendar.
void BM_RedirectToFirstEvents(benchmark::State& state)
{
    // Settings, clock, tokens and the fake server are set up once and shared by all iterations;
    // only the calendar client is made anew each time.
    QTemporaryDir dir;
    Defaults settings(dir.filePath(QStringLiteral("settings.json")));
    FakeClock clock(Moment(double(QDateTime::currentSecsSinceEpoch())));
    FakeScheduler scheduler(clock);
    AppLanguage language(QStringLiteral("ru"));
    FakeSecretStore secrets;
    GoogleTokenStore tokens(settings, &secrets);
    FakeGoogleServer google;
    // Two calendars, both selected; only the first is primary because its id starts with 'm'. Each
    // gets 20 events, so a full publish holds 40.
    for (const char* id : {"me@example.com", "team#x@group.calendar.google.com"}) {
        google.calendarItems.append(QJsonObject{{QStringLiteral("id"), QString::fromUtf8(id)},
                                                {QStringLiteral("selected"), true},
                                                {QStringLiteral("primary"), id[0] == 'm'}});
        QJsonArray events;
        for (int i = 0; i < 20; ++i)
            events.append(QJsonObject{
                {QStringLiteral("id"), QStringLiteral("e%1").arg(i)},
                {QStringLiteral("summary"), QStringLiteral("Встреча")},
                {QStringLiteral("start"),
                 QJsonObject{{QStringLiteral("dateTime"), QStringLiteral("2024-05-18T09:00:00Z")}}},
                {QStringLiteral("end"), QJsonObject{{QStringLiteral("dateTime"),
                                                     QStringLiteral("2024-05-18T10:00:00Z")}}}});
        google.eventItems.insert(QString::fromUtf8(id), events);
    }
    FakeBrowser browser(google);
    // With this visit mode the benchmark sends the redirect itself below instead of relying on the
    // fake browser.
    browser.visit = FakeBrowser::Visit::stay;
    for (auto _ : state) {
        // A new client per iteration signs in from scratch, so each timed span includes the full
        // code exchange.
        GoogleCalendar calendar(GoogleCalendar::Deps{settings, clock, scheduler, language, tokens,
                                                     google.config(), false, google.endpoints(),
                                                     browser.opener()});
        browser.opened.clear();
        calendar.signIn();
        // waitUntil returns false when its condition never holds; the benchmark then stops with an
        // error instead of timing a broken run.
        if (!waitUntil([&] { return !browser.opened.isEmpty(); })) {
            state.SkipWithError("the browser was not opened");
            return;
        }
        // The opened sign-in URL carries the loopback redirect address and the state value; the
        // state is echoed back and the fake server's code added, both percent-encoded.
        const QUrlQuery query(browser.opened.last());
        const QUrl redirect(
            query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
        const QByteArray request = "GET /?state=" +
                                   QUrl::toPercentEncoding(query.queryItemValue(
                                       QStringLiteral("state"), QUrl::FullyDecoded)) +
                                   "&code=" + QUrl::toPercentEncoding(google.code) +
                                   " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        QTcpSocket socket;
        socket.connectToHost(QHostAddress(QHostAddress::LocalHost), quint16(redirect.port()));
        if (!waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; })) {
            state.SkipWithError("the receiver did not answer");
            return;
        }
        // The timer starts only after the socket is connected, so connecting is excluded and the
        // span runs from the request to the published events.
        QElapsedTimer elapsed;
        elapsed.start();
        socket.write(request);
        // 40 is two calendars times 20 events each.
        if (!waitUntil([&] { return calendar.events().size() == 40; })) {
            state.SkipWithError("no events");
            return;
        }
        state.SetIterationTime(double(elapsed.nsecsElapsed()) / 1e9);
    }
}
// UseManualTime makes the reported time the SetIterationTime values rather than the whole loop
// body.
BENCHMARK(BM_RedirectToFirstEvents)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
