/*
 * Builds the Google Calendar section of a settings form from the client's status and keeps it in
 * step. refresh() runs on each change of the client or the language and picks one of three
 * layouts. It rebuilds the card only when a key made of the layout, the account and the calendars
 * differs from the one the card was built for. Between rebuilds it only moves the calendar
 * switches to the client's hidden set and rewrites the footer. Presses and switch flips reach the
 * client through queued calls, because the client's answer can rebuild the card and delete the
 * control whose signal is still running.
 */
#include "integrations/GoogleCalendarSettings.h"

#include "integrations/core/GoogleAPI.h"
#include "integrations/core/GoogleCalendar.h"
#include "kit/FormCard.h"
#include "kit/SettingsRowLabel.h"
#include "kit/SwitchControl.h"
#include "kit/TextLine.h"
#include "kit/Theme.h"
#include "platform/Language.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <limits>

namespace {

// The footer: a text that wraps onto as many lines as it needs (an error message may be long).
class FooterText : public QWidget {
public:
    FooterText()
    {
        setFont(Theme::font(11));
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // Lets layouts ask heightForWidth() for the width actually given, rather than keep the
        // height of sizeHint().
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    void set(const QString& text, bool error)
    {
        // Unchanged text and colour return early, so refresh() calling this on every change of the
        // client causes no relayout or repaint.
        if (text == m_text && error == m_error) return;
        m_text = text;
        m_error = error;
        updateGeometry();
        update();
    }
    const QString& text() const { return m_text; }
    bool isError() const { return m_error; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // Measures the wrapped text in a box as wide as given and nearly unbounded in height; the
        // width is kept at least 1, so a zero-width query still measures something.
        return fontMetrics()
            .boundingRect(QRect(0, 0, std::max(1, width), std::numeric_limits<int>::max() / 2),
                          Qt::TextWordWrap, m_text)
            .height();
    }
    QSize sizeHint() const override
    {
        // Prefers the width of the text on one line plus a pixel, capped at 560: a 200-pixel line
        // asks for 201, and a 900-pixel one asks for 560 with the height of its wrapped lines.
        const int w = std::min(fontMetrics().horizontalAdvance(m_text) + 1, 560);
        return QSize(w, heightForWidth(w));
    }
    // A width of zero lets the footer shrink with its column; one line of height is the least it
    // keeps.
    QSize minimumSizeHint() const override { return QSize(0, fontMetrics().height()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Errors are red; the read-only note uses the secondary colour.
        p.setPen(m_error ? Theme::system(SystemColor::Red) : Theme::color(Role::Secondary, this));
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_text);
    }

private:
    QString m_text;
    bool m_error = false;
};

// The calendar's colour: a circle of 8 points, in the accent colour when it has none.
class CalendarDot : public QWidget {
public:
    explicit CalendarDot(std::optional<QColor> colour)
        : m_colour(colour)
    {
        setFixedSize(8, 8);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_colour.value_or(Theme::color(Role::Accent, this)));
        p.drawEllipse(QRectF(rect()));
    }

private:
    std::optional<QColor> m_colour;
};

std::optional<QColor> colourOf(const std::optional<QString>& hex)
{
    // GoogleAPI::color gives channels from 0 to 1, which fromRgbF takes as they are; a text that
    // does not read as a colour gives none, so the dot falls back to the accent colour.
    const std::optional<GoogleAPI::Rgb> rgb = GoogleAPI::color(hex);
    if (!rgb) return std::nullopt;
    return QColor::fromRgbF(float(rgb->red), float(rgb->green), float(rgb->blue));
}

QString cardKey(GoogleCalendarSettings::Layout layout, const GoogleCalendar& google)
{
    // The key holds what the card's rows show, so an equal key means the card can stay; hidden
    // calendars are left out because refresh() moves the switches without a rebuild.
    QStringList parts{QString::number(int(layout))};
    if (layout == GoogleCalendarSettings::Layout::connecting)
        parts << google.unopenedAddress().value_or(QUrl()).toString();
    if (layout == GoogleCalendarSettings::Layout::connected) {
        parts << google.account().value_or(QString());
        // A calendar with no colour adds "-", so a calendar gaining or losing its colour still
        // changes the key.
        for (const GoogleCalendarInfo& c : google.calendars())
            parts << c.id << c.name << c.colorHex.value_or(QStringLiteral("-"));
    }
    // Parts are joined with U+001F; two different lists give the same key only when a part itself
    // contains that character.
    return parts.join(QChar(0x1F));
}

} // namespace

GoogleCalendarSettings::GoogleCalendarSettings(GoogleCalendar& google, const AppLanguage& language,
                                               QWidget* parent)
    : QWidget(parent)
    , m_google(google)
    , m_language(language)
    , m_column(new QVBoxLayout(this))
    , m_header(new TextLine)
    , m_footer(new FooterText)
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(10);
    m_header->setFont(Theme::font(13, QFont::DemiBold));
    m_header->setTint(Tint::of(Role::Secondary));
    // The header sits at index 0 and the footer at index 1; rebuildCard() inserts each new card at
    // index 1, between them.
    m_column->addWidget(m_header);
    m_column->addWidget(m_footer);

    // Every change of the client goes through refresh(), which decides between moving switches and
    // rebuilding the card.
    connect(&m_google, &GoogleCalendar::changed, this, &GoogleCalendarSettings::refresh);
    connect(&m_language, &AppLanguage::changed, this, [this] {
        // Every text anew, the card's rows too.
        m_cardFor.clear();
        refresh();
    });
    // The first refresh builds the first card: m_cardFor starts empty and every key begins with
    // the layout's number.
    refresh();
}

QStringList GoogleCalendarSettings::calendarNames() const
{
    // Follows m_shownCalendars, which rebuildCard() fills only in the connected layout and in the
    // order of the switches; in the other layouts the list is empty.
    QStringList names;
    for (const GoogleCalendarInfo& c : m_shownCalendars)
        names << c.name;
    return names;
}

QList<std::optional<QColor>> GoogleCalendarSettings::calendarColours() const
{
    // Same order as the switches; each colour is read as its dot reads it, with none where the hex
    // does not parse.
    QList<std::optional<QColor>> colours;
    for (const GoogleCalendarInfo& c : m_shownCalendars)
        colours << colourOf(c.colorHex);
    return colours;
}

QString GoogleCalendarSettings::footerText() const
{
    // m_footer is always the FooterText made in the constructor, so the downcast holds.
    return static_cast<FooterText*>(m_footer)->text();
}

bool GoogleCalendarSettings::footerIsError() const
{
    return static_cast<FooterText*>(m_footer)->isError();
}

void GoogleCalendarSettings::refresh()
{
    // The header is set on every refresh, so a change of language reaches it without a rebuild.
    m_header->setText(m_language.translate("Google Календарь"));
    // The client's three statuses map one to one onto the three layouts.
    switch (m_google.status()) {
    case GoogleCalendar::Status::disconnected:
        m_layout = Layout::disconnected;
        break;
    case GoogleCalendar::Status::connecting:
        m_layout = Layout::connecting;
        break;
    case GoogleCalendar::Status::connected:
        m_layout = Layout::connected;
        break;
    }
    const QString key = cardKey(m_layout, m_google);
    // Rebuilding only on a new key keeps the existing widgets, focus included, when only
    // visibility or the footer changed.
    if (key != m_cardFor) {
        m_cardFor = key;
        rebuildCard();
    }
    // The switches follow the hidden calendars as the client publishes them.
    for (qsizetype i = 0; i < m_switches.size() && i < m_shownCalendars.size(); ++i) {
        // Both lists come from the same rebuild in the same order, so index i pairs a switch with
        // its calendar.
        const bool on = !m_google.hiddenIDs().contains(m_shownCalendars[i].id);
        if (m_switches[i]->isChecked() != on) {
            // The blocker keeps setChecked from emitting toggled, which would send the same
            // visibility back to the client.
            const QSignalBlocker quiet(m_switches[i]);
            m_switches[i]->setChecked(on);
            m_switches[i]->update();
        }
    }
    auto* footer = static_cast<FooterText*>(m_footer);
    // A client error replaces the read-only note and turns the footer red.
    if (const std::optional<QString>& error = m_google.errorMessage())
        footer->set(*error, true);
    else
        footer->set(
            m_language.translate(
                "Только чтение: Tavrine показывает события и ничего не меняет в календаре."),
            false);
}

void GoogleCalendarSettings::rebuildCard()
{
    // The keyboard stays on the status row's button when the layout changes under it.
    const bool buttonHadFocus = m_button && m_button->hasFocus();
    // The old card may hold the control whose signal led here: it goes once that is over.
    if (m_card) {
        // Hiding takes the old card out of sight at once, before the deferred deletion frees it.
        m_card->hide();
        m_card->deleteLater();
    }
    // The old switches go with the old card; both lists are refilled below in row order.
    m_switches.clear();
    m_shownCalendars.clear();
    m_card = new FormCard;
    m_column->insertWidget(1, m_card);

    switch (m_layout) {
    case Layout::disconnected:
        m_status = settingLabel(QStringLiteral("calendar"), "Google Календарь",
                                "События на сегодня во вкладке Notch", m_language);
        m_button = new QPushButton(m_language.translate("Подключить"));
        // Each button acts through act(), which defers the call to the client.
        connect(m_button, &QPushButton::clicked, this, [this] { act(&GoogleCalendar::signIn); });
        break;
    case Layout::connecting:
        m_status =
            settingLabel(QStringLiteral("calendar"), "Ожидаем вход в браузере…", "", m_language);
        m_button = new QPushButton(m_language.translate("Отмена"));
        connect(m_button, &QPushButton::clicked, this,
                [this] { act(&GoogleCalendar::cancelSignIn); });
        break;
    case Layout::connected:
        m_status = settingLabel(QStringLiteral("calendar"), "Подключён", "", m_language);
        // In the connected layout the account shows as the label's detail; an unknown account
        // shows nothing.
        m_status->setDetail(m_google.account().value_or(QString()));
        m_button = new QPushButton(m_language.translate("Отключить"));
        connect(m_button, &QPushButton::clicked, this, [this] { act(&GoogleCalendar::signOut); });
        break;
    }
    m_card->addRow(settingRow(m_status, m_button));
    // Cleared before the address row, which sets it again, so addressField() is null whenever no
    // address row is shown.
    m_address = nullptr;
    // The address row shows in any layout while the client holds an address the browser did not
    // open, not only while connecting.
    if (const std::optional<QUrl> address = m_google.unopenedAddress()) {
        m_card->addLine();
        m_card->addRow(addressRow(*address));
    }
    // Focus moves to the new button, since the old one goes with the old card.
    if (buttonHadFocus) m_button->setFocus(Qt::OtherFocusReason);
    if (m_layout != Layout::connected) return;
    // Rows, switches and m_shownCalendars grow together, so their indexes match.
    for (const GoogleCalendarInfo& calendar : m_google.calendars()) {
        m_card->addLine();
        m_card->addRow(calendarRow(calendar));
        m_shownCalendars.append(calendar);
    }
}

QWidget* GoogleCalendarSettings::addressRow(const QUrl& address)
{
    auto* row = new QWidget;
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(12, 8, 12, 10);
    column->setSpacing(6);
    auto* note = new QLabel(
        m_language.translate("Браузер не открылся. Чтобы войти, откройте этот адрес в браузере:"));
    note->setWordWrap(true);
    note->setFont(Theme::font(12));
    column->addWidget(note);
    // Read-only: the address can be selected and copied, not changed.
    m_address = new QLineEdit(address.toString(QUrl::FullyEncoded));
    m_address->setReadOnly(true);
    // Cursor at 0, so the start of a long address is what shows.
    m_address->setCursorPosition(0);
    // The field takes the note's text as its accessible name.
    m_address->setAccessibleName(note->text());
    column->addWidget(m_address);
    return row;
}

QWidget* GoogleCalendarSettings::calendarRow(const GoogleCalendarInfo& calendar)
{
    auto* label = new QWidget;
    auto* line = new QHBoxLayout(label);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    // The dot uses colourOf(), as calendarColours() does, so the checks see the colour the dot
    // paints.
    line->addWidget(new CalendarDot(colourOf(calendar.colorHex)), 0, Qt::AlignVCenter);
    // The name as Google has it, never translated.
    auto* name = new TextLine(calendar.name);
    name->setFont(Theme::font(13));
    line->addWidget(name, 1);

    auto* toggle = new SwitchControl;
    toggle->setAccessibleName(calendar.name);
    // The starting state comes from the client's hidden set; later refreshes move it without
    // emitting signals.
    toggle->setChecked(!m_google.hiddenIDs().contains(calendar.id));
    // The calendar is captured by copy, so the lambda keeps its own record across later rebuilds.
    connect(toggle, &SwitchControl::toggled, this, [this, calendar](bool on) {
        QPointer<GoogleCalendarSettings> self(this);
        // Deferred so that the client's change, which may rebuild this card, runs after the
        // switch's signal; the QPointer drops the call if the section is gone by then.
        QMetaObject::invokeMethod(
            this,
            [self, calendar, on] {
                if (self) self->m_google.setVisible(on, calendar);
            },
            Qt::QueuedConnection);
    });
    m_switches.append(toggle);
    return settingRow(label, toggle);
}

void GoogleCalendarSettings::act(void (GoogleCalendar::*action)())
{
    // The client's change rebuilds the card that holds the button just pressed: the action runs
    // once the press is over.
    QPointer<GoogleCalendarSettings> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, action] {
            // The pointer to member calls signIn, cancelSignIn or signOut on the client; nothing
            // happens when the section was deleted meanwhile.
            if (self) (self->m_google.*action)();
        },
        Qt::QueuedConnection);
}
