/*
 * Reads the stored display mode and decides from it, the tray's presence and the screens' notches
 * whether the tray item presents the program.
 */
#include "kit/DisplayMode.h"

#include "platform/Settings.h"

#include <QSystemTrayIcon>

DisplayMode DisplayMode::current(const Defaults& defaults)
{
    return Settings::get(defaults, Settings::displayMode);
}

bool DisplayMode::usesMenuBar(DisplayMode mode, bool trayAvailable, bool anyScreenHasNotch)
{
    if (!trayAvailable) return false;
    switch (mode.value) {
    case notch:
        return false;
    case menuBar:
        return true;
    case auto_:
        break;
    }
    // Only auto reaches here: it takes the tray unless a screen has a notch.
    return !anyScreenHasNotch;
}

bool DisplayMode::trayAvailable()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool DisplayMode::usesMenuBar(const Defaults& defaults)
{
    // Linux reports no notch on any screen.
    return usesMenuBar(current(defaults), trayAvailable(), false);
}
