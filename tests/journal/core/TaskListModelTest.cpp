#include "journal/core/TaskListModel.h"

#include "platform/Uuid.h"

#include <gtest/gtest.h>

namespace {

QList<TodoTask> tasks(int n, bool done)
{
    QList<TodoTask> out;
    for (int i = 0; i < n; ++i) {
        TodoTask t;
        t.id = tav::Uuid::make();
        t.title = QString::number(i);
        t.done = done;
        out << t;
    }
    return out;
}

// Two open rows (30 and 40 high), the new-task row (38), the done header (20) and one done row
// (30), between a top margin of 10 and a bottom one of 16.
TaskListModel placed(int open = 2, int done = 1, int header = 20)
{
    TaskListModel m;
    m.setTasks(tasks(open, false), tasks(done, true));
    std::vector<int> heights;
    for (int i = 0; i < open; ++i)
        heights.push_back(i % 2 ? 40 : 30);
    for (int i = 0; i < done; ++i)
        heights.push_back(30);
    m.place(10, heights, 38, header, 16);
    return m;
}

TEST(TaskListModel, PlacesTheOpenRowsThenTheNewRowAndTheHeaderThenTheDoneRows)
{
    const TaskListModel m = placed();
    ASSERT_EQ(m.count(), 3);
    EXPECT_EQ(m.top(0), 10);
    EXPECT_EQ(m.top(1), 40);
    EXPECT_EQ(m.newRowTop(), 80);
    EXPECT_EQ(m.doneHeaderTop(), 118);
    EXPECT_EQ(m.top(2), 138);
    EXPECT_EQ(m.height(2), 30);
    EXPECT_TRUE(m.isDone(2));
    EXPECT_EQ(m.contentHeight(), 184);
    EXPECT_EQ(m.row(m.task(1).id), 1);
    EXPECT_EQ(m.row(tav::Uuid::make()), -1);

    // With no tasks, and with no open ones, the parts come right after the margin.
    const TaskListModel none = placed(0, 0, 0);
    EXPECT_EQ(none.newRowTop(), 10);
    EXPECT_EQ(none.contentHeight(), 64);
    const TaskListModel onlyDone = placed(0, 2);
    EXPECT_EQ(onlyDone.newRowTop(), 10);
    EXPECT_EQ(onlyDone.top(0), 68);
    EXPECT_EQ(onlyDone.top(1), 98);
}

TEST(TaskListModel, FindsTheRowAtAHeightAndWhereADropGoes)
{
    const TaskListModel m = placed();
    const struct {
        int y, row, from, destination;
    } cases[] = {
        {0, -1, 0, 0},   // the top margin
        {10, 0, 0, 0},   // the first row's top
        {23, 0, 0, 0},   // above its middle (24 = (10 + 39) / 2)
        {24, 0, 0, 1},   // at its middle: before the second row
        {39, 0, 0, 1},   // its last line
        {40, 1, 1, 1},   // the second row
        {60, 1, 1, 2},   // past the second row's middle (59): the end of the open list
        {80, -1, 2, 2},  // the new-task row
        {120, -1, 2, 2}, // the done header
        {150, 2, 2, 2},  // a done row: drops still go to the end of the open list
        {170, -1, 3, 2}, // the bottom margin
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(m.rowAt(c.y), c.row);
        EXPECT_EQ(m.firstRowFrom(c.y), c.from);
        EXPECT_EQ(m.destination(c.y), c.destination);
    }
}

// The search finds the same rows as a walk down a long list of mixed heights.
TEST(TaskListModel, ALongListFindsWhatAWalkFinds)
{
    const TaskListModel m = placed(3333, 1667);
    for (int y = 0; y < m.contentHeight(); y += 37) {
        int walked = -1;
        for (int i = 0; i < m.count(); ++i)
            if (y >= m.top(i) && y < m.top(i) + m.height(i)) walked = i;
        ASSERT_EQ(m.rowAt(y), walked) << y;
    }
}

} // namespace
