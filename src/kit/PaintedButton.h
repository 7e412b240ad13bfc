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

protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    // Whether a point is inside the hit shape; the whole rectangle by default.
    virtual bool inShape(const QPointF& p) const;
    bool hitButton(const QPoint& pos) const override;

private:
    bool m_hover = false;
};
