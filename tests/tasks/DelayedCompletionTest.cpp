#include "TaskWidgetsFixture.h"

#include "tasks/DelayedCompletion.h"

#include <QSignalSpy>

namespace {

struct LandingCase {
    const char* name;
    DelayedCompletion::Landing landing;
    bool checkedAfterLanding;
    int changesAfterLanding; // the check's, and the clearing's for a check that is cleared
};

void PrintTo(const LandingCase& c, std::ostream* os)
{
    *os << c.name;
}

class DelayedCompletionTest : public TaskWidgetsTest,
                              public ::testing::WithParamInterface<LandingCase> {
protected:
    void SetUp() override
    {
        TaskWidgetsTest::SetUp();
        open = addTask("Позвонить");
    }

    bool done() const { return store->task(open.id)->done; }

    static constexpr double delay = 0.45;
    TodoTask open;
};

const LandingCase landings[] = {
    {"clear", DelayedCompletion::Landing::clear, false, 2},
    {"keep", DelayedCompletion::Landing::keep, true, 1},
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Landings, DelayedCompletionTest, ::testing::ValuesIn(landings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(DelayedCompletionTest, LooksDoneAtOnceAndCompletesAfterTheDelay)
{
    DelayedCompletion completion(*store, scheduler, delay, GetParam().landing);
    QSignalSpy changes(&completion, &DelayedCompletion::changed);
    EXPECT_TRUE(completion.check(open));
    EXPECT_TRUE(completion.isChecked());
    EXPECT_EQ(changes.count(), 1);
    // A second click while it waits would undo the completion when it lands.
    EXPECT_FALSE(completion.check(open));
    EXPECT_EQ(changes.count(), 1);

    scheduler.advance(delay - 0.01);
    EXPECT_FALSE(done());
    scheduler.advance(0.02);
    EXPECT_TRUE(done());
    EXPECT_EQ(completion.isChecked(), GetParam().checkedAfterLanding);
    EXPECT_EQ(changes.count(), GetParam().changesAfterLanding);
    // Nothing waits any more.
    EXPECT_FALSE(completion.cancel());
}

TEST_P(DelayedCompletionTest, CancelledBeforeItLandsTheTaskStaysOpen)
{
    DelayedCompletion completion(*store, scheduler, delay, GetParam().landing);
    ASSERT_TRUE(completion.check(open));
    EXPECT_TRUE(completion.cancel());
    EXPECT_FALSE(completion.isChecked());
    scheduler.advance(1);
    EXPECT_FALSE(done());
    // It can be checked again.
    EXPECT_TRUE(completion.check(open));
}

TEST_P(DelayedCompletionTest, ADoneTaskIsNotCheckedAgain)
{
    TodoTask finished = open;
    finished.done = true;
    DelayedCompletion completion(*store, scheduler, delay, GetParam().landing);
    EXPECT_FALSE(completion.check(finished));
    EXPECT_FALSE(completion.isChecked());
}

// The step belongs to the store: it lands when the view that checked is gone, and on the
// scheduler the check was made on.
TEST_P(DelayedCompletionTest, LandsAfterItsViewIsGoneOnTheSchedulerItWasGiven)
{
    FakeScheduler other(clock);
    auto completion = std::make_unique<DelayedCompletion>(*store, other, delay, GetParam().landing);
    ASSERT_TRUE(completion->check(open));
    completion->setScheduler(scheduler);
    completion.reset();
    scheduler.advance(1);
    EXPECT_FALSE(done());
    other.advance(1);
    EXPECT_TRUE(done());
}
