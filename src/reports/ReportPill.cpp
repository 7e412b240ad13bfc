/*
 * Builds the pill from an icon view and an unelided text line and keeps both tinted by the enabled
 * state: primary while enabled, tertiary while disabled. Paint draws the pill first, then a focus
 * ring of radius 8 on top, only while it holds the keyboard focus.
 */
#include "reports/ReportPill.h"

#include "kit/FocusRing.h"
#include "kit/IconView.h"
#include "kit/TextLine.h"
#include "kit/Theme.h"

#include <QEvent>
#include <QPainter>

ReportPill::ReportPill(QWidget* parent)
    : PillLabel(parent)
    , m_icon(new IconView(QString(), 13, this))
    , m_text(new TextLine(QString(), this))
{
    m_text->setElide(false);
    m_text->setFont(font());
    addWidget(m_icon);
    addWidget(m_text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // Tinted once here so the first paint already matches the enabled state; later switches arrive
    // through changeEvent().
    tint();
}

void ReportPill::paintEvent(QPaintEvent* e)
{
    PillLabel::paintEvent(e);
    if (!hasFocus()) return;
    QPainter p(this);
    paintFocusRing(p, this, 8);
}

void ReportPill::set(const QString& icon, const QString& text)
{
    m_icon->setIcon(icon);
    m_text->setText(text);
    setAccessibleName(text);
    // The text also becomes the accessible name, and the pill resizes to fit its new contents.
    adjustSize();
}

void ReportPill::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::EnabledChange) tint();
    PillLabel::changeEvent(e);
}

void ReportPill::tint()
{
    const Tint t = isEnabled() ? Tint::of(Role::Primary) : Tint::of(Role::Tertiary);
    m_icon->setTint(t);
    m_text->setTint(t);
}
