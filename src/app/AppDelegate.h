#pragma once

#include "kit/FileDialogs.h"
#include "kit/Opener.h"
#include "kit/Shell.h"
#include "platform/Moment.h"
#include "platform/Settings.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class CalendarSync;
class Defaults;
class GoogleCalendar;
class JournalWindowController;
class MainMenu;
class NotchController;
class OnboardingWindowController;
class QWidget;
class Store;
struct OnboardingDeps;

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
        // The calendar integrations (steps 6 and 7).
        std::function<void(Store&)> startIntegrations;
        // The diagnostic mode, when one was asked for (step 9).
        std::function<void()> diagnostics;
    };

    // Shows an alert with a message and an informative text and returns when it was
    // dismissed; a modal message box unless replaced (tests).
    using AlertPresenter = std::function<void(const QString& message, const QString& informative)>;
    static void setAlertPresenter(AlertPresenter presenter);

    // Made on the program's store, which the program's start builds (and tests their own), and
    // its Google Calendar client, when there is one; both outlive the delegate.
    explicit AppDelegate(Store& store, GoogleCalendar* google = nullptr);
    ~AppDelegate() override;

    Store& store() const { return m_store; }
    // The Google Calendar client the windows show, or none.
    GoogleCalendar* google() const { return m_google; }
    // What the windows ask of the application; handed to each window as it is made. Opening
    // the onboarding (step 8, when it is due) and the settings ("Настройки…") go through it.
    Shell& shell() { return m_shell; }
    Launch& launch() { return m_launch; }
    // The file dialogs and file alerts of the windows' sheets.
    FileDialogs& fileDialogs() { return m_fileDialogs; }
    // Opens what the sheets wrote (an exported PDF), the calendars' folder and the Google
    // sign-in page in the desktop's application for it, and whatever the windows open through
    // QDesktopServices.
    Opener& opener() { return m_opener; }
    // Created by the launch sequence, before any diagnostic mode runs.
    NotchController* notch() const { return m_notch; }
    // Built by the launch sequence; rebuilt on the next turn of the event loop after every
    // change of the interface language.
    MainMenu* mainMenu() const { return m_mainMenu; }

    // The launch sequence; runs once, from the event loop.
    Q_INVOKABLE void startUp();
    // Saves the store once more; the program is about to end. False when the save failed.
    bool saveBeforeQuit();
    // "Старт / Стоп": stops the running timer, or starts one from the drafts.
    void toggleTimer();
    // "Настройки…": the journal window on its settings page.
    void openSettings();
    // The journal window's controller, made on first use and kept to the end; every way into
    // the journal (the shell's showJournal and openSettings) goes through it.
    JournalWindowController& journal();
    // Whether the journal's controller was made yet.
    bool hasJournal() const { return bool(m_journal); }
    // The onboarding window's controller, made on first use and kept to the end; the shell's
    // showOnboarding (the launch at a first start, the notch's more menu) goes through it. Each
    // close lets the notch peek.
    OnboardingWindowController& onboarding();
    bool hasOnboarding() const { return bool(m_onboarding); }
    // What the onboarding's views run on: the store's settings and scheduler, the language,
    // the shell, the system clock.
    OnboardingDeps onboardingDeps();
    // The export sheet over `window`, narrowed to a project's entries or a report's period.
    void openExport(const std::optional<QUuid>& projectID, const std::optional<Interval>& interval,
                    QWidget* window);
    // The mirror of finished entries into the program's calendar file, in the data folder's
    // "calendars"; switched through the shell, started by the launch (step 6).
    CalendarSync& calendarSync() { return *m_calendarSync; }
    // Whether Google Calendar is offered at all: a client is configured.
    bool googleConfigured() const;
    // Makes the Google Calendar settings section, for the journal's settings page and the
    // onboarding; empty while Google Calendar is not offered.
    std::function<QWidget*()> googleSettings() const;

    // Whether the launch offers the onboarding: no readable data file was found at start and
    // the onboarding was never finished.
    static bool shouldOfferOnboarding(bool isFirstLaunch, const Defaults& defaults);

    // The reason of a failed save in the interface language: the usual causes by name, any
    // other by the system's text.
    static QString saveFailureReason(int error, const QString& systemText);

private:
    void rebuildMainMenuSoon();
    // The alert of a data file left as it is for this run (unreadable, or damaged and not copied
    // aside), or none.
    std::pair<QString, QString> heldDataText() const;
    void reportUnreadableData();
    // Tells each copy beside the data file whose alert was never answered: another program's
    // conflicts and damaged data files, this run's and earlier runs'.
    void reportCopies();
    // Shows an alert for each of `copies` whose name `answered` does not hold, and keeps the
    // names of those there (an answer is forgotten with its copy).
    void tellUntilAnswered(const QStringList& copies,
                           const Settings::Setting<QStringList>& answered, const QString& message,
                           const std::function<QString(const QString&)>& where);
    // Adds the name of `copy` to `answered`: what an alert's answer runs.
    std::function<void()> answerRecorder(const Settings::Setting<QStringList>& answered,
                                         const QString& copy);
    // What the alert of a damaged data file's copy says: where the copy is.
    static QString damagedCopyText(const QString& copy);
    // What the alert of a conflict copy says: where data.json and the copy are.
    static QString conflictText(const QString& dataFile, const QString& copy);
    // Tells the user what the store announced about its data file while the program runs: in
    // an alert shown on the next turn of the event loop, which waits for no answer.
    // `answered` runs once the user has answered it.
    void tell(const QString& message, const QString& informative,
              std::function<void()> answered = {});
    void connectStoreNotices();
    void makeCalendarSync();
    void makeAutoReport();

    Store& m_store;
    GoogleCalendar* m_google;
    Shell m_shell;
    Launch m_launch;
    FileDialogs m_fileDialogs;
    Opener m_opener;
    NotchController* m_notch = nullptr;
    MainMenu* m_mainMenu = nullptr;
    bool m_rebuildQueued = false;
    // The final save has begun.
    bool m_quitting = false;
    std::unique_ptr<CalendarSync> m_calendarSync;
    // After the shell they are handed, so they go first.
    std::unique_ptr<JournalWindowController> m_journal;
    std::unique_ptr<OnboardingWindowController> m_onboarding;
};
