/*
 * Assembles the report for one period: a header with the title, a lock icon and an optional
 * trailing widget, a row of number tiles, and a body whose cards are all built once, hidden, and
 * then shown or hidden by each refresh. show() sets the period and interval and recomputes at
 * once. Store and settings changes that matter queue a single refresh for the next turn of the
 * event loop, so a burst of changes recomputes once. refresh builds ReportNumbers, hands its parts
 * to the tiles, charts, donuts, year view and table, and emits recomputed. The chart row is
 * rearranged on every resize and on every new chart data.
 */
#include "reports/ReportContent.h"

#include "kit/IconView.h"
#include "kit/LocalizedLine.h"
#include "kit/TextLine.h"
#include "model/Cal.h"
#include "model/Extra.h"
#include "model/Fmt.h"
#include "platform/Defaults.h"
#include "platform/Language.h"
#include "platform/Settings.h"
#include "reports/DailyChart.h"
#include "reports/ProjectDonut.h"
#include "reports/ReportTable.h"
#include "reports/YearViews.h"
#include "store/Store.h"

#include <QBoxLayout>
#include <QTimer>

#include <cmath>

namespace {

constexpr int kGap = 14;
constexpr int kChartHeight = 290;
// The project card's fixed width when side by side. arrangeCharts also reads it back to tell which
// arrangement is in place.
constexpr int kProjectCardWidth = 250;

} // namespace

ReportContent::ReportContent(const Deps& deps, QWidget* trailing, std::optional<Moment> hoveredDay,
                             QWidget* parent)
    : QWidget(parent)
    , m_deps(deps)
    , m_hoveredDay(hoveredDay)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(kGap);
    stack->addLayout(buildHeader(trailing));
    m_tileRow = new QHBoxLayout;
    m_tileRow->setSpacing(kGap);
    stack->addLayout(m_tileRow);
    m_body = new QVBoxLayout;
    m_body->setSpacing(kGap);
    stack->addLayout(m_body);
    // The trailing stretch keeps the blocks packed at the top when the body is short.
    stack->addStretch(1);
    buildBody();

    // Only what the report reads: a typed draft title or a ticked task changes nothing here.
    connect(&m_deps.store, &Store::changed, this, [this](Store::Fields f) {
        // Fields is a set of flags; the test passes when any one of the four is set.
        if (f & (Store::Field::entries | Store::Field::projects | Store::Field::expenses |
                 Store::Field::lockedBefore))
            refreshSoon();
    });
    connect(&m_deps.settings, &Defaults::changed, this, [this](const QString& key) {
        // Only the rates switch, closed months and the rates' expense and currency settings
        // refresh the report.
        if (Settings::extra[Extra::rates].is(key) || Settings::extra[Extra::closeMonths].is(key) ||
            Settings::ratesExpenses.is(key) || Settings::ratesCurrency.is(key))
            refreshSoon();
    });
}

QHBoxLayout* ReportContent::buildHeader(QWidget* trailing)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    m_title = new TextLine(QString(), this);
    m_title->setFont(Theme::font(20, QFont::DemiBold));
    m_lock = new IconView(QStringLiteral("lock"), 14, this);
    m_lock->setTint(Tint::of(Role::Secondary));
    m_lock->setToolTip(L("Месяц закрыт"));
    // Hidden until refresh finds a closed month.
    m_lock->hide();
    row->addWidget(m_title, 0, Qt::AlignVCenter);
    row->addWidget(m_lock, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addSpacing(12);
    // After the stretch and a 12 spacing, the optional trailing widget sits at the right end of
    // the header.
    if (trailing) row->addWidget(trailing, 0, Qt::AlignVCenter);
    return row;
}

void ReportContent::buildBody()
{
    // The card of a period without records.
    auto* empty = new LocalizedLine("За этот период записей нет.", m_deps.language);
    empty->setAlignment(Qt::AlignCenter);
    empty->setTint(Tint::of(Role::Secondary));
    empty->setMinimumHeight(160);
    m_emptyCard = new ReportCard(empty, QString(), this);
    m_body->addWidget(m_emptyCard);

    // The daily chart and the donut of a week or month, side by side or stacked.
    m_charts = new QWidget(this);
    m_chartsLayout = new QBoxLayout(QBoxLayout::LeftToRight, m_charts);
    m_chartsLayout->setContentsMargins(0, 0, 0, 0);
    m_chartsLayout->setSpacing(kGap);
    m_daily = new DailyChart(m_deps.store, m_deps.language);
    m_daily->setFixedHeight(kChartHeight);
    // The day hovered before this content was built is restored on the chart.
    m_daily->setHover(m_hoveredDay);
    m_dailyCard = new ReportCard(m_daily, L("По дням"));
    // The narrow donut, with a legend of at most 4 rows.
    m_donut = new ProjectDonut(m_deps.store, m_deps.language, false, 4);
    m_donut->setFixedHeight(kChartHeight);
    m_projectCard = new ReportCard(m_donut, L("По проектам"));
    // Only the daily card stretches across the width. The project card takes its fixed width when
    // side by side.
    m_chartsLayout->addWidget(m_dailyCard, 1, Qt::AlignTop);
    m_chartsLayout->addWidget(m_projectCard, 0, Qt::AlignTop);
    m_body->addWidget(m_charts);

    // A single day: the donut alone, wide.
    m_dayDonut = new ProjectDonut(m_deps.store, m_deps.language, true, 4);
    m_dayCard = new ReportCard(m_dayDonut, L("По проектам"), this);
    m_body->addWidget(m_dayCard);

    // A year: its heatmap, work clock and donut.
    m_year = new YearReportCharts(m_deps.store, m_deps.language, this);
    m_body->addWidget(m_year);

    m_table = new ReportTable(m_deps.store, m_deps.settings, m_deps.language);
    m_tableCard = new ReportCard(m_table, QString(), this);
    m_body->addWidget(m_tableCard);
    connect(m_table, &ReportTable::openChanged, this, &ReportContent::openChanged);

    // Every body block starts hidden; updateBody shows the ones the numbers call for.
    for (QWidget* w :
         {static_cast<QWidget*>(m_emptyCard), m_charts, static_cast<QWidget*>(m_dayCard),
          static_cast<QWidget*>(m_year), static_cast<QWidget*>(m_tableCard)})
        w->hide();
}

void ReportContent::show(Period period, const Interval& interval, const QString& title)
{
    // Unlike store and settings changes, show recomputes at once instead of queuing.
    m_period = period;
    m_interval = interval;
    m_title->setText(title);
    refresh();
}

void ReportContent::refreshSoon()
{
    // At most one refresh waits at a time. The flag is cleared before refresh runs, so a change
    // made during it queues another.
    if (m_refreshQueued) return;
    m_refreshQueued = true;
    // With this as the context, the queued call is dropped if the content is destroyed first.
    QTimer::singleShot(0, this, [this] {
        m_refreshQueued = false;
        refresh();
    });
}

void ReportContent::refresh()
{
    const bool ratesOn = Settings::get(m_deps.settings, Settings::extra[Extra::rates]);
    // The store's present time is read on every refresh.
    m_numbers = ReportNumbers::make({m_deps.store, m_period, m_interval, m_deps.store.now(),
                                     ratesOn, m_deps.language, Cal::ru()});
    m_lock->setVisible(showsLock());
    updateTiles();
    updateBody();
    emit recomputed();
}

bool ReportContent::showsLock() const
{
    // The lock shows only for a month that the store reports closed.
    return m_period.value == Period::month && m_deps.store.isMonthClosed(m_interval);
}

QString ReportContent::titleText() const
{
    return m_title->text();
}

ReportTile::Format ReportContent::formatOf(ReportTileSpec::Kind kind) const
{
    const AppLanguage& language = m_deps.language;
    switch (kind) {
    case ReportTileSpec::Kind::total:
    case ReportTileSpec::Kind::average:
        return [&language](double v) { return Fmt::short_(language, v); };
    case ReportTileSpec::Kind::entries:
        // Whole numbers, halves away from zero, as the count passes through them.
        return [](double v) { return QString::number(qint64(std::round(v))); };
    case ReportTileSpec::Kind::amount: {
        // The currency is read now and copied into the formatter. A change of currency reaches the
        // tiles through the settings refresh, which calls setFormat again.
        const QString currency = Fmt::currency(m_deps.settings);
        return [&language, currency](double v) { return Fmt::money(language, currency, v); };
    }
    }
    // Reached only with a kind outside the switch, and then gives an empty formatter.
    return {};
}

void ReportContent::updateTiles()
{
    const QList<ReportTileSpec>& specs = m_numbers.tiles;
    for (qsizetype i = 0; i < specs.size(); ++i) {
        const ReportTileSpec& spec = specs[i];
        // A tile of the same kind stays and counts on from its number; a tile of another kind
        // gives way to a new one that counts up from 0.
        if (i < m_tiles.size() && m_tileKinds[i] != spec.kind) {
            delete m_tiles.takeAt(i);
            m_tileKinds.removeAt(i);
        }
        // After a removal, or past the old count, a new tile goes in at i. For example, old kinds
        // [total, entries] and new [total, amount, entries]: at i 1 the entries tile is deleted
        // and amount is inserted, and at i 2 a new entries tile counts up from 0.
        if (i >= m_tiles.size() || m_tileKinds[i] != spec.kind) {
            auto* tile = new ReportTile(spec.caption, formatOf(spec.kind), this);
            m_tiles.insert(i, tile);
            m_tileKinds.insert(i, spec.kind);
            m_tileRow->insertWidget(int(i), tile, 1);
        }
        // Every tile, kept or new, gets the caption, formatter, hint and number again. For a kept
        // tile, setNumber counts on from the number it shows.
        ReportTile* tile = m_tiles[i];
        tile->setCaption(spec.caption);
        tile->setFormat(formatOf(spec.kind));
        tile->setHint(spec.hint);
        tile->setNumber(spec.number);
    }
    // Tiles beyond the new count are deleted from the end.
    while (m_tiles.size() > specs.size()) {
        delete m_tiles.takeLast();
        m_tileKinds.removeLast();
    }
}

void ReportContent::updateBody()
{
    const ReportNumbers& n = m_numbers;
    // Visibility is set before the early return, so an empty period shows only the empty card.
    const bool empty = n.body == ReportNumbers::Body::empty;
    const bool day = m_period.value == Period::day;
    m_emptyCard->setVisible(empty);
    // A charts body splits by period: a day shows the wide donut alone, and any other period shows
    // the chart row.
    m_charts->setVisible(n.body == ReportNumbers::Body::charts && !day);
    m_dayCard->setVisible(n.body == ReportNumbers::Body::charts && day);
    m_year->setVisible(n.body == ReportNumbers::Body::year);
    m_tableCard->setVisible(!empty);
    if (empty) return;
    // The year view gets data only when the numbers carry year statistics.
    if (n.body == ReportNumbers::Body::year && n.stats) m_year->setData(*n.stats, n.totals, n.sum);
    if (n.body == ReportNumbers::Body::charts) {
        if (day) {
            m_dayDonut->setData(n.totals, n.sum);
        } else {
            m_daily->setData(n.points, n.interval, n.period, n.totals);
            m_donut->setData(n.totals, n.sum);
            // Each new data for the chart row re-checks the fit for the present width.
            arrangeCharts();
        }
    }
    // The table is filled for every body that is not empty.
    m_table->setData(n.totals, n.sum, n.showMoney);
}

void ReportContent::setOpen(const QSet<QString>& open)
{
    m_table->setOpen(open);
}

const QSet<QString>& ReportContent::open() const
{
    return m_table->open();
}

// Ends every count, entrance and reveal at once, including those in hidden blocks.
void ReportContent::settle()
{
    for (ReportTile* t : m_tiles)
        t->finishCount();
    m_daily->settle();
    m_donut->finishReveal();
    m_dayDonut->finishReveal();
    m_year->donut()->finishReveal();
    m_table->settle();
}

bool ReportContent::chartsSideBySide() const
{
    // The arrangement in place is read from the layout's direction.
    return m_chartsLayout->direction() == QBoxLayout::LeftToRight;
}

void ReportContent::arrangeCharts()
{
    // Only the horizontal fit decides: side by side while both cards fit the width.
    const bool side = ReportNumbers::chartsSideBySide(width());
    // Side by side also needs the project card fixed at 250, and stacked needs its maximum width
    // unrestricted. When the direction and the width both already match, nothing changes.
    const bool arranged = side ? m_projectCard->maximumWidth() == kProjectCardWidth
                               : m_projectCard->maximumWidth() == QWIDGETSIZE_MAX;
    if (side == chartsSideBySide() && arranged) return;
    m_chartsLayout->setDirection(side ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    const Qt::Alignment align = side ? Qt::AlignTop : Qt::Alignment();
    if (side) {
        // The width test has left the daily card at least 420.
        m_projectCard->setFixedWidth(kProjectCardWidth);
    } else {
        // Stacked releases the fixed width so the project card can take the full row.
        m_projectCard->setMinimumWidth(0);
        m_projectCard->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    // Side by side, both cards align to the top. Stacked uses the default alignment, so the cards
    // fill the width.
    m_chartsLayout->setAlignment(m_dailyCard, align);
    m_chartsLayout->setAlignment(m_projectCard, align);
}

void ReportContent::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Each resize re-checks whether the two cards still fit side by side.
    arrangeCharts();
}
