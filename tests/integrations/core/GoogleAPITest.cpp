/*
 * Checks the parsing helpers of GoogleAPI by feeding JSON page text and comparing the lists, page
 * tokens and refusals that come back field by field. The helpers in the anonymous namespace build
 * inputs and expected values: page writes JSON with single quotes, utc and localMidnight turn
 * clock times into Moment seconds, and event builds a one-hour GoogleEvent. Further tests cover
 * the order that sorted gives, how color reads hex colours, and whether GoogleEvent's equality and
 * qHash notice every field. No test touches the network, and each call stands on its own.
 */
#include "integrations/core/GoogleAPI.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

// Pages are written with ' for " to keep the cases short.
QByteArray page(const char* text)
{
    // Every single quote becomes a double quote, so a case text cannot hold a literal apostrophe;
    // for example {'id':'x'} turns into the same object with double quotes.
    return QByteArray(text).replace('\'', '"');
}

QList<GoogleEvent> eventsOf(const char* text)
{
    // The default colour and fallback title given here are what the later tests expect in colorHex
    // and title when an item has none.
    const auto read =
        GoogleAPI::events(page(text), QStringLiteral("#039BE5"), QStringLiteral("UNTITLED"));
    // A refused page is reported together with its text but still yields an empty list, so the
    // calling test goes on and fails on its own checks.
    EXPECT_TRUE(read.has_value()) << text;
    return read ? read->events : QList<GoogleEvent>();
}

QStringList ids(const QList<GoogleEvent>& events)
{
    QStringList list;
    for (const GoogleEvent& e : events)
        list << e.id;
    return list;
}

QStringList names(std::initializer_list<const char*> list)
{
    QStringList result;
    for (const char* n : list)
        result << QString::fromUtf8(n);
    return result;
}

// Builds a UTC instant in whole seconds since the epoch; for example, hour 10 gives that day's UTC
// midnight plus 36000 s.
Moment utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return Moment(
        double(QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc()).toSecsSinceEpoch()));
}

// Uses the process's own time zone, unlike utc, because all-day dates are read as local midnights;
// dividing by 1000.0 keeps any sub-second part as a fraction.
Moment localMidnight(int y, int mo, int d)
{
    return Moment(QDate(y, mo, d).startOfDay().toMSecsSinceEpoch() / 1000.0);
}

// Each built event lasts one hour (end = start + 3600 s) and has no colour, meeting URL or link,
// so the sort tests vary only id, title, start and the all-day flag.
GoogleEvent event(const char* id, const char* title, double start, bool allDay = false)
{
    GoogleEvent e;
    e.id = QString::fromUtf8(id);
    e.title = QString::fromUtf8(title);
    e.start = Moment(start);
    e.end = Moment(start + 3600);
    e.isAllDay = allDay;
    return e;
}

} // namespace

TEST(GoogleAPIEvents, KeepsTimedAndAllDayEventsAndDropsCancelledAndDeclinedOnes)
{
    // The second and third items are dropped because of their cancelled status and the self
    // attendee's decline, not because they lack a summary.
    const auto read = GoogleAPI::events(
        page("{'items':["
             "{'id':'t','summary':'Sync','start':{'dateTime':'2024-05-18T10:00:00Z'},"
             "'end':{'dateTime':'2024-05-18T11:00:00Z'},'hangoutLink':'https://meet.example/abc'},"
             "{'id':'c','status':'cancelled','start':{'dateTime':'2024-05-18T12:00:00Z'},"
             "'end':{'dateTime':'2024-05-18T13:00:00Z'}},"
             "{'id':'d','attendees':[{'self':true,'responseStatus':'declined'}],"
             "'start':{'dateTime':'2024-05-18T14:00:00Z'},'end':{'dateTime':'2024-05-18T15:00:00Z'}"
             "},"
             "{'id':'a','summary':'Day','start':{'date':'2024-05-18'},'end':{'date':'2024-05-19'}}"
             "],'nextPageToken':'N+2/='}"),
        QStringLiteral("#039BE5"), QStringLiteral("UNTITLED"));
    ASSERT_TRUE(read);
    // The events that remain keep the order they had in the page: t, then a.
    ASSERT_EQ(ids(read->events), names({"t", "a"}));
    // The token comes back exactly as sent, with its +, / and = unescaped.
    EXPECT_EQ(read->next, QStringLiteral("N+2/="));

    const GoogleEvent& timed = read->events[0];
    EXPECT_EQ(timed.title, QStringLiteral("Sync"));
    EXPECT_EQ(timed.start, utc(2024, 5, 18, 10));
    EXPECT_EQ(timed.end, utc(2024, 5, 18, 11));
    EXPECT_FALSE(timed.isAllDay);
    // The item has no colour of its own, so the default passed to events is used.
    EXPECT_EQ(timed.colorHex, QStringLiteral("#039BE5"));
    EXPECT_EQ(timed.meetingURL, QUrl(QStringLiteral("https://meet.example/abc")));
    // The item has no htmlLink, so link stays empty even though a meeting link exists.
    EXPECT_EQ(timed.link, std::nullopt);

    // In the zone in force now (the test program runs in Europe/Berlin).
    const GoogleEvent& day = read->events[1];
    EXPECT_TRUE(day.isAllDay);
    EXPECT_EQ(day.start, localMidnight(2024, 5, 18));
    EXPECT_EQ(day.end, localMidnight(2024, 5, 19));
}

TEST(GoogleAPIEvents, AnEmptyPageOrNullItemsHoldNothing)
{
    // A missing items key, null items and an empty array are all read as a good page, and a null
    // nextPageToken reads as no token, unlike the wrong types in the next test.
    for (const char* text : {"{}", "{'items':null}", "{'items':[],'nextPageToken':null}"}) {
        SCOPED_TRACE(text);
        // No colour and an empty fallback title are enough here, since no event gets built.
        const auto read = GoogleAPI::events(page(text), std::nullopt, QString());
        ASSERT_TRUE(read);
        EXPECT_TRUE(read->events.isEmpty());
        EXPECT_EQ(read->next, std::nullopt);
    }
}

// One bad item, or a wrong type anywhere that is read, costs the whole page.
TEST(GoogleAPIEvents, AWrongTypeOrAMissingIdMakesThePageUnreadable)
{
    // The good item comes first, so a refusal can only come from the bad item appended after it.
    const char* good = "{'id':'ok','start':{'date':'2024-05-18'},'end':{'date':'2024-05-19'}}";
    const char* bad[] = {
        "{'start':{'date':'2024-05-18'},'end':{'date':'2024-05-19'}}",
        "{'id':null}",
        "{'id':7}",
        "{'id':'x','status':1}",
        "{'id':'x','summary':true}",
        "{'id':'x','start':'2024-05-18'}",
        "{'id':'x','start':{'dateTime':5}}",
        "{'id':'x','end':{'date':[]}}",
        "{'id':'x','attendees':{}}",
        "{'id':'x','attendees':[{'self':'true'}]}",
        "{'id':'x','attendees':[null]}",
        "{'id':'x','attendees':[{'responseStatus':2}]}",
        "{'id':'x','hangoutLink':{}}",
        "{'id':'x','htmlLink':0}",
        "{'id':'x','conferenceData':[]}",
        "{'id':'x','conferenceData':{'entryPoints':{}}}",
        "{'id':'x','conferenceData':{'entryPoints':[{'uri':1}]}}",
        "{'id':'x','eventType':false}",
        // Also an item that would be dropped anyway.
        "{'id':'x','status':'cancelled','summary':3}",
    };
    for (const char* item : bad) {
        SCOPED_TRACE(item);
        const QByteArray text = QByteArray("{'items':[") + good + "," + item + "]}";
        QString why;
        // Whenever the page is refused, the optional out-parameter must receive a non-empty
        // reason.
        EXPECT_FALSE(GoogleAPI::events(page(text.constData()), std::nullopt, QString(), &why));
        EXPECT_FALSE(why.isEmpty());
    }
    for (const char* text :
         {"[]", "", "{'items':{}}", "{'items':[1]}", "{'nextPageToken':2}", "{'items':[],"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(GoogleAPI::events(page(text), std::nullopt, QString()));
    }
    // Keys that are not read are ignored, whatever their type.
    EXPECT_TRUE(GoogleAPI::events(page("{'kind':3,'items':[{'id':'x','creator':7}]}"), std::nullopt,
                                  QString()));
}

TEST(GoogleAPIEvents, OnlyTheStatusCancelledAndTheFirstSelfAttendeesDeclineDrop)
{
    // The status check is case-sensitive, so Cancelled stays. Attendees without self true are
    // skipped. Only the first self attendee counts, so first-self stays despite a later decline,
    // and a self attendee with no responseStatus is kept. Only declined, whose first self attendee
    // declined, is dropped.
    const auto list = eventsOf(
        "{'items':["
        "{'id':'confirmed','status':'confirmed','start':{'date':'2024-05-18'},'end':{'date':'2024-"
        "05-19'}},"
        "{'id':'Cancelled','status':'Cancelled','start':{'date':'2024-05-18'},'end':{'date':'2024-"
        "05-19'}},"
        "{'id':'none-self','attendees':[{'responseStatus':'declined'},{'self':false,'"
        "responseStatus':'declined'}],"
        "'start':{'date':'2024-05-18'},'end':{'date':'2024-05-19'}},"
        "{'id':'first-self','attendees':[{'self':true,'responseStatus':'accepted'},{'self':true,'"
        "responseStatus':'declined'}],"
        "'start':{'date':'2024-05-18'},'end':{'date':'2024-05-19'}},"
        "{'id':'self-no-answer','attendees':[{'self':true}],'start':{'date':'2024-05-18'},'end':{'"
        "date':'2024-05-19'}},"
        "{'id':'declined','attendees':[{'self':false},{'self':true,'responseStatus':'declined'}],"
        "'start':{'date':'2024-05-18'},'end':{'date':'2024-05-19'}}"
        "]}");
    EXPECT_EQ(ids(list),
              names({"confirmed", "Cancelled", "none-self", "first-self", "self-no-answer"}));
}

TEST(GoogleAPIEvents, ReadsStartsAndEndsStrictly)
{
    struct Case {
        const char* start;
        const char* end;
        std::optional<Moment> at; // none: the event is dropped
        bool allDay;
    };
    // Worked cases: 10:00 at +03:00 is 07:00 UTC, and 10:00:00.250 at -02:30 is 12:30:00.250 UTC.
    // Nine fractional digits are kept to within the 1e-6 tolerance used below.
    const Case cases[] = {
        {"{'dateTime':'2024-05-18T10:00:00+03:00'}", "{'dateTime':'2024-05-18T11:00:00Z'}",
         utc(2024, 5, 18, 7), false},
        {"{'dateTime':'2024-05-18T10:00:00.250-02:30'}", "{'dateTime':'2024-05-18T13:00:00Z'}",
         utc(2024, 5, 18, 12, 30) + 0.25, false},
        {"{'dateTime':'2024-05-18T10:00:00.123456789Z'}", "{'dateTime':'2024-05-18T13:00:00Z'}",
         utc(2024, 5, 18, 10) + 0.123456789, false},
        // No zone designator, a zone without a colon, no seconds, a bad date: dropped.
        {"{'dateTime':'2024-05-18T10:00:00'}", "{'dateTime':'2024-05-18T11:00:00Z'}", std::nullopt,
         false},
        {"{'dateTime':'2024-05-18T10:00:00+0300'}", "{'dateTime':'2024-05-18T11:00:00Z'}",
         std::nullopt, false},
        {"{'dateTime':'2024-05-18T10:00Z'}", "{'dateTime':'2024-05-18T11:00:00Z'}", std::nullopt,
         false},
        {"{'dateTime':'2024-02-30T10:00:00Z'}", "{'dateTime':'2024-05-18T11:00:00Z'}", std::nullopt,
         false},
        {"{'dateTime':'2024-05-18 10:00:00Z'}", "{'dateTime':'2024-05-18T11:00:00Z'}", std::nullopt,
         false},
        // An unreadable dateTime is not made good by a date beside it.
        {"{'dateTime':'soon','date':'2024-05-18'}", "{'date':'2024-05-19'}", std::nullopt, false},
        // A date start with a dateTime end is all-day; the other way round, timed.
        {"{'date':'2024-05-18'}", "{'dateTime':'2024-05-18T11:00:00Z'}", localMidnight(2024, 5, 18),
         true},
        {"{'dateTime':'2024-05-18T10:00:00Z'}", "{'date':'2024-05-19'}", utc(2024, 5, 18, 10),
         false},
        {"{'date':'2024-5-18'}", "{'date':'2024-05-19'}", std::nullopt, false},
        {"{}", "{'date':'2024-05-19'}", std::nullopt, false},
        {"null", "{'date':'2024-05-19'}", std::nullopt, false},
        {"{'date':'2024-05-18'}", "{'date':'x'}", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + c.end);
        const QByteArray text =
            QByteArray("{'items':[{'id':'e','start':") + c.start + ",'end':" + c.end + "}]}";
        const auto list = eventsOf(text.constData());
        // A start or end string that cannot be read drops only that event, and the page is still
        // read; a wrong JSON type, as in the previous test, refuses the whole page.
        if (!c.at) {
            EXPECT_TRUE(list.isEmpty());
            continue;
        }
        ASSERT_EQ(list.size(), 1);
        // The comparison uses a tolerance because Moment holds seconds as a double, and fractional
        // seconds are not exact in binary.
        EXPECT_NEAR(list[0].start.secs, c.at->secs, 1e-6);
        EXPECT_EQ(list[0].isAllDay, c.allDay);
    }
}

TEST(GoogleAPIEvents, ChoosesTitlesAndLinks)
{
    // Item 1's empty summary gets the fallback title, while item 2's single space is kept as it
    // is. In item 2 the hangoutLink wins over a video entry point. Item 3 shows that untyped and
    // phone entry points are passed over.
    const auto list = eventsOf(
        "{'items':["
        "{'id':'1','summary':'','start':{'date':'2024-05-18'},'end':{'date':'2024-05-19'}},"
        "{'id':'2','summary':' ','start':{'date':'2024-05-18'},'end':{'date':'2024-05-19'},"
        "'hangoutLink':'https://meet.example/h','htmlLink':'https://calendar.example/e?eid=2',"
        "'conferenceData':{'entryPoints':[{'entryPointType':'video','uri':'https://other.example/"
        "v'}]}},"
        "{'id':'3','start':{'date':'2024-05-18'},'end':{'date':'2024-05-19'},"
        "'conferenceData':{'entryPoints':[{'uri':'https://x.example/untyped'},"
        "{'entryPointType':'phone','uri':'tel:+1-555'},{'entryPointType':'video','uri':'https://"
        "meet.example/v'}]}},"
        "{'id':'4','start':{'date':'2024-05-18'},'end':{'date':'2024-05-19'},"
        "'conferenceData':{'entryPoints':[{'entryPointType':'video'},"
        "{'entryPointType':'video','uri':'https://meet.example/later'}]}},"
        "{'id':'5','start':{'date':'2024-05-18'},'end':{'date':'2024-05-19'},'hangoutLink':'not a "
        "link',"
        "'conferenceData':{'entryPoints':[{'entryPointType':'video','uri':'https://meet.example/"
        "v'}]}}"
        "]}");
    ASSERT_EQ(list.size(), 5);
    EXPECT_EQ(list[0].title, QStringLiteral("UNTITLED"));
    EXPECT_EQ(list[0].meetingURL, std::nullopt);
    EXPECT_EQ(list[1].title, QStringLiteral(" "));
    EXPECT_EQ(list[1].meetingURL, QUrl(QStringLiteral("https://meet.example/h")));
    EXPECT_EQ(list[1].link, QUrl(QStringLiteral("https://calendar.example/e?eid=2")));
    EXPECT_EQ(list[2].meetingURL, QUrl(QStringLiteral("https://meet.example/v")));
    // The first video entry point decides, also when it has no address.
    EXPECT_EQ(list[3].meetingURL, std::nullopt);
    // A hangout link that is no link gives none; the entry points are then not looked at.
    EXPECT_EQ(list[4].meetingURL, std::nullopt);
}

// Links come from whoever sent the invitation: only web addresses reach the desktop's handlers.
TEST(GoogleAPIEvents, KeepsOnlyHttpAndHttpsLinks)
{
    struct Case {
        const char* text;
        bool kept;
    };
    // The scheme is matched without regard to case, and a host is required, so scheme-relative,
    // relative, host-less and empty texts are all refused.
    const Case cases[] = {
        {"https://meet.example/abc-defg-hij", true},
        {"HTTP://Meet.Example/x", true},
        {"http://127.0.0.1:8080/x", true},
        {"file:///etc/passwd", false},
        {"smb://server/share", false},
        {"javascript:alert(1)", false},
        {"tel:+15551234", false},
        {"x-custom-handler://run?cmd=rm", false},
        {"//meet.example/x", false},
        {"/relative", false},
        {"https://", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The same text goes into both hangoutLink and htmlLink, so a single filtering rule must
        // hold for both fields.
        const QByteArray text =
            QByteArray(
                "{'items':[{'id':'e','start':{'date':'2024-05-18'},'end':{'date':'2024-05-19'},"
                "'hangoutLink':'") +
            c.text + "','htmlLink':'" + c.text + "'}]}";
        const auto list = eventsOf(text.constData());
        // A refused link only empties that field; the event itself is still kept.
        ASSERT_EQ(list.size(), 1);
        EXPECT_EQ(list[0].meetingURL.has_value(), c.kept);
        EXPECT_EQ(list[0].link.has_value(), c.kept);
    }
}

TEST(GoogleAPICalendars, NamesAndFlagsAndDeletedOnes)
{
    // Expected: deleted true removes a calendar, a missing summary falls back to the id, an empty
    // summaryOverride still beats summary (giving an empty name), and a null primary is accepted.
    const auto read = GoogleAPI::calendars(
        page("{'items':["
             "{'id':'me@example.com','summary':'Me','backgroundColor':'#9fe1e7','primary':true,'"
             "selected':true},"
             "{'id':'gone','summary':'Old','deleted':true},"
             "{'id':'nameless'},"
             "{'id':'renamed','summary':'Team','summaryOverride':''},"
             "{'id':'own','summary':'Team','summaryOverride':'Mine','deleted':false,'primary':null}"
             "],'nextPageToken':'p2'}"));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->calendars.size(), 4);
    EXPECT_EQ(read->calendars[0],
              (GoogleCalendarInfo{QStringLiteral("me@example.com"), QStringLiteral("Me"),
                                  QStringLiteral("#9fe1e7"), true, true}));
    EXPECT_EQ(read->calendars[1],
              (GoogleCalendarInfo{QStringLiteral("nameless"), QStringLiteral("nameless"),
                                  std::nullopt, false, false}));
    EXPECT_EQ(read->calendars[2].name, QString());
    EXPECT_EQ(read->calendars[3].name, QStringLiteral("Mine"));
    EXPECT_EQ(read->next, QStringLiteral("p2"));

    // A missing id, a non-boolean primary or deleted, a non-string summaryOverride and a top-level
    // array each refuse the whole page.
    for (const char* text :
         {"{'items':[{'summary':'x'}]}", "{'items':[{'id':'x','primary':'yes'}]}",
          "{'items':[{'id':'x','deleted':1}]}", "{'items':[{'id':'x','summaryOverride':2}]}",
          "[]"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(GoogleAPI::calendars(page(text)));
    }
}

TEST(GoogleAPISorted, AllDayFirstThenByStartThenByTitleStably)
{
    // All-day events come first, day2 before day because a < z. At start 1000, title B comes
    // before b, so case counts. same1 and same2 tie on start and title and keep their input order,
    // and so do e1 and e2, whose titles count as equal.
    const QList<GoogleEvent> in = {
        event("late", "B", 5000),
        event("b2", "b", 1000),
        event("B", "B", 1000),
        event("early", "Z", 100),
        event("day", "z", 9000, true),
        event("same1", "Same", 3000),
        event("day2", "a", 9000, true),
        event("same2", "Same", 3000),
        // Composed and decomposed "é" are the same title.
        event("e1", "e\u0301", 4000),
        event("e2", "\u00e9", 4000),
    };
    EXPECT_EQ(ids(GoogleAPI::sorted(in)),
              names({"day2", "day", "early", "B", "b2", "same1", "same2", "e1", "e2", "late"}));
    // Characters beyond the basic plane sort by scalar value, after U+E000..U+FFFF.
    const QList<GoogleEvent> scalars = {event("astral", "\U0001F600", 0),
                                        event("private", "\uFFFD", 0)};
    // U+FFFD sorts before U+1F600 although the latter's first UTF-16 unit (0xD83D) is smaller, so
    // the comparison is by code point and not by code unit.
    EXPECT_EQ(ids(GoogleAPI::sorted(scalars)), names({"private", "astral"}));
}

TEST(GoogleAPIColor, ReadsHashAndSixHexDigits)
{
    using Rgb = GoogleAPI::Rgb;
    EXPECT_EQ(GoogleAPI::color(QStringLiteral("#FF0000")), (Rgb{1, 0, 0}));
    // Each pair of hex digits is divided by 255, so 80 (128) gives 128/255 and ff gives 1.
    EXPECT_EQ(GoogleAPI::color(QStringLiteral("#00ff80")), (Rgb{0, 1, 128 / 255.0}));
    // A sign among the six is read as the number's sign; negative numbers by their bits.
    EXPECT_EQ(GoogleAPI::color(QStringLiteral("#+0000F")), (Rgb{0, 0, 15 / 255.0}));
    // -00001 is -1, whose bits are all ones, so every channel reads ff and becomes 1.
    EXPECT_EQ(GoogleAPI::color(QStringLiteral("#-00001")), (Rgb{1, 1, 1}));
    // Refused: no hash, three digits, non-hex digits, seven digits, a space, a 0x prefix, two
    // signs and a bare hash.
    for (const char* bad :
         {"FF0000", "#F00", "#FF00GG", "#FF00000", "# FF000", "#0x1234", "#+-1234", "#"})
        EXPECT_EQ(GoogleAPI::color(QString::fromUtf8(bad)), std::nullopt) << bad;
    EXPECT_EQ(GoogleAPI::color(std::nullopt), std::nullopt);
}

TEST(GoogleEventRecord, EqualityAndHashCoverEveryField)
{
    GoogleEvent a = event("x", "T", 10);
    a.colorHex = QStringLiteral("#123456");
    a.meetingURL = QUrl(QStringLiteral("https://m.example"));
    // A copy must hash the same, so the hash depends on the field values only.
    EXPECT_EQ(qHash(a), qHash(GoogleEvent(a)));
    // Each change alters a single field, and both equality and the hash must notice it.
    const std::function<void(GoogleEvent&)> changes[] = {
        [](GoogleEvent& e) { e.title += u'!'; },
        [](GoogleEvent& e) { e.end = e.end + 1; },
        [](GoogleEvent& e) { e.isAllDay = true; },
        [](GoogleEvent& e) { e.colorHex.reset(); },
        [](GoogleEvent& e) { e.meetingURL.reset(); },
        [](GoogleEvent& e) { e.link = QUrl(QStringLiteral("https://l.example")); },
    };
    for (const auto& change : changes) {
        GoogleEvent b = a;
        change(b);
        EXPECT_NE(a, b);
        EXPECT_NE(qHash(a), qHash(b));
    }
}
