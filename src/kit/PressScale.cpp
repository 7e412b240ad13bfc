/*
 * Gives a button a graphics effect that draws it shrunk about its centre while pressed and springs
 * it back on release. The button's pressed and released signals drive setPressed(), which starts a
 * spring from the current scale to the new target; each progress step interpolates m_scale and
 * repaints. The effect is enabled on press and disabled again only when a spring heading for 1
 * finishes.
 */
#include "kit/PressScale.h"

#include "kit/Motion.h"

#include <QAbstractButton>
#include <QPainter>

PressScaleEffect::PressScaleEffect(QAbstractButton* button)
    : QGraphicsEffect(button)
    , m_anim(new SpringAnimation(response, damping, this))
{
    connect(m_anim, &SpringAnimation::progress, this, [this](double t) {
        // t runs from m_from to m_to, so a release part-way through a press springs back from the
        // scale reached, not from 0.88.
        m_scale = m_from + (m_to - m_from) * t;
        update();
    });
    // At rest the effect stands aside, so the button is drawn as a plain widget (a parent's
    // render() leaves children with an active effect out).
    setEnabled(false);
    connect(m_anim, &SpringAnimation::finished, this, [this] {
        if (m_to == 1.0) setEnabled(false);
    });
    connect(button, &QAbstractButton::pressed, this, [this] { setPressed(true); });
    connect(button, &QAbstractButton::released, this, [this] { setPressed(false); });
}

void PressScaleEffect::setPressed(bool pressed)
{
    const double to = pressed ? pressedScale : 1.0;
    // Repeated presses or releases with the same target do not restart the spring.
    if (to == m_to) return;
    m_from = m_scale;
    m_to = to;
    if (pressed) setEnabled(true);
    m_anim->start();
}

void PressScaleEffect::draw(QPainter* painter)
{
    // At full size the button is drawn untouched, with no pixmap round trip.
    if (m_scale == 1.0) {
        drawSource(painter);
        return;
    }
    QPoint offset;
    const QPixmap pm = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (pm.isNull()) return;
    const QPointF centre = sourceBoundingRect(Qt::LogicalCoordinates).center();
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // Scaling about the centre: with centre (40, 12) and scale 0.88 the corner (0, 0) is drawn at
    // (4.8, 1.44).
    painter->translate(centre);
    painter->scale(m_scale, m_scale);
    painter->translate(-centre);
    painter->drawPixmap(offset, pm);
    painter->restore();
}

PressScaleEffect* PressScaleStyle::apply(QAbstractButton* button)
{
    auto* effect = new PressScaleEffect(button);
    button->setGraphicsEffect(effect);
    return effect;
}
