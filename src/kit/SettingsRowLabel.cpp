/*
 * Builds the parts of a settings row: settingLabel only constructs a SettingLabel, settingRow pads
 * a label and a control into one row, and SectionHeaderWithTop stacks an optional view over a
 * secondary title.
 */
#include "kit/SettingsRowLabel.h"

#include "kit/SettingLabel.h"
#include "kit/TextLine.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

SettingLabel* settingLabel(const QString& icon, const char* title, const char* subtitle,
                           const AppLanguage& language, QWidget* parent)
{
    return new SettingLabel(icon, title, subtitle, language, parent);
}

QWidget* settingRow(QWidget* label, QWidget* control)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 8, 12, 8);
    // The label takes all the spare width; the control keeps its own width and is centred
    // vertically.
    line->addWidget(label, 1);
    line->addWidget(control, 0, Qt::AlignVCenter);
    return row;
}

SectionHeaderWithTop::SectionHeaderWithTop(QWidget* top, const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_top(top)
    , m_title(new TextLine(title))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(topSpacing);
    // The spacing lies only between widgets, so without a top view there is no gap above the
    // title.
    if (m_top) column->addWidget(m_top);
    m_title->setFont(Theme::font(13, QFont::DemiBold));
    m_title->setTint(Tint::of(Role::Secondary));
    column->addWidget(m_title);
}
