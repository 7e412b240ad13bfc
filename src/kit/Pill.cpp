/*
 * Builds a rounded pill button holding a row of child widgets, a rotated chevron icon, and a
 * helper that pushes a widget to the far end of a toolbar.
 */
#include "kit/Pill.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolBar>

PillLabel::PillLabel(QWidget* parent)
    : PaintedButton(parent)
    , m_row(new QHBoxLayout(this))
{
    m_row->setContentsMargins(10, 0, 10, 0);
    m_row->setSpacing(6);
    setFixedHeight(pillHeight);
    setFont(Theme::font(13, QFont::Medium));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PillLabel::addWidget(QWidget* w)
{
    m_row->addWidget(w, 0, Qt::AlignVCenter);
}

void PillLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Only the rounded fill is painted; the row's child widgets draw themselves over it.
    p.fillPath(roundedPath(QRectF(rect()), 8), Theme::color(Role::Primary, this, fillOpacity()));
}

PillChevron::PillChevron(QWidget* parent)
    : IconView(QStringLiteral("chevron-right"), 10, parent)
{
    setRotation(90);
    setTint(Tint::of(Role::Tertiary));
}

QAction* BareToolbarItem::add(QToolBar* bar, QWidget* content)
{
    auto* spacer = new QWidget(bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The expanding spacer takes the free room. Only the content's action is returned, so removing
    // that action leaves the spacer behind.
    bar->addWidget(spacer);
    return bar->addWidget(content);
}
