/*
 * Reads the stored display mode and decides from it, from whether any screen has a notch and from
 * whether a tray exists, whether the program presents itself through the tray item.
 */
#include "notch/NotchDisplayMode.h"

#include "platform/Defaults.h"

namespace NotchDisplay {

// Only these two exact strings are recognised; anything else gives automatic.
Mode parse(const QString& raw)
{
    if (raw == QLatin1String("notch")) return Mode::notch;
    if (raw == QLatin1String("menuBar")) return Mode::menuBar;
    return Mode::automatic;
}

Mode stored()
{
    return parse(Defaults::standard().string(QStringLiteral("display.mode")));
}

bool usesMenuBar(Mode mode, bool anyScreenHasNotch, bool trayAvailable)
{
    switch (mode) {
    case Mode::notch:
        return false;
    case Mode::menuBar:
        return trayAvailable;
    case Mode::automatic:
        return !anyScreenHasNotch && trayAvailable;
    }
    // Reached only with a value outside the enum's three cases.
    return false;
}

} // namespace NotchDisplay
