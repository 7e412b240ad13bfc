/*
 * Builds the settings switches. One kind writes a Boolean setting on every toggle and re-reads it
 * whenever Defaults reports that key changed. The calendar kind hands each click to the shell and
 * shows the state the shell answers with.
 */
#include "kit/BoundSwitch.h"

#include "kit/Shell.h"
#include "kit/SwitchControl.h"

#include <QPointer>
#include <QSignalBlocker>

SwitchControl* boundSwitch(Defaults& defaults, const Settings::Setting<bool>& setting)
{
    auto* s = new SwitchControl;
    s->setChecked(Settings::get(defaults, setting));
    QObject::connect(s, &SwitchControl::toggled, s,
                     [&defaults, setting](bool on) { Settings::set(defaults, setting, on); });
    QObject::connect(&defaults, &Defaults::changed, s, [s, &defaults, setting](const QString& key) {
        if (!setting.is(key)) return;
        // Blocking keeps toggled from writing the value just read straight back.
        const QSignalBlocker quiet(s);
        s->setChecked(Settings::get(defaults, setting));
    });
    return s;
}

SwitchControl* calendarSwitch(const Shell* shell)
{
    auto* s = new SwitchControl;
    s->setChecked(shell && shell->calendarOn());
    QObject::connect(s, &SwitchControl::toggled, s, [s, shell](bool on) {
        // The answer may come after the switch is gone (a page built anew meanwhile).
        const auto show = [guard = QPointer<SwitchControl>(s)](bool now) {
            // Does nothing once the switch is gone or when it already shows the answer.
            if (!guard || guard->isChecked() == now) return;
            const QSignalBlocker quiet(guard.data());
            guard->setChecked(now);
        };
        // Without a mirror setter the click is undone to the shell's state, which reads as off
        // without a shell.
        if (shell && shell->setCalendarMirror)
            shell->setCalendarMirror(on, show);
        else
            show(shell && shell->calendarOn());
    });
    return s;
}
