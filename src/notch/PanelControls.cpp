/*
 * Paints the expanded panel's small buttons with QPainter instead of platform styles: a round
 * check, a text capsule and a faint footer link, all in the notch's ink or paper colours from
 * Theme. Each button's size is either fixed or derived from the font's advance for its text, so
 * its sizeHint changes when the text does. CapsuleButton looks up its text from its language key
 * on every call and asks the layout for a new size when the language changes; FooterButton shows
 * whatever string it was last given.
 */
#include "notch/PanelControls.h"

#include "notch/NotchControls.h"

#include "kit/AppIcon.h"
#include "kit/Theme.h"
#include "platform/Language.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

// Shorthand for the notch's ink at an opacity, resolved against the widget's own colour scheme.
QColor ink(const QWidget* w, double opacity)
{
    return Theme::color(Role::NotchInk, w, opacity);
}

void paintIcon(QPainter& p, const QString& name, double size, const QPointF& centre,
               const QColor& tint)
{
    const AppIcon::Image& img = AppIcon::image(name, size);
    // The target square takes the image's own side, which need not equal the requested size, and
    // is then centred on the point.
    QRectF target(0, 0, img.side(), img.side());
    target.moveCenter(centre);
    img.paint(p, target, tint);
}

} // namespace

// ---- RoundCheckButton

RoundCheckButton::RoundCheckButton(QWidget* parent)
    : PaintedButton(parent)
{
    setFixedSize(24, 24);
}

void RoundCheckButton::setDim(bool dim)
{
    // An unchanged value causes no repaint.
    if (dim == m_dim) return;
    m_dim = dim;
    update();
}

void RoundCheckButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    p.setPen(Qt::NoPen);
    // Dim only lowers the disc to 30% ink; the button keeps taking clicks.
    p.setBrush(ink(this, m_dim ? 0.3 : 1.0));
    p.drawEllipse(r);
    // The check is drawn in paper colour so it stands out on the ink disc.
    paintIcon(p, QStringLiteral("check"), 11, r.center(), Theme::color(Role::NotchPaper, this));
}

// ---- CapsuleButton

CapsuleButton::CapsuleButton(const char* key, bool primary, const AppLanguage& language,
                             QWidget* parent)
    : PaintedButton(parent)
    , m_key(key)
    , m_primary(primary)
{
    PressScaleStyle::apply(this);
    setFont(Theme::font(12, QFont::DemiBold));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The text comes from a key and can change width with the language, so the layout must ask for
    // sizeHint again.
    connect(&language, &AppLanguage::changed, this, [this] {
        updateGeometry();
        update();
    });
}

QString CapsuleButton::text() const
{
    return L(m_key);
}

QSize CapsuleButton::sizeHint() const
{
    // 11 pixels of padding on each side plus 1 for rounding; a label 40 pixels wide gives a 63 by
    // 26 capsule.
    return QSize(11 * 2 + fontMetrics().horizontalAdvance(text()) + 1, 26);
}

void CapsuleButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    // Primary draws paper text on a full-ink capsule; otherwise ink text on a 12% ink capsule.
    p.fillPath(capsulePath(r), m_primary ? ink(this, 1) : ink(this, 0.12));
    p.setPen(m_primary ? Theme::color(Role::NotchPaper, this) : ink(this, 1));
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, text());
}

// ---- FooterButton

FooterButton::FooterButton(QWidget* parent)
    : PaintedButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setFont(Theme::font(12));
    setFixedHeight(24);
}

void FooterButton::setText(const QString& text)
{
    m_text = text;
    // The width follows the text, so the layout is told to ask for a new size.
    updateGeometry();
    update();
}

QSize FooterButton::sizeHint() const
{
    // 8 pixels of inset on each side of the text, matching paintEvent; a label 100 pixels wide
    // gives a 116 by 24 button.
    return QSize(fontMetrics().horizontalAdvance(m_text) + 16, 24);
}

void FooterButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(ink(this, 0.4));
    // The text is kept inside the 8-pixel insets and left-aligned.
    p.drawText(QRectF(8, 0, width() - 16, height()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}
