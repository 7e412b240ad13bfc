/*
 * Builds the notch's pop-up menus as plain lists of items from the store and the model, and turns
 * such a list into a QMenu to show. Each item's action captures what it needs by value (a store
 * pointer, a guarded model pointer, callbacks), so the list can be run after its builder has
 * returned. QtMenuPresenter dresses a QMenu with MenuStyle, fills it in item order and maps the
 * chosen action back to its item by index. EventWatch filters every event of the application to
 * count the open menus and to report mouse presses by window.
 */
#include "notch/NotchMenus.h"

#include "kit/AppTheme.h"
#include "kit/LoginItem.h"
#include "kit/PriorityImage.h"
#include "kit/ProjectColors.h"
#include "model/Fmt.h"
#include "model/Priority.h"
#include "notch/NotchModel.h"
#include "platform/Language.h"
#include "store/Store.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include <cmath>

namespace {

NotchMenuItem item(QString title, std::function<void()> run, bool checked = false,
                   QImage image = {})
{
    NotchMenuItem i;
    i.title = std::move(title);
    i.run = std::move(run);
    i.checked = checked;
    i.image = std::move(image);
    return i;
}

QString projectTitle(const Project& p)
{
    // The emoji, a space, then the name; the name alone when there is no emoji.
    return p.emoji ? *p.emoji + QLatin1Char(' ') + p.name : p.name;
}

// Items 1 to 3 of both project menus: the active projects, a separator when there are any, and
// "no project".
NotchMenu projectItems(Store& store, std::optional<QUuid> current,
                       const std::function<void(std::optional<QUuid>)>& select)
{
    NotchMenu menu;
    const QList<Project> projects = store.activeProjects();
    for (const Project& p : projects) {
        // Copied so the lambda holds the id itself, not a reference into a list that is gone once
        // the function returns.
        const QUuid id = p.id;
        menu.append(item(
            projectTitle(p), [select, id] { select(id); }, current == id,
            NotchMenus::dotImage(ProjectColorGui::color(p.color), 12)));
    }
    if (!projects.isEmpty()) menu.append(NotchMenuItem::line());
    // Checked only when there is no current project, since an empty `current` never equals a
    // project's id.
    menu.append(item(
        L("Без проекта"), [select] { select(std::nullopt); }, !current.has_value()));
    return menu;
}

// The action a menu item's style option draws: the one whose rectangle it fills.
const QAction* actionAt(const QWidget* widget, const QRect& rect)
{
    const auto* menu = qobject_cast<const QMenu*>(widget);
    if (!menu) return nullptr;
    // The style option carries no pointer to its action, so the action is found by matching
    // geometry; separators are skipped and the first match wins.
    for (const QAction* a : menu->actions())
        if (!a->isSeparator() && menu->actionGeometry(const_cast<QAction*>(a)) == rect) return a;
    return nullptr;
}

// Room at an item's right end for a check mark.
constexpr int checkRoom = 22;

// Draws destructive items' text in red and a check mark at the right end of a checked item, its
// only mark: the style under it would draw its own check box at the left of an item without an
// image (and nothing where the image stands, as on the project menus' colour dots).
class MenuStyle final : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* mi = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element != CE_MenuItem || !mi) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        // Changing a copy leaves the caller's option untouched.
        QStyleOptionMenuItem copy(*mi);
        const QAction* action = actionAt(widget, mi->rect);
        // The property is set by QtMenuPresenter::fill; with no matching action the item keeps its
        // normal colours.
        if (action && action->property("destructive").toBool()) {
            const QColor red = Theme::system(SystemColor::Red);
            // The Disabled group is left alone, so a disabled destructive item still looks
            // disabled.
            for (auto group : {QPalette::Active, QPalette::Inactive}) {
                copy.palette.setColor(group, QPalette::Text, red);
                copy.palette.setColor(group, QPalette::WindowText, red);
                copy.palette.setColor(group, QPalette::ButtonText, red);
            }
        }
        // The check state is read before it is cleared, and clearing it stops the base style from
        // drawing its own check box.
        const bool checked = copy.checkType != QStyleOptionMenuItem::NotCheckable && copy.checked;
        copy.checkType = QStyleOptionMenuItem::NotCheckable;
        copy.checked = false;
        QProxyStyle::drawControl(element, &copy, painter, widget);
        if (!checked) return;
        const bool selected = (copy.state & State_Selected) && (copy.state & State_Enabled);
        const QColor ink =
            copy.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        // The mark's centre sits in the middle of the 22-wide strip at the right: a rectangle
        // whose right edge is 200 and whose centre y is 10 gives (189, 10.5).
        const QPointF c(copy.rect.right() - checkRoom / 2.0, copy.rect.center().y() + 0.5);
        QPainterPath mark;
        mark.moveTo(c + QPointF(-4.5, 0));
        mark.lineTo(c + QPointF(-1.5, 3));
        mark.lineTo(c + QPointF(4.5, -4));
        // Saved and restored so the pen, brush and antialiasing do not leak into whatever the base
        // style draws next.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(mark);
        painter->restore();
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
        // Every item gets 22 more width, checked or not, so the mark never covers the text and all
        // items keep one width.
        if (type == CT_MenuItem) s.rwidth() += checkRoom;
        return s;
    }
};

} // namespace

namespace NotchMenus {

QImage dotImage(const QColor& color, double size, qreal dpr)
{
    // Rounded up to whole pixels: 12 points at ratio 2 gives 24 pixels, and 12.3 points gives 25.
    const int px = int(std::ceil(size * dpr));
    QImage img(px, px, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    // The image's pixels start undefined, so it is cleared to transparent before the dot is drawn.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // A 12-point image holds an 8-point dot.
    p.drawEllipse(QRectF(0, 0, size, size).adjusted(2, 2, -2, -2));
    return img;
}

NotchMenu more(const MoreActions& a)
{
    NotchMenu menu;
    // Each action collapses the notch first, then shows the page; `a` is captured by value, so the
    // actions outlive the argument.
    const auto journal = [a](SidebarItem page) {
        return [a, page] {
            if (a.collapse) a.collapse();
            if (a.showJournal) a.showJournal(page);
        };
    };
    menu.append(item(L("Журнал"), journal(SidebarItem::journal)));
    menu.append(item(L("Отчёт"), journal(SidebarItem::report)));
    menu.append(item(L("Настройки…"), journal(SidebarItem::settings)));
    menu.append(NotchMenuItem::line());
    // Read once, when the menu is built; the action switches the opposite way from this snapshot.
    const bool login = LoginItem::isEnabled();
    menu.append(item(
        L("Открывать при входе в систему"),
        [login] {
            // A failure is logged by LoginItem; the check mark shows the real state next time.
            if (login)
                LoginItem::disable();
            else
                LoginItem::enable();
        },
        login));
    menu.append(item(
        L("Показывать в Календаре"),
        [a] {
            // Asks for the opposite of the state at build time.
            if (a.setCalendarMirror) a.setCalendarMirror(!a.calendarOn);
        },
        a.calendarOn));
    if (a.calendarOn)
        menu.append(item(L("Открыть Календарь"), [a] {
            if (a.openCalendar) a.openCalendar();
        }));
    menu.append(NotchMenuItem::line());
    menu.append(item(L("Знакомство с Tavrine"), [a] {
        if (a.showOnboarding) a.showOnboarding();
    }));
    NotchMenuItem quit = item(L("Завершить Tavrine"), [a] {
        if (a.quit) a.quit();
    });
    quit.destructive = true;
    menu.append(quit);
    return menu;
}

NotchMenu timer(Store& store, NotchModel& model)
{
    NotchMenu menu;
    // Captured as a raw pointer, so the store must outlive the menu's actions.
    Store* s = &store;
    const auto set = [s](std::optional<qint64> minutes) {
        return [s, minutes] { s->setTimer(minutes); };
    };
    if (const std::optional<Entry> running = store.running()) {
        menu.append(item(L("Без ограничения"), set(std::nullopt), !running->planned.has_value()));
        menu.append(NotchMenuItem::line());
        // These add time to the running timer and are never checked.
        for (qint64 m : {5, 15, 25, 45, 60})
            menu.append(
                item(formatL("Ещё %@", {Fmt::short_(store.language(), double(m) * 60)}), set(m)));
    } else {
        const std::optional<double> draft = store.draftDuration();
        menu.append(item(L("Секундомер"), set(std::nullopt), !draft.has_value()));
        menu.append(NotchMenuItem::line());
        for (qint64 m : {15, 25, 45, 60, 90, 120}) {
            // The draft is matched in whole minutes, truncated: 1500 s and 1530 s both give 25 and
            // check the 25 item; a non-finite draft checks nothing.
            const bool on = draft && std::isfinite(*draft) && qint64(*draft / 60) == m;
            menu.append(item(Fmt::short_(store.language(), double(m) * 60), set(m), on));
        }
    }
    menu.append(NotchMenuItem::line());
    // Guarded, so the action does nothing if the model has been deleted before it runs.
    QPointer<NotchModel> m = &model;
    menu.append(item(L("Другое время"), [m] {
        if (m) m->setCustomTimer(true);
    }));
    return menu;
}

NotchMenu project(Store& store, NotchModel& model)
{
    Store* s = &store;
    NotchMenu menu = projectItems(store, store.currentProjectID(),
                                  [s](std::optional<QUuid> id) { s->setCurrentProjectID(id); });
    menu.append(NotchMenuItem::line());
    QPointer<NotchModel> m = &model;
    menu.append(item(L("Новый проект…"), [m] {
        if (m) m->setCreatingProject(true);
    }));
    return menu;
}

// The same list without "new project", the choice going to the caller instead of the store.
NotchMenu project(Store& store, std::optional<QUuid> current,
                  std::function<void(std::optional<QUuid>)> select)
{
    return projectItems(store, current, select);
}

void dress(QMenu& menu, Scheme scheme)
{
    QPalette p = scheme == Scheme::Dark ? Theme::darkPalette() : Theme::lightPalette();
    const QColor primary = Theme::color(Role::Primary, scheme);
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::WindowText, primary);
        p.setColor(group, QPalette::Text, primary);
        p.setColor(group, QPalette::ButtonText, primary);
        p.setColor(group, QPalette::Highlight, Theme::color(Role::Accent, scheme));
        p.setColor(group, QPalette::HighlightedText, Theme::color(Role::OnAccent, scheme));
    }
    // Disabled items in every text role use the tertiary colour.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, Theme::color(Role::Tertiary, scheme));
    menu.setPalette(p);
    // The menu owns its style, so the style lives exactly as long as the menu it draws.
    auto* style = new MenuStyle;
    // Parented to the menu so that it is deleted with it.
    style->setParent(&menu);
    menu.setStyle(style);
}

NotchMenu priority(int current, std::function<void(int)> select)
{
    NotchMenu menu;
    const auto& titles = Priority::titles();
    // Always four items, highest priority first.
    for (int p : {3, 2, 1, 0}) {
        const auto it = titles.constFind(p);
        // A priority without a title still gets its item, with an empty title.
        const QString title = it == titles.constEnd() ? QString() : L(*it);
        menu.append(item(
            title, [select, p] { select(p); }, p == current, Priority::menuImage(p, 2.0)));
    }
    return menu;
}

} // namespace NotchMenus

void QtMenuPresenter::fill(QMenu& qmenu, const NotchMenu& menu)
{
    for (const NotchMenuItem& i : menu) {
        if (i.separator) {
            qmenu.addSeparator();
            continue;
        }
        QAction* a = qmenu.addAction(i.title);
        // Read back by MenuStyle, through the action whose geometry fills the item being drawn.
        a->setProperty("destructive", i.destructive);
        if (!i.image.isNull()) a->setIcon(QIcon(QPixmap::fromImage(i.image)));
        // Only a chosen state shows a mark; an unchecked item looks like a plain one.
        if (i.checked) {
            a->setCheckable(true);
            a->setChecked(true);
        }
    }
}

void QtMenuPresenter::popUp(const NotchMenu& menu)
{
    // A local menu: exec() blocks until it closes, and the menu is deleted when this function
    // returns.
    QMenu qmenu;
    NotchMenus::dress(qmenu, Appearance::shared().scheme());
    fill(qmenu, menu);
    // Null when the menu is dismissed without a choice.
    QAction* chosen = qmenu.exec(QCursor::pos());
    if (!chosen) return;
    // The index matches the item's because addSeparator also adds an action, so separators keep
    // the positions aligned.
    const int index = int(qmenu.actions().indexOf(chosen));
    if (index < 0 || index >= menu.size()) return;
    // The item's action runs after the menu has closed; it may outlive this menu's items.
    const std::function<void()> run = menu[index].run;
    if (run) run();
}

EventWatch::EventWatch(QObject* parent)
    : QObject(parent)
{
    // An application-wide filter sees the events of every object, including menus it never
    // created.
    qApp->installEventFilter(this);
}

EventWatch::~EventWatch()
{
    // The application object may already be gone when this watcher is destroyed.
    if (qApp) qApp->removeEventFilter(this);
}

bool EventWatch::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (qobject_cast<QMenu*>(watched) && !m_menus.contains(watched)) {
            // Measured before inserting, so menuBegan is sent only when the count goes from none
            // to one.
            const bool first = m_menus.isEmpty();
            m_menus.insert(watched);
            // Also catches a menu that is deleted without being hidden first.
            connect(watched, &QObject::destroyed, this, &EventWatch::menuGone,
                    Qt::UniqueConnection);
            if (first) emit menuBegan();
        }
        break;
    case QEvent::Hide:
        if (m_menus.contains(watched)) menuGone(watched);
        break;
    case QEvent::MouseButtonPress:
        // Reported for each widget the press reaches, as the window that holds it.
        if (watched->isWidgetType()) emit pressed(static_cast<QWidget*>(watched)->window());
        break;
    default:
        break;
    }
    // Returns false so every event still reaches its target.
    return false;
}

void EventWatch::menuGone(QObject* menu)
{
    // A menu already removed (hidden, then destroyed) is handled only once.
    if (!m_menus.remove(menu)) return;
    disconnect(menu, &QObject::destroyed, this, &EventWatch::menuGone);
    // Sent only when the last open menu has gone.
    if (m_menus.isEmpty()) emit menuEnded();
}
