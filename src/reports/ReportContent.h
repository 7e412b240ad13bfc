#pragma once

#include "model/Period.h"
#include "platform/Moment.h"
#include "reports/ReportCard.h"
#include "reports/ReportTile.h"
#include "reports/core/ReportNumbers.h"

#include <QList>
#include <QSet>
#include <QWidget>
#include <optional>

class AppLanguage;
class DailyChart;
class Defaults;
class IconView;
class ProjectDonut;
class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;
class ReportTable;
class Store;
class TextLine;
class YearReportCharts;

// The body of the report page for one period: a header with the period's title (and, on a
// closed month, a lock), a row of number tiles, then either a card saying the period has no
// records, or the charts (the year section for a year) followed by the table of projects.
// It computes its numbers from the store at every recomputation: when the page hands it a new
// period, after every change of the store (on the next turn of the event loop, once for a burst
// of changes) and when money or month closing is switched.
class ReportContent : public QWidget {
    Q_OBJECT
public:
    struct Deps {
        const Store& store;
        Defaults& settings;
        const AppLanguage& language;
    };

    // `trailing` goes at the end of the header (the page's navigation); `hoveredDay` stages the
    // daily chart's tooltip (pictures only).
    ReportContent(const Deps& deps, QWidget* trailing = nullptr,
                  std::optional<Moment> hoveredDay = std::nullopt, QWidget* parent = nullptr);

    // Shows a period: its kind, interval and heading. Recomputes at once.
    void show(Period period, const Interval& interval, const QString& title);
    // Recomputes from the store now.
    void refresh();

    // The open lines of the table, which belong to the page.
    void setOpen(const QSet<QString>& open);
    const QSet<QString>& open() const;

    // Ends every running entrance and count (pictures and tests).
    void settle();

    const ReportNumbers& numbers() const { return m_numbers; }
    Period period() const { return m_period; }
    const Interval& interval() const { return m_interval; }
    QString titleText() const;
    bool showsLock() const;
    QList<ReportTile*> tiles() const { return m_tiles; }
    // The blocks under the tiles as shown now.
    ReportCard* emptyCard() const { return m_emptyCard; }
    ReportCard* dailyCard() const { return m_dailyCard; }
    ReportCard* projectCard() const { return m_projectCard; }
    ReportCard* dayCard() const { return m_dayCard; }
    ReportCard* tableCard() const { return m_tableCard; }
    DailyChart* dailyChart() const { return m_daily; }
    ProjectDonut* donut() const { return m_donut; }
    ProjectDonut* dayDonut() const { return m_dayDonut; }
    ReportTable* table() const { return m_table; }
    YearReportCharts* yearCharts() const { return m_year; }
    // Whether the two chart cards stand side by side (else the daily one above the other).
    bool chartsSideBySide() const;

signals:
    void openChanged(const QSet<QString>& open);
    // After every recomputation (tests, and the page's own controls that follow the totals).
    void recomputed();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QHBoxLayout* buildHeader(QWidget* trailing);
    void buildBody();
    void refreshSoon();
    void updateTiles();
    void updateBody();
    void arrangeCharts();
    ReportTile::Format formatOf(ReportTileSpec::Kind kind) const;

    Deps m_deps;
    Period m_period = Period::week;
    Interval m_interval;
    std::optional<Moment> m_hoveredDay;
    ReportNumbers m_numbers;
    bool m_refreshQueued = false;

    TextLine* m_title;
    IconView* m_lock;
    QHBoxLayout* m_tileRow;
    QList<ReportTile*> m_tiles;
    QList<ReportTileSpec::Kind> m_tileKinds;
    QVBoxLayout* m_body;
    ReportCard* m_emptyCard;
    QWidget* m_charts;
    QBoxLayout* m_chartsLayout;
    ReportCard* m_dailyCard;
    ReportCard* m_projectCard;
    ReportCard* m_dayCard;
    DailyChart* m_daily;
    ProjectDonut* m_donut;
    ProjectDonut* m_dayDonut;
    YearReportCharts* m_year;
    ReportCard* m_tableCard;
    ReportTable* m_table;
};
