/*
 * Paints the emoji button: an optional rounded ground, then either the chosen emoji or the centred
 * smile icon, whose opacity follows the open state.
 */
#include "kit/EmojiButton.h"

#include "kit/AppIcon.h"
#include "kit/EmojiPaint.h"
#include "platform/Language.h"

#include <QPainter>

EmojiButton::EmojiButton(const Look& look, QWidget* parent)
    : PaintedButton(parent)
    , m_look(look)
{
    setFixedSize(look.size);
    setToolTip(L("Эмодзи"));
}

void EmojiButton::set(const std::optional<QString>& emoji, bool open)
{
    // Unchanged state skips the repaint.
    if (emoji == m_emoji && open == m_open) return;
    m_emoji = emoji;
    m_open = open;
    update();
}

void EmojiButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    // A ground opacity of 0 draws no ground at all.
    if (m_look.groundOpacity > 0)
        p.fillPath(roundedPath(r, m_look.groundRadius),
                   Theme::color(m_look.ground, this, m_look.groundOpacity));
    if (m_emoji) {
        p.setPen(Theme::color(m_look.ink, this));
        EmojiPaint::glyph(p, r, *m_emoji, m_look.emojiSize);
        // An emoji replaces the icon, so the open and closed opacities only affect the smile.
        return;
    }
    const AppIcon::Image& img = AppIcon::image(QStringLiteral("smile"), m_look.iconSize);
    QRectF box(0, 0, img.side(), img.side());
    box.moveCenter(r.center());
    img.paint(p, box, Theme::color(m_look.ink, this, m_open ? m_look.open : m_look.closed));
}
