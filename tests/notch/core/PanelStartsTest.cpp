/*
 * Checks the banner helpers, the snooze and startTemplate. The banner helpers turn an ended entry
 * or a due task into a start template and a detail line. The snooze moves a task's due time, and
 * startTemplate starts a timer in a store from such a template. The banner tests need no store;
 * the others use a fixture whose TestStore clock is set to Monday 10 March 2025, 10:00, which
 * opens a store and adds one project. startTemplate runs three times in one test, and each run
 * must end the timer the previous run started.
 */
#include "notch/core/PanelStarts.h"

#include "model/Cal.h"
#include "support/TestStore.h"
#include "support/Text.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Builds a local moment by dereferencing the optional from Cal::date directly, so callers pass
// only valid dates.
Moment local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return *Cal::date(year, month, day, hour, minute, second);
}

// A store on its own settings at Monday 10 March 2025, 10:00 in Berlin, with one project.
class PanelStartsTest : public ::testing::Test, protected TestStore {
protected:
    // The TestStore base is built first with its clock at 10:00; only then is the store opened and
    // the one project added.
    PanelStartsTest()
        : TestStore(local(2025, 3, 10, 10, 0))
    {
        store = open();
        project = store->addProject(u8s("Клиент"), store->nextColor()).id;
    }

    std::unique_ptr<Store> store;
    QUuid project;
};

} // namespace

TEST(BannersTest, FiveMoreTakesTheEndedEntryForFiveMinutes)
{
    // With no ended entry there is no template.
    EXPECT_FALSE(Banners::fiveMore(std::nullopt));

    Entry ended;
    ended.title = u8s("Письмо");
    ended.projectID = tav::Uuid::make();
    ended.emoji = u8s("✉️");
    // The ended entry's planned length is not carried over: the new timer always gets 300 s, five
    // minutes.
    ended.planned = 1500;
    const std::optional<StartTemplate> again = Banners::fiveMore(ended);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->title, ended.title);
    EXPECT_EQ(again->projectID, ended.projectID);
    EXPECT_EQ(again->emoji, ended.emoji);
    ASSERT_TRUE(again->planned.isGiven());
    EXPECT_EQ(again->planned.value(), 300.0);
}

TEST(BannersTest, StartDueTakesTheTaskWithTheDraftLength)
{
    EXPECT_FALSE(Banners::startDue(std::nullopt));

    TodoTask task;
    task.title = u8s("Позвонить");
    task.projectID = tav::Uuid::make();
    task.emoji = u8s("📞");
    const std::optional<StartTemplate> start = Banners::startDue(task);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->title, task.title);
    EXPECT_EQ(start->projectID, task.projectID);
    EXPECT_EQ(start->emoji, task.emoji);
    // The task gives no length, so planned stays not given and startTemplate falls back to the
    // draft timer.
    EXPECT_FALSE(start->planned.isGiven());
}

TEST(BannersTest, DetailLines)
{
    struct Case {
        const char* title;
        const char* projectName;
        const char* detail;
    };
    // The time-up detail is the entry's title, else the project name, else empty.
    const Case timeUp[] = {
        {"Письмо", "Клиент", "Письмо"},
        {"", "Клиент", "Клиент"},
        {"", "", ""},
    };
    for (const Case& c : timeUp) {
        SCOPED_TRACE(c.title);
        Entry e;
        e.title = u8s(c.title);
        EXPECT_EQ(Banners::timeUpDetail(e, u8s(c.projectName)), u8s(c.detail));
    }

    TodoTask task;
    task.title = u8s("Позвонить");
    EXPECT_EQ(Banners::dueDetail(task), u8s("Позвонить"));
    task.emoji = u8s("📞");
    // An emoji goes before the title, separated by a space.
    EXPECT_EQ(Banners::dueDetail(task), u8s("📞 Позвонить"));
}

TEST_F(PanelStartsTest, SnoozeMovesTheDueQuarterOfAnHourPastNow)
{
    // The task is due on 10 March; it is read back from the store to get its id.
    store->addTask(u8s("Позвонить"), std::nullopt, local(2025, 3, 10), 600);
    const TodoTask task = store->tasks().first();

    // Snoozed at 10:02:30, the due becomes 10:17 on the same day. That is a quarter of an hour on
    // with the seconds dropped, 617 minutes after midnight.
    EXPECT_TRUE(Banners::snooze(*store, task, local(2025, 3, 10, 10, 2, 30)));
    const std::optional<TodoTask> snoozed = store->task(task.id);
    ASSERT_TRUE(snoozed);
    EXPECT_EQ(snoozed->due, local(2025, 3, 10));
    EXPECT_EQ(snoozed->dueMinutes, 10 * 60 + 17);

    // Without a task nothing changes.
    const QList<TodoTask> before = store->tasks();
    EXPECT_FALSE(Banners::snooze(*store, std::nullopt, local(2025, 3, 10, 11, 0)));
    EXPECT_EQ(store->tasks(), before);
}

TEST_F(PanelStartsTest, StartTemplateRunsItsTimerAndKeepsTheDrafts)
{
    // Drafts are set before any start; every case must leave the draft title as it was.
    store->setCurrentTitle(u8s("Черновик"));
    store->setTimer(25);
    struct Case {
        const char* name;
        Given<double> planned;
        std::optional<double> runs;
    };
    // There are three planned states. A given length runs that length, none runs a stopwatch with
    // no planned length, and not given takes the 25-minute draft timer, 1500 s.
    const Case cases[] = {
        {"given", Given<double>(300.0), 300.0},
        {"stopwatch", Given<double>::none(), std::nullopt},
        {"draft length", Given<double>(), 25 * 60.0},
    };
    std::optional<QUuid> previous;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The spaces around the title are trimmed when the timer starts.
        startTemplate(*store, {u8s("  Письмо  "), project, u8s("✉️"), c.planned});
        const std::optional<Entry> running = store->running();
        ASSERT_TRUE(running);
        EXPECT_EQ(running->title, u8s("Письмо"));
        EXPECT_EQ(running->projectID, project);
        EXPECT_EQ(running->emoji, u8s("✉️"));
        EXPECT_EQ(running->planned, c.runs);
        EXPECT_EQ(store->currentProjectID(), project);
        EXPECT_EQ(store->draftTitle(), u8s("Черновик"));
        // The timer before it ended.
        if (previous) {
            const std::optional<Entry> ended = store->entry(previous);
            ASSERT_TRUE(ended);
            EXPECT_TRUE(ended->end);
        }
        previous = running->id;
        // The clock moves a minute between starts, so each timer begins at its own time.
        clock.advance(60);
    }
}
