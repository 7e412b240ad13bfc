#pragma once

#include "platform/Settings.h"

class SwitchControl;
struct Shell;

// The switches of the settings forms (the journal's settings page and the onboarding's
// customise page build theirs here, so both behave alike).

// A switch that writes a Boolean setting at once and follows it when it changes elsewhere (the
// other window may switch the same setting while this one is open).
SwitchControl* boundSwitch(Defaults& defaults, const Settings::Setting<bool>& setting);

// The calendar mirror's switch: a click asks the shell to switch the mirror and the switch then
// shows the answer, which may come on a later turn (off again when access was refused). It
// starts from the shell's state; without a shell, or a shell that cannot switch the mirror, it
// reads as off. The shell must outlive the switch.
SwitchControl* calendarSwitch(const Shell* shell);
