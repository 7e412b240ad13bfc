#pragma once

#include "model/TodoTask.h"

#include <QHash>
#include <QList>
#include <QUuid>
#include <vector>

// The cards of one board column and their places: the view gives every card its height, the
// places are running sums of those heights with the gap between cards, so the card at a height
// and the first card a repaint meets cost a search on thousands of tasks.
class TaskColumnModel {
public:
    // The column's tasks in their order; until placed again every card is 0 high at the top.
    void setTasks(QList<TodoTask> tasks);
    const QList<TodoTask>& tasks() const { return m_tasks; }
    int count() const { return int(m_tasks.size()); }
    const TodoTask& task(int card) const { return m_tasks[card]; }
    // The card of a task, or -1 when the column does not list it.
    int card(const QUuid& id) const { return m_cards.value(id, -1); }

    // Places the cards one below the other from 0 down, `gap` between two: `heights` holds one
    // height per card.
    void place(const std::vector<int>& heights, int gap);
    int top(int card) const { return m_tops[size_t(card)]; }
    int height(int card) const { return m_heights[size_t(card)]; }
    // From the top of the first card to the bottom of the last; 0 without cards.
    int contentHeight() const { return m_height; }

    // The card under a height, or -1 (a gap between cards, above or below them).
    int cardAt(int y) const;
    // The first card whose bottom lies below `y`: where a repaint from `y` down begins.
    int firstFrom(int y) const;

private:
    QList<TodoTask> m_tasks;
    QHash<QUuid, int> m_cards;
    // Per card, in order: both rise down the column.
    std::vector<int> m_tops;
    std::vector<int> m_heights;
    int m_height = 0;
};
