#pragma once

#include "model/TodoTask.h"

#include <QObject>
#include <QSizeF>
#include <QUuid>

#include <functional>
#include <optional>

class Store;
class NotchModel;
class NotchPanel;
class MenuBarItem;

// Owns the notch panel and its model: places the panel, expands and collapses it on hover,
// runs the once-a-second checks and shows the notch's menus. In menu-bar mode it presents the
// program through the tray item instead.
class NotchController : public QObject {
    Q_OBJECT
public:
    explicit NotchController(Store& store, QObject* parent = nullptr);
    ~NotchController() override;

    Store& store() const { return m_store; }
    NotchModel& model() const { return *m_model; }
    NotchPanel& panel() const { return *m_panel; }

    void expand();
    void collapse();
    void peek();
    // Every view of the notch that has just started a timer calls this.
    void didStart();
    void applyDisplayMode();
    void shapeSizeChanged(QSizeF size);

    void showMoreMenu();
    void showTimerMenu();
    void showProjectMenu();
    void showProjectMenu(std::optional<QUuid> current,
                         std::function<void(std::optional<QUuid>)> select);
    void showProjectMenu(const TodoTask& task);
    void showPriorityMenu(int current, std::function<void(int)> select);

    // The tray item, created on first use.
    MenuBarItem& menuBarItem();

private:
    Store& m_store;
    NotchModel* m_model;
    NotchPanel* m_panel;
    MenuBarItem* m_menuBarItem = nullptr;
};
