/*
 * Draws one line of text at the largest pixel size that fits the widget's width, down to a given
 * share of the font's size, and elides what still does not fit. The static fit does that search;
 * paintEvent, fittedFont and shownText all call it with the current width, so all three agree.
 */
#include "reports/ShrinkText.h"

#include <QPainter>

#include <cmath>

ShrinkText::ShrinkText(const QFont& font, double minimumScale, QWidget* parent)
    : QWidget(parent)
    , m_font(font)
    , m_minimumScale(minimumScale)
{
    setFont(font);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ShrinkText::setText(const QString& text)
{
    if (text == m_text) return;
    m_text = text;
    updateGeometry();
    update();
}

void ShrinkText::setTint(const Tint& tint)
{
    m_tint = tint;
    update();
}

void ShrinkText::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

std::pair<QFont, QString> ShrinkText::fit(const QFont& font, double minimumScale,
                                          const QString& text, double width)
{
    QFont f = font;
    // A font sized in points has no pixel size; the search then starts from 13 px.
    const int full = font.pixelSize() > 0 ? font.pixelSize() : 13;
    // Example: 21 at scale 0.6 gives ceil(12.6) = 13 as the smallest size tried.
    const int smallest = std::max(1, int(std::ceil(full * minimumScale)));
    for (int size = full; size >= smallest; --size) {
        f.setPixelSize(size);
        if (QFontMetricsF(f).horizontalAdvance(text) <= width) return {f, text};
    }
    f.setPixelSize(smallest);
    // Only when no size fits: the smallest size, cut with an ellipsis at the integer width.
    return {f, QFontMetrics(f).elidedText(text, Qt::ElideRight, int(width))};
}

QFont ShrinkText::fittedFont() const
{
    return fit(m_font, m_minimumScale, m_text, width()).first;
}

QString ShrinkText::shownText() const
{
    return fit(m_font, m_minimumScale, m_text, width()).second;
}

QSize ShrinkText::sizeHint() const
{
    const QFontMetrics fm(m_font);
    return QSize(fm.horizontalAdvance(m_text) + 1, fm.height());
}

QSize ShrinkText::minimumSizeHint() const
{
    return QSize(0, QFontMetrics(m_font).height());
}

void ShrinkText::paintEvent(QPaintEvent*)
{
    const auto [font, text] = fit(m_font, m_minimumScale, m_text, width());
    QPainter p(this);
    p.setFont(font);
    p.setPen(m_tint.resolve(this));
    p.drawText(rect(), int(m_alignment) | Qt::TextSingleLine, text);
}
