#pragma once

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

class QMenu;
class QObject;

// A context menu of a task as plain data, with submenus and checked items, so what it offers
// can be read and chosen without showing it. Titles are already translated.
struct TaskMenuItem {
    QString title;
    std::function<void()> action;
    bool destructive = false;
    bool separator = false;
    bool checked = false;
    QImage icon;
    QList<TaskMenuItem> children; // a submenu when not empty

    static TaskMenuItem divider()
    {
        TaskMenuItem item;
        item.separator = true;
        return item;
    }
    static TaskMenuItem submenu(QString title, QList<TaskMenuItem> children)
    {
        TaskMenuItem item;
        item.title = std::move(title);
        item.children = std::move(children);
        return item;
    }
    // An item whose action runs on `owner` only while it exists: the menu may be chosen from
    // after the row, the tab or the store it was opened for has gone.
    template <typename Owner, typename Action>
    static TaskMenuItem guarded(QString title, Owner* owner, Action action,
                                bool destructive = false)
    {
        TaskMenuItem item;
        item.title = std::move(title);
        item.destructive = destructive;
        item.action = [weak = QPointer<Owner>(owner), action = std::move(action)] {
            if (weak) action(*weak);
        };
        return item;
    }
    // The item with this title among these items; null when there is none.
    static const TaskMenuItem* find(const QList<TaskMenuItem>& items, const QString& title);
};

// Shows the menu at the pointer on the next turn of the event loop and runs the chosen item's
// action after it has closed; nothing runs once `owner` is gone.
void popUpTaskMenu(const QList<TaskMenuItem>& items, QObject* owner);
// Fills a QMenu with the items; `chosen` receives the item a triggered action stands for.
void fillTaskMenu(QMenu& menu, const QList<TaskMenuItem>& items,
                  const std::function<void(const TaskMenuItem&)>& chosen);
