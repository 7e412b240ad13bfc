/*
 * Turns TaskMenuItem data into a QMenu and shows it. fillTaskMenu recurses into submenus and
 * reports each triggered item through its callback. popUpTaskMenu defers showing the menu to the
 * event loop and records the chosen action while the menu runs. It calls that action only after
 * exec returns, and only if the owner still exists.
 */
#include "tasks/TaskMenu.h"

#include <QActionGroup>
#include <QCursor>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

const TaskMenuItem* TaskMenuItem::find(const QList<TaskMenuItem>& items, const QString& title)
{
    for (const TaskMenuItem& item : items)
        if (!item.separator && item.title == title) return &item;
    return nullptr;
}

void fillTaskMenu(QMenu& menu, const QList<TaskMenuItem>& items,
                  const std::function<void(const TaskMenuItem&)>& chosen)
{
    // When any item at this level is checked, every plain item here joins one exclusive group,
    // each submenu getting its own group; with none checked, the items stay plain.
    const bool anyChecked =
        std::any_of(items.cbegin(), items.cend(), [](const TaskMenuItem& i) { return i.checked; });
    QActionGroup* group = nullptr;
    for (const TaskMenuItem& item : items) {
        if (item.separator) {
            menu.addSeparator();
            continue;
        }
        if (!item.children.isEmpty()) {
            QMenu* sub = menu.addMenu(item.title);
            fillTaskMenu(*sub, item.children, chosen);
            continue;
        }
        QAction* a = menu.addAction(item.title);
        if (!item.icon.isNull()) a->setIcon(QIcon(QPixmap::fromImage(item.icon)));
        a->setProperty("destructive", item.destructive);
        if (anyChecked || item.checked) {
            if (!group) group = new QActionGroup(&menu);
            a->setCheckable(true);
            a->setChecked(item.checked);
            a->setActionGroup(group);
        }
        QObject::connect(a, &QAction::triggered, &menu, [item, chosen] { chosen(item); });
    }
}

void popUpTaskMenu(const QList<TaskMenuItem>& items, QObject* owner)
{
    if (items.isEmpty() || !owner) return;
    QPointer<QObject> guard(owner);
    // A zero timer on the owner opens the menu after the current event, and it is dropped if the
    // owner is destroyed first.
    QTimer::singleShot(0, owner, [items, guard] {
        QMenu menu;
        std::function<void()> run;
        fillTaskMenu(menu, items, [&run](const TaskMenuItem& item) { run = item.action; });
        menu.exec(QCursor::pos());
        // The guard is checked again because the owner may be destroyed while the menu's own loop
        // runs.
        if (guard && run) run();
    });
}
