/*
 * Shared behaviour of a task's card and row widget: it holds the task, forwards hover,
 * press-and-move and double-click to rename and drag, and builds the context menu. A
 * DelayedCompletion child does the waiting completion, and its `changed` signal calls the
 * subclass's refresh. Menu actions hold QPointers, so an action fired after its item or store is
 * gone does nothing.
 */
#include "journal/TaskItem.h"

#include "model/Extra.h"
#include "platform/Language.h"
#include "platform/Settings.h"
#include "store/Store.h"
#include "store/TaskStart.h"
#include "tasks/DelayedCompletion.h"
#include "tasks/TaskCheckmark.h"
#include "tasks/TaskEmoji.h"
#include "tasks/TaskProjectMenu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPointer>

TaskItem::TaskItem(Store& store, const TodoTask& task, double completionDelay, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_task(task)
    , m_completion(new DelayedCompletion(store, store.scheduler(), completionDelay,
                                         DelayedCompletion::Landing::clear, this))
{
    setAttribute(Qt::WA_Hover);
    // Each change of the waiting completion, from its check to its end or cancel, redraws the
    // item.
    connect(m_completion, &DelayedCompletion::changed, this, [this] { refresh(); });
}

bool TaskItem::isChecking() const
{
    return m_completion->isChecked();
}

void TaskItem::setTask(const TodoTask& task)
{
    m_task = task;
    refresh();
}

void TaskItem::setHovered(bool hover)
{
    // Refresh only on a real change, since enter and leave can repeat a state.
    if (hover == m_hover) return;
    m_hover = hover;
    refresh();
}

QString TaskItem::titleText() const
{
    return EmojiText::text(m_task.emoji, m_task.title);
}

bool TaskItem::dueOn() const
{
    return Settings::get(m_store.defaults(), Settings::extra[Extra::dueDates]);
}

void TaskItem::start()
{
    startFromTask(m_store, m_task);
}

void TaskItem::beginRename()
{
    // A second request while the dialog is open does nothing; the QPointer clears when the dialog
    // ends.
    if (m_rename) return;
    m_rename = new TaskViews::RenameDialog(m_store, m_task, this);
    m_rename->open();
}

bool TaskItem::completeLater()
{
    return m_completion->check(m_task);
}

bool TaskItem::cancelCompletion()
{
    return m_completion->cancel();
}

QList<TaskMenuItem> TaskItem::menuItems()
{
    // The actions run after the menu closes, when this item may already be destroyed.
    QPointer<TaskItem> self(this);
    QList<TaskMenuItem> items;
    if (!m_task.done) {
        TaskMenuItem start;
        start.title = L("Начать");
        start.action = [self] {
            if (self) self->start();
        };
        items << start;
    }
    TaskMenuItem rename;
    rename.title = L("Переименовать…");
    rename.action = [self] {
        if (self) self->beginRename();
    };
    items << rename << PriorityPicker::menu(m_task, m_store) << moreMenuItems()
          << TaskProjectMenu::menu(m_task, m_store) << TaskMenuItem::divider();
    TaskMenuItem remove;
    remove.title = L("Удалить");
    remove.destructive = true;
    // Deleting needs only the store and the id, so it still works if the item is gone.
    QPointer<Store> store(&m_store);
    const QUuid id = m_task.id;
    remove.action = [store, id] {
        if (store) store->deleteTask(id);
    };
    items << remove;
    return items;
}

void TaskItem::enterEvent(QEnterEvent* e)
{
    QWidget::enterEvent(e);
    setHovered(true);
}

void TaskItem::leaveEvent(QEvent* e)
{
    QWidget::leaveEvent(e);
    setHovered(false);
}

void TaskItem::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        m_pressAt = e->position().toPoint();
        m_pressed = true;
    }
    QWidget::mousePressEvent(e);
}

void TaskItem::mouseMoveEvent(QMouseEvent* e)
{
    // Moves with no left press, or after this press already began a drag, are ignored.
    if (!m_pressed || !(e->buttons() & Qt::LeftButton)) return;
    if ((e->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared first, so one press starts at most one drag.
    m_pressed = false;
    dragFrom(m_pressAt);
}

void TaskItem::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) beginRename();
}

void TaskItem::contextMenuEvent(QContextMenuEvent* e)
{
    // Accepted so that a parent widget shows no menu of its own.
    e->accept();
    popUpTaskMenu(menuItems(), this);
}
