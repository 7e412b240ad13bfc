/*
 * Lays the card out as a vertical stack: padding on all four sides, an optional title line, then
 * the content stretched over the rest of the height. It paints a rounded fill and an inset border.
 */
#include "reports/ReportCard.h"

#include "kit/Shapes.h"
#include "kit/TextLine.h"
#include "kit/Theme.h"
#include "reports/ReportStyle.h"

#include <QPainter>
#include <QVBoxLayout>

ReportCard::ReportCard(QWidget* content, const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_content(content)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(titleGap);
    // An empty title creates no TextLine, so titleLine() stays null.
    if (!title.isEmpty()) {
        m_title = new TextLine(title, this);
        m_title->setFont(ReportStyle::callout(QFont::Medium));
        m_title->setTint(Tint::of(Role::Secondary));
        stack->addWidget(m_title);
    }
    // Null content leaves only the title. The stretch of 1 gives the content all the height below
    // the title.
    if (content) stack->addWidget(content, 1);
}

void ReportCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect());
    p.fillPath(roundedPath(r, radius), Theme::color(Role::Primary, this, 0.035));
    // The border lies inside the edge: a 1 wide line centred half a point in.
    p.setPen(QPen(Theme::color(Role::Primary, this, 0.07), 1));
    p.setBrush(Qt::NoBrush);
    // The radius shrinks by 0.5 together with the inset, so the border follows the fill's corner.
    p.drawPath(roundedPath(r.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5));
}
