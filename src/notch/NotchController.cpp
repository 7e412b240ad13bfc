#include "notch/NotchController.h"

#include "kit/ColorPanelBridge.h"
#include "kit/DisplayMode.h"
#include "kit/Shell.h"
#include "kit/Theme.h"
#include "notch/MenuBarItem.h"
#include "notch/NotchModel.h"
#include "notch/NotchPanel.h"
#include "notch/NotchRootView.h"
#include "notch/NotchSources.h"
#include "platform/Clock.h"
#include "platform/Haptics.h"
#include "platform/Language.h"
#include "platform/Text.h"
#include "store/Store.h"

#include <QApplication>
#include <QColorDialog>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <cmath>

using NotchGeometry::contains;

NotchController::NotchController(Store& store, const Shell& shell, QObject* parent)
    : NotchController(store, shell, Tabs{}, parent)
{
}

NotchController::NotchController(Store& store, const Shell& shell, Tabs tabs, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_shell(shell)
    , m_clock(Clock::system())
    , m_scheduler(store.scheduler())
    , m_screens(*new QtScreenSource)
    , m_pointer(*new QtPointerSource)
    , m_menus(*new QtMenuPresenter)
    , m_trayAvailable(&DisplayMode::trayAvailable)
    , m_composites(&desktopComposites)
    , m_menuBarItemFrame([this]() -> std::optional<QRectF> {
        if (!m_menuBarItem) return std::nullopt;
        const QRect frame = m_menuBarItem->geometry();
        if (frame.isEmpty()) return std::nullopt;
        return QRectF(frame);
    })
    , m_tabs(std::move(tabs))
    , m_ownScreens(&m_screens)
    , m_ownPointer(&m_pointer)
    , m_ownMenus(&m_menus)
    , m_model(new NotchModel(store.defaults(), this))
    , m_panel(new NotchPanel)
{
    init();
}

NotchController::NotchController(Store& store, const Shell& shell, const Deps& deps,
                                 QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_shell(shell)
    , m_clock(deps.clock)
    , m_scheduler(deps.scheduler)
    , m_screens(deps.screens)
    , m_pointer(deps.pointer)
    , m_menus(deps.menus)
    , m_trayAvailable(deps.trayAvailable ? deps.trayAvailable : [] { return false; })
    , m_rootView(deps.rootView)
    , m_composites(deps.composites ? deps.composites : [] { return true; })
    , m_menuBarItemFrame(deps.menuBarItemFrame)
    , m_tabs(deps.tabs)
    , m_model(new NotchModel(store.defaults(), this))
    , m_panel(new NotchPanel)
{
    init();
}

NotchController::~NotchController()
{
    for (auto* id : {&m_tick, &m_poll, &m_trayRecheck})
        cancel(*id);
    for (Scheduler::Id id : std::as_const(m_pending))
        m_scheduler.cancel(id);
    m_pending.clear();
    delete m_panel;
}

void NotchController::init()
{
    if (!m_rootView)
        m_rootView = [](Store& s, NotchModel& m, NotchController& c) -> QWidget* {
            return new NotchRootView(s, m, c, c.shell());
        };
    m_panel->setContent(m_rootView(m_store, *m_model, *this));
    // The views take their texts when they are made: a new language makes them afresh.
    connect(&m_store.language(), &AppLanguage::changed, this, [this] {
        if (m_rebuildPending) return;
        m_rebuildPending = true;
        later(0, [](NotchController& c) { c.rebuildRootView(); });
    });

    m_watch = new EventWatch(this);
    connect(m_watch, &EventWatch::menuBegan, this, [this] { m_menuOpen = true; });
    connect(m_watch, &EventWatch::menuEnded, this, &NotchController::menuDidClose);
    connect(m_watch, &EventWatch::pressed, this, &NotchController::pressedIn);

    m_running = running();
    applyDisplayMode();

    connect(&m_screens, &ScreenSource::changed, this, &NotchController::screensChanged);
    connect(&m_store, &Store::changed, this, [this](Store::Fields fields) {
        if (fields.testFlag(Store::Field::entries)) entriesChanged();
    });
    // The pointer on the panel is looked at now, not at the next slow look.
    connect(m_panel, &NotchPanel::entered, this, [this] {
        if (m_poll) poll();
    });
    connect(m_panel, &NotchPanel::resignedKey, this, [this] {
        if (m_model->expanded() && !m_pointerInside && !m_menuOpen && !colorPanelVisible())
            collapse();
    });
    m_tick = m_scheduler.every(tickPeriod, [self = QPointer(this)] {
        if (self) self->checkTimer();
        if (self) emit self->secondChecked();
    });
}

// ---- Small helpers.

Scheduler::Id NotchController::later(double seconds, std::function<void(NotchController&)> work)
{
    QPointer<NotchController> self(this);
    auto id = std::make_shared<Scheduler::Id>(0);
    *id = m_scheduler.after(seconds, [self, id, work = std::move(work)] {
        if (!self) return;
        self->m_pending.removeOne(*id);
        work(*self);
    });
    m_pending.append(*id);
    return *id;
}

void NotchController::cancel(std::optional<Scheduler::Id>& work)
{
    if (!work) return;
    m_scheduler.cancel(*work);
    m_pending.removeOne(*work);
    work.reset();
}

bool NotchController::running() const
{
    return m_store.running().has_value();
}

bool NotchController::colorPanelVisible() const
{
    ColorPanel& panel = ColorPanelBridge::shared().panel();
    return panel.exists() && panel.isVisible();
}

std::optional<QRectF> NotchController::itemFrame() const
{
    if (!m_model->menuBarMode()) return std::nullopt;
    if (m_menuBarItemFrame)
        if (auto frame = m_menuBarItemFrame(); frame && !frame->isEmpty()) return frame;
    // A tray that does not tell where its items are: the item is where it was clicked.
    return m_itemClickFrame;
}

// ---- Geometry.

std::optional<NotchGeometry::Screen> NotchController::screen() const
{
    const QList<NotchGeometry::Screen> screens = m_screens.screens();
    std::optional<int> itemScreen;
    if (const auto item = itemFrame()) {
        for (int i = 0; i < screens.size(); ++i)
            if (contains(screens[i].frame, item->center())) itemScreen = i;
    }
    return NotchGeometry::choose(screens, m_screens.primary(), m_model->menuBarMode(), itemScreen);
}

void NotchController::measureNotch()
{
    const auto s = screen();
    if (!s && !m_model->menuBarMode()) return; // no screen: keep the last measurement
    const NotchGeometry::Notch n =
        NotchGeometry::measure(s.value_or(NotchGeometry::Screen{}), m_model->menuBarMode());
    m_model->setHasNotch(n.hasNotch);
    m_model->setNotchSize(n.size);
}

QSizeF NotchController::targetSize(std::optional<bool> isRunning) const
{
    if (m_model->expanded()) {
        const auto s = screen();
        return {NotchGeometry::expandedWidth,
                s ? NotchGeometry::expandedHeight(*s) : NotchGeometry::expandedMinHeight};
    }
    const bool r = isRunning.value_or(running());
    return NotchGeometry::collapsedSize(m_model->notchSize(), m_model->collapsedHeight(r), r);
}

void NotchController::setFrame(QSizeF size)
{
    const auto s = screen();
    if (!s) return; // no screen to put the panel on: it stays where it is
    const NotchGeometry::Placement p = NotchGeometry::place(size, *s, itemFrame());
    // Before the frame, so the drawing takes its new side with the new size.
    m_model->setOpensUpward(p.upward);
    m_panel->setFrame(p.frame);
    updateVisibleArea();
}

void NotchController::fit(QSizeF target)
{
    const QSizeF want(NotchGeometry::rounded(target.width()),
                      NotchGeometry::rounded(target.height()));
    const QSize now = m_panel->frame().size();
    const QSizeF grown(std::max(double(now.width()), want.width()),
                       std::max(double(now.height()), want.height()));
    setFrame(grown);
    cancel(m_shrinkWork);
    if (grown == want) return;
    m_shrinkWork = later(shrinkDelay, [](NotchController& c) {
        c.m_shrinkWork.reset();
        c.setFrame(c.targetSize());
    });
}

QRectF NotchController::hotRect() const
{
    NotchGeometry::HotInput in;
    in.panelFrame = QRectF(m_panel->frame());
    in.menuBarMode = m_model->menuBarMode();
    in.expanded = m_model->expanded();
    in.shapeSize = m_model->shapeSize();
    in.notchHeight = m_model->notchSize().height();
    in.upward = m_model->opensUpward();
    if (!in.expanded && !in.menuBarMode) in.collapsedHeight = m_model->collapsedHeight(running());
    return NotchGeometry::hotRect(in);
}

void NotchController::updateClickThrough()
{
    // The panel opened from the tray takes every press at once: the pointer comes from the tray
    // item, outside the panel, and a press that follows it onto the panel sooner than the next
    // look at the pointer would pass through to the window below. A press on its clear part
    // counts as a press outside instead (see pressedIn()).
    const bool ignore = m_model->expanded() && !m_model->menuBarMode() &&
                        !contains(hotRect(), m_pointer.position());
    m_panel->setIgnoresMouse(ignore);
    updateVisibleArea();
}

void NotchController::updateVisibleArea()
{
    QRectF area = hotRect();
    if (area.isEmpty()) {
        m_panel->setVisibleArea(std::nullopt);
        return;
    }
    const double out =
        m_model->expanded() ? NotchGeometry::hotOutsetExpanded : NotchGeometry::hotOutsetCollapsed;
    area.adjust(out, out, -out, -out);
    area.translate(-QPointF(m_panel->frame().topLeft()));
    m_panel->setVisibleArea(area.toAlignedRect());
}

void NotchController::shapeSizeChanged(QSizeF size)
{
    m_model->setShapeSize(size);
    fit(targetSize());
    if (m_panel->hasShadow()) m_panel->invalidateShadow();
    updateClickThrough();
}

void NotchController::entriesChanged()
{
    const bool r = running();
    if (r == m_running) return;
    m_running = r;
    fit(targetSize(r));
}

// ---- Following the pointer.

void NotchController::updatePolling()
{
    const bool want = m_panel->isVisible();
    if (want && !m_poll) {
        // The first look always counts as a move.
        m_lastPointer = QPointF(std::nan(""), std::nan(""));
        m_buttonDown = false;
        followPointerEvery(pointerPeriod);
    } else if (!want && m_poll) {
        cancel(m_poll);
    }
}

void NotchController::followPointerEvery(double period)
{
    if (m_poll && period == m_pollPeriod) return;
    cancel(m_poll);
    m_pollPeriod = period;
    m_poll = m_scheduler.every(period, [self = QPointer(this)] {
        if (self) self->poll();
    });
}

void NotchController::poll()
{
    const QPointF p = m_pointer.position();
    const bool moved = p != m_lastPointer;
    if (moved) {
        m_lastPointer = p;
        mouseMoved();
    }
    // How often to look next: worked out again only when something it depends on changed.
    const QRect frame = m_panel->frame();
    const bool expanded = m_model->expanded();
    if (moved || frame != m_pollFrame || expanded != m_pollExpanded) {
        m_pollFrame = frame;
        m_pollExpanded = expanded;
        bool near = expanded || m_pointerInside;
        if (!near) {
            const QRectF hot = hotRect();
            const double dx = std::max({hot.left() - p.x(), 0.0, p.x() - hot.right()});
            const double dy = std::max({hot.top() - p.y(), 0.0, p.y() - hot.bottom()});
            near = !hot.isEmpty() && std::max(dx, dy) < pointerNearDistance;
        }
        if (m_poll) followPointerEvery(near ? pointerPeriod : pointerIdlePeriod);
    }
    // Presses elsewhere matter only while the panel is open; the buttons are asked for then.
    if (!m_model->expanded()) {
        m_buttonDown = false;
        return;
    }
    const bool down = m_pointer.buttons() & (Qt::LeftButton | Qt::RightButton);
    if (down && !m_buttonDown && !overOwnWindow(p)) clickOutside();
    m_buttonDown = down;
}

bool NotchController::overOwnWindow(QPointF p) const
{
    QWidget* top = QApplication::topLevelAt(p.toPoint());
    if (!top) return false;
    // Where the panel lets the mouse through, the press lands in the window below.
    if (top == m_panel) return !m_panel->ignoresMouse();
    return true;
}

void NotchController::mouseMoved()
{
    updateClickThrough();
    const QPointF p = m_pointer.position();
    bool in = contains(hotRect(), p);
    if (in && !m_model->expanded() && m_model->lockFrame &&
        NotchGeometry::overLockButton(p, QRectF(m_panel->frame()), *m_model->lockFrame))
        in = false;
    if (in == m_pointerInside) return;
    m_pointerInside = in;
    if (m_model->menuBarMode()) return;
    if (in) {
        cancel(m_collapseWork);
        if (m_model->expanded() || m_model->locked()) return;
        m_expandWork = later(hoverDelay, [](NotchController& c) {
            // The last look may be up to a period old: a pointer that has crossed the notch
            // since must not open it. Looking now also cancels this work when it has left.
            c.poll();
            if (c.m_pointerInside) c.expand();
        });
    } else {
        cancel(m_expandWork);
        if (!m_model->expanded()) return;
        if (m_panel->isKey() || m_menuOpen || colorPanelVisible()) return;
        m_collapseWork = later(leaveDelay, [](NotchController& c) {
            if (!c.m_pointerInside && !c.m_menuOpen && !c.colorPanelVisible()) c.collapse();
        });
    }
}

void NotchController::clickOutside()
{
    if (!m_model->expanded() || m_menuOpen) return;
    const QPointF p = m_pointer.position();
    if (contains(hotRect(), p)) return;
    if (const auto item = itemFrame(); item && contains(*item, p))
        return; // the tray item's own click
    collapse();
}

void NotchController::pressedIn(QWidget* window)
{
    if (qobject_cast<QColorDialog*>(window)) return;
    if (window == m_panel &&
        !(m_model->menuBarMode() && !contains(hotRect(), m_pointer.position())))
        return;
    // Acted on once the press has been delivered: collapsing may take away the very widget the
    // press is on its way to.
    if (m_pressPending) return;
    m_pressPending = true;
    later(0, [](NotchController& c) {
        c.m_pressPending = false;
        c.clickOutside();
    });
}

// ---- Expanding and collapsing.

void NotchController::expand()
{
    if (m_model->expanded()) return;
    cancel(m_collapseWork);
    if (const auto s = screen())
        setFrame(QSizeF(NotchGeometry::expandedWidth, NotchGeometry::expandedHeight(*s)));
    m_panel->setHasShadow(m_model->menuBarMode() || Theme::schemeOf(m_panel) == Scheme::Light);
    if (m_model->menuBarMode()) {
        m_panel->orderFront();
        updatePolling();
    }
    m_model->setExpanded(true);
    // The open panel watches closely for the pointer leaving and for presses elsewhere.
    if (m_poll) followPointerEvery(pointerPeriod);
    Haptics::perform(Haptics::Pattern::alignment);
}

void NotchController::openJournal(std::optional<SidebarItem> page)
{
    collapse();
    m_shell.journal(page);
}

void NotchController::collapse()
{
    if (!m_model->expanded()) return;
    cancel(m_expandWork);
    cancel(m_collapseWork);
    m_model->setCreatingProject(false);
    m_model->setCommentingEntryID(std::nullopt);
    m_model->setEditingNoteID(std::nullopt);
    m_model->setCustomTimer(false);
    m_model->setPickingEmoji(false);
    m_model->setDueFor(std::nullopt);
    m_model->setPickingNewDue(false);
    m_model->setPickingNewEmoji(false);

    // The notch's own editor has closed; a note open in another editor stays.
    m_store.heldNotes().release(m_model);
    m_store.dropBlankNotes();

    m_model->setTimeUp(std::nullopt);
    m_model->setDueTask(std::nullopt);
    m_model->setExpanded(false);
    m_panel->setHasShadow(m_model->menuBarMode());
    updateClickThrough();
    if (m_model->menuBarMode()) {
        m_panel->orderOut();
        updatePolling();
        return;
    }
    if (m_panel->isKey()) m_panel->endKey();
    fit(targetSize());
}

void NotchController::peek()
{
    expand();
    later(peekLength, [](NotchController& c) {
        // A banner raised meanwhile keeps the panel open for its own time.
        if (!c.m_pointerInside && !c.m_panel->isKey() && !c.m_model->timeUp() &&
            !c.m_model->dueTask())
            c.collapse();
    });
}

void NotchController::didStart()
{
    Haptics::perform(Haptics::Pattern::levelChange);
    collapse();
    later(startPulseDelay,
          [](NotchController& c) { c.m_model->setStartPulse(c.m_model->startPulse() + 1); });
}

// ---- Display mode and screens.

void NotchController::applyDisplayMode()
{
    const QList<NotchGeometry::Screen> screens = m_screens.screens();
    const bool anyNotch =
        std::any_of(screens.begin(), screens.end(), [](const auto& s) { return s.hasNotch(); });
    const DisplayMode mode = DisplayMode::current(m_store.defaults());
    const bool tray = m_trayAvailable();
    const bool menuBar = DisplayMode::usesMenuBar(mode, tray, anyNotch);

    // While the chosen mode wants the tray, the tray is looked at again every few seconds: one
    // often starts after the program at login, and one that ends or restarts takes the item
    // with it. The panel stands in for the item while there is none.
    const bool wantsTray = DisplayMode::usesMenuBar(mode, true, anyNotch);
    if (wantsTray && !m_trayRecheck) {
        m_trayRecheck = m_scheduler.every(trayRecheckPeriod, [self = QPointer(this)] {
            if (self && self->m_trayAvailable() != self->m_model->menuBarMode())
                self->applyDisplayMode();
        });
    } else if (!wantsTray) {
        cancel(m_trayRecheck);
    }

    if (menuBar != m_model->menuBarMode()) {
        if (m_model->expanded()) collapse();
        m_model->setMenuBarMode(menuBar);
    }
    menuBarItem().setVisible(menuBar);
    m_panel->setClipsToVisibleArea(!m_composites());
    measureNotch();
    setFrame(targetSize());
    if (menuBar) {
        if (!m_model->expanded()) {
            m_panel->orderOut();
            updatePolling();
            return;
        }
        m_panel->setHasShadow(true);
    } else {
        m_panel->setHasShadow(false);
    }
    m_panel->orderFront();
    updatePolling();
}

void NotchController::screensChanged()
{
    // Screens change in steps (one removed, then the primary moves); look once they settle.
    if (m_applyPending) return;
    m_applyPending = true;
    later(0, [](NotchController& c) {
        c.m_applyPending = false;
        c.applyDisplayMode();
    });
}

void NotchController::rebuildRootView()
{
    m_rebuildPending = false;
    m_panel->setContent(m_rootView(m_store, *m_model, *this));
}

MenuBarItem& NotchController::menuBarItem()
{
    if (!m_menuBarItem) {
        m_menuBarItem = new MenuBarItem(m_store, this);
        connect(m_menuBarItem, &MenuBarItem::leftClicked, this, [this] {
            // The press that clicked the item is still under way: it must not count as a
            // press outside the panel that opens now.
            const QPointF at = m_pointer.position();
            m_itemClickFrame = QRectF(at.x() - itemClickReach, at.y() - itemClickReach,
                                      2 * itemClickReach, 2 * itemClickReach);
            if (m_model->expanded())
                collapse();
            else
                expand();
        });
        connect(m_menuBarItem, &MenuBarItem::rightClicked, this, &NotchController::showMoreMenu);
    }
    return *m_menuBarItem;
}
