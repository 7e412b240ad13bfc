/*
 * Paints a capsule button for onboarding. The constructor translates the title key, fixes the size
 * and applies the press-scale style. paintEvent fills the capsule according to the style, adds a
 * focus ring and draws a centred, elided title.
 */
#include "onboarding/OnboardingButton.h"

#include "kit/NotchColors.h"
#include "notch/NotchControls.h"
#include "platform/Language.h"

#include <QPainter>

OnboardingButton::OnboardingButton(const char* title, int width, Style style, QWidget* parent)
    : PaintedButton(parent)
    , m_title(title)
    , m_style(style)
{
    setText(L(title));
    setFixedSize(width, height);
    // The button takes focus only by Tab, so clicks leave focus alone and the ring shows only for
    // keyboard use.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    PressScaleStyle::apply(this);
}

bool OnboardingButton::inShape(const QPointF& p) const
{
    return capsuleContains(QRectF(rect()), p);
}

void OnboardingButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const Scheme scheme = Theme::schemeOf(this);
    const QRectF r(rect());
    const bool filled = m_style == Style::filled;
    p.fillPath(capsulePath(r), NotchInk::color(scheme, filled ? 1.0 : 0.1));
    if (hasFocus()) {
        p.setPen(QPen(Theme::color(Role::Accent, scheme, 0.6), 2));
        p.setBrush(Qt::NoBrush);
        // The ring is inset by 1 so its 2-wide stroke stays inside the widget.
        p.drawPath(capsulePath(r.adjusted(1, 1, -1, -1)));
    }
    p.setFont(Theme::font(15, QFont::DemiBold));
    p.setPen(filled ? NotchPaper::color(scheme) : NotchInk::color(scheme));
    // The text is elided to width - 24, matching the 12 margins on each side.
    p.drawText(r.adjusted(12, 0, -12, 0), Qt::AlignCenter | Qt::TextSingleLine,
               p.fontMetrics().elidedText(text(), Qt::ElideRight, width() - 24));
}
