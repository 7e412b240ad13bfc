#pragma once

#include <QFrame>
#include <QPainterPath>
#include <QPointF>

// A pop-up bubble attached to a point of a source widget, with its arrow on the bottom edge of
// the source (the bubble hangs below the point). A click outside closes it; closing by any way
// emits `closed`. The owner keeps its "open" flag in step with `opened`/`closed`.
class Popover : public QFrame {
    Q_OBJECT
public:
    explicit Popover(QWidget* content, QWidget* parent = nullptr);

    // Shows the bubble with its arrow at the unit point (x, y) of `source`'s rectangle.
    void showAt(QWidget* source, const QPointF& unitPoint);
    QWidget* content() const { return m_content; }
    // The arrow tip's position in global coordinates for a source rectangle and unit point.
    static QPoint anchor(const QRect& globalSource, const QPointF& unitPoint);

    // The bubble's outline (body and arrow) in its own coordinates.
    QPainterPath outline() const;
    // Whether the window is cut to the outline. Without a compositor its see-through corners
    // would show black, so showAt() cuts it then.
    void setClipsToOutline(bool on);
    bool clipsToOutline() const { return m_clips; }

    static constexpr int arrowHeight = 8;
    static constexpr int radius = 10;

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent*) override;
    void hideEvent(QHideEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void applyMask();

    QWidget* m_content;
    int m_arrowX = 0;
    bool m_clips = false;
};
