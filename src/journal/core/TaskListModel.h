#pragma once

#include "model/TodoTask.h"

#include <QHash>
#include <QList>
#include <QUuid>
#include <vector>

// The rows of the tasks page's list and their places: the open tasks, then the new-task row,
// then the done section's header and, while the section is open, the done tasks. The view
// gives every part its height; the places are running sums of those heights, so the row at a
// height, the top of a row and the place a drop goes cost a search on thousands of tasks.
class TaskListModel {
public:
    // The tasks listed: the open ones in their order, and the done ones the section shows.
    void setTasks(QList<TodoTask> open, QList<TodoTask> done);
    const QList<TodoTask>& open() const { return m_open; }
    const QList<TodoTask>& done() const { return m_done; }

    // Rows count the open tasks first, then the done ones.
    int count() const { return int(m_open.size() + m_done.size()); }
    int openCount() const { return int(m_open.size()); }
    const TodoTask& task(int row) const;
    bool isDone(int row) const { return row >= openCount(); }
    // The row of a task, or -1 when it is not listed.
    int row(const QUuid& id) const { return m_rows.value(id, -1); }

    // Places every part: `rowHeights` holds one height per row; a hidden done header is 0 high.
    void place(int top, const std::vector<int>& rowHeights, int newRowHeight, int doneHeaderHeight,
               int bottom);
    int top(int row) const { return m_tops[size_t(row)]; }
    int height(int row) const { return m_heights[size_t(row)]; }
    int newRowTop() const { return m_newRowTop; }
    int doneHeaderTop() const { return m_doneHeaderTop; }
    // Everything together, margins included.
    int contentHeight() const { return m_height; }

    // The row under a height, or -1 (a margin, the new-task row, the done header).
    int rowAt(int y) const;
    // The first row whose bottom lies below `y`: where a repaint from `y` down begins.
    int firstRowFrom(int y) const;
    // The place among the open tasks a drop at `y` goes before: the first open row whose middle
    // lies below it, or the end of the open list.
    int destination(int y) const;

private:
    QList<TodoTask> m_open;
    QList<TodoTask> m_done;
    QHash<QUuid, int> m_rows;
    // Per row, in the order of the rows: both rise down the list.
    std::vector<int> m_tops;
    std::vector<int> m_heights;
    int m_newRowTop = 0;
    int m_doneHeaderTop = 0;
    int m_height = 0;
};
