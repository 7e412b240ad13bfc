/*
 * Runs a diagnostic of the calendar integration and prints lines that start with "GCAL". It first
 * parses a built-in events page with GoogleAPI::events and prints the sorted result. It then
 * probes the OAuth loopback receiver with a wrong state and then the right one, asynchronously, so
 * those lines arrive while the timed script goes on. The script, paced by after(), expands the
 * notch on its events tab and captures the panel while disconnected. It then feeds fake events
 * through useFakeData, captures again, prints how many events have not ended, and terminates.
 */
#include "integrations/core/GoogleCalendar.h"
#include "app/AppDelegate.h"
#include "diagnostics/DebugSnapshots.h"
#include "diagnostics/Modes.h"
#include "integrations/core/GoogleAPI.h"
#include "integrations/core/OAuthLoopbackServer.h"
#include "notch/NotchController.h"
#include "notch/NotchModel.h"
#include "notch/NotchPanel.h"
#include "notch/NotchTabs.h"
#include "platform/Defaults.h"
#include "platform/Settings.h"
#include "store/Store.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

#include <memory>

namespace DebugSnapshots {

namespace {

// The same link is the first parsed item's hangoutLink and the fake event "a"'s meetingURL, so
// both paths carry a meeting.
const QString meetingLink = QStringLiteral("https://meet.google.com/tav-rine-gcal");
// The receiver of the probes, kept until the program ends; a later run replaces it.
std::unique_ptr<OAuthLoopbackServer> loopbackHold;

// The built-in events page: a timed event with a meeting, a cancelled one, one the user
// declined, an all-day one and one without a title, then a next-page token.
QByteArray eventsPage(const QDateTime& dayStart)
{
    // at(h) is the dateTime object for local midnight plus h hours, written in UTC; at(10) is
    // today's 10:00 local time in UTC ISO form.
    const auto at = [&](int hours) -> QString {
        return QStringLiteral("{\"dateTime\":\"") +
               dayStart.addSecs(hours * 3600).toUTC().toString(Qt::ISODate) + QStringLiteral("\"}");
    };
    // All-day items carry only a date, taken from the UTC form of dayStart; item 4 uses it for
    // both start and end.
    const QString day = QStringLiteral("{\"date\":\"") +
                        dayStart.toUTC().date().toString(Qt::ISODate) + QStringLiteral("\"}");
    // Five items with ids "1" to "5"; their start times (10, 12, 14, 16 hours, and the day)
    // differ, so the sorted printout shows which survived parsing.
    const QString items[] = {
        QStringLiteral("{\"id\":\"1\",\"summary\":\"Живое\",\"start\":") + at(10) +
            QStringLiteral(",\"end\":") + at(11) + QStringLiteral(",\"hangoutLink\":\"") +
            meetingLink + QStringLiteral("\"}"),
        QStringLiteral(
            "{\"id\":\"2\",\"status\":\"cancelled\",\"summary\":\"Отменено\",\"start\":") +
            at(12) + QStringLiteral(",\"end\":") + at(13) + QStringLiteral("}"),
        QStringLiteral("{\"id\":\"3\",\"summary\":\"Отклонено\",\"attendees\":[{\"self\":true,"
                       "\"responseStatus\":\"declined\"}],\"start\":") +
            at(14) + QStringLiteral(",\"end\":") + at(15) + QStringLiteral("}"),
        QStringLiteral("{\"id\":\"4\",\"summary\":\"День\",\"start\":") + day +
            QStringLiteral(",\"end\":") + day + QStringLiteral("}"),
        QStringLiteral("{\"id\":\"5\",\"start\":") + at(16) + QStringLiteral(",\"end\":") + at(17) +
            QStringLiteral("}"),
    };
    // The items are joined with commas, and the page ends with the token "N", which printParsed
    // prints after "next:" when parsing keeps it.
    QStringList list(std::begin(items), std::end(items));
    return (QStringLiteral("{\"items\":[") + list.join(u',') +
            QStringLiteral("],\"nextPageToken\":\"N\"}"))
        .toUtf8();
}

void printParsed(const QDateTime& dayStart)
{
    // The result is optional: when parsing fails the described list stays empty and next prints
    // "nil".
    const auto page = GoogleAPI::events(eventsPage(dayStart), QStringLiteral("#FF0000"),
                                        QStringLiteral("UNTITLED"));
    QStringList described;
    // Each kept event is described as "id:title:allday|timed:meet|-", in the order
    // GoogleAPI::sorted gives.
    if (page)
        for (const GoogleEvent& e : GoogleAPI::sorted(page->events))
            described << QStringLiteral("\"") + e.id + u':' + e.title + u':' +
                             (e.isAllDay ? QStringLiteral("allday") : QStringLiteral("timed")) +
                             u':' + (e.meetingURL ? QStringLiteral("meet") : QStringLiteral("-")) +
                             u'"';
    const QString next = page && page->next ? *page->next : QStringLiteral("nil");
    printLine(QStringLiteral("GCAL parsed: [") + described.join(QStringLiteral(", ")) +
              QStringLiteral("] next: ") + next);
}

// One manager serves every probe; it is created on the first call and parented to the application
// object, which deletes it.
QNetworkAccessManager& probes()
{
    static auto* network = new QNetworkAccessManager(QCoreApplication::instance());
    return *network;
}

// Asks the receiver for a target and hands on the answer's HTTP status (0 without one).
void probe(quint16 port, const QString& target, std::function<void(int)> then)
{
    QNetworkReply* reply = probes().get(QNetworkRequest(
        QUrl(QStringLiteral("http://127.0.0.1:") + QString::number(port) + target)));
    // The reply is the context object, so the connection goes with the reply; the callback is
    // moved into the lambda.
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, then = std::move(then)] {
        // deleteLater keeps the reply alive until control returns to the event loop, so reading
        // its attribute below is still valid.
        reply->deleteLater();
        // Without an HTTP answer (for example, a refused connection) the attribute is invalid and
        // toInt gives 0.
        then(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
    });
}

// The receiver refuses a redirect with another state and goes on listening for the right one.
void probeLoopback(const AppLanguage& language)
{
    // The receiver waits for state "mint"; assigning a new one destroys the receiver of any
    // earlier run.
    loopbackHold = std::make_unique<OAuthLoopbackServer>(QStringLiteral("mint"), language);
    loopbackHold->start(
        [](quint16 port) {
            // "sun" differs from "mint"; the right-state probe is sent only from this callback, so
            // it always follows the wrong one's answer.
            probe(port, QStringLiteral("/?code=WXYZ&state=sun"), [port](int wrong) {
                printLine(QStringLiteral("GCAL loopback wrong state: ") + QString::number(wrong));
                probe(port, QStringLiteral("/?code=AB12C&state=mint"), [](int right) {
                    printLine(QStringLiteral("GCAL loopback right state: ") +
                              QString::number(right));
                });
            });
        },
        [](const OAuthLoopbackServer::Result& result) {
            // Prints the received code, or "failure" when the result has none.
            printLine(QStringLiteral("GCAL loopback result: ") +
                      result.code.value_or(QStringLiteral("failure")));
        });
}

// Builds a fake event from literal fields; meetingURL keeps its default unless set afterwards.
GoogleEvent fake(const char* id, const char* title, Moment start, Moment end, bool allDay,
                 const char* color)
{
    GoogleEvent e;
    e.id = QString::fromUtf8(id);
    e.title = QString::fromUtf8(title);
    e.start = start;
    e.end = end;
    e.isAllDay = allDay;
    e.colorHex = QString::fromUtf8(color);
    return e;
}

QList<GoogleEvent> fakeEvents(Moment now, const QDateTime& dayStart)
{
    // Moment counts seconds, so local midnight in milliseconds is divided by 1000; today + 86400
    // is a day later.
    const Moment today(dayStart.toMSecsSinceEpoch() / 1000.0);
    // Relative to now: "p" ended an hour ago, "a" runs from 10 minutes ago to 20 minutes ahead,
    // "b" and "c" lie ahead, and "d" spans today.
    QList<GoogleEvent> events = {
        fake("p", "Уже прошло", now - 7200, now - 3600, false, "#7986CB"),
        fake("a", "Созвон с командой", now - 600, now + 1200, false, "#039BE5"),
        fake("b", "Дизайн-ревью", now + 3600, now + 5400, false, "#F4511E"),
        fake("c", "Очень длинное название встречи, которое не должно ломать строку вкладки в Notch",
             now + 7200, now + 9000, false, "#33B679"),
        fake("d", "День рождения Зорвы", today, today + 86400, true, "#8E24AA"),
    };
    // Index 1 is "a", the event that is running now.
    events[1].meetingURL = QUrl(meetingLink);
    return events;
}

} // namespace

void runGoogleCalendarTest(AppDelegate& delegate, const QString& folder)
{
    const QDateTime dayStart = QDate::currentDate().startOfDay();
    printParsed(dayStart);
    probeLoopback(delegate.store().language());

    const Moment now = delegate.store().now();
    const QList<GoogleEvent> events = fakeEvents(now, dayStart);
    // The events tab is chosen in the settings before the notch expands at 1 s, so the first
    // picture already shows it.
    Settings::set(Defaults::standard(), Settings::notchTab, NotchTabs::events);
    const QPointer<GoogleCalendar> google = delegate.google();
    // The QPointer is null when the delegate has no calendar, and every later use checks it.
    if (google) google->showDisconnectedForDiagnostics();
    NotchController& notch = *delegate.notch();
    notch.model().setPickingEmoji(true);

    // The delays are seconds from this call; each picture follows its state change by a second.
    after(1.0, [&notch] { notch.expand(); });
    after(1.3, [&notch] { notch.model().setPickingEmoji(false); });
    after(2.3, [&notch, folder] {
        capture(&notch.panel(), folder + QStringLiteral("/events-disconnected.png"));
    });
    // The events are captured by value, so the list outlives this function for the step at 2.5 s.
    after(2.5, [google, events] {
        if (google) google->useFakeData(events, {});
    });
    after(3.5, [&notch, folder] {
        capture(&notch.panel(), folder + QStringLiteral("/events-connected.png"));
    });
    // Counts fake events whose end lies after the clock read now: "p" has ended and the other four
    // have not, so the line is "GCAL rows: 4".
    after(3.7, [&delegate, events] {
        const Moment at = delegate.store().now();
        const auto rows = std::count_if(events.begin(), events.end(),
                                        [at](const GoogleEvent& e) { return e.end > at; });
        printLine(QStringLiteral("GCAL rows: ") + QString::number(rows));
        terminate();
    });
}

} // namespace DebugSnapshots
