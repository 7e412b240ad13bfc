#pragma once

#include "model/SidebarItem.h"
#include "model/TodoTask.h"
#include "notch/NotchGeometry.h"
#include "notch/NotchMenus.h"
#include "platform/Scheduler.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class Clock;
class Store;
struct Shell;
class NotchModel;
class NotchPanel;
class MenuBarItem;
class ScreenSource;
class PointerSource;
class MenuPresenter;
class EventWatch;
class QWidget;
class QWindow;

// Owns the notch panel and its model: places the panel, expands and collapses it on hover,
// runs the once-a-second checks and shows the notch's menus. In menu-bar mode it presents the
// program through the tray item instead.
class NotchController : public QObject {
    Q_OBJECT
public:
    // The tabs of the expanded panel that the application brings from above the notch: the
    // calendar integrations' events tab. Empty ones leave it out.
    struct Tabs {
        // Whether a calendar client is configured; the events tab shows only with one.
        std::function<bool()> calendarConfigured = {};
        // Makes the events tab's content, the first time the tab shows in an expanded panel.
        std::function<QWidget*(Store&, NotchController&)> eventsTab = {};
    };

    // What the controller runs on. The program uses the real clock, scheduler, screens, pointer
    // and menus; tests pass their own.
    struct Deps {
        Clock& clock;
        Scheduler& scheduler;
        ScreenSource& screens;
        PointerSource& pointer;
        MenuPresenter& menus;
        std::function<bool()> trayAvailable;
        // Makes the panel's content; empty hosts the notch's root view.
        std::function<QWidget*(Store&, NotchModel&, NotchController&)> rootView = {};
        // Whether the desktop blends windows (see desktopComposites()); empty reads as yes.
        std::function<bool()> composites = {};
        // The tray item's frame on screen, when the tray tells it; empty: not known.
        std::function<std::optional<QRectF>()> menuBarItemFrame = {};
        // The tabs from above the notch.
        Tabs tabs = {};
    };

    static constexpr double hoverDelay = 0.12;
    static constexpr double leaveDelay = 0.35;
    static constexpr double shrinkDelay = 0.5;
    static constexpr double peekLength = 3.5;
    static constexpr double startPulseDelay = 0.45;
    static constexpr double menuCloseDelay = 0.05;
    static constexpr double tickPeriod = 1.0;
    static constexpr double timeUpTimeout = 10.0;
    static constexpr double dueTimeout = 20.0;
    static constexpr double soundLateness = 60.0;
    // How often the pointer is looked at while the panel shows: often while it is open or the
    // pointer is near it, seldom while the pointer is elsewhere (every look wakes the program).
    static constexpr double pointerPeriod = 0.05;
    // Far from the panel the window's own Enter event reports a pointer that comes onto it, at
    // once and at no cost; the look every few seconds only catches up with a window system that
    // missed it. Every look wakes the program, which is most of what an idle notch costs.
    static constexpr double pointerIdlePeriod = 3.0;
    // "Near": within this distance of the panel's hot rectangle.
    static constexpr double pointerNearDistance = 160;
    // How often the tray is looked for again while the chosen mode wants one: whether one came,
    // or the one in use went away.
    static constexpr double trayRecheckPeriod = 5.0;
    // Where the tray does not tell the item's frame: half the side of the square around the
    // pointer's position at the item's click that stands for the item.
    static constexpr double itemClickReach = 12;

    // `shell` is what the notch asks of the application; it outlives the controller.
    NotchController(Store& store, const Shell& shell, QObject* parent = nullptr);
    // The same with the tabs the application brings.
    NotchController(Store& store, const Shell& shell, Tabs tabs, QObject* parent = nullptr);
    NotchController(Store& store, const Shell& shell, const Deps& deps, QObject* parent = nullptr);
    ~NotchController() override;

    Store& store() const { return m_store; }
    const Shell& shell() const { return m_shell; }
    NotchModel& model() const { return *m_model; }
    NotchPanel& panel() const { return *m_panel; }
    // What the expanded panel takes its events tab from.
    const Tabs& tabs() const { return m_tabs; }

    void expand();
    void collapse();
    // Collapses the panel and shows the journal window at a page (the tabs' footers and menus).
    void openJournal(std::optional<SidebarItem> page);
    // Shows the expanded panel for a short look.
    void peek();
    // Every view of the notch that has just started a timer calls this.
    void didStart();
    // Re-reads the display mode and the screens and places the panel or the tray item.
    void applyDisplayMode();
    // The root view reports the size of the notch shape it draws.
    void shapeSizeChanged(QSizeF size);
    // Cancel the pending time-out of the time-up or the due banner (the banners' own buttons).
    void cancelTimeUpWork() { cancel(m_timeUpWork); }
    void cancelDueWork() { cancel(m_dueWork); }

    void showMoreMenu();
    void showTimerMenu();
    void showProjectMenu();
    void showProjectMenu(std::optional<QUuid> current,
                         std::function<void(std::optional<QUuid>)> select);
    void showProjectMenu(const TodoTask& task);
    void showPriorityMenu(int current, std::function<void(int)> select);

    // The menus as data, as the show… operations would show them now.
    NotchMenu moreMenu();

    // The tray item, created on first use.
    MenuBarItem& menuBarItem();

    // ---- State, for the diagnostic checks and the tests.
    // The screen the panel goes on; none when there is no screen.
    std::optional<NotchGeometry::Screen> screen() const;
    // The panel's size for the present state; `running` left out reads the store.
    QSizeF targetSize(std::optional<bool> running = std::nullopt) const;
    QRectF hotRect() const;
    bool pointerInside() const { return m_pointerInside; }
    bool menuOpen() const { return m_menuOpen; }
    bool isFollowingPointer() const { return m_poll.has_value(); }
    // The period the pointer is looked at with now; 0 while it is not followed.
    double pointerFollowPeriod() const { return m_poll ? m_pollPeriod : 0; }
    // Where the pointer was last seen.
    QPointF lastSeenPointer() const { return m_lastPointer; }

signals:
    // After each once-a-second check: whatever counts the seconds on screen can do so in the same
    // wake-up of the program.
    void secondChecked();

private:
    void init();
    Scheduler::Id later(double seconds, std::function<void(NotchController&)> work);
    void cancel(std::optional<Scheduler::Id>& work);

    void measureNotch();
    void setFrame(QSizeF size);
    void fit(QSizeF target);
    void updateClickThrough();
    void updateVisibleArea();
    void updatePolling();
    void followPointerEvery(double period);
    void poll();
    void mouseMoved();
    void clickOutside();
    void pressedIn(QWidget* window);
    bool overOwnWindow(QPointF p) const;
    bool colorPanelVisible() const;
    std::optional<QRectF> itemFrame() const;
    bool running() const;
    void entriesChanged();
    void screensChanged();
    void rebuildRootView();

    void checkTimer();
    void checkDueTasks();
    void menuDidClose();

    Store& m_store;
    const Shell& m_shell;
    Clock& m_clock;
    Scheduler& m_scheduler;
    ScreenSource& m_screens;
    PointerSource& m_pointer;
    MenuPresenter& m_menus;
    std::function<bool()> m_trayAvailable;
    std::function<QWidget*(Store&, NotchModel&, NotchController&)> m_rootView;
    std::function<bool()> m_composites;
    std::function<std::optional<QRectF>()> m_menuBarItemFrame;
    Tabs m_tabs;
    std::optional<QRectF> m_itemClickFrame;
    // The real sources when the program made them.
    std::unique_ptr<ScreenSource> m_ownScreens;
    std::unique_ptr<PointerSource> m_ownPointer;
    std::unique_ptr<MenuPresenter> m_ownMenus;

    NotchModel* m_model;
    NotchPanel* m_panel;
    EventWatch* m_watch = nullptr;
    MenuBarItem* m_menuBarItem = nullptr;

    bool m_pointerInside = false;
    bool m_menuOpen = false;
    bool m_running = false;
    bool m_buttonDown = false;
    bool m_applyPending = false;
    bool m_pressPending = false;
    bool m_rebuildPending = false;
    QPointF m_lastPointer;
    double m_pollPeriod = 0;
    QRect m_pollFrame;
    bool m_pollExpanded = false;

    std::optional<Scheduler::Id> m_expandWork;
    std::optional<Scheduler::Id> m_collapseWork;
    std::optional<Scheduler::Id> m_shrinkWork;
    std::optional<Scheduler::Id> m_timeUpWork;
    std::optional<Scheduler::Id> m_dueWork;
    std::optional<Scheduler::Id> m_tick;
    std::optional<Scheduler::Id> m_poll;
    std::optional<Scheduler::Id> m_trayRecheck;
    // Every piece of delayed work still pending, cancelled when the controller goes.
    QList<Scheduler::Id> m_pending;
};
