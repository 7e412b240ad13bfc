/*
 * Computes the layout of a daily stacked bar chart: the plot rectangle inside the given label
 * sizes, the hour scale and its ticks, the x of any moment over the interval, each segment's bar
 * and the day under a pixel. The constructor derives everything once; x, y, bar, dayCentre and
 * dayAt all read m_plot, m_interval, m_top and m_days set there. The static helpers for ticks,
 * tooltip placement, label thinning and axis days need no instance.
 */
#include "reports/core/DailyChartGeometry.h"

#include "model/CalendarArithmetic.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

// Space above the plot for the half of the highest value label, and between the plot and the
// labels around it.
constexpr double kTopInset = 6;
constexpr double kLabelGap = 6;

} // namespace

DailyChartGeometry::DailyChartGeometry(const QList<DayPoint>& points, const QStringList& order,
                                       const Interval& interval, Period period, const QSizeF& size,
                                       const Labels& labels, const icu::Calendar& calendar)
    : m_interval(interval)
{
    // Hours are summed per day start and the largest sum sets the top; with no points the top is
    // 1, so the scale never divides by zero.
    QHash<double, double> totals;
    for (const DayPoint& p : points)
        totals[p.day.secs] += p.hours;
    m_top = 0;
    for (const double t : totals)
        m_top = std::max(m_top, t);
    if (totals.isEmpty()) m_top = 1.0;
    m_segments = ReportMath::segments(points, order, m_top / 130.0);

    const double left = labels.valueWidth + kLabelGap;
    const double bottom = size.height() - labels.dayHeight - kLabelGap;
    // The plot stays at least 1 wide and 1 tall even when the size is too small for the labels.
    m_plot = QRectF(QPointF(left, kTopInset),
                    QPointF(std::max(left + 1, size.width() - 1), std::max(kTopInset + 1, bottom)));
    m_ticks = niceTicks(yMax(), m_plot.height());
    m_axisDays = axisDaysOf(interval, period, calendar);

    CalendarArithmetic cal(calendar);
    for (const ReportSegment& s : m_segments)
        if (m_days.isEmpty() || m_days.last().start != s.day) m_days.append(cal.day(s.day));
    // The bar fills most of its day, but a week's few bars stay slim.
    const double dayWidth = x(interval.start + 86400.0) - x(interval.start);
    m_barWidth = std::clamp(dayWidth * 0.62, 1.0, 44.0);
}

double DailyChartGeometry::x(Moment m) const
{
    const double span = m_interval.duration();
    // A zero or NaN span puts every moment at the left edge.
    if (!(span > 0)) return m_plot.left();
    return m_plot.left() + (m - m_interval.start) / span * m_plot.width();
}

double DailyChartGeometry::y(double hours) const
{
    return m_plot.bottom() - hours / yMax() * m_plot.height();
}

double DailyChartGeometry::dayCentre(Moment day) const
{
    for (const Interval& d : m_days)
        if (d.start == day) return x(d.start + d.duration() / 2);
    // A day not among the segments is centred 12 hours after its start.
    return x(day + 43200.0);
}

QRectF DailyChartGeometry::bar(const ReportSegment& segment, double rise) const
{
    const double centre = dayCentre(segment.day);
    // rise scales both ends of the segment, so 0 flattens the bar onto the baseline and 1 gives
    // its full height.
    const double top = y(segment.end * rise);
    const double bottom = y(segment.start * rise);
    return QRectF(centre - m_barWidth / 2, top, m_barWidth, bottom - top);
}

std::optional<Moment> DailyChartGeometry::dayAt(double px) const
{
    // Outside the plot, or with no plot width, no day is found.
    if (px < m_plot.left() || px > m_plot.right() || !(m_plot.width() > 0)) return std::nullopt;
    const Moment at =
        m_interval.start + (px - m_plot.left()) / m_plot.width() * m_interval.duration();
    for (const Interval& d : m_days)
        if (d.contains(at)) return d.start;
    return std::nullopt;
}

QList<double> DailyChartGeometry::niceTicks(double yMax, double height)
{
    QList<double> ticks;
    if (!(yMax > 0) || !std::isfinite(yMax)) return ticks;
    // Between 2 and 8 ticks, one per 40 of height. With yMax 7.3 and height 200: 5 wanted, raw
    // 1.46, power 1, step 2, ticks 0, 2, 4 and 6.
    const double wanted = std::clamp(std::floor(height / 40.0), 2.0, 8.0);
    const double raw = yMax / wanted;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = power * 10;
    for (const double f : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (f * power >= raw) {
            step = f * power;
            break;
        }
    }
    // The tolerance keeps a tick equal to yMax despite rounding.
    for (int i = 0; i * step <= yMax * (1 + 1e-9); ++i)
        ticks.append(i * step);
    return ticks;
}

double DailyChartGeometry::tooltipLeft(double width, double centre)
{
    // Centres the tooltip on the point, kept between 0 and width − tooltipWidth.
    return std::min(width - tooltipWidth, std::max(centre - tooltipWidth / 2, 0.0));
}

DailyChartGeometry::TooltipRows DailyChartGeometry::tooltipRows(int projects, double line,
                                                                double room)
{
    // Padding 10 above and below, one text line per project plus the heading, and 5 after each
    // project line.
    const auto height = [line](int lines) { return 10 * 2 + line * (lines + 1) + 5 * lines; };
    projects = std::max(projects, 0);
    if (height(projects) <= room) return {projects, 0, height(projects)};
    // The heading and the closing line always show, however little room there is.
    const int lines = std::max(1, int(std::floor((room - 10 * 2 - line) / (line + 5))));
    const int shown = std::min(lines - 1, projects);
    return {shown, projects - shown, height(shown + 1)};
}

QList<int> DailyChartGeometry::keptLabels(const QList<std::pair<double, double>>& spans,
                                          double spacing)
{
    QList<int> kept;
    double lastRight = 0;
    for (int i = 0; i < spans.size(); ++i) {
        // Greedy from the left: a label is kept only when it starts at least `spacing` past the
        // last kept label's right edge.
        if (!kept.isEmpty() && spans[i].first < lastRight + spacing) continue;
        kept.append(i);
        lastRight = spans[i].second;
    }
    return kept;
}

QList<Moment> DailyChartGeometry::axisDaysOf(const Interval& interval, Period period,
                                             const icu::Calendar& calendar)
{
    CalendarArithmetic cal(calendar);
    QList<Moment> days;
    // Month views mark every fifth day, others every day, each at its start plus 12 hours.
    const int step = period.value == Period::month ? 5 : 1;
    Moment cursor = interval.start;
    while (cursor < interval.end) {
        days.append(cursor + 43200.0);
        const std::optional<Moment> next = cal.add(Period::day, cursor, step);
        // A failed or non-advancing step jumps to the end, so the loop always stops.
        cursor = next && *next > cursor ? *next : interval.end;
    }
    return days;
}
