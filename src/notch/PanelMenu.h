#pragma once

#include <QList>
#include <QString>
#include <functional>

// A pop-up menu of the expanded panel as plain data, so that what a menu offers can be checked
// without showing it. `title` is already translated.
struct PanelMenuItem {
    QString title;
    std::function<void()> action;
    bool destructive = false;
    bool separator = false; // a divider; title and action unused

    static PanelMenuItem divider() { return PanelMenuItem{QString(), {}, false, true}; }
};

// Shows the menu at the pointer and runs the chosen item's action after it has closed. An empty
// list shows nothing.
void popUpPanelMenu(const QList<PanelMenuItem>& items);
