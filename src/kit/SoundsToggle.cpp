/*
 * Shows a labelled switch bound to the sounds setting in `defaults` and keeps the two in step. The
 * switch's toggled signal writes the setting through store(), and the defaults' changed signal
 * pushes outside edits back into the switch. setOn() goes through the switch as well, so every
 * path ends in the same single write.
 */
#include "kit/SoundsToggle.h"

#include "kit/SettingLabel.h"
#include "kit/SwitchControl.h"
#include "platform/Settings.h"
#include "platform/Sounds.h"

#include <QHBoxLayout>

SoundsToggle::SoundsToggle(Defaults& defaults, const AppLanguage& language, QWidget* parent)
    : QWidget(parent)
    , m_defaults(defaults)
    , m_box(new SwitchControl(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new SettingLabel(QStringLiteral("bell"), "Звуки",
                                    "Тихий щелчок на старт и стоп таймера", language),
                   1);
    row->addWidget(m_box, 0, Qt::AlignVCenter);
    // Set before toggled is connected, so showing the stored state neither writes the setting nor
    // plays the sample.
    m_box->setChecked(isOn());
    connect(m_box, &SwitchControl::toggled, this, &SoundsToggle::store);
    connect(&m_defaults, &Defaults::changed, this, [this](const QString& key) {
        // Only a different value is pushed into the switch; the toggled that follows reaches
        // store(), which returns early because the stored value already matches.
        if (Settings::soundsEnabled.is(key) && m_box->isChecked() != isOn())
            m_box->setChecked(isOn());
    });
}

bool SoundsToggle::isOn() const
{
    return Settings::get(m_defaults, Settings::soundsEnabled);
}

void SoundsToggle::setOn(bool on)
{
    // When the switch already shows `on`, setChecked would emit nothing, so store() is called
    // directly; for example, setOn(false) with no key stored writes false and plays nothing.
    if (m_box->isChecked() != on)
        m_box->setChecked(on); // stores through toggled()
    else
        store(on);
}

void SoundsToggle::store(bool on)
{
    // A missing key is written even when the value equals the default, so the first explicit
    // choice is always stored; an existing equal value is not written again and plays no sample.
    if (Settings::has(m_defaults, Settings::soundsEnabled) &&
        Settings::get(m_defaults, Settings::soundsEnabled) == on)
        return;
    Settings::set(m_defaults, Settings::soundsEnabled, on);
    // The setting is already on, so the sample is heard.
    if (on) Sounds::play(Sounds::Kind::start);
}
