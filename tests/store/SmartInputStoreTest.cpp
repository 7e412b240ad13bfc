/*
 * Tests how accepted suggestions and smart input change the draft title and a running timer.
 * Accepting a suggestion rewrites the token being typed, in the draft or in the running timer's
 * title. Applying smart input to a running timer removes the recognised minute and project tokens
 * from its title and turns them into a countdown and a project. The `runningFor` helper sets up a
 * timer with known elapsed and paused time, so the countdown numbers can be checked exactly.
 */
#include "TimelineFixture.h"

namespace {

using Suggestion = SmartInput::Suggestion;

class SmartInputStoreTest : public TimelineTest {
protected:
    // The running timer is expected at the front of the entries, so this reads the timer the tests
    // act on.
    const Entry& first() const { return m_store->entries().first(); }
    // A timer titled `title`, started ten minutes ago and paused for two of them.
    void runningFor(const char* title)
    {
        // Moving the clock back before starting and forward afterwards leaves the start at now −
        // 600 s, without needing a start-time argument.
        m_clock.advance(-600);
        store().start(u8(title), std::nullopt, Given<double>::none());
        // Setting `pausedTotal` directly gives 600 − 120 = 480 s of run time, which the countdown
        // checks below depend on.
        store().editEntries([](QList<Entry>& l) { l[0].pausedTotal = 120; });
        m_clock.advance(600);
    }
};

} // namespace

TEST_F(SmartInputStoreTest, AcceptWritesTheTokenIntoTheTitleBeingTyped)
{
    const Project client = store().addProject(u8("Client Work"), ProjectColor());
    struct Case {
        const char* before;
        Suggestion suggestion;
        const char* after;
    };
    // "5" accepted as 300 minutes is written back as "5h", and the partial "@cl" becomes the full
    // project name; both gain a trailing space so typing can go on.
    const Case cases[] = {
        {"звонок 5", Suggestion::forMinutes(300), "звонок 5h "},
        {"call @cl", Suggestion::forProject(client), "call @Client Work "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        store().setDraftTitle(u8(c.before));
        store().accept(c.suggestion);
        EXPECT_EQ(store().draftTitle(), u8(c.after));
    }

    // While a timer runs, its title is the one being typed.
    store().start(u8("звонок"), std::nullopt);
    // The running title holds the token, and the draft holds unrelated text that must stay
    // untouched.
    store().setCurrentTitle(u8("звонок 45"));
    store().setDraftTitle(u8("черновик"));
    store().accept(Suggestion::forMinutes(45));
    // 45 minutes is shown as "45m", and it goes into the running entry's title, not the draft.
    EXPECT_EQ(first().title, u8("звонок 45m "));
    EXPECT_EQ(store().draftTitle(), u8("черновик"));
}

TEST_F(SmartInputStoreTest, AcceptingANewProjectCreatesItInTheProposedColour)
{
    store().addProject(u8("Первый"), store().nextColor());
    // The colour proposed before accepting must be the one the new project gets, so it is read
    // only after the first project has taken its own colour.
    const ProjectColor proposed = store().nextColor();
    store().setDraftTitle(u8("call @xyz"));
    store().accept(Suggestion::forNewProject(u8("xyz")));
    ASSERT_EQ(store().projects().size(), 2);
    EXPECT_EQ(store().projects().last().name, u8("xyz"));
    EXPECT_EQ(store().projects().last().color, proposed);
    // Two projects exist, the new one is last, and the draft keeps "@xyz" followed by a space.
    EXPECT_EQ(store().draftTitle(), u8("call @xyz "));
}

TEST_F(SmartInputStoreTest, ARunningTitleWithMinutesLeavesExactlyThatMuchCountdown)
{
    runningFor("созвон 30м");
    // Run time is 480 s and 30 minutes are asked for, so `planned` becomes 480 + 1800 = 2280 s =
    // 38 × 60 and the remaining time is exactly 30 minutes.
    store().applySmartInputToRunning(m_clock.now());
    EXPECT_EQ(first().title, u8("созвон"));
    EXPECT_EQ(first().planned, 38 * 60);
    EXPECT_EQ(first().remaining(m_clock.now()), 30 * 60);
    // The start and paused time stay as they were; only the title and `planned` change.
    EXPECT_EQ(first().start, m_clock.now() - 600);
    EXPECT_EQ(first().pausedTotal, 120);

    // A paused timer stays paused with its minutes left.
    m_clock.advance(60);
    // Pausing after 60 more seconds, then waiting 300 s while paused, checks that time spent
    // paused does not eat into the new 10-minute countdown.
    store().togglePause();
    m_clock.advance(300);
    store().setCurrentTitle(u8("созвон 10м"));
    store().applySmartInputToRunning(m_clock.now());
    EXPECT_TRUE(first().pausedAt);
    EXPECT_EQ(first().remaining(m_clock.now()), 10 * 60);
}

TEST_F(SmartInputStoreTest, PriorityWordsAloneChangeNothingButGoWithAChange)
{
    runningFor("созвон !!");
    store().applySmartInputToRunning(m_clock.now());
    // "!!" is the only token, so the title stays whole and no countdown is set.
    EXPECT_EQ(first().title, u8("созвон !!"));
    EXPECT_FALSE(first().planned);

    store().setCurrentTitle(u8("созвон !! 30м"));
    store().applySmartInputToRunning(m_clock.now());
    // Once a minute token makes a change, the "!!" token is stripped from the title as well.
    EXPECT_EQ(first().title, u8("созвон"));
    EXPECT_EQ(first().remaining(m_clock.now()), 30 * 60);
}

TEST_F(SmartInputStoreTest, AProjectTypedAfterTheStartIsTakenWithTheDraft)
{
    const Project client = store().addProject(u8("Клиент"), ProjectColor());
    const Project old = store().addProject(u8("Старый"), ProjectColor());
    store().setArchived(true, old.id);
    runningFor("звонок @Клиент");
    // A preset `planned` of 900 shows that a project-only token leaves an existing countdown
    // alone.
    store().editEntries([](QList<Entry>& l) { l[0].planned = 900; });
    store().applySmartInputToRunning(m_clock.now());
    EXPECT_EQ(first().title, u8("звонок"));
    EXPECT_EQ(first().projectID, client.id);
    // The matched project also becomes the draft's project, so the next timer starts with it.
    EXPECT_EQ(store().draftProjectID(), client.id);
    EXPECT_EQ(first().planned, 900);

    // An archived project is not found.
    store().setCurrentTitle(u8("звонок @Старый"));
    // "Старый" is archived, so no project matches: the title keeps the token and the project stays
    // as it was.
    store().applySmartInputToRunning(m_clock.now());
    EXPECT_EQ(first().title, u8("звонок @Старый"));
    EXPECT_EQ(first().projectID, client.id);
}

TEST_F(SmartInputStoreTest, WithoutARunningTimerNothingChanges)
{
    store().addProject(u8("Клиент"), ProjectColor());
    store().setDraftTitle(u8("звонок @Клиент 30м"));
    int changes = 0;
    // Counting `aboutToChange` shows that the call is a no-op with no timer running, even though
    // the draft holds a project and minutes.
    QObject::connect(m_store.get(), &Store::aboutToChange, [&] { ++changes; });
    store().applySmartInputToRunning(m_clock.now());
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(store().draftTitle(), u8("звонок @Клиент 30м"));
    EXPECT_TRUE(store().entries().isEmpty());
}
