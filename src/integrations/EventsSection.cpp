/*
 * Builds the events tab's column and keeps it in step with the Google client. The column holds the
 * connect row, the address row, the empty-list hint and a fixed set of event rows that are created
 * once and reused. refresh runs on each change the client publishes and switches between the
 * connect state and the list. showList fills the rows from m_listed, computed at the moment
 * m_listNow. Each row's signals carry only its index, which is looked up in m_listed at click
 * time. While the list is shown and the widget is visible, the scheduler calls redraw to move the
 * moment on; hiding the widget, disconnecting and destruction cancel it.
 */
#include "integrations/EventsSection.h"

#include "integrations/EventsList.h"
#include "integrations/core/GoogleAPI.h"
#include "integrations/core/GoogleCalendar.h"
#include "kit/TextLine.h"
#include "kit/Theme.h"
#include "notch/QuickStart.h"
#include "platform/Language.h"
#include "store/Store.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

EventsSection::EventsSection(Deps deps, QWidget* parent)
    : QWidget(parent)
    , m_deps(std::move(deps))
    , m_column(new QVBoxLayout(this))
    , m_connect(new ConnectRow)
    , m_address(new AddressRow(m_deps.language))
    , m_hintBox(new QWidget)
    , m_hint(new TextLine)
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(1);
    m_column->setAlignment(Qt::AlignTop);

    m_column->addWidget(m_connect);
    connect(m_connect, &QAbstractButton::clicked, this, &EventsSection::connectOrCancel);
    m_address->hide();
    m_column->addWidget(m_address);

    m_hint->setFont(Theme::font(12));
    m_hint->setTint(Tint::of(Role::NotchInk, 0.35));
    auto* hintRow = new QHBoxLayout(m_hintBox);
    hintRow->setContentsMargins(8, 6, 8, 6);
    hintRow->addWidget(m_hint);
    m_column->addWidget(m_hintBox);

    // The join tip is translated once and shared by every row.
    const QString joinTip = m_deps.language.translate("Присоединиться");
    // All shownRows rows are created up front and hidden. showList shows only as many of them as
    // there are listed events.
    for (int i = 0; i < EventsList::shownRows; ++i) {
        auto* row = new EventRow;
        row->setJoinTip(joinTip);
        row->hide();
        m_rows.append(row);
        m_column->addWidget(row);
        // The row shows whichever event the list puts at its place now.
        connect(row, &EventRow::startClicked, this, [this, i] {
            // The index is checked at click time, so a click that arrives after the list has
            // shrunk does nothing. The countdown is taken from the list's moment, the one the row
            // was drawn for.
            if (i < m_listed.size()) begin(m_listed[i], m_listNow);
        });
        connect(row, &EventRow::joinClicked, this, [this, i] {
            if (i >= m_listed.size()) return;
            // The meeting opens only when webLink accepts its address; otherwise the click does
            // nothing.
            if (const std::optional<QUrl> url = EventsList::webLink(m_listed[i].meetingURL))
                open(*url);
        });
        connect(row, &EventRow::menuRequested, this, [this, i] {
            if (i < m_listed.size()) popUpPanelMenu(menu(m_listed[i]), m_rows[i]);
        });
    }

    connect(&m_deps.google, &GoogleCalendar::changed, this, &EventsSection::refresh);
    // The first refresh shows the client's current state without waiting for a change signal.
    refresh();
}

EventsSection::~EventsSection()
{
    // Cancelling keeps the scheduler from holding a callback. The callback is also guarded by a
    // QPointer.
    stopRedraws();
}

Moment EventsSection::now() const
{
    return m_deps.store.now();
}

bool EventsSection::showsConnectRow() const
{
    return !m_connect->isHidden();
}

std::optional<QString> EventsSection::shownAddress() const
{
    if (m_address->isHidden()) return std::nullopt;
    return m_address->field()->text();
}

std::optional<QString> EventsSection::hint() const
{
    if (m_hintBox->isHidden()) return std::nullopt;
    return m_hint->text();
}

QList<EventRow*> EventsSection::rows() const
{
    QList<EventRow*> shown;
    for (EventRow* row : m_rows)
        if (!row->isHidden()) shown.append(row);
    return shown;
}

void EventsSection::refresh()
{
    const GoogleCalendar::Status status = m_deps.google.status();
    if (status != GoogleCalendar::Status::connected) {
        // Every status other than connected and connecting shows the plain connect text.
        const bool waiting = status == GoogleCalendar::Status::connecting;
        m_connect->setState(waiting ? m_deps.language.translate("Ожидаем вход в браузере…")
                                    : m_deps.language.translate("Подключить Google Календарь"),
                            waiting);
        m_connect->setVisible(true);
        // The browser could not be opened: the address is there to be copied into one.
        const std::optional<QUrl> address = m_deps.google.unopenedAddress();
        if (address)
            m_address->setAddress(
                m_deps.language.translate(
                    "Браузер не открылся. Чтобы войти, откройте этот адрес в браузере:"),
                *address);
        m_address->setVisible(address.has_value());
        m_hintBox->setVisible(false);
        // Hiding every row, clearing m_listed and setting m_listShown to false means a late row
        // click finds nothing, and the next connected refresh starts a new moment.
        for (EventRow* row : m_rows)
            row->setVisible(false);
        m_listed.clear();
        m_listShown = false;
        stopRedraws();
        return;
    }
    m_connect->setVisible(false);
    m_address->setVisible(false);
    // Only the first connected refresh after the connect row takes a new moment. Later refreshes
    // keep m_listNow and redraw the list for it.
    if (!m_listShown) {
        // The list begins now: its moment moves on from here.
        m_listShown = true;
        m_listNow = now();
        // The redraws start here only while the tab is visible; otherwise showEvent starts them.
        if (isVisible()) startRedraws();
    }
    showList();
}

void EventsSection::showList()
{
    // left keeps the client's order and stops at shownRows, so there are never more listed events
    // than rows.
    m_listed = EventsList::left(m_deps.google.events(), m_listNow);
    if (m_listed.isEmpty())
        m_hint->setText(m_deps.google.isOffline()
                            ? m_deps.language.translate("Нет связи с Google Календарём")
                            : m_deps.language.translate("На сегодня событий больше нет"));
    // The hint shows only when the list is empty, and its text is set only then. While offline it
    // names the lost connection instead.
    m_hintBox->setVisible(m_listed.isEmpty());
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        EventRow* row = m_rows[i];
        if (i < m_listed.size()) {
            // setLook repaints a row only when its look differs.
            row->setLook(lookOf(m_listed[i]));
            row->setVisible(true);
        } else {
            row->setVisible(false);
        }
    }
}

EventRow::Look EventsSection::lookOf(const GoogleEvent& event) const
{
    EventRow::Look look;
    if (event.isAllDay) {
        look.time = m_deps.language.translate("Весь день");
    } else {
        look.time = EventsList::timeOfDay(m_deps.locale, event.start);
    }
    look.title = event.title;
    look.ongoing = EventsList::isOngoing(event, m_listNow);
    // When the colour cannot be read, dot stays empty and the row paints the accent colour.
    if (const std::optional<GoogleAPI::Rgb> rgb = GoogleAPI::color(event.colorHex))
        look.dot = QColor::fromRgbF(float(rgb->red), float(rgb->green), float(rgb->blue));
    // A row shows the camera glyph exactly when its join click would open something.
    look.joinable = EventsList::webLink(event.meetingURL).has_value();
    return look;
}

void EventsSection::redraw()
{
    // A redraw that arrives while the connect row shows changes nothing.
    if (!m_listShown) return;
    m_listNow = now();
    showList();
}

void EventsSection::startRedraws()
{
    // Only one schedule runs at a time. For example, showing the tab while the redraw already runs
    // schedules nothing new.
    if (m_redraw) return;
    QPointer<EventsSection> self(this);
    m_redraw = m_deps.scheduler.every(redrawPeriod, [self] {
        if (self) self->redraw();
    });
}

void EventsSection::stopRedraws()
{
    if (!m_redraw) return;
    m_deps.scheduler.cancel(*m_redraw);
    m_redraw.reset();
}

void EventsSection::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A list older than a minute is asked for again (the client does nothing unless connected).
    if (now() - m_deps.google.lastRefresh() > staleAfter) m_deps.google.refreshInBackground();
    if (m_listShown) {
        // A list kept while the tab was hidden may be old, so it is drawn again for the clock's
        // moment before the redraws resume.
        m_listNow = now();
        showList();
        startRedraws();
    }
}

void EventsSection::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    stopRedraws();
}

QList<PanelMenuItem> EventsSection::menu(const GoogleEvent& event) const
{
    QList<PanelMenuItem> items;
    // The QPointer lets each menu action, which can run after this call returns, find out whether
    // the section still exists.
    QPointer<EventsSection> self(const_cast<EventsSection*>(this));
    // The moment is captured when the menu is built, so Start counts down from the list's moment
    // rather than from when the item is chosen.
    const Moment at = m_listNow;
    items.append({m_deps.language.translate("Начать"), [self, event, at] {
                      if (self) self->begin(event, at);
                  }});
    if (const std::optional<QUrl> join = EventsList::webLink(event.meetingURL))
        items.append({m_deps.language.translate("Присоединиться"), [self, url = *join] {
                          if (self) self->open(url);
                      }});
    if (const std::optional<QUrl> link = EventsList::webLink(event.link))
        items.append({m_deps.language.translate("Открыть в Google Календаре"), [self, url = *link] {
                          if (self) self->open(url);
                      }});
    return items;
}

void EventsSection::begin(const GoogleEvent& event, Moment now)
{
    // The project of the running timer, or the draft one: read before the start changes them.
    const std::optional<QUuid> project = m_deps.store.currentProjectID();
    quickStart(m_deps.store, m_deps.controller, event.title, project, std::nullopt,
               EventsList::countdown(event, now));
}

void EventsSection::connectOrCancel()
{
    // While the sign-in waits for the browser, the same row cancels it instead of starting
    // another.
    if (m_deps.google.status() == GoogleCalendar::Status::connecting)
        m_deps.google.cancelSignIn();
    else
        m_deps.google.signIn();
}

void EventsSection::open(const QUrl& url) const
{
    // The desktop's handler for the address; a failure is not reported.
    QDesktopServices::openUrl(url);
}
