#pragma once

#include <QColor>
#include <QWidget>

// The small ring of the daily goal, 12 x 12: a faint track in the notch's ink and over it an arc
// from the top, clockwise, over the share reached (clamped to 0...1), accent below the goal and
// green from it on.
class GoalRing : public QWidget {
    Q_OBJECT
public:
    explicit GoalRing(QWidget* parent = nullptr);
    void setProgress(double progress);
    double progress() const { return m_progress; }
    QSize sizeHint() const override { return QSize(12, 12); }

    // The share of the circle the arc covers: 0 at or below 0 (and for NaN), 1 from 1 on.
    static double arcShare(double progress);
    static bool reached(double progress) { return progress >= 1; }
    QColor arcColor() const;
    QColor trackColor() const;

    static constexpr double lineWidth = 2;
    static constexpr double trackOpacity = 0.18;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double m_progress = 0;
};
