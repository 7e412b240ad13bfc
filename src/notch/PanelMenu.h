#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <type_traits>

class QObject;

// What a menu item does. Running it may rebuild the list that holds the item (starting from a
// pin stops the running timer, which rebuilds the recents and their menus), so a run holds its
// own reference to the work and to the values it captured until it ends.
class PanelMenuAction {
public:
    PanelMenuAction() = default;
    template <typename F>
    requires(!std::is_same_v<std::decay_t<F>, PanelMenuAction> && std::is_invocable_v<F&>)
        PanelMenuAction(F work) // NOLINT: made from any callable, as std::function is
        : m_work(std::make_shared<const std::function<void()>>(std::move(work)))
    {
    }

    explicit operator bool() const { return m_work && *m_work; }
    void operator()() const
    {
        const std::shared_ptr<const std::function<void()>> running = m_work;
        (*running)();
    }

private:
    std::shared_ptr<const std::function<void()>> m_work;
};

// A pop-up menu of the expanded panel as plain data, so that what a menu offers can be checked
// without showing it. `title` is already translated.
struct PanelMenuItem {
    QString title;
    PanelMenuAction action;
    bool destructive = false;
    bool separator = false; // a divider; title and action unused

    static PanelMenuItem divider() { return PanelMenuItem{QString(), {}, false, true}; }
};

// Shows the menu at the pointer on the next turn of the event loop (never inside the event that
// asked for it) and runs the chosen item's action after it has closed. Nothing shows, and no
// action runs, once `owner` is gone (the panel may close while the menu is open). An empty list
// shows nothing.
void popUpPanelMenu(const QList<PanelMenuItem>& items, QObject* owner);
