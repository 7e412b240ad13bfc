#pragma once

#include "model/ProjectTotal.h"
#include "platform/Moment.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QTimer>
#include <QWidget>

#include <optional>

class Store;

// A thin bar split into capsules, one per total, each as wide as its share of the time (but
// never narrower than the bar is high), in the colour of its project.
class StackedBar : public QWidget {
    Q_OBJECT
public:
    StackedBar(Store& store, QList<ProjectTotal> totals = {}, double spacing = 2,
               QWidget* parent = nullptr);

    void setTotals(QList<ProjectTotal> totals);
    const QList<ProjectTotal>& totals() const { return m_totals; }
    double spacing() const { return m_spacing; }

    struct Piece {
        QString id; // the total's id: the project's id text, or "none"
        QRectF rect;
        QColor color;
    };
    // The pieces in a bar of `width` x `height`: left to right from x = 0, `spacing` apart; a
    // row wider than the bar runs past its trailing end (and is cut off there when drawn).
    static QList<double> widths(const QList<ProjectTotal>& totals, double width, double height,
                                double spacing);
    QList<Piece> pieces() const;

    // A project's colour; system gray without a project or for one that no longer exists.
    static QColor colorFor(const Store& store, const std::optional<QUuid>& projectID);

    QSize sizeHint() const override { return QSize(100, 5); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Store& m_store;
    QList<ProjectTotal> m_totals;
    double m_spacing;
};

// The summary of the current day in the expanded panel: the stacked bar of today's totals per
// project and, under it, the three biggest projects with their times. Empty (no size at all)
// when nothing was recorded today. Refreshed every 15 s and on every change of the store.
class TodayStrip : public QWidget {
    Q_OBJECT
public:
    explicit TodayStrip(Store& store, QWidget* parent = nullptr);

    static constexpr int refreshSeconds = 15;
    static constexpr int legendItems = 3;
    static constexpr int padding = 4;
    static constexpr int rowSpacing = 8;
    static constexpr int barHeight = 5;
    static constexpr int itemSpacing = 14;
    static constexpr int dotSize = 6;
    static constexpr int dotSpacing = 5;

    struct LegendItem {
        QString id;
        QColor color;
        QString name; // the project's display name
        QString time; // the short duration
    };

    // Recomputes today's totals at the store's present moment.
    void refresh();
    // The totals of the last refresh, largest first.
    const QList<ProjectTotal>& totals() const { return m_totals; }
    bool isEmpty() const { return m_totals.isEmpty(); }
    QList<LegendItem> legend() const;
    StackedBar* bar() const { return m_bar; }
    // The moment of the last refresh.
    Moment refreshedAt() const { return m_at; }
    // The legend laid out in `width`: each item's dot, name (cut when short of room) and time.
    struct LegendLayout {
        QRectF dot;
        QRectF nameRect;
        QString shownName;
        QRectF timeRect;
    };
    QList<LegendLayout> legendLayout(double width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A refresh found the day empty where it had totals, or the other way round.
    void emptyChanged();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent* e) override;

private:
    Store& m_store;
    StackedBar* m_bar;
    QList<ProjectTotal> m_totals;
    Moment m_at;
    QTimer m_timer;
};
