#pragma once

#include "kit/Theme.h"
#include "model/ProjectTotal.h"
#include "platform/Moment.h"
#include "reports/core/YearStats.h"

#include <QWidget>
#include <optional>

class AppLanguage;
class ProjectDonut;
class QPainter;
class Store;

// The year heatmap: one cell per day of the year in week columns from Monday, shaded by the
// day's time, month names over the columns of their first days, one hovered day outlined. Drawn
// in one go by painters shared by the report page and the year card.
namespace YearHeatmap {

// The colour of a level: the text colour at 0.1 for level 0, the accent at 0.32, 0.52 and 0.75
// for levels 1 to 3, the full accent otherwise.
QColor color(int level, Scheme scheme);
// Paints the heatmap of the stats' year with its top-left corner at the painter's origin.
void paint(QPainter& p, const YearStats& stats, double side, double gap,
           std::optional<Moment> hovered, Scheme scheme, const AppLanguage& language);

} // namespace YearHeatmap

// The work clock: a 24-hour dial with one bar per hour, and optionally in its middle the rhythm
// of the year and its peak hour.
namespace WorkClock {

// Paints the dial in a square of `size` at the painter's origin.
void paint(QPainter& p, const YearStats& stats, double size, bool showsCaption, Scheme scheme,
           const AppLanguage& language);
// "Пик в 09:00", translated; empty without a peak hour.
QString peakText(const YearStats& stats, const AppLanguage& language);

} // namespace WorkClock

// The interactive heatmap of the year section: the cells sized to the width it gets (at most
// 18), the day under the pointer outlined, and under the grid the number of days with records
// (or the hovered day and its time) and the legend from "Меньше" to "Больше".
class YearHeatmapCard : public QWidget {
    Q_OBJECT
public:
    YearHeatmapCard(const AppLanguage& language, double gap, QWidget* parent = nullptr);

    void setStats(const YearStats& stats);
    void setHover(std::optional<Moment> day);
    std::optional<Moment> hover() const { return m_hover; }
    double side() const;
    QString captionText() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    double heatmapHeight(double side) const;

    const AppLanguage& m_language;
    double m_gap;
    YearStats m_stats;
    int m_columns = 53;
    std::optional<Moment> m_hover;
};

// The work clock as a view: the dial of `size` centred in whatever width it gets (smaller only
// when the width is), with its caption.
class WorkClockView : public QWidget {
    Q_OBJECT
public:
    WorkClockView(const AppLanguage& language, double size, QWidget* parent = nullptr);
    void setStats(const YearStats& stats);
    double dialSize() const;

    QSize sizeHint() const override { return QSize(int(m_size), int(m_size)); }
    QSize minimumSizeHint() const override { return QSize(120, int(m_size)); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    const AppLanguage& m_language;
    double m_size;
    YearStats m_stats;
};

class ReportCard;

// The year section of the report page: the heatmap card "Карта года", and under it side by side
// the work clock "Часы работы" and the donut "По проектам".
class YearReportCharts : public QWidget {
    Q_OBJECT
public:
    YearReportCharts(const Store& store, const AppLanguage& language, QWidget* parent = nullptr);

    void setData(const YearStats& stats, const QList<ProjectTotal>& totals, double sum);

    YearHeatmapCard* heatmap() const { return m_heatmap; }
    WorkClockView* clock() const { return m_clock; }
    ProjectDonut* donut() const { return m_donut; }
    ReportCard* heatmapCard() const { return m_heatmapCard; }
    ReportCard* clockCard() const { return m_clockCard; }
    ReportCard* donutCard() const { return m_donutCard; }

private:
    YearHeatmapCard* m_heatmap;
    WorkClockView* m_clock;
    ProjectDonut* m_donut;
    ReportCard* m_heatmapCard;
    ReportCard* m_clockCard;
    ReportCard* m_donutCard;
};
