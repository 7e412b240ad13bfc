#pragma once

#include "platform/Moment.h"

#include <QObject>
#include <QString>

#include <functional>

class Defaults;
class MainMenu;
class NotchController;
class Store;

// The program's spine: runs the launch sequence, owns the shell's shared objects and the main
// menu, and saves the store when the program ends.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    // The work that other parts of the program plug into the shell; each is skipped while
    // empty.
    struct Hooks {
        // The automatic report, when one is due (step 1).
        std::function<void(Store&, Moment)> autoReport;
        // The calendar integrations (steps 7 and 8).
        std::function<void(Store&)> startIntegrations;
        // Opens the onboarding window (step 9, when it is due).
        std::function<void()> showOnboarding;
        // Opens the journal window on its settings page ("Настройки…").
        std::function<void()> openSettings;
    };
    static Hooks& hooks();

    // Shows an alert with a message and an informative text and returns when it was
    // dismissed; a modal message box unless replaced (tests).
    using AlertPresenter = std::function<void(const QString& message, const QString& informative)>;
    static void setAlertPresenter(AlertPresenter presenter);

    // Made on the shared store (creating it loads data.json).
    AppDelegate();
    // Made on a store of the caller's (tests).
    explicit AppDelegate(Store& store);
    ~AppDelegate() override;

    // Set at the start of the launch sequence; how the rest of the program reaches the shell.
    static AppDelegate* shared();

    Store& store() const { return m_store; }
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

    // Whether the launch offers the onboarding: no readable data file was found at start and
    // the onboarding was never finished.
    static bool shouldOfferOnboarding(bool isFirstLaunch, const Defaults& defaults);

private:
    void rebuildMainMenuSoon();
    void reportUnreadableData();

    Store& m_store;
    NotchController* m_notch = nullptr;
    MainMenu* m_mainMenu = nullptr;
    bool m_rebuildQueued = false;
};
