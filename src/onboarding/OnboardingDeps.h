#pragma once

#include <functional>

class AppLanguage;
class Clock;
class Defaults;
class QWidget;
class Scheduler;
struct Shell;

// What the onboarding's views run on, handed down by the window's controller. The onboarding
// needs no store: everything it offers is a setting or a switch of the application.
struct OnboardingDeps {
    // The settings every control writes at once, and the stage and the previews read.
    Defaults& defaults;
    // The interface language: the views' texts, the stage's clock and the sample durations.
    AppLanguage& language;
    // The calendar mirror's switch and state.
    Shell& shell;
    // The moment the stage's strip shows, and the clock the springs move on.
    const Clock& clock;
    // The welcome page's autoplay and the finish after closing.
    Scheduler& scheduler;
    // Whether the tray item presents the program now (the welcome page's first scene and the
    // stage's form); empty reads as no.
    std::function<bool()> usesMenuBar = {};
    // The Google Calendar section of the customize page; empty, or a null widget, shows nothing.
    std::function<QWidget*()> googleSection = {};

    bool menuBar() const { return usesMenuBar && usesMenuBar(); }
};
