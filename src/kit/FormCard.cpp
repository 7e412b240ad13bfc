/*
 * Builds the form card, its titled rows, its hairlines and its picker lines, each painting itself
 * in the theme's primary or accent colour. The card stacks its children in a vertical layout with
 * no margins or spacing. Rows and lines therefore touch one another, and the card is as tall as
 * they are together.
 */
#include "kit/FormCard.h"

#include "kit/Pill.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

FormCard::FormCard(QWidget* parent)
    : QWidget(parent)
    , m_rows(new QVBoxLayout(this))
{
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
}

void FormCard::addRow(QWidget* row)
{
    m_rows->addWidget(row);
}

void FormCard::addLine()
{
    m_rows->addWidget(new FormLine);
}

void FormCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect());
    p.fillPath(roundedPath(r, radius), Theme::color(Role::Primary, this, 0.05));
    p.setPen(QPen(Theme::color(Role::Primary, this, 0.06), 1));
    p.setBrush(Qt::NoBrush);
    // The edge is stroked on a rect inset by half a pixel, with the radius smaller by as much, so
    // the 1-wide line falls on whole pixels just inside the fill.
    p.drawPath(roundedPath(r.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5));
}

FormRow::FormRow(const char* title, QWidget* control, const AppLanguage& language, QWidget* parent)
    : QWidget(parent)
    , m_title(new LocalizedLine(title, language))
    , m_control(control)
{
    m_title->setElide(false);
    m_title->setTint(Tint::of(Role::Secondary));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(12);
    row->addWidget(m_title, 0, Qt::AlignVCenter);
    row->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // A null control leaves the row with only the title and the spacer.
    if (control) row->addWidget(control, 0, Qt::AlignVCenter);
    setMinimumHeight(minHeight);
}

FormLine::FormLine(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void FormLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The line starts 12 in, level with the rows' padding. The max keeps the width from going
    // negative when the line is narrower than 12.
    p.fillRect(QRect(12, 0, std::max(0, width() - 12), 1), Theme::color(Role::Primary, this, 0.07));
}

PickerLine::PickerLine(QWidget* parent)
    : PaintedButton(parent)
    , m_row(new QHBoxLayout(this))
{
    m_row->setContentsMargins(12, 0, 12, 0);
    m_row->setSpacing(8);
    setFixedHeight(lineHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Reached by Tab like the fields around it, and opened with Space; a click leaves the
    // keyboard where it was.
    setFocusPolicy(Qt::TabFocus);
}

void PickerLine::paintEvent(QPaintEvent*)
{
    // At rest nothing is painted, so the card's own fill shows through.
    if (!isHovered() && !hasFocus()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isHovered()) p.fillRect(rect(), Theme::color(Role::Primary, this, 0.04));
    if (hasFocus()) {
        p.setPen(QPen(Theme::color(Role::Accent, this), 1.5));
        p.setBrush(Qt::NoBrush);
        // The inset of 2.75 minus half the 1.5 pen puts the ring's outer edge 2 in from the line's
        // edge.
        p.drawPath(roundedPath(QRectF(rect()).adjusted(2.75, 2.75, -2.75, -2.75), 7));
    }
}
