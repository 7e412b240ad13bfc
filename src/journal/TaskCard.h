#pragma once

#include "journal/TaskCardPaint.h"
#include "journal/TaskItem.h"
#include "journal/core/TaskLayout.h"

// One task on the task board: its emoji and title, its chips (running, project, priority,
// due), and on hover the start or stop and complete buttons, or "Вернуть" for a done task. A
// card is dragged as the task's id; a double click renames the task. It draws itself as its
// column paints the cards no one works on (TaskCardPaint); its buttons only take the clicks.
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
    // The card's look now: its task, its state and the store's running entry and projects.
    TaskCardLook look() const;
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

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    static constexpr double completionDelay = 0.25;

signals:
    // A drag of the card began at a point of it (its column carries it).
    void dragStarted(const QPoint& at);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void refresh() override;
    void dragFrom(const QPoint& at) override;

private:
    void placeButtons();

    TaskLayout m_layout;
    TaskViews::IconButton* m_startStop;
    TaskViews::IconButton* m_complete;
    TaskViews::IconButton* m_reopen;
};
