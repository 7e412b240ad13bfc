/*
 * Builds one row of a globe tile, a translated label and a combo box whose items carry each
 * language's code as item data. Picking an item stores that code through AppLanguage::setSetting.
 * The language's changed signal then calls showSetting, which brings the box back in line with the
 * stored setting while the box's signals are blocked, so the sync is not taken for a user's
 * choice.
 */
#include "kit/LanguagePicker.h"

#include "kit/LocalizedLine.h"
#include "kit/SettingIcon.h"
#include "platform/Language.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>

LanguagePicker::LanguagePicker(const char* label, AppLanguage& language, Defaults& settings,
                               QWidget* parent)
    : QWidget(parent)
    , m_language(language)
    , m_tile(new SettingIcon(QStringLiteral("globe"), 24))
    , m_label(new LocalizedLine(label, language))
    , m_box(new QComboBox(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(m_tile, 0, Qt::AlignVCenter);
    row->addWidget(m_label, 1, Qt::AlignVCenter);
    row->addWidget(m_box, 0, Qt::AlignVCenter);
    for (const AppLanguage::Row& language : AppLanguage::all())
        m_box->addItem(language.name, language.code);
    showSetting();
    // QComboBox emits activated only on a user's choice, never on setCurrentIndex, so syncing the
    // box never writes the setting. The lambda keeps `settings` by reference, so it must outlive
    // the picker.
    connect(m_box, &QComboBox::activated, this, [this, &settings](int index) {
        m_language.setSetting(settings, m_box->itemData(index).toString());
    });
    connect(&m_language, &AppLanguage::changed, this, &LanguagePicker::showSetting);
}

void LanguagePicker::hideLabel()
{
    m_tile->hide();
    m_label->hide();
    // The label still names the menu for assistive technologies.
    m_box->setAccessibleName(m_label->text());
    adjustSize();
}

void LanguagePicker::showSetting()
{
    // A setting that is none of the eight codes selects no row.
    const QSignalBlocker quiet(m_box);
    m_box->setCurrentIndex(m_box->findData(m_language.setting()));
}
