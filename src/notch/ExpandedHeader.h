#pragma once

#include <QSizeF>
#include <QTimer>
#include <QWidget>

class Store;
class TextLine;
class LocalizedLine;
class GoalRing;
class IconButton;
class QHBoxLayout;

// The top row of the expanded panel: today's tracked time (with the daily goal when that extra
// is on) on the left, a clear area under the camera notch in the middle, and the buttons that
// open the journal window and the more menu on the right.
class ExpandedHeader : public QWidget {
    Q_OBJECT
public:
    explicit ExpandedHeader(Store& store, QWidget* parent = nullptr);

    // What the header shows besides the total: the notch's size (the middle area and the
    // height), the menu-bar mode (10 of padding on top) and the goal.
    void configure(QSizeF notchSize, bool menuBarMode, bool goalOn, qint64 goalHours);
    // Reads today's total again (every second, and whenever the entries change).
    void refreshTotal();

    // Width of each side block: half of what the notch leaves of the 452 inner width.
    static double sideWidth(double notchWidth);
    // The goal in seconds; a stored count below one hour counts as the default six hours.
    static double goalSeconds(qint64 hours);

    // The texts as shown (for checks): the leading label ("Сегодня") or empty with the goal,
    // the total and the goal text.
    QString leadingText() const;
    QString totalText() const;
    QString goalText() const;
    bool showsRing() const;
    double ringProgress() const;
    double sideBlockWidth() const { return m_side; }
    IconButton* journalButton() const { return m_journal; }
    IconButton* moreButton() const { return m_more; }

    static constexpr double innerWidth = 452;

signals:
    void journalRequested();
    void moreRequested();

private:
    Store& m_store;
    QWidget* m_left;
    QWidget* m_middle;
    QWidget* m_right;
    LocalizedLine* m_today;
    GoalRing* m_ring;
    TextLine* m_total;
    TextLine* m_goal;
    IconButton* m_journal;
    IconButton* m_more;
    QTimer m_tick;
    double m_side = 0;
    bool m_goalOn = false;
    double m_goalSeconds = 6 * 3600.0;
};
