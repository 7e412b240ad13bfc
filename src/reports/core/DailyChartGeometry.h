#pragma once

#include "model/DayPoint.h"
#include "model/Period.h"
#include "platform/Moment.h"
#include "reports/core/ReportMath.h"

#include <QList>
#include <QRectF>
#include <QStringList>
#include <optional>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

// Where the daily chart draws what: the stacked segments of the period's points, the value
// scale, the plot area inside the widget and the mapping of days and hours onto it, the labelled
// axis days, and the hover and tooltip arithmetic. The widget measures its texts and paints; the
// numbers are all here.
class DailyChartGeometry {
public:
    // Room the widget keeps for its texts: the widest value label at the leading edge and the
    // height of the day labels under the plot.
    struct Labels {
        double valueWidth = 0;
        double dayHeight = 0;
    };

    DailyChartGeometry(const QList<DayPoint>& points, const QStringList& order,
                       const Interval& interval, Period period, const QSizeF& size,
                       const Labels& labels, const icu::Calendar& calendar);

    // The largest day total in hours (1 without points); the scale runs to 1.12 times it.
    double top() const { return m_top; }
    double yMax() const { return m_top * 1.12; }
    const QList<ReportSegment>& segments() const { return m_segments; }
    // The values of the value scale's marks, from 0 up, inside the scale.
    const QList<double>& ticks() const { return m_ticks; }
    // The middle of every labelled day: each day of a week, every fifth day of a month.
    const QList<Moment>& axisDays() const { return m_axisDays; }
    const QRectF& plot() const { return m_plot; }

    // The horizontal position of a moment and the height of a value, in the widget.
    double x(Moment m) const;
    double y(double hours) const;
    // The bar of a segment with its heights scaled by `rise` (0 flat on the baseline, 1 full).
    QRectF bar(const ReportSegment& segment, double rise) const;
    double barWidth() const { return m_barWidth; }
    // The centre of a day's bar.
    double dayCentre(Moment day) const;

    // The day with points under the horizontal position x, or none (outside the plot, or a day
    // without time).
    std::optional<Moment> dayAt(double x) const;

    // The value marks for a scale running up to `yMax` on a plot `height` high: round steps of
    // 1, 2, 2.5 or 5 times a power of ten, about one mark per 40 pixels.
    static QList<double> niceTicks(double yMax, double height);
    // The left edge of the 190 wide tooltip of a bar centred at `centre` (widget coordinates),
    // kept inside a chart `width` wide: never left of 0, never past the right edge, the right
    // edge winning in a chart narrower than the tooltip.
    static double tooltipLeft(double width, double centre);
    static constexpr double tooltipWidth = 190;
    // The tooltip's lines below its heading: a row for each of a day's `projects`, or, when
    // they would make it taller than `room`, as many as fit less one and a closing line that
    // counts the rest. `line` is a text line's height; lines are 5 apart inside a margin of 10.
    struct TooltipRows {
        int shown = 0; // the projects listed
        int more = 0;  // those counted on the closing line
        double height = 0;
    };
    static TooltipRows tooltipRows(int projects, double line, double room);
    // Which of the labels, given as left and right edges in order, are drawn: each one that
    // does not overlap the last one kept (with `spacing` between), the first one always.
    static QList<int> keptLabels(const QList<std::pair<double, double>>& spans, double spacing = 4);
    // The labelled days of the period: from the start, the middle of every day (week) or of
    // every fifth day (month).
    static QList<Moment> axisDaysOf(const Interval& interval, Period period,
                                    const icu::Calendar& calendar);

private:
    QList<ReportSegment> m_segments;
    QList<double> m_ticks;
    QList<Moment> m_axisDays;
    QList<Interval> m_days; // the days with points, as whole calendar days
    Interval m_interval;
    QRectF m_plot;
    double m_top = 1;
    double m_barWidth = 0;
};
