/*
 * Runs the report page. It holds the chosen period, mirrored in the settings, and an anchor
 * moment, and showPeriod() turns them into an interval and title for ReportContent. The navigation
 * pills and buttons move the anchor, switch month closing or request the year review. After each
 * recomputation refreshControls() updates their visibility, labels and enabled states. onSetting()
 * reacts to setting changes and rebuilds the period control when the year period is switched.
 * headerChanged() tells the journal header to reread toolbarWidgets().
 */
#include "reports/ReportView.h"

#include "journal/Placeholder.h"
#include "kit/TavrineSegments.h"
#include "model/Cal.h"
#include "model/Extra.h"
#include "platform/Defaults.h"
#include "platform/Language.h"
#include "platform/Settings.h"
#include "reports/NavButton.h"
#include "reports/ReportContent.h"
#include "reports/ReportPill.h"
#include "reports/core/ReportPeriod.h"
#include "store/Store.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

ReportView::ReportView(Deps deps, QWidget* parent)
    : JournalPane(parent)
    , m_deps(std::move(deps))
    , m_period(ReportPeriod::stored(m_deps.settings))
    , m_anchor(m_deps.store.now())
    , m_yearOn(extraOn(Extra::yearReview))
{
    m_export =
        new ToolbarButton("Экспорт", QStringLiteral("upload"), "Настроить и сохранить файл", this);
    connect(m_export, &QAbstractButton::clicked, this, &ReportView::openExportSheet);
    m_exportShown = extraOn(Extra::clientReport) && m_deps.exportOffered;
    // The toolbar widgets wait hidden until the journal's header takes and shows them.
    m_export->hide();
    buildPeriodControl();

    m_content =
        new ReportContent({m_deps.store, m_deps.settings, m_deps.language}, buildNavigation());
    m_content->setContentsMargins(padding, padding, padding, padding);
    m_content->setMaximumWidth(maxBlockWidth);
    m_content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(m_content, &ReportContent::recomputed, this, &ReportView::refreshControls);

    // The padded block, at most 980 wide, centred in the page's width.
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    // The spacers share only what the block leaves beyond its greatest width.
    row->addStretch(1);
    row->addWidget(m_content, 100000);
    row->addStretch(1);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(holder);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(m_scroll);

    connect(&m_deps.settings, &Defaults::changed, this, &ReportView::onSetting);
    // checkYear() runs before the first showPeriod(), so a stored year is shown as a month while
    // the year period is off.
    checkYear();
    showPeriod();
}

bool ReportView::extraOn(int extra) const
{
    // The int is cast back to an Extra case to index the settings' extra switches.
    return Settings::get(m_deps.settings, Settings::extra[Extra(Extra::Case(extra))]);
}

QString ReportView::title() const
{
    return L("Отчёт");
}

QList<QWidget*> ReportView::toolbarWidgets() const
{
    QList<QWidget*> widgets;
    // The export button comes only while it is offered and switched on; the period control is
    // always listed.
    if (m_exportShown) widgets.append(m_export);
    widgets.append(m_periods);
    return widgets;
}

QList<Period> ReportView::offeredPeriods() const
{
    QList<Period> periods{Period::day, Period::week, Period::month};
    if (m_yearOn) periods.append(Period::year);
    return periods;
}

void ReportView::buildPeriodControl()
{
    QList<TavrineSegments::Item> items;
    for (const Period& p : offeredPeriods())
        items.append({QVariant(int(p.value)), L(p.rawValue()), std::nullopt, std::nullopt});
    auto* control = new TavrineSegments(items, TavrineSegments::Size::compact, this);
    control->hide();
    control->setSelection(int(m_period.value));
    connect(control, &TavrineSegments::picked, this,
            [this](const QVariant& v) { choosePeriod(Period(Period::Case(v.toInt()))); });
    if (m_periods) {
        m_periods->hide();
        m_periods->deleteLater();
    }
    m_periods = control;
}

QWidget* ReportView::buildNavigation()
{
    auto* nav = new QWidget;
    auto* row = new QHBoxLayout(nav);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    m_month = new ReportPill(nav);
    connect(m_month, &QAbstractButton::clicked, this, &ReportView::toggleMonth);
    m_review = new ReportPill(nav);
    m_review->set(QStringLiteral("sparkles"), L("Итоги года"));
    connect(m_review, &QAbstractButton::clicked, this, &ReportView::openReview);
    m_back = new NavButton(QStringLiteral("chevron-left"), "Назад", nav);
    connect(m_back, &QAbstractButton::clicked, this, [this] { shift(-1); });
    m_today = new NavButton("Сегодня", nav);
    connect(m_today, &QAbstractButton::clicked, this, &ReportView::goToday);
    m_forward = new NavButton(QStringLiteral("chevron-right"), "Вперёд", nav);
    connect(m_forward, &QAbstractButton::clicked, this, [this] { shift(1); });
    for (QWidget* w : {static_cast<QWidget*>(m_month), static_cast<QWidget*>(m_review),
                       static_cast<QWidget*>(m_back), static_cast<QWidget*>(m_today),
                       static_cast<QWidget*>(m_forward)})
        row->addWidget(w, 0, Qt::AlignVCenter);
    // This row becomes the trailing end of the content's header.
    return nav;
}

Interval ReportView::interval() const
{
    return ReportPeriod::interval(m_period, m_anchor, Cal::ru());
}

QString ReportView::periodTitle() const
{
    return ReportPeriod::title(m_period, interval(), m_deps.language, m_deps.store.now(),
                               Cal::ru());
}

void ReportView::choosePeriod(Period period)
{
    // The setting is the page's period: writing it shows the period (onSetting).
    if (!offeredPeriods().contains(period)) return;
    Settings::set(m_deps.settings, Settings::reportPeriod, period);
    if (m_period != period) {
        m_period = period;
        showPeriod();
    }
}

void ReportView::shift(int n)
{
    // When ReportPeriod::shift gives no moment, the page stays where it is.
    if (const std::optional<Moment> moved = ReportPeriod::shift(m_period, m_anchor, n, Cal::ru())) {
        m_anchor = *moved;
        showPeriod();
    }
}

void ReportView::goToday()
{
    m_anchor = m_deps.store.now();
    showPeriod();
}

void ReportView::toggleMonth()
{
    if (m_period.value != Period::month) return;
    // Nothing on the page is changed here directly. The lock and the pill follow once the content
    // recomputes after the store's change and emits recomputed().
    const Interval month = interval();
    // Closing closes this month and every earlier one; opening opens this one and every later.
    m_deps.store.setLockedBefore(m_deps.store.isMonthClosed(month) ? month.start : month.end);
}

void ReportView::openReview()
{
    if (m_period.value != Period::year || !m_deps.yearReviewOffered) return;
    // The year requested is the year of the interval's start.
    emit yearReviewRequested(Cal::fields(interval().start).year);
}

void ReportView::openExportSheet()
{
    if (m_deps.exportOffered) emit exportRequested(interval());
}

void ReportView::onSetting(const QString& key)
{
    if (Settings::reportPeriod.is(key)) {
        // A change made elsewhere (another window, the settings file) shows at once.
        const Period stored = ReportPeriod::stored(m_deps.settings);
        // A stored period that is not offered is ignored, and the page keeps its own.
        if (stored != m_period && offeredPeriods().contains(stored)) {
            m_period = stored;
            showPeriod();
        }
        return;
    }
    if (Settings::extra[Extra::yearReview].is(key)) {
        const bool on = extraOn(Extra::yearReview);
        if (on == m_yearOn) return;
        m_yearOn = on;
        // The control is rebuilt to add or drop the year, checkYear() then moves a year to a month
        // if the year went off, and the header is told to take the new control.
        buildPeriodControl();
        checkYear();
        showPeriod();
        emit headerChanged();
        return;
    }
    // These two switches only change controls, so there is no need to recompute.
    if (Settings::extra[Extra::clientReport].is(key) || Settings::extra[Extra::closeMonths].is(key))
        refreshControls();
}

void ReportView::checkYear()
{
    // Writing the setting keeps it in step with the page, so the year does not return on the next
    // read.
    if (!m_yearOn && m_period.value == Period::year) {
        m_period = Period::month;
        Settings::set(m_deps.settings, Settings::reportPeriod, m_period);
    }
}

void ReportView::showEvent(QShowEvent* e)
{
    JournalPane::showEvent(e);
    checkYear();
}

void ReportView::showPeriod()
{
    // Keeps the segment selection matching periods chosen by settings or by checkYear().
    m_periods->setSelection(int(m_period.value));
    m_content->show(m_period, interval(), periodTitle());
}

void ReportView::refreshControls()
{
    const Interval shown = interval();
    // The export button is recomputed on each call because both the switch and the offer feed it.
    const bool exportShown = extraOn(Extra::clientReport) && m_deps.exportOffered;
    // The header shows what toolbarWidgets() lists; what leaves the list hides here.
    if (!exportShown) m_export->hide();
    if (exportShown != m_exportShown) {
        m_exportShown = exportShown;
        emit headerChanged();
    }

    const bool month = extraOn(Extra::closeMonths) && m_period.value == Period::month;
    m_month->setVisible(month);
    if (month) {
        const bool closed = m_deps.store.isMonthClosed(shown);
        m_month->set(closed ? QStringLiteral("lock") : QStringLiteral("lock-open"),
                     closed ? L("Открыть месяц") : L("Закрыть месяц"));
        m_month->setToolTip(closed ? L("Записи этого и следующих месяцев снова можно менять")
                                   : L("Записи этого и прошлых месяцев нельзя будет менять"));
    }
    m_review->setVisible(m_period.value == Period::year && m_deps.yearReviewOffered);
    // A year without tracked time has nothing to review.
    m_review->setEnabled(m_content->numbers().sum > 0);
    // Today is disabled while the shown interval already contains the present moment.
    m_today->setEnabled(!shown.contains(m_deps.store.now()));
}
