#pragma once

#include "journal/TaskViews.h"
#include "model/TodoTask.h"
#include "tasks/TaskMenu.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <optional>

class DelayedCompletion;
class Store;

// What a task's card on the board and its row in the list have in common: the task shown, the
// hover, the press that begins a drag, the double click that renames, the context menu, and the
// completion that waits a moment so that the check is seen first.
class TaskItem : public QWidget {
    Q_OBJECT
public:
    // The task as the view lists it now.
    void setTask(const TodoTask& task);
    const TodoTask& task() const { return m_task; }

    void start();
    void beginRename();
    // "Начать" for an open task, "Переименовать…", the priority, what the view adds, the
    // project, and "Удалить".
    QList<TaskMenuItem> menuItems();

    bool isChecking() const;
    bool isHovered() const { return m_hover; }
    void setHovered(bool hover);
    QString titleText() const;
    TaskViews::RenameDialog* renameDialog() const { return m_rename; }

protected:
    // `completionDelay`: the seconds between the check and the store's completion.
    TaskItem(Store& store, const TodoTask& task, double completionDelay, QWidget* parent);

    // Shows the task and the item's state again.
    virtual void refresh() = 0;
    // A drag of the item began at a point of it.
    virtual void dragFrom(const QPoint& at) = 0;
    // The view's own menu items, between the priority and the project.
    virtual QList<TaskMenuItem> moreMenuItems() { return {}; }

    bool dueOn() const;
    // Looks done at once; the store completes the task after the delay if it is still open
    // then. The step belongs to the store, not the item: it runs even when the item has gone.
    // False, and nothing happens, for a done task or while a completion waits.
    bool completeLater();
    // Cancels a waiting completion; false when none waited.
    bool cancelCompletion();

    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

    Store& m_store;
    TodoTask m_task;
    bool m_hover = false;

private:
    DelayedCompletion* m_completion;
    QPoint m_pressAt;
    bool m_pressed = false;
    // Cleared by the dialog's own end, also when it ends as a child of this item being
    // destroyed (a handler of its `destroyed` would then run on a half-destroyed item).
    QPointer<TaskViews::RenameDialog> m_rename;
};
