#pragma once

#include "model/SidebarItem.h"

#include <functional>
#include <optional>

// What the program's windows ask of the application: open another window, switch an
// integration, quit. The application owns the one Shell, fills it in as it builds its windows
// and hands it down by constructors; tests fill in what they watch. Empty entries do nothing
// (the calendar switch reads as off).
struct Shell {
    // Shows the journal window at a page; none keeps the page it shows.
    std::function<void(std::optional<SidebarItem>)> showJournal;
    // The journal window on its settings page.
    std::function<void()> openSettings;
    std::function<void()> showOnboarding;
    // The calendar mirror is switched on and allowed to write.
    std::function<bool()> calendarMirrorOn;
    // Switches the calendar mirror; `done` receives whether it is on afterwards, perhaps on a
    // later turn (access is asked for first).
    std::function<void(bool on, std::function<void(bool on)> done)> setCalendarMirror;
    std::function<void()> openCalendar;
    std::function<void()> quit;

    void journal(std::optional<SidebarItem> page = std::nullopt) const
    {
        if (showJournal) showJournal(page);
    }
    void settings() const
    {
        if (openSettings) openSettings();
    }
    void onboarding() const
    {
        if (showOnboarding) showOnboarding();
    }
    bool calendarOn() const { return calendarMirrorOn && calendarMirrorOn(); }
};
