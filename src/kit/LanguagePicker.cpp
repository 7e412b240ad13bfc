#include "kit/LanguagePicker.h"

#include "kit/Views.h"
#include "platform/Language.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>

LanguagePicker::LanguagePicker(const char* label, Defaults& settings, QWidget* parent)
    : QWidget(parent)
    , m_box(new QComboBox(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(new SettingIcon(QStringLiteral("globe"), 24), 0, Qt::AlignVCenter);
    row->addWidget(new LocalizedLine(label), 1, Qt::AlignVCenter);
    row->addWidget(m_box, 0, Qt::AlignVCenter);
    for (const AppLanguage::Row& language : AppLanguage::all())
        m_box->addItem(language.name, language.code);
    showSetting();
    connect(m_box, &QComboBox::activated, this, [this, &settings](int index) {
        AppLanguage::shared().setSetting(settings, m_box->itemData(index).toString());
    });
    connect(&AppLanguage::shared(), &AppLanguage::changed, this, &LanguagePicker::showSetting);
}

void LanguagePicker::showSetting()
{
    // A setting that is none of the eight codes selects no row.
    const QSignalBlocker quiet(m_box);
    m_box->setCurrentIndex(m_box->findData(AppLanguage::shared().setting()));
}
