/*
 * Provides small self-painting widgets that the previews are built from. Each keeps the colour or
 * tint it is given and paints only itself. FilledBox and WrappedText resolve their Tint against
 * themselves at paint time, so they follow scheme changes, while Dot, Hairline and EventBlock
 * paint a fixed QColor. WrappedText reports a height for each width, so a layout gives it as many
 * lines as that width needs.
 */
#include "onboarding/OnboardingPreviewParts.h"

#include "kit/Shapes.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

FilledBox::FilledBox(const Tint& fill, double radius, QWidget* parent)
    : QWidget(parent)
    , m_fill(fill)
    , m_radius(radius)
{
}

void FilledBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(roundedPath(QRectF(rect()), m_radius), m_fill.resolve(this));
}

Dot::Dot(const QColor& color, double side, QWidget* parent)
    : QWidget(parent)
    , m_color(color)
    , m_side(side)
{
    // A fractional side rounds up (6.5 gives 7), and the circle is drawn centred at the exact
    // diameter.
    const int s = int(std::ceil(side));
    setFixedSize(s, s);
}

void Dot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    p.drawEllipse(QRectF(rect()).center(), m_side / 2, m_side / 2);
}

Hairline::Hairline(const QColor& color, double thickness, QWidget* parent)
    : QWidget(parent)
    , m_color(color)
    , m_thickness(thickness)
{
    // A 0.5 thickness gives a 1 px tall widget, of which only the top half is filled.
    setFixedHeight(int(std::ceil(thickness)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Hairline::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(QRectF(0, 0, width(), m_thickness), m_color);
}

WrappedText::WrappedText(const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void WrappedText::setTint(const Tint& tint)
{
    m_tint = tint;
    update();
}

void WrappedText::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

int WrappedText::heightForWidth(int width) const
{
    // The 100000 height leaves room for any number of lines, and max(1, …) avoids measuring at
    // zero width.
    return fontMetrics()
        .boundingRect(QRect(0, 0, std::max(1, width), 100000), Qt::TextWordWrap, m_text)
        .height();
}

QSize WrappedText::sizeHint() const
{
    // Before the first layout: the most it may take, else one line.
    const int natural = fontMetrics().horizontalAdvance(m_text) + 1;
    // A fixed maximum (such as the card's 344) is used first, then the width from an earlier
    // layout, and otherwise the whole text on one line.
    const int w = maximumWidth() < QWIDGETSIZE_MAX ? maximumWidth()
                  : width() > 1                    ? width()
                                                   : natural;
    return QSize(w, heightForWidth(w));
}

QSize WrappedText::minimumSizeHint() const
{
    return QSize(0, fontMetrics().height());
}

void WrappedText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(m_tint.resolve(this));
    p.drawText(rect(), int(Qt::TextWordWrap | Qt::AlignTop | m_alignment), m_text);
}

void WrappedText::changeEvent(QEvent* e)
{
    // A new font changes the wrapped height, so the layout is asked to measure again.
    if (e->type() == QEvent::FontChange) updateGeometry();
    QWidget::changeEvent(e);
}

EventBlock::EventBlock(const QColor& color, QWidget* parent)
    : QWidget(parent)
    , m_color(color)
{
}

void EventBlock::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = roundedPath(QRectF(rect()), 6);
    // The clip makes the stripe below follow the rounded left corners.
    p.setClipPath(shape);
    QColor fill = m_color;
    // Scaling the existing alpha keeps a colour that is already translucent fainter still.
    fill.setAlphaF(fill.alphaF() * 0.22f);
    p.fillPath(shape, fill);
    p.fillRect(QRectF(0, 0, 3, height()), m_color);
}
