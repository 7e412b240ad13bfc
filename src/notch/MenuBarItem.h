#pragma once

#include "notch/MenuBarIcon.h"

#include <QIcon>
#include <QImage>
#include <QMetaObject>
#include <QObject>
#include <QRect>
#include <optional>

class QSystemTrayIcon;
class QTimer;
class Store;

// The tray item of menu-bar mode: the logo, or while a timer runs the ring, the running time
// and the logo; the running time is its tool tip too. A left click emits leftClicked(), a
// right click rightClicked(); the notch controller owns the item and answers them.
//
// While shown it works out its state every second and after every change of the entries or of
// the appearance (on the next turn of the event loop), and draws the image again only when
// the state changed.
class MenuBarItem : public QObject {
    Q_OBJECT
public:
    explicit MenuBarItem(Store& store, QObject* parent = nullptr);
    ~MenuBarItem() override;

    // Shows or hides the item; both do nothing in the state they lead to. Hiding forgets the
    // last state, so showing again always draws.
    void setVisible(bool visible);
    bool isVisible() const { return m_visible; }

    // What the image shows for a running entry or none, its project's colour or none, a dark
    // or light background and the moment.
    static MenuBarIconState state(const std::optional<Entry>& entry,
                                  const std::optional<QColor>& color, bool isDark, Moment now);

    // The tray's icon of a state for the slot the tray gives the item: the wide image with the
    // running time when the slot is at least half as wide again as high, else square images.
    static QIcon icon(const MenuBarIconState& state, const QRect& slot);

    // Works out the state now and draws the image again if it changed.
    void refresh();
    const std::optional<MenuBarIconState>& lastState() const { return m_lastState; }
    // The image last drawn (null while hidden).
    const QImage& image() const { return m_image; }
    QString toolTip() const;
    // The tray's icon while shown on a system tray; none otherwise.
    QSystemTrayIcon* trayIcon() const { return m_tray; }
    // Where the item is on the screen; empty when the tray does not tell.
    QRect geometry() const;

signals:
    void leftClicked();
    void rightClicked();

private:
    void refreshSoon();

    Store& m_store;
    bool m_visible = false;
    QSystemTrayIcon* m_tray = nullptr;
    QTimer* m_tick = nullptr;
    QList<QMetaObject::Connection> m_connections;
    std::optional<MenuBarIconState> m_lastState;
    QImage m_image;
    bool m_refreshQueued = false;
};
