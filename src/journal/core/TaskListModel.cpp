/*
 * Holds the open and done tasks as one run of rows, with a task-id-to-row index and each row's top
 * and height. The new-task row and the done header sit between the two groups. setTasks resets the
 * places, place lays out every part from `top`, and the lookups search the resulting tops.
 */
#include "journal/core/TaskListModel.h"

#include "journal/core/Places.h"

#include <algorithm>

void TaskListModel::setTasks(QList<TodoTask> open, QList<TodoTask> done)
{
    m_open = std::move(open);
    m_done = std::move(done);
    m_rows.clear();
    m_rows.reserve(count());
    for (int i = 0; i < count(); ++i)
        m_rows.insert(task(i).id, i);
    // Until placed again, every row is 0 high at the top.
    m_tops.assign(size_t(count()), 0);
    m_heights.assign(size_t(count()), 0);
}

const TodoTask& TaskListModel::task(int row) const
{
    // Rows past the open ones index the done list: with 3 open tasks, row 5 is done[2].
    return row < openCount() ? m_open[row] : m_done[row - openCount()];
}

void TaskListModel::place(int top, const std::vector<int>& rowHeights, int newRowHeight,
                          int doneHeaderHeight, int bottom)
{
    const size_t n = size_t(count());
    m_tops.resize(n);
    m_heights.assign(rowHeights.begin(),
                     rowHeights.begin() + qsizetype(std::min(n, rowHeights.size())));
    m_heights.resize(n, 0);
    int y = top;
    for (size_t i = 0; i < n; ++i) {
        // The new-task row and the done header go in just before the first done row. Example: top
        // 0, open heights {10, 10}, new row 8, header 6 puts the first done row at 34.
        if (i == size_t(openCount())) {
            m_newRowTop = y;
            y += newRowHeight;
            m_doneHeaderTop = y;
            y += doneHeaderHeight;
        }
        m_tops[i] = y;
        y += m_heights[i];
    }
    // Without done tasks the loop never reaches openCount, so the new-task row and the header
    // follow the last open row.
    if (m_done.isEmpty()) {
        m_newRowTop = y;
        y += newRowHeight;
        m_doneHeaderTop = y;
        y += doneHeaderHeight;
    }
    m_height = y + bottom;
}

int TaskListModel::firstRowFrom(int y) const
{
    return Places::firstFrom(m_tops, m_heights, y);
}

int TaskListModel::rowAt(int y) const
{
    return Places::at(m_tops, m_heights, y);
}

int TaskListModel::destination(int y) const
{
    // The middles of the open rows rise down the list, as QRect::center() has them.
    int lo = 0, hi = openCount();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const int top = m_tops[size_t(mid)];
        // Same rounding as QRect::center(): top 10, height 20 gives (10 + 10 + 19) / 2 = 19.
        const int middle = (top + top + m_heights[size_t(mid)] - 1) / 2;
        if (y < middle)
            hi = mid;
        else
            lo = mid + 1;
    }
    // Ranges over 0..openCount; openCount means the drop goes after the last open task.
    return lo;
}
