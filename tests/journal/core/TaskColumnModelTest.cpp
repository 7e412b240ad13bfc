#include "journal/core/TaskColumnModel.h"

#include "platform/Uuid.h"

#include <gtest/gtest.h>

namespace {

// Three cards 40, 60 and 30 high, 6 apart: tops 0, 46 and 112, the last ending at 142.
TaskColumnModel placed()
{
    QList<TodoTask> tasks;
    for (int i = 0; i < 3; ++i) {
        TodoTask t;
        t.id = tav::Uuid::make();
        t.title = QString::number(i);
        tasks << t;
    }
    TaskColumnModel m;
    m.setTasks(tasks);
    m.place({40, 60, 30}, 6);
    return m;
}

TEST(TaskColumnModel, PlacesTheCardsOneBelowTheOtherWithTheirGap)
{
    const TaskColumnModel m = placed();
    ASSERT_EQ(m.count(), 3);
    EXPECT_EQ(m.top(0), 0);
    EXPECT_EQ(m.top(1), 46);
    EXPECT_EQ(m.top(2), 112);
    EXPECT_EQ(m.height(2), 30);
    EXPECT_EQ(m.contentHeight(), 142);
    EXPECT_EQ(m.card(m.task(1).id), 1);
    EXPECT_EQ(m.card(tav::Uuid::make()), -1);
}

TEST(TaskColumnModel, FindsTheCardUnderAHeightAndWhereARepaintBegins)
{
    const TaskColumnModel m = placed();
    const struct {
        int y, at, first;
    } cases[] = {
        {-5, -1, 0},  // above the first card
        {0, 0, 0},    // its top row
        {39, 0, 0},   // its bottom row
        {40, -1, 1},  // the gap below it
        {45, -1, 1},  // the gap's last row
        {46, 1, 1},   // the second card's top
        {105, 1, 1},  // its bottom
        {106, -1, 2}, // the next gap
        {141, 2, 2},  // the last card's bottom row
        {142, -1, 3}, // below every card
        {5000, -1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(m.cardAt(c.y), c.at);
        EXPECT_EQ(m.firstFrom(c.y), c.first);
    }
}

TEST(TaskColumnModel, NewTasksAreUnplacedAndAnEmptyColumnHasNoHeight)
{
    TaskColumnModel m = placed();
    m.setTasks({});
    EXPECT_EQ(m.count(), 0);
    EXPECT_EQ(m.contentHeight(), 0);
    EXPECT_EQ(m.cardAt(0), -1);
    EXPECT_EQ(m.firstFrom(0), 0);
    m.place({}, 6);
    EXPECT_EQ(m.contentHeight(), 0);
}

} // namespace
