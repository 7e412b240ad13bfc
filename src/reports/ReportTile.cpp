/*
 * Shows a caption, a number and a hint line in a report card, and animates the number with an
 * eased QVariantAnimation. m_number holds the target and m_shown the value last drawn. Every frame
 * goes through show(), which formats with the current Format, so setFormat() redraws the same
 * value in the new style.
 */
#include "reports/ReportTile.h"

#include "kit/Motion.h"
#include "kit/TextLine.h"
#include "kit/Theme.h"
#include "reports/ReportStyle.h"
#include "reports/ShrinkText.h"

#include <QVBoxLayout>

ReportTile::ReportTile(const QString& caption, Format format, QWidget* parent)
    : ReportCard(new QWidget, QString(), parent)
    , m_caption(new TextLine(caption))
    , m_value(new ShrinkText(Theme::font(26, QFont::DemiBold), 0.6))
    , m_hint(new TextLine(QStringLiteral(" ")))
    , m_format(std::move(format))
{
    auto* stack = new QVBoxLayout(content());
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);
    m_caption->setFont(ReportStyle::callout());
    m_caption->setTint(Tint::of(Role::Secondary));
    m_hint->setFont(ReportStyle::caption());
    m_hint->setTint(Tint::of(Role::Secondary));
    stack->addWidget(m_caption);
    stack->addWidget(m_value);
    stack->addWidget(m_hint);
    stack->addStretch(1);
    m_count.setDuration(countMilliseconds);
    m_count.setEasingCurve(Motion::easeOut());
    connect(&m_count, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { show(v.toDouble()); });
    // Starts at 0, so the first setNumber() counts up from zero.
    show(0);
}

void ReportTile::setCaption(const QString& caption)
{
    m_caption->setText(caption);
}

void ReportTile::setFormat(Format format)
{
    m_format = std::move(format);
    show(m_shown);
}

void ReportTile::setHint(const std::optional<QString>& hint)
{
    m_hint->setText(hint.value_or(QStringLiteral(" ")));
}

void ReportTile::setNumber(double number)
{
    m_number = number;
    m_count.stop();
    // An unchanged target, or still motion, is drawn at once without starting a count.
    if (ReportStyle::still() || m_shown == number) {
        show(number);
        return;
    }
    // Starts from m_shown rather than the old target, so a number set mid-count continues from
    // what is on screen.
    m_count.setStartValue(m_shown);
    m_count.setEndValue(number);
    m_count.start();
}

void ReportTile::finishCount()
{
    m_count.stop();
    show(m_number);
}

void ReportTile::show(double value)
{
    m_shown = value;
    m_value->setText(m_format ? m_format(value) : QString::number(value));
}

QString ReportTile::numberText() const
{
    return m_value->text();
}

QString ReportTile::hintText() const
{
    // The space that keeps the tile's height maps back to an empty hint.
    return m_hint->text() == QStringLiteral(" ") ? QString() : m_hint->text();
}

QString ReportTile::captionText() const
{
    return m_caption->text();
}

bool ReportTile::isCounting() const
{
    return m_count.state() == QAbstractAnimation::Running;
}
