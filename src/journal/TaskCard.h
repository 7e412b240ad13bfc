#pragma once

#include "journal/TaskItem.h"
#include "journal/core/TaskLayout.h"

class QLabel;

// One task on the task board: its emoji and title, its chips (running, project, priority,
// due), and on hover the start or stop and complete buttons, or "Вернуть" for a done task. A
// card is dragged as the task's id; a double click renames the task.
class TaskCard : public TaskItem {
    Q_OBJECT
public:
    TaskCard(Store& store, const TodoTask& task, TaskLayout layout, QWidget* parent = nullptr);

    TaskLayout layout() const { return m_layout; }

    // ---- What the controls do.
    void stop();
    // Looks done at once; the store completes the task a quarter second later, if it is still
    // open then.
    void complete();
    // Cancels a pending completion; otherwise reopens the task when the store holds it done.
    void reopen();

    // ---- What it shows.
    bool isRunning() const;
    bool looksDone() const { return m_task.done || isChecking(); }
    // The chips' texts in order ("Идёт", the project, the priority) and the due caption.
    QStringList chipTexts() const;
    QString dueText() const;
    // The hover buttons' icons, left to right; empty without hover.
    QStringList hoverIcons() const;
    TaskViews::IconButton* startButton() const { return m_startStop; }
    TaskViews::IconButton* completeButton() const { return m_complete; }
    TaskViews::IconButton* reopenButton() const { return m_reopen; }

    static constexpr double completionDelay = 0.25;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent* e) override;
    void refresh() override;
    void dragFrom(const QPoint& at) override;

private:
    void placeHoverGroup();

    TaskLayout m_layout;
    QLabel* m_title;
    QWidget* m_chips;
    QWidget* m_group;
    TaskViews::IconButton* m_startStop;
    TaskViews::IconButton* m_complete;
    TaskViews::IconButton* m_reopen;
};
