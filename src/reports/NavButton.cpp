/*
 * Paints a navigation button in one of two modes, chosen by the constructor: an icon centred in a
 * fixed 24 x 24 square, or one line of translated text 24 high. A null m_title marks the icon
 * mode, and both sizing and painting branch on it. The ink colour follows the enabled and pressed
 * states. While the button has the focus, the ring is drawn under the content.
 */
#include "reports/NavButton.h"

#include "kit/AppIcon.h"
#include "kit/FocusRing.h"
#include "kit/Theme.h"
#include "platform/Language.h"
#include "reports/ReportStyle.h"

#include <QEvent>
#include <QPainter>

NavButton::NavButton(const QString& icon, const char* tooltip, QWidget* parent)
    : PaintedButton(parent)
    , m_icon(icon)
{
    // The translated key serves as both the tooltip and the accessible name, since the icon button
    // shows no text of its own.
    setToolTip(L(tooltip));
    setAccessibleName(L(tooltip));
    setFixedSize(24, 24);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

NavButton::NavButton(const char* title, QWidget* parent)
    : PaintedButton(parent)
    , m_title(title)
{
    setText(L(title));
    setFont(ReportStyle::body());
    setFixedHeight(24);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

QSize NavButton::sizeHint() const
{
    // m_title is null only for the icon constructor, so icon buttons keep their 24 square.
    if (!m_title) return QSize(24, 24);
    // The extra 8 leaves 4 on each side of the centred text. The fixed size policy makes this hint
    // the button's width.
    return QSize(fontMetrics().horizontalAdvance(text()) + 8, 24);
}

void NavButton::changeEvent(QEvent* e)
{
    // The ink is chosen from isEnabled() at paint time, so enabling or disabling has to repaint.
    if (e->type() == QEvent::EnabledChange) update();
    PaintedButton::changeEvent(e);
}

void NavButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Pressing lowers the primary ink from 0.85 to 0.6. A disabled button uses the tertiary
    // colour, whatever its pressed state.
    const QColor ink = isEnabled() ? Theme::color(Role::Primary, this, isDown() ? 0.6 : 0.85)
                                   : Theme::color(Role::Tertiary, this);
    // The ring is painted first so that the icon or text lies on top of it.
    if (hasFocus()) paintFocusRing(p, this, 6);
    if (!m_title) {
        const AppIcon::Image& img = AppIcon::image(m_icon, 13);
        QRectF target(0, 0, img.side(), img.side());
        target.moveCenter(QRectF(rect()).center());
        img.paint(p, target, ink);
        return;
    }
    p.setPen(ink);
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}
