#pragma once

#include "platform/TextEnum.h"

#include <QString>

class Defaults;

// Where the program presents itself: the panel at the top of the screen ("notch") or the tray
// item ("menuBar"); "auto" picks for the machine. Stored under Settings::displayMode.
struct DisplayMode : TextEnum<DisplayMode> {
    enum Case { auto_, notch, menuBar };
    static constexpr TextCase<Case> cases[] = {
        {auto_, "auto"}, {notch, "notch"}, {menuBar, "menuBar"}};

    constexpr DisplayMode(Case c = auto_)
        : value(c)
    {
    }

    // "notch" and "menuBar" exactly; any other text, or none, is auto.
    static DisplayMode fromRaw(const QString& raw) { return fromRawValue(raw, auto_); }
    // The stored choice.
    static DisplayMode current(const Defaults& defaults);

    // Whether the tray item presents the program. No Linux screen has a notch, so auto takes
    // the tray item; but only where a system tray exists to show it, for auto and menuBar
    // alike: without one the program shows its panel rather than nothing at all.
    static bool usesMenuBar(DisplayMode mode, bool trayAvailable, bool anyScreenHasNotch);
    // The same for the choice stored in `defaults`, on this machine, now.
    static bool usesMenuBar(const Defaults& defaults);
    // Whether a system tray can show the item now.
    static bool trayAvailable();

    bool operator==(const DisplayMode&) const = default;

    Case value;
};
