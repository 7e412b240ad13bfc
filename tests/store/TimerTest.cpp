/*
 * Exercises the Store timer: starting from the drafts or from given values, smart-input reading of
 * the draft, start and stop clicks, pausing, dropping sub-second entries, setTimer, finishIfDue
 * and how the running entry is tracked. Tests drive the fixture's fake clock, read the newest
 * entry through first(), check clicks through the recorded m_sounds and undo offers through
 * offered(). runningIndex must point at the first entry without an end.
 */
#include "TimelineFixture.h"

namespace {

// Adds projects through the store so smart input can match them by name; first() is the newest
// entry, where a start puts the new one.
class TimerTest : public TimelineTest {
protected:
    Project project(const char* name, bool archived = false)
    {
        Project p = store().addProject(u8(name), ProjectColor());
        if (archived) store().setArchived(true, p.id);
        return p;
    }
    const Entry& first() const { return m_store->entries().first(); }
};

} // namespace

TEST_F(TimerTest, StartFromTheDraftsTrimsTheTitleAndFollowsTheCountdownSwitch)
{
    // Each round resets the entries to one older finished entry and moves the clock a minute on at
    // the end so that starts do not coincide.
    for (const bool countdownOn : {true, false}) {
        SCOPED_TRACE(countdownOn ? "countdown on" : "countdown off");
        setting("feature.countdown", countdownOn);
        store().setEntries({made(m_clock.now() - 7200, m_clock.now() - 3600, u8("раньше"))});
        store().setDraftTitle(u8("  слово  "));
        store().setDraftProjectID(std::nullopt);
        store().setDraftDuration(1500);
        store().setDraftEmoji(u8("🔥"));

        // The draft title is trimmed into the entry, the emoji moves over, and the draft duration
        // becomes the countdown only while feature.countdown is on.
        store().start();

        ASSERT_EQ(store().entries().size(), 2);
        EXPECT_EQ(first().title, u8("слово"));
        EXPECT_FALSE(first().projectID);
        EXPECT_EQ(first().emoji, u8("🔥"));
        EXPECT_EQ(first().start, m_clock.now());
        EXPECT_FALSE(first().end);
        EXPECT_EQ(first().planned, countdownOn ? std::optional<double>(1500) : std::nullopt);
        EXPECT_EQ(store().runningIndex(), 0);
        // Starting clears the draft title and emoji but keeps the duration for the next start.
        EXPECT_EQ(store().draftTitle(), QString());
        EXPECT_FALSE(store().draftEmoji());
        EXPECT_EQ(store().draftDuration(), 1500);
        m_clock.advance(60);
    }
}

TEST_F(TimerTest, StartWithSmartInputReadsTheDraftAgainstActiveProjects)
{
    setting("extra.smartInput", true);
    setting("feature.countdown", false);
    const Project client = project("Клиент");
    const Project old = project("Архив", true);
    const Project fallback = project("Черновик");

    struct Case {
        const char* draft;
        QString title;
        std::optional<QUuid> projectID;
        std::optional<double> planned;
    };
    // Minutes read from the line, 30м, 1ч and 5м, give 1800, 3600 and 300 s and set the countdown
    // with feature.countdown off; a named active project replaces the draft project.
    const Case cases[] = {
        // Parsed minutes set the countdown even with the countdown feature off.
        {"созвон @Клиент 30м", u8("созвон"), client.id, 1800},
        // Nothing named: the draft project stays.
        {"созвон 1ч", u8("созвон"), fallback.id, 3600},
        // An archived project is not found; its word stays in the title.
        {"созвон @Архив", u8("созвон @Архив"), fallback.id, std::nullopt},
        // Only a project and a length: an untitled timer.
        {"@Клиент 5м", QString(), client.id, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draft);
        // Reset every round because a start writes the resulting project back as the draft
        // project.
        store().setDraftProjectID(fallback.id);
        store().setDraftTitle(u8(c.draft));
        store().start();
        EXPECT_EQ(first().title, c.title);
        EXPECT_EQ(first().projectID, c.projectID);
        EXPECT_EQ(first().planned, c.planned);
        EXPECT_EQ(store().draftProjectID(), c.projectID);
        EXPECT_EQ(store().draftTitle(), QString());
        m_clock.advance(60);
    }
    EXPECT_NE(old.id, fallback.id);
}

TEST_F(TimerTest, SmartInputOffLeavesTheDraftTitleUnread)
{
    // Smart input is not switched on, so the whole line becomes the title and no project is read
    // although a matching one exists.
    project("Клиент");
    store().setDraftTitle(u8("созвон @Клиент 30м"));
    store().start();
    EXPECT_EQ(first().title, u8("созвон @Клиент 30м"));
    EXPECT_FALSE(first().projectID);
}

TEST_F(TimerTest, StartingOverARunningTimerEndsItSilentlyAndPlaysOnlyTheStartClick)
{
    store().start(u8("первый"), std::nullopt);
    EXPECT_EQ(m_sounds, (Kinds{kStart}));
    m_sounds.clear();

    // Half a second of net time: dropped without archive or undo.
    m_clock.advance(0.5);
    // Starting over ends the running entry without a stop click; with only 0.5 s it is removed
    // outright.
    store().start(u8("второй"), std::nullopt);
    EXPECT_EQ(titles(), names({"второй"}));
    EXPECT_TRUE(store().archive().entries.isEmpty());
    EXPECT_EQ(offered(), QStringLiteral("<none>"));
    EXPECT_EQ(m_sounds, (Kinds{kStart}));
    m_sounds.clear();

    // An hour: ended at the moment of the start.
    m_clock.advance(3600);
    const Moment startedAt = m_clock.now();
    store().start(u8("третий"), std::nullopt);
    EXPECT_EQ(titles(), names({"третий", "второй"}));
    // The previous entry ends exactly at the new start.
    EXPECT_EQ(store().entries()[1].end, startedAt);
    EXPECT_EQ(m_sounds, (Kinds{kStart}));
    EXPECT_EQ(store().runningIndex(), 0);

    // A stop by hand is heard.
    m_sounds.clear();
    m_clock.advance(10);
    // A stop by hand plays the stop click.
    store().stop();
    EXPECT_EQ(m_sounds, (Kinds{kStop}));
}

TEST_F(TimerTest, TheClicksStayQuietWhileSoundsAreOff)
{
    setting("sounds.enabled", false);
    store().start(u8("тихо"), std::nullopt);
    m_clock.advance(5);
    store().stop();
    EXPECT_TRUE(m_sounds.empty());
}

TEST_F(TimerTest, StartWithValuesTakesItsCountdownFromThreeStates)
{
    const QUuid p = tav::Uuid::make();
    struct Case {
        const char* what;
        Given<double> planned;
        bool countdownOn;
        std::optional<double> expected;
    };
    // Given<double>::none() forces a stopwatch, an empty Given falls back to the draft duration
    // only with the countdown feature on, and a given value is used whatever the feature says.
    const Case cases[] = {
        {"given as none, feature on", Given<double>::none(), true, std::nullopt},
        {"left out, feature on", {}, true, 1500},
        {"left out, feature off", {}, false, std::nullopt},
        {"given, feature off", 600.0, false, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setting("feature.countdown", c.countdownOn);
        store().setDraftDuration(1500);
        store().setDraftTitle(u8("черновик"));
        store().start(u8("  задача "), p, c.planned, u8("📞"));
        EXPECT_EQ(first().planned, c.expected);
        EXPECT_EQ(first().title, u8("задача"));
        EXPECT_EQ(first().emoji, u8("📞"));
        EXPECT_EQ(store().draftProjectID(), p);
        // Only the draft project changes.
        EXPECT_EQ(store().draftTitle(), u8("черновик"));
        EXPECT_EQ(store().draftDuration(), 1500);
        m_clock.advance(60);
    }
    // Starting with no project clears the draft project too.
    store().start(QString(), std::nullopt);
    EXPECT_FALSE(store().draftProjectID());
}

TEST_F(TimerTest, PauseAndResumeAddTheClosedPause)
{
    at(10, 0);
    store().start(u8("работа"), std::nullopt);
    at(10, 10);
    // Pausing at 10:10 records that moment in pausedAt.
    store().togglePause();
    EXPECT_EQ(first().pausedAt, m_clock.now());
    at(10, 15);
    // Resuming at 10:15 adds the closed 300 s.
    store().togglePause();
    EXPECT_EQ(first().pausedTotal, 300);
    EXPECT_FALSE(first().pausedAt);

    // Stopped while paused since 10:15, at 10:20.
    store().togglePause();
    at(10, 20);
    // Stopping closes the open pause: 300 + 300 (10:15 to 10:20) = 600, and the end is the stop
    // moment.
    store().stop();
    EXPECT_EQ(first().pausedTotal, 600);
    EXPECT_FALSE(first().pausedAt);
    EXPECT_EQ(first().end, berlinAt(2025, 3, 10, 10, 20));
    // Two clicks: the start, then the stop.
    EXPECT_TRUE(m_sounds.size() == 2 && m_sounds.back() == kStop);
}

TEST_F(TimerTest, StopDropsASubSecondEntryAndTrimsTitleAndNote)
{
    store().start(u8("миг"), std::nullopt);
    // 0.8 s is under a second, so the entry is removed with no archive and no undo offer, yet both
    // clicks still play.
    m_clock.advance(0.8);
    store().stop();
    EXPECT_TRUE(store().entries().isEmpty());
    EXPECT_TRUE(store().archive().entries.isEmpty());
    EXPECT_EQ(offered(), QStringLiteral("<none>"));
    EXPECT_EQ(m_sounds, (Kinds{kStart, kStop}));

    store().start(u8("x"), std::nullopt);
    // setCurrentTitle writes the running entry untrimmed; stop trims title and note at the ends
    // only, keeping the inner double space.
    store().setCurrentTitle(u8(" \n два  слова\t"));
    store().editEntries([](QList<Entry>& l) { l[0].note = u8("\n заметка  тут \n"); });
    m_clock.advance(30);
    store().stop();
    EXPECT_EQ(first().title, u8("два  слова"));
    EXPECT_EQ(first().note, u8("заметка  тут"));

    // Nothing runs: nothing happens, nothing is heard.
    m_sounds.clear();
    store().stop();
    EXPECT_TRUE(m_sounds.empty());
}

TEST_F(TimerTest, SetTimerSetsTheDraftOrExtendsTheRunningTimer)
{
    // With nothing running, minutes become the draft duration in seconds: 25 gives 1500.
    store().setTimer(25);
    EXPECT_EQ(store().draftDuration(), 1500);
    store().setTimer(std::nullopt);
    EXPECT_FALSE(store().draftDuration());

    // A stopwatch with 600 s of net time (700 s wall, 100 s paused).
    store().start(u8("w"), std::nullopt, Given<double>::none());
    // 100 s paused out of 700 s elapsed leaves 600 s net.
    store().editEntries([](QList<Entry>& l) { l[0].pausedTotal = 100; });
    m_clock.advance(700);
    // With no countdown yet, the planned length is net time plus the minutes: 600 + 900 = 1500.
    store().setTimer(15);
    EXPECT_EQ(first().planned, 1500);
    // With a countdown set, the minutes extend it: 1500 + 900 = 2400; the draft is untouched.
    store().setTimer(15);
    EXPECT_EQ(first().planned, 2400);
    EXPECT_FALSE(store().draftDuration());
    // No minutes turn the running countdown back into a stopwatch.
    store().setTimer(std::nullopt);
    EXPECT_FALSE(first().planned);
}

TEST_F(TimerTest, SetTimerWithNoOrNegativeMinutesNeverCutsRecordedTime)
{
    store().start(u8("w"), std::nullopt, Given<double>::none());
    m_clock.advance(600);
    // Zero, negative and the most negative count are all ignored: no countdown appears, so the
    // entry with 600 s recorded is not due and keeps running.
    for (const qint64 m : {qint64(0), qint64(-5), std::numeric_limits<qint64>::min()}) {
        SCOPED_TRACE(m);
        store().setTimer(m);
        EXPECT_FALSE(first().planned);
        EXPECT_FALSE(store().finishIfDue(m_clock.now()));
        EXPECT_TRUE(first().isRunning());
    }
    // 600 s net plus 10 minutes gives 1200, and the -10 that follows leaves it.
    store().setTimer(10);
    store().setTimer(-10);
    EXPECT_EQ(first().planned, 1200);
    EXPECT_FALSE(store().finishIfDue(m_clock.now()));

    store().stop();
    store().setTimer(25);
    // Zero minutes leave the draft duration as it was.
    store().setTimer(0);
    EXPECT_EQ(store().draftDuration(), 1500);
}

TEST_F(TimerTest, SetTimerWithAHugeCountIsClampedNotOverflowed)
{
    // The draft is capped at Store::maxTimerMinutes minutes.
    store().setTimer(std::numeric_limits<qint64>::max());
    EXPECT_EQ(store().draftDuration(), double(Store::maxTimerMinutes * 60));

    store().start(u8("w"), std::nullopt, 1500.0);
    m_clock.advance(60);
    // Extending a running countdown by the largest count gives a planned length above 1e17 s
    // rather than wrapping, so it is not due even a century later.
    store().setTimer(std::numeric_limits<qint64>::max());
    ASSERT_TRUE(first().planned);
    EXPECT_GT(*first().planned, 1e17);
    EXPECT_FALSE(store().finishIfDue(m_clock.now() + 86400.0 * 365 * 100));
    EXPECT_TRUE(first().isRunning());
}

TEST_F(TimerTest, FinishIfDueEndsAtThePlannedEndWithoutASound)
{
    at(10, 0);
    store().start(u8("отсчёт"), std::nullopt, 1500.0);
    // 300 s paused pushes the planned end from 10:25 to 10:30.
    store().editEntries([](QList<Entry>& l) { l[0].pausedTotal = 300; });
    m_sounds.clear();

    EXPECT_FALSE(store().finishIfDue(berlinAt(2025, 3, 10, 10, 29, 59)));
    EXPECT_TRUE(first().isRunning());

    // Asked at 10:40, the entry ends at its planned end of 10:30, not at the moment of asking; no
    // click plays and the returned entry equals the stored one.
    const std::optional<Entry> done = store().finishIfDue(berlinAt(2025, 3, 10, 10, 40));
    ASSERT_TRUE(done);
    EXPECT_EQ(done->end, berlinAt(2025, 3, 10, 10, 30));
    EXPECT_EQ(*done, first());
    EXPECT_TRUE(m_sounds.empty());
    EXPECT_FALSE(store().runningIndex());
    // Once finished nothing runs, so a later call returns nothing.
    EXPECT_FALSE(store().finishIfDue(berlinAt(2025, 3, 10, 10, 41)));
}

TEST_F(TimerTest, ACountdownOfZeroIsDueAtOnceAndStaysInTheList)
{
    store().start(u8("ноль"), std::nullopt, 0.0);
    store().editEntries([](QList<Entry>& l) { l[0].pausedTotal = 20; });
    // With a zero countdown the end is start plus paused time, start + 20, and the entry is kept,
    // not dropped as sub-second.
    const std::optional<Entry> done = store().finishIfDue(m_clock.now());
    ASSERT_TRUE(done);
    EXPECT_EQ(done->end, done->start + 20.0);
    EXPECT_EQ(store().entries().size(), 1);

    // A stopwatch is never due.
    store().start(u8("секундомер"), std::nullopt, Given<double>::none());
    m_clock.advance(86400);
    // A day later a stopwatch is still not due.
    EXPECT_FALSE(store().finishIfDue(m_clock.now()));
}

TEST_F(TimerTest, ToggleStartsFromTheDraftsOrStopsEvenWhenPaused)
{
    store().setDraftTitle(u8("из черновика"));
    // With nothing running, toggle starts from the drafts.
    store().toggle();
    EXPECT_EQ(first().title, u8("из черновика"));
    EXPECT_TRUE(first().isRunning());
    m_clock.advance(120);
    store().togglePause();
    m_clock.advance(60);
    // Toggling while paused stops the timer, and the open 60 s pause is added to pausedTotal.
    store().toggle();
    EXPECT_FALSE(store().runningIndex());
    EXPECT_EQ(first().pausedTotal, 60);
}

TEST_F(TimerTest, CurrentValuesFollowTheRunningEntryElseTheDrafts)
{
    const QUuid a = tav::Uuid::make();
    const QUuid b = tav::Uuid::make();
    // Nothing runs, so the current setters write the drafts.
    store().setCurrentTitle(u8("черновик"));
    store().setCurrentEmoji(u8("🎯"));
    store().setCurrentProjectID(a);
    EXPECT_EQ(store().draftTitle(), u8("черновик"));
    EXPECT_EQ(store().currentEmoji(), u8("🎯"));
    EXPECT_EQ(store().currentProjectID(), a);

    store().start(u8("идёт"), std::nullopt, {}, std::nullopt);
    // A draft emoji set while running does not show through currentEmoji, which reads the entry.
    store().setDraftEmoji(u8("🎯"));
    // The running entry's own values, none included.
    EXPECT_EQ(store().currentTitle(), u8("идёт"));
    EXPECT_FALSE(store().currentEmoji());
    EXPECT_FALSE(store().currentProjectID());

    // While running, setCurrentTitle writes the entry untrimmed and leaves the draft title;
    // setCurrentProjectID writes both the entry and the draft project.
    store().setCurrentTitle(u8("  новое "));
    store().setCurrentProjectID(b);
    EXPECT_EQ(first().title, u8("  новое "));
    EXPECT_EQ(store().draftTitle(), u8("черновик"));
    EXPECT_EQ(first().projectID, b);
    EXPECT_EQ(store().draftProjectID(), b);
}

TEST_F(TimerTest, TheRunningEntryIsFoundBySearchNotByPosition)
{
    const Moment now = m_clock.now();
    Entry running = made(now - 7200, std::nullopt, u8("идёт"));
    // The open entry sits second, behind a newer finished one, so runningIndex has to search
    // rather than assume position 0.
    store().setEntries({made(now - 600, now - 60, u8("новее")), running});
    EXPECT_EQ(store().runningIndex(), 1);
    EXPECT_EQ(store().running()->id, running.id);
    EXPECT_EQ(store().currentTitle(), u8("идёт"));
}

// The running entry is found through the edits that tell where they fell as a reading of
// every entry finds it: the first without an end, also where a damaged file left two open.
TEST_F(TimerTest, TheRunningEntryIsFollowedThroughStartsStopsAndPauses)
{
    // After each step runningIndex must equal the first entry without an end, found by scanning.
    // In the two-open list, once the stop step ends the newest timer the old open entry still
    // lacks an end, so runningIndex must move to it, and the next stop ends it.
    const Moment now = m_clock.now();
    // A damaged file: two entries without an end, the newer one running.
    Entry newer = made(now - 1800, now - 1200, u8("открытое"));
    newer.end.reset();
    Entry older = made(now - 86400 * 3, now - 86400 * 3 + 600, u8("старое открытое"));
    older.end.reset();
    const auto firstOpen = [this]() -> std::optional<qsizetype> {
        const QList<Entry>& entries = store().entries();
        for (qsizetype i = 0; i < entries.size(); ++i)
            if (!entries[i].end) return i;
        return std::nullopt;
    };
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "two open" : "one open");
        QList<Entry> entries{made(now - 7200, now - 3600, u8("раньше"))};
        // The newer open entry first, the finished one, then the old open one last.
        if (damaged) entries = {newer, entries.first(), older};
        store().setEntries(entries);
        // The steps share the store, each acting on what the one before left; the comma operator
        // moves the clock on before the call.
        const std::pair<const char*, std::function<void()>> steps[] = {
            {"asked", [] {}},
            {"start", [this] { store().start(u8("первый"), std::nullopt); }},
            {"pause", [this] { m_clock.advance(60), store().togglePause(); }},
            {"retitle", [this] { store().setCurrentTitle(u8("другой")); }},
            {"start over",
             [this] { m_clock.advance(60), store().start(u8("второй"), std::nullopt); }},
            {"stop", [this] { m_clock.advance(60), store().stop(); }},
            {"stop the old one", [this] { store().stop(); }},
            {"start and drop", [this] { store().start(u8("миг"), std::nullopt), store().stop(); }},
        };
        for (const auto& [name, step] : steps) {
            SCOPED_TRACE(name);
            step();
            EXPECT_EQ(store().runningIndex(), firstOpen());
        }
    }
}
