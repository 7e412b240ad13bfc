/*
 * Paints a scroll bar in flat fills while the current style keeps the geometry. initStyleOption
 * supplies the range and hover state, and subControlRect places the arrows and the handle exactly
 * where the style's own hit-testing expects them.
 */
#include "kit/ListScrollBar.h"

#include "kit/Theme.h"

#include <QPainter>
#include <QStyleOptionSlider>

ListScrollBar::ListScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent)
{
    // WA_Hover repaints the bar as the mouse enters and leaves and sets State_MouseOver, which the
    // handle's hover shade reads.
    setAttribute(Qt::WA_Hover);
}

void ListScrollBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    // Opaque colours only for the tall fills: a translucent one is blended line by line.
    QColor ground = palette().color(QPalette::Base);
    ground.setAlpha(255);
    p.fillRect(rect(), ground);
    const QColor line = Theme::color(Role::Primary, this, 0.1);
    // The translucent line colour is blended over the opaque ground by hand, so the edge is opaque
    // too. For example, a ground channel of 1.0 under a line channel of 0 at alpha 0.1 gives 1 +
    // (0 − 1) × 0.1 = 0.9.
    QColor edge =
        QColor::fromRgbF(float(ground.redF() + (line.redF() - ground.redF()) * line.alphaF()),
                         float(ground.greenF() + (line.greenF() - ground.greenF()) * line.alphaF()),
                         float(ground.blueF() + (line.blueF() - ground.blueF()) * line.alphaF()));
    p.fillRect(orientation() == Qt::Vertical ? QRect(0, 0, 1, height()) : QRect(0, 0, width(), 1),
               edge);

    const bool vertical = orientation() == Qt::Vertical;
    const auto arrow = [&](QStyle::SubControl part, QStyle::PrimitiveElement look) {
        const QRect r = style()->subControlRect(QStyle::CC_ScrollBar, &option, part, this);
        if (!r.isValid()) return;
        QStyleOption a;
        a.initFrom(this);
        a.rect = r.adjusted(3, 3, -3, -3);
        a.palette.setColor(QPalette::ButtonText, Theme::color(Role::Secondary, this));
        a.palette.setColor(QPalette::WindowText, Theme::color(Role::Secondary, this));
        style()->drawPrimitive(look, &a, &p, this);
    };
    arrow(QStyle::SC_ScrollBarSubLine,
          vertical ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowLeft);
    arrow(QStyle::SC_ScrollBarAddLine,
          vertical ? QStyle::PE_IndicatorArrowDown : QStyle::PE_IndicatorArrowRight);

    // An empty range has nothing to scroll, so only the ground, the edge and the arrows are drawn.
    if (option.maximum <= option.minimum) return;
    const QRect handle =
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    if (!handle.isValid()) return;
    const bool pressed = isSliderDown();
    const bool hovered = (option.state & QStyle::State_MouseOver) &&
                         (option.activeSubControls & QStyle::SC_ScrollBarSlider);
    // The handle is inset 3.5 and 2.5 pixels across the bar, half a pixel off centre away from the
    // edge line, and 1 pixel along it. A radius of half the short side rounds its ends fully.
    const QRectF shape = vertical ? QRectF(handle).adjusted(3.5, 1, -2.5, -1)
                                  : QRectF(handle).adjusted(1, 3.5, -1, -2.5);
    const double radius = std::min(shape.width(), shape.height()) / 2;
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::color(Role::Primary, this, pressed ? 0.5 : hovered ? 0.4 : 0.28));
    p.drawRoundedRect(shape, radius, radius);
}
