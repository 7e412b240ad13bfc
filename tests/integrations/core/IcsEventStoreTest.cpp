// The calendar files on disk: a calendar made, events saved and committed, read back by a fresh
// store, fetched by overlap, edited, removed; what other programs put into a file is kept.
#include "integrations/core/MirrorFixture.h"

#include <QFileInfo>
#include <sys/stat.h>

namespace {

using Event = EventStore::Event;

// Adds three helpers to MirrorTest. makeCalendar has the store make a calendar and records it for
// calendarFile(). event builds a timed event carrying its own link URL. writeFile puts raw bytes
// in the calendars folder, the way another program would.
class IcsEventStoreTest : public MirrorTest {
protected:
    // A calendar made by the store, its identifier kept as the mirror keeps it.
    EventStore::Calendar makeCalendar(IcsEventStore& store, const char* title = "Tavrine")
    {
        EventStore::Calendar c;
        c.title = u(title);
        c.color = QStringLiteral("#007AFF");
        // saveCalendar fills in c.id, which the next line reads; nullopt means no error.
        EXPECT_EQ(store.saveCalendar(c), std::nullopt);
        // calendarFile() joins folder(), this id and ".ics", so fileBytes() and stored() then read
        // this calendar's file.
        calendarID = c.id;
        return c;
    }
    Event event(const EventStore::Calendar& c, const char* title, const char* start, double minutes,
                std::optional<QString> notes = std::nullopt)
    {
        Event e = EventStore::newEvent(c);
        e.title = u(title);
        e.notes = notes;
        e.start = utc(start);
        // Minutes become seconds: 90 minutes adds 5400 s, so a start of 11:00:00.750 ends at
        // 12:30:00.750. A negative count puts the end before the start, which
        // AnEventNeedsItsTimesInOrder relies on.
        e.end = *e.start + minutes * 60.0;
        // A fresh UUID in each URL lets the round trip match every event to its own link.
        e.url = QStringLiteral("mivra://entry/") + tav::Uuid::text(tav::Uuid::make());
        e.availability = EventStore::Availability::free;
        return e;
    }
    void writeFile(const QString& name, const QByteArray& text)
    {
        // mkpath makes the folder if it is missing, so a foreign file can be placed before the
        // store has made anything.
        QDir().mkpath(folder());
        QFile f(folder() + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
};

// An event without a title gives an empty string, so lists of titles compare directly with
// QStringList literals.
QStringList titlesOf(const QList<Event>& events)
{
    QStringList out;
    for (const Event& e : events)
        out << e.title.value_or(QString());
    return out;
}

TEST_F(IcsEventStoreTest, RoundTripOnDisk)
{
    // The folder is not there yet, but can be made; preparing makes it, private.
    EXPECT_EQ(ics.problem(), QString());
    EXPECT_FALSE(QFileInfo::exists(folder()));
    EXPECT_TRUE(ics.prepare());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder()).constData(), &st), 0);
    // Only the permission bits are compared; 0700 leaves the folder to its owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(ics.calendars().isEmpty());

    // A new calendar is written at once.
    const EventStore::Calendar cal = makeCalendar(ics);
    // The calendar's id is UUID text.
    EXPECT_EQ(tav::Uuid::parse(cal.id).has_value(), true);
    EXPECT_TRUE(cal.allowsContentModifications);
    // contentLines unfolds lines and drops empty ones, so this compares logical lines of a
    // calendar with no events yet.
    EXPECT_EQ(
        contentLines(fileBytes()),
        (QStringList{u("BEGIN:VCALENDAR"), u("PRODID:-//Tavrine//Tavrine//EN"), u("VERSION:2.0"),
                     u("X-WR-CALNAME:Tavrine"), u("COLOR:#007AFF"), u("END:VCALENDAR")}));

    // Saved events stay in memory until the commit.
    const QString longTitle = u("Очень длинное название проекта · Созвон с клиентом о сроках и "
                                "бюджете на следующий квартал");
    // The notes hold a comma, a semicolon, a backslash and a newline, each escaped in iCalendar
    // text. The .750 in the start checks that fractions are dropped.
    Event a = event(cal, "", "2025-03-10T11:00:00.750Z", 90, u("итог, план; \\ шаги\nвторой"));
    a.title = longTitle;
    Event b = event(cal, "Ревью", "2025-03-11T09:00:00Z", 30);
    Event c = event(cal, "Почта", "2025-03-12T23:30:00Z", 60);
    for (Event* e : {&a, &b, &c}) {
        ASSERT_EQ(ics.save(*e), std::nullopt);
        ASSERT_TRUE(e->identifier);
        EXPECT_NE(e->handle, 0u);
    }
    // No VEVENT in the file yet: save only stages, and commit writes.
    EXPECT_EQ(eventBlocks(fileBytes()).size(), 0);
    ASSERT_EQ(ics.commit(), std::nullopt);

    const QByteArray bytes = fileBytes();
    // CRLF line ends, lines folded at 75 octets.
    for (const QByteArray& line : bytes.split('\n')) {
        // Splitting at '\n' leaves each line ending in '\r'. The piece after the final newline is
        // empty.
        EXPECT_TRUE(line.isEmpty() || line.endsWith('\r')) << line.toStdString();
        // 75 octets of content plus the '\r' left by the split makes 76.
        EXPECT_LE(line.size(), 76) << line.toStdString();
    }
    const QList<QStringList> blocks = eventBlocks(bytes);
    ASSERT_EQ(blocks.size(), 3);
    EXPECT_EQ(valueOf(blocks[0], "UID"), *a.identifier);
    EXPECT_EQ(valueOf(blocks[0], "URL"), *a.url);
    EXPECT_EQ(valueOf(blocks[0], "SUMMARY"), longTitle);
    // Escaped forms: "," becomes "\,", ";" becomes "\;", one backslash becomes two, and a newline
    // becomes "\n".
    EXPECT_EQ(valueOf(blocks[0], "DESCRIPTION"), u("итог\\, план\\; \\\\ шаги\\nвторой"));
    // In whole seconds, rounded down.
    EXPECT_EQ(valueOf(blocks[0], "DTSTART"), u("20250310T110000Z"));
    // 11:00:00.750 plus 5400 s is 12:30:00.750, written as 123000 with the fraction dropped.
    EXPECT_EQ(valueOf(blocks[0], "DTEND"), u("20250310T123000Z"));
    EXPECT_EQ(valueOf(blocks[0], "TRANSP"), u("TRANSPARENT"));
    // DTSTAMP is the fixture clock's time, 2025-03-17 12:00 UTC, not a time of the event.
    EXPECT_EQ(valueOf(blocks[0], "DTSTAMP"), u("20250317T120000Z"));
    EXPECT_EQ(valueOf(blocks[1], "DESCRIPTION"), QString());
    // b has no notes. valueOf returns an empty string for a missing line as well, so this check
    // proves the DESCRIPTION line is absent.
    EXPECT_FALSE(blocks[1].join(u'|').contains(u("DESCRIPTION")));

    // A fresh store reads the same calendar and events back.
    IcsEventStore fresh(folder(), clock);
    const QList<EventStore::Calendar> calendars = fresh.calendars();
    ASSERT_EQ(calendars.size(), 1);
    EXPECT_EQ(calendars[0].id, cal.id);
    EXPECT_EQ(calendars[0].title, u("Tavrine"));
    EXPECT_EQ(calendars[0].color, u("#007AFF"));
    EXPECT_TRUE(calendars[0].allowsContentModifications);
    const QList<Event> all =
        fresh.events(Moment::distantPast(), Moment::distantFuture(), calendars);
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].identifier, a.identifier);
    EXPECT_EQ(all[0].url, a.url);
    EXPECT_EQ(all[0].title, longTitle);
    EXPECT_EQ(all[0].notes, a.notes);
    // The start comes back in whole seconds; the .750 was lost on writing.
    EXPECT_EQ(all[0].start, utc("2025-03-10T11:00:00Z"));
    EXPECT_EQ(all[0].end, utc("2025-03-10T12:30:00Z"));
    EXPECT_EQ(all[0].availability, EventStore::Availability::free);
    // A missing DESCRIPTION reads back as nullopt, not as an empty string.
    EXPECT_EQ(all[1].notes, std::nullopt);

    // Fetched by overlap with half-open intervals.
    struct Case {
        const char* from;
        const char* to;
        QStringList titles;
    };
    // a runs 11:00 to 12:30 on the 10th, so a range from 12:29:59 overlaps it by one second, while
    // a range from 12:30:00 does not. b starts at 09:00 on the 11th, so a range ending then misses
    // it and one ending at 09:00:01 finds it. c runs past midnight into the 13th, so that day
    // finds it.
    const Case cases[] = {
        {"2025-03-10T12:29:59Z", "2025-03-11T09:00:00Z", {longTitle}},
        {"2025-03-10T12:30:00Z", "2025-03-11T09:00:00Z", {}},
        {"2025-03-10T12:30:00Z", "2025-03-11T09:00:01Z", {u("Ревью")}},
        {"2025-03-13T00:00:00Z", "2025-03-14T00:00:00Z", {u("Почта")}},
        {"2025-03-01T00:00:00Z", "2025-04-01T00:00:00Z", {longTitle, u("Ревью"), u("Почта")}},
        {"2025-04-01T00:00:00Z", "2026-04-01T00:00:00Z", {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.from);
        EXPECT_EQ(titlesOf(fresh.events(utc(k.from), utc(k.to), calendars)), k.titles);
    }

    // Edit one, remove another, commit: the third stays as it was, byte for byte.
    Event edited = all[0];
    edited.title = u("Новое");
    edited.notes.reset();
    // Moving the clock on an hour shows which events get a new DTSTAMP: the edited one reads
    // 13:00.
    clock.advance(3600);
    ASSERT_EQ(fresh.save(edited), std::nullopt);
    ASSERT_EQ(fresh.remove(all[1]), std::nullopt);
    // The staged edit and removal leave the file untouched until commit.
    EXPECT_EQ(fileBytes(), bytes);
    ASSERT_EQ(fresh.commit(), std::nullopt);
    const QList<QStringList> after = eventBlocks(fileBytes());
    ASSERT_EQ(after.size(), 2);
    EXPECT_EQ(valueOf(after[0], "UID"), *a.identifier);
    EXPECT_EQ(valueOf(after[0], "SUMMARY"), u("Новое"));
    EXPECT_EQ(valueOf(after[0], "DTSTAMP"), u("20250317T130000Z"));
    EXPECT_FALSE(after[0].join(u'|').contains(u("DESCRIPTION")));
    // The untouched event keeps every line, its 12:00 DTSTAMP included.
    EXPECT_EQ(after[1], blocks[2]);
    EXPECT_EQ(titlesOf(stored()), (QStringList{u("Новое"), u("Почта")}));

    // A removed event is gone for the store too.
    Event removed = all[1];
    // Once the removal is committed, removing or saving that event again returns an error.
    EXPECT_NE(fresh.remove(removed), std::nullopt);
    EXPECT_NE(fresh.save(removed), std::nullopt);
}

TEST_F(IcsEventStoreTest, WhatOtherProgramsWroteIsKeptAndReadInItsZone)
{
    // A foreign file with its own PRODID, an unknown property, a Berlin VTIMEZONE, a zoned event,
    // a VTODO, an event with no UID that uses DURATION, and two events sharing a UID.
    writeFile(QStringLiteral("former.ics"),
              "BEGIN:VCALENDAR\r\nPRODID:-//Other//EN\r\nVERSION:2.0\r\nX-WR-CALNAME:Mivra\r\n"
              "X-OWN:kept\r\n"
              "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nBEGIN:STANDARD\r\n"
              "DTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
              "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\nBEGIN:DAYLIGHT\r\n"
              "DTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"
              "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n"
              "BEGIN:VEVENT\r\nUID:zoned\r\nX-FOO:bar\r\n"
              "DTSTART;TZID=Europe/Berlin:20250310T120000\r\n"
              "DTEND;TZID=Europe/Berlin:20250310T130000\r\nSUMMARY:В зоне\r\nEND:VEVENT\r\n"
              "BEGIN:VTODO\r\nUID:todo\r\nSUMMARY:Задача\r\nEND:VTODO\r\n"
              "BEGIN:VEVENT\r\nDTSTART:20250311T100000Z\r\nDURATION:PT45M\r\n"
              "SUMMARY:Без UID\r\nEND:VEVENT\r\n"
              "BEGIN:VEVENT\r\nUID:twice\r\nDTSTART:20250312T100000Z\r\n"
              "DTEND:20250312T110000Z\r\nSUMMARY:Первый\r\nEND:VEVENT\r\n"
              "BEGIN:VEVENT\r\nUID:twice\r\nDTSTART:20250313T100000Z\r\n"
              "DTEND:20250313T110000Z\r\nSUMMARY:Второй\r\nEND:VEVENT\r\n"
              "END:VCALENDAR\r\n");
    // The calendar's id is the file name without ".ics".
    std::optional<EventStore::Calendar> former = ics.calendar(QStringLiteral("former"));
    ASSERT_TRUE(former);
    EXPECT_EQ(former->title, u("Mivra"));
    const QList<Event> events =
        ics.events(Moment::distantPast(), Moment::distantFuture(), {*former});
    // Four VEVENTs; the VTODO is not read as an event.
    ASSERT_EQ(events.size(), 4);
    EXPECT_EQ(events[0].identifier, u("zoned"));
    // By the VTIMEZONE, daylight time starts on the last Sunday of March, so 10 March is still at
    // +0100 and 12:00 local is 11:00 UTC.
    EXPECT_EQ(events[0].start, utc("2025-03-10T11:00:00Z"));
    EXPECT_EQ(events[0].end, utc("2025-03-10T12:00:00Z"));
    // With no TRANSP line the event reads as busy.
    EXPECT_EQ(events[0].availability, EventStore::Availability::busy);
    // No UID, and a UID met before, name no event of their own.
    EXPECT_EQ(events[1].identifier, std::nullopt);
    // The end is DTSTART plus the 45 minutes of DURATION: 10:00 becomes 10:45.
    EXPECT_EQ(events[1].end, utc("2025-03-11T10:45:00Z"));
    EXPECT_EQ(events[2].identifier, u("twice"));
    EXPECT_EQ(events[3].identifier, std::nullopt);
    // Events without an identifier still get handles that tell them apart.
    EXPECT_NE(events[1].handle, events[3].handle);

    // Retitled and edited: the time is written in UTC; everything else stays.
    former->title = u("Tavrine");
    ASSERT_EQ(ics.saveCalendar(*former), std::nullopt);
    Event zoned = events[0];
    zoned.title = u("Переименовано");
    ASSERT_EQ(ics.save(zoned), std::nullopt);
    ASSERT_EQ(ics.commit(), std::nullopt);
    // Points calendarFile(), fileBytes() and stored() at former.ics.
    calendarID = QStringLiteral("former");
    const QStringList lines = contentLines(fileBytes());
    for (const char* kept :
         {"PRODID:-//Other//EN", "X-OWN:kept", "X-WR-CALNAME:Tavrine", "TZID:Europe/Berlin",
          "X-FOO:bar", "BEGIN:VTODO", "SUMMARY:Задача", "DURATION:PT45M", "SUMMARY:Второй",
          "DTSTART:20250310T110000Z", "SUMMARY:Переименовано"})
        EXPECT_TRUE(lines.contains(u(kept))) << kept;
    EXPECT_FALSE(lines.contains(u("X-WR-CALNAME:Mivra")));
    // The edited event's DTSTART is rewritten in UTC, so the zoned form is gone.
    EXPECT_FALSE(lines.contains(u("DTSTART;TZID=Europe/Berlin:20250310T120000")));
    // The events without a UID or with a repeated UID are still stored, in their file order.
    EXPECT_EQ(titlesOf(stored()),
              (QStringList{u("Переименовано"), u("Без UID"), u("Первый"), u("Второй")}));
}

TEST_F(IcsEventStoreTest, AFileChangedOnDiskIsReadAgain)
{
    const EventStore::Calendar cal = makeCalendar(ics);
    Event a = event(cal, "Первое", "2025-03-10T11:00:00Z", 30);
    ASSERT_EQ(ics.save(a), std::nullopt);
    ASSERT_EQ(ics.commit(), std::nullopt);

    // Another writer: the event is gone from the file.
    IcsEventStore other(folder(), clock);
    const QList<Event> seen = other.events(Moment::distantPast(), Moment::distantFuture(), {cal});
    ASSERT_EQ(seen.size(), 1);
    ASSERT_EQ(other.remove(seen[0]), std::nullopt);
    Event b = event(cal, "Второе", "2025-03-11T11:00:00Z", 30);
    ASSERT_EQ(other.save(b), std::nullopt);
    ASSERT_EQ(other.commit(), std::nullopt);

    // ics read the file before the other store rewrote it; it reads the file again and finds only
    // b.
    EXPECT_EQ(titlesOf(ics.events(Moment::distantPast(), Moment::distantFuture(), {cal})),
              QStringList{u("Второе")});
    // The calendar deleted by hand is gone.
    ASSERT_TRUE(QFile::remove(calendarFile()));
    // With its file deleted by hand, the calendar cannot be found by id or in the list.
    EXPECT_EQ(ics.calendar(cal.id), std::nullopt);
    EXPECT_TRUE(ics.calendars().isEmpty());
}

TEST_F(IcsEventStoreTest, ADamagedFileIsNoCalendarAndIsLeftAlone)
{
    // The first line is BEGIN:VCAL, not BEGIN:VCALENDAR.
    const QByteArray damaged("BEGIN:VCAL\r\nnot a calendar\r\n");
    writeFile(QStringLiteral("broken.ics"), damaged);
    writeFile(QStringLiteral("empty.ics"), QByteArray());
    // Neither the damaged file nor the empty one counts as a calendar.
    EXPECT_TRUE(ics.calendars().isEmpty());
    EXPECT_EQ(ics.calendar(QStringLiteral("broken")), std::nullopt);
    makeCalendar(ics);
    EXPECT_EQ(ics.calendars().size(), 1);
    QFile f(folder() + QStringLiteral("/broken.ics"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Making a new calendar left the damaged file's bytes as they were.
    EXPECT_EQ(f.readAll(), damaged);
}

TEST_F(IcsEventStoreTest, AFailedCommitDropsWhatWasStagedAndLeavesTheFile)
{
    const EventStore::Calendar cal = makeCalendar(ics);
    Event a = event(cal, "Записано", "2025-03-10T11:00:00Z", 30);
    ASSERT_EQ(ics.save(a), std::nullopt);
    ASSERT_EQ(ics.commit(), std::nullopt);
    const QByteArray before = fileBytes();

    // The folder taken away and a file in its place: nothing can be written there.
    const QString aside = dir.filePath(QStringLiteral("aside"));
    // Moves the folder aside and puts a plain file at its path.
    ASSERT_TRUE(QDir().rename(folder(), aside));
    QFile blocker(folder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // problem() reports the folder's path at the start of its text.
    EXPECT_TRUE(ics.problem().startsWith(folder())) << ics.problem().toStdString();

    Event b = event(cal, "Не записано", "2025-03-11T11:00:00Z", 30);
    // Staging still succeeds, since save does not touch the disk.
    ASSERT_EQ(ics.save(b), std::nullopt);
    const EventStore::Error error = ics.commit();
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->startsWith(folder())) << error->toStdString();

    ASSERT_TRUE(QFile::remove(folder()));
    ASSERT_TRUE(QDir().rename(aside, folder()));
    // Once the folder is back, the file is as the last good commit left it.
    EXPECT_EQ(fileBytes(), before);
    // The failed commit dropped b, so only a is read.
    EXPECT_EQ(titlesOf(ics.events(Moment::distantPast(), Moment::distantFuture(), {cal})),
              QStringList{u("Записано")});
}

TEST_F(IcsEventStoreTest, TheFolderCanBeUsedWhereItIsOrCanBeMade)
{
    // A file where the folder should be.
    QDir().mkpath(dir.path());
    QFile blocker(folder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // With a file at the folder's path, problem() is set, prepare fails and saveCalendar returns
    // an error.
    EXPECT_FALSE(ics.problem().isEmpty());
    EXPECT_FALSE(ics.prepare());
    EventStore::Calendar c;
    c.title = u("Tavrine");
    EXPECT_NE(ics.saveCalendar(c), std::nullopt);

    // Several folders deep that are not there yet: they can be made.
    IcsEventStore deep(dir.filePath(QStringLiteral("a/b/c")), clock);
    EXPECT_TRUE(deep.problem().isEmpty());
}

TEST_F(IcsEventStoreTest, AnEventNeedsItsTimesInOrder)
{
    const EventStore::Calendar cal = makeCalendar(ics);
    // An end five minutes before the start is refused.
    Event backwards = event(cal, "Назад", "2025-03-10T11:00:00Z", -5);
    EXPECT_NE(ics.save(backwards), std::nullopt);
    Event none = EventStore::newEvent(cal);
    // An event made by newEvent with no title or times set is refused.
    EXPECT_NE(ics.save(none), std::nullopt);
    Event nowhere = event(cal, "Нигде", "2025-03-10T11:00:00Z", 5);
    nowhere.calendarID = QStringLiteral("../elsewhere");
    // Save is refused when the calendar id is "../elsewhere".
    EXPECT_NE(ics.save(nowhere), std::nullopt);
    // An event of no length is found in the one interval its start lies in.
    Event point = event(cal, "Точка", "2025-03-10T11:00:00Z", 0);
    ASSERT_EQ(ics.save(point), std::nullopt);
    // The range ends at the point's start, 11:00, so it is excluded. A range starting at 11:00
    // holds it.
    EXPECT_EQ(ics.events(utc("2025-03-10T10:00:00Z"), utc("2025-03-10T11:00:00Z"), {cal}).size(),
              0);
    EXPECT_EQ(ics.events(utc("2025-03-10T11:00:00Z"), utc("2025-03-10T12:00:00Z"), {cal}).size(),
              1);
}

} // namespace
