/*
 * Turns the stored display-mode setting into a value and decides whether the app shows in the
 * system tray instead of the notch. `fromRaw` and `rawValue` convert between the value and its
 * stored string. `usesMenuBar` picks the tray only when one exists: an explicit mode decides, and
 * auto picks the tray when no screen has a notch.
 */
#include "notch/DisplayMode.h"

#include "platform/Defaults.h"

#include <QSystemTrayIcon>

const std::array<DisplayMode, 3>& DisplayMode::allCases()
{
    static const std::array<DisplayMode, 3> cases = {DisplayMode{auto_}, DisplayMode{notch},
                                                     DisplayMode{menuBar}};
    return cases;
}

// Any other string, an unknown or empty one included, reads as auto, so an unset setting behaves
// as auto.
DisplayMode DisplayMode::fromRaw(const QString& raw)
{
    if (raw == QStringLiteral("notch")) return {notch};
    if (raw == QStringLiteral("menuBar")) return {menuBar};
    return {auto_};
}

DisplayMode DisplayMode::current(const Defaults& defaults)
{
    return fromRaw(defaults.string(QString::fromLatin1(settingKey)));
}

DisplayMode DisplayMode::current()
{
    return current(Defaults::standard());
}

QString DisplayMode::rawValue() const
{
    switch (value) {
    case notch:
        return QStringLiteral("notch");
    case menuBar:
        return QStringLiteral("menuBar");
    case auto_:
        break;
    }
    return QStringLiteral("auto");
}

// With no tray the notch is used whatever the mode: auto with a tray and no notch gives true, and
// menuBar without a tray gives false.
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
    return !anyScreenHasNotch;
}

bool DisplayMode::trayAvailable()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool DisplayMode::usesMenuBar()
{
    // Linux reports no notch on any screen.
    return usesMenuBar(current(), trayAvailable(), false);
}
