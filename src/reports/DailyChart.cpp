/*
 * A widget that paints a daily bar chart of hours per key, with a value scale, day labels, a hover
 * tooltip and a staggered entrance animation. setData() stores points, totals and the sorted list
 * of distinct days. Every paint, hover hit-test and tooltip builds a fresh DailyChartGeometry from
 * these, the widget size and the label metrics. The animation only advances m_elapsed, and rise()
 * turns that into each day's height fraction by the day's place in m_days until m_settled makes
 * every bar full. The order of m_totals is passed to the geometry as the key order and also sets
 * the tooltip's row order.
 */
#include "reports/DailyChart.h"

#include "kit/Motion.h"
#include "kit/ProjectColors.h"
#include "kit/Shapes.h"
#include "kit/Theme.h"
#include "model/Cal.h"
#include "model/Fmt.h"
#include "platform/Language.h"
#include "reports/ReportStyle.h"
#include "reports/core/DailyChartGeometry.h"
#include "store/Store.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kAnnotationGap = 3;
constexpr double kTooltipTop = 2;

} // namespace

DailyChart::DailyChart(const Store& store, const AppLanguage& language, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_language(language)
{
    setMouseTracking(true);
    setMinimumHeight(120);
    m_entrance.setStartValue(0.0);
    m_entrance.setEndValue(1.0);
    // Turns progress from 0 to 1 into milliseconds since the start, the clock that rise() reads.
    connect(&m_entrance, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_elapsed = v.toDouble() * m_entrance.duration();
        update();
    });
    // Once the animation finishes, every bar is drawn full whatever m_elapsed holds.
    connect(&m_entrance, &QVariantAnimation::finished, this, [this] {
        m_settled = true;
        update();
    });
}

void DailyChart::setData(const QList<DayPoint>& points, const Interval& interval, Period period,
                         const QList<ProjectTotal>& totals)
{
    // The entrance replays only for the first data or a new interval. Refreshed data for the same
    // interval repaints without it.
    const bool restart = !m_hasData || interval != m_interval;
    m_hasData = true;
    m_points = points;
    m_interval = interval;
    m_period = period;
    m_totals = totals;
    m_days.clear();
    for (const DayPoint& p : points)
        m_days.append(p.day);
    std::sort(m_days.begin(), m_days.end());
    m_days.erase(std::unique(m_days.begin(), m_days.end()), m_days.end());
    // A hovered day that no longer has points is dropped, so the tooltip never refers to it.
    if (m_hover && !m_days.contains(*m_hover)) m_hover.reset();
    if (restart) startEntrance();
    update();
}

void DailyChart::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    startEntrance();
}

void DailyChart::setHover(std::optional<Moment> day)
{
    if (day == m_hover) return;
    m_hover = day;
    update();
}

// Seconds between successive days' starts: at most 0.035, and smaller for many days so the whole
// stagger stays within 0.4 s. Seven days give 0.035; 31 days give about 0.0129.
double DailyChart::step(int days)
{
    if (days <= 0) return 0.035;
    return std::min(0.4 / days, 0.035);
}

void DailyChart::startEntrance()
{
    m_entrance.stop();
    m_settled = false;
    m_elapsed = 0;
    // Still style or no days means the bars appear at full height at once.
    if (ReportStyle::still() || m_days.isEmpty()) {
        m_settled = true;
        return;
    }
    const double stepMs = step(int(m_days.size())) * 1000;
    // The duration lets the last day start and finish rising: 31 days give about 12.9 ms × 30 ≈
    // 387 ms, plus one rise.
    m_entrance.setDuration(int(std::ceil(stepMs * double(m_days.size() - 1) + riseMilliseconds)));
    m_entrance.start();
}

void DailyChart::settle()
{
    m_entrance.stop();
    m_settled = true;
    update();
}

double DailyChart::rise(Moment day) const
{
    if (m_settled) return 1;
    // A day outside m_days stays flat until the animation settles.
    const qsizetype index = m_days.indexOf(day);
    if (index < 0) return 0;
    const double begin = double(index) * step(int(m_days.size())) * 1000;
    // Day index i starts i steps in. t is its own progress through one rise, capped at 1 and then
    // eased.
    const double t = (m_elapsed - begin) / riseMilliseconds;
    if (t <= 0) return 0;
    return Motion::easeOut().valueForProgress(std::min(t, 1.0));
}

QString DailyChart::valueLabel(double hours)
{
    // Up to one fraction digit, in the system's number format rather than the interface
    // language's.
    const double rounded = std::round(hours * 10) / 10;
    // 2.96 rounds to 3.0 and prints "3", while 2.54 rounds to 2.5 and keeps its fraction digit. A
    // no-break space joins the number to its suffix.
    const bool whole = std::fabs(rounded - std::round(rounded)) < 1e-9;
    return QLocale::system().toString(rounded, 'f', whole ? 0 : 1) + QChar(0x00A0) + L("ч");
}

QString DailyChart::dayLabel(Moment middle) const
{
    // Month periods are labelled by day number; other periods use the weekday format.
    const QString format =
        m_period.value == Period::month ? QStringLiteral("d") : QStringLiteral("EEE");
    return Fmt::formatter(m_language, format).format(middle);
}

QColor DailyChart::colorOf(const QString& key) const
{
    // The first total with this key decides. An unknown key, or a project the store no longer has,
    // falls back to gray.
    for (const ProjectTotal& t : m_totals) {
        if (t.id() != key) continue;
        if (const std::optional<Project> p = m_store.project(t.projectID))
            return ProjectColorGui::color(p->color);
        break;
    }
    return Theme::system(SystemColor::Gray);
}

DailyChartGeometry DailyChart::geometry() const
{
    const QFontMetricsF fm(ReportStyle::caption2());
    // The widest value label of the scale as it will be: measure the labels of a first layout.
    QStringList order;
    for (const ProjectTotal& t : m_totals)
        order.append(t.id());
    // The first layout reserves no width for value labels. Only its ticks are used, and the second
    // layout gets the measured width.
    DailyChartGeometry::Labels labels{0, fm.height()};
    const DailyChartGeometry first(m_points, order, m_interval, m_period, size(), labels,
                                   Cal::ru());
    for (const double v : first.ticks())
        labels.valueWidth = std::max(labels.valueWidth, fm.horizontalAdvance(valueLabel(v)));
    return DailyChartGeometry(m_points, order, m_interval, m_period, size(), labels, Cal::ru());
}

// Repeats paintEvent's label pass without drawing and returns the texts that survive overlap
// removal.
QStringList DailyChart::dayLabels() const
{
    const DailyChartGeometry g = geometry();
    const QFontMetricsF fm(ReportStyle::caption2());
    QList<std::pair<double, double>> spans;
    QStringList texts;
    for (const Moment m : g.axisDays()) {
        const QString text = dayLabel(m);
        const double w = fm.horizontalAdvance(text);
        spans.append({g.x(m) - w / 2, g.x(m) + w / 2});
        texts.append(text);
    }
    QStringList kept;
    for (const int i : DailyChartGeometry::keptLabels(spans))
        kept.append(texts[i]);
    return kept;
}

std::optional<QRectF> DailyChart::tooltipRect() const
{
    if (!m_hover) return std::nullopt;
    const DailyChartGeometry g = geometry();
    int rows = 0;
    QSet<QString> keys;
    // Rows are counted as totals whose key has a point on the hovered day, so a key without a
    // total gets no row.
    for (const DayPoint& p : m_points)
        if (p.day == *m_hover) keys.insert(p.key);
    for (const ProjectTotal& t : m_totals)
        if (keys.contains(t.id())) ++rows;
    const double height = tooltipRows(rows).height;
    const double left = DailyChartGeometry::tooltipLeft(width(), g.x(*m_hover + 43200.0));
    return QRectF(left, kTooltipTop, DailyChartGeometry::tooltipWidth, height);
}

DailyChartGeometry::TooltipRows DailyChart::tooltipRows(int projects) const
{
    // Inside the chart, which clips what it paints, with the same room above and below.
    return DailyChartGeometry::tooltipRows(projects, QFontMetricsF(ReportStyle::caption()).height(),
                                           height() - 2 * kTooltipTop);
}

void DailyChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const DailyChartGeometry g = geometry();
    const QFont small = ReportStyle::caption2();
    const QFontMetricsF fm(small);
    p.setFont(small);

    // The value scale: grid lines and their labels at the leading edge.
    for (const double v : g.ticks()) {
        // Rounded to a pixel and moved half a pixel, so the 1-pixel grid line covers one row of
        // pixels instead of blurring across two.
        const double y = std::round(g.y(v)) + 0.5;
        p.setPen(QPen(Theme::color(Role::Primary, this, 0.08), 1));
        p.drawLine(QPointF(g.plot().left(), y), QPointF(g.plot().right(), y));
        p.setPen(Theme::color(Role::Secondary, this));
        p.drawText(QRectF(0, y - fm.height() / 2, g.plot().left() - 6, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, valueLabel(v));
    }

    // The bars, dimmed around a hovered day, with the day's total over a week's risen bars.
    for (const ReportSegment& s : g.segments()) {
        const double f = rise(s.day);
        QColor c = colorOf(s.key);
        // While a day is hovered, every other day's bars drop to 40% of their alpha.
        if (m_hover && *m_hover != s.day) c.setAlphaF(c.alphaF() * 0.4f);
        const QRectF bar = g.bar(s, f);
        // The radius is capped at half the height so short bars stay valid rounded shapes. A bar
        // with no height yet draws nothing.
        if (bar.height() > 0) p.fillPath(roundedPath(bar, std::min(3.0, bar.height() / 2)), c);
        // A week's day total is written over the top segment only, and only once that day has
        // started rising.
        if (s.isTop && m_period.value == Period::week && (m_settled || f > 0)) {
            const QString total = Fmt::hoursMinutes(s.dayTotal * 3600);
            p.setPen(Theme::color(Role::Secondary, this));
            const double w = fm.horizontalAdvance(total) + 2;
            p.drawText(QRectF(bar.center().x() - w / 2, bar.top() - kAnnotationGap - fm.height(), w,
                              fm.height()),
                       Qt::AlignCenter, total);
        }
    }

    // The day labels under the plot, those that would overlap left out.
    QList<std::pair<double, double>> spans;
    QStringList texts;
    for (const Moment m : g.axisDays()) {
        const QString text = dayLabel(m);
        const double w = fm.horizontalAdvance(text);
        spans.append({g.x(m) - w / 2, g.x(m) + w / 2});
        texts.append(text);
    }
    p.setPen(Theme::color(Role::Secondary, this));
    // keptLabels returns indices into spans, leaving out labels that would overlap.
    for (const int i : DailyChartGeometry::keptLabels(spans))
        p.drawText(QRectF(spans[i].first, g.plot().bottom() + 6, spans[i].second - spans[i].first,
                          fm.height()),
                   Qt::AlignCenter, texts[i]);

    if (m_hover) paintTooltip(p, g);
}

void DailyChart::paintTooltip(QPainter& p, const DailyChartGeometry&) const
{
    const std::optional<QRectF> box = tooltipRect();
    if (!box) return;
    const QRectF r = *box;
    // A drop shadow under a translucent plate of the window colour, and a faint border.
    for (int i = 1; i <= 8; ++i) {
        // Eight layers, each 0.18/8 opaque and half a pixel larger on each side than the last,
        // shifted 3 pixels down, build a soft shadow.
        QColor shadow = Theme::color(Role::Shadow, this, 0.18 / 8);
        p.fillPath(roundedPath(r.translated(0, 3).adjusted(-i / 2.0, -i / 2.0, i / 2.0, i / 2.0),
                               9 + i / 2.0),
                   shadow);
    }
    // The plate stands out from the page behind it by a tint of the text colour.
    QColor plate = palette().color(QPalette::Window);
    plate.setAlphaF(0.96f);
    p.fillPath(roundedPath(r, 9), plate);
    p.fillPath(roundedPath(r, 9), Theme::color(Role::Primary, this, 0.08));
    p.setPen(QPen(Theme::color(Role::Primary, this, 0.1), 1));
    // Inset half a pixel so the 1-pixel border lands on whole pixels.
    p.drawPath(roundedPath(r.adjusted(0.5, 0.5, -0.5, -0.5), 8.5));

    const QFont font = ReportStyle::caption();
    QFont medium = font;
    medium.setWeight(QFont::Medium);
    const QFontMetricsF fm(font);
    const QRectF inner = r.adjusted(10, 10, -10, -10);
    double dayHours = 0;
    QHash<QString, double> hours;
    for (const DayPoint& d : m_points) {
        if (d.day != *m_hover) continue;
        dayHours += d.hours;
        // dayHours sums every point of the day, while each key's row shows only the hours of its
        // first point.
        if (!hours.contains(d.key)) hours.insert(d.key, d.hours);
    }
    p.setFont(medium);
    p.setPen(Theme::color(Role::Primary, this));
    QRectF line(inner.left(), inner.top(), inner.width(), fm.height());
    p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
               Fmt::formatter(m_language, QString(), QStringLiteral("dMMM")).format(*m_hover));
    p.drawText(line, Qt::AlignRight | Qt::AlignVCenter, Fmt::short_(m_language, dayHours * 3600));
    p.setFont(font);
    const DailyChartGeometry::TooltipRows rows = tooltipRows(int(hours.size()));
    int listed = 0;
    for (const ProjectTotal& t : m_totals) {
        const auto h = hours.constFind(t.id());
        if (h == hours.cend()) continue;
        // Stops once rows.shown rows are drawn, and further totals are not drawn. A positive
        // rows.more adds one closing line.
        if (listed++ == rows.shown) break;
        line.translate(0, fm.height() + 5);
        const QString value = Fmt::short_(m_language, *h * 3600);
        const double valueWidth = fm.horizontalAdvance(value);
        p.setPen(Qt::NoPen);
        p.setBrush(colorOf(t.id()));
        p.drawEllipse(QRectF(line.left(), line.center().y() - 3.5, 7, 7));
        p.setPen(Theme::color(Role::Primary, this));
        // The name width leaves 13 px for the dot and its gap, and 6 px before the value.
        const double nameWidth = line.width() - 13 - 6 - valueWidth;
        p.drawText(QRectF(line.left() + 13, line.top(), nameWidth, line.height()),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(m_store.name(t.projectID), Qt::ElideRight, nameWidth));
        p.setPen(Theme::color(Role::Secondary, this));
        p.drawText(line, Qt::AlignRight | Qt::AlignVCenter, value);
    }
    if (rows.more > 0) {
        line.translate(0, fm.height() + 5);
        p.setPen(Theme::color(Role::Secondary, this));
        p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, moreLine(rows.more));
    }
}

QString DailyChart::moreLine(int count) const
{
    return fillFormat(m_language.translate("…и ещё %lld"), {QString::number(count)});
}

void DailyChart::mouseMoveEvent(QMouseEvent* e)
{
    // dayAt gives the day under the pointer or none, and setHover repaints only when that changes.
    setHover(geometry().dayAt(e->position().x()));
}

void DailyChart::leaveEvent(QEvent* e)
{
    setHover(std::nullopt);
    QWidget::leaveEvent(e);
}
