/*
 * Keeps a system tray item in step with the store's running entry. setVisible(true) creates the
 * tray icon, a one-second timer and connections to store and appearance changes, and
 * setVisible(false) tears all of them down again. Each refresh builds a MenuBarIconState from the
 * running entry, its project's colour, the colour scheme and the store's clock. It redraws the
 * image and tray icon only when that state differs from the last one. refreshSoon merges bursts of
 * change signals into a single refresh on the next event loop turn.
 */
#include "notch/MenuBarItem.h"

#include "kit/AppTheme.h"
#include "kit/ProjectColors.h"
#include "kit/Theme.h"
#include "store/Store.h"

#include <QIcon>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>

// Nothing is created here; the tray, timer and connections appear only on setVisible(true), and
// the store must outlive the item.
MenuBarItem::MenuBarItem(Store& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
}

MenuBarItem::~MenuBarItem()
{
    // Hiding drops the store and appearance connections before the object goes, so no queued
    // refresh reaches a half-destroyed item.
    setVisible(false);
}

MenuBarIconState MenuBarItem::state(const std::optional<Entry>& entry,
                                    const std::optional<QColor>& color, bool isDark, Moment now)
{
    // Static, so a state can be worked out without an item; refresh() feeds it the store's current
    // values.
    return MenuBarIconState::of(entry, color, isDark, now);
}

void MenuBarItem::setVisible(bool visible)
{
    if (visible == m_visible) return;
    m_visible = visible;
    if (!visible) {
        // Only the store and appearance connections are held here; the tray's and timer's own
        // connections go with the objects deleted below.
        for (const auto& c : m_connections)
            disconnect(c);
        m_connections.clear();
        delete m_tick;
        m_tick = nullptr;
        delete m_tray;
        m_tray = nullptr;
        m_lastState.reset();
        m_image = QImage();
        return;
    }
    // With no system tray the timer and state still run, so image() and lastState() stay current;
    // refresh() then skips the tray calls because m_tray is null.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        m_tray = new QSystemTrayIcon(this);
        m_tray->setToolTip(QStringLiteral("Tavrine"));
        connect(m_tray, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    // Reasons other than Context and Trigger, such as a double or middle click,
                    // emit nothing.
                    if (reason == QSystemTrayIcon::Context)
                        emit rightClicked();
                    else if (reason == QSystemTrayIcon::Trigger)
                        emit leftClicked();
                });
    }
    m_connections.append(connect(&m_store, &Store::changed, this, [this](Store::Fields fields) {
        if (fields.testAnyFlags(Store::Field::entries | Store::Field::projects)) refreshSoon();
    }));
    m_connections.append(
        connect(&Appearance::shared(), &Appearance::changed, this, &MenuBarItem::refreshSoon));
    m_tick = new QTimer(this);
    m_tick->setInterval(1000);
    connect(m_tick, &QTimer::timeout, this, &MenuBarItem::refresh);
    m_tick->start();
    // Drawn before show() so the tray never shows the item without an icon.
    refresh();
    if (m_tray) m_tray->show();
}

void MenuBarItem::refreshSoon()
{
    // A store change and an appearance change in the same turn queue only one refresh.
    if (m_refreshQueued) return;
    m_refreshQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_refreshQueued = false;
        // The item may have been hidden between queuing and running.
        if (m_visible) refresh();
    });
}

void MenuBarItem::refresh()
{
    if (!m_visible) return;
    const bool isDark = Theme::appScheme() == Scheme::Dark;
    const std::optional<Entry> running = m_store.running();
    std::optional<QColor> color;
    if (running)
        if (const auto project = m_store.project(running->projectID))
            color = ProjectColorGui::color(project->color);
    const MenuBarIconState next = state(running, color, isDark, m_store.now());
    // Right after showing there is no last state, so the first refresh always draws.
    if (m_lastState && *m_lastState == next) return;
    m_lastState = next;
    m_image = MenuBarIcon::image(next);
    if (m_tray) {
        // An invalid geometry, as from a tray that reports none, leads icon() to the square
        // images.
        m_tray->setIcon(icon(next, m_tray->geometry()));
        m_tray->setToolTip(toolTip());
    }
}

QIcon MenuBarItem::icon(const MenuBarIconState& state, const QRect& slot)
{
    QIcon icon;
    // A tray that gives its items wide slots shows the running time in the item itself; the
    // others show a square icon and the time only in the tool tip.
    if (slot.isValid() && slot.width() * 2 >= slot.height() * 3) {
        // A 36×24 slot gives 72 ≥ 72 and the wide image; a 24×24 slot gives 48 < 72 and the square
        // set.
        for (double scale : {1.0, 2.0})
            icon.addPixmap(QPixmap::fromImage(MenuBarIcon::image(state, scale)));
        return icon;
    }
    // Several sizes, so the tray can pick the one closest to its own icon size.
    for (int px : {16, 22, 24, 32, 44, 48, 64})
        icon.addPixmap(QPixmap::fromImage(MenuBarIcon::squareImage(state, px)));
    return icon;
}

QString MenuBarItem::toolTip() const
{
    if (m_lastState && m_lastState->text) return QStringLiteral("Tavrine ") + *m_lastState->text;
    return QStringLiteral("Tavrine");
}

QRect MenuBarItem::geometry() const
{
    return m_tray ? m_tray->geometry() : QRect();
}
