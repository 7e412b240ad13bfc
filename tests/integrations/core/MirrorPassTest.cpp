// The rules of one pass of the mirror, on the calendar files of a temporary folder; the fake
// store only where the files cannot fail the way a test needs.
#include "integrations/core/MirrorFixture.h"

#include <QFileInfo>

#include <atomic>
#include <sys/stat.h>

namespace {

using Event = EventStore::Event;
using End = MirrorPass::Outcome::End;
constexpr double kDay = 86400.0;

class MirrorPassTest : public MirrorTest {
protected:
    // An event of the program's calendar written by hand (not by a pass).
    Event put(const char* title, Moment start, double minutes, std::optional<QString> url)
    {
        const std::optional<EventStore::Calendar> cal = ics.calendar(calendarID);
        EXPECT_TRUE(cal);
        Event e = EventStore::newEvent(*cal);
        e.title = u(title);
        e.start = start;
        e.end = start + minutes * 60.0;
        e.url = std::move(url);
        EXPECT_EQ(ics.save(e), std::nullopt);
        EXPECT_EQ(ics.commit(), std::nullopt);
        return e;
    }
};

TEST(MirrorTitles, ProjectAndTitleMakeTheEventTitle)
{
    const QUuid site = tav::Uuid::make();
    const QHash<QUuid, QString> names{{site, u("Сайт")}};
    struct Case {
        std::optional<QUuid> project;
        const char* title;
        const char* expected;
    };
    const Case cases[] = {
        {site, "Вёрстка", "Сайт · Вёрстка"},
        {site, "", "Сайт"},
        {std::nullopt, "Вёрстка", "Вёрстка"},
        {std::nullopt, "", "Tavrine"},
        // A project that is not there counts as none.
        {tav::Uuid::make(), "", "Tavrine"},
        // Nothing is trimmed.
        {site, " пробел ", "Сайт ·  пробел "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Entry e;
        e.projectID = c.project;
        e.title = u(c.title);
        EXPECT_EQ(MirrorPass::title(e, names), u(c.expected));
    }
}

TEST(MirrorLinks, TheLastComponentOfAMivraUrlIsItsKey)
{
    const QUuid id = QUuid::fromString(u("0f8e9b5a-1234-4567-89ab-0123456789ab"));
    EXPECT_EQ(MirrorPass::link(id), u("mivra://entry/0F8E9B5A-1234-4567-89AB-0123456789AB"));
    struct Case {
        const char* url;
        std::optional<const char*> key;
    };
    const Case cases[] = {
        {"mivra://entry/ABC", "ABC"},
        {"MIVRA://entry/ABC", "ABC"},
        {"mivra://other/x/ABC/", "ABC"},
        {"mivra:ABC", "ABC"},
        {"mivra://entry/A%20B", "A B"},
        {"mivra://entry/ABC?x=1#y", "ABC"},
        {"mivra://entry", ""},
        {"https://entry/ABC", std::nullopt},
        {"entry/ABC", std::nullopt},
        {":ABC", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const std::optional<QString> key = MirrorPass::linkKey(u(c.url));
        EXPECT_EQ(key, c.key ? std::optional<QString>(u(*c.key)) : std::nullopt);
    }
}

TEST_F(MirrorPassTest, FinishedEntriesGetOneEventEachAndTheRunningOneNone)
{
    const QUuid site = project("Сайт");
    Entry running = finished("Идёт", clock.now() - 600, 0);
    running.end.reset();
    entries = {running, finished("Вёрстка", utc("2025-03-14T09:00:00Z"), 90, site, "итог"),
               finished("", utc("2025-03-13T09:00:00Z"), 30, site),
               finished("", utc("2025-03-12T09:00:00.5Z"), 45)};

    const MirrorPass::Outcome first = pass();
    EXPECT_EQ(first.end, End::done);
    EXPECT_TRUE(first.complete);
    EXPECT_EQ(first.saved, 3);
    EXPECT_TRUE(first.committed);
    ASSERT_TRUE(first.calendarID);
    EXPECT_EQ(ics.calendar(calendarID)->title, u("Tavrine"));
    EXPECT_EQ(ics.calendar(calendarID)->color, u("#007AFF"));
    // The window starts at the earliest entry; the day of margin is not stored.
    EXPECT_EQ(from, utc("2025-03-12T09:00:00.5Z"));
    EXPECT_EQ(storedTitles(), (QStringList{u("Сайт · Вёрстка"), u("Сайт"), u("Tavrine")}));
    const std::optional<Event> e = eventOf(entries[1]);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->notes, u("итог"));
    EXPECT_EQ(e->start, entries[1].start);
    EXPECT_EQ(e->end, *entries[1].end);
    EXPECT_EQ(e->availability, EventStore::Availability::free);
    EXPECT_EQ(eventOf(entries[2])->notes, std::nullopt);
    EXPECT_EQ(eventOf(running), std::nullopt);

    // Unchanged entries: the pass stops at the signature and reads no calendar.
    const QByteArray bytes = fileBytes();
    const MirrorPass::Outcome again = pass(fake);
    EXPECT_EQ(again.end, End::unchanged);
    EXPECT_EQ(fake.fetches, 0);
    EXPECT_EQ(again.signature, first.signature);
    // Nor does a change of the running entry or of a project not used.
    entries[0].title = u("Другое");
    project("Новый");
    EXPECT_EQ(pass(fake).end, End::unchanged);
    // Done again from scratch (after a launch), it finds every event as it should be.
    const MirrorPass::Outcome full = fullPass(fake);
    EXPECT_EQ(full.end, End::done);
    EXPECT_EQ(full.saved + full.removed, 0);
    EXPECT_FALSE(full.committed);
    EXPECT_EQ(fileBytes(), bytes);
}

TEST_F(MirrorPassTest, ChangesUnderASecondRewriteNothingButChangeTheSignature)
{
    // The file holds whole seconds: 09:00:00 and 09:30:00.
    entries = {finished("Созвон", utc("2025-03-14T09:00:00.2Z"), 30)};
    const quint64 before = pass().signature;
    const QByteArray bytes = fileBytes();
    // Back across a second: another signature, but still within a second of the file's times.
    entries[0].start = utc("2025-03-14T08:59:59.9Z");
    entries[0].end = *entries[0].end - 0.3;
    const MirrorPass::Outcome o = pass();
    EXPECT_NE(o.signature, before);
    EXPECT_EQ(o.end, End::done);
    EXPECT_EQ(o.saved, 0);
    EXPECT_FALSE(o.committed);
    EXPECT_EQ(fileBytes(), bytes);
}

TEST_F(MirrorPassTest, EditsDeletionsAndRestoresFollowTheEntries)
{
    const QUuid site = project("Сайт");
    entries = {finished("Вёрстка", utc("2025-03-14T09:00:00Z"), 90, site),
               finished("Ревью", utc("2025-03-13T09:00:00Z"), 30, site),
               finished("Почта", utc("2025-03-12T09:00:00Z"), 15)};
    pass();
    const QString firstUID = *eventOf(entries[0])->identifier;

    // A renamed project retitles the events of all its entries; a new note is written.
    projects[site] = u("Лендинг");
    entries[2].note = u("ответить");
    MirrorPass::Outcome o = pass();
    EXPECT_EQ(o.saved, 3);
    EXPECT_EQ(storedTitles(),
              (QStringList{u("Лендинг · Вёрстка"), u("Лендинг · Ревью"), u("Почта")}));
    EXPECT_EQ(eventOf(entries[2])->notes, u("ответить"));
    // Edited in place.
    EXPECT_EQ(eventOf(entries[0])->identifier, firstUID);

    // Deleted (into the archive): its event goes.
    const Entry gone = entries.takeAt(1);
    o = pass();
    EXPECT_EQ(o.removed, 1);
    EXPECT_EQ(eventOf(gone), std::nullopt);
    EXPECT_EQ(stored().size(), 2);

    // Restored: a new event with the same link.
    entries.insert(1, gone);
    o = pass();
    EXPECT_EQ(o.saved, 1);
    const std::optional<Event> back = eventOf(gone);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->url, MirrorPass::link(gone.id));
    EXPECT_EQ(back->title, u("Лендинг · Ревью"));
}

TEST_F(MirrorPassTest, ASecondEventOfAnEntryIsRemovedAndTheFirstUsed)
{
    entries = {finished("Созвон", utc("2025-03-14T09:00:00Z"), 30)};
    pass();
    const Event first = *eventOf(entries[0]);
    const Event second =
        put("Копия", utc("2025-03-14T10:00:00Z"), 30, MirrorPass::link(entries[0].id));
    entries[0].note = u("заметка");
    const MirrorPass::Outcome o = pass();
    EXPECT_EQ(o.saved, 1);
    EXPECT_EQ(o.removed, 1);
    const QList<Event> left = stored();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].identifier, first.identifier);
    EXPECT_EQ(left[0].notes, u("заметка"));
}

TEST_F(MirrorPassTest, AnEventThatLostItsLinkIsAdoptedAndOthersAreLeftAlone)
{
    entries = {finished("Созвон", utc("2025-03-14T09:00:00Z"), 30)};
    pass();
    // The linked event is gone; one without a link matches within a second; others do not.
    ASSERT_EQ(ics.remove(*eventOf(entries[0])), std::nullopt);
    ASSERT_EQ(ics.commit(), std::nullopt);
    const Event lost = put("Созвон", utc("2025-03-14T09:00:00.6Z"), 30, std::nullopt);
    const Event moved = put("Созвон", utc("2025-03-14T09:00:01Z"), 30, std::nullopt);
    const Event foreign = put("Созвон", utc("2025-03-14T09:00:00Z"), 30, u("https://x/y"));
    const Event wrongTitle = put("Другое", utc("2025-03-14T09:00:00Z"), 30, std::nullopt);
    entries[0].note = u("итог");

    const MirrorPass::Outcome o = fullPass();
    EXPECT_EQ(o.saved, 1);
    EXPECT_EQ(o.removed, 0);
    const QList<Event> all = stored();
    ASSERT_EQ(all.size(), 4);
    for (const Event& e : all) {
        SCOPED_TRACE(e.identifier->toStdString());
        // The adopted one is written, and gets no link; the others are as they were.
        EXPECT_EQ(e.notes, e.identifier == lost.identifier ? std::optional<QString>(u("итог"))
                                                           : std::nullopt);
        if (e.identifier == lost.identifier) EXPECT_EQ(e.url, std::nullopt);
        if (e.identifier == foreign.identifier) EXPECT_EQ(e.url, u("https://x/y"));
        if (e.identifier == moved.identifier) EXPECT_EQ(e.title, u("Созвон"));
        if (e.identifier == wrongTitle.identifier) EXPECT_EQ(e.title, u("Другое"));
    }
    // Found again by title and times: nothing more to write.
    const MirrorPass::Outcome again = fullPass();
    EXPECT_EQ(again.saved + again.removed, 0);
}

TEST_F(MirrorPassTest, LinksToNoEntryAreRemoved)
{
    entries = {finished("Созвон", utc("2025-03-14T09:00:00Z"), 30)};
    pass();
    put("Ничей", utc("2025-03-13T09:00:00Z"), 30, MirrorPass::link(tav::Uuid::make()));
    put("Строчные", utc("2025-03-13T10:00:00Z"), 30,
        u("mivra://entry/") + tav::Uuid::text(entries[0].id).toLower());
    put("Не UUID", utc("2025-03-13T11:00:00Z"), 30, u("mivra://entry/abc"));
    const MirrorPass::Outcome o = fullPass();
    EXPECT_EQ(o.removed, 3);
    EXPECT_EQ(storedTitles(), QStringList{u("Созвон")});
}

TEST_F(MirrorPassTest, WithoutFinishedEntriesTheWindowStarts31DaysBack)
{
    entries = {finished("Созвон", utc("2025-03-14T09:00:00Z"), 30)};
    pass();
    from.reset();
    const Event inside =
        put("Внутри", clock.now() - 30.5 * kDay, 30, MirrorPass::link(tav::Uuid::make()));
    const Event outside =
        put("Снаружи", clock.now() - 31.5 * kDay, 30, MirrorPass::link(tav::Uuid::make()));
    entries.clear();
    const MirrorPass::Outcome o = pass();
    EXPECT_EQ(from, clock.now() - 30 * kDay);
    EXPECT_EQ(o.removed, 2); // "Созвон" and "Внутри"
    EXPECT_EQ(storedTitles(), QStringList{u("Снаружи")});
}

TEST_F(MirrorPassTest, TheWindowStartStaysPutFromPassToPass)
{
    entries = {finished("Созвон", utc("2025-03-14T09:00:00Z"), 30)};
    pass();
    const std::optional<Moment> first = from;
    for (int i = 0; i < 3; ++i) {
        entries[0].note = QString::number(i);
        EXPECT_EQ(pass().end, End::done);
        EXPECT_EQ(from, first);
    }
    // An earlier start stored before is kept, and covers the events after it.
    from = utc("2025-01-01T00:00:00Z");
    const Event old =
        put("Старое", utc("2025-01-01T12:00:00Z"), 30, MirrorPass::link(tav::Uuid::make()));
    entries[0].note = u("ещё");
    const MirrorPass::Outcome o = pass();
    EXPECT_EQ(from, utc("2025-01-01T00:00:00Z"));
    EXPECT_EQ(o.removed, 1);
    EXPECT_EQ(storedTitles(), QStringList{u("Созвон")});
}

TEST_F(MirrorPassTest, AnEntryAheadOfNowGetsOneEvent)
{
    entries = {finished("Завтра", clock.now() + 3 * kDay, 60),
               finished("Сегодня", clock.now() - 3600, 30)};
    for (int i = 0; i < 3; ++i) {
        entries[1].note = QString::number(i);
        const MirrorPass::Outcome o = pass();
        EXPECT_EQ(o.removed, 0);
    }
    EXPECT_EQ(storedTitles(), (QStringList{u("Завтра"), u("Сегодня")}));
}

TEST_F(MirrorPassTest, AnEventAcrossTwoFetchesIsTakenOnce)
{
    // The window starts a day before the earliest entry; its first year ends inside the long
    // entry.
    const Moment earliest = utc("2023-03-01T00:00:00Z");
    const Moment border = earliest - kDay + MirrorPass::chunk;
    entries = {finished("Через границу", border - 3600, 120), finished("Начало", earliest, 30)};
    pass();
    ASSERT_EQ(stored().size(), 2);
    const MirrorPass::Outcome o = fullPass(fake);
    EXPECT_EQ(fake.fetches, 3);
    EXPECT_EQ(o.saved + o.removed, 0);
    EXPECT_EQ(stored().size(), 2);
}

TEST_F(MirrorPassTest, TheNextPassTakesWhatTheLastLeftWhileTheFileIsUnchanged)
{
    // A link to no entry, beyond the window of the first pass: the window reaches it later.
    entries = {finished("Созвон", utc("2025-03-14T09:00:00Z"), 30),
               finished("Ревью", utc("2025-03-13T09:00:00Z"), 30)};
    pass();
    const Event ahead =
        put("Впереди", clock.now() + 3 * kDay, 30, MirrorPass::link(tav::Uuid::make()));
    entries[0].note = u("сначала");
    EXPECT_FALSE(pass().remembered);

    // Unchanged since: taken from the last pass, and what it writes is what a full pass would.
    entries[1].note = u("потом");
    entries.prepend(finished("Новое", utc("2025-03-15T09:00:00Z"), 30));
    MirrorPass::Outcome o = pass(fake);
    EXPECT_TRUE(o.remembered);
    EXPECT_EQ(fake.fetches, 0);
    EXPECT_EQ(o.saved, 2);
    EXPECT_EQ(storedTitles(), (QStringList{u("Созвон"), u("Ревью"), u("Впереди"), u("Новое")}));
    EXPECT_EQ(eventOf(entries[2])->notes, u("потом"));
    const QByteArray bytes = fileBytes();
    MirrorPass::Outcome full = fullPass();
    EXPECT_EQ(full.saved + full.removed, 0);
    EXPECT_EQ(fileBytes(), bytes);

    // Time passes: the window reaches the stray link, read from the part of the window that
    // is new, and removed as a full pass removes it.
    pass();
    clock.advance(3 * kDay);
    entries[0].note = u("позже");
    o = pass(fake);
    EXPECT_TRUE(o.remembered);
    EXPECT_EQ(o.removed, 1);
    EXPECT_EQ(storedTitles(), (QStringList{u("Созвон"), u("Ревью"), u("Новое")}));

    // The file changed by someone else: read again, and the event deleted there comes back.
    IcsEventStore other(folder(), clock);
    ASSERT_EQ(other.remove(*eventOf(entries[1])), std::nullopt);
    ASSERT_EQ(other.commit(), std::nullopt);
    entries[0].note = u("ещё");
    o = pass();
    EXPECT_FALSE(o.remembered);
    EXPECT_EQ(o.saved, 2);
    EXPECT_EQ(storedTitles(), (QStringList{u("Ревью"), u("Новое"), u("Созвон")}));
}

TEST_F(MirrorPassTest, TheProgramsCalendarIsFoundMadeOrTakenOver)
{
    entries = {finished("Созвон", utc("2025-03-14T09:00:00Z"), 30)};
    pass();
    const QString made = calendarID;

    // Found by its stored identifier: nothing more to store.
    last.reset();
    EXPECT_EQ(pass().calendarID, std::nullopt);

    // Deleted by hand: a writable calendar with the title is taken (a read-only one is not).
    EventStore::Calendar readOnly{QString(), u("Tavrine"), QString(), true};
    ASSERT_EQ(ics.saveCalendar(readOnly), std::nullopt);
    fake.readOnly.insert(readOnly.id);
    EventStore::Calendar other{QString(), u("Tavrine"), QString(), true};
    ASSERT_EQ(ics.saveCalendar(other), std::nullopt);
    ASSERT_TRUE(QFile::remove(folder() + u'/' + made + QStringLiteral(".ics")));
    MirrorPass::Outcome o = fullPass(fake);
    ASSERT_TRUE(o.calendarID);
    EXPECT_EQ(*o.calendarID, other.id);
    EXPECT_EQ(storedTitles(), QStringList{u("Созвон")});

    // The former product's calendar under the stored identifier is retitled and used.
    EventStore::Calendar former{QString(), u("Mivra"), QString(), true};
    ASSERT_EQ(ics.saveCalendar(former), std::nullopt);
    calendarID = former.id;
    o = fullPass();
    EXPECT_EQ(o.calendarID, std::nullopt);
    EXPECT_EQ(ics.calendar(former.id)->title, u("Tavrine"));
    EXPECT_EQ(storedTitles(), QStringList{u("Созвон")});

    // None found and none can be made.
    calendarID.clear();
    fake.readOnly.insert(other.id);
    fake.readOnly.insert(former.id);
    fake.failCalendarSave = u("диск полон");
    o = fullPass(fake);
    EXPECT_EQ(o.end, End::noCalendar);
    EXPECT_FALSE(o.complete);
    EXPECT_EQ(log, QStringList{u("Tavrine: не удалось создать календарь")});
}

// A damaged calendar file is kept aside, and the calendar written whole again under its own
// name, where a desktop calendar subscribed to it goes on finding it.
TEST_F(MirrorPassTest, ADamagedCalendarIsWrittenAgainUnderItsOwnName)
{
    entries = {finished("Созвон", utc("2025-03-14T09:00:00Z"), 30),
               finished("Ревью", utc("2025-03-13T09:00:00Z"), 45, std::nullopt, "итог")};
    pass();
    const QString id = calendarID;
    const QByteArray whole = fileBytes();
    struct Case {
        const char* name;
        QByteArray bytes;
        // Found by a pass after a launch; else by the next pass of the same run.
        bool launch;
    };
    static const char binary[] = "\x00\xff\xfenot a calendar\r\n";
    const Case cases[] = {
        {"empty", QByteArray(), true},
        {"cut", whole.left(whole.indexOf("BEGIN:VEVENT") / 2), false},
        {"cut in an event", whole.left(whole.lastIndexOf("SUMMARY")), true},
        {"no calendar", QByteArray(binary, sizeof binary - 1), true},
        {"another component", "BEGIN:VEVENT\r\nUID:x\r\nEND:VEVENT\r\n", false},
    };
    QStringList aside;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        clock.advance(60);
        {
            QFile f(calendarFile());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(k.bytes), k.bytes.size());
        }
        log.clear();
        entries[0].note = u(k.name);
        const MirrorPass::Outcome o = k.launch ? fullPass() : pass();
        EXPECT_EQ(o.end, End::done);
        EXPECT_TRUE(o.complete);
        EXPECT_FALSE(o.remembered);
        // The same calendar: nothing new to store.
        EXPECT_EQ(o.calendarID, std::nullopt);
        EXPECT_EQ(calendarID, id);
        EXPECT_EQ(o.saved, 2);
        EXPECT_EQ(storedTitles(), (QStringList{u("Созвон"), u("Ревью")}));
        EXPECT_EQ(eventOf(entries[1])->notes, u("итог"));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(calendarFile()).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);

        // The damaged file as it was, beside it.
        const QString kept =
            id + QStringLiteral(".ics.broken-") + QString::number(qint64(clock.now().secs));
        aside << kept;
        QFile f(folder() + u'/' + kept);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), k.bytes);
        EXPECT_EQ(log, QStringList{u("Tavrine: файл календаря повреждён и записан заново, прежний "
                                     "сохранён как ") +
                                   f.fileName()});
        EXPECT_EQ(QDir(folder()).entryList(QDir::Files, QDir::Name),
                  QStringList{id + QStringLiteral(".ics")} << aside);
        // What the folder's scan (and a desktop calendar on the folder) takes for a calendar is
        // the calendar alone.
        EXPECT_EQ(QDir(folder()).entryList({QStringLiteral("*.ics")}, QDir::Files),
                  QStringList{id + QStringLiteral(".ics")});
        EXPECT_EQ(ics.calendars().size(), 1);
    }

    // Damaged again within the same second: the name taken is not overwritten.
    QFile(calendarFile()).resize(0);
    entries[0].note = u("снова");
    pass();
    EXPECT_TRUE(QFile::exists(folder() + u'/' + aside.last() + QStringLiteral("-1")));
    EXPECT_EQ(QFileInfo(folder() + u'/' + aside.last()).size(), cases[4].bytes.size());
    EXPECT_EQ(storedTitles(), (QStringList{u("Созвон"), u("Ревью")}));

    // It cannot be written again: the damaged file stays where it is, and no other calendar is
    // made in its place.
    QFile(calendarFile()).resize(0);
    fake.failCalendarSave = u("диск полон");
    log.clear();
    const MirrorPass::Outcome o = fullPass(fake);
    EXPECT_EQ(o.end, End::noCalendar);
    EXPECT_EQ(o.calendarID, std::nullopt);
    EXPECT_EQ(QFileInfo(calendarFile()).size(), 0);
    EXPECT_EQ(log,
              (QStringList{u("Tavrine: файл календаря повреждён и не записан заново: диск полон"),
                           u("Tavrine: не удалось создать календарь")}));
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).size(), aside.size() + 2);
}

TEST_F(MirrorPassTest, AFailedSaveIsLoggedOnceAndTheOthersAreWritten)
{
    entries = {finished("Первое", utc("2025-03-14T09:00:00Z"), 30),
               finished("Сломанное", utc("2025-03-13T09:00:00Z"), 30),
               finished("Третье", utc("2025-03-12T09:00:00Z"), 30)};
    fake.failSave = [](const Event& e) -> std::optional<QString> {
        if (e.title == u("Сломанное")) return u("нет места");
        return std::nullopt;
    };
    const MirrorPass::Outcome o = pass(fake);
    EXPECT_EQ(o.end, End::done);
    EXPECT_FALSE(o.complete);
    EXPECT_EQ(o.saved, 2);
    EXPECT_TRUE(o.committed);
    EXPECT_EQ(log, QStringList{u("Tavrine: не удалось сохранить событие: нет места")});
    EXPECT_EQ(storedTitles(), (QStringList{u("Первое"), u("Третье")}));
    // Not recorded: the next pass tries again, and writes it once it can.
    EXPECT_EQ(last, std::nullopt);
    fake.failSave = nullptr;
    const MirrorPass::Outcome retry = pass(fake);
    EXPECT_TRUE(retry.complete);
    EXPECT_EQ(retry.saved, 1);
    EXPECT_EQ(storedTitles(), (QStringList{u("Первое"), u("Третье"), u("Сломанное")}));
}

TEST_F(MirrorPassTest, AFailedCommitIsLoggedAndTriedAgain)
{
    entries = {finished("Первое", utc("2025-03-14T09:00:00Z"), 30)};
    pass();
    entries.prepend(finished("Второе", utc("2025-03-15T09:00:00Z"), 30));
    fake.failCommit = u("Read-only file system");
    const MirrorPass::Outcome o = pass(fake);
    EXPECT_EQ(o.end, End::done);
    EXPECT_FALSE(o.complete);
    EXPECT_FALSE(o.committed);
    EXPECT_EQ(log, QStringList{u("Tavrine: календарь не сохранён: Read-only file system")});
    EXPECT_EQ(storedTitles(), QStringList{u("Первое")});

    // The store forgot what it staged; the next pass writes it again.
    fake.failCommit.reset();
    const MirrorPass::Outcome retry = pass(fake);
    EXPECT_FALSE(retry.remembered);
    EXPECT_TRUE(retry.complete);
    EXPECT_EQ(retry.saved, 1);
    EXPECT_EQ(storedTitles(), (QStringList{u("Первое"), u("Второе")}));
}

TEST_F(MirrorPassTest, AReadOnlyCalendarRefusesEveryEventWithOneLogLine)
{
    entries = {finished("Первое", utc("2025-03-14T09:00:00Z"), 30)};
    pass();
    fake.readOnly.insert(calendarID);
    entries = {finished("Второе", utc("2025-03-15T09:00:00Z"), 30),
               finished("Третье", utc("2025-03-16T09:00:00Z"), 30)};
    const MirrorPass::Outcome o = pass(fake);
    EXPECT_EQ(o.end, End::done);
    EXPECT_FALSE(o.complete);
    EXPECT_EQ(o.saved, 0);
    EXPECT_EQ(log,
              QStringList{u("Tavrine: не удалось сохранить событие: the calendar is read-only")});
    EXPECT_EQ(storedTitles(), QStringList{u("Первое")});
}

TEST_F(MirrorPassTest, AStoppedPassCommitsNothing)
{
    for (int i = 0; i < 600; ++i)
        entries.append(finished("Запись", utc("2025-03-14T09:00:00Z") - i * 3600.0, 30));
    ASSERT_EQ(pass().saved, 600);
    const QByteArray bytes = fileBytes();
    for (Entry& e : entries)
        e.note = u("новое");
    const std::atomic<bool> stop{true};
    MirrorPass::Input in;
    in.entries = entries;
    in.now = clock.now();
    in.calendarID = calendarID;
    in.from = from;
    in.stop = &stop;
    const MirrorPass::Outcome o = MirrorPass::run(ics, in);
    EXPECT_EQ(o.end, End::stopped);
    EXPECT_FALSE(o.committed);
    EXPECT_EQ(fileBytes(), bytes);
    // Nothing staged is left behind for the next commit.
    EXPECT_EQ(ics.commit(), std::nullopt);
    EXPECT_EQ(fileBytes(), bytes);
}

} // namespace
