// The controller's pop-up menus and what happens when a menu closes.
#include "kit/Shell.h"
#include "notch/NotchController.h"
#include "notch/NotchModel.h"
#include "notch/NotchPanel.h"
#include "notch/NotchSources.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "store/Store.h"

#include <QCoreApplication>
#include <QPointer>

// Builds the More menu's actions from the shell's callbacks and hands them to NotchMenus::more.
// The collapse action holds a QPointer to the controller, so an action run after the controller is
// destroyed does nothing. The quit action falls back to QCoreApplication::quit when the shell
// gives none.
NotchMenu NotchController::moreMenu()
{
    QPointer<NotchController> self(this);
    NotchMenus::MoreActions a;
    a.collapse = [self] {
        if (self) self->collapse();
    };
    a.showJournal = [show = m_shell.showJournal](SidebarItem page) {
        if (show) show(page);
    };
    a.showOnboarding = m_shell.showOnboarding;
    a.calendarOn = m_shell.calendarOn();
    if (m_shell.setCalendarMirror) {
        // With the shell's setter the switch passes the wanted state and an empty second argument.
        a.setCalendarMirror = [set = m_shell.setCalendarMirror](bool on) { set(on, {}); };
    } else {
        // Without a calendar to write into the mirror can only be switched off.
        a.setCalendarMirror = [settings = &m_store.defaults()](bool on) {
            // Switching on only logs a line; switching off writes false to the calendar-sync
            // setting in the store's defaults.
            if (on)
                tav::Log::line(QStringLiteral("no calendar to mirror the entries into"));
            else
                Settings::set(*settings, Settings::calendarSync, false);
        };
    }
    a.openCalendar = m_shell.openCalendar;
    a.quit = m_shell.quit ? m_shell.quit : [] { QCoreApplication::quit(); };
    return NotchMenus::more(a);
}

void NotchController::showMoreMenu()
{
    m_menus.popUp(moreMenu());
}

void NotchController::showTimerMenu()
{
    m_menus.popUp(NotchMenus::timer(m_store, *m_model));
}

void NotchController::showProjectMenu()
{
    m_menus.popUp(NotchMenus::project(m_store, *m_model));
}

void NotchController::showProjectMenu(std::optional<QUuid> current,
                                      std::function<void(std::optional<QUuid>)> select)
{
    m_menus.popUp(NotchMenus::project(m_store, current, std::move(select)));
}

// The callback keeps the store's address and the task's id, not the task, so a later choice sets
// the project on that id.
void NotchController::showProjectMenu(const TodoTask& task)
{
    Store* store = &m_store;
    const QUuid taskID = task.id;
    showProjectMenu(task.projectID,
                    [store, taskID](std::optional<QUuid> id) { store->setProject(id, taskID); });
}

void NotchController::showPriorityMenu(int current, std::function<void(int)> select)
{
    m_menus.popUp(NotchMenus::priority(current, std::move(select)));
}

// The menu counts as closed at once; after menuCloseDelay (0.05 s) the pointer is tested again
// against the hot rectangle, and the panel collapses only if it is still expanded, no other menu
// has opened, the pointer is outside, the panel is not key and no inline edit runs.
void NotchController::menuDidClose()
{
    m_menuOpen = false;
    later(menuCloseDelay, [](NotchController& c) {
        if (!c.m_model->expanded() || c.m_menuOpen) return;
        c.m_pointerInside = NotchGeometry::contains(c.hotRect(), c.m_pointer.position());
        if (!c.m_pointerInside && !c.m_panel->isKey() && !c.m_model->isEditingInline())
            c.collapse();
    });
}
