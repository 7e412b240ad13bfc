#pragma once

#include "kit/Shell.h"
#include "platform/Moment.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class CalendarSync;
class Defaults;
class JournalWindowController;
class MainMenu;
class NotchController;
class Store;

// The program's spine: runs the launch sequence, owns the shell's shared objects, the one
// Shell its windows are handed and the main menu, and saves the store when the program ends.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    // The work that the subsystems above the shell plug into the launch sequence; each is
    // skipped while empty.
    struct Launch {
        // The automatic report, when one is due (step 1).
        std::function<void(Store&, Moment)> autoReport;
        // The calendar integrations (steps 7 and 8).
        std::function<void(Store&)> startIntegrations;
        // The diagnostic mode, when one was asked for (step 10).
        std::function<void()> diagnostics;
    };

    // Shows an alert with a message and an informative text and returns when it was
    // dismissed; a modal message box unless replaced (tests).
    using AlertPresenter = std::function<void(const QString& message, const QString& informative)>;
    static void setAlertPresenter(AlertPresenter presenter);

    // Made on the program's store, which the program's start builds (and tests their own).
    explicit AppDelegate(Store& store);
    ~AppDelegate() override;

    // Set at the start of the launch sequence; how the rest of the program reaches the shell.
    static AppDelegate* shared();

    Store& store() const { return m_store; }
    // What the windows ask of the application; handed to each window as it is made. Opening
    // the onboarding (step 9, when it is due) and the settings ("Настройки…") go through it.
    Shell& shell() { return m_shell; }
    Launch& launch() { return m_launch; }
    // Created by the launch sequence, before any diagnostic mode runs.
    NotchController* notch() const { return m_notch; }
    // Built by the launch sequence; rebuilt on the next turn of the event loop after every
    // change of the interface language.
    MainMenu* mainMenu() const { return m_mainMenu; }

    // The launch sequence; runs once, from the event loop.
    Q_INVOKABLE void applicationDidFinishLaunching();
    // Saves the store once more; the program is about to end. False when the save failed.
    bool applicationWillTerminate();
    // "Старт / Стоп": stops the running timer, or starts one from the drafts.
    void toggleTimer();
    // "Настройки…": the journal window on its settings page.
    void openSettings();
    // The journal window's controller, made on first use and kept to the end; every way into
    // the journal (the shell's showJournal and openSettings) goes through it.
    JournalWindowController& journal();
    // Whether the journal's controller was made yet.
    bool hasJournal() const { return bool(m_journal); }
    // The mirror of finished entries into the program's calendar file, in the data folder's
    // "calendars"; switched through the shell, started by the launch (step 7).
    CalendarSync& calendarSync() { return *m_calendarSync; }

    // Whether the launch offers the onboarding: no readable data file was found at start and
    // the onboarding was never finished.
    static bool shouldOfferOnboarding(bool isFirstLaunch, const Defaults& defaults);

private:
    void rebuildMainMenuSoon();
    void reportUnreadableData();
    void makeCalendarSync();

    Store& m_store;
    Shell m_shell;
    Launch m_launch;
    NotchController* m_notch = nullptr;
    MainMenu* m_mainMenu = nullptr;
    bool m_rebuildQueued = false;
    std::unique_ptr<CalendarSync> m_calendarSync;
    // After the shell it is handed, so it goes first.
    std::unique_ptr<JournalWindowController> m_journal;
};
