/*
 * Keeps one board column's tasks, a task-id-to-card index and each card's top and height. setTasks
 * resets every place to zero, place fills them as running sums, and the lookups hand those vectors
 * to Places.
 */
#include "journal/core/TaskColumnModel.h"

#include "journal/core/Places.h"

#include <algorithm>

void TaskColumnModel::setTasks(QList<TodoTask> tasks)
{
    m_tasks = std::move(tasks);
    m_cards.clear();
    // A repeated task id is inserted again and overwrites the earlier entry, so it maps to its
    // last card.
    m_cards.reserve(count());
    for (int i = 0; i < count(); ++i)
        m_cards.insert(m_tasks[i].id, i);
    m_tops.assign(size_t(count()), 0);
    m_heights.assign(size_t(count()), 0);
    m_height = 0;
}

void TaskColumnModel::place(const std::vector<int>& heights, int gap)
{
    const size_t n = size_t(count());
    // Copies at most one height per card; missing heights stay 0 and extra ones are ignored.
    // Example: heights {10, 20, 30} with gap 4 give tops 0, 14, 38 and a content height of 68.
    m_heights.assign(heights.begin(), heights.begin() + qsizetype(std::min(n, heights.size())));
    m_heights.resize(n, 0);
    m_tops.resize(n);
    int y = 0;
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) y += gap;
        m_tops[i] = y;
        y += m_heights[i];
    }
    m_height = y;
}

int TaskColumnModel::firstFrom(int y) const
{
    return Places::firstFrom(m_tops, m_heights, y);
}

int TaskColumnModel::cardAt(int y) const
{
    return Places::at(m_tops, m_heights, y);
}
