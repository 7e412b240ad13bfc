#pragma once

#include <QString>

// How the program presents itself: the panel at the top of the screen, or the tray item with
// the panel opening under it.
namespace NotchDisplay {

enum class Mode { automatic, notch, menuBar };

// The stored choice, the setting "display.mode": "notch", "menuBar", anything else automatic.
Mode stored();
Mode parse(const QString& raw);

// Whether the tray item is used. "notch" never; "menuBar" always and automatic on machines
// without a notched screen, in both cases only while the desktop has a tray to show the item
// in: without one the program would have no way left to be reached, so the panel stays.
bool usesMenuBar(Mode mode, bool anyScreenHasNotch, bool trayAvailable);

} // namespace NotchDisplay
