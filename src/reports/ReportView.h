#pragma once

#include "journal/JournalPane.h"
#include "model/Period.h"
#include "platform/Moment.h"

#include <QSet>
#include <optional>

class AppLanguage;
class Defaults;
class NavButton;
class QScrollArea;
class ReportContent;
class ReportPill;
class Store;
class TavrineSegments;
class ToolbarButton;

// The journal's report page: one day, week, month or year around an anchor moment, with the
// period control and the export button in the window's toolbar, and in the content's header the
// navigation (back, today, forward), the month closing of a month and the year review of a year.
class ReportView : public JournalPane {
    Q_OBJECT
public:
    struct Deps {
        Store& store;
        Defaults& settings;
        const AppLanguage& language;
        // Whether the owner answers exportRequested and yearReviewRequested; while not, their
        // buttons are not shown.
        bool exportOffered = false;
        bool yearReviewOffered = false;
    };

    explicit ReportView(Deps deps, QWidget* parent = nullptr);

    QString title() const override;
    QString subtitle() const override { return QString(); }
    QList<QWidget*> toolbarWidgets() const override;

    Period period() const { return m_period; }
    Moment anchor() const { return m_anchor; }
    Interval interval() const;
    QString periodTitle() const;
    // The period kinds the control offers: the year only while the year review is switched on.
    QList<Period> offeredPeriods() const;

    // What the controls do.
    void choosePeriod(Period period);
    // Moves the anchor by n periods; it stays where it is when the calendar cannot move it.
    void shift(int n);
    void goToday();
    // Closes the month shown (and every earlier one), or opens it again (and every later one).
    void toggleMonth();
    void openReview();
    void openExportSheet();

    ReportContent* content() const { return m_content; }
    QScrollArea* scroll() const { return m_scroll; }
    TavrineSegments* periodControl() const { return m_periods; }
    ToolbarButton* exportButton() const { return m_export; }
    ReportPill* monthButton() const { return m_month; }
    ReportPill* reviewButton() const { return m_review; }
    NavButton* backButton() const { return m_back; }
    NavButton* todayButton() const { return m_today; }
    NavButton* forwardButton() const { return m_forward; }

    static constexpr int maxBlockWidth = 980;
    static constexpr int padding = 24;

signals:
    // The user asked for the export sheet of the interval shown, or the year review of a year.
    void exportRequested(const Interval& interval);
    void yearReviewRequested(int year);

protected:
    void showEvent(QShowEvent* e) override;

private:
    QWidget* buildNavigation();
    void buildPeriodControl();
    void onSetting(const QString& key);
    // The year leaves with the year review: a year shown without it becomes the month.
    void checkYear();
    void showPeriod();
    void refreshControls();
    bool extraOn(int extra) const;

    Deps m_deps;
    Period m_period;
    Moment m_anchor;
    ReportContent* m_content = nullptr;
    QScrollArea* m_scroll = nullptr;
    TavrineSegments* m_periods = nullptr;
    ToolbarButton* m_export = nullptr;
    ReportPill* m_month = nullptr;
    ReportPill* m_review = nullptr;
    NavButton* m_back = nullptr;
    NavButton* m_today = nullptr;
    NavButton* m_forward = nullptr;
    bool m_yearOn = false;
    bool m_exportShown = false;
};
