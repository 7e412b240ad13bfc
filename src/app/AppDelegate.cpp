#include "app/AppDelegate.h"

#include "app/MainMenu.h"
#include "app/Startup.h"
#include "export/AutoReportOptions.h"
#include "export/ExportSheet.h"
#include "export/core/AutoReport.h"
#include "integrations/EventsSection.h"
#include "integrations/GoogleCalendarSettings.h"
#include "integrations/core/CalendarSync.h"
#include "integrations/core/GoogleCalendar.h"
#include "integrations/core/IcsEventStore.h"
#include "journal/JournalView.h"
#include "journal/JournalWindowController.h"
#include "kit/AppTheme.h"
#include "kit/DisplayMode.h"
#include "notch/NotchController.h"
#include "notch/NotchPanel.h"
#include "onboarding/OnboardingDeps.h"
#include "onboarding/OnboardingWindowController.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Language.h"
#include "platform/Settings.h"
#include "platform/Sounds.h"
#include "reports/Report.h"
#include "reports/ReportView.h"
#include "store/Store.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <cerrno>

namespace {

// How long after the launch the program loads, once, what the first open of a window would
// otherwise load while the user waits for it.
constexpr int kWarmUpDelayMs = 2000;
// How long the panel's first drawing is waited for at most (a window system that never shows
// it) before the store completes its loading all the same.
constexpr int kFirstDrawingWaitMs = 1000;

// The program's icon, for its windows' title bars and the task bar. Finding it loads the icon
// theme and its engine, which the panel does not need: it is given in the quiet after the launch,
// or as the first window or alert is made, whichever comes first.
void giveWindowsTheProgramIcon()
{
    // An icon never given has no data at all (even one the theme lacks has).
    if (QApplication::windowIcon().cacheKey() == 0)
        QApplication::setWindowIcon(QIcon::fromTheme(Startup::appId));
}

// The style's standard icons are read from image files, and the first one read loads every
// image format plugin of the system (a menu bar asks for one as it is made): done here, the
// journal's first open finds them loaded, and its fonts, date formats, drawings and rows too.
void warmUp(Store& store)
{
    giveWindowsTheProgramIcon();
    QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    JournalView::warmUp(store);
}

// Runs `work` once, on the turn after `panel` is first drawn: a widget window is drawn as its
// first exposure is handled. A panel not on screen (the tray item stands for the program) runs it
// on the next turn.
class AfterFirstDrawing : public QObject {
public:
    AfterFirstDrawing(QWidget& panel, QObject* parent, std::function<void()> work)
        : QObject(parent)
        , m_work(std::move(work))
    {
        QWindow* window = panel.isVisible() ? panel.windowHandle() : nullptr;
        if (window && !window->isExposed()) {
            window->installEventFilter(this);
            QTimer::singleShot(kFirstDrawingWaitMs, this, [this] { runSoon(); });
        } else {
            runSoon();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
            runSoon();
        return false;
    }

private:
    void runSoon()
    {
        if (!m_work) return;
        QTimer::singleShot(0, this, std::exchange(m_work, nullptr));
    }
    std::function<void()> m_work;
};

AppDelegate::AlertPresenter& presenter()
{
    static AppDelegate::AlertPresenter p;
    return p;
}

void showAlert(const QString& message, const QString& informative)
{
    giveWindowsTheProgramIcon();
    if (presenter()) {
        presenter()(message, informative);
        return;
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Tavrine"), message, QMessageBox::Ok);
    box.setInformativeText(informative);
    box.exec();
}

// An alert that stays until dismissed while the program goes on: a save is retried, the
// timers tick, and no event loop of its own runs inside the work that raised it. `dismissed`
// runs once the user has answered it (never when the program ends with it open).
void showAlertWithoutWaiting(const QString& message, const QString& informative,
                             const std::function<void()>& dismissed = {})
{
    giveWindowsTheProgramIcon();
    if (presenter()) {
        presenter()(message, informative);
        if (dismissed) dismissed();
        return;
    }
    auto* box =
        new QMessageBox(QMessageBox::Warning, QStringLiteral("Tavrine"), message, QMessageBox::Ok);
    box->setInformativeText(informative);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    // A click on its button (Enter and Escape too), never the close of every window when the
    // program quits.
    if (dismissed) QObject::connect(box, &QMessageBox::buttonClicked, box, dismissed);
    box->show();
}

// The calendar's access alert, brought to the front over every other window. Like the alerts
// of `tell` it stays while the program goes on; its first button runs `open`.
void showCalendarAlert(const CalendarSync::Alert& alert, const std::function<void()>& open)
{
    giveWindowsTheProgramIcon();
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Tavrine"), alert.message);
    box->setInformativeText(alert.informative);
    QPushButton* first = box->addButton(alert.open, QMessageBox::AcceptRole);
    box->addButton(alert.cancel, QMessageBox::RejectRole);
    box->setDefaultButton(first);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    QObject::connect(box, &QMessageBox::buttonClicked, box, [first, open](QAbstractButton* b) {
        if (b == first && open) open();
    });
    box->show();
    box->raise();
    box->activateWindow();
}

// The folder itself, or the nearest folder above it that exists.
QString nearestFolder(QString path)
{
    while (!QFileInfo(path).isDir()) {
        const QString parent = QFileInfo(path).absolutePath();
        if (parent == path) break;
        path = parent;
    }
    return path;
}

// Shows a folder in the file manager, and tells the user where it is when nothing opened it:
// there is no file manager at all, or the desktop's opener found none after all (it tells
// later, on a turn of its own).
void openFolder(Opener& opener, const QString& path)
{
    const auto tellWhere = [path] {
        showAlertWithoutWaiting(L("Не удалось открыть папку"), QDir::toNativeSeparators(path));
    };
    if (!opener.open(path, tellWhere)) tellWhere();
}

} // namespace

void AppDelegate::setAlertPresenter(AlertPresenter p)
{
    presenter() = std::move(p);
}

AppDelegate::AppDelegate(Store& store, GoogleCalendar* google)
    : m_store(store)
    , m_google(google)
    , m_opener(store.scheduler())
{
    // Every address the windows open goes through the one opener, which learns whether it
    // opened.
    m_opener.takeDesktopOpens();
    // Every way into the journal window: the notch's more menu, header button and tab footers,
    // the tray item's panel, the main menu's settings item (Ctrl+,).
    m_shell.showJournal = [this](std::optional<SidebarItem> page) { journal().show(page); };
    m_shell.openSettings = [this] { journal().show(SidebarItem(SidebarItem::settings)); };
    // The launch at a first start and the notch's "Знакомство с Tavrine".
    m_shell.showOnboarding = [this] {
        onboarding().show();
        // The main menu's shortcuts work there too ("Закрыть" closes it like its button).
        if (m_mainMenu) m_mainMenu->attach(onboarding().window());
    };
    // The store says when a click is due; the shell's player makes it heard.
    connect(&m_store, &Store::soundRequested, this, [](Store::Sound sound) {
        Sounds::play(sound == Store::Sound::start ? Sounds::Kind::start : Sounds::Kind::stop);
    });
    connectStoreNotices();
    makeCalendarSync();
    makeAutoReport();
}

void AppDelegate::makeAutoReport()
{
    // 1. At launch, and every hour after the store's save and backup.
    const auto run = [](Store& store, Moment now) { AutoReport::run(store, now); };
    m_launch.autoReport = run;
    m_store.setHourlyHook(run);
}

void AppDelegate::connectStoreNotices()
{
    // The store only announces; what the user reads is said here, in the interface language.
    connect(&m_store, &Store::saveFailed, this, [this](const Store::SaveFailure& failure) {
        tell(L("Не удалось сохранить данные Tavrine"),
             formatL("Файл %@ не записан: %@. Изменения остаются в программе, запись будет "
                     "повторена при следующем изменении.",
                     {failure.path, saveFailureReason(failure.error, failure.reason)}));
    });
    connect(&m_store, &Store::dataFileReplaced, this,
            [this](const QString& dataFile, const QString& copy) {
                tell(L("Файл данных изменён другой программой"), conflictText(dataFile, copy));
            });
    connect(&m_store, &Store::refusedUnwritable, this, [this] {
        tell(L("Изменение не сохранено"),
             L("Такую дату файл данных сохранить не может (допустимы годы с 1 по 9999). Ничего "
               "не изменено."));
    });
}

QString AppDelegate::conflictText(const QString& dataFile, const QString& copy)
{
    return formatL("Его новая версия оставлена как есть (%@), а данные этого запуска "
                   "сохраняются рядом, в отдельный файл: %@",
                   {dataFile, copy});
}

void AppDelegate::tellUntilAnswered(const QStringList& copies,
                                    const Settings::Setting<QStringList>& answered,
                                    const QString& message,
                                    const std::function<QString(const QString&)>& where)
{
    Defaults& settings = m_store.defaults();
    QStringList names;
    for (const QString& copy : copies)
        names << QFileInfo(copy).fileName();
    // An answer is kept only while its copy is there.
    const QStringList before = Settings::get(settings, answered);
    QStringList kept;
    for (const QString& name : before)
        if (names.contains(name)) kept << name;
    if (kept != before) Settings::set(settings, answered, kept);
    for (const QString& copy : copies)
        if (!kept.contains(QFileInfo(copy).fileName()))
            showAlertWithoutWaiting(message, where(copy), answerRecorder(answered, copy));
}

std::function<void()> AppDelegate::answerRecorder(const Settings::Setting<QStringList>& answered,
                                                  const QString& copy)
{
    return [self = QPointer<AppDelegate>(this), answered, name = QFileInfo(copy).fileName()] {
        if (!self) return;
        Defaults& settings = self->m_store.defaults();
        QStringList now = Settings::get(settings, answered);
        if (now.contains(name)) return;
        now << name;
        Settings::set(settings, answered, now);
    };
}

void AppDelegate::reportCopies()
{
    // Each copy an earlier run saved to, because another program had replaced data.json: the
    // entries of that run are only there.
    tellUntilAnswered(m_store.conflictCopies(), Settings::dismissedConflicts,
                      L("Файл данных изменён другой программой"), [this](const QString& copy) {
                          return conflictText(m_store.fileURL(), copy);
                      });
    // Each copy of a damaged data file, this run's or an earlier one's (which may have found the
    // damage while it ended, and could tell nobody): the history it held is only there.
    tellUntilAnswered(m_store.damagedCopies(), Settings::dismissedDamaged,
                      L("Не удалось прочитать данные Tavrine"), damagedCopyText);
}

QString AppDelegate::damagedCopyText(const QString& copy)
{
    return formatL("Копия файла сохранена, ничего не потеряно: %@", {copy});
}

void AppDelegate::tell(const QString& message, const QString& informative,
                       std::function<void()> answered)
{
    QTimer::singleShot(0, this, [this, message, informative, answered = std::move(answered)] {
        if (!m_quitting) showAlertWithoutWaiting(message, informative, answered);
    });
}

QString AppDelegate::saveFailureReason(int error, const QString& systemText)
{
    switch (error) {
    case 0:
        return L("в данных есть значение, которое нельзя записать");
    case ENOSPC:
    case EDQUOT:
        return L("на диске нет места");
    case EFBIG:
        return L("файл слишком велик для этого диска");
    case EACCES:
    case EPERM:
        return L("нет прав на запись");
    case EROFS:
        return L("диск доступен только для чтения");
    case ENOENT:
    case ENOTDIR:
        return L("папка данных недоступна");
    default:
        return systemText;
    }
}

void AppDelegate::makeCalendarSync()
{
    // The calendar lives beside the data file it mirrors.
    const QString folder =
        QFileInfo(m_store.fileURL()).absolutePath() + QStringLiteral("/calendars");
    auto events = std::make_shared<IcsEventStore>(folder, Clock::system());
    // The alert opens the folder, or the nearest folder above it that is there.
    const auto openAccess = [this, folder] { openFolder(m_opener, nearestFolder(folder)); };
    m_calendarSync = std::make_unique<CalendarSync>(CalendarSync::Deps{
        .defaults = m_store.defaults(),
        .language = AppLanguage::shared(),
        .events = events,
        .openFolder = openAccess,
    });
    // The alert is asked for inside the click that switched the mirror on: it shows once that
    // click is over, and its button opens the folder itself.
    m_calendarSync->setAlertPresenter([this, openAccess](const CalendarSync::Alert& alert) {
        QTimer::singleShot(0, this, [alert, openAccess] { showCalendarAlert(alert, openAccess); });
        return false;
    });
    CalendarSync* sync = m_calendarSync.get();
    m_shell.calendarMirrorOn = [sync] { return sync->isOn(); };
    m_shell.setCalendarMirror = [sync](bool on, std::function<void(bool)> done) {
        sync->setEnabled(on, std::move(done));
    };
    // "Открыть Календарь": the folder of the calendar files, which a desktop calendar
    // subscribes to.
    m_shell.openCalendar = [this, folder] {
        tav::Files::makePrivateFolder(folder);
        openFolder(m_opener, folder);
    };
    // 6-7. The mirror, then the Google Calendar client (which does nothing without an OAuth
    // client).
    m_launch.startIntegrations = [sync, google = m_google](Store& store) {
        sync->start(store);
        if (google) google->start();
    };
}

AppDelegate::~AppDelegate()
{
    m_store.setHourlyHook({});
    m_onboarding.reset();
    m_journal.reset();
    delete m_mainMenu;
    m_calendarSync.reset();
}

bool AppDelegate::shouldOfferOnboarding(bool isFirstLaunch, const Defaults& defaults)
{
    return isFirstLaunch && !Settings::get(defaults, Settings::onboardingDone);
}

void AppDelegate::startUp()
{
    // 1. The automatic report, when one is due.
    if (m_launch.autoReport) m_launch.autoReport(m_store, m_store.now());

    // 2. The stored appearance.
    AppTheme::stored(Defaults::standard()).apply();

    // 3-4. The main menu, rebuilt on the next turn after each change of language (the
    // language at launch causes no second build).
    m_mainMenu = new MainMenu({
        .openSettings = [this] { openSettings(); },
        .toggleTimer = [this] { toggleTimer(); },
    });
    m_mainMenu->rebuild();
    connect(&AppLanguage::shared(), &AppLanguage::changed, this, &AppDelegate::rebuildMainMenuSoon);

    // 5. The notch controller shows the panel or the tray item, with the events tab while
    // Google Calendar is offered.
    NotchController::Tabs tabs;
    if (googleConfigured()) {
        GoogleCalendar* google = m_google;
        tabs.calendarConfigured = [google] { return google->isConfigured(); };
        tabs.eventsTab = [google](Store& store, NotchController& notch) -> QWidget* {
            return new EventsSection(EventsSection::Deps{
                .store = store,
                .controller = notch,
                .google = *google,
                .language = AppLanguage::shared(),
                .scheduler = store.scheduler(),
                .locale = QLocale::system(),
            });
        };
    }
    m_notch = new NotchController(m_store, m_shell, std::move(tabs), this);
    m_mainMenu->attach(&m_notch->panel());

    // 6-7. The calendar integrations.
    if (m_launch.startIntegrations) m_launch.startIntegrations(m_store);

    // 8. The onboarding, at the first start.
    if (m_shell.showOnboarding &&
        shouldOfferOnboarding(m_store.isFirstLaunch(), m_store.defaults()))
        m_shell.onboarding();

    // 9. The diagnostic mode, when one was asked for.
    if (m_launch.diagnostics) m_launch.diagnostics();

    // 10. Last, a data file that could not be used, and the copies of the data file that are
    // told of at every start until their alert is answered.
    reportUnreadableData();
    reportCopies();
    // A history found damaged once the rest of it is read is told as one found at the start, in
    // an alert that waits for nothing (it may be found by a save), and not once the program ends:
    // its copy is then told at the next start.
    connect(&m_store, &Store::foundDamaged, this, [this] {
        if (m_quitting) return;
        if (const auto& copy = m_store.damagedDataCopy())
            tell(L("Не удалось прочитать данные Tavrine"), damagedCopyText(*copy),
                 answerRecorder(Settings::dismissedDamaged, *copy));
        else if (const auto [message, informative] = heldDataText(); !message.isEmpty())
            tell(message, informative);
    });
    // 11. Once the panel has been drawn, the rest of a long history and the copies of the file
    // read, on threads of their own; whatever needs the history first waits for it.
    new AfterFirstDrawing(m_notch->panel(), this, [this] { m_store.completeLoading(); });
    // 12. Once the program has settled, what a window's first open would load.
    QTimer::singleShot(kWarmUpDelayMs, this, [this] { warmUp(m_store); });
}

void AppDelegate::rebuildMainMenuSoon()
{
    if (m_rebuildQueued) return;
    m_rebuildQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_rebuildQueued = false;
        if (m_mainMenu) m_mainMenu->rebuild();
    });
}

std::pair<QString, QString> AppDelegate::heldDataText() const
{
    const QString message = L("Не удалось прочитать данные Tavrine");
    // The file is there but could not be read, or could not be copied aside: the store leaves
    // it untouched for this run, and the user must know that this run's changes are not kept.
    // (A file copied aside is told with its copy.)
    if (const auto& held = m_store.heldDataFile()) {
        QString text = formatL(
            "Файл данных оставлен как есть, изменения до перезапуска в него не запишутся: %@",
            {m_store.fileURL()});
        if (!held->reason.isEmpty()) text += QStringLiteral("\n\n") + held->reason;
        return {message, text};
    }
    return {};
}

void AppDelegate::reportUnreadableData()
{
    const auto [message, informative] = heldDataText();
    if (!message.isEmpty()) showAlert(message, informative);
}

bool AppDelegate::saveBeforeQuit()
{
    // What the last save finds is told to nobody: the program is ending.
    m_quitting = true;
    return m_store.saveNow();
}

void AppDelegate::toggleTimer()
{
    m_store.toggle();
}

void AppDelegate::openSettings()
{
    m_shell.settings();
}

bool AppDelegate::googleConfigured() const
{
    return m_google && m_google->isConfigured();
}

std::function<QWidget*()> AppDelegate::googleSettings() const
{
    if (!googleConfigured()) return {};
    GoogleCalendar* google = m_google;
    return [google]() -> QWidget* {
        return new GoogleCalendarSettings(*google, AppLanguage::shared());
    };
}

JournalWindowController& AppDelegate::journal()
{
    if (m_journal) return *m_journal;
    giveWindowsTheProgramIcon();
    JournalWindowController::Deps deps{
        .store = m_store,
        .defaults = m_store.defaults(),
        .shell = m_shell,
        .language = AppLanguage::shared(),
        .fillMenu =
            [this](QMenuBar* bar) {
                if (m_mainMenu) m_mainMenu->fill(bar);
            },
        .applyDisplayMode =
            [this] {
                if (m_notch) m_notch->applyDisplayMode();
            },
        .googleConfigured = googleConfigured(),
        .integrationRows = googleSettings(),
        .autoReportOptions = [this]() -> QWidget* {
            return new AutoReportOptions(m_store.defaults(), m_store.language(), m_fileDialogs);
        },
    };
    m_journal = std::make_unique<JournalWindowController>(std::move(deps));
    m_journal->onViewBuilt = [this](JournalView& view) {
        // The menu's shortcuts work while the journal has the focus, whatever shows the panel.
        if (m_mainMenu) m_mainMenu->attach(view.window());
        // "Экспорт" of the entries list (narrowed to its project, if it has one), of the project
        // pages and of the day calendar.
        EntrySheets sheets = JournalView::standardSheets(m_store, &view);
        sheets.exportEntries = [this,
                                host = QPointer<QWidget>(&view)](std::optional<QUuid> projectID) {
            if (host) openExport(projectID, std::nullopt, host->window());
        };
        view.setEntrySheets(std::move(sheets));
        view.setPaneFactory(
            SidebarItem::report,
            [this, host = QPointer<QWidget>(&view)](const SidebarItem&) -> JournalPane* {
                ReportView* page = Report::page({
                    .store = m_store,
                    .settings = m_store.defaults(),
                    .language = AppLanguage::shared(),
                    .files = m_fileDialogs,
                    .exportOffered = true,
                });
                // The report page's export starts on the period it shows.
                connect(page, &ReportView::exportRequested, this,
                        [this, host](const Interval& interval) {
                            if (host) openExport(std::nullopt, interval, host->window());
                        });
                return page;
            });
    };
    return *m_journal;
}

OnboardingDeps AppDelegate::onboardingDeps()
{
    Defaults& defaults = m_store.defaults();
    return OnboardingDeps{
        .defaults = defaults,
        .language = AppLanguage::shared(),
        .shell = m_shell,
        .clock = Clock::system(),
        .scheduler = m_store.scheduler(),
        .usesMenuBar =
            [&defaults] {
                // No Linux screen has a notch.
                return DisplayMode::usesMenuBar(DisplayMode::current(defaults),
                                                DisplayMode::trayAvailable(), false);
            },
        // Below the integrations, only while Google Calendar is offered.
        .googleSection = [this]() -> QWidget* {
            const std::function<QWidget*()> make = googleSettings();
            return make ? make() : nullptr;
        },
    };
}

OnboardingWindowController& AppDelegate::onboarding()
{
    if (m_onboarding) return *m_onboarding;
    giveWindowsTheProgramIcon();
    m_onboarding = std::make_unique<OnboardingWindowController>(onboardingDeps());
    // The panel opens for a short look once the window has gone; the delegate is the context,
    // so nothing runs after it has gone.
    connect(m_onboarding.get(), &OnboardingWindowController::finished, this, [this] {
        if (m_notch) m_notch->peek();
    });
    return *m_onboarding;
}

void AppDelegate::openExport(const std::optional<QUuid>& projectID,
                             const std::optional<Interval>& interval, QWidget* window)
{
    ExportSheet::present(
        {
            .store = m_store,
            .settings = m_store.defaults(),
            .language = AppLanguage::shared(),
            .files = m_fileDialogs,
            .opener = m_opener,
        },
        projectID, interval, window);
}
