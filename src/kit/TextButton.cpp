/*
 * Draws its text left-aligned in the Secondary role at 0.85 opacity, and at full opacity while
 * PaintedButton reports the pointer over it.
 */
#include "kit/TextButton.h"

#include "kit/Theme.h"

#include <QPainter>

TextButton::TextButton(const QString& text, QWidget* parent)
    : PaintedButton(parent)
{
    setText(text);
    // No focus, so neither a click nor Tab moves keyboard focus to it.
    setFocusPolicy(Qt::NoFocus);
    setFont(Theme::font(13));
}

QSize TextButton::sizeHint() const
{
    // The text's advance plus 2 px of slack, at a fixed 24 px height.
    return QSize(fontMetrics().horizontalAdvance(text()) + 2, 24);
}

void TextButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(Theme::color(Role::Secondary, this, isHovered() ? 1.0 : 0.85));
    p.drawText(QRectF(rect()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text());
}
