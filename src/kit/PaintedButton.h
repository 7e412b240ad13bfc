#pragma once

#include "kit/Shapes.h"

#include <QAbstractButton>
#include <QPointF>

// A button drawn entirely by its subclass, with hover tracking and a shape-limited hit area.
class PaintedButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PaintedButton(QWidget* parent = nullptr);
    bool isHovered() const { return m_hover; }
    // A button whose look its parent draws with the rest of itself: it takes the pointer, its
    // clicks and its tooltip, and paints nothing. Its changes of hover still repaint it, and so
    // the parent beneath it.
    void setDrawnByParent(bool drawn) { m_drawnByParent = drawn; }
    bool isDrawnByParent() const { return m_drawnByParent; }

protected:
    bool event(QEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    // Whether a point is inside the hit shape; the whole rectangle by default.
    virtual bool inShape(const QPointF& p) const;
    bool hitButton(const QPoint& pos) const override;

private:
    bool m_hover = false;
    bool m_drawnByParent = false;
};
