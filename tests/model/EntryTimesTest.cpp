/*
 * Tests EntryTimes, which parses typed clock times into minutes after midnight and returns copies
 * of an entry with a new start time, end time or calendar day while every other field stays. Local
 * times come from ModelTesting::at in the test zone, whose clock changes (a skipped hour in
 * spring, a repeated one in autumn) drive many cases; utc() pins moments whose local reading is
 * skipped or doubled. dayOffset counts the calendar days between start and end, and minutes gives
 * the minute of the day. Tests also cover running entries, a UTC zone set by ZoneScope, and
 * non-finite moments.
 */
#include "model/EntryTimes.h"
#include "model/ModelTesting.h"

#include <cmath>
#include <limits>

using ModelTesting::at;
using ModelTesting::utc;

namespace {

// Fills fields with non-default values (title, planned, pausedTotal, a fresh id) so that
// expectOtherFieldsKept notices if a setter touches any of them.
Entry entry(Moment start, std::optional<Moment> end)
{
    Entry e;
    e.id = QUuid::createUuid();
    e.title = QStringLiteral("звонок");
    e.start = start;
    e.end = end;
    e.planned = 1800;
    e.pausedTotal = 12;
    return e;
}

// Only start and end may change.
void expectOtherFieldsKept(const Entry& before, const Entry& after)
{
    // Copies the result, restores its start and end from before, then compares whole entries with
    // Entry's equality.
    Entry a = after;
    a.start = before.start;
    a.end = before.end;
    EXPECT_EQ(a, before);
}

} // namespace

TEST(EntryTimes, ParsesTypedTimes)
{
    struct Case {
        const char* text;
        std::optional<int> minutes;
    };
    // Traced readings: "930" is 9:30 = 570 and "123" is 1:23 = 83, so three or four digits split
    // into hours and the last two minutes; "0005:7" is 5:07 = 307; "960" would be 9:60 and fails.
    // Hours of 24 or more, minutes of 60 or more, a third part, letters, non-ASCII digits, a tab
    // or no-break space between the parts, and a doubled sign are all rejected.
    const Case cases[] = {
        {"14:30", 870},       {"1430", 870},
        {"930", 570},         {"9", 540},
        {"9.15", 555},        {"9,15", 555},
        {"9-15", 555},        {"9 15", 555},
        {"9::15", 555},       {"0", 0},
        {"00:00", 0},         {"23:59", 1439},
        {"9:5", 545},         {"09:05", 545},
        {"+9:15", 555},       {"  9:15\n", 555},
        {":9:15-", 555},      {"\u00a09.15\u2029", 555},
        {"+9:+15", 555},      {"9:-15", 555},
        {"123", 83},          {"0005:7", 307},
        {"25:00", {}},        {"12:75", {}},
        {"abc", {}},          {"", {}},
        {" \t ", {}},         {"24", {}},
        {"960", {}},          {"2400", {}},
        {"12345", {}},        {"+9", {}},
        {"9:15:00", {}},      {"9h", {}},
        {"9:", 540},          {"++9:15", {}},
        {"+:15", {}},         {"99999999999999999999:1", {}},
        {"٩:١٥", {}},      // digits of another script do not read
        {"٩١٥", {}},       // nor as one piece
        {"０９:１５", {}}, // nor full-width digits
        {"9\t15", {}},     // only a plain space separates inside the text
        {"9\u00a015", {}},    {"9:1\u0301", {}},
        {"\xef\xbf\xbd", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // fromUtf8 turns the escaped bytes into real non-ASCII characters before parsing.
        EXPECT_EQ(EntryTimes::parse(QString::fromUtf8(c.text)), c.minutes);
    }
    // Unpaired surrogates and control characters read as nothing.
    EXPECT_EQ(EntryTimes::parse(QString(QChar(0xD800)) + QStringLiteral("9")), std::nullopt);
    // A trailing NUL character rejects the whole string.
    EXPECT_EQ(EntryTimes::parse(QStringLiteral("9:1") + QChar(0)), std::nullopt);
}

TEST(EntryTimes, EndsCrossMidnightAndComeBack)
{
    // End 01:00 is earlier than the 14:00 start, so it goes to the next day: the 13th at 01:00, 11
    // hours later, dayOffset 1.
    const Entry e = entry(at(2025, 3, 12, 14), at(2025, 3, 12, 15));
    const Entry late = EntryTimes::settingEnd(e, 60);
    EXPECT_EQ(late.end, at(2025, 3, 13, 1));
    EXPECT_EQ(EntryTimes::dayOffset(late), 1);
    EXPECT_DOUBLE_EQ(*late.end - late.start, 11 * 3600.0);
    expectOtherFieldsKept(e, late);

    // Starting at 00:30, the end's 01:00 is later on the same clock day, so the end is placed back
    // on the 12th: it is placed relative to the new start, not kept at its old moment.
    const Entry early = EntryTimes::settingStart(late, 30);
    EXPECT_EQ(early.start, at(2025, 3, 12, 0, 30));
    EXPECT_EQ(early.end, at(2025, 3, 12, 1));
    EXPECT_EQ(EntryTimes::dayOffset(early), 0);

    // Moved four days on: both clock times, the day offset and the length stay.
    const Entry moved = EntryTimes::settingDay(late, at(2025, 3, 16, 18, 37, 12));
    // Only the calendar day of the target moment is used; its 18:37:12 is ignored.
    EXPECT_EQ(moved.start, at(2025, 3, 16, 14));
    EXPECT_EQ(moved.end, at(2025, 3, 17, 1));
    EXPECT_EQ(EntryTimes::dayOffset(moved), 1);
    expectOtherFieldsKept(late, moved);
}

TEST(EntryTimes, SettingTheStartPlacesTheEnd)
{
    struct Case {
        const char* name;
        Moment start, end;
        int minutes;
        Moment newStart, newEnd;
    };
    // The end goes on the start's day when its clock time is not earlier than the new start, else
    // on the next day; the cases show an end two days out keeping its day. Minutes clamp to
    // 0..1439. On 30 March 150 minutes (02:30) is skipped in Berlin and lands at 03:00 local,
    // 01:00 UTC; on 26 October 02:30 occurs twice and the first, 00:30 UTC, is taken.
    const Case cases[] = {
        {"end earlier than the new start goes to the next day", at(2025, 3, 12, 10),
         at(2025, 3, 12, 12), 13 * 60, at(2025, 3, 12, 13), at(2025, 3, 13, 12)},
        {"a 26-hour entry comes back to the start's day", at(2025, 3, 12, 10), at(2025, 3, 13, 12),
         9 * 60, at(2025, 3, 12, 9), at(2025, 3, 12, 12)},
        {"two midnights keep their days", at(2025, 3, 12, 10), at(2025, 3, 14, 11), 9 * 60,
         at(2025, 3, 12, 9), at(2025, 3, 14, 11)},
        {"two midnights with a later start", at(2025, 3, 12, 10), at(2025, 3, 14, 11), 12 * 60,
         at(2025, 3, 12, 12), at(2025, 3, 14, 11)},
        {"end seconds are kept, the start's are dropped", at(2025, 3, 12, 10, 0, 15),
         at(2025, 3, 12, 23, 59, 40), 11 * 60, at(2025, 3, 12, 11), at(2025, 3, 12, 23, 59, 40)},
        {"equal clock times stay on one day", at(2025, 3, 12, 10), at(2025, 3, 13, 8), 8 * 60,
         at(2025, 3, 12, 8), at(2025, 3, 12, 8)},
        {"minutes below the range hold at midnight", at(2025, 3, 12, 10), at(2025, 3, 12, 11), -5,
         at(2025, 3, 12, 0), at(2025, 3, 12, 11)},
        {"minutes above the range hold at 23:59", at(2025, 3, 12, 10), at(2025, 3, 12, 11), 100000,
         at(2025, 3, 12, 23, 59), at(2025, 3, 13, 11)},
        // Berlin's clocks go forward at 02:00 on 2025-03-30 and back at 03:00 on 2025-10-26.
        {"start in the gap lands after it", at(2025, 3, 30, 10), at(2025, 3, 30, 12), 150,
         utc(2025, 3, 30, 1), at(2025, 3, 30, 12)},
        {"end pushed into the gap by the day change", at(2025, 3, 29, 1), at(2025, 3, 29, 2, 30),
         23 * 60, at(2025, 3, 29, 23), utc(2025, 3, 30, 1)},
        {"start in the repeated hour takes the first", at(2025, 10, 26, 10), at(2025, 10, 26, 12),
         150, utc(2025, 10, 26, 0, 30), at(2025, 10, 26, 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Entry e = entry(c.start, c.end);
        const Entry out = EntryTimes::settingStart(e, c.minutes);
        EXPECT_EQ(out.start, c.newStart);
        EXPECT_EQ(out.end, c.newEnd);
        expectOtherFieldsKept(e, out);
    }
}

TEST(EntryTimes, SettingTheEnd)
{
    struct Case {
        const char* name;
        Moment start, end;
        int minutes;
        Moment newEnd;
    };
    // Ends are always placed within a day after the start's minute: 599 is 09:59, one minute
    // before 10:00, so it lands on the next day, and an end eight days out comes back to the
    // start's day. The comparison is by whole minute, so an end at the start's minute is 10:00:00
    // even when the start has 30 seconds.
    const Case cases[] = {
        {"same clock time is a zero-length entry", at(2025, 3, 12, 10), at(2025, 3, 12, 11), 600,
         at(2025, 3, 12, 10)},
        {"same minute before the start's seconds", at(2025, 3, 12, 10, 0, 30), at(2025, 3, 12, 11),
         600, at(2025, 3, 12, 10)},
        {"one minute earlier is nearly a day", at(2025, 3, 12, 10), at(2025, 3, 12, 11), 599,
         at(2025, 3, 13, 9, 59)},
        {"a far end comes back within a day", at(2025, 3, 12, 10), at(2025, 3, 20, 11), 11 * 60,
         at(2025, 3, 12, 11)},
        {"into the gap of the next day", at(2025, 3, 29, 22), at(2025, 3, 29, 23), 150,
         utc(2025, 3, 30, 1)},
        {"into the repeated hour, first occurrence", at(2025, 10, 25, 23), at(2025, 10, 26, 0, 30),
         150, utc(2025, 10, 26, 0, 30)},
        {"after the repeated hour", at(2025, 10, 26, 1), at(2025, 10, 26, 2), 3 * 60,
         utc(2025, 10, 26, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Entry e = entry(c.start, c.end);
        const Entry out = EntryTimes::settingEnd(e, c.minutes);
        EXPECT_EQ(out.start, c.start);
        EXPECT_EQ(out.end, c.newEnd);
        // moment() yields the same end as settingEnd without building a new entry.
        EXPECT_EQ(EntryTimes::moment(e, c.minutes), c.newEnd);
    }
    // A four-hour span across the spring change reads 22:00 to 03:00.
    const Entry spring =
        EntryTimes::settingEnd(entry(at(2025, 3, 29, 22), at(2025, 3, 29, 23)), 180);
    // 22:00 CET to 03:00 CEST is five clock hours but four real ones.
    EXPECT_DOUBLE_EQ(*spring.end - spring.start, 4 * 3600.0);
}

TEST(EntryTimes, RunningEntries)
{
    Entry running = entry(at(2025, 3, 12, 9, 30, 20), std::nullopt);
    running.pausedAt = at(2025, 3, 12, 11);
    // With no end, settingEnd returns the entry unchanged.
    EXPECT_EQ(EntryTimes::settingEnd(running, 60), running);
    EXPECT_EQ(EntryTimes::dayOffset(running), 0);

    // The start moves but the entry stays running and keeps its pausedAt.
    const Entry started = EntryTimes::settingStart(running, 23 * 60);
    EXPECT_EQ(started.start, at(2025, 3, 12, 23));
    EXPECT_FALSE(started.end);
    EXPECT_EQ(started.pausedAt, running.pausedAt);
    expectOtherFieldsKept(running, started);

    // Moving to 1 March keeps the start's clock time including its 20 seconds; the 05:00 of the
    // target is dropped.
    const Entry moved = EntryTimes::settingDay(running, at(2025, 3, 1, 5));
    EXPECT_EQ(moved.start, at(2025, 3, 1, 9, 30, 20));
    EXPECT_FALSE(moved.end);
}

TEST(EntryTimes, MovingDays)
{
    struct Case {
        const char* name;
        Moment start, end;
        Moment day;
        Moment newStart, newEnd;
    };
    // Clock times, seconds and the day offset carry over to the target day, e.g. 22:00 to 01:00
    // two days later stays two days apart in April. Clock times falling in the spring gap move
    // after it, and in the repeated autumn hour the first occurrence is taken.
    const Case cases[] = {
        {"clock times and seconds stay", at(2025, 3, 12, 13, 45, 27), at(2025, 3, 12, 15, 0, 3),
         at(2025, 1, 2, 23, 59), at(2025, 1, 2, 13, 45, 27), at(2025, 1, 2, 15, 0, 3)},
        {"a day offset of two stays", at(2025, 3, 12, 22), at(2025, 3, 14, 1), at(2025, 4, 1, 12),
         at(2025, 4, 1, 22), at(2025, 4, 3, 1)},
        {"onto the short day the length shrinks", at(2025, 3, 29, 1), at(2025, 3, 29, 4),
         at(2025, 3, 30, 12), at(2025, 3, 30, 1), at(2025, 3, 30, 4)},
        {"a start in the gap moves after it", at(2025, 3, 29, 2, 30), at(2025, 3, 29, 4),
         at(2025, 3, 30), utc(2025, 3, 30, 1), at(2025, 3, 30, 4)},
        {"onto the long day, the first of the repeated hour", at(2025, 10, 25, 2, 30),
         at(2025, 10, 25, 3, 30), at(2025, 10, 26, 20), utc(2025, 10, 26, 0, 30),
         at(2025, 10, 26, 3, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Entry e = entry(c.start, c.end);
        const Entry out = EntryTimes::settingDay(e, c.day);
        EXPECT_EQ(out.start, c.newStart);
        EXPECT_EQ(out.end, c.newEnd);
        // Moving a day never changes the day offset.
        EXPECT_EQ(EntryTimes::dayOffset(out), EntryTimes::dayOffset(e));
        // moveDay applied to the start alone gives the same moment as settingDay's start.
        EXPECT_EQ(EntryTimes::moveDay(c.start, c.day), c.newStart);
    }
    // 01:00 CET to 04:00 CEST on 30 March is three clock hours but two real ones.
    EXPECT_DOUBLE_EQ(
        EntryTimes::settingDay(entry(at(2025, 3, 29, 1), at(2025, 3, 29, 4)), at(2025, 3, 30))
                .end->secs -
            at(2025, 3, 30, 1).secs,
        2 * 3600.0);
}

TEST(EntryTimes, MinutesOfADay)
{
    // Seconds are dropped: 00:00:59 is minute 0, 23:59:59 is minute 1439.
    EXPECT_EQ(EntryTimes::minutes(at(2025, 3, 12, 0, 0, 59)), 0);
    EXPECT_EQ(EntryTimes::minutes(at(2025, 3, 12, 23, 59, 59)), 1439);
    // Both occurrences of 02:30 on the long day.
    EXPECT_EQ(EntryTimes::minutes(utc(2025, 10, 26, 0, 30)), 150);
    EXPECT_EQ(EntryTimes::minutes(utc(2025, 10, 26, 1, 30)), 150);
    // An end on the day before the start counts backwards.
    EXPECT_EQ(EntryTimes::dayOffset(entry(at(2025, 3, 12, 10), at(2025, 3, 11, 23))), -1);
    // 29 March to 31 March spans only 47 real hours because of the short day, but counts as two
    // calendar days.
    EXPECT_EQ(EntryTimes::dayOffset(entry(at(2025, 3, 29, 0), at(2025, 3, 31, 0))), 2);
}

TEST(EntryTimes, UtcZoneHasNoShortDays)
{
    // ZoneScope switches the local zone to UTC for this block; there 02:30 on 30 March exists, so
    // the start is not moved past a gap.
    ModelTesting::ZoneScope zone(QStringLiteral("UTC"));
    const Entry e = entry(utc(2025, 3, 30, 1), utc(2025, 3, 30, 3));
    const Entry out = EntryTimes::settingStart(e, 150);
    EXPECT_EQ(out.start, utc(2025, 3, 30, 2, 30));
    EXPECT_EQ(out.end, utc(2025, 3, 30, 3));
    // 00:59 is earlier than the 01:00 start, so the end lands on the next day.
    EXPECT_EQ(EntryTimes::settingEnd(e, 59).end, utc(2025, 3, 31, 0, 59));
}

TEST(EntryTimes, NonFiniteMomentsStayDefined)
{
    const double inf = std::numeric_limits<double>::infinity();
    // NaN, both infinities and a huge finite value must not crash the setters; their results are
    // not checked, only that minutes stays in 0..1439 and dayOffset is 0.
    for (double secs : {std::nan(""), inf, -inf, 1e300}) {
        SCOPED_TRACE(secs);
        const Entry e = entry(Moment(secs), Moment(secs));
        EntryTimes::settingStart(e, 600);
        EntryTimes::settingEnd(e, 600);
        EntryTimes::settingDay(e, Moment(secs));
        EntryTimes::settingDay(entry(at(2025, 1, 1), at(2025, 1, 2)), Moment(secs));
        EXPECT_GE(EntryTimes::minutes(Moment(secs)), 0);
        EXPECT_LE(EntryTimes::minutes(Moment(secs)), 1439);
        EXPECT_EQ(EntryTimes::dayOffset(e), 0);
    }
}
