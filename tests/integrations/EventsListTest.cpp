// What the events tab makes of today's events, without a display.
#include "integrations/EventsList.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

// 12 March 2025 at h:m in Berlin, the zone of the test program.
Moment at(int h, int m = 0)
{
    // An explicit zone keeps the moment independent of the machine's zone; seconds are whole.
    return Moment(double(
        QDateTime(QDate(2025, 3, 12), QTime(h, m), QTimeZone("Europe/Berlin")).toSecsSinceEpoch()));
}

// The id doubles as the title, so ids() reads back the order left() returned.
GoogleEvent event(const char* id, Moment start, Moment end, bool allDay = false)
{
    GoogleEvent e;
    e.id = QString::fromLatin1(id);
    e.title = QString::fromLatin1(id);
    e.start = start;
    e.end = end;
    e.isAllDay = allDay;
    return e;
}

QStringList ids(const QList<GoogleEvent>& events)
{
    QStringList list;
    for (const GoogleEvent& e : events)
        list << e.id;
    return list;
}

// Unwraps a countdown that was given; nullopt then means an explicitly empty length, a plain
// timer.
std::optional<double> planned(const Given<double>& given)
{
    EXPECT_TRUE(given.isGiven()) << "a countdown left out would take the draft length";
    return given.value();
}

} // namespace

// At 10:00 "past" and "endsNow" are over; the all-day event counts as one of the four, so "d" is
// the fifth and is dropped.
TEST(EventsList, ListsTheFirstFourEventsNotYetOverAndNothingOfTheFifth)
{
    const QList<GoogleEvent> today = {
        event("day", at(0), at(0) + 86400.0, true),
        event("past", at(8), at(9)),
        event("endsNow", at(9), at(10)),
        event("now", at(10), at(11)),
        event("b", at(12), at(13)),
        event("c", at(14), at(15)),
        event("d", at(16), at(17)),
    };
    // Ending exactly now is over; starting exactly now is under way.
    EXPECT_EQ(ids(EventsList::left(today, at(10))),
              QStringList({QStringLiteral("day"), QStringLiteral("now"), QStringLiteral("b"),
                           QStringLiteral("c")}));
    // At 16:30 only "d" and the all-day event are not over.
    EXPECT_EQ(ids(EventsList::left(today, at(16, 30))),
              QStringList({QStringLiteral("day"), QStringLiteral("d")}));
    // At the next midnight even the all-day event ends exactly now, so nothing is left.
    EXPECT_TRUE(EventsList::left(today, at(0) + 86400.0).isEmpty());
}

TEST(EventsList, AnEventIsUnderWayFromItsStartToJustBeforeItsEndAndAnAllDayOneNever)
{
    const GoogleEvent meeting = event("m", at(10), at(11));
    // The edges: under way from 10:00 inclusive to 11:00 exclusive.
    EXPECT_FALSE(EventsList::isOngoing(meeting, at(9, 59)));
    EXPECT_TRUE(EventsList::isOngoing(meeting, at(10)));
    EXPECT_TRUE(EventsList::isOngoing(meeting, at(10, 59)));
    EXPECT_FALSE(EventsList::isOngoing(meeting, at(11)));
    EXPECT_FALSE(EventsList::isOngoing(event("day", at(0), at(0) + 86400.0, true), at(12)));
}

TEST(EventsList, ATimerCountsDownToTheEventsEndFromItsStartOrFromNow)
{
    const GoogleEvent meeting = event("m", at(10), at(11));
    // Drawn during the meeting: what is left of it.
    EXPECT_EQ(planned(EventsList::countdown(meeting, at(10, 20))), 40 * 60.0);
    // Drawn before it: the whole meeting, counted from now, so it runs out before the end.
    EXPECT_EQ(planned(EventsList::countdown(meeting, at(9, 45))), 60 * 60.0);
    // All day: a plain timer, never the draft countdown.
    EXPECT_EQ(planned(EventsList::countdown(event("day", at(0), at(0) + 86400.0, true), at(12))),
              std::nullopt);
}

TEST(EventsList, AnEventThatLeavesNothingToCountDownStartsAPlainTimer)
{
    struct Case {
        const char* what;
        GoogleEvent event;
        Moment now;
    };
    // Each case leaves zero or less time between now and the end: reversed, empty, ended, or
    // ending at this moment.
    const Case cases[] = {
        {"ends before it starts", event("bad", at(12), at(11)), at(10, 20)},
        {"ends as it starts", event("zero", at(12), at(12)), at(10, 20)},
        {"has ended", event("over", at(9), at(10)), at(10, 20)},
        {"ends now", event("now", at(9), at(10, 20)), at(10, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(planned(EventsList::countdown(c.event, c.now)), std::nullopt);
    }
}

TEST(EventsList, OffersOnlyWebLinks)
{
    struct Case {
        const char* link;
        bool offered;
    };
    // Only http and https links are offered; other schemes and a relative path are refused, as is
    // no link at all.
    const Case cases[] = {
        {"https://meet.example.com/abc-defg", true},
        {"http://calendar.example/event?eid=1", true},
        {"file:///etc/passwd", false},
        {"smb://server/share", false},
        {"javascript:alert(1)", false},
        {"zoommtg://zoom.us/join?confno=1", false},
        {"/relative/path", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        const std::optional<QUrl> offered = EventsList::webLink(QUrl(QString::fromLatin1(c.link)));
        EXPECT_EQ(offered.has_value(), c.offered);
    }
    EXPECT_FALSE(EventsList::webLink(std::nullopt));
}

TEST(EventsList, WritesTheTimeOfDayAsTheDesktopsLocaleDoesWithoutSeconds)
{
    // Russian gives 24-hour time with a leading zero; the English one is checked by prefix and by
    // the PM marker, so the spacing locale data puts between them does not matter.
    EXPECT_EQ(EventsList::timeOfDay(QLocale(QLocale::Russian, QLocale::Russia), at(9, 5)),
              QStringLiteral("09:05"));
    const QString english =
        EventsList::timeOfDay(QLocale(QLocale::English, QLocale::UnitedStates), at(14, 30));
    EXPECT_TRUE(english.startsWith(QStringLiteral("2:30"))) << english.toStdString();
    EXPECT_TRUE(english.contains(QStringLiteral("PM"))) << english.toStdString();
    // The C locale writes 24-hour time.
    EXPECT_EQ(EventsList::timeOfDay(QLocale::c(), at(14, 30)), QStringLiteral("14:30"));
}
