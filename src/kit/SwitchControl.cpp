/*
 * Paints a checkable QAbstractButton as a capsule track with a round knob. The track keeps its
 * natural size from sizeHint() and is centred in whatever rectangle the widget gets, and the
 * knob's side follows the checked state. QAbstractButton does the click and key handling, and
 * hitButton() widens the hit area to the whole widget.
 */
#include "kit/SwitchControl.h"

#include "kit/Shapes.h"
#include "kit/Theme.h"

#include <QPainter>

SwitchControl::SwitchControl(QWidget* parent)
    : SwitchControl(Size::regular, parent)
{
}

SwitchControl::SwitchControl(Size size, QWidget* parent)
    : QAbstractButton(parent)
    , m_size(size)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // Tab focus only, so a mouse click flips the switch without taking focus.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize SwitchControl::sizeHint() const
{
    // Fixed sizes: mini 26×15 and regular 36×20; the fixed size policy keeps layouts from
    // stretching the control.
    return m_size == Size::mini ? QSize(26, 15) : QSize(36, 20);
}

QRectF SwitchControl::trackRect() const
{
    const QSizeF s = sizeHint();
    QRectF r(QPointF(0, 0), s);
    // Centred so a widget larger than the hint keeps a track of natural size in its middle.
    r.moveCenter(QRectF(rect()).center());
    return r;
}

QRectF SwitchControl::knobRect() const
{
    const QRectF track = trackRect();
    const double inset = 2;
    const double d = track.height() - 2 * inset;
    // Example: a regular track at the origin gives inset 2 and d = 16, so the knob sits at x = 2
    // when off and x = 36 − 2 − 16 = 18 when on.
    const double x = isChecked() ? track.right() - inset - d : track.left() + inset;
    return QRectF(x, track.top() + inset, d, d);
}

bool SwitchControl::hitButton(const QPoint& pos) const
{
    // The whole widget counts, including any margin around the centred track.
    return rect().contains(pos);
}

void SwitchControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = trackRect();
    const QColor fill =
        isChecked() ? Theme::color(Role::Accent, this) : Theme::color(Role::Primary, this, 0.16);
    // A disabled switch gets the same faint fill whether checked or not; only the knob's side
    // shows its state.
    p.fillPath(capsulePath(track), isEnabled() ? fill : Theme::color(Role::Primary, this, 0.08));
    const QRectF knob = knobRect();
    p.setPen(QPen(Theme::color(Role::Shadow, this, 0.18), 0.5));
    p.setBrush(Qt::white);
    p.drawEllipse(knob);
    if (hasFocus()) {
        p.setPen(QPen(Theme::color(Role::Accent, this, 0.5), 2));
        p.setBrush(Qt::NoBrush);
        // The focus ring is drawn one pixel outside the track on every side.
        p.drawPath(capsulePath(track.adjusted(-1, -1, 1, 1)));
    }
}
