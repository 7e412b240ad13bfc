#pragma once

#include "model/DayPoint.h"
#include "model/Period.h"
#include "model/ProjectTotal.h"
#include "platform/Moment.h"
#include "reports/core/DailyChartGeometry.h"

#include <QColor>
#include <QList>
#include <QVariantAnimation>
#include <QWidget>
#include <optional>

class AppLanguage;
class Store;

// The per-day stacked bar chart of a week or a month: one bar per day cut into one segment per
// project (the period's largest project at the bottom), the day's total over each bar of a week,
// a tooltip for the day under the pointer, and an entrance in which the bars rise one day after
// another.
class DailyChart : public QWidget {
    Q_OBJECT
public:
    DailyChart(const Store& store, const AppLanguage& language, QWidget* parent = nullptr);

    // New values. A new interval drops every bar to the baseline and starts the entrance again
    // (so does a new showing of the chart); new points or totals alone redraw.
    void setData(const QList<DayPoint>& points, const Interval& interval, Period period,
                 const QList<ProjectTotal>& totals);
    // The day whose tooltip shows (the start of a day with points), or none.
    void setHover(std::optional<Moment> day);
    std::optional<Moment> hover() const { return m_hover; }

    // How far the bar of a day has risen, 0 to 1.
    double rise(Moment day) const;
    bool isSettled() const { return m_settled; }
    // Ends a running entrance at once.
    void settle();
    // The seconds between the starts of two days' rising: min(0.4 / days, 0.035).
    static double step(int days);
    static constexpr int riseMilliseconds = 350;

    // The layout for the present size, with the texts measured.
    DailyChartGeometry geometry() const;
    // The tooltip's rectangle while a day is hovered.
    std::optional<QRectF> tooltipRect() const;
    // The tooltip's lines for a day of `projects` projects at the chart's present height.
    DailyChartGeometry::TooltipRows tooltipRows(int projects) const;
    // The tooltip's closing line for the projects it leaves out: "…и ещё 5".
    QString moreLine(int count) const;
    // The day labels under the axis as drawn (after leaving out those that would overlap).
    QStringList dayLabels() const;
    // The value label of a mark: "2 ч", "0,5 ч" (the system's number format).
    static QString valueLabel(double hours);
    QColor colorOf(const QString& key) const;

    QSize sizeHint() const override { return QSize(420, 290); }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void startEntrance();
    QString dayLabel(Moment middle) const;
    void paintTooltip(QPainter& p, const DailyChartGeometry& g) const;

    const Store& m_store;
    const AppLanguage& m_language;
    QList<DayPoint> m_points;
    Interval m_interval;
    Period m_period = Period::week;
    QList<ProjectTotal> m_totals;
    std::optional<Moment> m_hover;
    QList<Moment> m_days; // the distinct days with points, ascending
    bool m_settled = false;
    bool m_hasData = false;
    QVariantAnimation m_entrance;
    double m_elapsed = 0; // milliseconds into the entrance
};
