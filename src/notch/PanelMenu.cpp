#include "notch/PanelMenu.h"

#include <QCursor>
#include <QMenu>

void popUpPanelMenu(const QList<PanelMenuItem>& items)
{
    if (items.isEmpty()) return;
    QMenu menu;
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
    QAction* chosen = menu.exec(QCursor::pos());
    if (!chosen) return;
    const auto it = index.constFind(chosen);
    if (it != index.constEnd() && items[*it].action) items[*it].action();
}
