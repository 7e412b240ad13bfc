#pragma once

#include "kit/Theme.h"
#include "model/SidebarItem.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class Store;
class NotchModel;
class QMenu;
class QWidget;

// One item of a pop-up menu, as data: the notch's menus are built afresh from the store at every
// call, so tests read the items and run their actions without showing anything.
struct NotchMenuItem {
    bool separator = false;
    QString title;
    bool checked = false;
    QImage image;             // none when null
    bool destructive = false; // drawn in red
    std::function<void()> run;

    static NotchMenuItem line() { return NotchMenuItem{true, {}, false, {}, false, {}}; }
};
using NotchMenu = QList<NotchMenuItem>;

namespace NotchMenus {

// What the more menu does outside the notch. Empty functions do nothing.
struct MoreActions {
    std::function<void()> collapse;
    // Shows the journal window at a page.
    std::function<void(SidebarItem)> showJournal;
    // Whether the calendar mirror is on and allowed; switching it; opening the calendar.
    bool calendarOn = false;
    std::function<void(bool)> setCalendarMirror;
    std::function<void()> openCalendar;
    std::function<void()> showOnboarding;
    std::function<void()> quit;
};

// Journal, Report, Settings; the login item and the calendar mirror; the introduction and quit.
NotchMenu more(const MoreActions& actions);
// The countdown lengths: for the running timer, or the draft length while none runs.
NotchMenu timer(Store& store, NotchModel& model);
// The timer's project, with "no project" and "new project…".
NotchMenu project(Store& store, NotchModel& model);
// The active projects and "no project", the current one checked; a choice goes to `select`.
NotchMenu project(Store& store, std::optional<QUuid> current,
                  std::function<void(std::optional<QUuid>)> select);
// The four priorities, high first.
NotchMenu priority(int current, std::function<void(int)> select);

// Dresses a pop-up menu before it shows: the palette of the scheme, the items whose action has
// the property "destructive" set in red, and a check mark for a checked item also when it has an
// image.
void dress(QMenu& menu, Scheme scheme);

// A dot of the colour, size x size points, inset 2 on every side.
QImage dotImage(const QColor& color, double size, qreal dpr = 2.0);

} // namespace NotchMenus

// Shows a menu at the pointer and runs the chosen item's action after the menu has closed.
class MenuPresenter {
public:
    virtual ~MenuPresenter() = default;
    virtual void popUp(const NotchMenu& menu) = 0;
};

class QtMenuPresenter final : public MenuPresenter {
public:
    void popUp(const NotchMenu& menu) override;
    // The QMenu for the items (actions already connected to nothing; the caller runs them).
    static void fill(QMenu& qmenu, const NotchMenu& menu);
};

// Watches the whole application for two things the notch needs: menus that open and close (any
// QMenu, submenus and text fields' context menus included) and mouse presses in the program's
// windows.
class EventWatch : public QObject {
    Q_OBJECT
public:
    explicit EventWatch(QObject* parent = nullptr);
    ~EventWatch() override;

    bool menuOpen() const { return !m_menus.isEmpty(); }

signals:
    void menuBegan();
    void menuEnded();
    // A mouse button went down in one of the program's windows (possibly reported once for each
    // widget the press passes on its way up).
    void pressed(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void menuGone(QObject* menu);
    QSet<QObject*> m_menus;
};
