/*
 * Shows one calendar day: a header with the day's title, its tracked total, day navigation and
 * zoom buttons, above a DayGrid for the day held in m_day. Moving to another day updates the
 * grid's interval and then refreshes the header; store changes to entries or projects refresh it
 * too. The zoom lives in the Defaults setting, not in the page: setZoom writes it and applyZoom
 * reads it back, so a change made elsewhere is applied as well. The add and export actions and the
 * grid's edit and split requests are passed on as signals for the owner to handle.
 */
#include "journal/DayCalendarPage.h"

#include "journal/DayGrid.h"
#include "journal/core/CalendarDays.h"
#include "journal/core/DayGridMath.h"
#include "kit/AppIcon.h"
#include "kit/TextLine.h"
#include "model/Cal.h"
#include "model/Fmt.h"
#include "platform/Defaults.h"
#include "platform/Language.h"
#include "platform/Settings.h"
#include "store/Store.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPainter>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The zoom as stored; 1 when the setting is absent.
int storedZoom(const Defaults& defaults)
{
    return int(Settings::get(defaults, Settings::calendarZoom));
}

QIcon tinted(const QString& name, double size, const QColor& colour)
{
    // The pixmap is rendered at a fixed device pixel ratio of 2 whatever the screen.
    return QIcon(AppIcon::image(name, size).pixmap(colour, 2.0));
}

// A 1 pt divider in the primary colour at low opacity, following the widget's scheme.
class Hairline : public QWidget {
public:
    explicit Hairline(Qt::Orientation o)
    {
        // A horizontal hairline is 1 pt tall and stretches; a vertical one is a fixed 1 by 16 pt
        // tick.
        if (o == Qt::Horizontal)
            setFixedHeight(1);
        else
            setFixedSize(1, 16);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Theme::color(Role::Primary, this, 0.12));
    }
};

} // namespace

FitText::FitText(QWidget* parent)
    : QWidget(parent)
{
    setFont(Theme::font(13));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void FitText::setText(const QString& text)
{
    if (text == m_text) return;
    m_text = text;
    // The size hint depends on the text, so the layout must be told to recompute it.
    updateGeometry();
    update();
}

bool FitText::fits() const
{
    // Empty text never fits; otherwise the full text width must not exceed the widget's width.
    return !m_text.isEmpty() && fontMetrics().horizontalAdvance(m_text) <= width();
}

QSize FitText::sizeHint() const
{
    return QSize(fontMetrics().horizontalAdvance(m_text), fontMetrics().height());
}

QSize FitText::minimumSizeHint() const
{
    // A zero minimum width lets the layout squeeze this below its text; the paint then shows
    // nothing instead of a clipped text, e.g. 180 px of text in a 150 px widget draws nothing.
    return QSize(0, fontMetrics().height());
}

void FitText::paintEvent(QPaintEvent*)
{
    if (!fits()) return;
    QPainter p(this);
    p.setPen(Theme::color(Role::Secondary, this));
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

DayCalendarPage::DayCalendarPage(Store& store, Defaults& defaults, Moment day,
                                 std::optional<QUuid> previewHover, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_defaults(defaults)
    , m_day(day)
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);

    auto* header = new QWidget;
    header->setFixedHeight(44);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(10);
    m_title = new TextLine;
    m_title->setFont(Theme::font(15, QFont::DemiBold));
    m_title->setElide(false);
    // With a Minimum policy the title never shrinks below its text, so the total is what gives way
    // when space is short.
    m_title->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    row->addWidget(m_title);
    m_total = new FitText;
    row->addWidget(m_total);
    // The expanding spacer pushes the navigation and zoom buttons to the right edge.
    row->addItem(new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_previous = iconButton(QStringLiteral("chevron-left"));
    connect(m_previous, &QToolButton::clicked, this, [this] { shift(-1); });
    row->addWidget(m_previous);
    m_today = new QToolButton;
    m_today->setAutoRaise(true);
    connect(m_today, &QToolButton::clicked, this, &DayCalendarPage::showToday);
    row->addWidget(m_today);
    m_next = iconButton(QStringLiteral("chevron-right"));
    connect(m_next, &QToolButton::clicked, this, [this] { shift(1); });
    row->addWidget(m_next);
    row->addWidget(new Hairline(Qt::Vertical));
    m_zoomOut = iconButton(QStringLiteral("minus"));
    m_zoomOut->setObjectName(QStringLiteral("zoomOut"));
    // Zoom steps by one from the stored value; the bounds come from applyZoom disabling the
    // buttons, not from setZoom.
    connect(m_zoomOut, &QToolButton::clicked, this, [this] { setZoom(zoom() - 1); });
    row->addWidget(m_zoomOut);
    m_zoomIn = iconButton(QStringLiteral("plus"));
    m_zoomIn->setObjectName(QStringLiteral("zoomIn"));
    connect(m_zoomIn, &QToolButton::clicked, this, [this] { setZoom(zoom() + 1); });
    row->addWidget(m_zoomIn);
    box->addWidget(header);
    box->addWidget(new Hairline(Qt::Horizontal));

    m_grid = new DayGrid(store, defaults);
    connect(m_grid, &DayGrid::editRequested, this, &DayCalendarPage::openEditor);
    connect(m_grid, &DayGrid::splitRequested, this, &DayCalendarPage::splitRequested);
    m_grid->setDay(dayInterval());
    // The optional preview hover is handed straight to the grid.
    m_grid->setHovered(previewHover);
    box->addWidget(m_grid, 1);

    auto* back = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Left), this);
    // The Ctrl+arrow shortcuts work while focus is anywhere inside the page.
    back->setContext(Qt::WidgetWithChildrenShortcut);
    connect(back, &QShortcut::activated, this, [this] { shift(-1); });
    auto* forward = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Right), this);
    forward->setContext(Qt::WidgetWithChildrenShortcut);
    connect(forward, &QShortcut::activated, this, [this] { shift(1); });

    m_add = new QAction(QString(), this);
    // A manually added entry opens in the editor without focusing its note.
    connect(m_add, &QAction::triggered, this, [this] { openEditor(newEntry(), false); });
    m_export = new QAction(QString(), this);
    // The glyph colour is taken from the page's theme through Theme::follow.
    Theme::follow(this, [this] {
        const QColor glyph = Theme::color(Role::Secondary, this);
        m_add->setIcon(tinted(QStringLiteral("plus"), 15, glyph));
        m_export->setIcon(tinted(QStringLiteral("upload"), 15, glyph));
    });
    connect(m_export, &QAction::triggered, this, [this] { emit exportRequested(std::nullopt); });

    connect(&store, &Store::changed, this, [this](Store::Fields f) {
        if (f & (Store::Field::entries | Store::Field::projects)) refresh();
    });
    connect(&defaults, &Defaults::changed, this, [this](const QString& key) {
        // Reacts to any write of the zoom setting, including ones made from outside this page.
        if (Settings::calendarZoom.is(key)) applyZoom();
    });
    connect(&store.language(), &AppLanguage::changed, this, &DayCalendarPage::retranslate);
    // Texts and the header are set first; applyZoom then gives the grid its hour height from the
    // stored zoom.
    retranslate();
    applyZoom();
}

QToolButton* DayCalendarPage::iconButton(const QString& icon)
{
    auto* b = new QToolButton;
    b->setAutoRaise(true);
    b->setFixedSize(24, 24);
    b->setIconSize(QSize(15, 15));
    Theme::follow(b,
                  [b, icon] { b->setIcon(tinted(icon, 13, Theme::color(Role::Primary, b, 0.8))); });
    return b;
}

void DayCalendarPage::retranslate()
{
    m_previous->setToolTip(L("Предыдущий день"));
    m_next->setToolTip(L("Следующий день"));
    m_zoomOut->setToolTip(L("Мельче"));
    m_zoomIn->setToolTip(L("Крупнее"));
    m_today->setText(L("Сегодня"));
    m_add->setText(L("Добавить запись"));
    m_add->setToolTip(L("Добавить запись вручную"));
    m_export->setText(L("Экспорт"));
    m_export->setToolTip(L("Настроить и сохранить файл"));
    refresh();
}

Interval DayCalendarPage::dayInterval() const
{
    return CalendarDays::day(Cal::ru(), m_day);
}

int DayCalendarPage::zoom() const
{
    return storedZoom(m_defaults);
}

void DayCalendarPage::setZoom(int zoom)
{
    // No clamping here: the values reaching this call stay between 0 and 3 because the buttons are
    // disabled at the ends.
    Settings::set(m_defaults, Settings::calendarZoom, qint64(zoom));
    applyZoom();
}

void DayCalendarPage::applyZoom()
{
    const int z = zoom();
    // Zoom out is available from 1 upward and zoom in up to 2, so from 3 nothing larger is offered
    // and from 0 nothing smaller.
    m_zoomOut->setEnabled(!(z < 1));
    m_zoomIn->setEnabled(!(z > 2));
    m_grid->setHourHeight(DayGridMath::hourHeight(z));
}

void DayCalendarPage::shift(int days)
{
    // When addDays gives no day, the page stays on the current day.
    if (const auto next = CalendarDays::addDays(Cal::ru(), m_day, days)) {
        m_day = *next;
        m_grid->setDay(dayInterval());
        refresh();
    }
}

void DayCalendarPage::showToday()
{
    m_day = m_store.now();
    m_grid->setDay(dayInterval());
    refresh();
}

Entry DayCalendarPage::newEntry() const
{
    // The proposal spans a manual slot in the shown day, judged against the current moment, and
    // uses the store's draft project.
    return DayGridMath::proposal(DayGridMath::manualSpan(dayInterval(), m_store.now(), Cal::ru()),
                                 m_store.draftProjectID());
}

void DayCalendarPage::openEditor(const Entry& entry, bool focusNote)
{
    // The editor is told the entry is new when the store has no entry with its id.
    emit editRequested(entry, !m_store.contains(entry.id), focusNote);
}

void DayCalendarPage::refresh()
{
    const Moment now = m_store.now();
    const Interval day = dayInterval();
    m_title->setText(Fmt::dayTitle(m_store.language(), m_day, now));
    const double total = m_store.total(day, now);
    // With nothing tracked the total's place shows a hint instead; FitText hides either text when
    // it does not fit.
    m_total->setText(total > 0 ? Fmt::short_(m_store.language(), total)
                               : L("Протяните по сетке, чтобы добавить запись"));
    // Today is disabled while the current moment lies within the shown day, both ends included.
    m_today->setEnabled(!(now >= day.start && now <= day.end));
    // Export depends on the store having any entries at all, not only on this day's.
    m_export->setEnabled(!m_store.entries().isEmpty());
}
