/*
 * The journal's entries page shows either the entries list or a day calendar made by a factory,
 * and remembers which in the settings. The constructor reads the stored mode, makes the segmented
 * control from every JournalMode case plus the add and export buttons, then calls build(). Picking
 * a segment goes through setMode(), which stores the mode and then rebuilds. build() replaces the
 * content widget, forwards the content's signals as the pane's own, and points both buttons at the
 * content's actions, hiding them when the content has none.
 */
#include "journal/EntriesPage.h"

#include "journal/DayCalendarPage.h"
#include "kit/TavrineSegments.h"
#include "platform/Defaults.h"
#include "platform/Language.h"
#include "store/Store.h"

#include "platform/Settings.h"
#include <QAction>

#include <QToolButton>
#include <QVBoxLayout>

const QList<JournalMode>& JournalMode::allCases()
{
    static const QList<JournalMode> all{{list}, {calendar}};
    return all;
}

std::optional<JournalMode> JournalMode::fromRaw(const QString& raw)
{
    // The match is exact, so a stored text with other spacing or case reads as no mode.
    for (const JournalMode& m : allCases())
        if (raw == QString::fromUtf8(m.rawValue())) return m;
    return std::nullopt;
}

JournalMode JournalMode::stored(const Defaults& defaults)
{
    // A missing or unrecognised setting falls back to the list, so the page always starts with a
    // mode.
    return fromRaw(Settings::get(defaults, Settings::journalMode)).value_or(JournalMode{list});
}

const char* JournalMode::rawValue() const
{
    // Every case other than list gives the calendar's text. The same text is the stored value and
    // the translation key the constructor passes to L().
    return value == list ? "Список" : "Календарь";
}

EntriesPage::EntriesPage(Store& store, Defaults& defaults, CalendarFactory calendar,
                         QWidget* parent)
    : JournalPane(parent)
    , m_store(store)
    , m_defaults(defaults)
    , m_calendar(std::move(calendar))
    , m_mode(JournalMode::stored(defaults))
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    QList<TavrineSegments::Item> items;
    for (const JournalMode& m : JournalMode::allCases())
        items.append({int(m.value), L(m.rawValue()), std::nullopt, std::nullopt});
    m_segments = new TavrineSegments(items, TavrineSegments::Size::compact, this);
    m_segments->setObjectName(QStringLiteral("entriesMode"));
    m_segments->setSelection(int(m_mode.value));
    connect(m_segments, &TavrineSegments::picked, this,
            [this](const QVariant& v) { setMode(JournalMode{JournalMode::Case(v.toInt())}); });
    m_add = new QToolButton(this);
    m_add->setAutoRaise(true);
    m_export = new QToolButton(this);
    m_export->setAutoRaise(true);
    m_export->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    build();
}

void EntriesPage::setMode(JournalMode mode)
{
    // The mode is stored before the rebuild. build() runs even when the mode is unchanged, so
    // picking the current segment also discards the content.
    Settings::set(m_defaults, Settings::journalMode, QString::fromUtf8(mode.rawValue()));
    m_mode = mode;
    m_segments->setSelection(int(mode.value));
    build();
}

void EntriesPage::build()
{
    // Switching the mode creates the content anew: no search, selection or day survives.
    if (m_content) {
        // m_list is cleared too because in list mode it points at the same widget, and list() and
        // subtitle() must not reach a deleted one.
        layout()->removeWidget(m_content);
        delete m_content;
        m_content = nullptr;
        m_list = nullptr;
    }
    if (m_mode.value == JournalMode::list) {
        m_list = new EntriesList(m_store, std::nullopt, L("Журнал"));
        connect(m_list, &EntriesList::headerChanged, this, &JournalPane::headerChanged);
        connect(m_list, &EntriesList::editRequested, this, &JournalPane::editRequested);
        connect(m_list, &EntriesList::splitRequested, this, &JournalPane::splitRequested);
        connect(m_list, &EntriesList::exportRequested, this, &JournalPane::exportRequested);
        m_add->setDefaultAction(m_list->addAction());
        m_export->setDefaultAction(m_list->exportAction());
        m_content = m_list;
    } else if (m_calendar) {
        m_content = m_calendar(m_store.now());
        if (auto* days = qobject_cast<DayCalendarPage*>(m_content)) {
            connect(days, &DayCalendarPage::editRequested, this, &JournalPane::editRequested);
            connect(days, &DayCalendarPage::splitRequested, this, &JournalPane::splitRequested);
            connect(days, &DayCalendarPage::exportRequested, this, &JournalPane::exportRequested);
            m_add->setDefaultAction(days->addAction());
            m_export->setDefaultAction(days->exportAction());
        }
    } else {
        // Without a factory, an empty widget holds the place.
        m_content = new QWidget;
    }
    // The buttons show only when the new content supplies the actions they were just given.
    const bool actions = m_list || qobject_cast<DayCalendarPage*>(m_content);
    m_add->setVisible(actions);
    m_export->setVisible(actions);
    layout()->addWidget(m_content);
    // Focusing the page then focuses the content.
    setFocusProxy(m_content);
    // The header reads title and subtitle again; the subtitle is empty outside list mode.
    emit headerChanged();
}

QString EntriesPage::title() const
{
    return L("Журнал");
}

QString EntriesPage::subtitle() const
{
    return m_list ? m_list->subtitle() : QString();
}

QList<QWidget*> EntriesPage::toolbarWidgets() const
{
    return {m_segments, m_add, m_export};
}
