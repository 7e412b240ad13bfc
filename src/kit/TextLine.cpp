/*
 * Draws a single line of text and caches its measured width in m_width, which is reset to −1 when
 * the text or the font changes. The size hints read the cache, and painting elides the text to the
 * current width. A text change tells layouts only when the measured width differs.
 */
#include "kit/TextLine.h"

#include "kit/EmojiPaint.h"

#include <QEvent>
#include <QPainter>
#include <cmath>

TextLine::TextLine(const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TextLine::setText(const QString& text)
{
    // An equal text costs no measuring or repaint.
    if (text == m_text) return;
    takeText(text);
    update();
}

bool TextLine::takeText(const QString& text)
{
    // Measured before the text is replaced, so the comparison is against the previous text's
    // width.
    const int width = textWidth();
    m_text = text;
    m_width = -1;
    // Layouts hear only of a new width: a text as wide as the last one is just drawn again.
    if (textWidth() == width) return false;
    updateGeometry();
    return true;
}

void TextLine::setTint(const Tint& tint)
{
    m_tint = tint;
    update();
}

void TextLine::setElide(bool elide)
{
    m_elide = elide;
    // A line that does not elide gets a fixed horizontal policy, so layouts never give it less
    // than its full width.
    setSizePolicy(elide ? QSizePolicy::Preferred : QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
}

void TextLine::setAlignment(Qt::Alignment a)
{
    m_align = a;
    update();
}

QString TextLine::shownText() const
{
    return EmojiPaint::elided(font(), m_text, width());
}

int TextLine::textWidth() const
{
    if (m_width < 0) m_width = int(std::ceil(EmojiPaint::width(font(), m_text)));
    return m_width;
}

QSize TextLine::sizeHint() const
{
    // One pixel of slack past the rounded-up width.
    return QSize(textWidth() + 1, fontMetrics().height());
}

QSize TextLine::minimumSizeHint() const
{
    if (!m_elide) return sizeHint();
    // An eliding line may shrink to one ellipsis plus a pixel, or to its full width when that is
    // smaller; a text 5 px wide with an ellipsis 10 px wide needs 6.
    return QSize(
        std::min(sizeHint().width(), fontMetrics().horizontalAdvance(QStringLiteral("…")) + 1),
        fontMetrics().height());
}

void TextLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    drawText(p);
}

void TextLine::drawText(QPainter& p) const
{
    p.setFont(font());
    p.setPen(m_tint.resolve(this));
    EmojiPaint::draw(p, QRectF(rect()), m_align, shownText());
}

void TextLine::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::FontChange) {
        // The cached width depends on the font, so it is dropped and layouts are told to ask
        // again.
        m_width = -1;
        updateGeometry();
        update();
    }
    QWidget::changeEvent(e);
}
