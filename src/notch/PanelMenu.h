#pragma once

#include <QList>
#include <QString>
#include <functional>

class QObject;

// A pop-up menu of the expanded panel as plain data, so that what a menu offers can be checked
// without showing it. `title` is already translated.
struct PanelMenuItem {
    QString title;
    std::function<void()> action;
    bool destructive = false;
    bool separator = false; // a divider; title and action unused

    static PanelMenuItem divider() { return PanelMenuItem{QString(), {}, false, true}; }
};

// Shows the menu at the pointer on the next turn of the event loop (never inside the event that
// asked for it) and runs the chosen item's action after it has closed. Nothing shows, and no
// action runs, once `owner` is gone (the panel may close while the menu is open). An empty list
// shows nothing.
void popUpPanelMenu(const QList<PanelMenuItem>& items, QObject* owner);
