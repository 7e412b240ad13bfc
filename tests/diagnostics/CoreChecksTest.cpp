// The self-check lines of the day calendar and the task board, computed on the core's
// arithmetic: every line holds on a sound store, and a missing fixture fails them all.

#include "diagnostics/CoreChecks.h"

#include "journal/core/CalendarDays.h"
#include "journal/core/CoreTesting.h"
#include "store/StoreOpsFixture.h"

#include <algorithm>

namespace {

TEST(CalendarChecks, EverySeventeenLinesHoldInEachZoneAndOnClockChangeDays)
{
    for (const char* zone : {"UTC", "Europe/Berlin"}) {
        auto cal = calendarIn(zone);
        for (const Moment m : {wall(*cal, 2025, 3, 10, 12), wall(*cal, 2025, 3, 30, 12),
                               wall(*cal, 2025, 10, 26, 12)}) {
            const QList<CheckLine> lines = CoreChecks::calendar(CalendarDays::day(*cal, m));
            ASSERT_EQ(lines.size(), 17);
            for (const CheckLine& line : lines)
                EXPECT_TRUE(line.ok) << zone << ' ' << line.label.toStdString();
        }
    }
}

class BoardChecksTest : public StoreOpsTest {
protected:
    void SetUp() override
    {
        // The store's own day arithmetic runs on the program's calendar, in the board's zone.
        Cal::setTimeZoneForTesting(QStringLiteral("Europe/Berlin"));
        StoreOpsTest::SetUp();
    }
    std::unique_ptr<icu::Calendar> m_calendar = calendarIn("Europe/Berlin");

    void addTask(const char* title) { store().addTask(QString::fromUtf8(title)); }
    TodoTask stored(const QUuid& id)
    {
        if (const std::optional<TodoTask> t = store().task(id)) return *t;
        ADD_FAILURE() << "no task";
        return {};
    }
};

TEST_F(BoardChecksTest, TheNineBoardChecksHold)
{
    setExtra("extra.dueDates", true);
    const Project client = store().addProject(QStringLiteral("Клиент"), ProjectColor());
    addTask("Other");
    const CoreChecks::TaskBoardRun run = CoreChecks::taskBoard(store(), client.id, *m_calendar);
    ASSERT_EQ(run.lines.size(), 9);
    for (const CheckLine& line : run.lines)
        EXPECT_TRUE(line.ok) << line.label.toStdString();
    ASSERT_TRUE(run.task);
    // The fixture ends open, not in progress, high priority, of the client, due tomorrow.
    const TodoTask& t = stored(*run.task);
    EXPECT_EQ(t.title, QStringLiteral("Доска"));
    EXPECT_FALSE(t.done || t.inProgress);
    EXPECT_EQ(t.priority, 3);
    EXPECT_EQ(t.projectID, client.id);
    EXPECT_EQ(t.due, local(2025, 3, 11));
}

TEST_F(BoardChecksTest, TheProjectCheckFailsWithoutTheClient)
{
    const CoreChecks::TaskBoardRun run = CoreChecks::taskBoard(store(), std::nullopt, *m_calendar);
    ASSERT_EQ(run.lines.size(), 9);
    QStringList failed;
    for (const CheckLine& line : run.lines)
        if (!line.ok) failed << line.label;
    EXPECT_EQ(failed, QStringList{QStringLiteral("доска проектов меняет проект")});
}

TEST_F(BoardChecksTest, AMissingFixtureFailsAllNineChecks)
{
    // The store drops the fixture task as soon as it is added (as a refused add would leave it).
    QObject::connect(&store(), &Store::changed, &store(), [this](Store::Fields f) {
        if (!(f & Store::Field::tasks)) return;
        const bool present = std::any_of(store().tasks().begin(), store().tasks().end(),
                                         [](const TodoTask& t) { return t.title == u"Доска"; });
        if (present)
            store().editTasks([](QList<TodoTask>& tasks) {
                tasks.removeIf([](const TodoTask& t) { return t.title == u"Доска"; });
            });
    });
    const CoreChecks::TaskBoardRun run = CoreChecks::taskBoard(store(), std::nullopt, *m_calendar);
    EXPECT_FALSE(run.task);
    ASSERT_EQ(run.lines.size(), 9);
    EXPECT_EQ(run.lines.first().label, QStringLiteral("канбан: новая задача в «Сделать»"));
    EXPECT_EQ(run.lines.last().label,
              QStringLiteral("доска сроков показывает каждую задачу один раз"));
    for (const CheckLine& line : run.lines)
        EXPECT_FALSE(line.ok) << line.label.toStdString();
}

} // namespace
