/*
 * Turns a list of PanelMenuItem into a QMenu, shows it modally at the pointer, and maps the chosen
 * action back to its item by position. popUpPanelMenu defers the showing with a zero timer tied to
 * the owner, and show checks the guarded owner again once the menu closes.
 */
#include "notch/PanelMenu.h"

#include "kit/AppTheme.h"
#include "notch/NotchMenus.h"

#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace {

void show(const QList<PanelMenuItem>& items, const QPointer<QObject>& owner)
{
    QMenu menu;
    NotchMenus::dress(menu, Appearance::shared().scheme());
    // Separators get no action, so each action is mapped to its item's index in the list.
    QHash<QAction*, int> index;
    for (int i = 0; i < items.size(); ++i) {
        const PanelMenuItem& item = items[i];
        if (item.separator) {
            menu.addSeparator();
            continue;
        }
        QAction* a = menu.addAction(item.title);
        a->setProperty("destructive", item.destructive);
        index.insert(a, i);
    }
    // exec runs a nested event loop, during which the owner may be destroyed.
    QAction* chosen = menu.exec(QCursor::pos());
    if (!chosen || !owner) return;
    const auto it = index.constFind(chosen);
    if (it != index.constEnd() && items[*it].action) items[*it].action();
}

} // namespace

void popUpPanelMenu(const QList<PanelMenuItem>& items, QObject* owner)
{
    if (items.isEmpty() || !owner) return;
    QPointer<QObject> guard(owner);
    // The items are copied into the lambda, so the caller's list may change freely; with the owner
    // as context, the timer is dropped if the owner dies first.
    QTimer::singleShot(0, owner, [items, guard] { show(items, guard); });
}
