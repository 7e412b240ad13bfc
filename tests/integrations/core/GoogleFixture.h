/*
 * Builds every GoogleCalendar test on the same starting state. SetUp sends log output into the log
 * list, fills the fake server with three calendars and their events, and then builds the calendar
 * through make. TearDown destroys the calendar before it clears the log sink. signIn and pass
 * drive the calendar and block until it settles, so tests read results only after they return.
 * ZoneForTest changes the process time zone for one scope.
 */
#pragma once

#include "integrations/core/GoogleCalendar.h"
#include "integrations/core/GoogleTokenStore.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Language.h"
#include "platform/Log.h"
#include "platform/Scheduler.h"
#include "platform/Settings.h"
#include "support/FakeGoogleServer.h"
#include "support/FakeSecretStore.h"
#include "support/GoogleItems.h"

#include <QDateTime>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <ctime>
#include <memory>

// The time zone of the process for as long as it lives.
class ZoneForTest {
public:
    // Saves the former TZ value before overwriting it, and tzset makes the C library use the new
    // zone at once.
    explicit ZoneForTest(const char* zone)
        : m_former(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        ::tzset();
    }
    ~ZoneForTest()
    {
        // Puts the saved value back and calls tzset again, so later tests see the former zone.
        qputenv("TZ", m_former);
        ::tzset();
    }

private:
    QByteArray m_former;
};

// The Google client on a local fake Google, a fake browser, a Secret Service in memory, fake
// time (18 May 2024, 09:00 UTC) and a log that is kept.
class GoogleFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Members are built in declaration order: settings needs dir, scheduler needs clock, tokens
    // needs settings and secrets, and browser needs google, so these fields must keep their order.
    Defaults settings{dir.filePath(QStringLiteral("settings.json"))};
    FakeClock clock{Moment(
        double(QDateTime(QDate(2024, 5, 18), QTime(9, 0), QTimeZone::utc()).toSecsSinceEpoch()))};
    FakeScheduler scheduler{clock};
    AppLanguage language{QStringLiteral("ru")};
    FakeSecretStore secrets;
    GoogleTokenStore tokens{settings, &secrets};
    FakeGoogleServer google;
    FakeBrowser browser{google};
    std::unique_ptr<GoogleCalendar> calendar;
    QStringList log;

    void SetUp() override
    {
        tav::Log::setSink([this](const QString& line) { log << line; });
        // The first calendar is primary and selected, the second only selected, and the third
        // neither; the refresh tests expect only the third to start hidden.
        google.calendarItems = {
            calendarItem("me@example.com", "Я", "#9fe1e7", true, true),
            calendarItem("team#x@group.calendar.google.com", "Команда", "#f83a22", false, true),
            calendarItem("holidays@group.v.calendar.google.com", "Праздники", "#16a765", false,
                         false),
        };
        // The primary calendar's events are given out of start order (11–12 before 9–10), so the
        // tests can see that the client sorts them.
        google.eventItems.insert(QStringLiteral("me@example.com"),
                                 {timed("m2", "Созвон", 11, 12), timed("m1", "Ревью", 9, 10)});
        google.eventItems.insert(QStringLiteral("team#x@group.calendar.google.com"),
                                 {timed("t1", "Планёрка", 8, 9)});
        google.eventItems.insert(QStringLiteral("holidays@group.v.calendar.google.com"),
                                 {timed("h1", "Праздник", 0, 23)});
        make();
    }
    void TearDown() override
    {
        // The calendar is destroyed before the sink is cleared, so anything it logs while shutting
        // down still lands in log.
        calendar.reset();
        tav::Log::setSink({});
    }

    GoogleCalendar::Deps deps(std::optional<GoogleOAuthConfig> config)
    {
        // The false fills the fake field, which tests can turn on through a copy of Deps; the
        // endpoints and opener come from the fake server and the fake browser.
        return GoogleCalendar::Deps{settings, clock, scheduler,          language,        tokens,
                                    config,   false, google.endpoints(), browser.opener()};
    }
    void make() { calendar = std::make_unique<GoogleCalendar>(deps(google.config())); }

    static QJsonObject calendarItem(const char* id, const char* name, const char* color,
                                    bool primary, bool selected)
    {
        return GoogleItems::calendar(id, name, color, primary, selected);
    }
    // An event of 18 May 2024 from one UTC hour to another.
    static QJsonObject timed(const char* id, const char* summary, int from, int to)
    {
        // Pads the hour to two digits; for example, 8 gives 2024-05-18T08:00:00Z.
        const auto at = [](int h) {
            return QJsonObject{
                {QStringLiteral("dateTime"),
                 QStringLiteral("2024-05-18T%1:00:00Z").arg(h, 2, 10, QLatin1Char('0'))}};
        };
        return {{QStringLiteral("id"), QString::fromUtf8(id)},
                {QStringLiteral("summary"), QString::fromUtf8(summary)},
                {QStringLiteral("start"), at(from)},
                {QStringLiteral("end"), at(to)}};
    }

    template <class Condition> static bool until(Condition condition)
    {
        return waitUntil(condition);
    }

    // Signs in through the browser and waits for the first pass to end.
    void signIn()
    {
        calendar->signIn();
        // The wait ends only once the calendar is connected, not refreshing, and its lastRefresh
        // equals the fake clock's current time.
        ASSERT_TRUE(until([this] {
            return calendar->status() == GoogleCalendar::Status::connected &&
                   !calendar->isRefreshing() && calendar->lastRefresh() == clock.now();
        }));
    }
    // One pass, to its end.
    void pass()
    {
        bool done = false;
        // Tests also call pass when the pass fails, and they still expect done to be set, so the
        // callback runs on failure as well.
        calendar->refresh([&] { done = true; });
        ASSERT_TRUE(until([&] { return done; }));
    }
    QStringList eventIDs() const
    {
        QStringList ids;
        for (const GoogleEvent& e : calendar->events())
            ids << e.id;
        return ids;
    }
    static QStringList names(std::initializer_list<const char*> list)
    {
        QStringList result;
        for (const char* n : list)
            result << QString::fromUtf8(n);
        return result;
    }
};
