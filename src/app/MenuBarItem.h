#pragma once

#include <QObject>

class Store;

// The tray item of menu-bar mode: the logo, or while a timer runs the ring, the running time
// and the logo; the running time is its tool tip too.
class MenuBarItem : public QObject {
    Q_OBJECT
public:
    explicit MenuBarItem(Store& store, QObject* parent = nullptr);
    ~MenuBarItem() override;

    void setVisible(bool visible);
    bool isVisible() const { return m_visible; }

signals:
    void leftClicked();
    void rightClicked();

private:
    Store& m_store;
    bool m_visible = false;
};
