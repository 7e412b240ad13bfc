/*
 * Repaints on hover enter and leave, routes hit testing through an overridable shape test, and can
 * skip its own painting when its parent draws it.
 */
#include "kit/PaintedButton.h"

#include <QEnterEvent>
#include <QEvent>

PaintedButton::PaintedButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
}

void PaintedButton::enterEvent(QEnterEvent* e)
{
    m_hover = true;
    update();
    QAbstractButton::enterEvent(e);
}

void PaintedButton::leaveEvent(QEvent* e)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(e);
}

bool PaintedButton::inShape(const QPointF& p) const
{
    return rect().contains(p.toPoint());
}

bool PaintedButton::hitButton(const QPoint& pos) const
{
    return inShape(QPointF(pos));
}

bool PaintedButton::event(QEvent* e)
{
    // Returning true swallows the paint event so paintEvent never runs; hover and mouse events
    // still go through.
    if (e->type() == QEvent::Paint && m_drawnByParent) return true;
    return QAbstractButton::event(e);
}
